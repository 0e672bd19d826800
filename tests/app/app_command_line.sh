#!/usr/bin/env bash
# Starts the game headless in given states and reads the outcome, as a tester would.
set -euo pipefail
game="$1"
dir="$2"
rm -rf "$dir"
mkdir -p "$dir"
fail() { echo "FAIL: $*"; exit 1; }

# Values set on the command line are in the store before the first scene and printed at exit.
out=$("$game" --headless --frames 5 --data-dir "$dir/a" --log-level error \
      --set-int CurrentLevel=3 --set-float ZoomValue=42.5 --set-string UserName=Guest --dump-store)
grep -q '"CurrentLevel":{"type":"int","value":3}' <<<"$out" || fail "int not dumped: $out"
grep -q '"ZoomValue":{"type":"float","value":42.5}' <<<"$out" || fail "float not dumped: $out"
grep -q '"UserName":{"type":"string","value":"Guest"}' <<<"$out" || fail "string not dumped: $out"

# ... and kept for the next run without any flag.
out=$("$game" --headless --frames 1 --data-dir "$dir/a" --log-level error --dump-store)
grep -q '"CurrentLevel":{"type":"int","value":3}' <<<"$out" || fail "not persisted: $out"

# A bare start is the splash, which hands over to the main menu after its five seconds.
out=$("$game" --headless --frames 400 --data-dir "$dir/e" 2>&1)
grep -q 'running scene "Splash"' <<<"$out" || fail "bare start not on the splash: $out"
grep -q 'loaded scene "MainMenu"' <<<"$out" || fail "splash did not lead to the main menu: $out"

# A scene by index and by name; an unknown one is refused.
out=$("$game" --headless --frames 3 --data-dir "$dir/b" --scene 1 2>&1)
grep -q 'running scene "MainMenu"' <<<"$out" || fail "scene by index"
out=$("$game" --headless --frames 3 --data-dir "$dir/b" --scene "Gameplay new" 2>&1)
grep -q 'running scene "Gameplay new"' <<<"$out" || fail "scene by name"
if "$game" --headless --frames 3 --data-dir "$dir/b" --scene Nowhere >/dev/null 2>&1; then fail "unknown scene accepted"; fi
if "$game" --headless --data-dir "$dir/b" --set-int Coins=lots >/dev/null 2>&1; then fail "bad --set-int accepted"; fi

# A corrupt store does not stop the game: it is set aside and the game starts empty.
mkdir -p "$dir/c"
head -c 4096 /dev/urandom > "$dir/c/progress.db"
out=$("$game" --headless --frames 3 --data-dir "$dir/c" --scene Splash --log-level error --dump-store)
# Starting empty means holding just what a fresh install writes on its first frames (the ad defaults).
fresh=$("$game" --headless --frames 3 --data-dir "$dir/c-fresh" --scene Splash --log-level error --dump-store)
[ "$out" = "$fresh" ] || fail "corrupt store not replaced by an empty one: $out"
ls "$dir/c" | grep -q 'progress.db.corrupt' || fail "corrupt store not set aside"

# A damaged store with a last good copy beside it: the copy comes back, and the player is told.
"$game" --headless --frames 1 --data-dir "$dir/e" --log-level error --set-int Coins=14242 >/dev/null
"$game" --headless --frames 1 --data-dir "$dir/e" --log-level error >/dev/null # a clean start keeps the copy
head -c 4096 /dev/urandom > "$dir/e/progress.db"
out=$("$game" --headless --frames 3 --data-dir "$dir/e" --scene MainMenu --log-level warning --dump-store 2>&1)
grep -q '"Coins":{"type":"int","value":14242}' <<<"$out" || fail "not restored from the last good copy: $out"
grep -q 'restored [0-9]* values from' <<<"$out" || fail "restoring not logged: $out"

# One game per data directory: while another holds it, a second copy says so and keeps nothing.
exec 9>"$dir/e/kerbside.lock"
flock -n 9 || fail "cannot take the lock for the test"
if "$game" --headless --frames 1 --data-dir "$dir/e" --set-int Coins=1 >"$dir/second.txt" 2>&1; then
    fail "a second copy ran on the same data directory"
fi
grep -q "already running" "$dir/second.txt" || fail "the second copy did not say why: $(cat "$dir/second.txt")"
exec 9>&-
out=$("$game" --headless --frames 1 --data-dir "$dir/e" --log-level error --dump-store)
grep -q '"Coins":{"type":"int","value":14242}' <<<"$out" || fail "the refused copy changed the store: $out"

# A bad command line of any kind exits 2 after saying why; the help exits 0.
for args in "--frames abc" "--no-such-option" "--headless extra" "--data-dir" "--set-int Coins"; do
    code=0
    # shellcheck disable=SC2086
    "$game" --headless $args >"$dir/bad.txt" 2>&1 || code=$?
    [ "$code" = 2 ] || fail "\"$args\" exited $code, not 2: $(cat "$dir/bad.txt")"
done
"$game" --help >/dev/null || fail "--help did not exit 0"

# Without a display the windowed game says so in one line and exits non-zero.
if env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "$game" --data-dir "$dir/d" >"$dir/nodisplay.txt" 2>&1; then
    fail "ran without a display"
fi
grep -q -- "--headless" "$dir/nodisplay.txt" || fail "no hint to run headless"
echo "app command line: all checks passed"
