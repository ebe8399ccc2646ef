// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Shared by the list benchmarks: a large vault and the median of timed calls.

#include "core/model/Records.h"

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QRandomGenerator>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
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

// Processor time of this thread in milliseconds. On a machine that other work
// keeps busy, it shows the cost of a call without the time spent waiting.
inline double CpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1000.0 + static_cast<double>(t.tv_nsec) / 1e6;
}

// A line of /proc/self/status in KiB ("VmRSS", "VmHWM").
inline long StatusKb(const char *field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray prefix = QByteArray(field) + ':';
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(prefix))
            return line.mid(prefix.size()).trimmed().split(' ').value(0).toLong();
    }
    return 0;
}

// Resident memory of this process in KiB.
inline long RssKb()
{
    return StatusKb("VmRSS");
}

// Wall and processor time of a call, in milliseconds.
struct TTiming
{
    double Wall = 0;
    double Cpu = 0;
};

// The medians of the wall and the processor time of `runs` calls after one
// untimed call; `before`, if given, runs untimed before each call.
inline TTiming MedianTiming(int runs, const std::function<void()> &call, const std::function<void()> &before = {})
{
    if (before)
        before();
    call();
    std::vector<double> wall, cpu;
    for (int i = 0; i < runs; ++i) {
        if (before)
            before();
        const double cpuStart = CpuMs();
        const auto start = std::chrono::steady_clock::now();
        call();
        const auto stop = std::chrono::steady_clock::now();
        cpu.push_back(CpuMs() - cpuStart);
        wall.push_back(std::chrono::duration<double, std::milli>(stop - start).count());
    }
    const auto median = [](std::vector<double> &times) {
        std::sort(times.begin(), times.end());
        const size_t mid = times.size() / 2;
        return times.size() % 2 == 1 ? times[mid] : (times[mid - 1] + times[mid]) / 2;
    };
    return TTiming{median(wall), median(cpu)};
}

// One row of a table of timings: what was timed, whether it must fit one
// frame at every size, and a timing per size.
struct TTimingRow
{
    const char *What;
    bool FrameGoal;
    std::vector<TTiming> Cells;
};

// Whether every cell of the rows with a frame goal fits one frame.
struct TFrameFit
{
    bool Wall = true;
    bool Cpu = true;
};

// Prints the rows under a head of the sizes, each cell "wall (processor)"
// in milliseconds, and tells whether the rows with a frame goal fit.
inline TFrameFit PrintTimingTable(int labelWidth, const std::vector<int> &sizes, const std::vector<TTimingRow> &rows)
{
    std::printf("%-*s", labelWidth, "");
    for (const int size : sizes)
        std::printf(" %19d", size);
    std::printf("\n");
    TFrameFit fit;
    for (const TTimingRow &row : rows) {
        std::printf("%-*s", labelWidth, row.What);
        for (const TTiming &t : row.Cells) {
            char cell[32];
            std::snprintf(cell, sizeof cell, "%.3f (%.3f)", t.Wall, t.Cpu);
            std::printf(" %19s", cell);
            if (row.FrameGoal) {
                fit.Wall = fit.Wall && t.Wall < FrameBudgetMs;
                fit.Cpu = fit.Cpu && t.Cpu < FrameBudgetMs;
            }
        }
        std::printf("\n");
    }
    return fit;
}

// Root; groups - 1 below it: a twentieth at the top level, a fifth below
// those, the rest below those. Every group has a template.
inline void AddScaleGroups(TCont &cont, int groups)
{
    const int top = std::max(groups / 20, 1);
    const int second = std::max(groups / 5, 1);
    int32_t id = 2;
    for (int g = 0; id <= groups; ++g, ++id) {
        const int32_t parent = g < top ? RootGroupId : g < top + second ? 2 + g % top : 2 + top + g % second;
        cont.Group.append(
            TGroup{id, parent, QStringLiteral("Группа %1").arg(id), QStringLiteral("Login;Password;URL;Note"), false});
    }
}

// A vault as a user who keeps many profiles has it: `groups` groups three
// levels deep (AddScaleGroups); profiles in every group, a few without a
// group or in the root; names of a few common words and a number, so that
// many share a prefix and some are equal; four fields (login, password,
// address, a short note) and a note of two lines each.
inline TCont ListVault(int profiles, int groups)
{
    TCont cont;
    ClearCont(cont, QStringLiteral("All groups"));
    AddScaleGroups(cont, groups);
    const QStringList words{"Mail",  "mail", "Bank",  "Банк",  "Почта", "Server", "server", "Shop",
                            "Wi-Fi", "VPN",  "Forum", "Форум", "Cloud", "Облако", "Router", "Printer"};
    const QString captions[4] = {QStringLiteral("Login"), QStringLiteral("Password"), QStringLiteral("URL"),
                                 QStringLiteral("Note")};
    QRandomGenerator random(4242);
    int32_t fieldId = 1;
    for (int p = 1; p <= profiles; ++p) {
        const int32_t groupId = p % 50 == 0 ? 0 : p % 49 == 0 ? 1 : 2 + int32_t(random.bounded(groups - 1));
        const QString name = words[random.bounded(words.size())] + QStringLiteral(" %1").arg(random.bounded(1000));
        cont.Account.append(TAccount{p, groupId, name, QStringLiteral("Заметка к профилю %1\r\nвторая строка").arg(p)});
        const QString values[4] = {
            QStringLiteral("user%1@example.org").arg(p),
            QStringLiteral("k9#Vq2!x%1Lm").arg(p * 7919),
            QStringLiteral("https://service%1.example.com/login").arg(p),
            QStringLiteral("Ключ %1").arg(p),
        };
        for (int f = 0; f < 4; ++f)
            cont.AccountData.append(TAccountData{fieldId++, p, captions[f], values[f]});
    }
    cont.AccountId = profiles;
    cont.AccountDataId = fieldId - 1;
    return cont;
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
