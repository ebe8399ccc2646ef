// SPDX-License-Identifier: GPL-3.0-or-later
#include "ProfileEdit.h"
#include "core/model/Vault.h"

namespace {

// Changes an editor page's field rows by caption and checks whether a profile name is in use. The
// name check passes both group ids through this mapping, so 0 and RootGroupId compare equal.
int32_t Place(int32_t groupId)
{
    return groupId == 0 ? RootGroupId : groupId;
}

} // namespace

bool SetFieldRow(QList<TFieldRow> &rows, const QString &caption, const QString &value)
{
    // All rows are searched for the caption before an empty one is used; otherwise an empty row
    // above the match would take a second copy.
    for (TFieldRow &row : rows) {
        if (row.Caption == caption) {
            row.Text = value;
            return true;
        }
    }
    for (TFieldRow &row : rows) {
        if (row.Caption.isEmpty() && row.Text.isEmpty()) {
            row = TFieldRow{caption, value};
            return true;
        }
    }
    if (rows.size() >= MaxFieldRows)
        return false;
    rows.append(TFieldRow{caption, value});
    return true;
}

bool RemoveFieldRow(QList<TFieldRow> &rows, const QString &caption)
{
    for (qsizetype i = 0; i < rows.size(); ++i) {
        if (rows[i].Caption == caption) {
            // The positions after i shift here, so the loop must not go on.
            rows.removeAt(i);
            return true;
        }
    }
    return false;
}

bool ProfileNameTaken(const TCont &cont, const QString &name, int32_t groupId, int32_t exceptId)
{
    for (const TAccount &a : cont.Account) {
        if (TVault::IsLive(a) && a.Id != exceptId && a.Caption == name && Place(a.GroupId) == Place(groupId))
            return true;
    }
    return false;
}
