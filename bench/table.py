#!/usr/bin/env python3
"""Prints the benchmark results of bench/run-all as one table, with each figure's in-process floor
and the ratio where a floor was measured in the same run."""
import json
import sys

# (figure, floor, goal): names as Google Benchmark reports them; the median is used where there is one.
PAIRS = [
    ("KerbsideStep/1", "BulletVehicleStep/1", 1.0),   # the lane: car among 100 boxes, 1/60 s steps
    ("KerbsideStep/0", "BulletVehicleStep/0", 1.3),   # circling among a grid of boxes
    ("BM_GameplaySceneFrameWhileDriving/1", "BulletVehicleStep/1", 2.5),  # a whole frame of level 1
    ("StoreWriteInt", "BareSqliteUpsertInt", 1.3),
]
UNITS = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}


def load(paths):
    rows = {}
    for path in paths:
        with open(path) as f:
            data = json.load(f)
        binary = path.rsplit("/", 1)[-1].removesuffix(".json")
        for b in data.get("benchmarks", []):
            name = b.get("run_name", b["name"])
            if b.get("run_type") == "aggregate" and b.get("aggregate_name") != "median":
                continue
            if "error_occurred" in b and b["error_occurred"]:
                rows[name] = dict(binary=binary, seconds=None, error=b.get("error_message", "error"), extra={})
                continue
            # Benchmarks timed by the wall clock (UseRealTime, UseManualTime) report it as real_time; the
            # rest are timed on the calling thread's CPU, which leaves out the rasteriser's threads.
            wall = "/manual_time" in b["name"] or "/real_time" in b["name"]
            seconds = b["real_time" if wall else "cpu_time"]
            seconds *= UNITS.get(b.get("time_unit", "ns"), 1e-9)
            extra = {k: b[k] for k in ("ratio", "cpu_ratio", "bare_ms", "allocs_per_frame", "draws", "triangles") if k in b}
            short = name.split("/min_time")[0].split("/repeats")[0].split("/manual_time")[0]
            rows[short] = dict(binary=binary, seconds=seconds, error=None, extra=extra)
    return rows


def human(seconds):
    if seconds is None:
        return "-"
    for unit, scale in (("s", 1.0), ("ms", 1e-3), ("us", 1e-6)):
        if seconds >= scale:
            return f"{seconds / scale:.3g} {unit}"
    return f"{seconds / 1e-9:.3g} ns"


def main(paths):
    rows = load(paths)
    floors = {figure: (floor, goal) for figure, floor, goal in PAIRS}
    print(f"{'benchmark':<58} {'time':>10} {'floor':>10} {'ratio':>7} {'goal':>6}  notes")
    for name, r in sorted(rows.items(), key=lambda kv: (kv[1]["binary"], kv[0])):
        floor_text = ratio_text = goal_text = ""
        notes = ", ".join(f"{k} {v:.3g}" for k, v in r["extra"].items() if k != "ratio")
        if r["error"]:
            notes = "FAILED: " + r["error"]
        if name in floors and floors[name][0] in rows and r["seconds"]:
            floor = rows[floors[name][0]]["seconds"]
            if floor:
                floor_text, ratio_text = human(floor), f"{r['seconds'] / floor:.2f}"
                goal_text = f"{floors[name][1]:.2f}"
        elif "ratio" in r["extra"]:
            ratio_text = f"{r['extra']['ratio']:.2f}"
            if "bare_ms" in r["extra"]:
                floor_text = human(r["extra"]["bare_ms"] * 1e-3)
            # What the look costs with no engine is a measurement, not a goal.
            goal_text = "" if name.startswith("BM_LookOverBare") else "1.50"
        print(f"{name:<58} {human(r['seconds']):>10} {floor_text:>10} {ratio_text:>7} {goal_text:>6}  {notes}")


if __name__ == "__main__":
    main(sys.argv[1:])
