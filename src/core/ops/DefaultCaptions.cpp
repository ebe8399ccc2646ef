// SPDX-License-Identifier: GPL-3.0-or-later
#include "DefaultCaptions.h"

#include "core/model/TextHelpers.h"
#include "core/texts/OwnTexts.h"

// Fetches the default caption text for a language and splits a caption text into a capped list.
QString DefaultCaptionsFor(const QString &lang)
{
    return getText(lang, TText::DefaultCaptions);
}

QStringList DefaultCaptions(const QString &set3Edit1)
{
    return CaptionList(set3Edit1, MaxDefaultCaptions);
}
