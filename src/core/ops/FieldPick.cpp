// SPDX-License-Identifier: GPL-3.0-or-later
#include "FieldPick.h"

#include <QUrl>

namespace {

bool NamedLike(const TAccountData &field, const QStringList &captions)
{
    const QString caption = field.Caption.trimmed();
    for (const QString &c : captions) {
        if (caption.compare(c.trimmed(), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

} // namespace

QStringList CaptionsOfBothLanguages(TText id)
{
    QStringList captions = CaptionList(getText(QStringLiteral("ru"), id));
    for (const QString &c : CaptionList(getText(QStringLiteral("en"), id))) {
        if (!captions.contains(c, Qt::CaseInsensitive))
            captions.append(c);
    }
    return captions;
}

bool IsWebAddress(const QString &url)
{
    if (url.isEmpty() || url.size() > MaxUrlLength)
        return false;
    for (const QChar c : url) {
        if (c.isSpace() || c.category() == QChar::Other_Control)
            return false;
    }
    const QUrl parsed(url, QUrl::TolerantMode);
    if (!parsed.isValid() || parsed.host().isEmpty())
        return false;
    const QString scheme = parsed.scheme().toLower();
    return scheme == u"http" || scheme == u"https";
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
        const QString address = d.Text.trimmed();
        if (!IsFieldOf(d, accountId) || !IsWebAddress(address))
            continue;
        if (NamedLike(d, captions))
            return address;
        if (anyAddress.isEmpty())
            anyAddress = address;
    }
    return anyAddress;
}
