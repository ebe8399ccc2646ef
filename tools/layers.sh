#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks the layers of src/ against each other, by their #include lines:
# - nothing outside src/app includes from src/app (the window sits on top);
# - src/model and src/ui include no page or window widget of a subsystem
#   (a *Page.h or *Widget.h outside src/ui);
# - src/groups includes nothing of src/profiles, so the two folders, whose
#   pages use each other's data, never include each other back;
# - src/cli includes no window code (src/app, src/ui, pages, widgets).
# Lists every include that breaks a rule; exit 1 if there is any.
set -euo pipefail
cd "$(dirname "$0")/../src"

broken=0
report() {
    echo "$1: $2" >&2
    broken=1
}

# "file:line:#include "dir/Name.h"" for the files given.
includes() {
    grep -Hn '^#include "[a-z]*/[A-Za-z]*\.h"' "$@" || true
}

while IFS= read -r line; do
    file=${line%%:*}
    header=$(sed -E 's/.*#include "([^"]+)".*/\1/' <<<"$line")
    dir=${file%%/*}
    hdir=${header%%/*}
    name=${header##*/}
    page=0
    if [[ $hdir != ui && $name =~ (Page|Widget)\.h$ ]]; then
        page=1
    fi
    if [[ $dir != app && $hdir == app ]]; then
        report "$file" "includes $header: only the window includes src/app"
    fi
    if [[ ($dir == model || $dir == ui) && $page == 1 ]]; then
        report "$file" "includes the page $header"
    fi
    if [[ $dir == groups && $hdir == profiles ]]; then
        report "$file" "includes $header: profiles include groups, not the other way"
    fi
    if [[ $dir == cli && ($hdir == ui || $page == 1) ]]; then
        report "$file" "includes the window's $header"
    fi
done < <(includes */*.cpp */*.h)

exit $broken
