#!/usr/bin/env bash
# Installs what is missing, builds everything with warnings as errors and runs every test.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/tools/install_deps.sh"
export BUILD_DIR=${BUILD_DIR:-$root/build}
"$root/tools/build.sh" -DORLIMO_WERROR=ON -DORLIMO_BUILD_TESTS=ON "$@"
cd "$BUILD_DIR"
ctest --output-on-failure --parallel "$(nproc)" --timeout 600
if [ -x "$root/tools/fuzz/run_fuzzers.sh" ]; then
    "$root/tools/fuzz/run_fuzzers.sh"
fi
