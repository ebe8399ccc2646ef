// SPDX-License-Identifier: GPL-3.0-or-later
#include "SecretField.h"

#include "core/ops/FieldPick.h"
#include "core/ops/Totp.h"
#include "core/texts/OwnTexts.h"

bool IsSecretField(const QString &caption, const QString &value)
{
    if (CaptionsOfBothLanguages(TText::CaptionsLikePassword).contains(caption.trimmed(), Qt::CaseInsensitive))
        return true;
    return IsOtpCaption(caption) || ReadOtpField(caption, value).Kind != TOtpKind::None;
}
