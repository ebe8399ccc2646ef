// SPDX-License-Identifier: GPL-3.0-or-later
#include "FieldPick.h"

namespace {

bool IsWebAddress(const QString &value)
{
    const QString v = value.trimmed();
    return v.startsWith(QLatin1StringView("http://"), Qt::CaseInsensitive) ||
           v.startsWith(QLatin1StringView("https://"), Qt::CaseInsensitive);
}

bool NamedLike(const TAccountData &field, const QStringList &captions)
{
    const QString caption = field.Caption.trimmed();
    for (const QString &c : captions) {
        if (caption.compare(c, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

} // namespace

QStringList CaptionList(const QString &text)
{
    QStringList captions;
    for (const QString &part : text.split(u';')) {
        const QString c = part.trimmed();
        if (!c.isEmpty())
            captions.append(c);
    }
    return captions;
}

QString FieldValueByCaption(const TCont &cont, int32_t accountId, const QStringList &captions)
{
    if (accountId <= 0)
        return {};
    for (const TAccountData &d : cont.AccountData) {
        if (IsFieldOf(d, accountId) && NamedLike(d, captions))
            return d.Text;
    }
    return {};
}

QString AddressOfAccount(const TCont &cont, int32_t accountId, const QStringList &captions)
{
    if (accountId <= 0)
        return {};
    QString anyAddress;
    for (const TAccountData &d : cont.AccountData) {
        if (!IsFieldOf(d, accountId) || !IsWebAddress(d.Text))
            continue;
        if (NamedLike(d, captions))
            return d.Text.trimmed();
        if (anyAddress.isEmpty())
            anyAddress = d.Text.trimmed();
    }
    return anyAddress;
}
