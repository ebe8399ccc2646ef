// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/model/Records.h"
#include "core/model/TextHelpers.h"
#include "core/texts/OwnTexts.h"

#include <QString>
#include <QStringList>
#include <QStringView>

// Picking a field of a profile by what its caption says: the one rule of which
// field is a profile's login, password, address or one-time password, for the
// window's commands that copy or open one without the editor, kestrova-cli,
// the captions an import gives, and the editor's secret fields.

inline constexpr int MaxUrlLength = 255;

// True for an absolute http or https address with a host, at most
// MaxUrlLength characters long, without blanks or control characters. Longer
// texts are refused rather than cut, so a shortened (and different) address
// never reaches the browser.
bool IsWebAddress(const QString &url);

// What a field is for, by its caption.
enum class TFieldRole {
    Other,
    Login,
    Password,
    Address,
    Otp, // a one-time password's key or otpauth:// address
};

// The role of a field captioned caption: Login, Password, Address or Otp when
// the caption, blanks around it and case aside, is one of the captions that
// kind of field goes by (the CaptionsLike... texts) in either language, so a
// profile written under the other interface language keeps its roles; else
// Other. Only the whole caption counts: "Password hint" is Other.
TFieldRole FieldRoleOf(QStringView caption);

// The caption a field of role is given in language lang, the first of the
// captions it goes by there ("Password", "Пароль"); empty for Other.
QString RoleCaption(const QString &lang, TFieldRole role);

// The field of profile accountId that has role: the first in the order of its
// rows whose caption has it (FieldRoleOf), whatever its value; nullptr when
// there is none, and always for Other. A pointer into cont, valid until cont
// changes.
const TAccountData *FieldOfRole(const TCont &cont, int32_t accountId, TFieldRole role);

// The web address of profile accountId: the value of the first field of role
// Address that is an IsWebAddress once the blanks around it are dropped, else
// the first value of any field that is; empty when there is none.
QString AddressOfAccount(const TCont &cont, int32_t accountId);
