#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# tools/deps.sh and tools/test.sh against stand-ins for dpkg-query, apt-get,
# sudo, cmake, ctest and nproc that only write down how they were called.
#
#   tests/tools/tst_tools.sh
set -euo pipefail
repo=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0

fail() {
    echo "FAIL: $*" >&2
    failed=1
}

# A copy of the tools with a package list of its own, so the real one does
# not decide which packages are asked about.
mkdir -p "$work/tree/tools" "$work/bin"
cp "$repo/tools/deps.sh" "$repo/tools/test.sh" "$work/tree/tools/"
cat >"$work/tree/tools/packages.txt" <<'LIST'
[build]
pkg-installed
pkg-triggers-pending
pkg-triggers-awaited
pkg-half-configured
pkg-unpacked
pkg-not-installed
pkg-config-files
pkg-half-installed
pkg-unknown
LIST

# dpkg-query -W -f=... NAME: the state the name carries after "pkg-"; none
# for pkg-unknown, as for a package dpkg never heard of.
cat >"$work/bin/dpkg-query" <<'STUB'
#!/usr/bin/env bash
name=${!#}
state=${name#pkg-}
if [ "$state" = unknown ]; then
    echo "dpkg-query: no packages found matching $name" >&2
    exit 1
fi
case $* in
*'${db:Status-Status}'*) printf '%s' "$state" ;;
*) printf 'install ok %s' "$state" ;;
esac
STUB
for tool in apt-get cmake ctest; do
    printf '#!/usr/bin/env bash\necho "%s $*" >>"%s/calls"\n' "$tool" "$work" >"$work/bin/$tool"
done
printf '#!/usr/bin/env bash\nexec "$@"\n' >"$work/bin/sudo"
printf '#!/usr/bin/env bash\necho 7\n' >"$work/bin/nproc"
chmod +x "$work/bin/"*
export PATH="$work/bin:$PATH"

# deps.sh: only what dpkg has none of is installed, after an update, and both
# wait for another apt or dpkg instead of failing at once.
: >"$work/calls"
"$work/tree/tools/deps.sh" || fail "deps.sh exited $?"
expected="apt-get -o DPkg::Lock::Timeout=600 update
apt-get -o DPkg::Lock::Timeout=600 install -y --no-install-recommends pkg-unpacked pkg-not-installed pkg-config-files pkg-half-installed pkg-unknown"
[ "$(cat "$work/calls")" = "$expected" ] || fail "deps.sh called:
$(cat "$work/calls")
instead of:
$expected"

# Nothing missing: no apt-get at all.
printf '[build]\npkg-installed\npkg-triggers-pending\npkg-half-configured\n' >"$work/tree/tools/packages.txt"
: >"$work/calls"
"$work/tree/tools/deps.sh" || fail "deps.sh exited $?"
[ ! -s "$work/calls" ] || fail "deps.sh called apt-get with nothing missing: $(cat "$work/calls")"

# test.sh: the jobs of every build and test run.
jobs_of() { # the -j values of the cmake --build and ctest calls, one line
    grep -E '^(cmake --build|ctest)' "$work/calls" | sed -E 's/.* -j ([^ ]+).*/\1/' | tr '\n' ' '
}
check_jobs() { # expected, then the environment and arguments of test.sh
    local expected=$1
    shift
    : >"$work/calls"
    env "$@" || fail "test.sh ${*}: exited $?"
    [ "$(jobs_of)" = "$expected" ] || fail "test.sh $*: jobs '$(jobs_of)' instead of '$expected'"
}
check_jobs "7 7 7 7 " -u CMAKE_BUILD_PARALLEL_LEVEL "$work/tree/tools/test.sh"
check_jobs "3 3 3 3 " CMAKE_BUILD_PARALLEL_LEVEL=3 "$work/tree/tools/test.sh"
check_jobs "2 2 2 2 " CMAKE_BUILD_PARALLEL_LEVEL=3 "$work/tree/tools/test.sh" -j 2
check_jobs "5 5 5 5 " -u CMAKE_BUILD_PARALLEL_LEVEL "$work/tree/tools/test.sh" -j5
for bad in "-j 0" "-j x" "-j" "--fast"; do
    # shellcheck disable=SC2086
    if "$work/tree/tools/test.sh" $bad 2>/dev/null; then
        fail "test.sh $bad was taken"
    fi
done

[ $failed -eq 0 ] && echo "tools: all passed"
exit $failed
