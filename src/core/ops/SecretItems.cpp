// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/ops/SecretItems.h"

#include "core/ops/FieldPick.h"
#include "core/ops/GroupOps.h"

// Presents the profiles of one group as secret items and writes items back. A profile's
// password-role field is the secret and its other captioned fields are the attributes; lookups
// compare these, while WriteItem creates or changes a profile through one edit and commits it.
// Indexes are positions in the container's Account list, and group id 0 stands for no group.
TSecretAttributes ProfileAttributes(const TVault &vault, qsizetype index)
{
    TSecretAttributes attrs;
    const TCont &cont = vault.Cont();
    const int32_t id = cont.Account[index].Id;
    const TAccountData *secret = FieldOfRole(cont, id, TFieldRole::Password);
    for (qsizetype pos : vault.FieldsOf(id)) {
        const TAccountData &field = cont.AccountData[pos];
        // The secret is told apart by address, not caption, so a second password field would still
        // appear as an attribute. Of fields with the same caption the first one counts.
        if (&field == secret || field.Caption.isEmpty() || attrs.contains(field.Caption))
            continue;
        attrs.insert(field.Caption, field.Text);
    }
    return attrs;
}

bool AttributesMatch(const TSecretAttributes &attrs, const TSecretAttributes &query)
{
    // Only the keys of the query are looked at, so extra attributes do no harm and an empty query
    // matches every item.
    for (auto it = query.cbegin(); it != query.cend(); ++it) {
        auto found = attrs.constFind(it.key());
        if (found == attrs.cend() || *found != it.value())
            return false;
    }
    return true;
}

QString ItemPathName(const TUuid &uuid)
{
    return QString::fromLatin1(
        QByteArray(reinterpret_cast<const char *>(uuid.Bytes.data()), qsizetype(uuid.Bytes.size())).toHex());
}

std::optional<TUuid> UuidOfItemPathName(const QString &name)
{
    // Length and digits are checked first because fromHex skips characters that are not hex, which
    // would leave fewer than 16 bytes. Upper-case digits are refused, so a UUID has just the one
    // name ItemPathName gives it.
    if (name.size() != 32)
        return std::nullopt;
    for (QChar c : name)
        if (!((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f')))
            return std::nullopt;
    const QByteArray bytes = QByteArray::fromHex(name.toLatin1());
    TUuid uuid;
    std::copy(bytes.cbegin(), bytes.cend(), uuid.Bytes.begin());
    return uuid;
}

int32_t ServedGroupId(const TVault &vault, const QString &name)
{
    if (name.isEmpty())
        return 0;
    // The first live group of that name counts, whatever its parent.
    for (const TGroup &group : vault.Cont().Group)
        if (TVault::IsLive(group) && group.Name == name)
            return group.Id;
    return 0;
}

int32_t EnsureServedGroup(TVault &vault, const QString &name)
{
    if (const int32_t id = ServedGroupId(vault, name))
        return id;
    return name.isEmpty() ? 0 : InsertGroup(vault, RootGroupId, name);
}

QList<qsizetype> ServedProfiles(const TVault &vault, int32_t groupId)
{
    // Without the test below, group id 0 would serve the profiles that are in no group.
    QList<qsizetype> out;
    if (groupId <= 0)
        return out;
    const QList<TAccount> &accounts = vault.Cont().Account;
    for (qsizetype i = 0; i < accounts.size(); ++i)
        if (TVault::IsLive(accounts[i]) && accounts[i].GroupId == groupId)
            out.append(i);
    return out;
}

qsizetype ProfileWithAttributes(const TVault &vault, int32_t groupId, const TSecretAttributes &attrs)
{
    for (qsizetype index : ServedProfiles(vault, groupId))
        if (ProfileAttributes(vault, index) == attrs)
            return index;
    return -1;
}

QString ProfileSecret(const TVault &vault, qsizetype index)
{
    const TCont &cont = vault.Cont();
    const TAccountData *field = FieldOfRole(cont, cont.Account[index].Id, TFieldRole::Password);
    return field ? field->Text : QString();
}

qsizetype WriteItem(TVault &vault, qsizetype index, int32_t groupId, const TItemWrite &write,
                    const QString &passwordCaption)
{
    // A negative index creates a profile; groupId is used only then, so an existing profile keeps
    // its group.
    TProfileEdit edit = index >= 0 ? vault.EditProfile(index) : vault.NewProfile(vault.NewProfileId(), groupId);
    const int32_t id = edit.Record().Id;
    if (write.Label)
        edit.SetCaption(*write.Label);
    // The password-role field is the first field captioned as one.
    qsizetype secretPos = -1;
    for (qsizetype pos : edit.Fields())
        if (FieldRoleOf(vault.Cont().AccountData[pos].Caption) == TFieldRole::Password) {
            secretPos = pos;
            break;
        }
    // Fetched once and counted up here, so the fields appended in this edit get different ids.
    int32_t nextFieldId = vault.NewFieldId();
    if (write.Secret) {
        if (secretPos >= 0) {
            const TAccountData &field = vault.Cont().AccountData[secretPos];
            // An existing password field keeps its id and caption; passwordCaption serves only a
            // new one.
            edit.SetField(secretPos, field.Id, field.Caption, *write.Secret, edit.TakeRest(secretPos));
        } else {
            secretPos = edit.AppendField(nextFieldId++, passwordCaption, *write.Secret);
        }
    }
    if (write.Attributes) {
        // The other fields in place, as many as there are attributes; the
        // ones left over are freed, the ones missing appended.
        QList<qsizetype> others;
        for (qsizetype pos : edit.Fields())
            if (pos != secretPos && vault.Cont().AccountData[pos].AccountId == id)
                others.append(pos);
        qsizetype n = 0;
        // With three other fields and two attributes, two fields are rewritten and the third is
        // freed; with two fields and three attributes, one is appended.
        for (auto it = write.Attributes->cbegin(); it != write.Attributes->cend(); ++it, ++n) {
            if (n < others.size()) {
                const qsizetype pos = others[n];
                edit.SetField(pos, vault.Cont().AccountData[pos].Id, it.key(), it.value(), edit.TakeRest(pos));
            } else {
                edit.AppendField(nextFieldId++, it.key(), it.value());
            }
        }
        for (; n < others.size(); ++n)
            edit.FreeField(others[n]);
    }
    edit.Commit();
    return edit.Index();
}
