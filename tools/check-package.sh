#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# CI's check of the package and the desktop integration (run as root on a
# throwaway machine; .ci/run calls it after tools/test.sh):
#   - the desktop file, the AppStream metainfo, the MIME XML, the manual pages
#     and the help pages validate;
#   - tools/package.sh builds the .deb and lintian finds no error in it;
#   - the package installs with apt-get, both programs answer from /usr/bin,
#     and the desktop maps .kvf files (by name and by content) to our type and
#     our type to our desktop file.
# The package is removed again at the end.
set -euo pipefail
cd "$(dirname "$0")/.."

if [ "$(id -u)" -ne 0 ]; then
    echo "check-package.sh installs the package: run it as root (CI does)" >&2
    exit 1
fi

step() { printf '\n== %s\n' "$*"; }
fail() {
    echo "FAILED: $*" >&2
    exit 1
}

scratch=$(mktemp -d)
installed=0
cleanup() {
    if [ $installed -eq 1 ]; then dpkg --purge kestrova >/dev/null; fi
    rm -rf "$scratch"
}
trap cleanup EXIT

tools/deps.sh

step "desktop file"
desktop-file-validate data/kestrova.desktop

step "AppStream metainfo"
appstreamcli validate --no-net data/*.metainfo.xml

step "MIME type"
xmllint --noout data/kestrova-mime.xml
mkdir -p "$scratch/mime/packages"
cp data/kestrova-mime.xml "$scratch/mime/packages/kestrova.xml"
out=$(XDG_DATA_DIRS="$scratch:/usr/share" update-mime-database "$scratch/mime" 2>&1)
[ -z "$out" ] || fail "update-mime-database: $out"
[ -f "$scratch/mime/application/x-kestrova-vault.xml" ] || fail "the MIME database has no application/x-kestrova-vault"

step "manual pages"
for page in doc/man/*.1; do
    warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null)
    [ -z "$warnings" ] || fail "$page: $warnings"
    echo "$page: no warnings"
done

step "help pages"
xmllint --html --noout doc/help/*.html

step "package"
tools/package.sh
deb=$(ls build/package/kestrova_*_amd64.deb)
dpkg-deb --info "$deb"
dpkg-deb --contents "$deb"

step "lintian"
# Errors fail; warnings and notes are printed for the record.
lintian --fail-on error --display-info "$deb"

step "install"
export DEBIAN_FRONTEND=noninteractive
apt-get install -y --no-install-recommends "./$deb"
installed=1

step "installed programs"
/usr/bin/kestrova-cli --version
# No display, no platform: --help must answer before any window exists.
env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM /usr/bin/kestrova --help
env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM /usr/bin/kestrova --version
for page in help_en.html help_ru.html; do
    [ -f "/usr/bin/../share/kestrova/help/$page" ] || fail "help page $page not found beside the program"
done
man -w kestrova kestrova-cli
# No tests' build: the variable that makes one take the weak key derivation
# cost changes nothing, a new vault gets a cost calibrated to this machine
# within the floor and the ceiling: 256 MiB, 3 to 10 passes.
printf 'check-pass\ncheck-pass\n' | KESTROVA_TEST_WEAK_KDF=1 /usr/bin/kestrova-cli new "$scratch/weak.kvf"
passes=$(od -An -tu4 -j12 -N4 "$scratch/weak.kvf" | tr -d ' ')
memory=$(od -An -tu8 -j16 -N8 "$scratch/weak.kvf" | tr -d ' ')
[ "$memory" = 268435456 ] && [ "$passes" -ge 3 ] && [ "$passes" -le 10 ] ||
    fail "the installed kestrova-cli made a new vault at $passes passes, $memory bytes"

step "desktop integration"
# No desktop environment here: xdg-mime reads the desktop database and
# mimetype (libfile-mimeinfo-perl) the shared MIME database.
default=$(xdg-mime query default application/x-kestrova-vault)
echo "default application: $default"
[ "$default" = "kestrova.desktop" ] || fail "xdg-mime names \"$default\" for application/x-kestrova-vault"
cp tests/vectors/ascii_example.kvf "$scratch/vault.kvf"
cp tests/vectors/ascii_example.kvf "$scratch/compatible-without-suffix"
printf 'KESTROVA\001\000' >"$scratch/strong-without-suffix"
for f in vault.kvf compatible-without-suffix strong-without-suffix; do
    type=$(xdg-mime query filetype "$scratch/$f")
    echo "$f: $type"
    [ "$type" = "application/x-kestrova-vault" ] || fail "xdg-mime query filetype $f gives \"$type\""
done

step "package checks passed"
