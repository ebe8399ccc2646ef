// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A container described line by line, for comparing whole containers in
// tests with readable failures.

#include "core/model/Records.h"
#include "core/ops/GroupLookup.h"
#include "core/ops/GroupOps.h"

#include <QString>
#include <QStringList>

// Every live profile in array order as one line: group path, name, the fields
// as caption=value, then "note:" and the note with its CR LF shown as "|".
inline QStringList ProfileLines(const TCont &cont)
{
    QStringList lines;
    for (const TAccount &a : cont.Account) {
        if (a.Id <= 0)
            continue;
        QStringList parts{GetGroupFullName(cont, a.GroupId), a.Caption};
        for (const TAccountData &d : cont.AccountData) {
            if (d.Id > 0 && d.AccountId == a.Id)
                parts << d.Caption + u'=' + d.Text;
        }
        parts << QStringLiteral("note:") + QString(a.Note).replace(QStringLiteral("\r\n"), QStringLiteral("|"));
        lines << parts.join(u'\t');
    }
    return lines;
}

// The paths of the groups in tree order (the root shows its name), each
// followed by " [template]" when it has one.
inline QStringList GroupLines(const TCont &cont)
{
    QStringList paths;
    for (const TGroupNode &node : BuildGroupTree(cont)) {
        const QString templ = GetRecGroup(node.Id, cont).Template;
        paths << GetGroupFullName(cont, node.Id) + (templ.isEmpty() ? QString() : QStringLiteral(" [") + templ + u']');
    }
    return paths;
}
