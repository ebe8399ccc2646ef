// SPDX-License-Identifier: GPL-3.0-or-later
#include "SecretField.h"

#include "core/ops/FieldPick.h"
#include "core/ops/Totp.h"

// Decides whether a field's value is to be hidden, by its caption's role first and then by reading
// the value.
bool IsSecretField(const QString &caption, const QString &value)
{
    const TFieldRole role = FieldRoleOf(caption);
    if (role == TFieldRole::Password || role == TFieldRole::Otp)
        return true;
    return ReadOtpField(caption, value).Kind != TOtpKind::None;
}
