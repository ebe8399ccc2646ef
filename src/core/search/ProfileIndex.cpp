// SPDX-License-Identifier: GPL-3.0-or-later
#include "ProfileIndex.h"
#include "core/model/Vault.h"

#include "FoldedText.h"
#include "TextOrder.h"
#include "core/ops/GroupLookup.h"

#include <QHash>
#include <QSet>

#include <sodium.h>

#include <algorithm>
#include <numeric>

namespace {

// Ends every folded text in the runs of the index; a query holding it goes
// through Qt instead (IsPlainSearchQuery).
constexpr char16_t TextEnd = u'\0';

// How many rows ahead of a pass in list order their texts are asked for.
constexpr size_t PrefetchAhead = 8;

// A value for each of a set of 32-bit ids, -1 for the others: a table by id
// when the ids lie close together (profile and group ids mostly run from 1
// up), a hash otherwise.
class TIdTable
{
public:
    TIdTable(int32_t lowest, int32_t highest, qsizetype count)
    {
        const int64_t span = int64_t(highest) - int64_t(lowest) + 1;
        if (count > 0 && span <= 4 * int64_t(count) + 4096) {
            m_low = lowest;
            m_table.assign(static_cast<size_t>(span), -1);
        } else {
            m_hash.reserve(count);
        }
    }

    qsizetype Find(int32_t id) const
    {
        if (!m_table.empty()) {
            const int64_t at = int64_t(id) - m_low;
            return at >= 0 && at < int64_t(m_table.size()) ? m_table[static_cast<size_t>(at)] : -1;
        }
        return m_hash.value(id, -1);
    }

    // The value of an id the table was made for; -1 until one is set.
    qsizetype &operator[](int32_t id)
    {
        if (!m_table.empty())
            return m_table[static_cast<size_t>(int64_t(id) - m_low)];
        auto found = m_hash.find(id);
        if (found == m_hash.end())
            found = m_hash.insert(id, -1);
        return *found;
    }

private:
    int32_t m_low = 0;
    std::vector<qsizetype> m_table;
    QHash<int32_t, qsizetype> m_hash;
};

struct TIdRange
{
    int32_t Lowest = 0;
    int32_t Highest = -1;
    void Add(int32_t id)
    {
        if (Lowest > Highest) {
            Lowest = Highest = id;
            return;
        }
        Lowest = std::min(Lowest, id);
        Highest = std::max(Highest, id);
    }
};

// Marks the runs of folded text that hold needle: one search through all
// runs at once, which a needle without TextEnd cannot cross.
void MarkRuns(QStringView runs, const std::vector<qsizetype> &runStart, QStringView needle, std::vector<char> &hit)
{
    auto row = runStart.begin();
    qsizetype at = 0;
    while ((at = FindUnits(runs, needle, at)) >= 0) {
        row = std::upper_bound(row, runStart.end(), at) - 1;
        hit[static_cast<size_t>(row - runStart.begin())] = 1;
        at = *(row + 1);
    }
}

// Writes the folded text and its end at base + size, which has room for
// them, and counts them into size.
void AppendFolded(char16_t *base, qsizetype &size, QStringView text)
{
    char16_t *const end = WriteCaseFolded(text, base + size);
    *end = TextEnd;
    size = end - base + 1;
}

} // namespace

TProfileIndex::TProfileIndex(const TCont &cont) : m_cont(&cont)
{
    const QList<TAccount> &accounts = cont.Account;
    std::vector<qsizetype> live; // records with Id > 0, in array order
    live.reserve(static_cast<size_t>(accounts.size()));
    TIdRange ids, groups;
    for (qsizetype i = 0; i < accounts.size(); ++i) {
        if (TVault::IsLive(accounts[i])) {
            live.push_back(i);
            ids.Add(accounts[i].Id);
            groups.Add(accounts[i].GroupId);
        }
    }
    const qsizetype count = qsizetype(live.size());

    // Group keys, and the display path of each group once.
    TIdTable groupKeys(groups.Lowest, groups.Highest, count);
    std::vector<uint32_t> groupKey(live.size());
    for (size_t k = 0; k < live.size(); ++k) {
        const int32_t groupId = accounts[live[k]].GroupId;
        qsizetype &key = groupKeys[groupId];
        if (key < 0) {
            key = m_groupIds.size();
            m_groupIds.append(groupId);
        }
        groupKey[k] = uint32_t(key);
    }
    const TGroupIndex groupIndex(cont);
    m_paths.reserve(m_groupIds.size());
    for (const int32_t groupId : std::as_const(m_groupIds))
        m_paths.append(groupIndex.FullName(groupId));

    // One slot per id, numbered in the order the ids first appear.
    TIdTable slotOfId(ids.Lowest, ids.Highest, count);
    std::vector<uint32_t> slotOf(live.size());
    for (size_t k = 0; k < live.size(); ++k) {
        qsizetype &slot = slotOfId[accounts[live[k]].Id];
        if (slot < 0) {
            slot = qsizetype(m_slotRecord.size());
            m_slotRecord.push_back(live[k]);
            m_slotGroupKey.push_back(groupKey[k]);
        }
        slotOf[k] = uint32_t(slot);
    }

    // The rows: ordinal order of the texts "name|path", equal texts in array
    // order. The texts are made in that order, so that handing rows on in
    // list order reads them one after another.
    static const char16_t bar = u'|';
    std::vector<TTextPieces> pieces(live.size());
    std::vector<int32_t> idOf(live.size());
    for (size_t k = 0; k < live.size(); ++k) {
        const TAccount &a = accounts[live[k]];
        pieces[k] = TTextPieces{{a.Caption, QStringView(&bar, 1), m_paths[groupKey[k]]}};
        idOf[k] = a.Id;
    }
    const std::vector<uint32_t> order = OrdinalOrder(pieces);
    m_rows.reserve(count);
    m_rowSlot.reserve(live.size());
    m_groupKey.reserve(live.size());
    for (size_t i = 0; i < order.size(); ++i) {
        // The names lie all over memory in this order: ask for them ahead.
        if (i + 2 * PrefetchAhead < order.size())
            __builtin_prefetch(&pieces[order[i + 2 * PrefetchAhead]]);
        if (i + PrefetchAhead < order.size())
            __builtin_prefetch(pieces[order[i + PrefetchAhead]].Piece[0].utf16());
        const uint32_t k = order[i];
        const TTextPieces &text = pieces[k];
        QString rowText;
        rowText.reserve(text.Piece[0].size() + 1 + text.Piece[2].size());
        rowText.append(text.Piece[0]).append(u'|').append(text.Piece[2]);
        m_rows.append(TAccountRow{idOf[k], std::move(rowText)});
        m_rowSlot.push_back(slotOf[k]);
        m_groupKey.push_back(groupKey[k]);
    }
}

TProfileIndex::TProfileIndex(TProfileIndex &&) noexcept = default;
TProfileIndex &TProfileIndex::operator=(TProfileIndex &&) noexcept = default;
TProfileIndex::~TProfileIndex() = default;

void TWipedUnits::operator()(char16_t *units) const
{
    sodium_memzero(units, Count * sizeof(char16_t));
    delete[] units;
}

std::vector<char> TProfileIndex::GroupsIn(int32_t selId) const
{
    if (selId == 0 || selId == RootGroupId)
        return std::vector<char>(static_cast<size_t>(m_groupIds.size()), 1);
    const QList<int32_t> listed = GetSubGroupIds(*m_cont, selId);
    const QSet<int32_t> listedSet(listed.cbegin(), listed.cend());
    std::vector<char> in(static_cast<size_t>(m_groupIds.size()));
    for (qsizetype key = 0; key < m_groupIds.size(); ++key)
        in[static_cast<size_t>(key)] = static_cast<char>(listedSet.contains(m_groupIds[key]));
    return in;
}

QList<TAccountRow> TProfileIndex::Rows(int32_t selId) const
{
    if (selId == 0 || selId == RootGroupId)
        return m_rows;
    const std::vector<char> groupIn = GroupsIn(selId);
    return RowsWhere(groupIn, std::vector<char>(m_slotRecord.size(), 1),
                     std::vector<char>(static_cast<size_t>(m_paths.size())));
}

void TProfileIndex::PrepareFields()
{
    if (!m_fieldStart.empty())
        return;
    const QList<TAccount> &accounts = m_cont->Account;
    const QList<TAccountData> &data = m_cont->AccountData;
    // The sizes of the folded texts are counted on the way: they stand in
    // the records read here anyway, which are too many to read once more.
    m_nameUnits = 0;
    m_valueUnits = 0;
    TIdRange ids;
    for (const qsizetype record : m_slotRecord) {
        const TAccount &a = accounts[record];
        ids.Add(a.Id);
        m_nameUnits += a.Caption.size() + 1;
        m_valueUnits += a.Note.size() + 1;
    }
    TIdTable slotOfId(ids.Lowest, ids.Highest, qsizetype(m_slotRecord.size()));
    for (size_t s = 0; s < m_slotRecord.size(); ++s)
        slotOfId[accounts[m_slotRecord[s]].Id] = qsizetype(s);

    // The live field records of each slot in array order, counted first.
    std::vector<qsizetype> slotOf(static_cast<size_t>(data.size()), -1);
    m_fieldStart.assign(m_slotRecord.size() + 1, 0);
    for (qsizetype i = 0; i < data.size(); ++i) {
        const TAccountData &d = data[i];
        if (FieldOwner(d) == 0)
            continue;
        const qsizetype slot = slotOfId.Find(FieldOwner(d));
        slotOf[static_cast<size_t>(i)] = slot;
        if (slot < 0)
            continue;
        ++m_fieldStart[static_cast<size_t>(slot) + 1];
        m_nameUnits += d.Caption.size() + 1;
        m_valueUnits += d.Text.size() + 1;
    }
    std::partial_sum(m_fieldStart.begin(), m_fieldStart.end(), m_fieldStart.begin());
    m_fields.resize(static_cast<size_t>(m_fieldStart.back()));
    std::vector<qsizetype> next(m_fieldStart.begin(), m_fieldStart.end() - 1);
    for (qsizetype i = 0; i < data.size(); ++i) {
        const qsizetype slot = slotOf[static_cast<size_t>(i)];
        if (slot >= 0)
            m_fields[static_cast<size_t>(next[static_cast<size_t>(slot)]++)] = i;
    }
}

void TProfileIndex::Prepare(TFindScope scope)
{
    PrepareFields();
    const QList<TAccount> &accounts = m_cont->Account;
    const QList<TAccountData> &data = m_cont->AccountData;
    const size_t slotCount = m_slotRecord.size();
    // Folds the texts of every slot into base, which has room for them, one
    // after another and each followed by TextEnd: first the text of the
    // slot's profile record, then one per field record. Slots run in array
    // order, so the records are read one after another. Returns where each
    // slot's run starts and where the last ends.
    const auto foldRuns = [&](char16_t *base, auto textOf, auto fieldTextOf) {
        std::vector<qsizetype> starts;
        starts.reserve(slotCount + 1);
        qsizetype size = 0;
        for (size_t slot = 0; slot < slotCount; ++slot) {
            // The texts lie all over memory: ask for the records of the slots
            // ahead, then for the texts of the nearer ones, whose records
            // have arrived by then. constData(), not utf16(), which copies
            // a text that does not own its units, to end it with a zero.
            if (slot + 2 * PrefetchAhead < slotCount) {
                const size_t later = slot + 2 * PrefetchAhead;
                __builtin_prefetch(&accounts[m_slotRecord[later]]);
                const qsizetype first = m_fieldStart[later];
                const qsizetype last = m_fieldStart[later + 1];
                if (first < last) {
                    __builtin_prefetch(&data[m_fields[static_cast<size_t>(first)]]);
                    __builtin_prefetch(&data[m_fields[static_cast<size_t>(last - 1)]]);
                }
            }
            if (slot + PrefetchAhead < slotCount) {
                const size_t near = slot + PrefetchAhead;
                __builtin_prefetch(textOf(accounts[m_slotRecord[near]]).constData());
                for (qsizetype f = m_fieldStart[near]; f < m_fieldStart[near + 1]; ++f)
                    __builtin_prefetch(fieldTextOf(data[m_fields[static_cast<size_t>(f)]]).constData());
            }
            starts.push_back(size);
            AppendFolded(base, size, textOf(accounts[m_slotRecord[slot]]));
            for (qsizetype f = m_fieldStart[slot]; f < m_fieldStart[slot + 1]; ++f)
                AppendFolded(base, size, fieldTextOf(data[m_fields[static_cast<size_t>(f)]]));
        }
        starts.push_back(size);
        return starts;
    };

    if (m_nameStart.empty()) {
        m_foldedPaths.reserve(m_paths.size());
        for (const QString &path : std::as_const(m_paths))
            m_foldedPaths.append(path.toCaseFolded());
        // Written whole below, so not filled first.
        const auto units = static_cast<size_t>(std::max<qsizetype>(m_nameUnits, 1));
        m_names = std::unique_ptr<char16_t[], TWipedUnits>(new char16_t[units], TWipedUnits{units});
        m_nameStart = foldRuns(
            m_names.get(), [](const TAccount &a) -> const QString & { return a.Caption; },
            [](const TAccountData &d) -> const QString & { return d.Caption; });
    }

    if (scope == TFindScope::NamesAndValues && m_valueStart.empty()) {
        // Locked memory of the size counted, so that nothing is moved and
        // left behind on the heap.
        TLockedBytes values =
            TLockedBytes::Unfilled(static_cast<size_t>(std::max<qsizetype>(m_valueUnits, 1)) * sizeof(char16_t));
        m_valueStart = foldRuns(
            reinterpret_cast<char16_t *>(values.Data()), [](const TAccount &a) -> const QString & { return a.Note; },
            [](const TAccountData &d) -> const QString & { return d.Text; });
        m_values = std::move(values);
    }
}

void TProfileIndex::ForgetValues()
{
    m_values = TLockedBytes();
    m_valueStart.clear();
}

QList<TAccountRow> TProfileIndex::RowsWhere(const std::vector<char> &groupIn, const std::vector<char> &slotHit,
                                            const std::vector<char> &pathHit) const
{
    std::vector<uint32_t> shown;
    shown.reserve(m_rowSlot.size());
    for (size_t r = 0; r < m_rowSlot.size(); ++r) {
        const uint32_t slot = m_rowSlot[r];
        if (groupIn[m_groupKey[r]] && (slotHit[slot] || pathHit[m_slotGroupKey[slot]]))
            shown.push_back(uint32_t(r));
    }
    if (shown.size() == m_rowSlot.size())
        return m_rows; // shared, not copied
    QList<TAccountRow> rows;
    rows.reserve(qsizetype(shown.size()));
    for (size_t i = 0; i < shown.size(); ++i) {
        // A copy counts a reference in the text, which lies elsewhere for
        // every row: ask for the next ones ahead.
        if (i + PrefetchAhead < shown.size()) {
            const QString &ahead = m_rows[qsizetype(shown[i + PrefetchAhead])].Text;
            __builtin_prefetch(const_cast<QString::DataPointer &>(ahead.data_ptr()).d_ptr());
        }
        rows.append(m_rows[qsizetype(shown[i])]);
    }
    return rows;
}

QList<TAccountRow> TProfileIndex::Find(int32_t selId, const QString &query, TFindScope scope)
{
    const QString needle = query.toCaseFolded();
    if (needle.isEmpty())
        return Rows(selId);
    Prepare(scope);
    const std::vector<char> groupIn = GroupsIn(selId);
    std::vector<char> slotHit(m_slotRecord.size());
    std::vector<char> pathHit(static_cast<size_t>(m_paths.size()));
    if (IsPlainSearchQuery(needle, TextEnd)) {
        MarkRuns(QStringView(m_names.get(), m_nameStart.back()), m_nameStart, needle, slotHit);
        if (scope == TFindScope::NamesAndValues) {
            const QStringView values(reinterpret_cast<const char16_t *>(m_values.Data()), m_valueStart.back());
            MarkRuns(values, m_valueStart, needle, slotHit);
        }
        for (qsizetype key = 0; key < m_foldedPaths.size(); ++key)
            pathHit[static_cast<size_t>(key)] = static_cast<char>(FindUnits(m_foldedPaths[key], needle) >= 0);
    } else {
        MarkThroughQt(query, scope, slotHit, pathHit);
    }
    return RowsWhere(groupIn, slotHit, pathHit);
}

void TProfileIndex::MarkThroughQt(const QString &query, TFindScope scope, std::vector<char> &slotHit,
                                  std::vector<char> &pathHit) const
{
    const TProfileQuery folded(query);
    const bool values = scope == TFindScope::NamesAndValues;
    for (qsizetype key = 0; key < m_paths.size(); ++key)
        pathHit[static_cast<size_t>(key)] = static_cast<char>(folded.FoundIn(m_paths[key]));
    for (size_t slot = 0; slot < m_slotRecord.size(); ++slot) {
        const TAccount &a = m_cont->Account[m_slotRecord[slot]];
        bool hit = folded.FoundIn(a.Caption) || (values && folded.FoundIn(a.Note));
        for (qsizetype f = m_fieldStart[slot]; !hit && f < m_fieldStart[slot + 1]; ++f) {
            const TAccountData &d = m_cont->AccountData[m_fields[static_cast<size_t>(f)]];
            hit = folded.FoundIn(d.Caption) || (values && folded.FoundIn(d.Text));
        }
        slotHit[slot] = static_cast<char>(hit);
    }
}
