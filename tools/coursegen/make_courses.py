#!/usr/bin/env python3
"""Lays out the courses of levels 11-20, 31-40, 51-70 and 76-100 and writes them to assets/courses.

A designer's tool, not part of the game: the course files it writes are what ships, and they can be
edited by hand afterwards (run it again only for the levels you want re-laid, it overwrites them).

    tools/coursegen/make_courses.py assets [LEVEL...]
    tools/coursegen/make_courses.py assets --times TABLE.txt   # set the timed levels' clocks

Each level is one of a handful of layouts (a row of bays off an aisle, a kerbside street, slanted bays,
a garage behind a door, a chicane lane, a corner street, a depot yard), with a difficulty t from 0 to
1 that narrows the bay, the aisle and the gates and adds things to the way. Every mode runs its own
sequence of layouts with t rising from its first level to its last, so the curve is felt; night
levels line the way and the bay with lamps and pick bright obstacles. Every bay holds the largest car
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

    def write(self, folder):
        path = os.path.join(folder, "level_%03d.json" % self.level)
        with open(path, "w") as f:
            f.write(dump(self.d))
        return path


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


def wall_line(c, kind, a, b, piece=4.0, **extra):
    """Walls (or kerbs) end to end from a to b: whole pieces that meet, none standing on another."""
    length = math.hypot(b[0] - a[0], b[1] - a[1])
    if length < 0.3:
        return
    n = max(1, int(math.ceil(length / piece - 1e-6)))
    w = length / n
    ux, uz = (b[0] - a[0]) / length, (b[1] - a[1]) / length
    first = (a[0] + ux * w / 2, a[1] + uz * w / 2)
    last = (b[0] - ux * w / 2, b[1] - uz * w / 2)
    height = {"wall": 2.0, "kerb": 0.15}.get(kind, 1.0)
    depth = {"wall": 0.3, "kerb": 0.3}.get(kind, 0.45)
    if n == 1:
        c.ob(kind, first, yaw=math.degrees(math.atan2(-uz, ux)), size=[r2(w), height, depth], **extra)
    else:
        c.ob(kind, row=(first, last), count=n, size=[r2(w), height, depth], **extra)


def dress_lamps(c, points, night):
    for p in points if night else points[::2]:
        c.deco("lamp", p)


def bay_row(c, t, rnd, night, reverse=False, mover=False):
    """A row of square bays along the north side of an aisle, a row of cars facing them across it.

    With a mover, a car stands in the aisle between the start and the bay and pulls away to the far
    end of the aisle a few seconds in: the player has to wait for it to go."""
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
            c.car(target + s * k * bay_w, zr + rnd.uniform(-0.15, 0.15), yaw if rnd.random() < 0.7 else 180 - yaw,
                  rnd.randrange(6))
    # A wall behind the row and a kerb at each end of the aisle.
    wall_z = zr + bay_l / 2 + 0.6
    wall_line(c, "wall", (target - (n + 1.5) * bay_w, wall_z), (target + (n + 1.5) * bay_w, wall_z))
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
    c.deco("building", (0, 25.5), size=(56, 9, 6))
    c.deco("tree", row=((-26, -20), (26, -20)), spacing=8)
    c.deco("grass", (0, -24), size=(56, 0.02, 10))
    dress_lamps(c, [(target - 2 * bay_w, front - 0.8), (target + 2 * bay_w, front - 0.8),
                    (start_x * 0.5, z_opp - 3)], night)


def parallel(c, t, rnd, night):
    """A kerbside street: a gap between cars parked along the kerb, a line of bollards across the road."""
    side = rnd.choice([-1, 1])
    kerb_x = side * lerp(4.4, 3.9, t)
    bay_w = lerp(2.8, 2.56, t)
    # The bay's length, the room between the cars either end; a timed street leaves the largest car
    # room to slot in without shuffling, so every car's time is close to the others'.
    gap = lerp(10.6, 9.6, t) + (0.8 if c.timed else 0.0)
    zb = rnd.uniform(2, 10)
    bay_x = kerb_x - side * (bay_w / 2 + 0.15)
    c.spot(bay_x, zb, 0, bay_w, gap, "parallel", 0.12)
    wall_line(c, "kerb", (kerb_x + side * 0.15, -27), (kerb_x + side * 0.15, 27), piece=2.0)
    car_x = kerb_x - side * 1.25
    for s in (-1, 1):
        z = zb + s * (gap / 2 + 2.2 + 0.05)
        while -26 < z < 26:
            c.car(car_x, z, 0 if rnd.random() < 0.8 else 180, rnd.randrange(6))
            z += s * rnd.uniform(5.0, 6.0)
    road = lerp(8.6, 8.0, t) + (0.6 if c.timed else 0.0)
    far_x = kerb_x - side * road
    c.ob("bollard", row=((far_x, -27), (far_x, 27)), spacing=3)
    c.start((kerb_x + far_x) / 2 - side * 0.2, -23, 0)
    if t > 0.6:
        c.ob("cone", (far_x + side * 0.5, zb + 2))
    c.deco("building", (kerb_x + side * 12, -10), size=(14, 12, 22))
    c.deco("building", (kerb_x + side * 12, 15), size=(14, 9, 22))
    c.deco("tree", row=((far_x - side * 4, -24), (far_x - side * 4, 24)), spacing=8)
    c.deco("grass", (far_x - side * 16, 0), size=(18, 0.02, 56))
    lamps = [(kerb_x + side * 1.0, z) for z in (-18, -6, 6, 18)]
    if night:
        lamps.append((kerb_x + side * 1.0, zb))
    dress_lamps(c, lamps, night)


def angled(c, t, rnd, night):
    """Slanted bays off a one-way aisle, the cars in them all at the same angle."""
    angle = 45 if t < 0.5 else 60       # off the aisle's line
    yaw = 90 - angle                    # driving east, the bays slant back to the north-east
    bay_w = lerp(3.2, 2.65, t)
    bay_l = lerp(6.6, 6.1, t)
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


def garage(c, t, rnd, night, reverse=False, mover=False):
    """A garage behind a door off a side street: walls on three sides, posts at the door.

    With a mover, a gate in front of the door slides aside and back again on a timetable."""
    inner_w = lerp(4.8, 3.8, t)
    depth = lerp(7.8, 6.9, t)
    door = lerp(3.9, 3.35, t)
    gx = rnd.uniform(-6, 6)
    gz = 12.0                           # centre of the garage
    back = gz + depth / 2
    front = gz - depth / 2
    # Walls: back, sides, and the front either side of the door.
    c.ob("wall", (gx, back + 0.15), yaw=0, size=[r2(inner_w + 0.6), 2.4, 0.3])
    for s in (-1, 1):
        c.ob("wall", (gx + s * (inner_w / 2 + 0.15), gz), yaw=0, size=[0.3, 2.4, r2(depth + 0.3)])
        side_len = (inner_w - door) / 2
        if side_len > 0.05:
            c.ob("wall", (gx + s * (door / 2 + side_len / 2), front - 0.15), yaw=0,
                 size=[r2(side_len), 2.4, 0.3])
        c.ob("post", (gx + s * (door / 2 + 0.12), front - 0.45))
    if mover:
        # Slides away from the side the car comes from, so the open gate is not in its way.
        away = 1 if gx > 0 else -1
        c.ob("barrier", (gx, front - 0.75), yaw=0, size=[r2(door + 0.4), 1.2, 0.2],
             motion={"slide": [r2(away * (door + 0.6)), 0], "delay": 2.0, "travel": 3.0, "hold": 30.0,
                     "rest": 8.0})
    bay_w = min(inner_w - 0.5, lerp(3.2, 2.7, t))
    bay_l = depth - 0.5
    c.spot(gx, gz + 0.05, 180 if reverse else 0, bay_w, bay_l, "reverse" if reverse else "forward")
    # The neighbours' garages, closed, and a street in front.
    for s in (-1, 1):
        nx = gx + s * (inner_w + 0.6 + 3.0)
        c.ob("wall", (nx, front - 0.15), yaw=0, size=[5.6, 2.6, 0.3], color="#8a8f96")
    street = lerp(9.0, 7.0, t)
    south = front - 0.6 - street
    wall_line(c, "kerb", (-27, south), (27, south), piece=2.0)
    start_x = -22 if gx > 0 else 22
    taken = []
    for k in range(int(lerp(1, 4, t))):
        x = gx + rnd.choice([-1, 1]) * rnd.uniform(8, 20)
        if abs(x - start_x) < 7 or abs(x) > 25 or any(abs(x - o) < 5.5 for o in taken):
            continue
        taken.append(x)
        c.car(x, south + 1.4, 90 if rnd.random() < 0.5 else 270, rnd.randrange(6))
    c.start(start_x, (south + front) / 2 - 0.4, 90 if gx > 0 else 270)
    c.deco("building", (gx, back + 5.5), size=(30, 6, 10))
    c.deco("tree", row=((-24, south - 5), (24, south - 5)), spacing=8)
    c.deco("grass", (0, south - 12), size=(56, 0.02, 14))
    dress_lamps(c, [(gx - 3.0, south - 1.0), (gx + 3.0, south - 1.0), (gx + 12, south - 1.0)], night)


def chicane(c, t, rnd, night, mover=False):
    """A lane of kerbs with barrier gates offset left and right, and a bay among cars at its end.

    With a mover, a boom closes the lane's end and lifts on a timetable, with kerbs either side so
    the way to the bays is through it."""
    lane = lerp(8.0, 7.0, t)
    gate = lerp(4.8, 3.9, t)
    gates = int(lerp(2, 4.99, t))
    x0 = rnd.uniform(-3, 3)
    wall_line(c, "kerb", (x0 - lane / 2, -28), (x0 - lane / 2, 10), piece=2.0)
    wall_line(c, "kerb", (x0 + lane / 2, -28), (x0 + lane / 2, 10), piece=2.0)
    step = 26.0 / gates
    z = -16.0 + step / 2
    for g in range(gates):
        s = 1 if g % 2 == 0 else -1
        # The barrier closes one side; the gap left is the gate.
        closed = lane - gate
        c.ob("barrier", (x0 + s * (lane / 2 - closed / 2), z), yaw=0 if closed <= 2.2 else None,
             size=[r2(closed), 1.0, 0.45])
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


def corner(c, t, rnd, night):
    """A walled street that turns a corner; the bay waits in a pocket round it."""
    w = lerp(8.0, 6.6, t)
    x0 = -16.0
    zc = 6.0  # the centre line of the leg going east
    bay_w = lerp(3.2, 2.65, t)
    bay_l = lerp(6.8, 6.05, t)
    xb = rnd.uniform(4, 14)
    north = zc + w / 2
    south = zc - w / 2
    west = x0 - w / 2
    east = x0 + w / 2
    # North-bound leg from the south edge, then east; the north wall opens on a pocket of three bays.
    wall_line(c, "wall", (west, -28), (west, north))
    wall_line(c, "wall", (east, -28), (east, south))
    wall_line(c, "wall", (east, south), (27, south))
    open_w = bay_w * 3 + 0.4
    wall_line(c, "wall", (west, north), (xb - open_w / 2, north))
    wall_line(c, "wall", (xb + open_w / 2, north), (27, north))
    zbay = north + bay_l / 2 + 0.2
    c.spot(xb, zbay, 0, bay_w, bay_l, "forward")
    for s in (-1, 1):
        c.car(xb + s * bay_w, zbay, 0 if rnd.random() < 0.5 else 180, rnd.randrange(6))
    wall_line(c, "wall", (xb - open_w / 2, north + bay_l + 0.7), (xb + open_w / 2, north + bay_l + 0.7))
    for s in (-1, 1):
        wall_line(c, "wall", (xb + s * open_w / 2, north), (xb + s * open_w / 2, north + bay_l + 0.7))
    if t > 0.45:
        c.ob("tyre_stack", (east - 0.8, south + 0.8))
    if t > 0.7:
        c.ob("cone", (west + 0.7, -6))
        c.ob("cone", (east - 0.7, -14))
    c.start(x0, -23, 0)
    c.deco("building", (8, -14), size=(28, 12, 24))
    c.deco("tree", row=((-27, -24), (-27, 24)), spacing=8)
    dress_lamps(c, [(west - 1.0, -10), (east + 1.0, -2), (xb - open_w / 2 - 3, north + 1.0)], night)


def yard(c, t, rnd, night):
    """A depot yard: containers in rows, tyre stacks and pallets, and a bay between two containers."""
    c.d["ground"]["floor"] = "concrete"
    gap = lerp(3.6, 2.75, t)         # the bay's width between its containers
    bay_l = lerp(7.0, 6.1, t)
    xb = rnd.uniform(-8, 8)
    zb = 16.0
    c.spot(xb, zb, 0, gap - 0.3, bay_l, "reverse" if t > 0.5 else "forward")
    colours = ["#b5452f", "#2f6bb5", "#3c8f4a", "#c9a227", "#7a7f86"]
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
        c.ob("tyre_stack" if rnd.random() < 0.6 else "planter", (x, z))
    c.start(lane_x, -23, 0)
    c.deco("building", (20, -22), size=(16, 8, 12), color="#9a9488")
    c.deco("lamp", (-20, 0))
    c.deco("lamp", (20, 4))
    dress_lamps(c, [(xb - gap / 2 - 4, zb - 4), (xb + gap / 2 + 4, zb - 4), (lane_x + 2.5, -8)], night)


LAYOUTS = {
    "row": bay_row,
    "row-rev": lambda c, t, r, n, mover=False: bay_row(c, t, r, n, reverse=True, mover=mover),
    "parallel": parallel,
    "angled": angled,
    "garage": garage,
    "garage-rev": lambda c, t, r, n, mover=False: garage(c, t, r, n, reverse=True, mover=mover),
    "chicane": chicane,
    "corner": corner,
    "yard": yard,
}

# Which layout each level gets, and its title. Within a mode the kinds come roughly from the gentlest
# (slanted bays, a row) to the hardest (kerbside gaps, backing into a garage) while the difficulty t
# rises too, so the curve is felt both ways.
PLAN = {
    # day 11-20
    11: ("angled", "Slanted bays"), 12: ("row", "Office lot"), 13: ("chicane", "Barrier gates"),
    14: ("garage", "Mews garage"), 15: ("yard", "Container yard"), 16: ("corner", "Round the corner"),
    17: ("row-rev", "Staff spaces"), 18: ("parallel", "High street"), 19: ("garage-rev", "Backing into the barn"),
    20: ("parallel", "Market day"),
    # night 31-40
    31: ("row", "Cinema car park"), 32: ("angled", "Herringbone by night"), 33: ("chicane", "Roadworks"),
    34: ("yard", "Dark depot"), 35: ("corner", "Blind corner"), 36: ("garage", "Home garage"),
    37: ("row-rev", "Night shift"), 38: ("parallel", "Old town"), 39: ("garage-rev", "Lock-up after hours"),
    40: ("parallel", "Last tram"),
    # time 51-70
    51: ("angled", "Forty-five"), 52: ("row", "Supermarket aisle"), 53: ("chicane", "Cone chicane"),
    54: ("yard", "Tyre yard"), 55: ("garage", "Lock-up"), 56: ("angled", "Sixty degrees"),
    57: ("corner", "Walled lane"), 58: ("row", "School run"), 59: ("chicane", "Gates in a hurry"),
    60: ("row-rev", "Loading bay"), 61: ("yard", "Docks"), 62: ("garage", "Narrow door"),
    63: ("corner", "Tight corner"), 64: ("parallel", "Between two vans"), 65: ("row-rev", "Back it in"),
    66: ("chicane", "Slalom to the lot"), 67: ("garage-rev", "Workshop door"), 68: ("corner", "Dog-leg"),
    69: ("parallel", "Kerb and cones"), 70: ("garage-rev", "Last call"),
    # no-hit 76-100
    76: ("angled", "Fishbone"), 77: ("row", "Wait for the van"), 78: ("chicane", "Chicane"),
    79: ("yard", "Pallet maze"), 80: ("garage", "Sliding gate"), 81: ("corner", "Hairpin street"),
    82: ("row-rev", "Reverse only"), 83: ("angled", "Showroom row"), 84: ("row", "Full house"),
    85: ("parallel", "Tight kerb"), 86: ("chicane", "Boom gate"), 87: ("yard", "Freight yard"),
    88: ("garage-rev", "Garage backwards"), 89: ("corner", "Elbow"), 90: ("row-rev", "Hospital bay"),
    91: ("parallel", "Church street"), 92: ("angled", "Steep angle"), 93: ("garage", "Gatehouse"),
    94: ("chicane", "Toll lane"), 95: ("yard", "Scrap yard"), 96: ("corner", "Back alley"),
    97: ("parallel", "Rush hour"), 98: ("row-rev", "Car pulling out"), 99: ("garage-rev", "The last garage"),
    100: ("parallel", "Kerbside master"),
}

# No-hit levels with an obstacle that moves by itself: a car pulling away, a sliding gate, a boom.
MOVERS = {77, 80, 86, 93, 94, 98}

FLOORS = ["asphalt", "asphalt", "concrete", "tiles"]

# Levels laid out again with another draw: the first one left no fair clock or no clean way in.
RESEED = {20: 1}


def mode_range(level):
    for lo, hi in ((1, 20), (21, 40), (41, 70), (71, 100)):
        if lo <= level <= hi:
            return lo, hi
    raise ValueError(level)


def difficulty(level):
    lo, hi = mode_range(level)
    first = min(k for k in PLAN if lo <= k <= hi)
    span = max(hi - first, 1)
    t = (level - first) / span
    # These levels follow the hand-made first ones of their mode, so they start near where those end.
    if lo == 71:   # no-hit is the tightest mode: its own courses start well into the range
        return lerp(0.65, 1.0, t)
    if lo == 41:
        return lerp(0.3, 1.0, t)
    return lerp(0.45, 1.0, t)


def make(level):
    kind, name = PLAN[level]
    rnd = random.Random(level * 7919 + RESEED.get(level, 0))
    night = 21 <= level <= 40
    c = Course(level, name, floor=FLOORS[level % len(FLOORS)])
    if level in MOVERS:
        LAYOUTS[kind](c, difficulty(level), rnd, night, mover=True)
    else:
        LAYOUTS[kind](c, difficulty(level), rnd, night)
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
        print(make(level).write(folder))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
