// SPDX-License-Identifier: GPL-3.0-or-later
// Timing of the profile filter over a large vault: 3000 profiles in 200
// groups, four fields and a note each.
//
//   bench_find [runs]
//
// Every figure is the median of `runs` timed calls (default 101) after one
// untimed call, wall time and in brackets processor time. Two ways to find:
// FindAccountRows prepares everything for one answer, as kestrova-cli search
// does; a key typed into the window's find box is answered by an index
// (TProfileIndex) prepared once per change of the container. bench_list
// gives the same for larger vaults.

#include "BenchVault.h"
#include "core/model/Records.h"
#include "core/search/ProfileFind.h"
#include "core/search/ProfileIndex.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

volatile qsizetype Sink = 0; // keeps the timed results alive

} // namespace

int main(int argc, char **argv)
{
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 101;
    TCont cont = LargeVault(3000);
    for (TAccount &a : cont.Account)
        a.Note = QStringLiteral("Заметка к профилю %1\r\nвторая строка").arg(a.Id);
    std::printf("Vault: %lld groups, %lld profiles, %lld fields\n", static_cast<long long>(cont.Group.size()),
                static_cast<long long>(cont.Account.size()), static_cast<long long>(cont.AccountData.size()));
    std::printf("Median of %d runs; budget of one frame %.1f ms\n\n", runs, FrameBudgetMs);

    struct TCase
    {
        const char *What;
        int32_t Group;
        QString Query;
        TFindScope Scope;
    };
    const TCase cases[] = {
        {"root, \"банк\", names", RootGroupId, QStringLiteral("банк"), TFindScope::Names},
        {"root, \"MAIL\", names", RootGroupId, QStringLiteral("MAIL"), TFindScope::Names},
        {"root, \"zzz\" (no match), names", RootGroupId, QStringLiteral("zzz"), TFindScope::Names},
        {"root, \"zzz\" (no match), values and notes", RootGroupId, QStringLiteral("zzz"), TFindScope::NamesAndValues},
        {"group 2 and below, \"a\", values and notes", 2, QStringLiteral("a"), TFindScope::NamesAndValues},
    };
    double worst = 0;
    std::printf("  %-44s %5s %19s %19s\n", "", "rows", "FindAccountRows", "a key, index ready");
    TProfileIndex index(cont);
    index.Prepare(TFindScope::NamesAndValues);
    for (const TCase &c : cases) {
        qsizetype found = 0;
        const TTiming once = MedianTiming(runs, [&] {
            found = FindAccountRows(cont, c.Group, c.Query, c.Scope).size();
            Sink = Sink + found;
        });
        const TTiming key = MedianTiming(runs, [&] { Sink = Sink + index.Find(c.Group, c.Query, c.Scope).size(); });
        worst = std::max(worst, once.Wall);
        char onceCell[32], keyCell[32];
        std::snprintf(onceCell, sizeof onceCell, "%.3f (%.3f)", once.Wall, once.Cpu);
        std::snprintf(keyCell, sizeof keyCell, "%.3f (%.3f)", key.Wall, key.Cpu);
        std::printf("  %-44s %5lld %19s %19s\n", c.What, static_cast<long long>(found), onceCell, keyCell);
    }
    std::printf("\nSlowest FindAccountRows %.3f ms: %s\n", worst,
                worst <= FrameBudgetMs ? "within one frame" : "OVER one frame");
    return worst <= FrameBudgetMs ? 0 : 1;
}
