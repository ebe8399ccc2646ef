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

# The place of a path below src/, in the globals p_side, p_layer and
# p_screen ("-" for none); p_side is empty when the order does not know its
# folder. Builtins only: it runs for every include of the tree.
place() {
    local path=$1 rest
    p_side=${path%%/*}
    p_layer=
    p_screen=-
    rest=${path#*/}
    if [[ -n ${flat[$p_side]:-} ]]; then
        p_layer=$p_side
        return
    fi
    if [[ $rest != */* ]]; then
        p_side=
        return
    fi
    p_layer=${rest%%/*}
    if [[ -z ${rank[$p_side/$p_layer]:-} ]]; then
        p_side=
        return
    fi
    if [[ -n ${screens[$p_side/$p_layer]:-} ]]; then
        rest=${rest#*/}
        [[ $rest == */* ]] && p_screen=${rest%%/*}
    fi
}

# A relative path with its "." and ".." steps taken, in the global n_path;
# n_path is empty when it climbs out above its start.
normalize() {
    local -a steps=() parts
    local part
    IFS=/ read -ra parts <<<"$1"
    for part in "${parts[@]}"; do
        case $part in
        '' | .) ;;
        ..)
            if ((${#steps[@]} == 0)); then
                n_path=
                return
            fi
            unset 'steps[${#steps[@]}-1]'
            ;;
        *) steps+=("$part") ;;
        esac
    done
    n_path=$(
        IFS=/
        echo "${steps[*]}"
    )
}

include_re='^[[:space:]]*#[[:space:]]*include[[:space:]]*"([^"]+)"'
while IFS= read -r -d '' file; do
    rel=${file#src/}
    place "$rel"
    side=$p_side layer=$p_layer screen=$p_screen
    if [[ -z $side ]]; then
        report "$file" "sits in no folder of $order"
        continue
    fi
    folder=${rel%/*}
    [[ $rel == */* ]] || folder=.
    number=0
    while IFS= read -r text || [[ -n $text ]]; do
        number=$((number + 1))
        [[ $text =~ $include_re ]] || continue
        header=${BASH_REMATCH[1]}
        if [[ -f src/$folder/$header ]]; then
            normalize "$folder/$header"
            target=$n_path
            [[ -n $target ]] || target=../$header
        elif [[ -f src/$header ]]; then
            target=$header
        else
            continue
        fi
        place "$target"
        where="$file:$number: includes $header"
        if [[ -z $p_side ]]; then
            report "$where" "which sits in no folder of $order"
        elif [[ $p_side != "$side" ]]; then
            [[ -n ${reach[$side>$p_side]:-} ]] || report "$where" "src/$side does not stand on src/$p_side"
        elif [[ -z ${flat[$side]:-} ]] && ((${rank[$side/$p_layer]} > ${rank[$side/$layer]})); then
            report "$where" "$side/$p_layer is above $side/$layer"
        elif [[ $screen != - && $p_screen != - && $screen != "$p_screen" ]]; then
            report "$where" "the screen $screen includes the screen $p_screen"
        fi
    done <"$file"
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
