#!/usr/bin/env bash
# Fails when a tracked C++ file differs from what clang-format makes of it with the tree's
# .clang-format; prints the files that differ. Run tools/checks/check_format.sh --fix to format
# them in place.
set -euo pipefail
cd "$(dirname "$0")/../.."
mode=(--dry-run -Werror)
if [ "${1:-}" = "--fix" ]; then
    mode=(-i)
fi
status=0
git ls-files -z -- '*.h' '*.cpp' | xargs -0 -P "$(nproc)" -n 50 clang-format "${mode[@]}" \
    2>/tmp/check_format.$$ || status=$?
if [ $status -ne 0 ]; then
    grep -o '^[^:]*:[0-9]*:[0-9]*: error' /tmp/check_format.$$ | cut -d: -f1 | sort -u
    echo "check_format: the files above differ from .clang-format (tools/checks/check_format.sh --fix)"
fi
rm -f /tmp/check_format.$$
exit $status
