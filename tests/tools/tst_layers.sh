#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# tools/layers.sh on a small tree of its own: the clean tree passes, and each
# include planted into it against the written order fails the check, named
# by its file. Then the repository's own tree passes.
#
#   tests/tools/tst_layers.sh
set -euo pipefail
repo=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0

fail() {
    echo "FAIL: $*" >&2
    failed=1
}

# A clean tree: every include goes down or sideways, a file includes its
# neighbour by its bare name, a screen includes its own files, the window
# its pages, the program the window, kestrova-cli the core.
clean=$work/clean
mkdir -p "$clean/tools"
cp "$repo/tools/layers.sh" "$repo/tools/layers.txt" "$clean/tools/"
while read -r file includes; do
    mkdir -p "$clean/src/$(dirname "$file")"
    : >"$clean/src/$file"
    for header in $includes; do
        echo "#include \"$header\"" >>"$clean/src/$file"
    done
done <<'TREE'
core/texts/OwnTexts.h
core/base/Errors.h core/texts/OwnTexts.h
core/base/Errors.cpp Errors.h
core/model/Records.h core/base/Errors.h
core/ops/GroupOps.h core/model/Records.h
core/search/ProfileIndex.h core/ops/GroupOps.h core/transfer/Import.h
core/transfer/Import.h core/search/ProfileIndex.h
core/session/Session.h core/model/Records.h
gui/kit/Ui.h core/texts/OwnTexts.h
gui/services/Platform.h gui/kit/Ui.h
gui/pages/list/ListPage.h gui/services/Platform.h gui/kit/Ui.h core/session/Session.h
gui/pages/list/ListPage.cpp ListPage.h gui/pages/list/AccountGrid.h
gui/pages/list/AccountGrid.h
gui/pages/editor/EditRows.h gui/kit/Ui.h
gui/window/MainForm.h gui/pages/list/ListPage.h gui/pages/editor/EditRows.h
app/StartArgs.h
app/main.cpp gui/window/MainForm.h StartArgs.h core/base/Errors.h
cli/CliCommand.cpp core/session/Session.h core/search/ProfileIndex.h
TREE
cat >"$clean/src/CMakeLists.txt" <<'LISTS'
add_library(kestrova_core STATIC
    core/base/Errors.cpp core/base/Errors.h)
add_library(kestrova_gui STATIC
    gui/kit/Ui.h
    app/StartArgs.h)
LISTS

out=$work/out
if ! "$clean/tools/layers.sh" "$clean" 2>"$out"; then
    fail "the clean tree does not pass: $(cat "$out")"
fi

# Each case: the file a line is added to, the line, what the report says.
while IFS='|' read -r name file line expected; do
    rm -rf "$work/tree"
    cp -r "$clean" "$work/tree"
    mkdir -p "$work/tree/src/$(dirname "$file")"
    echo "$line" >>"$work/tree/src/$file"
    if "$work/tree/tools/layers.sh" "$work/tree" 2>"$out"; then
        fail "$name: passed"
    elif ! grep -qF "$expected" "$out"; then
        fail "$name: reported $(cat "$out") instead of: $expected"
    fi
done <<'CASES'
the model includes the session|core/model/Records.h|#include "core/session/Session.h"|src/core/model/Records.h:2: includes core/session/Session.h: core/session is above core/model
the errors include the model|core/base/Errors.h|#include "core/model/Records.h"|core/model is above core/base
the operations include the search|core/ops/GroupOps.h|#include "core/search/ProfileIndex.h"|core/search is above core/ops
a path from the file's folder, up|core/base/Errors.cpp|#include "../model/Records.h"|src/core/base/Errors.cpp
the model includes a window service|core/model/Records.h|#include "gui/services/Platform.h"|src/core does not stand on src/gui
the core includes the program|core/session/Session.h|#include "app/StartArgs.h"|src/core does not stand on src/app
the kit includes an editor's widget|gui/kit/Ui.h|#include "gui/pages/editor/EditRows.h"|gui/pages is above gui/kit
a service includes the window|gui/services/Platform.h|#include "gui/window/MainForm.h"|gui/window is above gui/services
the window includes the program|gui/window/MainForm.h|#include "app/StartArgs.h"|src/gui does not stand on src/app
a page includes another page|gui/pages/list/ListPage.cpp|#include "gui/pages/editor/EditRows.h"|the screen list includes the screen editor
kestrova-cli includes the kit|cli/CliCommand.cpp|#include "gui/kit/Ui.h"|src/cli does not stand on src/gui
kestrova-cli includes the program|cli/CliCommand.cpp|#include "app/StartArgs.h"|src/cli does not stand on src/app
a file in no folder of the order|storage/Stray.cpp|#include "core/model/Records.h"|src/storage/Stray.cpp: sits in no folder
a layer the order does not name|core/merge/Merge.h|#include "core/model/Records.h"|src/core/merge/Merge.h: sits in no folder
the core library lists a window file|CMakeLists.txt|add_library(kestrova_core STATIC gui/kit/Ui.h)|kestrova_core lists gui/kit/Ui.h
CASES

# An include up in a header that a file includes by its bare name.
rm -rf "$work/tree"
cp -r "$clean" "$work/tree"
mkdir -p "$work/tree/src/core/base"
: >"$work/tree/src/core/base/Stamp.h"
echo '#include "core/session/Session.h"' >>"$work/tree/src/core/base/Stamp.h"
echo '#include "Stamp.h"' >>"$work/tree/src/core/base/Errors.cpp"
if "$work/tree/tools/layers.sh" "$work/tree" 2>"$out" || ! grep -qF "src/core/base/Stamp.h:1:" "$out"; then
    fail "an include up from a neighbour's header: $(cat "$out")"
fi

if ! "$repo/tools/layers.sh" 2>"$out"; then
    fail "the repository's tree: $(cat "$out")"
fi

exit $failed
