// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The one way tests start the main window: on a config.ini of its own in a
// temporary folder, with a scripted platform, and (when a test needs one) a
// container put into it as if it had been opened from a file there.

#include "core/model/Records.h"
#include "core/session/Session.h"
#include "gui/window/MainForm.h"
#include "support/ScriptedPlatform.h"

#include <QString>
#include <QTimer>
#include <QTemporaryDir>

#include <memory>

class TAddPage;
class TEditPage;
class TListPage;
class TOpenFilePage;

class TWindowFixture
{
public:
    // The password of the container file the fixture writes and loads.
    static inline const QString VaultPassword = QStringLiteral("pass word");
    // The date stamp a file written by the fixture carries.
    static inline const QString VaultStamp = QStringLiteral("01.02.2024 10:00:00");

    TWindowFixture() = default;
    virtual ~TWindowFixture();
    TWindowFixture(const TWindowFixture &) = delete;
    TWindowFixture &operator=(const TWindowFixture &) = delete;

    QTemporaryDir dir;
    TScriptedPlatform platform;
    std::unique_ptr<TMainForm> form;

    QString Path(const QString &name) const { return dir.filePath(name); }
    QString ConfigPath() const { return Path(QStringLiteral("config.ini")); }
    QString VaultPath() const { return Path(QStringLiteral("Vault.kvf")); }
    // Writes config.ini with text; an empty text leaves the file as it is.
    void WriteConfig(const QString &text) const;
    QString ReadConfig() const;

    // A new window on ConfigPath(), not shown. After a window started before
    // (closed or not) the platform starts anew; an open one is closed first,
    // with its closing save.
    TMainForm &Start(const QString &config = QString());
    // Shown and painted once; then every page is built, so that a test can
    // reach any control by name (the window itself builds a page at its
    // first use).
    TMainForm &StartShown(const QString &config = QString());
    // Shown and active, so that clicks and the focus work as on a desktop,
    // painted once, every page built.
    TMainForm &StartActive(const QString &config = QString());
    // Closes the window as the user does, with its closing save.
    void Close();

    // Opens cont in the window as the container of VaultPath() under
    // VaultPassword (the strong format with the cheapest key derivation), as
    // a successful open leaves it: the container's commands available, the
    // group trees built from it, the list shown. The file itself is not
    // written (see WriteVault).
    void LoadCont(const TCont &cont);
    // Writes cont to VaultPath() as the core writes it; returns the container
    // as written (a container without a date stamp takes VaultStamp).
    TCont WriteVault(const TCont &cont) const;
    // The container in VaultPath(); a file that does not open fails the test.
    TCont ReadVault() const;

    template <typename T> T *Find(const QString &name) const { return form->findChild<T *>(name); }
    // The clock that takes a copied secret off the clipboard.
    QTimer *ClipboardTimer() const { return Find<QTimer>(QStringLiteral("ClipboardTimer")); }
    TSession &Session() const { return form->Session(); }
    // The pages, built now if they were not before.
    TListPage *ListPage() const;
    TAddPage *AddPage() const;
    TEditPage *EditPage() const;
    TOpenFilePage *OpenFilePage() const;
    // The title bar and the page shown.
    QString Title() const;
    bool BackIconShown() const;
    int TitleMargin() const;
    QString Page() const;
    // The index of the page shown on the settings screen.
    int SettingPage() const;

    // A menu command or a control by name, only when a user could reach it:
    // a menu item shown and enabled, a widget visible and enabled; then waits
    // until a key derivation it started is done.
    void Activate(const QString &name);
    // The same without waiting for a key derivation.
    void Press(const QString &name);
    // Waits until no key derivation is under way.
    void WaitForKey() const;
    // Types text into the line edit of that name one key event a character,
    // also for letters QTest::keyClicks cannot send.
    void TypeInto(const QString &name, const QString &text);

private:
    void WaitForPaintAndBuild() const;

    bool m_started = false;
    std::shared_ptr<bool> m_painted = std::make_shared<bool>(false);
};

// Types text into widget one key event a character (a surrogate pair is one).
void TypeText(QWidget *widget, const QString &text);
