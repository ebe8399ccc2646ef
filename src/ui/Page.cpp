// SPDX-License-Identifier: GPL-3.0-or-later
#include "Page.h"

#include "storage/Session.h"
#include "ui/Ui.h"

// Saves the session under a busy cursor, which is restored even when the save throws.
void TPageContext::SavePassFile() const
{
    const TBusyCursor busy;
    Session.Save();
}
