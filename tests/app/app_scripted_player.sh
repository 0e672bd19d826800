#!/usr/bin/env bash
# Level 1 played from a script through the on-screen controls (--input), read back from the state the
# game writes at exit (--dump-state): start the engine with its button, accelerate, brake to a stop,
# let go of the brake, drive on and park in the bay. The pedals sit where the left-hand drive panel puts them on the 1920 x 1080 layout.
set -euo pipefail
game="$1"
dir="$2"
script="$3"
rm -rf "$dir"
mkdir -p "$dir"
fail() { echo "FAIL: $*"; exit 1; }

# Runs the script for that many frames (60 a second) and prints the state.
state_after() {
    rm -rf "$dir/data"
    "$game" --headless --scene "Gameplay new" --data-dir "$dir/data" --log-level error --set-int FirstTime_=1 \
        --input "$script" --frames "$1" --dump-state "$dir/state.json"
    cat "$dir/state.json"
}
speed() { grep -o '"speed":[-0-9.e+]*' <<<"$1" | cut -d: -f2; }
z() { grep -o '"position":\[[^]]*\]' <<<"$1" | tr -d '[]' | cut -d, -f3; }
below() { awk -v a="$1" -v b="$2" 'BEGIN { exit !(a < b) }'; }

# 4.9 s: the brake has held the car still since 3 s.
s=$(state_after 294)
below "$(speed "$s")" 0.05 || fail "the brake did not stop the car: $s"
stopped=$(z "$s")

# 8 s: two and a half seconds after the brake was let go, the accelerator has it moving again.
s=$(state_after 480)
below 2.0 "$(speed "$s")" || fail "the car stayed stuck after the brake was released: $s"
below "$stopped" "$(z "$s")" || fail "the car did not move on: $s"

# 16 s: braked in the bay, parked, with the results on screen and no hit.
s=$(state_after 960)
grep -q '"result":"won"' <<<"$s" || fail "not parked: $s"
grep -q '"hits":0' <<<"$s" || fail "hit something: $s"
grep -q '"LevelPassedPanel"' <<<"$s" || fail "no results panel: $s"
grep -q '"scene":"Gameplay new"' <<<"$s" || fail "wrong scene: $s"

# A click on a name that is not on screen is reported and fails the run at its end.
printf '{"t": 0.2, "click": "Pause"}\n{"t": 0.5, "click": "NoSuchButton"}\n' > "$dir/click.jsonl"
if "$game" --headless --scene "Gameplay new" --data-dir "$dir/c" --log-level error --set-int FirstTime_=1 \
    --input "$dir/click.jsonl" \
    --frames 60 --dump-state "$dir/click.json" 2>"$dir/click.err"; then
    fail "a click on a missing button passed"
fi
grep -q 'NoSuchButton' "$dir/click.err" || fail "the missing button was not named: $(cat "$dir/click.err")"
grep -q '"PausePanel"' "$dir/click.json" || fail "the click on Pause did not pause: $(cat "$dir/click.json")"

# A malformed line names its number and stops the run before the first frame.
printf '{"t": 0.2, "key": "Up", "down": true}\n{"t": "soon", "key": "Up"}\n' > "$dir/bad.jsonl"
if "$game" --headless --data-dir "$dir/b" --input "$dir/bad.jsonl" --dump-state "$dir/bad.json" 2>"$dir/bad.err"; then
    fail "a malformed script ran"
fi
grep -q 'line 2' "$dir/bad.err" || fail "the bad line was not named: $(cat "$dir/bad.err")"
[ ! -e "$dir/bad.json" ] || fail "a malformed script still ran frames"
echo "scripted player: all checks passed"
