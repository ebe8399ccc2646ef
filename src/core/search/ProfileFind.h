// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "AccountList.h"
#include "core/model/Records.h"

#include <QList>
#include <QString>

// Finding profiles: the filter of the profile list and of "kestrova-cli search".

// What a query looks at besides the profile's name, its group path and the
// captions of its fields.
enum class TFindScope {
    Names,          // name, group path, captions
    NamesAndValues, // also the field values and the note
};

// Where the find box of the list looks while it holds a query: through the
// group selected in the tree (and the groups below it), or through the whole
// container whatever group is selected.
enum class TFindReach {
    ThisGroup,
    Everywhere,
};

// The group whose list a query of the find box is looked for in: the root for
// a query that looks everywhere, else selId. An empty query finds nothing
// but lists the group selId, whatever the reach.
int32_t FindGroupId(int32_t selId, const QString &query, TFindReach reach);

// A query folded once for many profiles: case-insensitive over all of
// Unicode (Unicode's simple case folding, so Cyrillic and Latin both match
// whatever their case), with no other equivalence: "ё" and "е" stay distinct,
// and so do letters with and without accents.
class TProfileQuery
{
public:
    explicit TProfileQuery(const QString &text);
    bool IsEmpty() const { return m_folded.isEmpty(); }
    // Whether text holds the query. An empty query is held by every text.
    bool FoundIn(const QString &text) const;

private:
    QString m_folded;
};

// The rows of the profile list of group selId (see BuildAccountRows: 0 and 1
// list every live profile, any other group its profiles and those of all its
// subgroups) whose profile holds query in its name, its group path or a field
// caption, and with NamesAndValues also in a field value or the note. The
// rows keep the list's order; an empty query keeps every row.
QList<TAccountRow> FindAccountRows(const TCont &cont, int32_t selId, const QString &query, TFindScope scope);

// The live profiles named exactly name (case and blanks count), in array
// order.
QList<int32_t> FindProfilesByName(const TCont &cont, const QString &name);
