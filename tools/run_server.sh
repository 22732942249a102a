#!/usr/bin/env bash
# Installs what is missing, builds the server and runs it on the default storage directory
# (ORLIMO_STORAGE_DIR overrides it; a --storage-dir argument wins over both). Other arguments go
# to the server, which takes the last --storage-dir given; `tools/run_server.sh --help` lists them.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/tools/install_deps.sh"
export BUILD_DIR=${BUILD_DIR:-$root/build}
"$root/tools/build.sh" -DORLIMO_BUILD_TESTS=OFF
server="$BUILD_DIR/app/orlimo_server"
if [ ! -x "$server" ]; then
    echo "The build did not produce $server." >&2
    exit 1
fi

storage_dir=${ORLIMO_STORAGE_DIR:-${XDG_DATA_HOME:-$HOME/.local/share}/Orlimo/OrlimoServer/storage}
previous=
for arg in "$@"; do
    case "$arg" in
        --storage-dir=*) storage_dir=${arg#--storage-dir=} ;;
        --help|-h|-\?) exec "$server" "$@" ;;
    esac
    [ "$previous" = "--storage-dir" ] && storage_dir=$arg
    previous=$arg
done
password_file="$storage_dir/admin_password.txt"
echo "Storage directory: $storage_dir"
if [ -f "$password_file" ]; then
    echo "Administrator: admin, password in $password_file"
else
    echo "On its first start the server creates the administrator admin and writes the password to $password_file"
fi
exec "$server" --storage-dir="$storage_dir" "$@"
