#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks that the C++ lines changed since BASE keep .clang-format: the lines
# of the commits since BASE and those not yet committed. Whole files are not
# checked, as some older ones are not formatted throughout. Prints the changes
# clang-format would make and fails when there are any; --fix makes them.
#
#   tools/format.sh [--fix] [BASE]
#
# BASE: the commit where this branch left main (git merge-base HEAD main, or
# origin/main); on main itself, the commit before HEAD.
set -euo pipefail
cd "$(dirname "$0")/.."

fix=0
if [ "${1:-}" = "--fix" ]; then
    fix=1
    shift
fi
[ $# -le 1 ] || { echo "usage: tools/format.sh [--fix] [BASE]" >&2; exit 2; }
if [ $# -eq 1 ]; then
    base=$1
else
    base=$(git merge-base HEAD main 2>/dev/null || git merge-base HEAD origin/main 2>/dev/null || git rev-parse HEAD)
    if [ "$(git rev-parse "$base")" = "$(git rev-parse HEAD)" ]; then
        base=$(git rev-parse --verify --quiet HEAD~1 || git rev-parse HEAD)
    fi
fi
git rev-parse --verify --quiet "$base^{commit}" >/dev/null || { echo "tools/format.sh: no commit '$base'" >&2; exit 2; }

format=(git clang-format --binary clang-format-14 --extensions "cpp,h")
paths=("$base" -- src tests bench)
if [ $fix -eq 1 ]; then
    "${format[@]}" "${paths[@]}"
    exit 0
fi
changes=$("${format[@]}" --diff --force "${paths[@]}")
case $changes in
"" | "no modified files to format" | "clang-format did not modify any files")
    echo "format: the changed lines since $(git rev-parse --short "$base") keep .clang-format"
    ;;
*)
    printf '%s\n' "$changes"
    echo "format: lines changed since $(git rev-parse --short "$base") differ from .clang-format (tools/format.sh --fix)" >&2
    exit 1
    ;;
esac
