// SPDX-License-Identifier: GPL-3.0-or-later
// Timing of the list widgets as a window refills them from a prepared index
// (TProfileIndex): the profile list (TAccountGrid) and the group trees
// (TGroupTree), offscreen, side by side in a window of 1000 x 700 pixels.
// Vaults of 1,000, 10,000 and 100,000 profiles with four fields each in 1,000
// groups (ListVault).
//
//   bench_list_widgets [runs]
//
// Every cell is the median of `runs` calls (default 11) after one untimed
// call: the wall time, and in brackets the processor time. A refill counts
// the rows taken from the index, handed to the list, the first row made
// current, the list laid out and its visible rows painted. A tree rebuild
// counts both trees of the window: the nodes built, handed to each tree, one
// tree expanded fully, the first node made current, laid out and painted.

#include "BenchVault.h"
#include "core/ops/GroupOps.h"
#include "core/search/ProfileIndex.h"
#include "gui/kit/GroupTreeWidget.h"
#include "gui/pages/list/AccountGridWidget.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <vector>

namespace {

const int Sizes[] = {1000, 10000, 100000};
constexpr int Groups = 1000;

// The window's two trees and its list.
struct TWidgets
{
    QWidget Window;
    TGroupTree *ListTree;
    TGroupTree *AddTree;
    TAccountGrid *Grid;

    TWidgets()
    {
        auto *layout = new QHBoxLayout(&Window);
        ListTree = new TGroupTree(&Window);
        AddTree = new TGroupTree(&Window);
        Grid = new TAccountGrid(&Window);
        ListTree->setFixedWidth(240);
        AddTree->setFixedWidth(240);
        layout->addWidget(ListTree);
        layout->addWidget(AddTree);
        layout->addWidget(Grid, 1);
        Window.resize(1000, 700);
        Window.show();
        QApplication::processEvents();
    }

    void Show(const QList<TAccountRow> &rows)
    {
        Grid->SetRows(rows);
        Grid->SetCurrentRow(0);
        QApplication::processEvents(); // the deferred layout
        Grid->viewport()->repaint();
    }

    void RebuildTrees(const TCont &cont)
    {
        const QList<TGroupNode> nodes = BuildGroupTree(cont);
        for (TGroupTree *tree : {ListTree, AddTree}) {
            const QSignalBlocker blocker(tree);
            tree->SetNodes(nodes);
        }
        AddTree->expandAll();
        for (TGroupTree *tree : {ListTree, AddTree}) {
            if (QTreeWidgetItem *first = tree->topLevelItem(0))
                tree->setCurrentItem(first);
            tree->verticalScrollBar()->setValue(0);
        }
        QApplication::processEvents();
        ListTree->viewport()->repaint();
        AddTree->viewport()->repaint();
    }
};

struct TMeasure
{
    const char *What;
    std::function<TTiming(const TCont &, TProfileIndex &, TWidgets &, int)> Time;
};

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int repeats = argc > 1 ? std::max(1, std::atoi(argv[1])) : 11;
    TWidgets widgets;

    const std::vector<TMeasure> measures = {
        {"root's list: rows, current row, laid out, painted",
         [](const TCont &, TProfileIndex &index, TWidgets &w, int runs) {
             return MedianTiming(runs, [&] { w.Show(index.Rows(RootGroupId)); });
         }},
        {"a top-level group's list (1/50 of the rows)",
         [](const TCont &, TProfileIndex &index, TWidgets &w, int runs) {
             return MedianTiming(runs, [&] { w.Show(index.Rows(2)); });
         }},
        {"find key \"a\" (most rows), names, shown",
         [](const TCont &, TProfileIndex &index, TWidgets &w, int runs) {
             index.Prepare(TFindScope::Names);
             return MedianTiming(runs,
                                 [&] { w.Show(index.Find(RootGroupId, QStringLiteral("a"), TFindScope::Names)); });
         }},
        {"find key \"EXAMPLE\" (every row), values, shown",
         [](const TCont &, TProfileIndex &index, TWidgets &w, int runs) {
             index.Prepare(TFindScope::NamesAndValues);
             return MedianTiming(
                 runs, [&] { w.Show(index.Find(RootGroupId, QStringLiteral("EXAMPLE"), TFindScope::NamesAndValues)); });
         }},
        {"both group trees rebuilt (1,000 groups)",
         [](const TCont &cont, TProfileIndex &, TWidgets &w, int runs) {
             return MedianTiming(runs, [&] { w.RebuildTrees(cont); });
         }},
    };

    std::vector<std::vector<TTiming>> results(measures.size());
    for (const int size : Sizes) {
        const TCont cont = ListVault(size, Groups);
        TProfileIndex index(cont);
        for (size_t m = 0; m < measures.size(); ++m)
            results[m].push_back(measures[m].Time(cont, index, widgets, repeats));
    }

    std::printf("List widgets, %d groups; grid %d x %d px\n", Groups, widgets.Grid->viewport()->width(),
                widgets.Grid->viewport()->height());
    std::printf("ms: median of %d runs, wall (processor); budget of one frame %.1f ms\n\n", repeats, FrameBudgetMs);
    std::vector<TTimingRow> rows;
    for (size_t m = 0; m < measures.size(); ++m)
        rows.push_back({measures[m].What, true, results[m]});
    const TFrameFit fit = PrintTimingTable(52, std::vector<int>(std::begin(Sizes), std::end(Sizes)), rows);
    std::printf("\nEvery refill and rebuild: %s one frame by wall time, %s by processor time\n",
                fit.Wall ? "within" : "OVER", fit.Cpu ? "within" : "OVER");
    return fit.Cpu ? 0 : 1;
}
