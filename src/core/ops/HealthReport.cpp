// SPDX-License-Identifier: GPL-3.0-or-later
#include "HealthReport.h"

#include "core/ops/BreachList.h"
#include "core/model/Vault.h"
#include "core/ops/FieldPick.h"

#include <QDateTime>
#include <QHash>
#include <QSet>

#include <algorithm>
#include <exception>
#include <iterator>
#include <utility>
#include <thread>
#include <vector>

namespace {

// One password text and what is known of it.
struct TDistinct
{
    // A view into the field's text in the container, not a copy, so it holds only while
    // cont.AccountData stays unchanged.
    QStringView Text;
    TStrength Strength;
    int64_t Breaches = 0;
};

// Below this many distinct passwords one thread rates them all.
constexpr qsizetype ThreadedFrom = 512;
constexpr unsigned MaxThreads = 8;

// Fills the entries of the half-open range from..to in place. Each call writes only to its own
// range, so threads given separate ranges need no lock, as long as nobody resizes the vector
// meanwhile.
void RateRange(std::vector<TDistinct> &all, size_t from, size_t to, const TBreachList *breaches)
{
    for (size_t i = from; i < to; ++i) {
        all[i].Strength = RatePassword(all[i].Text);
        if (breaches)
            all[i].Breaches = breaches->Count(PasswordSha1(all[i].Text));
    }
}

void RateAll(std::vector<TDistinct> &all, const TBreachList *breaches)
{
    // hardware_concurrency may return 0 when the count is unknown; the clamp turns that into 1,
    // which also keeps the division below valid.
    const unsigned threads =
        qsizetype(all.size()) < ThreadedFrom ? 1 : std::clamp(std::thread::hardware_concurrency(), 1u, MaxThreads);
    if (threads == 1) {
        RateRange(all, 0, all.size(), breaches);
        return;
    }
    std::vector<std::exception_ptr> errors(threads);
    std::vector<std::thread> workers;
    // Rounded up, so that the shares together cover every entry. With 1000 entries and 3 threads
    // the share is 334 and the ranges are 0 to 334, 334 to 668 and 668 to 1000; std::min cuts the
    // last one short.
    const size_t share = (all.size() + threads - 1) / threads;
    for (unsigned t = 0; t < threads; ++t) {
        const size_t from = std::min(all.size(), t * share);
        const size_t to = std::min(all.size(), from + share);
        workers.emplace_back([&, from, to, t] {
            try {
                RateRange(all, from, to, breaches);
            } catch (...) {
                // An exception that leaves a thread's function ends the program, so it is kept in
                // the slot of this thread and thrown again by the caller's thread.
                errors[t] = std::current_exception();
            }
        });
    }
    for (std::thread &w : workers)
        w.join();
    // Read only after every join, when no worker can still write a slot. The first error in thread
    // order is thrown; others are dropped.
    for (const std::exception_ptr &e : errors) {
        if (e)
            std::rethrow_exception(e);
    }
}

} // namespace

QStringList WeaknessTexts(const QString &lang, uint32_t weaknesses)
{
    static constexpr std::pair<TWeakness, TText> texts[] = {
        {WeaknessShort, TText::ReportWeakShort},       {WeaknessWord, TText::ReportWeakWord},
        {WeaknessLeet, TText::ReportWeakLeet},         {WeaknessRepeat, TText::ReportWeakRepeat},
        {WeaknessSequence, TText::ReportWeakSequence}, {WeaknessKeyboard, TText::ReportWeakKeyboard},
        {WeaknessDate, TText::ReportWeakDate}};
    // A weakness added to AllWeaknesses needs its text here too. Only the counts are compared, so
    // the matching order has to be kept by hand.
    static_assert(std::size(texts) == std::size(AllWeaknesses));
    QStringList words;
    for (const auto &[bit, text] : texts) {
        if (weaknesses & bit)
            words.append(getText(lang, text));
    }
    return words;
}

bool IsOlderThanAYear(const TStamp &changed, int64_t nowMillis)
{
    if (changed.IsNull())
        return false;
    // A calendar year, not 365 days: from 29 February 2024 this gives 28 February 2023 at the same
    // time. A change exactly at that moment is not yet old.
    const int64_t yearAgo = QDateTime::fromMSecsSinceEpoch(nowMillis, Qt::UTC).addYears(-1).toMSecsSinceEpoch();
    return changed.Millis() < yearAgo;
}

THealthReport BuildHealthReport(const TCont &cont, const THealthInput &input)
{
    THealthReport report;
    // The equal sizes are also what lets a field's index be used on the stamps further down.
    report.AgesKnown = input.FieldStamps && input.FieldStamps->size() == cont.AccountData.size();
    report.BreachChecked = input.Breaches != nullptr;

    // Each live profile by id: the place of its first record, which orders
    // the findings.
    QHash<int32_t, qsizetype> place;
    place.reserve(cont.Account.size());
    for (qsizetype i = 0; i < cont.Account.size(); ++i) {
        if (TVault::IsLive(cont.Account[i]) && !place.contains(cont.Account[i].Id))
            place.insert(cont.Account[i].Id, i);
    }

    // The password fields, ordered by profile and then by field, and each
    // distinct text once.
    // The role of a field comes from its caption alone, as for the copy of a password.
    const auto isPassword = [](const TAccountData &d) { return FieldRoleOf(d.Caption) == TFieldRole::Password; };
    std::vector<std::pair<qsizetype, qsizetype>> fields; // (place of the profile, field)
    for (qsizetype f = 0; f < cont.AccountData.size(); ++f) {
        const TAccountData &d = cont.AccountData[f];
        const auto owner = place.constFind(FieldOwner(d));
        if (owner == place.cend() || d.Text.isEmpty() || !isPassword(d))
            continue;
        fields.emplace_back(*owner, f);
    }
    // Fields were collected in index order, and a stable sort keeps that order within a profile:
    // (2,0), (0,1), (2,3), (0,4) become (0,1), (0,4), (2,0), (2,3).
    std::stable_sort(fields.begin(), fields.end(), [](const auto &a, const auto &b) { return a.first < b.first; });

    QHash<QStringView, size_t> distinctOf;
    distinctOf.reserve(qsizetype(fields.size()));
    std::vector<TDistinct> distinct;
    // For each entry of fields, the index of its text in distinct: the texts a, b, a give 0, 1, 0.
    std::vector<size_t> textOf(fields.size());
    for (size_t k = 0; k < fields.size(); ++k) {
        const QStringView text = cont.AccountData[fields[k].second].Text;
        auto at = distinctOf.constFind(text);
        if (at == distinctOf.cend()) {
            // The size before the push is the index the new entry gets, so the insert has to come
            // first.
            at = distinctOf.insert(text, distinct.size());
            distinct.push_back({text, {}, 0});
        }
        textOf[k] = *at;
    }
    // The loop below reads Strength and Breaches, so the rating has to be finished here.
    RateAll(distinct, input.Breaches);

    // The fields of each text, one a profile, for the reuse.
    std::vector<QList<TPasswordRef>> holders(distinct.size());
    QSet<int32_t> withPassword;
    for (size_t k = 0; k < fields.size(); ++k) {
        const qsizetype f = fields[k].second;
        const TPasswordRef ref{cont.Account[fields[k].first].Id, f};
        const TDistinct &text = distinct[textOf[k]];
        withPassword.insert(ref.AccountId);
        if (text.Strength.IsWeak())
            report.Weak.append({ref, text.Strength});
        if (report.AgesKnown && IsOlderThanAYear(input.FieldStamps->at(f), input.NowMillis))
            report.Old.append({ref, input.FieldStamps->at(f)});
        if (text.Breaches > 0)
            report.Breached.append({ref, text.Breaches});
        QList<TPasswordRef> &same = holders[textOf[k]];
        // Fields of one profile stand together after the sort, so looking at the last holder is
        // enough to list a profile once, however many of its fields hold the text.
        if (same.isEmpty() || same.constLast().AccountId != ref.AccountId)
            same.append(ref);
    }
    // A text is listed where its first holder stands.
    for (size_t k = 0; k < fields.size(); ++k) {
        QList<TPasswordRef> &same = holders[textOf[k]];
        // Field indexes are unique, so this holds for one k per text. The size is tested first
        // because constFirst needs an entry, and the move takes the list's entries away.
        if (same.size() > 1 && same.constFirst().Field == fields[k].second)
            report.Reused.append({std::move(same)});
    }

    for (qsizetype i = 0; i < cont.Account.size(); ++i) {
        const int32_t id = cont.Account[i].Id;
        // Comparing the place with i lists an id shared by several records only once, at its first
        // live record.
        if (id > 0 && place.value(id) == i && !withPassword.contains(id))
            report.NoPassword.append(id);
    }
    return report;
}
