#!/usr/bin/env bash
# Fails, naming each file and line, when a tracked C++ file differs from what clang-format (Debian's)
# makes of it with the tree's .clang-format. With --fix it rewrites them instead.
set -euo pipefail
cd "$(dirname "$0")/.."
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    mapfile -d '' files < <(git ls-files -z -- '*.cpp' '*.h')
else
    mapfile -d '' files < <(find . -path ./.git -prune -o \( -name '*.cpp' -o -name '*.h' \) -print0)
fi
if [ "${1:-}" = "--fix" ]; then
    printf '%s\0' "${files[@]}" | xargs -0 -n 50 clang-format -i
    exit 0
fi
if ! printf '%s\0' "${files[@]}" | xargs -0 -n 50 clang-format --dry-run -Werror; then
    echo "some files are not formatted: run tools/check-format.sh --fix"
    exit 1
fi
