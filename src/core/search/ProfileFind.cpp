// SPDX-License-Identifier: GPL-3.0-or-later
#include "ProfileFind.h"
#include "core/model/Vault.h"

#include "ProfileIndex.h"

TProfileQuery::TProfileQuery(const QString &text) : m_folded(text.toCaseFolded()) {}

bool TProfileQuery::FoundIn(const QString &text) const
{
    // Qt folds both sides character by character with the same simple case
    // folding, without a folded copy of every text.
    return m_folded.isEmpty() || text.contains(m_folded, Qt::CaseInsensitive);
}

int32_t FindGroupId(int32_t selId, const QString &query, TFindReach reach)
{
    return reach == TFindReach::Everywhere && !query.isEmpty() ? RootGroupId : selId;
}

QList<TAccountRow> FindAccountRows(const TCont &cont, int32_t selId, const QString &query, TFindScope scope)
{
    return TProfileIndex(cont).Find(selId, query, scope);
}

QList<int32_t> FindProfilesByName(const TCont &cont, const QString &name)
{
    QList<int32_t> ids;
    for (const TAccount &a : cont.Account) {
        if (TVault::IsLive(a) && a.Caption == name && !ids.contains(a.Id))
            ids.append(a.Id);
    }
    return ids;
}
