// SPDX-License-Identifier: GPL-3.0-or-later
#include "SecretField.h"

#include "core/ops/FieldPick.h"
#include "core/ops/Totp.h"
#include "core/texts/OwnTexts.h"

bool IsSecretField(const QString &caption, const QString &value)
{
    const QString c = caption.trimmed();
    for (const char16_t *lang : {u"ru", u"en"}) {
        for (const QString &name : CaptionList(getText(QString::fromUtf16(lang), TText::CaptionsLikePassword))) {
            if (c.compare(name, Qt::CaseInsensitive) == 0)
                return true;
        }
    }
    return IsOtpCaption(caption) || ReadOtpField(caption, value).Kind != TOtpKind::None;
}
