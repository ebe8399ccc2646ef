// SPDX-License-Identifier: GPL-3.0-or-later
#include "AccountSave.h"

#include "core/base/Errors.h"
#include "core/model/TextHelpers.h"
#include "core/ops/GroupLookup.h"

#include <QRegularExpression>

#include <algorithm>
#include <limits>

namespace {

const QString LineBreak = QStringLiteral("\r\n");

qsizetype FindAccountIndex(const TCont &cont, int32_t accountId)
{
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
    for (qsizetype i = 0; i < cont.AccountData.size(); ++i) {
        if (IsFieldOf(cont.AccountData[i], accountId))
            positions.append(i);
    }
    return positions;
}

// A group a new profile can be given: a live group other than the root (a
// profile made in the root has no group).
bool IsOwnGroup(const TVault &vault, int32_t groupId)
{
    return groupId != RootGroupId && vault.IsLiveGroup(groupId);
}

} // namespace

QStringList NoteLinesFromText(const QString &text)
{
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\n|\r"));
    QStringList lines = text.split(lineBreak);
    if (lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

QString NoteTextFromLines(const QStringList &lines)
{
    QString text;
    for (const QString &line : lines)
        text += line + LineBreak;
    return text;
}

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
        form.Rows.append(TFieldRow{data.Caption, data.Text, int(form.Rows.size())});
    }
    return form;
}

namespace {

// The texts of a page as they are stored.
struct TCleanForm
{
    QString Name;
    QList<TFieldRow> Rows; // without the empty ones, at most fifteen
    QStringList NoteLines;

    friend bool operator==(const TCleanForm &, const TCleanForm &) = default;
};

TCleanForm CleanForm(const TAccountForm &form)
{
    TCleanForm clean;
    clean.Name = StripSeparatorChars(form.Name);
    for (qsizetype n = 0; n < std::min<qsizetype>(form.Rows.size(), MaxFieldRows); ++n) {
        TFieldRow row{StripSeparatorChars(form.Rows[n].Caption), StripSeparatorChars(form.Rows[n].Text),
                      form.Rows[n].Source};
        if (!row.Caption.isEmpty() || !row.Text.isEmpty())
            clean.Rows.append(row);
    }
    for (const QString &line : form.NoteLines)
        clean.NoteLines.append(StripSeparatorChars(line));
    return clean;
}

void CheckDataIds(const TCleanForm &form, int32_t firstDataId)
{
    if (!form.Rows.isEmpty() && firstDataId > std::numeric_limits<int32_t>::max() - (form.Rows.size() - 1))
        throw TKestrovaError(TText::NoFreeFieldId);
}

// Writes the page into the profile at index existing, or into a new profile
// accountId of group newGroupId when existing is -1; every id is settled.
TAccountSaveResult WriteForm(TVault &vault, const TCleanForm &form, qsizetype existing, int32_t accountId,
                             int32_t firstDataId, int32_t newGroupId)
{
    TAccountSaveResult result;
    TProfileEdit edit = existing >= 0 ? vault.EditProfile(existing) : vault.NewProfile(accountId, newGroupId);
    result.Status = existing >= 0 ? TAccountSaveStatus::Saved : TAccountSaveStatus::SavedAsNew;
    edit.SetCaption(form.Name);
    edit.SetNote(NoteTextFromLines(form.NoteLines));
    result.AccountId = accountId;
    result.GroupId = edit.Record().GroupId;

    // Only the records that the page showed take part; those beyond the
    // fifteenth keep their place, id and texts.
    QList<qsizetype> old = edit.Fields();
    if (old.size() > MaxFieldRows)
        old.resize(MaxFieldRows);

    // What the shown records held beyond their four fields goes with the
    // row each was shown in, wherever the row now stands.
    QList<TRecordRest> rests;
    rests.reserve(old.size());
    for (const qsizetype pos : std::as_const(old))
        rests.append(edit.TakeRest(pos));
    const auto restOf = [&rests](const TFieldRow &row) {
        return row.Source >= 0 && row.Source < rests.size() ? std::move(rests[row.Source]) : TRecordRest{};
    };

    // The rows are numbered one after another from the first free field id.
    const QList<TFieldRow> &rows = form.Rows;
    for (qsizetype n = 0; n < rows.size(); ++n) {
        const int32_t dataId = firstDataId + static_cast<int32_t>(n);
        if (n < old.size())
            edit.SetField(old[n], dataId, rows[n].Caption, rows[n].Text, restOf(rows[n]));
        else
            edit.AppendField(dataId, rows[n].Caption, rows[n].Text, restOf(rows[n]));
    }
    for (qsizetype k = rows.size(); k < old.size(); ++k)
        edit.FreeField(old[k]);
    return result;
}

} // namespace

bool AccountFormChanged(const TCont &cont, const TAccountForm &form, const QStringList &newCaptions)
{
    TAccountForm held;
    if (FindAccountIndex(cont, form.AccountId) >= 0) {
        held = LoadAccountForm(cont, form.AccountId);
    } else {
        for (const QString &caption : newCaptions)
            held.Rows.append(TFieldRow{caption, QString()});
    }
    return !(CleanForm(form) == CleanForm(held));
}

TAccountSaveResult SaveAccountForm(TVault &vault, const TAccountForm &form, TRootOfNew root)
{
    const TCleanForm clean = CleanForm(form);
    if (clean.Name.isEmpty())
        return TAccountSaveResult{};

    // Every id is settled before the container is touched, so a failure leaves it as it was.
    const qsizetype existing = vault.IsLiveProfile(form.AccountId) ? vault.ProfileIndex(form.AccountId) : -1;
    const int32_t accountId = existing >= 0 ? form.AccountId : vault.NewProfileId();
    const int32_t firstDataId = clean.Rows.isEmpty() ? 0 : vault.NewFieldId();
    CheckDataIds(clean, firstDataId);
    int32_t newGroupId = existing < 0 && IsOwnGroup(vault, form.GroupId) ? form.GroupId : 0;
    if (existing < 0 && root == TRootOfNew::RootGroup && form.GroupId == RootGroupId)
        newGroupId = RootGroupId;
    return WriteForm(vault, clean, existing, accountId, firstDataId, newGroupId);
}

TNewAccountSaver::TNewAccountSaver(TVault &vault) : m_vault(vault) {}

TAccountSaveResult TNewAccountSaver::Save(const TAccountForm &form)
{
    const TCleanForm clean = CleanForm(form);
    if (clean.Name.isEmpty())
        return TAccountSaveResult{};

    // The ids GetAccountId and GetAccountDataId would find: each new profile
    // takes the largest id there is, so the next one follows it. Past the
    // largest 32-bit id they are asked for again, to fail as they fail.
    const int32_t accountId = m_nextAccountId > 0 ? m_nextAccountId : m_vault.NewProfileId();
    int32_t firstDataId = 0;
    if (!clean.Rows.isEmpty())
        firstDataId = m_nextDataId > 0 ? m_nextDataId : m_vault.NewFieldId();
    CheckDataIds(clean, firstDataId);
    const int32_t newGroupId = IsOwnGroup(form.GroupId) ? form.GroupId : 0;
    const TAccountSaveResult result = WriteForm(m_vault, clean, -1, accountId, firstDataId, newGroupId);

    constexpr int32_t largest = std::numeric_limits<int32_t>::max();
    m_nextAccountId = accountId == largest ? 0 : accountId + 1;
    if (!clean.Rows.isEmpty()) {
        const int32_t lastDataId = firstDataId + static_cast<int32_t>(clean.Rows.size() - 1);
        m_nextDataId = lastDataId == largest ? 0 : lastDataId + 1;
    }
    return result;
}

bool TNewAccountSaver::IsOwnGroup(int32_t groupId)
{
    // Groups are only appended meanwhile: take in those added since.
    const QList<TGroup> &groups = m_vault.Cont().Group;
    for (; m_groupsSeen < groups.size(); ++m_groupsSeen)
        m_groupIds.insert(groups[m_groupsSeen].Id);
    return groupId > 0 && groupId != RootGroupId && m_groupIds.contains(groupId);
}

QString BuildProfileTemplate(const QList<TFieldRow> &rows)
{
    QString text;
    for (qsizetype n = 0; n < std::min<qsizetype>(rows.size(), MaxFieldRows); ++n) {
        const QString caption = StripSeparatorChars(rows[n].Caption);
        if (!caption.isEmpty())
            text += u';' + caption;
    }
    return PrepareGroupTemplate(text);
}

TTemplateSaveResult SaveProfileTemplate(TVault &vault, const TAccountForm &form)
{
    TTemplateSaveResult result;
    result.Template = BuildProfileTemplate(form.Rows);

    // The group selected in the tree (the root included), else the profile's own.
    int32_t groupId = form.GroupId;
    if (groupId <= 0)
        groupId = GetGroupIdFromAccount(vault.Cont(), form.AccountId);
    if (groupId <= 0)
        return result;

    result.GroupId = groupId;
    const qsizetype index = vault.GroupIndex(groupId);
    if (index < 0) {
        result.Status = TTemplateSaveStatus::GroupNotFound;
        return result;
    }
    vault.SetGroupTemplate(index, result.Template);
    result.Status = TTemplateSaveStatus::Saved;
    return result;
}

QStringList GetNewAccountCaptions(const TCont &cont, int32_t groupId, bool set3, const QString &set3Edit1)
{
    QString text;
    if (groupId > 0)
        text = GetRecGroup(groupId, cont).Template;
    if (text.isEmpty() && set3)
        text = set3Edit1;

    return CaptionList(text, MaxFieldRows);
}
