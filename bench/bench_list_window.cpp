// SPDX-License-Identifier: GPL-3.0-or-later
// Timing of the profile list and the group trees as the window refills them:
// the real main window, offscreen, 1000 x 700 pixels, over vaults of 1,000,
// 10,000 and 100,000 profiles with four fields each in 1,000 groups
// (ListVault).
//
//   bench_list_window [runs]
//
// Every cell is the median of `runs` calls (default 11) after one untimed
// call: the wall time, and in brackets the processor time. A refill counts
// what the list page does (the rows of the group from its profile index, the
// first row current), the list laid out and its visible rows painted. A find
// key is one change of the find box's text, through its handler, shown the
// same way; the keys alternate between two spellings of the same query, so
// that each one is a real change. A tree rebuild is what the window does when
// groups change: both group trees built anew, the root selected (which
// refills the root's list), laid out and painted.
//
// The first refill after the container changed builds the profile index
// anew; that cost is shown on a line of its own. The find box's first focus
// after such a refill prepares what a find looks at, so that the first key
// waits no longer than the others; it is timed from the list holding the
// focus to the box holding it.

#include "BenchVault.h"
#include "core/session/Session.h"
#include "gui/kit/GroupTreeWidget.h"
#include "gui/kit/Ui.h"
#include "gui/pages/list/AccountGridWidget.h"
#include "gui/pages/list/ListPage.h"
#include "gui/window/MainForm.h"
#include "support/ScriptedPlatform.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

namespace {

const int Sizes[] = {1000, 10000, 100000};
constexpr int Groups = 1000;

// The window with a vault open, its list page shown.
struct TWindow
{
    QTemporaryDir Dir;
    TScriptedPlatform Platform;
    std::unique_ptr<TMainForm> Form;
    TListPage *List = nullptr;

    explicit TWindow(TCont cont)
    {
        Form = std::make_unique<TMainForm>(Platform, Dir.filePath(QStringLiteral("config.ini")));
        // Both group trees stand, as they do once the Add page has been used.
        Form->BuildAllPages();
        // Opened without a file: nothing is saved.
        Form->Session().Open(std::move(cont), QString(), TSecret(), TFileFormat());
        Form->resize(1000, 700);
        Form->show();
        Form->activateWindow(); // so that focus moves
        List = Form->Page<TListPage>(TMainForm::ListPage);
        List->ShowAccountList();
        QApplication::processEvents();
    }

    void Paint() const
    {
        QApplication::processEvents(); // the deferred layout
        List->AccountGrid->viewport()->repaint();
    }

    // Two spellings of query, one after the other.
    std::function<void()> FindKeys(const QString &query, bool values) const
    {
        List->FindValues->setChecked(values);
        auto upper = std::make_shared<bool>(false);
        return [this, query, upper] {
            *upper = !*upper;
            List->FindEdit->setText(*upper ? query.toUpper() : query.toLower());
            Paint();
        };
    }
};

struct TMeasure
{
    const char *What;
    bool Goal; // one of the figures that must stay within a frame
    std::function<TTiming(TWindow &, int)> Time;
};

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    DrawWithoutPixmapCache(); // as the program draws
    const int repeats = argc > 1 ? std::max(1, std::atoi(argv[1])) : 11;

    const std::vector<TMeasure> measures = {
        {"root's list refilled, laid out, painted", true,
         [](TWindow &w, int runs) {
             return MedianTiming(runs, [&] {
                 w.List->ShowAccountGrid(RootGroupId);
                 w.Paint();
             });
         }},
        {"a top-level group's list (1/50 of the rows)", false,
         [](TWindow &w, int runs) {
             return MedianTiming(runs, [&] {
                 w.List->ShowAccountGrid(2);
                 w.Paint();
             });
         }},
        {"find key \"a\"/\"A\" (most rows), names", true,
         [](TWindow &w, int runs) {
             const TTiming t = MedianTiming(runs, w.FindKeys(QStringLiteral("a"), false));
             w.List->ClearFind();
             return t;
         }},
        {"find key \"vpn\"/\"VPN\" (1/16 of the rows), names", true,
         [](TWindow &w, int runs) {
             const TTiming t = MedianTiming(runs, w.FindKeys(QStringLiteral("vpn"), false));
             w.List->ClearFind();
             return t;
         }},
        {"find key \"example\"/\"EXAMPLE\" (every row), values", true,
         [](TWindow &w, int runs) {
             const TTiming t = MedianTiming(runs, w.FindKeys(QStringLiteral("example"), true));
             w.List->ClearFind();
             w.List->FindValues->setChecked(false);
             return t;
         }},
        {"find box's first focus after a change (texts folded)", true,
         [](TWindow &w, int runs) {
             const TTiming t = MedianTiming(
                 runs,
                 [&] {
                     w.List->FindEdit->setFocus(Qt::OtherFocusReason);
                     if (!w.List->FindEdit->hasFocus())
                         std::_Exit(2); // nothing was timed
                 },
                 [&] {
                     w.Form->Session().Cont(); // as a page that changes it
                     w.List->ShowAccountGrid(RootGroupId);
                     w.Paint();
                     w.List->AccountGrid->setFocus(Qt::OtherFocusReason);
                 });
             return t;
         }},
        {"group trees rebuilt (1,000 groups), root's list", true,
         [](TWindow &w, int runs) {
             return MedianTiming(runs, [&] {
                 w.Form->Session().NotifyGroupsChanged();
                 w.List->TreeView1->viewport()->repaint();
                 w.Paint();
             });
         }},
        {"root's list after a change (profile index built)", false,
         [](TWindow &w, int runs) {
             return MedianTiming(
                 runs,
                 [&] {
                     w.List->ShowAccountGrid(RootGroupId);
                     w.Paint();
                 },
                 [&] { w.Form->Session().Cont(); }); // as a page that changes it
         }},
    };

    std::vector<std::vector<TTiming>> results(measures.size());
    int gridWidth = 0, gridHeight = 0;
    for (const int size : Sizes) {
        TWindow window(ListVault(size, Groups));
        gridWidth = window.List->AccountGrid->viewport()->width();
        gridHeight = window.List->AccountGrid->viewport()->height();
        for (size_t m = 0; m < measures.size(); ++m)
            results[m].push_back(measures[m].Time(window, repeats));
    }

    std::printf("The window's list page, %d groups; grid %d x %d px\n", Groups, gridWidth, gridHeight);
    std::printf("ms: median of %d runs, wall (processor); budget of one frame %.1f ms\n\n", repeats, FrameBudgetMs);
    std::vector<TTimingRow> rows;
    for (size_t m = 0; m < measures.size(); ++m)
        rows.push_back({measures[m].What, measures[m].Goal, results[m]});
    const TFrameFit fit = PrintTimingTable(52, std::vector<int>(std::begin(Sizes), std::end(Sizes)), rows);
    std::printf("\nRefills, find keys and tree rebuilds: %s one frame by wall time, %s by processor time\n",
                fit.Wall ? "within" : "OVER", fit.Cpu ? "within" : "OVER");
    return fit.Cpu ? 0 : 1;
}
