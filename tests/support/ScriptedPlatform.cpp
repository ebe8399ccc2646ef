// SPDX-License-Identifier: GPL-3.0-or-later
#include "ScriptedPlatform.h"

#include <QDialog>

// Plays the desktop for a test without ever waiting for a person. Questions, dialogs and file name
// requests first record what was asked in a public list, then take the next entry off the front of
// a queue, so a test must fill the queues in the order the window will ask. An empty queue gives
// the answer of a box closed without one. Clipboard calls change fields, opened addresses are
// listed, and pointer, language and clock come from fields the test sets.
TPlatform::TAnswer TScriptedPlatform::Question(const QString &text)
{
    Questions.append(text);
    const TReply reply = Replies.isEmpty() ? TReply::NoAnswer : Replies.dequeue();
    return reply == TReply::Yes ? TAnswer::Yes : TAnswer::No;
}

TPlatform::TSaveAnswer TScriptedPlatform::SaveQuestion(const QString &text, const TSaveButtons &buttons)
{
    SaveQuestions.append(text);
    SaveButtons.append(buttons);
    return SaveAnswers.isEmpty() ? TSaveAnswer::Cancel : SaveAnswers.dequeue();
}

int TScriptedPlatform::Choose(const QString &text, const QStringList &buttons)
{
    Questions.append(text);
    ChoiceButtons.append(buttons);
    const int choice = Choices.isEmpty() ? -1 : Choices.dequeue();
    // An index past the last button counts as no answer: with two buttons, 0 and 1 pass and 2
    // becomes -1.
    return choice >= 0 && choice < buttons.size() ? choice : -1;
}

bool TScriptedPlatform::RunDialog(QDialog &dialog)
{
    DialogsRun.append(dialog.objectName());
    if (Dialogs.isEmpty())
        return false;
    const auto script = Dialogs.dequeue();
    // A dialog may keep Accepted from an earlier run; without this reset a script that only hides
    // it would count as accepting.
    dialog.setResult(QDialog::Rejected);
    dialog.show();
    script(dialog);
    // A script that sets the result but leaves the dialog open has not accepted it.
    const bool accepted = dialog.isHidden() && dialog.result() == QDialog::Accepted;
    if (!dialog.isHidden())
        dialog.reject();
    return accepted;
}

void TScriptedPlatform::Notice(const QString &text)
{
    Notices.append(text);
}

void TScriptedPlatform::ErrorBox(const QString &text)
{
    Errors.append(text);
}

QString TScriptedPlatform::GetOpenFileName(const QString &filter)
{
    FileDialogs.append(TFileDialog{false, filter, QString(), QString()});
    return OpenFileNames.isEmpty() ? QString() : OpenFileNames.dequeue();
}

QString TScriptedPlatform::GetSaveFileName(const QString &filter, const QString &initialName,
                                           const QString &defaultSuffix)
{
    FileDialogs.append(TFileDialog{true, filter, initialName, defaultSuffix});
    return SaveFileNames.isEmpty() ? QString() : SaveFileNames.dequeue();
}

void TScriptedPlatform::SetClipboardSecret(const QString &text)
{
    Clipboard = text;
    ClipboardSecret = true;
}

QString TScriptedPlatform::ClipboardText() const
{
    return Clipboard;
}

void TScriptedPlatform::ClearClipboard()
{
    Clipboard.clear();
    ClipboardSecret = false;
    ++ClipboardClears;
}

bool TScriptedPlatform::OpenUrl(const QString &url)
{
    const QUrl address = AddressToOpen(url);
    if (address.isEmpty())
        return false;
    OpenedUrls.append(address.toString());
    return true;
}

bool TScriptedPlatform::OpenHelpPage(const QString &file)
{
    const QUrl url = HelpPageUrl(file);
    if (url.isEmpty())
        return false;
    OpenedUrls.append(url.toString());
    return true;
}

QPoint TScriptedPlatform::PointerPos() const
{
    return Pointer;
}

QString TScriptedPlatform::SystemLanguage() const
{
    return Language;
}

QDateTime TScriptedPlatform::Now() const
{
    return Clock;
}

void TScriptedPlatform::Quit()
{
    ++QuitRequests;
}
