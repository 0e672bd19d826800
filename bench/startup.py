#!/usr/bin/env python3
"""Times Kerbside's cold start as whole processes, interleaved with the bare programs it is held
against, and prints the medians and ratios.

  headless: `kerbside --headless --frames 1` against a program that opens the same SQLite store,
            reads it and exits (goal: at most 2x)
  windowed: `kerbside --frames 1` in an offscreen window against a program that opens a window with
            a GL context and draws one frame (goal: at most 3x)

Usage: bench/startup.py BUILD_DIR [RUNS]"""
import os
import statistics
import subprocess
import sys
import tempfile
import time


def run(cmd, env):
    start = time.perf_counter()
    subprocess.run(cmd, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
    return time.perf_counter() - start


def main():
    build = sys.argv[1]
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 9
    game = os.path.join(build, "kerbside")
    bare_store = os.path.join(build, "bench", "startup", "bare_store_start")
    bare_window = os.path.join(build, "bench", "startup", "bare_window_start")
    env = dict(os.environ)
    if not env.get("DISPLAY") and not env.get("WAYLAND_DISPLAY"):
        env["SDL_VIDEODRIVER"] = "offscreen"
    headless_env = dict(env, SDL_AUDIODRIVER="dummy")
    with tempfile.TemporaryDirectory(prefix="kerbside-startup-") as data:
        cases = {
            "headless": ([game, "--headless", "--frames", "1", "--data-dir", data],
                         [bare_store, os.path.join(data, "progress.db")], headless_env, 2.0),
            "windowed": ([game, "--frames", "1", "--data-dir", data], [bare_window], env, 3.0),
        }
        # One start of each first: a returning player's store exists, and the disk cache is warm.
        for game_cmd, bare_cmd, e, _ in cases.values():
            run(game_cmd, e)
            run(bare_cmd, e)
        print(f"{'cold start':<12}{'kerbside':>12}{'bare':>12}{'ratio':>8}{'goal':>8}")
        for name, (game_cmd, bare_cmd, e, goal) in cases.items():
            game_times, bare_times = [], []
            for _ in range(runs):
                game_times.append(run(game_cmd, e))
                bare_times.append(run(bare_cmd, e))
            g, b = statistics.median(game_times), statistics.median(bare_times)
            print(f"{name:<12}{g * 1000:>10.1f}ms{b * 1000:>10.1f}ms{g / b:>8.2f}{goal:>8.1f}")


if __name__ == "__main__":
    main()
