#!/usr/bin/env bash
# Installs the Debian 12 packages that building, running and testing the server need.
# Quiet and quick when everything is present already.
set -euo pipefail

packages=(
    build-essential cmake ninja-build ccache lld pkg-config git
    qt6-base-dev qt6-base-dev-tools qt6-websockets-dev qt6-5compat-dev libqt6sql6-sqlite
    libssl-dev libsqlite3-dev zlib1g-dev libmd4c-dev libmd4c-html0-dev
    libgtest-dev libgmock-dev libbenchmark-dev libprotobuf-dev protobuf-compiler
    clang clang-format libclang-rt-14-dev
    openssl ca-certificates curl python3 python3-aiosmtpd
    slapd ldap-utils python3-hypercorn python3-h2 python3-jwt python3-cryptography
)

missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$package")
    fi
done

if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    sudo_cmd=""
    if [ "$(id -u)" -ne 0 ]; then
        sudo_cmd="sudo"
    fi
    export DEBIAN_FRONTEND=noninteractive
    # The tests start their own directory servers on free ports; the package's system-wide one
    # is neither configured nor started.
    echo "slapd slapd/no_configuration boolean true" | $sudo_cmd debconf-set-selections
    $sudo_cmd apt-get update -qq
    $sudo_cmd apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
