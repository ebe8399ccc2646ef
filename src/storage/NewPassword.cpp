// SPDX-License-Identifier: GPL-3.0-or-later
#include "NewPassword.h"

#include "storage/ContainerFile.h"

// Gives one verdict for a password and its confirmation, the first check that fails deciding.
TNewPasswordCheck CheckNewPassword(const TSecret &password, const TSecret &confirmation)
{
    if (password.IsEmpty() && confirmation.IsEmpty())
        return TNewPasswordCheck::BothEmpty;
    // A single empty entry ends here as Differ, so the length checks see a non-empty, confirmed
    // password.
    if (!(password == confirmation))
        return TNewPasswordCheck::Differ;
    if (password.Length() > MaxMasterPasswordLength)
        return TNewPasswordCheck::TooLong;
    if (password.Length() < ShortPasswordLength)
        return TNewPasswordCheck::Short;
    return TNewPasswordCheck::Ok;
}
