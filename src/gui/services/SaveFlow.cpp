// SPDX-License-Identifier: GPL-3.0-or-later
#include "SaveFlow.h"

#include "core/session/Session.h"
#include "core/texts/Lang.h"
#include "core/texts/OwnTexts.h"
#include "gui/kit/Ui.h"
#include "gui/services/Page.h"
#include "gui/services/Platform.h"

// Writes the open container to its file, after settling any difference between the two with the
// user. SavePassFile leads: AskAboutDiskChange turns the session's view of the disk into one
// answer, and the merge or the reload then acts on it. Write and a successful merge go on to the
// save; the other answers return before it. The session and the platform arrive in the page
// context, so these functions keep no state of their own.
bool SavePassFile(const TPageContext &context, TSaveMoment moment)
{
    TSession &session = context.Session;
    if (!session.HasFile())
        return true;
    switch (AskAboutDiskChange(context)) {
    case TDiskAnswer::Cancel:
        return false;
    case TDiskAnswer::Merge:
        // The merge changes the open container, not the file, so a successful one still has to
        // reach the save below. A failed one has already told the user.
        if (!MergeFromDisk(context))
            return false;
        break;
    case TDiskAnswer::Reload:
        // At close the other program's file simply stays; nothing to show.
        if (moment == TSaveMoment::Closing)
            return true;
        // The result is false whether or not the reload worked: nothing was saved, and a caller
        // must not carry on as if it had been.
        ReloadFromDisk(context);
        return false;
    case TDiskAnswer::Write:
        break;
    }
    // Made only after the questions are over, so no dialog appears under the wait cursor; it lasts
    // until the return.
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
        // Only the first button writes. The second one, or any other number, counts as Cancel.
        return choice == 0 ? TDiskAnswer::Write : TDiskAnswer::Cancel;
    }
    if (session.CurrentFormat().IsStrong()) {
        // A strong file knows who each record is and when it changed: the
        // two can be merged, and that comes first.
        const int choice = platform.Choose(getText(lang, TText::FileChangedOnDiskMerge).arg(file),
                                           {getText(lang, TText::FileMerge), getText(lang, TText::FileReload),
                                            getText(lang, TText::FileSaveOver), getText(lang, TText::FileCancel)});
        // The numbers follow the order of the buttons above, so a new or moved button needs its
        // case changed too.
        switch (choice) {
        case 0:
            return TDiskAnswer::Merge;
        case 1:
            return TDiskAnswer::Reload;
        case 2:
            return TDiskAnswer::Write;
        default:
            return TDiskAnswer::Cancel;
        }
    }
    const int choice = platform.Choose(
        getText(lang, TText::FileChangedOnDisk).arg(file),
        {getText(lang, TText::FileReload), getText(lang, TText::FileSaveOver), getText(lang, TText::FileCancel)});
    // Without the merge button the numbers move down by one: 0 is Reload here, but 1 in the list
    // above.
    return choice == 0 ? TDiskAnswer::Reload : choice == 1 ? TDiskAnswer::Write : TDiskAnswer::Cancel;
}

bool MergeFromDisk(const TPageContext &context)
{
    TSession &session = context.Session;
    TMergeReport report;
    bool merged = false;
    {
        // The inner block ends the wait cursor before a notice is shown.
        const TBusyCursor busy;
        merged = session.MergeFromDisk(report);
    }
    if (!merged) {
        context.Platform.Notice(getText(context.Lang, TText::WrongPasswordOrDamaged));
        return false;
    }
    context.Platform.Notice(
        getText(context.Lang, TText::FileMerged).arg(report.Changes()).arg(report.Conflicts.size()));
    return true;
}

void ReloadFromDisk(const TPageContext &context)
{
    TSession &session = context.Session;
    // Filled in by Reload and read after a failure, to choose the wording.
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
