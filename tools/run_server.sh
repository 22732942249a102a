#!/usr/bin/env bash
# Installs what is missing, builds the server and runs it on the default storage directory.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/tools/install_deps.sh"
export BUILD_DIR=${BUILD_DIR:-$root/build}
"$root/tools/build.sh" -DORLIMO_BUILD_TESTS=OFF
server="$BUILD_DIR/app/orlimo_server"
if [ ! -x "$server" ]; then
    echo "The libraries are built, but the server cannot start yet: its application shell is not part of this tree."
    exit 1
fi
exec "$server" "$@"
