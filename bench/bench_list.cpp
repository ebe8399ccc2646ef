// SPDX-License-Identifier: GPL-3.0-or-later
// Timing of the profile list refill and the group tree over a large vault:
// 3000 profiles in 200 groups three levels deep.
//
//   bench_list [runs]
//
// Every figure is the median of `runs` timed calls (default 101) after one
// untimed call. Only the data side is timed: the rows built and sorted, the
// tree nodes built. Handing them to the widgets is timed by bench_list_window.

#include "BenchVault.h"
#include "groups/GroupOps.h"
#include "model/Records.h"
#include "profiles/AccountList.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

volatile qsizetype Sink = 0; // keeps the timed results alive

void Line(const char *what, double ms)
{
    std::printf("  %-52s %8.3f ms  %5.1f %% of 1/60 s\n", what, ms, ms * 100.0 / FrameBudgetMs);
}

} // namespace

int main(int argc, char **argv)
{
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 101;
    const TCont cont = LargeVault(3000);

    const QList<TAccountRow> rootRows = BuildAccountRows(cont, RootGroupId);
    const qsizetype bigGroupRows = BuildAccountRows(cont, 2).size();
    std::printf("Vault: %lld groups, %lld profiles; the root lists %lld rows, group 2 and below %lld\n",
                static_cast<long long>(cont.Group.size()), static_cast<long long>(cont.Account.size()),
                static_cast<long long>(rootRows.size()), static_cast<long long>(bigGroupRows));
    std::printf("Median of %d runs; budget of one frame %.1f ms\n\n", runs, FrameBudgetMs);

    const double root = MedianMs(runs, [&] { Sink = Sink + BuildAccountRows(cont, RootGroupId).size(); });
    Line("BuildAccountRows(root): rows built and sorted", root);

    // The sort alone, from the rows in array order (includes one copy of the list).
    QList<TAccountRow> unsorted = rootRows;
    std::sort(unsorted.begin(), unsorted.end(), [](const TAccountRow &a, const TAccountRow &b) { return a.Id < b.Id; });
    const double copy = MedianMs(runs, [&] {
        QList<TAccountRow> rows = unsorted;
        rows.detach();
        Sink = Sink + rows.size();
    });
    const double sort = MedianMs(runs, [&] {
        QList<TAccountRow> rows = unsorted;
        SortAccountRows(rows);
        Sink = Sink + rows.size();
    });
    Line("  of it: SortAccountRows of the root's rows", sort - copy);

    Line("BuildAccountRows(group 2 and below)",
         MedianMs(runs, [&] { Sink = Sink + BuildAccountRows(cont, 2).size(); }));
    Line("BuildGroupTree (200 groups)", MedianMs(runs, [&] { Sink = Sink + BuildGroupTree(cont).size(); }));

    std::printf("\nRefill of the root list (data side): %.3f ms, %s the 1/60 s budget\n", root,
                root < FrameBudgetMs ? "within" : "OVER");
    return root < FrameBudgetMs ? 0 : 1;
}
