// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "AccountList.h"
#include "ProfileFind.h"
#include "core/base/Secret.h"
#include "core/model/Records.h"

#include <QList>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

// The profile list and its filter over one state of a container, prepared
// once so that the list of any group and every key typed into the find box
// cost a pass over what is kept, not a sort or a search through the records.
//
// It holds the rows of every live profile, sorted as BuildAccountRows sorts
// them, with the group of each; and, from the first find on, the case-folded
// texts that a find looks at, one profile after another, which a find
// searches as one text. Rows() gives what BuildAccountRows gives for the same
// container, Find() what FindAccountRows gives (which makes an index for one
// answer).
//
// The index reads cont again while it is used (the groups, the texts it
// folds on demand), so cont must outlive it and must not change while it is
// in use: build a new index after every change of the container.
// Frees an array of Count UTF-16 units, zeroing them first.
struct TWipedUnits
{
    std::size_t Count = 0;
    void operator()(char16_t *units) const;
};

class TProfileIndex
{
public:
    explicit TProfileIndex(const TCont &cont);
    TProfileIndex(TProfileIndex &&) noexcept;
    TProfileIndex &operator=(TProfileIndex &&) noexcept;
    ~TProfileIndex();

    // The number of rows of the root: every live profile record.
    qsizetype Size() const { return m_rows.size(); }

    // The rows of the list of group selId, as BuildAccountRows(cont, selId).
    // The root's rows are shared with the index, not copied.
    QList<TAccountRow> Rows(int32_t selId) const;

    // The rows of the list of group selId that hold query, as
    // FindAccountRows(cont, selId, query, scope). The first find prepares the
    // texts it needs (see Prepare).
    QList<TAccountRow> Find(int32_t selId, const QString &query, TFindScope scope);

    // Folds the texts that finds in scope look at, if that is not done yet:
    // names, group paths and captions; with NamesAndValues also the field
    // values and the notes. A caller that must not make the first key in the
    // find box wait calls it ahead.
    void Prepare(TFindScope scope);

    // Wipes the folded values and notes, which are as secret as the values
    // themselves; the next find that needs them folds them again. A window
    // calls it when the find box no longer looks at values.
    void ForgetValues();
    bool HoldsValues() const { return !m_valueStart.empty(); }

private:
    // One flag per group key: whether the list of group selId shows its profiles.
    std::vector<char> GroupsIn(int32_t selId) const;
    // The rows in groupIn whose slot or whose path is marked.
    QList<TAccountRow> RowsWhere(const std::vector<char> &groupIn, const std::vector<char> &slotHit,
                                 const std::vector<char> &pathHit) const;
    // Marks the slots and paths that hold query by Qt's own comparison, for a
    // query that the folded runs cannot answer.
    void MarkThroughQt(const QString &query, TFindScope scope, std::vector<char> &slotHit,
                       std::vector<char> &pathHit) const;
    void PrepareFields();

    const TCont *m_cont;

    // Sorted rows. Each row belongs to a slot, one per live profile id; a
    // find looks at the texts of the first record with that id, also for the
    // rows of later records that repeat it.
    QList<TAccountRow> m_rows;
    std::vector<uint32_t> m_rowSlot;
    std::vector<uint32_t> m_groupKey;     // of each row's own record: which lists show it
    std::vector<qsizetype> m_slotRecord;  // index in cont.Account of each slot's first record
    std::vector<uint32_t> m_slotGroupKey; // of that record: whose path a find looks at
    QList<int32_t> m_groupIds;            // the group id of each key
    QList<QString> m_paths;               // its display path

    // The field records (indexes into cont.AccountData) of each slot:
    // m_fields[m_fieldStart[s] .. m_fieldStart[s + 1]).
    std::vector<qsizetype> m_fieldStart;
    std::vector<qsizetype> m_fields;

    // Folded texts, each followed by a zero unit, one run per slot (the names
    // are wiped when freed: they are copies of the container's texts, which a
    // lock wipes where they stand):
    // m_names[m_nameStart[s] .. m_nameStart[s + 1]) holds the name and the
    // captions, the run of m_values the note and the values (in locked
    // memory, see ForgetValues).
    QList<QString> m_foldedPaths; // of each group key
    std::unique_ptr<char16_t[], TWipedUnits> m_names;
    std::vector<qsizetype> m_nameStart;
    TLockedBytes m_values;
    std::vector<qsizetype> m_valueStart;
    qsizetype m_nameUnits = 0; // the sizes of both, counted with the fields
    qsizetype m_valueUnits = 0;
};
