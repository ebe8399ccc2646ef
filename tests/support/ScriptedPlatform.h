// SPDX-License-Identifier: GPL-3.0-or-later
// A scripted desktop for the window tests and the window benchmark.
#pragma once

#include "gui/services/Platform.h"

#include <QList>
#include <QQueue>
#include <QStringList>

#include <functional>

// A platform for tests. Questions take their answers from a queue, file
// dialogs their file names from two more; everything shown is recorded. Nothing
// ever waits for a person: an unscripted question is answered like a box that
// was closed without an answer, an unscripted file dialog like a cancelled one.
class TScriptedPlatform : public TPlatform
{
public:
    // The answer a question gets. NoAnswer stands for a box that closed
    // without a button, as when the program quits under it.
    enum class TReply { Yes, No, NoAnswer };

    struct TFileDialog
    {
        bool Save = false;
        QString Filter;
        QString InitialName;
        QString DefaultSuffix;
    };

    TAnswer Question(const QString &text) override;
    TSaveAnswer SaveQuestion(const QString &text, const TSaveButtons &buttons) override;
    int Choose(const QString &text, const QStringList &buttons) override;
    // Shows the dialog without waiting and runs the next script on it, which
    // fills in its controls and clicks its buttons as a user would; true when
    // that accepted it. A dialog still open after its script, or one without
    // a script, is closed without an answer.
    bool RunDialog(QDialog &dialog) override;
    void Notice(const QString &text) override;
    void ErrorBox(const QString &text) override;

    QString GetOpenFileName(const QString &filter) override;
    QString GetSaveFileName(const QString &filter, const QString &initialName, const QString &defaultSuffix) override;

    void SetClipboardSecret(const QString &text) override;
    QString ClipboardText() const override;
    void ClearClipboard() override;

    bool OpenUrl(const QString &url) override;
    bool OpenHelpPage(const QString &file) override;

    QPoint PointerPos() const override;
    TPointerSense *PointerSense() override { return Sense; }
    TScreenLockSense *ScreenLockSense() override { return ScreenLock; }
    int64_t MonotonicMs() const override { return Monotonic; }
    QString SystemLanguage() const override;
    QDateTime Now() const override;
    void Quit() override;

    // Script.
    QQueue<TReply> Replies;
    QQueue<TSaveAnswer> SaveAnswers; // none left: the box closed without a button (Cancel)
    QQueue<int> Choices; // the button index each Choose gets; -1 or none: closed without one
    QQueue<std::function<void(QDialog &)>> Dialogs;
    QQueue<QString> OpenFileNames; // an empty name cancels
    QQueue<QString> SaveFileNames; // an empty name cancels
    QPoint Pointer;
    TPointerSense *Sense = nullptr;         // device movement as X11 reports it; null: the watch samples
    TScreenLockSense *ScreenLock = nullptr; // the desktop's word of a locked screen; null: none
    int64_t Monotonic = 0;                  // the watch's clock, in milliseconds
    QString Language = QStringLiteral("en");
    QDateTime Clock = QDateTime(QDate(2024, 3, 5), QTime(7, 8, 9));

    // Record.
    QStringList Questions;
    QStringList SaveQuestions;        // the texts of the questions about unsaved input
    QList<TSaveButtons> SaveButtons;  // and their buttons
    QList<QStringList> ChoiceButtons; // the buttons of each Choose, whose text goes to Questions
    QStringList Notices;
    QStringList DialogsRun; // the object names of the dialogs run
    QStringList Errors;
    QList<TFileDialog> FileDialogs;
    QStringList OpenedUrls; // only the addresses that went out, as they went; help pages as file: URLs
    QString Clipboard;
    bool ClipboardSecret = false;
    int ClipboardClears = 0;
    int QuitRequests = 0;
};
