#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Times how fast kestrova-cli refuses what is no container file: a named pipe
# with no writer, /dev/zero, and files of 1 GiB (sparse) and 256 MiB (written),
# each asked for its list of profiles. Every one must be refused at once with a
# text that says why; the window reads through the same function.
#
#   bench/refusals.sh [BUILD-DIR]      (default build/test)
set -euo pipefail
cd "$(dirname "$0")/.."
cli=$(realpath "${1:-build/test}")/src/kestrova-cli
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_CONFIG_HOME=$work/config LC_ALL=C.UTF-8
mkfifo "$work/pipe.kvf"
truncate -s 1G "$work/1GiB.kvf"
head -c $((256 * 1024 * 1024)) /dev/urandom >"$work/256MiB.kvf"
status=0
for file in "$work/pipe.kvf" /dev/zero "$work/1GiB.kvf" "$work/256MiB.kvf"; do
    start=$(date +%s%N)
    # A refused file asks for no password: nothing is given, and a reader that
    # waited on the pipe would be cut off after 10 s.
    err=$(timeout 10 "$cli" ls "$file" </dev/null 2>&1 >/dev/null) && code=0 || code=$?
    ms=$((($(date +%s%N) - start) / 1000000))
    printf '%-12s exit %d after %4d ms: %s\n' "$(basename "$file")" "$code" "$ms" "$err"
    [ "$code" -eq 1 ] && [ "$ms" -lt 1000 ] || status=1
done
exit $status
