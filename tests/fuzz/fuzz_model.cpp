// SPDX-License-Identifier: GPL-3.0-or-later
// The model operations on every container that loads: the fuzzer's bytes give
// a container text, then a run of the operations the window and kestrova-cli
// perform (group commands, profile saves, moves, deletions, the lists, the
// find and the exports), each on ids taken from the container or made up.
// Nothing may crash or hang, a refused profile save leaves the container as it
// was, and whatever the operations make is written and read back unchanged.

#include "FuzzCommon.h"
#include "core/model/Vault.h"

#include "core/ops/AccountSave.h"
#include "core/ops/GroupLookup.h"
#include "core/ops/GroupOps.h"
#include "core/ops/GroupPath.h"
#include "core/ops/ProfileOps.h"
#include "core/search/AccountList.h"
#include "core/search/ProfileFind.h"
#include "core/transfer/ExportData.h"
#include "core/transfer/ExportText.h"

namespace {

// The text length is a 16-bit word taken modulo MaxTextUnits + 1, so both 0 and 8192 can occur: a
// word of 8192 stays 8192, and 8193 wraps to 0.
constexpr int MaxTextUnits = 8192;
constexpr int MaxOperations = 64;

// Draws a group id that may or may not exist. With groups present, a byte below 200 picks a real
// one by remainder: 7 with three groups takes index 1. The other bytes make ids up, so callers
// must expect unknown, zero and negative ids.
int32_t PickGroup(Fuzz::TInput &in, const TCont &cont)
{
    const uint8_t how = in.Byte();
    if (how < 200 && !cont.Group.isEmpty())
        return cont.Group[how % cont.Group.size()].Id;
    // Bytes 200 to 249 give -25 to 24, with 225 giving 0. Without any group the bytes below 200
    // land here too and reach down to -225. From 250 on, the id is a whole integer from the input.
    return how < 250 ? int32_t(how - 225) : in.Int();
}

int32_t PickAccount(Fuzz::TInput &in, const TCont &cont)
{
    const uint8_t how = in.Byte();
    if (how < 200 && !cont.Account.isEmpty())
        return cont.Account[how % cont.Account.size()].Id;
    // The same split as in PickGroup, over the profiles.
    return how < 250 ? int32_t(how - 225) : in.Int();
}

void ChangeForm(Fuzz::TInput &in, TAccountForm &form)
{
    if (in.Byte() & 1)
        form.Name = in.Text(12);
    // Zero to four changes, each choosing its kind and its row from one byte.
    const int changes = in.Byte() % 5;
    for (int i = 0; i < changes; ++i) {
        const uint8_t what = in.Byte();
        // An empty list is always appended to, which also keeps the remainders by Rows.size()
        // below from dividing by zero. With three rows, 4 replaces row 1 and 5 removes row 2.
        if (what % 3 == 0 || form.Rows.isEmpty())
            form.Rows.append(TFieldRow{in.Text(8), in.Text(12)});
        else if (what % 3 == 1)
            form.Rows[what % form.Rows.size()] = TFieldRow{in.Text(8), in.Text(12)};
        else
            form.Rows.removeAt(what % form.Rows.size());
    }
    if (in.Byte() & 1)
        form.NoteLines = NoteLinesFromText(in.Text(24));
}

// A profile save that throws (ids run out) changes nothing.
void SaveForm(TVault &vault, const TAccountForm &form)
{
    // cont is a reference that follows the vault, while before is a copy taken ahead of the save;
    // the comparison in the handler needs both.
    const TCont &cont = vault.Cont();
    const TCont before = cont;
    try {
        SaveAccountForm(vault, form);
    } catch (const TKestrovaError &) {
        if (cont != before)
            Fuzz::Fail("a refused profile save changed the container");
    }
}

// Runs the read-only operations on one picked group and drops their results: the calls only have
// to return.
void Views(Fuzz::TInput &in, const TCont &cont)
{
    const int32_t groupId = PickGroup(in, cont);
    BuildGroupTree(cont);
    QList<TAccountRow> rows = BuildAccountRows(cont, groupId);
    SortAccountRows(rows);
    FindAccountRows(cont, groupId, in.Text(4), (in.Byte() & 1) ? TFindScope::NamesAndValues : TFindScope::Names);
    FindGroupsByPath(cont, in.Text(12));
    GetGroupFullName(cont, groupId);
    GetNewAccountCaptions(cont, groupId, true, QStringLiteral("Login;Password"));
    ExportContText(cont, QStringLiteral("Group"), QStringLiteral("Account"));
    ContCsv(cont);
    ContJson(cont);
}

// One byte picks the operation: remainders 0 to 10 change the vault, 11 falls to the views.
void Operate(Fuzz::TInput &in, TVault &vault)
{
    // A live reference, so the ids picked here come from the container as the earlier operations
    // left it.
    const TCont &cont = vault.Cont();
    switch (in.Byte() % 12) {
    case 0: {
        const int32_t parentId = PickGroup(in, cont);
        const QString name = in.Text(8);
        if (CheckAddGroup(parentId, name) == TGroupCheck::Ok)
            InsertGroup(vault, parentId, name);
        break;
    }
    case 1: {
        const int32_t groupId = PickGroup(in, cont);
        const QString name = in.Text(8);
        // The note is drawn only when the check passes, so a refused edit uses up less of the
        // input.
        if (CheckEditGroup(groupId, name) == TGroupCheck::Ok)
            UpdateGroup(vault, groupId, name, in.Text(24));
        break;
    }
    case 2: {
        const int32_t groupId = PickGroup(in, cont);
        if (CheckDeleteGroup(groupId) == TGroupCheck::Ok)
            DeleteGroup(vault, groupId);
        break;
    }
    case 3:
        UpGroup(vault, PickGroup(in, cont));
        break;
    case 4:
        DownGroup(vault, PickGroup(in, cont));
        break;
    case 5:
        DeleteAccount(vault, PickAccount(in, cont));
        break;
    // Zero to three ids, where the list may hold repeats and ids of no profile.
    case 6: {
        QList<int32_t> moved;
        const int count = in.Byte() % 4;
        for (int i = 0; i < count; ++i)
            moved << PickAccount(in, cont);
        MoveProfileList(vault, moved, PickGroup(in, cont));
        break;
    }
    // The id may name no profile, so LoadAccountForm is tried on unknown ids as well.
    case 7: {
        TAccountForm form = LoadAccountForm(cont, PickAccount(in, cont));
        form.GroupId = PickGroup(in, cont);
        ChangeForm(in, form);
        SaveForm(vault, form);
        break;
    }
    case 8: {
        TAccountForm form;
        form.GroupId = PickGroup(in, cont);
        form.Name = in.Text(12);
        ChangeForm(in, form);
        SaveForm(vault, form);
        break;
    }
    case 9: {
        TAccountForm form = LoadAccountForm(cont, PickAccount(in, cont));
        form.GroupId = PickGroup(in, cont);
        ChangeForm(in, form);
        SaveProfileTemplate(vault, form);
        break;
    }
    case 10: {
        int created = 0;
        try {
            EnsureGroupPath(vault, SplitGroupPath(in.Text(24)), created);
        } catch (const TKestrovaError &) {
            // No group id left: the groups made before stay, as they do for kestrova-cli.
        }
        break;
    }
    default:
        Views(in, cont);
        break;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Fuzz::TInput in(data, size);
    const int units = in.Word() % (MaxTextUnits + 1);
    // Reading also stops when the input ends, so the text can be shorter than units; then nothing
    // is left for the operations.
    QString text;
    for (int i = 0; i < units && !in.Empty(); ++i)
        text += QChar(char16_t(in.Word()));
    TCont cont;
    try {
        StringToCont(text, cont);
    } catch (const TKestrovaError &) {
        return 0;
    }
    TVault vault;
    vault.Adopt(std::move(cont));
    for (int i = 0; i < MaxOperations && !in.Empty(); ++i) {
        Operate(in, vault);
        const TVaultMeta &meta = vault.Meta();
        // The three metadata lists must keep the length of their container lists. This is checked
        // after each operation, so a failure points at the one that broke it.
        if (meta.Groups.size() != vault.Cont().Group.size() || meta.Profiles.size() != vault.Cont().Account.size() ||
            meta.Fields.size() != vault.Cont().AccountData.size())
            Fuzz::Fail("the meta no longer runs beside the container");
    }
    Fuzz::CheckTextRoundTrip(vault.Cont());
    return 0;
}
