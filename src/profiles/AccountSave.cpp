// SPDX-License-Identifier: GPL-3.0-or-later
#include "AccountSave.h"

#include "groups/GroupLookup.h"
#include "model/Errors.h"
#include "model/TextHelpers.h"

#include <QRegularExpression>

#include <algorithm>
#include <limits>

namespace {

// Carries profiles between the container and the form of the edit page, and keeps the group
// templates that supply field captions for new profiles. Loading and saving both find a profile's
// fields through FieldPositions, so the rows of a form follow the order of the records in the
// container. At most MaxFieldRows fields take part in either direction. Saving changes the
// container passed in, and only after the checks that can refuse the save.
const QString LineBreak = QStringLiteral("\r\n");

qsizetype FindAccountIndex(const TCont &cont, int32_t accountId)
{
    // An id of 0 or less finds nothing, even if a record carries that id.
    if (accountId <= 0)
        return -1;
    for (qsizetype i = 0; i < cont.Account.size(); ++i) {
        if (cont.Account[i].Id == accountId)
            return i;
    }
    return -1;
}

// The positions of the profile's field records in cont.AccountData, in order.
QList<qsizetype> FieldPositions(const TCont &cont, int32_t accountId)
{
    QList<qsizetype> positions;
    if (accountId <= 0)
        return positions;
    for (qsizetype i = 0; i < cont.AccountData.size(); ++i) {
        if (cont.AccountData[i].AccountId == accountId)
            positions.append(i);
    }
    return positions;
}

// A group a new profile can be given: a live group other than the root (a
// profile made in the root has no group).
bool IsOwnGroup(const TCont &cont, int32_t groupId)
{
    return groupId > 0 && groupId != RootGroupId && FindGroupIndex(cont, groupId) >= 0;
}

} // namespace

QStringList NoteLinesFromText(const QString &text)
{
    // The pair comes first so that it counts as one break; with the single characters first,
    // "a\r\nb" would gain an empty line in the middle.
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\n|\r"));
    QStringList lines = text.split(lineBreak);
    // A closing break ends the last line and does not start another: "a\r\nb\r\n" gives a and b,
    // and an empty text gives no lines. Only one empty piece is dropped, so blank lines before it
    // survive.
    if (lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// Ends each line with a break, the last one too, which is what lets NoteLinesFromText return the
// same lines: a and an empty line become "a\r\n\r\n" and come back as two.
QString NoteTextFromLines(const QStringList &lines)
{
    QString text;
    for (const QString &line : lines)
        text += line + LineBreak;
    return text;
}

TAccount GetAccount(const TCont &cont, int32_t accountId)
{
    const qsizetype index = FindAccountIndex(cont, accountId);
    return index >= 0 ? cont.Account[index] : TAccount{};
}

// For an unknown id the form still carries that id, with its other members at their defaults.
TAccountForm LoadAccountForm(const TCont &cont, int32_t accountId)
{
    TAccountForm form;
    form.AccountId = accountId;
    const qsizetype index = FindAccountIndex(cont, accountId);
    if (index < 0)
        return form;
    const TAccount &account = cont.Account[index];
    form.GroupId = account.GroupId;
    form.Name = account.Caption;
    form.NoteLines = NoteLinesFromText(account.Note);
    for (qsizetype pos : FieldPositions(cont, accountId)) {
        if (form.Rows.size() == MaxFieldRows)
            break;
        const TAccountData &data = cont.AccountData[pos];
        form.Rows.append(TFieldRow{data.Caption, data.Text});
    }
    return form;
}

// Updates the profile whose id the form carries, or appends a new one when that id is not found. A
// name that is empty once stripped returns a default result and leaves the container alone.
TAccountSaveResult SaveAccountForm(TCont &cont, const TAccountForm &form)
{
    const QString name = StripSeparatorChars(form.Name);
    if (name.isEmpty())
        return TAccountSaveResult{};

    QList<TFieldRow> rows;
    for (qsizetype n = 0; n < std::min<qsizetype>(form.Rows.size(), MaxFieldRows); ++n) {
        TFieldRow row{StripSeparatorChars(form.Rows[n].Caption), StripSeparatorChars(form.Rows[n].Text)};
        // Blank rows are dropped and the later ones move up: with the second of three rows blank,
        // the third is saved into the second record.
        if (!row.Caption.isEmpty() || !row.Text.isEmpty())
            rows.append(row);
    }
    QStringList noteLines;
    for (const QString &line : form.NoteLines)
        noteLines.append(StripSeparatorChars(line));

    // Every id is settled before the container is touched, so a failure leaves it as it was.
    const qsizetype existing = FindAccountIndex(cont, form.AccountId);
    const int32_t accountId = existing >= 0 ? form.AccountId : GetAccountId(cont);
    const int32_t firstDataId = rows.isEmpty() ? 0 : GetAccountDataId(cont);
    // The last id is firstDataId + rows.size() - 1, so three rows need a first id of at most
    // 2147483645. Subtracting on the right keeps the test itself from overflowing.
    if (!rows.isEmpty() && firstDataId > std::numeric_limits<int32_t>::max() - (rows.size() - 1))
        throw TKestrovaError(TText::NoFreeFieldId);

    TAccountSaveResult result;
    TAccount *account;
    if (existing >= 0) {
        account = &cont.Account[existing];
        result.Status = TAccountSaveStatus::Saved;
    } else {
        cont.Account.append(TAccount{accountId, IsOwnGroup(cont, form.GroupId) ? form.GroupId : 0, {}, {}});
        // Taken after the append, which may move the list's elements. The pointer then stays good
        // because only AccountData grows below.
        account = &cont.Account.last();
        result.Status = TAccountSaveStatus::SavedAsNew;
    }
    account->Caption = name;
    account->Note = NoteTextFromLines(noteLines);
    result.AccountId = accountId;
    result.GroupId = account->GroupId;

    // Only the records that the page showed take part; those beyond the
    // fifteenth keep their place, id and texts.
    QList<qsizetype> old = existing >= 0 ? FieldPositions(cont, accountId) : QList<qsizetype>();
    if (old.size() > MaxFieldRows)
        old.resize(MaxFieldRows);

    // The rows are numbered one after another from the first free field id.
    for (qsizetype n = 0; n < rows.size(); ++n) {
        // Reused records get new ids as well. With a first id of 40, two old records and three
        // rows, the old records become 40 and 41, and a new record 42 is appended.
        const int32_t dataId = firstDataId + static_cast<int32_t>(n);
        if (n < old.size()) {
            TAccountData &data = cont.AccountData[old[n]];
            data.Id = dataId;
            data.Caption = rows[n].Caption;
            data.Text = rows[n].Text;
        } else {
            cont.AccountData.append(TAccountData{dataId, accountId, rows[n].Caption, rows[n].Text});
        }
    }
    // Old records left without a row are freed in place: four records and two rows free the third
    // and fourth. The list keeps its length, so the positions in old stay right.
    for (qsizetype k = rows.size(); k < old.size(); ++k)
        FreeAccountData(cont.AccountData[old[k]]);
    return result;
}

QString BuildProfileTemplate(const QList<TFieldRow> &rows)
{
    QString text;
    for (qsizetype n = 0; n < std::min<qsizetype>(rows.size(), MaxFieldRows); ++n) {
        const QString caption = StripSeparatorChars(rows[n].Caption);
        // Each caption brings its own semicolon in front, so Login and PIN give ";Login;PIN"
        // before PrepareGroupTemplate.
        if (!caption.isEmpty())
            text += u';' + caption;
    }
    return PrepareGroupTemplate(text);
}

TTemplateSaveResult SaveProfileTemplate(TCont &cont, const TAccountForm &form)
{
    TTemplateSaveResult result;
    result.Template = BuildProfileTemplate(form.Rows);

    // The group selected in the tree (the root included), else the profile's own.
    int32_t groupId = form.GroupId;
    if (groupId <= 0)
        groupId = GetGroupIdFromAccount(cont, form.AccountId);
    // With no group to be found, the result carries the template text but keeps its default status
    // and group, and nothing is stored.
    if (groupId <= 0)
        return result;

    result.GroupId = groupId;
    const qsizetype index = FindGroupIndex(cont, groupId);
    if (index < 0) {
        result.Status = TTemplateSaveStatus::GroupNotFound;
        return result;
    }
    cont.Group[index].Template = result.Template;
    result.Status = TTemplateSaveStatus::Saved;
    return result;
}

QStringList GetNewAccountCaptions(const TCont &cont, int32_t groupId, bool set3, const QString &set3Edit1)
{
    QString text;
    if (groupId > 0)
        text = GetRecGroup(groupId, cont).Template;
    // The common template steps in only when the group's own is empty and set3 is on; a group's
    // template is never merged with it.
    if (text.isEmpty() && set3)
        text = set3Edit1;

    // Empty parts are skipped, so a leading or doubled semicolon adds no blank caption:
    // ";Login;;PIN" gives two.
    QStringList captions = text.split(u';', Qt::SkipEmptyParts);
    if (captions.size() > MaxFieldRows)
        captions.resize(MaxFieldRows);
    return captions;
}
