// SPDX-License-Identifier: GPL-3.0-or-later
#include "SaveFlow.h"

#include "core/session/Session.h"
#include "core/texts/Lang.h"
#include "core/texts/OwnTexts.h"
#include "gui/kit/Ui.h"
#include "gui/services/Page.h"
#include "gui/services/Platform.h"

bool SavePassFile(const TPageContext &context, TSaveMoment moment)
{
    TSession &session = context.Session;
    if (!session.HasFile())
        return true;
    switch (AskAboutDiskChange(context)) {
    case TDiskAnswer::Cancel:
        return false;
    case TDiskAnswer::Reload:
        // At close the other program's file simply stays; nothing to show.
        if (moment == TSaveMoment::Closing)
            return true;
        ReloadFromDisk(context);
        return false;
    case TDiskAnswer::Write:
        break;
    }
    const TBusyCursor busy;
    session.Save();
    return true;
}

TDiskAnswer AskAboutDiskChange(const TPageContext &context)
{
    TSession &session = context.Session;
    TPlatform &platform = context.Platform;
    const QString &lang = context.Lang;
    const TDiskState state = session.CheckDisk();
    if (state == TDiskState::Unchanged)
        return TDiskAnswer::Write;
    const QString &file = session.CurrentFile();
    if (state == TDiskState::Missing) {
        const int choice = platform.Choose(getText(lang, TText::FileGoneFromDisk).arg(file),
                                           {getText(lang, TText::FileSaveAgain), getText(lang, TText::FileCancel)});
        return choice == 0 ? TDiskAnswer::Write : TDiskAnswer::Cancel;
    }
    const int choice = platform.Choose(
        getText(lang, TText::FileChangedOnDisk).arg(file),
        {getText(lang, TText::FileReload), getText(lang, TText::FileSaveOver), getText(lang, TText::FileCancel)});
    return choice == 0 ? TDiskAnswer::Reload : choice == 1 ? TDiskAnswer::Write : TDiskAnswer::Cancel;
}

void ReloadFromDisk(const TPageContext &context)
{
    TSession &session = context.Session;
    TFileFormat format;
    bool loaded = false;
    {
        const TBusyCursor busy;
        loaded = session.Reload(&format);
    }
    // Re-keyed by the other program: this password no longer opens it. The
    // container stays as it is here; the open screen takes the new password.
    if (!loaded)
        context.Platform.Notice(format.IsStrong() ? getText(context.Lang, TText::WrongPasswordOrDamaged)
                                                  : getMsg(context.Lang, Msg::IncorrectPassword));
}
