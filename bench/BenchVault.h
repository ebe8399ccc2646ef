// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Shared by the list benchmarks: a large vault and the median of timed calls.

#include "model/Records.h"

#include <QList>
#include <QRandomGenerator>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <chrono>
#include <functional>
#include <vector>

inline constexpr double FrameBudgetMs = 1000.0 / 60.0;

// The median of `runs` timed calls after one untimed call, in milliseconds.
inline double MedianMs(int runs, const std::function<void()> &call)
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
inline TCont LargeVault(int profiles)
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
