// SPDX-License-Identifier: GPL-3.0-or-later
#include "Page.h"

#include "core/session/Session.h"
#include "core/texts/Lang.h"
#include "core/texts/OwnTexts.h"
#include "gui/kit/Ui.h"
#include "gui/services/Platform.h"

bool TPageContext::SavePassFile(TSaveMoment moment) const
{
    if (!Session.HasFile())
        return true;
    switch (AskAboutDiskChange()) {
    case TDiskAnswer::Cancel:
        return false;
    case TDiskAnswer::Reload:
        // At close the other program's file simply stays; nothing to show.
        if (moment == TSaveMoment::Closing)
            return true;
        ReloadFromDisk();
        return false;
    case TDiskAnswer::Write:
        break;
    }
    const TBusyCursor busy;
    Session.Save();
    return true;
}

TDiskAnswer TPageContext::AskAboutDiskChange() const
{
    const TDiskState state = Session.CheckDisk();
    if (state == TDiskState::Unchanged)
        return TDiskAnswer::Write;
    const QString &file = Session.CurrentFile();
    if (state == TDiskState::Missing) {
        const int choice = Platform.Choose(getText(Lang, TText::FileGoneFromDisk).arg(file),
                                           {getText(Lang, TText::FileSaveAgain), getText(Lang, TText::FileCancel)});
        return choice == 0 ? TDiskAnswer::Write : TDiskAnswer::Cancel;
    }
    const int choice = Platform.Choose(
        getText(Lang, TText::FileChangedOnDisk).arg(file),
        {getText(Lang, TText::FileReload), getText(Lang, TText::FileSaveOver), getText(Lang, TText::FileCancel)});
    return choice == 0 ? TDiskAnswer::Reload : choice == 1 ? TDiskAnswer::Write : TDiskAnswer::Cancel;
}

void TPageContext::ReloadFromDisk() const
{
    TFileFormat format;
    bool loaded = false;
    {
        const TBusyCursor busy;
        loaded = Session.Reload(&format);
    }
    // Re-keyed by the other program: this password no longer opens it. The
    // container stays as it is here; the open screen takes the new password.
    if (!loaded)
        Platform.Notice(format.IsStrong() ? getText(Lang, TText::WrongPasswordOrDamaged)
                                          : getMsg(Lang, Msg::IncorrectPassword));
}
