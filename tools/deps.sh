#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian 12 packages of tools/packages.txt that are missing, via
# sudo when not run as root, without recommended packages.
#
#   tools/deps.sh [SECTION...]          sections build and package by default
#   tools/deps.sh --list [SECTION...]   prints the packages, one a line
set -euo pipefail
cd "$(dirname "$0")/.."

list=0
if [ "${1-}" = "--list" ]; then
    list=1
    shift
fi
sections=("$@")
[ ${#sections[@]} -eq 0 ] && sections=(build package)

# The packages of the sections asked for, in the order of the file, each once.
packages() {
    local section='' line wanted
    declare -A seen=()
    while IFS= read -r line; do
        line=${line%%#*}
        line=${line//[[:space:]]/}
        [ -z "$line" ] && continue
        if [[ $line =~ ^\[(.+)\]$ ]]; then
            section=${BASH_REMATCH[1]}
            continue
        fi
        for wanted in "${sections[@]}"; do
            if [ "$section" = "$wanted" ] && [ -z "${seen[$line]-}" ]; then
                seen[$line]=1
                echo "$line"
            fi
        done
    done <tools/packages.txt
}

mapfile -t PACKAGES < <(packages)
if [ ${#PACKAGES[@]} -eq 0 ]; then
    echo "tools/deps.sh: no packages in sections: ${sections[*]}" >&2
    exit 2
fi
if [ $list -eq 1 ]; then
    printf '%s\n' "${PACKAGES[@]}"
    exit 0
fi

missing=()
for p in "${PACKAGES[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

SUDO=()
[ "$(id -u)" -ne 0 ] && SUDO=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${SUDO[@]}" apt-get update
"${SUDO[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
