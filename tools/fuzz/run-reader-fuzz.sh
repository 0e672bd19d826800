#!/usr/bin/env bash
# Builds the record reader's fuzz target with clang and runs it for a bounded time on the seed
# corpus. Usage: tools/fuzz/run-reader-fuzz.sh BUILD_DIR SECONDS
# Fails on a crash, a hang (an input over 5 s), a leak or an allocation over 64 MB. A failing input
# is written to BUILD_DIR/fuzz-artifacts/; keep it in tools/fuzz/regressions/ once fixed.
set -euo pipefail

if [[ $# -ne 2 ]]; then
    echo "usage: $0 BUILD_DIR SECONDS" >&2
    exit 2
fi
build_dir=$1
seconds=$2
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source_dir=$(cd "$here/../.." && pwd)
sanitizers="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined"

cmake -S "$source_dir" -B "$build_dir" -G Ninja \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DCMAKE_CXX_FLAGS="$sanitizers" -DCMAKE_C_FLAGS="$sanitizers" \
    -DKERBSIDE_FUZZ=ON -DKERBSIDE_TESTS=OFF -DKERBSIDE_BENCH=OFF
ninja -C "$build_dir" kerbside_record_reader_fuzz

# The fuzzer adds what it finds to the first directory; keep the checked-in seeds untouched.
work_corpus="$build_dir/fuzz-corpus"
artifacts="$build_dir/fuzz-artifacts"
mkdir -p "$work_corpus" "$artifacts"
seeds=("$here/corpus")
[[ -d "$here/regressions" ]] && seeds+=("$here/regressions")

UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
ASAN_OPTIONS=detect_leaks=1 \
"$build_dir/tools/fuzz/kerbside_record_reader_fuzz" \
    -max_total_time="$seconds" -timeout=5 -malloc_limit_mb=64 -rss_limit_mb=1024 -max_len=4096 \
    -print_final_stats=1 -artifact_prefix="$artifacts/" \
    "$work_corpus" "${seeds[@]}"
