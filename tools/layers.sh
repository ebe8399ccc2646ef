#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks every #include of src/ against the written order of tools/layers.txt:
# - a side includes only itself and the sides it stands on (the core never
#   includes the window; kestrova-cli includes the core only);
# - within a side, every include goes down or sideways, never up;
# - no screen of gui/pages includes another screen;
# - every file of src/ sits in a folder of the order;
# - every file of the libraries kestrova_core and kestrova_gui in
#   src/CMakeLists.txt sits on its side (src/core; src/gui or src/app).
# An include is read as a path from the including file's folder, or else
# from src/; one that names no file of src/ (a system header, a generated
# file) is not checked. Lists every include that breaks a rule; exit 1 if there is any.
#
#   tools/layers.sh [ROOT]      the checkout above this script by default
set -euo pipefail
root=${1:-$(dirname "$0")/..}
cd "$root"
order=tools/layers.txt

declare -A rank      # "side/layer" -> its step, from 0 at the bottom
declare -A flat      # side -> 1 for a side of one layer
declare -A reach     # "side>other" -> 1 where side may include other
declare -A screens   # "side/layer" -> 1 where each subfolder is a screen
while read -r line; do
    line=${line%%#*}
    read -ra words <<<"$line"
    ((${#words[@]})) || continue
    if [[ ${words[0]} == *: && ${words[0]} != screens: ]]; then
        side=${words[0]%:}
        step=0
        for word in "${words[@]:1}"; do
            if [[ $word == "<" ]]; then
                step=$((step + 1))
            else
                rank[$side/$word]=$step
            fi
        done
    elif [[ ${words[0]} == screens: ]]; then
        screens[${words[1]}]=1
    elif ((${#words[@]} == 1)); then
        flat[${words[0]}]=1
    elif [[ ${words[1]} == on ]]; then
        for other in "${words[@]:2}"; do
            reach[${words[0]}\>$other]=1
        done
    else
        echo "$order: cannot read: $line" >&2
        exit 2
    fi
done <"$order"

broken=0
report() {
    echo "$1: $2" >&2
    broken=1
}

# The place of a path below src/: "side layer screen", or nothing when the
# order does not know its folder.
place() {
    local path=$1 side rest layer screen=
    side=${path%%/*}
    rest=${path#*/}
    if [[ -n ${flat[$side]:-} ]]; then
        echo "$side $side -"
        return
    fi
    [[ $rest == */* ]] || return 0
    layer=${rest%%/*}
    [[ -n ${rank[$side/$layer]:-} ]] || return 0
    if [[ -n ${screens[$side/$layer]:-} ]]; then
        screen=${rest#*/}
        [[ $screen == */* ]] && screen=${screen%%/*} || screen=-
    fi
    echo "$side $layer ${screen:--}"
}

while IFS= read -r -d '' file; do
    rel=${file#src/}
    read -r side layer screen < <(place "$rel"; echo) || true
    if [[ -z $side ]]; then
        report "$file" "sits in no folder of $order"
        continue
    fi
    while IFS= read -r hit; do
        number=${hit%%:*}
        header=$(sed -E 's/^[^"]*"([^"]+)".*/\1/' <<<"${hit#*:}")
        if [[ -f src/$(dirname "$rel")/$header ]]; then
            target=$(realpath -m --relative-to=src "src/$(dirname "$rel")/$header")
        elif [[ -f src/$header ]]; then
            target=$header
        else
            continue
        fi
        read -r hside hlayer hscreen < <(place "$target"; echo) || true
        where="$file:$number: includes $header"
        if [[ -z $hside ]]; then
            report "$where" "which sits in no folder of $order"
        elif [[ $hside != "$side" ]]; then
            [[ -n ${reach[$side>$hside]:-} ]] || report "$where" "src/$side does not stand on src/$hside"
        elif [[ -z ${flat[$side]:-} ]] && ((${rank[$side/$hlayer]} > ${rank[$side/$layer]})); then
            report "$where" "$side/$hlayer is above $side/$layer"
        elif [[ $screen != - && $hscreen != - && $screen != "$hscreen" ]]; then
            report "$where" "the screen $screen includes the screen $hscreen"
        fi
    done < <(grep -n '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$file" || true)
done < <(find src -type f \( -name '*.cpp' -o -name '*.h' \) -print0 | sort -z)

# The file lists of the two libraries: each file on its library's side.
library_files() { # name: the words of add_library(name ...) in src/CMakeLists.txt
    sed -n "/^add_library($1 /,/)/p" src/CMakeLists.txt | tr -s ' ()' '\n' | grep -E '\.(cpp|h)$' || true
}
for path in $(library_files kestrova_core); do
    [[ $path == core/* ]] || report "src/CMakeLists.txt" "kestrova_core lists $path, outside src/core"
done
for path in $(library_files kestrova_gui); do
    [[ $path == gui/* || $path == app/* ]] || report "src/CMakeLists.txt" "kestrova_gui lists $path, outside src/gui and src/app"
done

exit $broken
