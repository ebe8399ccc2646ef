// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/model/Records.h"
#include "core/model/TextHelpers.h"
#include "core/texts/OwnTexts.h"

#include <QString>
#include <QStringList>

// Picking a field of a profile by what its caption says, for the commands
// that copy a login or a password or open an address without the editor.

inline constexpr int MaxUrlLength = 255;

// True for an absolute http or https address with a host, at most
// MaxUrlLength characters long, without blanks or control characters. Longer
// texts are refused rather than cut, so a shortened (and different) address
// never reaches the browser.
bool IsWebAddress(const QString &url);

// The captions a kind of field goes by (a CaptionsLike... text) in both
// languages, each once: a profile written under the other interface language
// still has its field found.
QStringList CaptionsOfBothLanguages(TText id);

// The value of the first field of profile accountId, in the order of its
// rows, whose caption is one of captions (blanks around either and case aside);
// empty when the profile has no such field.
QString FieldValueByCaption(const TCont &cont, int32_t accountId, const QStringList &captions);

// The web address of profile accountId: the value of the first field named
// like one of captions that is an IsWebAddress once the blanks around it are
// dropped, else the first value of any field that is; empty when there is none.
QString AddressOfAccount(const TCont &cont, int32_t accountId, const QStringList &captions);
