#!/usr/bin/env bash
# Installs what is missing, builds everything with warnings as errors and runs every test; then
# runs the tests of the threads again under ThreadSanitizer.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/tools/install_deps.sh"
# The house checks first: they take seconds and fail on a planted violation.
python3 "$root/tools/checks/check_layering.py"
"$root/tools/checks/check_format.sh"
export BUILD_DIR=${BUILD_DIR:-$root/build}
"$root/tools/build.sh" -DORLIMO_WERROR=ON -DORLIMO_BUILD_TESTS=ON "$@"
cd "$BUILD_DIR"
ctest --output-on-failure --parallel "$(nproc)" --timeout 600
if [ -x "$root/tools/fuzz/run_fuzzers.sh" ]; then
    "$root/tools/fuzz/run_fuzzers.sh"
fi

# ThreadSanitizer: only the tests of the threads (the "threaded" label: the foundation kits',
# the TCP transport's, the network foundation's, the UDP relay's and the password pool's), and
# only the executables that hold them (the target threaded_tests), built with little
# optimisation and line tables only, to keep the extra build small. The tests carry
# TSAN_OPTIONS (cmake/Component.cmake): any report fails them.
tsan_build_dir=${TSAN_BUILD_DIR:-$root/build-tsan}
export CCACHE_BASEDIR=$root
export CCACHE_NOHASHDIR=true
export CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
# A miss compiles once, with no separate preprocessor run: a cold cache costs no extra time.
export CCACHE_DEPEND=true
cmake -S "$root" -B "$tsan_build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1" -DORLIMO_TSAN=ON -DORLIMO_BUILD_TESTS=ON \
    -DORLIMO_WERROR=ON >/dev/null
cmake --build "$tsan_build_dir" --parallel "$(nproc)" --target threaded_tests
cd "$tsan_build_dir"
ctest -L threaded --output-on-failure --parallel "$(nproc)" --timeout 600
