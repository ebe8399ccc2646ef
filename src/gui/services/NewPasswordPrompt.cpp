// SPDX-License-Identifier: GPL-3.0-or-later
#include "NewPasswordPrompt.h"

#include "core/session/NewPassword.h"
#include "core/texts/Lang.h"
#include "core/texts/OwnTexts.h"

// Turns the verdict of CheckNewPassword into a message and a yes or no for the caller. A password
// that passes returns at once without a box. The cases that break out of the switch share the
// ending that empties the fields and refuses, while a short password returns from inside it and
// never reaches clearFields.
bool AcceptNewPassword(const TPageContext &context, const TSecret &password, const TSecret &confirmation,
                       TFormatKind kind, const std::function<void()> &clearFields)
{
    TPlatform &platform = context.Platform;
    switch (CheckNewPassword(password, confirmation, kind)) {
    case TNewPasswordCheck::Ok:
        return true;
    case TNewPasswordCheck::BothEmpty:
        platform.Notice(getMsg(context.Lang, Msg::EnterBothPasswords));
        break;
    case TNewPasswordCheck::Differ:
        platform.Notice(getMsg(context.Lang, Msg::PasswordsDiffer));
        break;
    case TNewPasswordCheck::TooLong:
        // The limit depends on kind, so the notice must use the same kind the check was given.
        platform.Notice(getText(context.Lang, TText::PasswordTooLong).arg(MaxMasterPasswordLength(kind)));
        break;
    case TNewPasswordCheck::Short:
        // A short password is the user's choice; No keeps both fields as typed.
        return platform.Question(getMsg(context.Lang, Msg::PasswordTooShort)) == TPlatform::TAnswer::Yes;
    }
    clearFields();
    return false;
}
