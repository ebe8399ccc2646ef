// SPDX-License-Identifier: GPL-3.0-or-later
#include "ExportText.h"
#include "core/model/Vault.h"

#include "core/ops/GroupLookup.h"

#include <QHash>

// Builds the text export in two steps: field indexes are gathered by owner, then the accounts are
// walked once and each live one is written with its fields. Indexes are appended in rising order,
// so fields keep the container's order.
QString ExportContText(const TCont &cont, const QString &groupWord, const QString &accountWord)
{
    // Fields are found by owner in one pass rather than a scan per profile.
    QHash<int32_t, QList<qsizetype>> fieldsOf;
    for (qsizetype i = 0; i < cont.AccountData.size(); ++i) {
        const int32_t owner = FieldOwner(cont.AccountData[i]);
        if (owner != 0)
            fieldsOf[owner].append(i);
    }

    const TGroupIndex groupIndex(cont);
    QString out;
    for (const TAccount &a : cont.Account) {
        if (!TVault::IsLive(a))
            continue;
        out += groupWord + u'\t' + groupIndex.FullName(a.GroupId) + u'\n';
        out += accountWord + u'\t' + a.Caption + u'\n';
        // A profile without fields gets an empty list here, so only its two heading lines are
        // written.
        for (qsizetype i : fieldsOf.value(a.Id)) {
            const TAccountData &d = cont.AccountData[i];
            out += d.Caption + u'\t' + d.Text + u'\n';
        }
        out += u'\n';
    }
    return out;
}
