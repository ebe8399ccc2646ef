// SPDX-License-Identifier: GPL-3.0-or-later
// Timing of the profile list and its find over vaults of 1,000, 10,000 and
// 100,000 profiles with four fields each in 1,000 groups (ListVault), and of
// the group tree of those groups.
//
//   bench_list [runs]
//
// Every cell is the median of `runs` calls (default 11) after one untimed
// call: the wall time, and in brackets the processor time of the same calls,
// which on a machine that other work keeps busy shows the cost without the
// waiting. Only the data side is timed; handing the rows to the widgets is
// timed by bench_list_widgets.
//
// The index (TProfileIndex) is built once per change of the container; the
// list of a group and each key typed into the find box are answered from it.
// The last rows are the functions for one answer, as kestrova-cli calls
// them: BuildAccountRows makes and sorts the rows of one group only,
// FindAccountRows builds an index.

#include "BenchVault.h"
#include "core/model/Records.h"
#include "core/ops/GroupOps.h"
#include "core/search/AccountList.h"
#include "core/search/ProfileFind.h"
#include "core/search/ProfileIndex.h"

#include <QString>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <malloc.h>
#include <optional>
#include <vector>

namespace {

volatile qsizetype Sink = 0; // keeps the timed results alive

const int Sizes[] = {1000, 10000, 100000};
constexpr int Groups = 1000;

struct TMeasure
{
    const char *What;
    bool FrameGoal; // must stay within one frame at every size
    std::function<TTiming(TCont &, std::optional<TProfileIndex> &, int)> Time;
};

// A find on the index, the index prepared before.
TMeasure FindMeasure(const char *what, int32_t group, const char *query, TFindScope scope)
{
    const QString text = QString::fromUtf8(query);
    return {what, true, [=](TCont &, std::optional<TProfileIndex> &index, int runs) {
                index->Prepare(scope);
                return MedianTiming(runs, [&] { Sink = Sink + index->Find(group, text, scope).size(); });
            }};
}

} // namespace

int main(int argc, char **argv)
{
    const int repeats = argc > 1 ? std::max(1, std::atoi(argv[1])) : 11;
    const int32_t topGroup = 2;       // a top-level group: its own profiles and those of 24 below it
    const int32_t leafGroup = Groups; // a group of the third level
    const std::vector<TMeasure> measures = {
        {"index built: rows of every profile, sorted", false,
         [](TCont &cont, std::optional<TProfileIndex> &, int runs) {
             return MedianTiming(runs, [&] { Sink = Sink + TProfileIndex(cont).Size(); });
         }},
        {"  folded names, paths and captions (first find)", false,
         [](TCont &cont, std::optional<TProfileIndex> &, int runs) {
             std::optional<TProfileIndex> fresh;
             return MedianTiming(
                 runs, [&] { fresh->Prepare(TFindScope::Names); }, [&] { fresh.emplace(cont); });
         }},
        {"  folded values and notes (first find with values)", false,
         [](TCont &, std::optional<TProfileIndex> &index, int runs) {
             index->Prepare(TFindScope::Names);
             return MedianTiming(
                 runs, [&] { index->Prepare(TFindScope::NamesAndValues); }, [&] { index->ForgetValues(); });
         }},
        {"root's rows", true,
         [](TCont &, std::optional<TProfileIndex> &index, int runs) {
             return MedianTiming(runs, [&] { Sink = Sink + index->Rows(RootGroupId).size(); });
         }},
        {"rows of a top-level group and below (1/50)", true,
         [=](TCont &, std::optional<TProfileIndex> &index, int runs) {
             return MedianTiming(runs, [&] { Sink = Sink + index->Rows(topGroup).size(); });
         }},
        {"rows of a group of the third level", true,
         [=](TCont &, std::optional<TProfileIndex> &index, int runs) {
             return MedianTiming(runs, [&] { Sink = Sink + index->Rows(leafGroup).size(); });
         }},
        FindMeasure("find \"банк\", names", RootGroupId, "банк", TFindScope::Names),
        FindMeasure("find \"a\" (most rows), names", RootGroupId, "a", TFindScope::Names),
        FindMeasure("find \"zzz\" (no row), names", RootGroupId, "zzz", TFindScope::Names),
        FindMeasure("find \"zzz\" (no row), values and notes", RootGroupId, "zzz", TFindScope::NamesAndValues),
        FindMeasure("find \"EXAMPLE\" (every row), values and notes", RootGroupId, "EXAMPLE",
                    TFindScope::NamesAndValues),
        FindMeasure("find \"1\" in a top-level group, values and notes", topGroup, "1", TFindScope::NamesAndValues),
        {"typing \"Server 12\", names: slowest key", true,
         [](TCont &, std::optional<TProfileIndex> &index, int runs) {
             const QString typed = QStringLiteral("Server 12");
             TTiming slowest;
             for (qsizetype n = 1; n <= typed.size(); ++n) {
                 const QString query = typed.left(n);
                 const TTiming t = MedianTiming(
                     runs, [&] { Sink = Sink + index->Find(RootGroupId, query, TFindScope::Names).size(); });
                 slowest = TTiming{std::max(slowest.Wall, t.Wall), std::max(slowest.Cpu, t.Cpu)};
             }
             return slowest;
         }},
        {"BuildAccountRows(root), one answer", false,
         [](TCont &cont, std::optional<TProfileIndex> &, int runs) {
             return MedianTiming(runs, [&] { Sink = Sink + BuildAccountRows(cont, RootGroupId).size(); });
         }},
        {"BuildAccountRows(a group of the third level), one answer", false,
         [=](TCont &cont, std::optional<TProfileIndex> &, int runs) {
             return MedianTiming(runs, [&] { Sink = Sink + BuildAccountRows(cont, leafGroup).size(); });
         }},
        {"FindAccountRows(root, \"банк\", values), index included", false,
         [](TCont &cont, std::optional<TProfileIndex> &, int runs) {
             return MedianTiming(runs, [&] {
                 Sink = Sink +
                        FindAccountRows(cont, RootGroupId, QStringLiteral("банк"), TFindScope::NamesAndValues).size();
             });
         }},
        {"BuildGroupTree (1,000 groups)", true,
         [](TCont &cont, std::optional<TProfileIndex> &, int runs) {
             return MedianTiming(runs, [&] { Sink = Sink + BuildGroupTree(cont).size(); });
         }},
    };

    std::vector<std::vector<TTiming>> results(measures.size());
    std::vector<std::array<double, 4>> memory; // MiB: container, rows, names, values
    for (const int size : Sizes) {
        TCont cont = ListVault(size, Groups);
        std::optional<TProfileIndex> index;
        {
            // What the index keeps, as resident memory.
            malloc_trim(0);
            const long before = RssKb();
            std::array<double, 4> mib{};
            {
                const TCont copy = ListVault(size, Groups);
                mib[0] = double(RssKb() - before) / 1024;
            }
            malloc_trim(0);
            const long start = RssKb();
            // Trimmed before each reading: the heap keeps what the steps
            // free on the way.
            index.emplace(cont);
            malloc_trim(0);
            mib[1] = double(RssKb() - start) / 1024;
            index->Prepare(TFindScope::Names);
            malloc_trim(0);
            mib[2] = double(RssKb() - start) / 1024 - mib[1];
            index->Prepare(TFindScope::NamesAndValues);
            malloc_trim(0);
            mib[3] = double(RssKb() - start) / 1024 - mib[1] - mib[2];
            memory.push_back(mib);
        }
        for (size_t m = 0; m < measures.size(); ++m)
            results[m].push_back(measures[m].Time(cont, index, repeats));
    }

    std::printf("Profile list and find, %d groups, 4 fields and a note per profile\n", Groups);
    std::printf("ms: median of %d runs, wall (processor); budget of one frame %.1f ms\n\n", repeats, FrameBudgetMs);
    std::vector<TTimingRow> rows;
    for (size_t m = 0; m < measures.size(); ++m)
        rows.push_back({measures[m].What, measures[m].FrameGoal, results[m]});
    const TFrameFit fit = PrintTimingTable(56, std::vector<int>(std::begin(Sizes), std::end(Sizes)), rows);
    std::printf("\nResident memory, MiB: the container; what the index keeps of it\n");
    const char *const parts[] = {"container (for comparison)", "index: rows", "index: folded names",
                                 "index: folded values and notes (locked)"};
    for (size_t part = 0; part < 4; ++part) {
        std::printf("%-56s", parts[part]);
        for (const std::array<double, 4> &mib : memory)
            std::printf(" %19.1f", mib[part]);
        std::printf("\n");
    }
    std::printf("\nRows, finds and the tree at every size: %s one frame by wall time, %s by processor time\n",
                fit.Wall ? "within" : "OVER", fit.Cpu ? "within" : "OVER");
    return fit.Cpu ? 0 : 1;
}
