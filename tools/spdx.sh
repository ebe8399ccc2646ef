#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Puts the licence line at the top of every source file of the project that
# lacks it, in the comment style of the file's kind.
#
#   tools/spdx.sh            add the line where it is missing
#   tools/spdx.sh --check    list the files without it; exit 1 if there are any
#   tools/spdx.sh [--check] FILE...   the same for the named files only
#
# Files are the tracked and the new, not ignored ones. Kinds that cannot hold a
# comment (JSON, binary files, the Debian changelog and copyright, the licence
# itself, Markdown) are left alone.
set -euo pipefail
cd "$(dirname "$0")/.."

readonly ID='SPDX-License-Identifier: GPL-3.0-or-later'

check=0
if [ "${1-}" = "--check" ]; then
    check=1
    shift
fi

# The comment that carries the line for a file, or nothing for a kind left alone.
comment_for() {
    local path=$1 name=${1##*/}
    case "$path" in
        tests/vectors/*) return ;;
    esac
    case "$name" in
        LICENSE | *.md | *.json | *.kvf | *.png | .gitignore | .clang-format | changelog | copyright) return ;;
        *.cpp | *.h | *.hpp | *.c) echo "// $ID" ;;
        *.css) echo "/* $ID */" ;;
        *.sh | *.py | *.cmake | CMakeLists.txt | *.desktop | run) echo "# $ID" ;;
        *.xml | *.svg | *.html | *.htm) echo "<!-- $ID -->" ;;
        *.[1-8]) echo ".\\\" $ID" ;;
    esac
}

# The number of leading lines the comment goes after: a "#!" line, an XML
# declaration or an HTML document type stay first.
lines_before() {
    local first
    IFS= read -r first <"$1" || true
    case "$first" in
        '#!'* | '<?xml'* | '<!DOCTYPE'* | '<!doctype'*) echo 1 ;;
        *) echo 0 ;;
    esac
}

has_line() {
    head -n 5 "$1" | grep -qF "$ID"
}

if [ $# -gt 0 ]; then
    files=("$@")
else
    mapfile -t files < <(git ls-files --cached --others --exclude-standard)
fi

missing=0
for f in "${files[@]}"; do
    [ -f "$f" ] || continue
    comment=$(comment_for "$f")
    [ -n "$comment" ] || continue
    grep -qI . "$f" || continue # binary or empty
    has_line "$f" && continue
    if [ $check -eq 1 ]; then
        echo "no licence line: $f"
        missing=$((missing + 1))
        continue
    fi
    skip=$(lines_before "$f")
    tmp=$(mktemp "$f.XXXXXX")
    {
        head -n "$skip" "$f"
        printf '%s\n' "$comment"
        tail -n "+$((skip + 1))" "$f"
    } >"$tmp"
    chmod --reference="$f" "$tmp"
    mv "$tmp" "$f"
    echo "added: $f"
done

if [ $check -eq 1 ] && [ $missing -gt 0 ]; then
    echo "$missing file(s) without \"$ID\"; tools/spdx.sh adds it." >&2
    exit 1
fi
exit 0
