// Timing of the profile list refill and the group tree over a large vault:
// 3000 profiles in 200 groups three levels deep.
//
//   bench_list [runs]
//
// Every figure is the median of `runs` timed calls (default 101) after one
// untimed call. Only the data side is timed: the rows built and sorted, the
// tree nodes built. Handing them to the widgets is timed with the window.

#include "groups/GroupOps.h"
#include "model/Records.h"
#include "profiles/AccountList.h"

#include <QRandomGenerator>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

namespace {

constexpr double FrameBudgetMs = 1000.0 / 60.0;

volatile qsizetype Sink = 0; // keeps the timed results alive

double MedianMs(int runs, const std::function<void()> &call)
{
    call();
    std::vector<double> times;
    times.reserve(static_cast<size_t>(runs));
    for (int i = 0; i < runs; ++i) {
        const auto start = std::chrono::steady_clock::now();
        call();
        const auto stop = std::chrono::steady_clock::now();
        times.push_back(std::chrono::duration<double, std::milli>(stop - start).count());
    }
    std::sort(times.begin(), times.end());
    const size_t mid = times.size() / 2;
    return times.size() % 2 == 1 ? times[mid] : (times[mid - 1] + times[mid]) / 2;
}

// Root; 20 top-level groups; 120 groups below them; 59 below those. Profiles
// spread over every group, a few without a group or in the root, with names
// that share prefixes (so the sort compares deep into the texts) and four
// fields each.
TCont LargeVault(int profiles)
{
    TCont cont;
    ClearCont(cont, QStringLiteral("All groups"));
    QList<int32_t> groupIds;
    int32_t id = 2;
    for (int t = 0; t < 20; ++t, ++id) {
        cont.Group.append(TGroup{id, RootGroupId, QStringLiteral("Раздел %1").arg(t), QString(), false});
        groupIds << id;
    }
    for (int s = 0; s < 120; ++s, ++id) {
        cont.Group.append(TGroup{id, 2 + s % 20, QStringLiteral("Sub group %1").arg(s), QString(), false});
        groupIds << id;
    }
    for (int d = 0; d < 59; ++d, ++id) {
        cont.Group.append(TGroup{id, 22 + d * 2, QStringLiteral("Deep %1").arg(d), QString(), false});
        groupIds << id;
    }

    const QStringList words{"Mail", "mail", "Bank", "Банк", "Почта", "Server", "server", "Shop", "Wi-Fi", "VPN"};
    QRandomGenerator random(4242);
    int32_t fieldId = 1;
    for (int p = 1; p <= profiles; ++p) {
        const int32_t groupId = p % 50 == 0 ? 0 : p % 49 == 0 ? 1 : groupIds[random.bounded(groupIds.size())];
        const QString name = words[random.bounded(words.size())] + QStringLiteral(" %1").arg(random.bounded(400));
        cont.Account.append(TAccount{p, groupId, name, QString()});
        for (const char *caption : {"Login", "Password", "URL", "Note"})
            cont.AccountData.append(
                TAccountData{fieldId++, p, QString::fromLatin1(caption), QStringLiteral("v%1").arg(p)});
    }
    return cont;
}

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
