#!/usr/bin/env bash
# Builds the fuzz targets with clang and runs each for a bounded time on its seeds.
# Usage: tools/fuzz/run-fuzz.sh BUILD_DIR SECONDS [TARGET...]
# Targets: reader (car save files), course (course files), store (the store's row values); all three
# when none is named. Fails on a crash, a hang (an input over 5 s), a leak, undefined behaviour or an
# allocation over 64 MB. A failing input is written to BUILD_DIR/fuzz-artifacts/; keep it in
# tools/fuzz/regressions/ (the reader's) or regressions-course/, regressions-store/ once fixed. Prints one line per target with its executions.
set -euo pipefail

if [[ $# -lt 2 ]]; then
    echo "usage: $0 BUILD_DIR SECONDS [reader|course|store ...]" >&2
    exit 2
fi
build_dir=$1
seconds=$2
shift 2
targets=("$@")
[[ ${#targets[@]} -eq 0 ]] && targets=(reader course store)
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source_dir=$(cd "$here/../.." && pwd)
sanitizers="-fsanitize=fuzzer-no-link,address,undefined,float-cast-overflow -fno-sanitize-recover=all"

binary_of() { echo "kerbside_$1_fuzz" | sed 's/_reader_/_record_reader_/; s/_course_/_course_loader_/; s/_store_/_stored_value_/'; }

cmake -S "$source_dir" -B "$build_dir" -G Ninja \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DCMAKE_CXX_FLAGS="$sanitizers" -DCMAKE_C_FLAGS="$sanitizers" \
    -DKERBSIDE_FUZZ=ON -DKERBSIDE_TESTS=OFF -DKERBSIDE_BENCH=OFF >/dev/null
binaries=()
for target in "${targets[@]}"; do binaries+=("$(binary_of "$target")"); done
# Jobs as for the rest of the build (KERBSIDE_JOBS), so a shared machine is not swamped.
ninja -C "$build_dir" -j "${KERBSIDE_JOBS:-$(nproc)}" "${binaries[@]}"

artifacts="$build_dir/fuzz-artifacts"
mkdir -p "$artifacts"
for target in "${targets[@]}"; do
    # The fuzzer adds what it finds to the first directory; the checked-in seeds stay untouched.
    work_corpus="$build_dir/fuzz-corpus-$target"
    mkdir -p "$work_corpus"
    seeds=()
    case $target in
        reader) seeds+=("$here/corpus") ;;
        course) seeds+=("$source_dir/assets/courses") ;;
        store) ;;
        *) echo "unknown fuzz target $target" >&2; exit 2 ;;
    esac
    regressions="$here/regressions"
    [[ $target != reader ]] && regressions="$here/regressions-$target"
    [[ -d "$regressions" ]] && seeds+=("$regressions")
    log="$build_dir/fuzz-$target.log"
    if ! UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 ASAN_OPTIONS=detect_leaks=1 \
        "$build_dir/tools/fuzz/$(binary_of "$target")" \
        -max_total_time="$seconds" -timeout=5 -malloc_limit_mb=64 -rss_limit_mb=1024 -max_len=8192 \
        -print_final_stats=1 -artifact_prefix="$artifacts/$target-" \
        "$work_corpus" ${seeds[@]+"${seeds[@]}"} >"$log" 2>&1; then
        tail -40 "$log"
        echo "fuzz target $target failed; the input is in $artifacts"
        exit 1
    fi
    runs=$(grep -Eo "Done [0-9]+ runs" "$log" | tail -1 || true)
    echo "fuzz $target: ${runs:-no summary} in $seconds s, no failure"
done
