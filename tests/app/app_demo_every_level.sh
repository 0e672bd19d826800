#!/usr/bin/env bash
# Every level parked by the autopilot in the real level scene (--demo), as a player would: the engine
# started with its button, the pedals, wheel and lever of the on-screen controls, the level's own
# lives, clock and results. Each must end won with no hit. Two levels run at a time.
# Usage: app_demo_every_level.sh GAME DIR [STEP]   (STEP 7 plays levels 1, 8, 15...: a sample)
set -euo pipefail
game="$1"
dir="$2"
step="${3:-1}"
rm -rf "$dir"
mkdir -p "$dir"

# Ten minutes of play at 60 frames a second: far more than any level's autopilot needs.
play() {
    "$game" --headless --demo "$1" --frames 36000 --data-dir "$dir/data-$1" --log-level error \
        --dump-state "$dir/state-$1.json" >"$dir/out-$1.txt" 2>&1 || echo "exit code $?" >>"$dir/out-$1.txt"
}
export -f play
export game dir
seq 1 "$step" 100 | xargs -P 2 -I{} bash -c 'play {}'

failed=0
for level in $(seq 1 "$step" 100); do
    state=$(cat "$dir/state-$level.json" 2>/dev/null || true)
    if ! grep -q '"result":"won"' <<<"$state" || ! grep -q '"hits":0' <<<"$state" ||
        ! grep -q "\"level\":$level," <<<"$state"; then
        echo "FAIL: level $level: ${state:-no state written}"
        cat "$dir/out-$level.txt"
        failed=1
    fi
done
[ "$failed" = 0 ] && echo "every level parked with no hit"
exit "$failed"
