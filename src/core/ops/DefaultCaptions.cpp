// SPDX-License-Identifier: GPL-3.0-or-later
#include "DefaultCaptions.h"

#include "core/texts/OwnTexts.h"

QString DefaultCaptionsFor(const QString &lang)
{
    return getText(lang, TText::DefaultCaptions);
}

QStringList DefaultCaptions(const QString &set3Edit1)
{
    QStringList captions;
    for (const QString &part : set3Edit1.split(u';', Qt::SkipEmptyParts)) {
        if (captions.size() == MaxDefaultCaptions)
            break;
        captions.append(part);
    }
    return captions;
}
