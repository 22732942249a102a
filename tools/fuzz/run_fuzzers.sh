#!/usr/bin/env bash
# Builds every fuzz target with clang (libFuzzer, AddressSanitizer, UndefinedBehaviorSanitizer)
# and runs each one for a short bounded time; any finding fails the run.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build_dir=${FUZZ_BUILD_DIR:-$root/build-fuzz}
seconds=${FUZZ_SECONDS:-15}
if ! ls "$root"/tools/fuzz/*.cmake >/dev/null 2>&1; then
    exit 0
fi
export CCACHE_BASEDIR=$root
export CCACHE_NOHASHDIR=true
export CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
# A miss compiles once, with no separate preprocessor run: a cold cache costs no extra time.
export CCACHE_DEPEND=true
cmake -S "$root" -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1" \
    -DORLIMO_BUILD_TESTS=OFF -DORLIMO_BUILD_FUZZERS=ON >/dev/null
cmake --build "$build_dir" --target fuzzers --parallel "$(nproc)"
failed=0
passed=0
for fuzzer in $(find "$build_dir/tools/fuzz" -maxdepth 1 -type f -executable -name '*_fuzzer' | sort); do
    name=$(basename "$fuzzer")
    corpus="$build_dir/corpus/$name"
    mkdir -p "$corpus"
    seeds=()
    if [ -d "$root/tools/fuzz/seeds/$name" ]; then
        seeds=("$root/tools/fuzz/seeds/$name")
    fi
    if "$fuzzer" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=0 \
        -artifact_prefix="$build_dir/" "$corpus" "${seeds[@]}" >"$build_dir/$name.log" 2>&1; then
        echo "fuzz: $name ran ${seconds}s with no finding"
        passed=$((passed + 1))
    else
        echo "fuzz: $name FOUND A PROBLEM"
        tail -n 60 "$build_dir/$name.log"
        failed=$((failed + 1))
    fi
done
echo "fuzz: $passed targets clean, $failed with findings"
[ "$failed" -eq 0 ]
