// SPDX-License-Identifier: GPL-3.0-or-later
#include "NewPassword.h"

// Judges two typed entries of a master password and stops at the first test that fails, so Short
// already implies that they match.
TNewPasswordCheck CheckNewPassword(const TSecret &password, const TSecret &confirmation, TFormatKind kind)
{
    if (password.IsEmpty() && confirmation.IsEmpty())
        return TNewPasswordCheck::BothEmpty;
    if (!(password == confirmation))
        return TNewPasswordCheck::Differ;
    if (password.Length() > MaxMasterPasswordLength(kind))
        return TNewPasswordCheck::TooLong;
    // Five units give Short, six Ok.
    if (password.Length() < ShortPasswordLength)
        return TNewPasswordCheck::Short;
    return TNewPasswordCheck::Ok;
}
