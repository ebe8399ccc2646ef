// SPDX-License-Identifier: GPL-3.0-or-later
#include "FieldPick.h"

#include <QUrl>

#include <array>
#include <utility>

namespace {

// The roles a caption can name, each with the text of the captions it goes by.
constexpr std::array<std::pair<TFieldRole, TText>, 4> NamedRoles = {{
    {TFieldRole::Login, TText::CaptionsLikeLogin},
    {TFieldRole::Password, TText::CaptionsLikePassword},
    {TFieldRole::Address, TText::CaptionsLikeAddress},
    {TFieldRole::Otp, TText::CaptionsLikeOtp},
}};

const QStringList InterfaceLanguages = {QStringLiteral("ru"), QStringLiteral("en")};

// Every caption of either language with its role, trimmed, each once.
const QList<std::pair<QString, TFieldRole>> &RoleCaptions()
{
    // Built on the first call and kept, so later lookups neither fetch nor split the texts again.
    static const QList<std::pair<QString, TFieldRole>> captions = [] {
        QList<std::pair<QString, TFieldRole>> all;
        for (const auto &[role, text] : NamedRoles) {
            for (const QString &lang : InterfaceLanguages) {
                for (const QString &caption : CaptionList(getText(lang, text)))
                    all.append({caption.trimmed(), role});
            }
        }
        return all;
    }();
    return captions;
}

} // namespace

TFieldRole FieldRoleOf(QStringView caption)
{
    const QStringView trimmed = caption.trimmed();
    // The first match wins, so a caption listed under two roles would take the one earlier in
    // NamedRoles.
    for (const auto &[known, role] : RoleCaptions()) {
        if (trimmed.compare(known, Qt::CaseInsensitive) == 0)
            return role;
    }
    return TFieldRole::Other;
}

QString RoleCaption(const QString &lang, TFieldRole role)
{
    // Other has no entry in NamedRoles, so it falls through to the empty result.
    for (const auto &[named, text] : NamedRoles) {
        if (named == role)
            return CaptionList(getText(lang, text)).value(0).trimmed();
    }
    return {};
}

bool IsWebAddress(const QString &url)
{
    if (url.isEmpty() || url.size() > MaxUrlLength)
        return false;
    // Checks the raw text before parsing, because tolerant parsing may repair blanks instead of
    // refusing them.
    for (const QChar c : url) {
        if (c.isSpace() || c.category() == QChar::Other_Control)
            return false;
    }
    const QUrl parsed(url, QUrl::TolerantMode);
    // A bare name such as "localhost" parses as a relative path with no host and is refused here.
    if (!parsed.isValid() || parsed.host().isEmpty())
        return false;
    const QString scheme = parsed.scheme().toLower();
    return scheme == u"http" || scheme == u"https";
}

const TAccountData *FieldOfRole(const TCont &cont, int32_t accountId, TFieldRole role)
{
    // Other must be refused before the loop: every unrecognised caption has that role, so the
    // first such field would match.
    if (accountId <= 0 || role == TFieldRole::Other)
        return nullptr;
    for (const TAccountData &d : cont.AccountData) {
        if (IsFieldOf(d, accountId) && FieldRoleOf(d.Caption) == role)
            return &d;
    }
    return nullptr;
}

QString AddressOfAccount(const TCont &cont, int32_t accountId)
{
    if (accountId <= 0)
        return {};
    // The fallback: the first web address under some other caption, returned only when no Address
    // field holds one.
    QString anyAddress;
    for (const TAccountData &d : cont.AccountData) {
        const QString address = d.Text.trimmed();
        // An Address field whose text is no web address is skipped, so the search goes on to later
        // fields.
        if (!IsFieldOf(d, accountId) || !IsWebAddress(address))
            continue;
        // Returns at once, even when an earlier field has already set the fallback.
        if (FieldRoleOf(d.Caption) == TFieldRole::Address)
            return address;
        if (anyAddress.isEmpty())
            anyAddress = address;
    }
    return anyAddress;
}
