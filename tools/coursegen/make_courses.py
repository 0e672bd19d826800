#!/usr/bin/env python3
"""Lays out the courses of levels 11-20, 31-40, 51-70 and 76-100 and writes them to assets/courses.

A designer's tool, not part of the game: the course files it writes are what ships, and they can be
edited by hand afterwards (run it again only for the levels you want re-laid, it overwrites them).

    tools/coursegen/make_courses.py assets [LEVEL...]
    tools/coursegen/make_courses.py assets --times TABLE.txt   # set the timed levels' clocks

Each level is one of a handful of layouts (a row of bays off an aisle, a kerbside street, slanted bays,
a garage behind a door, a chicane lane, a corner street, a depot yard, a parking deck, a residential
drive), with a difficulty t (0 roomy, 1 and above tight) that narrows the bay, the aisle and the gates
and adds things to the way. Every mode runs its own sequence of layouts in the order of the content
check's difficulty figure, so the curve is felt; night levels line the way and the bay with lamps and pick bright obstacles. Every bay holds the largest car
(the truck, 5.4 x 1.98 m) between its lines.

The timed levels start with a generous clock; after `kerbside-coursecheck assets` has parked them,
`--times` reads its table and sets each clock so the slowest car keeps the level's target share of
the time spare (30 % on the first timed levels, 20 % on the last), within the 15 to 50 % the check
allows every car.
"""
import json
import math
import os
import random
import re
import sys

TRUCK_L = 5.4
TRUCK_W = 1.98


def lerp(a, b, t):
    return a + (b - a) * t


def r2(v):
    return round(v, 2)


class Course:
    def __init__(self, level, name, size=(60, 60), floor="asphalt"):
        self.level = level
        self.d = {"level": level, "name": name,
                  "ground": {"size": list(size), "floor": floor},
                  "obstacles": [], "decoration": []}
        self.half = (size[0] / 2, size[1] / 2)
        self.timed = 41 <= level <= 70

    def start(self, x, z, yaw):
        self.d["start"] = {"position": [r2(x), r2(z)], "yaw": yaw}

    def spot(self, x, z, yaw, width, length, kind, line=0.15):
        self.d["spot"] = {"position": [r2(x), r2(z)], "yaw": r2(yaw), "width": r2(width),
                          "length": r2(length), "lineWidth": line, "type": kind}

    def ob(self, kind, pos=None, yaw=None, row=None, count=None, spacing=None, arc=None, **extra):
        e = {"kind": kind}
        if pos is not None:
            e["position"] = [r2(pos[0]), r2(pos[1])]
        if row is not None:
            e["from"] = [r2(row[0][0]), r2(row[0][1])]
            e["to"] = [r2(row[1][0]), r2(row[1][1])]
        if arc is not None:
            e["arc"] = arc
        if yaw is not None:
            e["yaw"] = r2(yaw)
        if count is not None:
            e["count"] = count
        if spacing is not None:
            e["spacing"] = spacing
        e.update(extra)
        self.d["obstacles"].append(e)

    def car(self, x, z, yaw, variant):
        self.ob("parked_car", (x, z), yaw=yaw, variant=variant % 6)

    def deco(self, kind, pos=None, row=None, size=None, count=None, spacing=None, **extra):
        e = {"kind": kind}
        if pos is not None:
            e["position"] = [r2(pos[0]), r2(pos[1])]
        if row is not None:
            e["from"] = [r2(row[0][0]), r2(row[0][1])]
            e["to"] = [r2(row[1][0]), r2(row[1][1])]
        if size is not None:
            e["size"] = [r2(s) for s in size]
        if count is not None:
            e["count"] = count
        if spacing is not None:
            e["spacing"] = spacing
        e.update(extra)
        self.d["decoration"].append(e)

    def write(self, folder, turn=0, mirror=False):
        path = os.path.join(folder, "level_%03d.json" % self.level)
        with open(path, "w") as f:
            f.write(dump(placed(self.d, turn, mirror)))
        return path


def placed(d, turn, mirror):
    """The course turned by `turn` degrees (a heading, so 90 takes north to east) about the centre and,
    with `mirror`, flipped east to west first: the same recipe then makes a place laid out the other
    way round, seen under other light."""
    if not turn and not mirror:
        return d
    d = json.loads(json.dumps(d))
    f = math.radians(turn)
    cf, sf = math.cos(f), math.sin(f)

    def pt(p):
        x, z = (-p[0] if mirror else p[0]), p[1]
        return [r2(x * cf + z * sf), r2(-x * sf + z * cf)]

    def hd(h):
        return r2(((-h if mirror else h) + turn) % 360)

    for key in ("start", "spot"):
        d[key]["position"] = pt(d[key]["position"])
        d[key]["yaw"] = hd(d[key]["yaw"])
    for e in d["obstacles"] + d["decoration"]:
        if "position" in e:
            e["position"] = pt(e["position"])
            yaw = e.get("yaw", 0.0)
            if mirror and e["kind"] == "boom":
                yaw += 180  # keep the hinge at the end it was drawn at
            e["yaw"] = hd(yaw)
        if "from" in e:
            e["from"], e["to"] = pt(e["from"]), pt(e["to"])
            if "yaw" in e:
                e["yaw"] = hd(e["yaw"])
        if "arc" in e:
            a = e["arc"]
            a["centre"] = pt(a["centre"])
            sweep = a["end"] - a["start"]
            first = hd(a["end"] if mirror else a["start"])  # a mirrored arc runs the other way
            a["start"], a["end"] = first, r2(first + sweep)
            if "yaw" in e:
                e["yaw"] = hd(e["yaw"])
        m = e.get("motion")
        if m and "slide" in m:
            v = m["slide"]
            x, z = (-v[0] if mirror else v[0]), v[1]
            m["slide"] = [r2(x * cf + z * sf), r2(-x * sf + z * cf)]
    return d


def dump(d):
    # One thing a line, as the hand-made courses are written, so a diff reads as a layout change.
    out = ["{"]
    keys = [k for k in ("level", "name", "ground", "start", "spot", "timeToComplete") if k in d]
    for k in keys:
        out.append('  "%s": %s,' % (k, json.dumps(d[k])))
    for k in ("obstacles", "decoration"):
        out.append('  "%s": [' % k)
        out.append(",\n".join("    " + json.dumps(e) for e in d[k]))
        out.append("  ]," if k == "obstacles" else "  ]")
    out.append("}")
    return "\n".join(out) + "\n"


# ---- Layouts ---------------------------------------------------------------------------------------
# Each takes the course, the difficulty t (0 easy, 1 hard), a random generator seeded by the level and
# whether the level is a night one, and lays the course out. Coordinates: x east, z north, yaw 0
# faces north and 90 east.


def wall_line(c, kind, a, b, piece=4.0, height=None, **extra):
    """Walls (or kerbs) end to end from a to b: whole pieces that meet, none standing on another."""
    length = math.hypot(b[0] - a[0], b[1] - a[1])
    if length < 0.3:
        return
    n = max(1, int(math.ceil(length / piece - 1e-6)))
    w = length / n
    ux, uz = (b[0] - a[0]) / length, (b[1] - a[1]) / length
    first = (a[0] + ux * w / 2, a[1] + uz * w / 2)
    last = (b[0] - ux * w / 2, b[1] - uz * w / 2)
    height = height or {"wall": 2.0, "kerb": 0.15}.get(kind, 1.0)
    depth = 0.3 if kind in ("wall", "kerb") or height < 1.0 else 0.45
    if n == 1:
        c.ob(kind, first, yaw=math.degrees(math.atan2(-uz, ux)), size=[r2(w), height, depth], **extra)
    else:
        c.ob(kind, row=(first, last), count=n, size=[r2(w), height, depth], **extra)


def dress_lamps(c, points, night):
    for p in points if night else points[::2]:
        c.deco("lamp", p)


ROW_LOOKS = {
    # the building behind the row (size, colour), the wall's colour, what stands across the lot
    "offices": ((56, 9, 6), "#9fa9b3", None, "trees"),
    "supermarket": ((56, 7, 6), "#d9d2c3", "#c0392b", "trolleys"),
    "hospital": ((40, 14, 6), "#eef0f2", "#5b8fd1", "lawn"),
    "cinema": ((56, 12, 6), "#3b3346", "#6c3483", "posters"),
    "depot": ((56, 8, 6), "#8c7a5b", "#7a7f86", "trees"),
}


def bay_row(c, t, rnd, night, reverse=False, mover=False, style="offices"):
    """A row of square bays along the north side of an aisle, a row of cars facing them across it.

    With a mover, a car stands in the aisle between the start and the bay and pulls away to the far
    end of the aisle a few seconds in: the player has to wait for it to go. The style is whose lot it
    is: "offices", "supermarket" (trolley shelters), "hospital" (a white block behind a lawn),
    "cinema" or "depot"."""
    building, building_colour, wall_colour, across = ROW_LOOKS[style]
    bay_w = lerp(3.3, 2.62, t)
    bay_l = lerp(6.6, 6.05, t)
    aisle = lerp(9.0, 6.8, t) + (1.6 if c.timed else 0.0)
    zr = 14.0                      # centre of the row of bays
    front = zr - bay_l / 2         # the row's edge on the aisle
    z_opp = front - aisle - 2.4    # centre of the cars across the aisle
    target = rnd.choice([-1, 0, 1]) * bay_w + rnd.uniform(-4, 4)
    yaw = 180 if reverse else 0
    c.spot(target, zr, yaw, bay_w, bay_l, "reverse" if reverse else "forward")
    n = int(lerp(3, 6, t)) + 1
    for k in range(1, n + 1):
        for s in (-1, 1):
            if t < 0.3 and k == 1 and s == 1:
                continue  # the easiest ones leave a neighbour bay empty
            if k >= 2 and rnd.random() < 0.3:
                continue  # further along, a lot has its gaps: each its own
            c.car(target + s * k * bay_w, zr + rnd.uniform(-0.15, 0.15), yaw if rnd.random() < 0.7 else 180 - yaw,
                  rnd.randrange(6))
    # A wall behind the row and a kerb at each end of the aisle.
    wall_z = zr + bay_l / 2 + 0.6
    wall_line(c, "wall", (target - (n + 1.5) * bay_w, wall_z), (target + (n + 1.5) * bay_w, wall_z),
              **({"color": wall_colour} if wall_colour else {}))
    for k in range(-n, n + 1):
        if rnd.random() < lerp(0.5, 0.95, t):
            c.car(target + k * 3.0 + rnd.uniform(-0.3, 0.3), z_opp, 180 if rnd.random() < 0.5 else 0,
                  rnd.randrange(6))
    start_x = -24 if target > 0 else 24
    if mover:
        away = 1 if start_x < 0 else -1
        x_m = start_x * 0.45
        c.ob("parked_car", (x_m, front - aisle / 2), yaw=90 if away > 0 else 270, variant=5,
             motion={"slide": [r2(away * 22 - x_m), 0], "delay": 4.0, "travel": 8.0})
    elif t > 0.5:
        # A pillar of the deck above stands in the aisle, off the bay's line.
        c.ob("bollard", (target + rnd.choice([-1, 1]) * 2.5 * bay_w, front - aisle / 2))
    c.start(start_x, front - aisle / 2, 90 if start_x < 0 else 270)
    c.ob("cone", row=((start_x - 4 * (1 if start_x < 0 else -1), front - aisle + 0.6),
                      (start_x - 4 * (1 if start_x < 0 else -1), front - 0.6)), count=3)
    c.deco("building", (0, 25.5), size=building, color=building_colour)
    if across == "trees":
        c.deco("tree", row=((-26, -20), (26, -20)), spacing=8)
        c.deco("grass", (0, -24), size=(56, 0.02, 10))
    elif across == "trolleys":
        # Trolley shelters stand back from the cars across the aisle, out of anyone's way.
        for x in (-18, 0, 18):
            c.deco("building", (x, -22), size=(5, 2.2, 1.2), color="#c0392b")
        c.deco("grass", (0, -27), size=(56, 0.02, 5))
    elif across == "lawn":
        c.deco("grass", (0, -23), size=(56, 0.02, 12), color="#4f8a3a")
        c.deco("bench", row=((-20, -19.5), (20, -19.5)), count=5)
        c.deco("tree", row=((-24, -25), (24, -25)), spacing=12)
    else:
        for x in (-16, -4, 8, 20):
            c.deco("building", (x, -21), size=(3, 3, 0.4), color=rnd.choice(["#f1c40f", "#e74c3c", "#3498db"]))
    dress_lamps(c, [(target - 2 * bay_w, front - 0.8), (target + 2 * bay_w, front - 0.8),
                    (start_x * 0.5, z_opp - 3)], night)


def parallel(c, t, rnd, night, style="shops", vans=False):
    """A kerbside street: a gap between cars parked along the kerb.

    The style makes the street: "shops" (bollards across the road, shop fronts), "church" (a two-way
    street with cars parked on the far side too, a churchyard of trees behind the kerb), "market"
    (stalls of barriers and planters across the road on a paved square), "alley" (a lane between two
    walls, the gap between a skip and a van) and "roadworks" (barriers and cones fencing off the far
    lane). With vans, the gap is between two vans rather than two cars."""
    side = rnd.choice([-1, 1])
    kerb_x = side * lerp(4.4, 3.9, t)
    bay_w = max(2.5, lerp(2.8, 2.56, t))
    # The bay's length, the room between the cars either end; a timed street leaves the largest car
    # room to slot in without shuffling, so every car's time is close to the others'.
    gap = lerp(10.6, 9.6, t) - 2.4 * max(0.0, t - 1.0) + (0.8 if c.timed else 0.0)
    zb = rnd.uniform(2, 10)
    bay_x = kerb_x - side * (bay_w / 2 + 0.15)
    c.spot(bay_x, zb, 0, bay_w, gap, "parallel", 0.12)
    car_x = kerb_x - side * 1.25
    if style == "alley":
        # The kerb side is a wall of back yards; the gap's ends are a skip and a van.
        wall_line(c, "wall", (kerb_x + side * 0.45, -28), (kerb_x + side * 0.45, 28), color="#8c6f5a")
        c.ob("wall", (car_x + side * 0.1, zb - gap / 2 - 1.9 - 0.05), yaw=0, size=[1.8, 1.4, 3.8], color="#d4a017")
        c.ob("parked_car", (car_x, zb + gap / 2 + 2.9 + 0.05), yaw=180, size=[2.0, 2.3, 5.8], variant=2)
        for s_ in (-1, 1):
            z = zb + s_ * (gap / 2 + (5.8 if s_ > 0 else 3.8) + 0.05 + 2.6)
            while -26 < z < 26:
                c.car(car_x, z, 0 if rnd.random() < 0.6 else 180, rnd.randrange(6))
                z += s_ * rnd.uniform(5.2, 6.4)
    else:
        wall_line(c, "kerb", (kerb_x + side * 0.15, -27), (kerb_x + side * 0.15, 27), piece=2.0)
        for s_ in (-1, 1):
            z = zb + s_ * (gap / 2 + 2.2 + 0.05)
            while -26 < z < 26:
                if (style == "roadworks" and s_ > 0 or vans) and abs(z - zb) < 8:
                    # A van at the end of the gap: longer and taller than a car.
                    c.ob("parked_car", (car_x, z + s_ * 0.7), yaw=0, size=[2.0, 2.2, 5.8], variant=2)
                    z += s_ * 1.4
                else:
                    c.car(car_x, z, 0 if rnd.random() < 0.8 else 180, rnd.randrange(6))
                z += s_ * rnd.uniform(5.0, 6.0)
    road = lerp(8.6, 8.0, t) + (0.6 if c.timed else 0.0)
    far_x = kerb_x - side * road
    if style == "church":
        road += 2.0
        far_x = kerb_x - side * road
        wall_line(c, "kerb", (far_x, -27), (far_x, 27), piece=2.0)
        z = -25.0 + rnd.uniform(0, 3)
        while z < 26:
            if abs(z - (-23)) > 4:
                c.car(far_x + side * 1.2, z, 180, rnd.randrange(6))
            z += rnd.uniform(5.6, 8.0)
    elif style == "market":
        c.d["ground"]["floor"] = "tiles"
        z = -21.0
        colours = ["#c0392b", "#2e86c1", "#27ae60", "#f1c40f"]
        while z < 24:
            c.ob("barrier", (far_x - side * 0.3, z), yaw=90, size=[3.0, 1.1, 0.6], color=rnd.choice(colours))
            c.ob("planter", (far_x - side * 0.4, z + 2.6))
            z += 5.2
    elif style == "alley":
        wall_line(c, "wall", (far_x, -28), (far_x, 28), color="#7b7d80")
    elif style == "roadworks":
        c.ob("barrier", row=((far_x + side * 0.3, zb - 8), (far_x + side * 0.3, zb + 8)), count=8,
             color="#e67e22")
        c.ob("cone", row=((far_x + side * 1.1, zb - 12), (far_x + side * 1.1, zb - 9)), count=3)
        c.ob("bollard", row=((far_x, -27), (far_x, zb - 14)), spacing=3)
    else:
        c.ob("bollard", row=((far_x, -27), (far_x, 27)), spacing=3)
    c.start((kerb_x + far_x) / 2 - side * 0.2, -23, 0)
    if t > 0.6 and style in ("shops", "church"):
        c.ob("cone", (far_x + side * (0.5 if style == "shops" else 2.6), zb + 2))
    if style == "church":
        c.deco("building", (kerb_x + side * 13, 8), size=(10, 16, 18), color="#b8ae9c")
        c.deco("building", (kerb_x + side * 13, 20), size=(4, 24, 4), color="#b8ae9c")
        c.deco("grass", (kerb_x + side * 8, -6), size=(10, 0.02, 40))
        c.deco("tree", row=((kerb_x + side * 3.5, -22), (kerb_x + side * 3.5, 22)), spacing=6)
        c.deco("bench", (kerb_x + side * 6, -12))
        c.deco("building", (far_x - side * 9, 0), size=(10, 7, 50), color="#a3785a")
    elif style == "market":
        c.deco("building", (kerb_x + side * 11, 0), size=(12, 10, 50), color="#d9c8a9")
        c.deco("bench", (far_x - side * 4, -8))
        c.deco("bench", (far_x - side * 4, 6))
        c.deco("tree", row=((far_x - side * 8, -22), (far_x - side * 8, 22)), spacing=11)
    elif style == "alley":
        c.deco("building", (kerb_x + side * 9, 0), size=(12, 14, 56), color="#6e5a4d")
        c.deco("building", (far_x - side * 8, 0), size=(12, 12, 56), color="#5d6166")
    elif style == "roadworks":
        c.deco("building", (kerb_x + side * 12, -4), size=(14, 18, 36), color="#8f9aa6")
        c.deco("grass", (far_x - side * 12, 0), size=(18, 0.02, 56))
        c.deco("tree", row=((far_x - side * 5, -24), (far_x - side * 5, 24)), spacing=12)
    else:
        c.deco("building", (kerb_x + side * 12, -10), size=(14, 12, 22))
        c.deco("building", (kerb_x + side * 12, 15), size=(14, 9, 22))
        c.deco("tree", row=((far_x - side * 4, -24), (far_x - side * 4, 24)), spacing=8)
        c.deco("grass", (far_x - side * 16, 0), size=(18, 0.02, 56))
    lamp_x = kerb_x + side * (0.2 if style == "alley" else 1.0)
    if style == "alley":
        lamp_x = far_x - side * 0.5
    lamps = [(lamp_x, z) for z in (-18, -6, 6, 18)]
    if night:
        lamps.append((lamp_x, zb))
    dress_lamps(c, lamps, night)


def angled(c, t, rnd, night):
    """Slanted bays off a one-way aisle, the cars in them all at the same angle."""
    angle = 45 if t < 0.5 else 60       # off the aisle's line
    yaw = 90 - angle                    # driving east, the bays slant back to the north-east
    bay_w = max(2.5, lerp(3.2, 2.65, t))
    bay_l = max(6.0, lerp(6.6, 6.1, t))
    za = 4.0                            # north edge of the aisle
    d = (math.sin(math.radians(yaw)), math.cos(math.radians(yaw)))
    pitch = bay_w / math.sin(math.radians(angle))
    xt = rnd.uniform(-4, 6)
    # The bay's near end stands on the aisle's edge.
    reach = bay_l / 2 * d[1] + bay_w / 2 * math.cos(math.radians(angle))
    zc = za + reach
    xc = xt
    c.spot(xc, zc, yaw, bay_w, bay_l, "angled")
    n = int(lerp(3, 6, t))
    for k in range(1, n + 1):
        for s in (-1, 1):
            if t < 0.25 and k == 1 and s == 1:
                continue
            c.car(xc + s * k * pitch, zc + rnd.uniform(-0.1, 0.1), yaw, rnd.randrange(6))
    top = zc + reach + 0.7
    c.ob("kerb", row=((xc - (n + 1) * pitch, top), (xc + (n + 1) * pitch, top)),
         count=max(2, int(2 * (n + 1) * pitch / 2)))
    aisle = lerp(7.5, 5.8, t)
    south = za - aisle
    c.ob("planter", row=((-26, south - 0.7), (26, south - 0.7)), spacing=lerp(4.0, 2.6, t))
    c.start(-22, (za + south) / 2, 90)
    if t > 0.4:
        c.ob("cone", (xc - 2 * pitch - 1.0, za - 0.5))
    c.deco("building", (0, 24), size=(50, 10, 8))
    c.deco("tree", row=((-24, -16), (24, -16)), spacing=8)
    c.deco("bench", (-10, south - 3))
    c.deco("grass", (0, -22), size=(54, 0.02, 12))
    dress_lamps(c, [(xc - 3 * pitch, za - 0.5), (xc + 3 * pitch, za - 0.5), (xc, south - 2.5)], night)


def garage(c, t, rnd, night, reverse=False, mover=False, style="mews"):
    """A garage behind a door off a side street: walls on three sides, posts at the door.

    With a mover, a gate in front of the door slides aside and back again on a timetable. The style
    makes the place: "mews" (a row of doors on a cobbled lane), "workshop" (a wide shed with tyres
    stacked inside and a forecourt of cars), "barn" (a timber barn on a farm lane lined with hedges) and
    "lockups" (a lane of lock-ups facing each other)."""
    wall_colour = {"barn": "#8b5a2b", "workshop": "#9aa3ab", "lockups": "#a04a3a"}.get(style)
    paint = {"color": wall_colour} if wall_colour else {}
    if style == "mews":
        c.d["ground"]["floor"] = "tiles"
    elif style == "workshop":
        c.d["ground"]["floor"] = "concrete"
    elif style == "barn":
        c.d["ground"]["floor"] = "grass"
    inner_w = lerp(4.8, 3.8, t) + (0.8 if style == "workshop" else 0.0)
    depth = lerp(7.8, 6.9, t)
    door = lerp(3.9, 3.35, t)
    # Each garage is measured for its own street: a little wider or deeper than the last.
    inner_w += rnd.uniform(0.0, 0.4)
    depth += rnd.uniform(0.0, 0.6)
    gx = rnd.uniform(-6, 6)
    gz = 12.0                           # centre of the garage
    back = gz + depth / 2
    front = gz - depth / 2
    # Walls: back, sides, and the front either side of the door.
    height = 3.4 if style == "barn" else 2.4
    c.ob("wall", (gx, back + 0.15), yaw=0, size=[r2(inner_w + 0.6), height, 0.3], **paint)
    for s in (-1, 1):
        c.ob("wall", (gx + s * (inner_w / 2 + 0.15), gz), yaw=0, size=[0.3, height, r2(depth + 0.3)], **paint)
        side_len = (inner_w - door) / 2
        if side_len > 0.05:
            c.ob("wall", (gx + s * (door / 2 + side_len / 2), front - 0.15), yaw=0,
                 size=[r2(side_len), height, 0.3], **paint)
        if style != "barn":
            c.ob("post", (gx + s * (door / 2 + 0.12), front - 0.45))
    if style == "workshop":
        # Tyres stacked along the back wall, clear of the bay's end.
        for s in (-1, 1):
            c.ob("tyre_stack", (gx + s * (inner_w / 2 - 0.45), back - 0.45))
    if mover:
        # Slides away from the side the car comes from, so the open gate is not in its way.
        away = 1 if gx > 0 else -1
        c.ob("barrier", (gx, front - 0.75), yaw=0, size=[r2(door + 0.4), 1.2, 0.2],
             motion={"slide": [r2(away * (door + 0.6)), 0], "delay": 2.0, "travel": 3.0, "hold": 30.0,
                     "rest": 8.0})
    bay_w = min(inner_w - 0.5, lerp(3.2, 2.7, t))
    bay_l = depth - 0.5
    c.spot(gx, gz + 0.05, 180 if reverse else 0, bay_w, bay_l, "reverse" if reverse else "forward")
    # The neighbours' doors, closed, and the way in front.
    street = lerp(9.0, 7.0, t) + rnd.uniform(-0.4, 1.2)
    south = front - 0.6 - street
    start_x = -22 if gx > 0 else 22
    if style in ("mews", "lockups"):
        for s in (-1, 1):
            for k in (1, 2) if style == "lockups" else (1,):
                nx = gx + s * (inner_w + 0.6 + 3.0) * k
                if abs(nx) < 26:
                    c.ob("wall", (nx, front - 0.15), yaw=0, size=[5.6, 2.6, 0.3], color="#8a8f96")
    if style == "lockups":
        # The lane's other side is lock-ups too, doors shut, with the walls of their yards behind.
        wall_line(c, "wall", (-27, south - 0.15), (27, south - 0.15), color="#a04a3a")
        c.deco("building", (0, south - 5.5), size=(54, 3, 10), color="#8c4a3c")
    elif style == "barn":
        # A farm lane between hedges.
        c.ob("planter", row=((-26, south - 0.6), (26, south - 0.6)), spacing=1.6, color="#2f5d2a",
             size=[1.4, 1.0, 1.0])
        c.deco("tree", row=((-24, south - 6), (24, south - 6)), spacing=6)
        c.deco("grass", (0, south - 13), size=(56, 0.02, 12), color="#7a8f3a")
        c.ob("planter", (gx - inner_w / 2 - 2.2, front - 1.4), size=[1.2, 1.0, 1.2], color="#c9a227")
        c.ob("planter", (gx + inner_w / 2 + 2.2, front - 1.4), size=[1.2, 1.0, 1.2], color="#c9a227")
    else:
        wall_line(c, "kerb", (-27, south), (27, south), piece=2.0)
    if style == "workshop":
        # A forecourt of cars waiting for the mechanic, nose to the wall either side of the door.
        for s in (-1, 1):
            for k in range(int(lerp(1, 3, t))):
                x = gx + s * (inner_w / 2 + 5.5 + k * 5.0)
                if abs(x) < 25 and abs(x - start_x) > 7:
                    c.car(x, front - 1.3, 90 if rnd.random() < 0.5 else 270, rnd.randrange(6))
    else:
        taken = []
        for k in range(int(lerp(1, 4, t))):
            x = gx + rnd.choice([-1, 1]) * rnd.uniform(8, 20)
            if abs(x - start_x) < 7 or abs(x) > 25 or any(abs(x - o) < 5.5 for o in taken):
                continue
            taken.append(x)
            c.car(x, south + 1.4, 90 if rnd.random() < 0.5 else 270, rnd.randrange(6))
    c.start(start_x, (south + front) / 2 - 0.4, 90 if gx > 0 else 270)
    if style == "barn":
        c.deco("building", (gx + 12, back + 2), size=(8, 9, 14), color="#b0413e")
        c.deco("tree", row=((gx - 18, back), (gx - 8, back)), spacing=5)
    elif style == "workshop":
        c.deco("building", (gx, back + 5.5), size=(34, 8, 10), color="#6f7b86")
        c.deco("grass", (0, south - 10), size=(56, 0.02, 12))
    elif style == "lockups":
        c.deco("building", (gx, back + 5.0), size=(54, 3, 9), color="#8c4a3c")
    else:
        c.deco("building", (gx, back + 5.5), size=(30, 6, 10))
        c.deco("tree", row=((-24, south - 5), (24, south - 5)), spacing=8)
        c.deco("grass", (0, south - 12), size=(56, 0.02, 14))
        c.deco("bench", (gx - 9, front - 1.2))
    dress_lamps(c, [(gx - 3.0, south - 1.0), (gx + 3.0, south - 1.0), (gx + 12, south - 1.0)]
                if style not in ("barn", "lockups") else
                [(gx - inner_w / 2 - 1.0, front - 0.6), (gx + inner_w / 2 + 1.0, front - 0.6), (gx + 14, front - 0.6)],
                night)


CHICANE_LOOKS = {
    # closed side of a gate (kind, colour), the lane's edges (kind, colour, height), ground
    "barriers": (("barrier", None), ("kerb", None, 0.15), None),
    "roadworks": (("barrier", "#f28c28"), ("barrier", "#f2f2f2", 0.6), "asphalt"),
    "garden": (("planter", "#2f5d2a"), ("planter", "#3d6b34", 0.7), "tiles"),
    "toll": (("wall", "#c9c6bd"), ("wall", "#a9a59b", 0.8), "concrete"),
}


def chicane(c, t, rnd, night, mover=False, style="barriers"):
    """A lane with gates offset left and right, and a bay among cars at its end.

    The style is what the lane is made of: "barriers" (red barriers between kerbs), "roadworks"
    (orange barriers between low white ones, cones), "garden" (hedges on a paved walk) and "toll"
    (concrete blocks between low walls). With a mover, a boom closes the lane's end and lifts on a
    timetable, with kerbs either side so the way to the bays is through it."""
    (gate_kind, gate_colour), (edge_kind, edge_colour, edge_h), floor = CHICANE_LOOKS[style]
    if floor:
        c.d["ground"]["floor"] = floor
    edge = {"color": edge_colour} if edge_colour else {}
    lane = lerp(8.0, 7.0, t)
    gate = lerp(4.8, 3.9, t)
    gates = int(lerp(2, 4.99, t))
    x0 = rnd.uniform(-3, 3)
    wall_line(c, edge_kind, (x0 - lane / 2, -28), (x0 - lane / 2, 10), piece=2.0, height=edge_h, **edge)
    wall_line(c, edge_kind, (x0 + lane / 2, -28), (x0 + lane / 2, 10), piece=2.0, height=edge_h, **edge)
    step = 26.0 / gates
    z = -16.0 + step / 2
    for g in range(gates):
        s = 1 if g % 2 == 0 else -1
        # The barrier closes one side; the gap left is the gate.
        closed = lane - gate
        # It stops short of the lane's edge, so an edge of the same kind does not stand in it.
        c.ob(gate_kind, (x0 + s * (lane / 2 - 0.15 - (closed - 0.15) / 2), z), yaw=0 if closed <= 2.2 else None,
             size=[r2(closed - 0.15), 1.0, 0.45], **({"color": gate_colour} if gate_colour else {}))
        c.ob("cone", (x0 - s * (lane / 2 - gate - 0.25), z - 0.6)) if t > 0.7 and gate - 0.25 > 2.6 else None
        z += step
    if mover:
        zm = 10.5
        w = lane - 0.2
        c.ob("boom", (x0 - lane / 2 + 0.1 + w / 2, zm), yaw=0, size=[r2(w), 1.0, 0.15],
             motion={"lift": 85, "delay": 3.0, "travel": 2.5, "hold": 11.0, "rest": 7.0})
        c.ob("post", (x0 + lane / 2 + 0.25, zm))
        wall_line(c, "kerb", (x0 - lane / 2 - 0.5, zm), (-27, zm), piece=2.0)
        wall_line(c, "kerb", (x0 + lane / 2 + 0.5, zm), (27, zm), piece=2.0)
    bay_w = lerp(3.3, 2.65, t)
    bay_l = lerp(6.6, 6.05, t)
    zb = 19.0
    xb = x0 + rnd.uniform(-1.5, 1.5)
    c.spot(xb, zb, 0, bay_w, bay_l, "forward")
    for s in (-1, 1):
        for k in range(1, 4):
            if t < 0.3 and k == 1:
                continue
            c.car(xb + s * k * bay_w, zb, 0, rnd.randrange(6))
    wall_line(c, "wall", (xb - 4 * bay_w, zb + bay_l / 2 + 0.6), (xb + 4 * bay_w, zb + bay_l / 2 + 0.6))
    c.start(x0, -23, 0)
    c.deco("tree", row=((x0 - lane / 2 - 4, -24), (x0 - lane / 2 - 4, 8)), spacing=8)
    c.deco("tree", row=((x0 + lane / 2 + 4, -24), (x0 + lane / 2 + 4, 8)), spacing=8)
    c.deco("grass", (x0 - lane / 2 - 14, -8), size=(18, 0.02, 36))
    c.deco("building", (x0 + lane / 2 + 14, -8), size=(14, 10, 28))
    dress_lamps(c, [(x0 - lane / 2 - 1, -12), (x0 + lane / 2 + 1, 0), (x0 - lane / 2 - 1, 8)], night)


CORNER_LOOKS = {
    # what lines the street (kind, colour, height), the building in the bend, ground
    "brick": ("wall", "#9c4a3a", 2.4, "#b58b6b", None),
    "hedge": ("planter", "#2f5d2a", 0.95, None, "grass"),
    "concrete": ("wall", "#b3b0a8", 2.0, "#8d949b", "concrete"),
}


def corner(c, t, rnd, night, style="brick", mover=False):
    """A street that turns a corner; the bay waits in a pocket round it. The style is what lines it:
    "brick" (old walls), "hedge" (hedges round a green) or "concrete" (an industrial estate). With a
    mover, a boom across the street before the bend lifts and drops on a timetable."""
    line_kind, line_colour, line_h, house, floor = CORNER_LOOKS[style]
    if floor:
        c.d["ground"]["floor"] = floor

    def edge(a, b):
        wall_line(c, line_kind, a, b, height=line_h, color=line_colour)
    w = lerp(8.0, 6.6, t)
    bay_w = lerp(3.2, 2.65, t)
    bay_l = lerp(6.8, 6.05, t)
    xb = rnd.uniform(4, 14)
    # Where the street bends and how big the pocket is are the level's own: one corner is a long
    # leg north and a short one east, the next the other way round, a pocket of three bays or five.
    x0 = rnd.uniform(-19.0, -13.0)
    zc = rnd.uniform(1.0, 9.0)  # the centre line of the leg going east
    slots = rnd.choice([3, 5])
    slot = rnd.randrange(slots) - slots // 2 if slots == 5 else rnd.choice([-1, 0, 1])
    east_edge = x0 + w / 2
    half = slots / 2.0
    xb = min(max(xb, east_edge + 2.5 + (slot + half) * bay_w), 23.0 + (slot - half) * bay_w)
    north = zc + w / 2
    south = zc - w / 2
    west = x0 - w / 2
    east = x0 + w / 2
    # North-bound leg from the south edge, then east; the north wall opens on a pocket of three bays.
    edge((west, -28), (west, north))
    edge((east, -28), (east, south))
    edge((east, south), (27, south))
    open_w = bay_w * slots + 0.4
    xp = xb - slot * bay_w  # the pocket's middle; the bay is one of its slots
    edge((west, north), (xp - open_w / 2, north))
    edge((xp + open_w / 2, north), (27, north))
    zbay = north + bay_l / 2 + 0.2
    c.spot(xb, zbay, 0, bay_w, bay_l, "forward")
    for k in range(-(slots // 2), slots // 2 + 1):
        if k != slot and (abs(k - slot) == 1 or rnd.random() < lerp(0.4, 0.9, t)):
            c.car(xp + k * bay_w, zbay, 0 if rnd.random() < 0.5 else 180, rnd.randrange(6))
    edge((xp - open_w / 2, north + bay_l + 0.7), (xp + open_w / 2, north + bay_l + 0.7))
    for s in (-1, 1):
        edge((xp + s * open_w / 2, north), (xp + s * open_w / 2, north + bay_l + 0.7))
    if t > 0.45:
        c.ob("tyre_stack", (east - 0.8, south + 0.8))
    if t > 0.7:
        c.ob("cone", (west + 0.7, -6))
        c.ob("cone", (east - 0.7, -14))
    if mover:
        zm = -10.0
        arm = w - 0.85
        c.ob("boom", (west + 0.25 + arm / 2, zm), yaw=0, size=[r2(arm), 1.0, 0.15],
             motion={"lift": 85, "delay": 3.0, "travel": 2.5, "hold": 10.0, "rest": 7.0})
        c.ob("post", (east - 0.4, zm))
    c.start(x0, -23, 0)
    # The block inside the bend fills what the street leaves.
    bx0, bx1, bz0, bz1 = east + 2.0, 26.0, -27.0, south - 2.0
    mid = ((bx0 + bx1) / 2, (bz0 + bz1) / 2)
    if house:
        c.deco("building", mid, size=(bx1 - bx0, 12, bz1 - bz0), color=house)
    else:
        c.deco("grass", mid, size=(bx1 - bx0, 0.02, bz1 - bz0))
        c.deco("tree", row=((bx0 + 2, bz0 + 4), (bx1 - 4, bz1 - 2)), spacing=6)
        c.deco("bench", (bx0 + 2, bz1 - 1))
    c.deco("tree", row=((-27, -24), (-27, 24)), spacing=8)
    dress_lamps(c, [(west - 1.0, -10), (east + 1.0, zc - 8), (xp - open_w / 2 - 3, north + 1.0)], night)


YARD_LOOKS = {
    # container colours, the colour of the pallets, the sheds' colour
    "containers": (["#b5452f", "#2f6bb5", "#3c8f4a", "#c9a227", "#7a7f86"], None, "#9a9488"),
    "docks": (["#1f4e79", "#2f6bb5", "#5b7fa6", "#d0d4d9"], "#6b7d8f", "#546170"),
    "scrap": (["#7a4a2a", "#8c6d4f", "#5e5e5e", "#9b3d2b"], "#6e5843", "#6b5e52"),
}


def yard(c, t, rnd, night, style="containers", mover=False):
    """A depot yard: containers in rows, tyre stacks and pallets, and a bay between two containers.
    The style is whose yard: "containers" (a freight depot), "docks" (a quay of blue boxes) or
    "scrap" (rusting boxes and heaps). With a mover, a van crosses the yard in front of the bay a
    few seconds in."""
    palette, pallet, shed = YARD_LOOKS[style]
    c.d["ground"]["floor"] = "concrete"
    gap = max(2.8, lerp(3.6, 2.75, t))  # the bay's width between its containers
    bay_l = max(6.1, lerp(7.0, 6.1, t))
    xb = rnd.uniform(-8, 8)
    zb = 16.0
    c.spot(xb, zb, 0, gap - 0.3, bay_l, "reverse" if t > 0.5 else "forward")
    colours = palette
    # Containers either side of the bay and further along, all 2.4 wide and 6 long.
    for s in (-1, 1):
        x = xb + s * (gap / 2 + 1.2)
        for k in range(int(lerp(2, 4, t))):
            c.ob("wall", (x + s * k * 2.6, zb), yaw=0, size=[2.4, 2.6, 6.0], color=rnd.choice(colours))
    c.ob("wall", row=((xb - 12, zb + 4.2), (xb + 12, zb + 4.2)), count=6, color="#7a7f86")
    # Tyre stacks and pallets (planters) scattered over the yard, kept off a free lane.
    n = int(lerp(4, 12, t))
    placed = []
    tries = 0
    lane_x = rnd.uniform(-12, 12)
    while len(placed) < n and tries < 400:
        tries += 1
        x, z = rnd.uniform(-24, 24), rnd.uniform(-14, 9)
        if abs(x - lane_x) < 3.5 or abs(x - xb) < 4 and z > 4:
            continue
        if any((x - a) ** 2 + (z - b) ** 2 < 5.0 ** 2 for a, b in placed):
            continue
        placed.append((x, z))
        if rnd.random() < 0.6:
            c.ob("tyre_stack", (x, z))
        else:
            c.ob("planter", (x, z), **({"color": pallet} if pallet else {}))
    if mover:
        x_m = max(-24.0, xb - 14.0)
        c.ob("parked_car", (x_m, 11.0), yaw=90, size=[2.0, 2.2, 5.2], variant=2,
             motion={"slide": [r2(xb + 13.0 - x_m), 0], "delay": 4.0, "travel": 7.0})
    c.start(lane_x, -23, 0)
    c.deco("building", (20, -22), size=(16, 8, 12), color=shed)
    if style == "docks":
        c.deco("building", (-14, 27), size=(30, 0.3, 4), color="#2b5f8a")  # the water's edge
        c.ob("bollard", row=((-26, 24.5), (26, 24.5)), spacing=6.5, color="#333333")
    elif style == "scrap":
        c.deco("building", (-20, -22), size=(12, 3, 8), color="#5e5e5e")
    c.deco("lamp", (-20, 0))
    c.deco("lamp", (20, 4))
    dress_lamps(c, [(xb - gap / 2 - 4, zb - 4), (xb + gap / 2 + 4, zb - 4), (lane_x + 2.5, -8)], night)


def deck(c, t, rnd, night, reverse=False, mover=False):
    """A floor of a multi-storey car park: two rows of bays either side of an aisle, concrete pillars
    between the bays, a ramp coming up in one corner and walls all round. With a mover, a car waits
    in the aisle and drives off to the far end a few seconds in."""
    c.d["ground"]["floor"] = "concrete"
    bay_w = lerp(3.1, 2.6, t)
    bay_l = lerp(6.4, 6.0, t)
    aisle = lerp(8.0, 6.6, t) + rnd.uniform(0.0, 0.5)
    za = 2.0                                     # the aisle's centre line
    zr = za + aisle / 2 + bay_l / 2              # the row the bay is in
    zs = za - aisle / 2 - bay_l / 2              # the row across the aisle
    k_target = rnd.randrange(-1, 3)
    xt = k_target * bay_w + rnd.uniform(-0.5, 0.5)
    yaw = 180 if reverse else 0
    c.spot(xt, zr, yaw, bay_w, bay_l, "reverse" if reverse else "forward")
    grey = "#8e9296"
    period = rnd.choice([2, 3])  # a deck's pillars stand every second bay, or every third
    for k in range(-7, 8):
        x = xt + k * bay_w
        if abs(x) > 20:
            continue
        if k != 0 and not (t < 0.35 and k == -1) and not (abs(k) >= 2 and rnd.random() < 0.25):
            c.car(x, zr + rnd.uniform(-0.1, 0.1), yaw if rnd.random() < 0.6 else 180 - yaw, rnd.randrange(6))
        if rnd.random() < lerp(0.6, 0.95, t):
            c.car(x, zs, 180 if rnd.random() < 0.6 else 0, rnd.randrange(6))
        if k % period == period - 1 and abs(x + bay_w / 2) < 21:
            # Pillars stand on the lines at the aisle's edge, every second bay, never on the bay's own.
            for z, edge in ((zr - bay_l / 2 + 0.3, 1), (zs + bay_l / 2 - 0.3, -1)):
                xp = x + bay_w / 2
                if abs(xp - xt) > bay_w:
                    c.ob("wall", (xp, z), yaw=0, size=[0.5, 2.8, 0.5], color=grey)
    north = zr + bay_l / 2 + 0.5
    south = zs - bay_l / 2 - 0.5
    wall_line(c, "wall", (-24, north), (24, north), color="#b9b4aa")
    wall_line(c, "wall", (-24, south), (24, south), color="#b9b4aa")
    wall_line(c, "wall", (24, south), (24, north), color="#b9b4aa")
    # The ramp up from the floor below comes in at the west end, walled on both sides.
    wall_line(c, "wall", (-24, north), (-24, za + aisle / 2), color="#b9b4aa")
    wall_line(c, "wall", (-24, za - aisle / 2), (-24, south), color="#b9b4aa")
    wall_line(c, "kerb", (-28, za + aisle / 2 + 0.2), (-24.3, za + aisle / 2 + 0.2), piece=2.0)
    wall_line(c, "kerb", (-28, za - aisle / 2 - 0.2), (-24.3, za - aisle / 2 - 0.2), piece=2.0)
    c.ob("cone", (20.5, za + aisle / 2 - 0.8))
    if t > 0.5:
        c.ob("barrier", (18.0, za - aisle / 2 + 0.5), yaw=90, size=[2.0, 1.0, 0.45], color="#e8c21c")
    if mover:
        c.ob("parked_car", (-12, za), yaw=90, variant=5,
             motion={"slide": [26, 0], "delay": 4.0, "travel": 8.0})
    c.start(-25.5, za, 90)
    c.deco("building", (0, north + 5), size=(52, 14, 8), color="#9c978e")
    c.deco("building", (0, south - 5), size=(52, 14, 8), color="#9c978e")
    lamps = [(x, za) for x in (-14, -2, 10)] if night else [(-8, za + aisle / 2 - 0.4)]
    for p in lamps:
        c.deco("lamp", (p[0], za - aisle / 2 + 0.4))


def driveway(c, t, rnd, night, mover=False):
    """A residential street: houses behind front hedges, and the player backs into a drive between
    two of them, with cars parked along the kerb across the road. With a mover, a car stopped in the
    road ahead drives off a few seconds in."""
    c.d["ground"]["floor"] = "asphalt"
    drive_w = lerp(3.3, 2.75, t)
    drive_l = lerp(7.2, 6.3, t)
    road = lerp(8.4, 7.0, t)
    zn = 0.0                                     # the road's north kerb
    zs = zn - road
    xd = rnd.uniform(-6, 8)
    c.spot(xd, zn + 0.3 + drive_l / 2, 180, drive_w, drive_l, "reverse")
    hedge = "#2f5d2a"
    plot = 11.0
    wall_line(c, "kerb", (-27, zs), (27, zs), piece=2.0)
    for k in range(-3, 4):
        x = xd + k * plot
        if abs(x) > 30:
            continue
        # Each plot: a drive, hedges either side of it, a house at the back.
        for s_ in (-1, 1):
            hx = x + s_ * (drive_w / 2 + 0.65)
            if -26.5 < hx < 26.5:
                c.ob("planter", row=((hx, zn + 1.2), (hx, zn + drive_l - 0.3)), spacing=1.3,
                     size=[1.0, 1.1, 1.2], color=hedge)
        if abs(x + plot / 2) < 26:
            c.ob("planter", row=((x + drive_w / 2 + 2.0, zn + 0.9), (x + plot - drive_w / 2 - 2.0, zn + 0.9)),
                 spacing=1.3, size=[1.2, 0.8, 1.0], color=hedge)
        if k != 0 and rnd.random() < lerp(0.5, 0.9, t) and abs(x) < 25:
            c.car(x, zn + 0.3 + drive_l / 2, 0 if rnd.random() < 0.5 else 180, rnd.randrange(6))
        if abs(x) < 25:
            c.deco("building", (x + plot / 2 - 2.5, zn + drive_l + 5.5), size=(8, 7, 8),
                   color=rnd.choice(["#d8c3a5", "#c97b63", "#e0d9c8", "#9fb1bc"]))
        if k != 0 and abs(x + 2.6) < 26:
            c.ob("post", (x - drive_w / 2 - 0.35, zn + 0.35), size=[0.6, 1.1, 0.6], color="#3f6e3a")
    # Across the road: cars along the south kerb, more of them the harder it gets.
    x = -22.0 + rnd.uniform(0, 3)
    while x < 25:
        if rnd.random() < lerp(0.35, 0.8, t) and abs(x - xd) > 3.0 - 3.0 * t and x > -18:
            c.car(x, zs + 1.15, 90 if rnd.random() < 0.5 else 270, rnd.randrange(6))
        x += rnd.uniform(5.4, 7.0)
    if mover:
        c.ob("parked_car", (-8, zs + road * 0.6), yaw=90, variant=2,
             motion={"slide": [30, 0], "delay": 4.0, "travel": 8.0})
    c.start(-23, zs + road * 0.6, 90)
    c.deco("grass", (0, zs - 8), size=(56, 0.02, 10))
    c.deco("tree", row=((-24, zs - 4), (24, zs - 4)), spacing=8)
    c.deco("building", (0, zs - 18), size=(52, 6, 8), color="#c7b299")
    dress_lamps(c, [(x_, zs - 0.6) for x_ in (xd - 12, xd, xd + 12)], night)


LAYOUTS = {
    "row": bay_row,
    "row-rev": lambda c, t, r, n, **o: bay_row(c, t, r, n, reverse=True, **o),
    "parallel": parallel,
    "angled": angled,
    "garage": garage,
    "garage-rev": lambda c, t, r, n, **o: garage(c, t, r, n, reverse=True, **o),
    "chicane": chicane,
    "corner": corner,
    "yard": yard,
    "deck": deck,
    "deck-rev": lambda c, t, r, n, **o: deck(c, t, r, n, reverse=True, **o),
    "driveway": driveway,
}

# Each level's recipe: its layout (and the layout's style), its title and its difficulty t (how tight
# the layout is drawn). Within a mode the recipes stand in the order of the content check's difficulty
# figure, easiest first, following on from where the mode's hand-drawn levels end, with no two
# neighbours of one layout; the first of a mode are drawn tighter (or given a mover) so the curve has
# no step back. Options: "style" (see the layout), "mover" (an obstacle that moves by itself), "vans"
# (a street's gap between two vans), "turn" and "mirror" (the whole place laid the other way round, see
# placed()) and "draw" (the level whose random draw it keeps, see drawn(), so a recipe moved along the
# mode stays the place it was).
PLAN = {
    # day 11-20
    11: ("deck-rev", "Staff spaces", 1.10, {"draw": 17}),
    12: ("yard", "Container yard", 1.00, {"style": "containers", "mover": True, "draw": 15}),
    13: ("parallel", "Market day", 1.30, {"style": "market", "draw": 20}),
    14: ("corner", "Round the corner", 1.00, {"style": "brick", "draw": 16}),
    15: ("garage-rev", "Backing into the barn", 1.20, {"style": "barn", "draw": 19}),
    16: ("angled", "Slanted bays", 1.30, {"draw": 11}),
    17: ("garage", "Mews garage", 1.25, {"style": "mews", "draw": 14}),
    18: ("parallel", "High street", 1.20, {"style": "shops", "draw": 18}),
    19: ("row", "Office lot", 1.15, {"style": "offices", "draw": 12}),
    20: ("chicane", "Barrier gates", 1.00, {"style": "barriers", "draw": 13}),
    # night 26-40
    26: ("parallel", "Old town", 1.30, {"style": "market", "draw": 38}),
    27: ("garage", "Lock-ups", 1.05, {"style": "lockups", "draw": 34}),
    28: ("driveway", "Home late", 1.05, {"draw": 29}),
    29: ("parallel", "Tram works", 0.60, {"style": "roadworks", "draw": 40}),
    30: ("deck-rev", "Level minus two", 0.95, {"draw": 37}),
    31: ("corner", "Blind corner", 1.00, {"style": "hedge", "draw": 33}),
    32: ("deck", "Late show deck", 1.00, {"draw": 27}),
    33: ("yard", "Dark depot", 0.90, {"style": "docks", "mover": True, "draw": 31}),
    34: ("row", "Cinema car park", 1.15, {"style": "cinema", "draw": 28}),
    35: ("garage", "Night garage", 1.25, {"style": "workshop", "draw": 36}),
    36: ("angled", "Herringbone by night", 1.50, {"draw": 26}),
    37: ("garage-rev", "Lock-up after hours", 1.25, {"style": "mews", "draw": 39}),
    38: ("parallel", "Evensong", 1.15, {"style": "church", "draw": 32}),
    39: ("row-rev", "Night shift", 1.20, {"style": "depot", "draw": 35}),
    40: ("chicane", "Roadworks", 1.00, {"style": "roadworks", "draw": 30}),
    # time 46-70
    46: ("deck", "Quick deck", 0.50, {"draw": 48}),
    47: ("yard", "Tyre yard", 0.80, {"style": "scrap", "draw": 51}),
    48: ("garage", "Narrow door", 1.05, {"style": "lockups", "draw": 62}),
    49: ("yard", "Docks", 0.90, {"style": "docks", "draw": 60}),
    50: ("corner", "Walled lane", 0.90, {"style": "concrete", "draw": 54}),
    51: ("row", "Supermarket aisle", 0.90, {"style": "supermarket", "draw": 47}),
    52: ("deck-rev", "Rooftop dash", 0.60, {"draw": 57}),
    53: ("angled", "Forty-five", 0.90, {"draw": 46}),
    54: ("row-rev", "Loading bay", 0.80, {"style": "depot", "draw": 56}),
    55: ("garage-rev", "Barn in a hurry", 1.20, {"style": "barn", "draw": 70}),
    56: ("row-rev", "Back it in", 1.05, {"style": "offices", "draw": 65}),
    57: ("parallel", "Kerb and cones", 1.25, {"style": "roadworks", "draw": 69}),
    58: ("angled", "Sixty degrees", 1.10, {"draw": 53}),
    59: ("parallel", "Between two vans", 1.40, {"style": "shops", "vans": True, "draw": 61}),
    60: ("driveway", "School run", 0.80, {"draw": 50}),
    61: ("garage", "Pit stop", 1.15, {"style": "workshop", "draw": 52}),
    62: ("driveway", "Drop-off", 0.60, {"draw": 64}),
    63: ("parallel", "Sunday service", 1.35, {"style": "church", "draw": 55}),
    64: ("garage", "Lock-up", 1.25, {"style": "mews", "draw": 58}),
    65: ("chicane", "Gates in a hurry", 0.80, {"style": "toll", "draw": 59}),
    66: ("chicane", "Slalom to the lot", 0.80, {"style": "roadworks", "draw": 66}),
    67: ("corner", "Dog-leg", 1.00, {"style": "hedge", "draw": 68}),
    68: ("chicane", "Cone chicane", 0.90, {"style": "garden", "draw": 49}),
    69: ("garage-rev", "Workshop door", 1.25, {"style": "workshop", "draw": 67}),
    70: ("corner", "Tight corner", 1.05, {"style": "brick", "draw": 63}),
    # no-hit 76-100
    76: ("parallel", "Skip and van", 1.50, {"style": "alley", "draw": 100}),
    77: ("garage", "Sliding gate", 1.05, {"style": "mews", "mover": True, "draw": 80}),
    78: ("angled", "Fishbone", 1.25, {"draw": 76}),
    79: ("garage", "Gatehouse", 1.05, {"style": "workshop", "mover": True, "draw": 93}),
    80: ("row", "Wait for the van", 1.10, {"style": "depot", "mover": True, "draw": 77}),
    81: ("garage-rev", "Farm barn", 1.10, {"style": "barn", "draw": 99}),
    82: ("yard", "Pallet maze", 1.00, {"style": "scrap", "mover": True, "draw": 79}),
    83: ("parallel", "Tight kerb", 1.25, {"style": "shops", "draw": 85}),
    84: ("yard", "Freight yard", 1.00, {"style": "containers", "mover": True, "draw": 87}),
    85: ("row", "Full house", 1.20, {"style": "cinema", "draw": 84}),
    86: ("garage-rev", "Garage backwards", 1.35, {"style": "lockups", "draw": 88}),
    87: ("row-rev", "Hospital bay", 1.20, {"style": "hospital", "draw": 90}),
    88: ("parallel", "Rush hour", 1.40, {"style": "market", "draw": 97}),
    89: ("deck-rev", "Reverse only", 1.10, {"mover": True, "draw": 82}),
    90: ("angled", "Steep angle", 1.60, {"draw": 92}),
    91: ("deck", "Multi-storey", 1.10, {"mover": True, "draw": 95}),
    92: ("chicane", "Chicane", 1.00, {"style": "garden", "draw": 78}),
    93: ("driveway", "Cul-de-sac", 0.60, {"mover": True, "draw": 83}),
    94: ("parallel", "Church street", 1.25, {"style": "church", "draw": 91}),
    95: ("row-rev", "Car pulling out", 1.20, {"style": "supermarket", "mover": True, "draw": 98}),
    96: ("corner", "Hairpin street", 1.05, {"style": "concrete", "mover": True, "draw": 81}),
    97: ("chicane", "Boom gate", 0.90, {"style": "barriers", "mover": True, "draw": 86}),
    98: ("corner", "Back alley", 1.05, {"style": "brick", "mover": True, "draw": 96}),
    99: ("chicane", "Toll lane", 0.90, {"style": "toll", "mover": True, "draw": 94}),
    100: ("corner", "Elbow", 1.00, {"style": "hedge", "mover": True, "draw": 89}),
}

FLOORS = ["asphalt", "asphalt", "concrete", "tiles"]

# Draws laid out again with another seed: the first one left no clean way in for the largest car, or
# came out the same drive as another level.
RESEED = {12: 1, 16: 3, 17: 12, 27: 1, 37: 1, 58: 2, 63: 1, 70: 1, 82: 11, 88: 1, 90: 1, 95: 21, 97: 1, 100: 2}


def drawn(level):
    """The level whose random draw the recipe keeps: its own, or, with "draw", the level the place was
    first laid out and tuned as, so moving a recipe along the mode keeps the place as it was."""
    return PLAN[level][3].get("draw", level)


def placement(level):
    """How the level's place is turned: by its draw, so two neighbours of one layout never face the
    same way, unless the recipe says otherwise."""
    opts = PLAN[level][3]
    d = drawn(level)
    turn = opts.get("turn", (0, 90, 270, 180)[d % 4])
    mirror = opts.get("mirror", d % 3 == 1)
    return turn, mirror


def make(level):
    kind, name, t, opts = PLAN[level]
    d = drawn(level)
    rnd = random.Random(d * 7919 + RESEED.get(d, 0))
    night = 21 <= level <= 40
    c = Course(level, name, floor=FLOORS[d % len(FLOORS)])
    extra = {k: v for k, v in opts.items() if k in ("mover", "style", "vans")}
    LAYOUTS[kind](c, t, rnd, night, **extra)
    if 41 <= level <= 70:
        c.d["timeToComplete"] = 240.0
    return c


def set_times(folder, table):
    """Reads the check's table and sets each timed level's clock from its cars' times.

    The clock aims to leave the slowest car the level's share of the time spare, and is kept inside
    the window where every car keeps 15 to 50 %: at least the slowest time / 0.85, at most twice the
    fastest. A level whose cars are too far apart for any clock is reported, to be laid out again.
    """
    rows = {}
    pattern = (r"^\S+\s+level_(\d{3})\.json\s+time\s+\S+\s+\d+\s+\d+\s+\d+\s+\d+\s+([\d.]+)\s+([\d.]+)"
               r"\s+(-?\d+)-(-?\d+)%")
    for line in open(table):
        m = re.match(pattern, line)
        if m:
            limit = float(m.group(3))
            fastest = limit * (1.0 - float(m.group(5)) / 100.0)
            rows[int(m.group(1))] = (float(m.group(2)), fastest)
    for level, (slowest, fastest) in sorted(rows.items()):
        t = (level - 41) / 29.0
        spare = lerp(0.30, 0.20, t)
        low, high = slowest / 0.84, fastest * 1.98
        seconds = min(max(slowest / (1.0 - spare), low), high)
        seconds = math.floor(seconds) if math.floor(seconds) >= low else math.ceil(seconds)
        path = os.path.join(folder, "level_%03d.json" % level)
        text = open(path).read()
        text = re.sub(r'"timeToComplete": [\d.]+', '"timeToComplete": %.1f' % seconds, text)
        open(path, "w").write(text)
        note = "" if low <= high else "  (no clock is fair to every car: lay it out again)"
        print("level %d: %.1f-%.1f s -> %d s%s" % (level, fastest, slowest, seconds, note))


def main(argv):
    if len(argv) < 2:
        print(__doc__)
        return 2
    folder = os.path.join(argv[1], "courses")
    if len(argv) == 4 and argv[2] == "--times":
        set_times(folder, argv[3])
        return 0
    levels = [int(a) for a in argv[2:]] or sorted(PLAN)
    for level in levels:
        print(make(level).write(folder, *placement(level)))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
