// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/ops/FieldPick.h"

#include <QDateTime>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <cstdint>

class QDialog;
class QWidget;
class TPointerSense;
class TScreenLockSense;

// Everything the window asks of the desktop: message boxes, file dialogs, the
// clipboard, the browser, the pointer, the language, the clock and the quit
// request. The window talks to the desktop only through this interface, so a
// test drives it with a scripted implementation that never blocks.
class TPlatform
{
public:
    enum class TAnswer { Yes, No };
    // The answers to a question about unsaved input.
    enum class TSaveAnswer { Save, Discard, Cancel };
    // The captions of the three buttons of that question, in the interface language.
    struct TSaveButtons
    {
        QString Save;
        QString Discard;
        QString Cancel;
    };

    virtual ~TPlatform() = default;

    // The window that owns dialogs and message boxes (they open above it).
    virtual void SetOwner(QWidget *window) { (void)window; }

    // A question with Yes and No. Only an explicit Yes gives Yes: a box closed
    // any other way (Escape, the close box, the program quitting under it)
    // gives No.
    virtual TAnswer Question(const QString &text) = 0;
    // A question whether to save unsaved input before going on: Save, Discard
    // (go on without it) or Cancel (stay, everything as it was). A box closed
    // any other way (Escape, the close box, the program quitting under it)
    // gives Cancel.
    virtual TSaveAnswer SaveQuestion(const QString &text, const TSaveButtons &buttons) = 0;
    // A question with buttons of its own: the index of the one clicked, or -1
    // for a box closed any other way (Escape, the close box, the program
    // quitting under it), which must leave everything as it was. The last
    // button is the one that leaves everything as it was.
    virtual int Choose(const QString &text, const QStringList &buttons) = 0;
    // A form of the window's own that asks several things at once, run as a
    // modal dialog: true when the user accepted it, false for a dialog closed
    // any other way.
    virtual bool RunDialog(QDialog &dialog) = 0;
    // A notice or a refusal with an OK button.
    virtual void Notice(const QString &text) = 0;
    // The box of the general error handler: the text of an error that ended a command.
    virtual void ErrorBox(const QString &text) = 0;

    // A file to open, or the empty text when the user cancels. filter is in
    // the form "Description (*.ext)".
    virtual QString GetOpenFileName(const QString &filter) = 0;
    // A file to save to, or the empty text when the user cancels. A name typed
    // without a suffix gets defaultSuffix (given without the dot).
    virtual QString GetSaveFileName(const QString &filter, const QString &initialName,
                                    const QString &defaultSuffix) = 0;

    // Puts text on the clipboard, marked for clipboard managers as a secret.
    virtual void SetClipboardSecret(const QString &text) = 0;
    virtual QString ClipboardText() const = 0;
    // Empties the clipboard, and the X selection (the middle click's) when it
    // holds the same text: selecting a value to copy it puts it there too.
    virtual void ClearClipboard() = 0;

    // Opens a web address in the browser. Only http and https addresses of at
    // most MaxUrlLength characters go out (see IsWebAddress), without user name
    // and password (see AddressToOpen); the result says whether the desktop
    // took it.
    virtual bool OpenUrl(const QString &url) = 0;
    // Opens a help page of ours, a local HTML file, in the browser: the one
    // address that is neither http nor https. Only an absolute path of an
    // existing regular file goes out, as a file: URL (see HelpPageUrl).
    virtual bool OpenHelpPage(const QString &file) = 0;

    // The pointer position in screen pixels.
    virtual QPoint PointerPos() const = 0;
    // Device movement and positions without waiting, where the desktop has
    // them (X11); null elsewhere, and the activity watch samples PointerPos.
    virtual TPointerSense *PointerSense() { return nullptr; }
    // Word from the desktop that the screen was locked, where it gives it
    // (D-Bus); null elsewhere, and only the idle time locks.
    virtual TScreenLockSense *ScreenLockSense() { return nullptr; }
    // A monotonic clock in milliseconds (steady_clock): the activity watch's time.
    virtual int64_t MonotonicMs() const;
    // "ru" or "en" from the user's locale.
    virtual QString SystemLanguage() const;
    virtual QDateTime Now() const = 0;
    // Ends the event loop at once: no window is asked to close.
    virtual void Quit() = 0;
};

// The file: URL of a help page at the absolute path file, or an empty URL when
// file is relative or not an existing regular file.
QUrl HelpPageUrl(const QString &file);
// The address the browser is given for url: an IsWebAddress one without the
// user name and password it may carry (they would reach the browser's history
// and the server's logs); an empty QUrl for any other text.
QUrl AddressToOpen(const QString &url);

// The caption of every message box of the program.
QString ProgramTitle();
