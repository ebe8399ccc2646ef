#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian 12 packages the build, the tests and the program need,
# skipping the ones already there. No recommended packages: they pull in a GTK
# platform theme whose native file dialog tests cannot reach.
set -euo pipefail

PACKAGES=(
    cmake ninja-build g++ pkg-config
    qt6-base-dev qt6-base-dev-tools
    nettle-dev libsodium-dev libxcb1-dev libxcb-xinput-dev libxcb-xtest0-dev
    fonts-dejavu-core fonts-liberation xvfb qt6-translations-l10n
    librsvg2-bin
    # the fuzzing harnesses (tests/fuzz/run.sh): clang and its libFuzzer
    clang libclang-rt-14-dev
    # the package and its checks (tools/package.sh, tools/check-package.sh)
    dpkg-dev file lintian desktop-file-utils appstream libxml2-utils man-db
    shared-mime-info xdg-utils libfile-mimeinfo-perl
)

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
