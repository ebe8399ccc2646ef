// SPDX-License-Identifier: GPL-3.0-or-later
#include "TextOrder.h"

#include <algorithm>

namespace {

constexpr qsizetype WindowUnits = 8;

// Eight units of a text from a position on, packed so that comparing the
// numbers compares the units in order; units past the end read as 0. Ends
// tells how many of the eight are the text's own, so that a text that ends
// sorts before a longer one that holds 0 units there.
struct TKey
{
    uint64_t High = 0;
    uint64_t Low = 0;
    uint32_t Ends = 0; // the text's own units in the window, 0 to 8
    uint32_t Number = 0;

    friend bool operator<(const TKey &a, const TKey &b)
    {
        if (a.High != b.High)
            return a.High < b.High;
        if (a.Low != b.Low)
            return a.Low < b.Low;
        if (a.Ends != b.Ends)
            return a.Ends < b.Ends;
        return a.Number < b.Number;
    }
    bool SameWindow(const TKey &other) const { return High == other.High && Low == other.Low && Ends == other.Ends; }
};

void ReadWindow(const TTextPieces &text, qsizetype from, TKey &key)
{
    char16_t units[WindowUnits] = {};
    qsizetype count = 0;
    for (const QStringView &piece : text.Piece) {
        if (from >= piece.size()) {
            from -= piece.size();
            continue;
        }
        const qsizetype take = std::min(piece.size() - from, WindowUnits - count);
        std::copy_n(piece.utf16() + from, take, units + count);
        count += take;
        from = 0;
        if (count == WindowUnits)
            break;
    }
    key.High = uint64_t(units[0]) << 48 | uint64_t(units[1]) << 32 | uint64_t(units[2]) << 16 | units[3];
    key.Low = uint64_t(units[4]) << 48 | uint64_t(units[5]) << 32 | uint64_t(units[6]) << 16 | units[7];
    key.Ends = uint32_t(count);
}

} // namespace

std::vector<uint32_t> OrdinalOrder(const std::vector<TTextPieces> &texts)
{
    std::vector<TKey> keys(texts.size());
    for (size_t n = 0; n < texts.size(); ++n) {
        keys[n].Number = uint32_t(n);
        ReadWindow(texts[n], 0, keys[n]);
    }
    std::sort(keys.begin(), keys.end());

    // Runs of texts that agree in a full window are ordered by the next one;
    // a run that agrees in a window that is not full holds equal texts, which
    // the numbers already order. An explicit stack: a long run of equal
    // prefixes cannot exhaust the call stack.
    struct TRun
    {
        size_t First;
        size_t Last;     // one past
        qsizetype Depth; // the units the run agrees in
    };
    std::vector<TRun> runs;
    const auto pushRuns = [&](size_t first, size_t last, qsizetype depth) {
        for (size_t i = first; i < last;) {
            size_t j = i + 1;
            while (j < last && keys[j].SameWindow(keys[i]))
                ++j;
            if (j - i > 1 && keys[i].Ends == WindowUnits)
                runs.push_back({i, j, depth + WindowUnits});
            i = j;
        }
    };
    pushRuns(0, keys.size(), 0);
    while (!runs.empty()) {
        const TRun run = runs.back();
        runs.pop_back();
        for (size_t i = run.First; i < run.Last; ++i)
            ReadWindow(texts[keys[i].Number], run.Depth, keys[i]);
        std::sort(keys.begin() + qsizetype(run.First), keys.begin() + qsizetype(run.Last));
        pushRuns(run.First, run.Last, run.Depth);
    }

    std::vector<uint32_t> order(texts.size());
    for (size_t n = 0; n < keys.size(); ++n)
        order[n] = keys[n].Number;
    return order;
}
