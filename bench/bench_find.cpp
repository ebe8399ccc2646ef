// Timing of the profile filter over a large vault: 3000 profiles in 200
// groups, four fields and a note each.
//
//   bench_find [runs]
//
// Every figure is the median of `runs` timed calls (default 101) after one
// untimed call. A call builds the rows of the list and keeps those whose
// profile holds the query, as the list does on every key the user types.

#include "BenchVault.h"
#include "model/Records.h"
#include "profiles/ProfileFind.h"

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
    for (const TCase &c : cases) {
        qsizetype found = 0;
        const double ms = MedianMs(runs, [&] {
            found = FindAccountRows(cont, c.Group, c.Query, c.Scope).size();
            Sink = Sink + found;
        });
        worst = std::max(worst, ms);
        std::printf("  %-44s %5lld rows %8.3f ms  %5.1f %% of 1/60 s\n", c.What, static_cast<long long>(found), ms,
                    ms * 100.0 / FrameBudgetMs);
    }
    std::printf("\nSlowest case %.3f ms: %s\n", worst, worst <= FrameBudgetMs ? "within one frame" : "OVER one frame");
    return worst <= FrameBudgetMs ? 0 : 1;
}
