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

# A package counts as there when it is installed, when only its triggers are
# pending or awaited, or while a dpkg run configures it (half-configured): a
# running apt or dpkg is not asked to install it again. One that is only
# unpacked was left unconfigured and is installed again, which configures it.
present() {
    local state
    state=$(dpkg-query -W -f='${db:Status-Status}' "$1" 2>/dev/null) || return 1
    case $state in
    installed | triggers-pending | triggers-awaited | half-configured) return 0 ;;
    *) return 1 ;;
    esac
}

missing=()
for p in "${PACKAGES[@]}"; do
    present "$p" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

SUDO=()
[ "$(id -u)" -ne 0 ] && SUDO=(sudo)
export DEBIAN_FRONTEND=noninteractive
# Another apt or dpkg that runs holds its locks: wait for it (ten minutes at
# most) instead of failing at once.
APT=(apt-get -o DPkg::Lock::Timeout=600)
"${SUDO[@]}" "${APT[@]}" update
"${SUDO[@]}" "${APT[@]}" install -y --no-install-recommends "${missing[@]}"
