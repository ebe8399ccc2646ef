/*
 * Searches the container for profiles, either by a piece of text for the list or by an exact name.
 * The text search takes the list the window would show for a group selection and keeps the rows
 * whose profile matches, so it can only shorten that list, not reorder it. TProfileQuery holds the
 * query already case-folded, and all comparisons go through it. Indexes of profiles and fields are
 * built once per search and point into the container, which must not change meanwhile.
 */
#include "ProfileFind.h"

#include "groups/GroupLookup.h"

#include <QHash>

// Folds the query once, since it is compared with many texts.
TProfileQuery::TProfileQuery(const QString &text) : m_folded(text.toCaseFolded()) {}

bool TProfileQuery::FoundIn(const QString &text) const
{
    // An empty query counts as found everywhere, so it filters nothing out.
    if (m_folded.isEmpty())
        return true;
    // Both sides are folded, so the match ignores case in Cyrillic as well as Latin: "ПАР" is
    // found in "Пароль". It may lie anywhere in the text.
    return text.toCaseFolded().contains(m_folded);
}

QList<TAccountRow> FindAccountRows(const TCont &cont, int32_t selId, const QString &query, TFindScope scope)
{
    QList<TAccountRow> rows = BuildAccountRows(cont, selId);
    const TProfileQuery folded(query);
    // Returns before the indexes are built, so an empty query costs no more than the plain list.
    if (folded.IsEmpty())
        return rows;

    // The first profile record of every id, and the field records of every
    // profile, found in one pass each.
    QHash<int32_t, const TAccount *> accounts;
    accounts.reserve(cont.Account.size());
    // Taken by reference because the address of the record is stored; with a copy, the pointers
    // would dangle after each turn.
    for (const TAccount &a : cont.Account) {
        // Records without a positive id are left out, and for a repeated id the first record wins.
        // If two records carry id 7, the search looks at the name, group and note of the first
        // one.
        if (a.Id > 0 && !accounts.contains(a.Id))
            accounts.insert(a.Id, &a);
    }
    QHash<int32_t, QList<const TAccountData *>> fields;
    for (const TAccountData &d : cont.AccountData) {
        // Fields are grouped by profile id. Those without a positive id, or whose profile was not
        // indexed above, are dropped.
        if (d.Id > 0 && accounts.contains(d.AccountId))
            fields[d.AccountId].append(&d);
    }

    const TGroupIndex groups(cont);
    // Remembers per group whether its path holds the query. Fifty profiles in one group then need
    // the full path built and compared once.
    QHash<int32_t, bool> pathHolds;
    // Tests the name, the group path, the note and the fields in this order and stops at the first
    // hit, so the fields are walked only when the rest has failed.
    const auto matches = [&](const TAccount &a) {
        if (folded.FoundIn(a.Caption))
            return true;
        auto path = pathHolds.constFind(a.GroupId);
        if (path == pathHolds.cend())
            path = pathHolds.insert(a.GroupId, folded.FoundIn(groups.FullName(a.GroupId)));
        if (*path)
            return true;
        // Field captions are searched in both scopes; the note and the field values only in the
        // wider one.
        const bool values = scope == TFindScope::NamesAndValues;
        if (values && folded.FoundIn(a.Note))
            return true;
        // value() gives an empty list for a profile without fields and, unlike operator[], adds no
        // entry to the hash.
        for (const TAccountData *d : fields.value(a.Id)) {
            if (folded.FoundIn(d->Caption) || (values && folded.FoundIn(d->Text)))
                return true;
        }
        return false;
    };

    QList<TAccountRow> found;
    for (const TAccountRow &row : rows) {
        // Gives null for a row whose id has no indexed profile; such a row is left out of the
        // result.
        const TAccount *a = accounts.value(row.Id);
        if (a && matches(*a))
            found.append(row);
    }
    return found;
}

// Compares the whole name, case included, unlike the search above. The result lists each id once,
// in the order of the records, so its length tells the caller whether the name is missing, unique
// or shared. An id is listed if any of its records has the name, not just the first.
QList<int32_t> FindProfilesByName(const TCont &cont, const QString &name)
{
    QList<int32_t> ids;
    for (const TAccount &a : cont.Account) {
        if (a.Id > 0 && a.Caption == name && !ids.contains(a.Id))
            ids.append(a.Id);
    }
    return ids;
}
