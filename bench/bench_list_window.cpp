// SPDX-License-Identifier: GPL-3.0-or-later
// Timing of the profile list and the group trees as the window refills them:
// the real main window, offscreen, over a vault of 3000 profiles in 200 groups.
//
//   bench_list_window [runs]
//
// Every figure is the median of `runs` timed calls (default 101) after one
// untimed call. The refill of the root's list counts the rows built, sorted
// and handed to the grid, the grid laid out and its visible rows painted.

#include "BenchVault.h"
#include "app/MainForm.h"
#include "profiles/AccountGridWidget.h"
#include "profiles/ListPage.h"
#include "support/ScriptedPlatform.h"

#include <QApplication>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

void Line(const char *what, double ms)
{
    std::printf("  %-60s %8.3f ms  %5.1f %% of 1/60 s\n", what, ms, ms * 100.0 / FrameBudgetMs);
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 101;

    QTemporaryDir dir;
    TScriptedPlatform platform;
    TMainForm form(platform, dir.filePath(QStringLiteral("config.ini")));
    form.State().Cont = LargeVault(3000);
    form.CreateGroupTree();
    form.show();
    form.ShowAccountList();
    QApplication::processEvents();
    TAccountGrid *grid = form.List->AccountGrid;

    std::printf("Vault: %lld groups, %lld profiles; the root lists %d rows; grid %d x %d px\n",
                static_cast<long long>(form.State().Cont.Group.size()),
                static_cast<long long>(form.State().Cont.Account.size()), grid->RowCount(), grid->viewport()->width(),
                grid->viewport()->height());
    std::printf("Median of %d runs; budget of one frame %.1f ms\n\n", runs, FrameBudgetMs);

    const double refill = MedianMs(runs, [&] { form.ShowAccountGrid(RootGroupId); });
    Line("ShowAccountGrid(root)", refill);
    const double shown = MedianMs(runs, [&] {
        form.ShowAccountGrid(RootGroupId);
        QApplication::processEvents(); // the grid's deferred layout
        grid->viewport()->repaint();
    });
    Line("ShowAccountGrid(root), laid out and painted", shown);
    Line("ShowAccountGrid(group 2 and below), laid out and painted", MedianMs(runs, [&] {
             form.ShowAccountGrid(2);
             QApplication::processEvents();
             grid->viewport()->repaint();
         }));
    // The rebuild selects the root in TreeView1, which refills the root's list too.
    const double trees = MedianMs(runs, [&] {
        form.CreateGroupTree();
        QApplication::processEvents();
    });
    Line("CreateGroupTree (200 groups, with the root's list refill)", trees);

    const bool within = shown < FrameBudgetMs && trees < FrameBudgetMs;
    std::printf("\nRefill of the root list, shown: %.3f ms; tree rebuild: %.3f ms; %s the 1/60 s budget\n", shown,
                trees, within ? "within" : "OVER");
    return within ? 0 : 1;
}
