// SPDX-License-Identifier: GPL-3.0-or-later
#include "Guarded.h"

#include "core/base/Errors.h"

// Turns a caught exception into text in lang and shows it in the platform's error box.
void ShowError(TPlatform &platform, const QString &lang, std::exception_ptr error)
{
    platform.ErrorBox(ErrorText(error, lang));
}
