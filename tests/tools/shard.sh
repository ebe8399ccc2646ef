#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs one shard of a Qt Test executable: of its test functions, as it lists
# them, every COUNT-th from the SHARD-th on (counting from 0). CTest runs the
# shards of one executable side by side, so a long one does not pace the
# whole suite; the list is asked of the executable at every run, so a new
# test function always lands in some shard.
#
#   tests/tools/shard.sh EXECUTABLE SHARD COUNT
set -euo pipefail
exe=$1
shard=$2
count=$3
# Into a file, not a pipe: a helper the executable starts (a private X
# server) may hold a pipe open after the executable ended.
list=$(mktemp)
trap 'rm -f "$list"' EXIT
"$exe" -functions </dev/null >"$list" 2>/dev/null
functions=()
while IFS= read -r line; do
    [[ $line =~ ^([A-Za-z_][A-Za-z0-9_]*)\(\)$ ]] && functions+=("${BASH_REMATCH[1]}")
done <"$list"
if ((${#functions[@]} == 0)); then
    echo "shard.sh: $exe lists no test function" >&2
    exit 1
fi
picked=()
for i in "${!functions[@]}"; do
    ((i % count == shard)) && picked+=("${functions[i]}")
done
((${#picked[@]})) || exit 0
"$exe" "${picked[@]}"
