// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "PageStack.h"
#include "core/settings/Config.h"
#include "core/settings/QtTranslation.h"
#include "core/settings/Settings.h"
#include "core/texts/OwnTexts.h"
#include "gui/pages/settings/SettingPage.h"
#include "gui/services/Page.h"

#include <QMainWindow>
#include <QString>

#include <memory>

enum class TFieldRole;
enum class TFindReach;

class QAction;
class QLabel;
class QMenu;
class QMenuBar;
class TActivityWatch;
class TEditPage;
class THeaderPanel;
class TPlatform;
class TSecretHost;
class TSecretService;
class TSession;
class TTitleBar;

// Whether SaveSetting shows message 8 when the options are written.
enum class TSavedNotice { Silent, Shown };
// How the answer Save saves the profile being edited when the editor is left:
// with the file, as the editor's save does, or only into the container, for a
// caller that writes the file itself next (the closing, the lock).
enum class TEditorSave { WithFile, IntoContainer };

// The one window of the program: the header bar, the title bar and the page
// control Main with its screens, the main menu, the activity watch, the
// language and the options. The window conducts: it builds the pages (each on
// first use) with the session, the platform, the options and the language,
// leads the menus and the header to them and passes their requests on; the
// pages own their controls and their handlers. The constructor runs the
// start-up sequence; closing the window saves the open container.
class TMainForm : public QMainWindow, private TPageHost
{
    Q_OBJECT

public:
    // Indices of the pages of Main.
    enum TPageIndex {
        OpenFilePage = 0,
        ListPage = 1,
        AddPage = 2,
        EditPage = 3,
        SettingPage = 4,
        AboutPage = 5,
        NewFilePage = 6,
        SelectPage = 7,
        SystemPage = 8,
        ReportPage = 9,
        BinPage = 10
    };

    // configPath is the config.ini this window reads and writes.
    TMainForm(TPlatform &platform, const QString &configPath, QWidget *parent = nullptr);
    ~TMainForm() override;

    TSession &Session() const { return *m_session; }
    TPageStack &Pages() const { return *m_pages; }
    // The page of index, built now if it was not built before.
    template <class T> T *Page(TPageIndex index) const;
    TActivityWatch *Watch() const { return m_watch; }
    const QString &Lang() const { return m_lang; }
    // The options as they stand on the options page, applied or not.
    const TSettings &Options() const { return m_options; }

    // Lifecycle. FormClose is the closing save; false when the user cancelled
    // it (the file changed on disk), and the window stays open.
    bool FormClose();
    // The user leaves the editor by a command of the window (another screen,
    // Escape, closing the window, the lock): a profile with unsaved input
    // (TEditPage::HasUnsavedChanges) asks Save, Discard or Cancel first. True
    // when the way is free: nothing unsaved, saved, or discarded; false when
    // the user stays with everything as typed: Cancel, a save that was
    // refused (and said so), or a page that went while the question waited.
    bool LeaveEditor(TEditorSave save);
    // Builds every page still waiting for its first use. The program itself
    // builds each page when it is first needed, never behind the page shown;
    // this is for whoever must reach every control at once.
    void BuildAllPages();
    // A file named at start or by a later start waits on the open screen for
    // its password, as if chosen there, when File -> Open could be used now;
    // the window comes to the front either way.
    void OfferFile(const QString &path);
    // Locks the open container: saves it as closing does (a failed save
    // leaves it open and says why), then forgets it and its password and
    // offers its file on the open screen; opening it again returns to the
    // group that was selected. Nothing happens while no file is open. A
    // profile being edited is asked about first (LeaveEditor).
    void LockContainer();

    // Screens and navigation.
    void SetTitle(const QString &str, TBackIcon icon) override;
    void SetAboutMode();
    void SetSettingMode();
    void ShowSet(TSettingSheet page);
    void DisableMenu();
    void EnableMenu();

    // Languages and settings.
    void SetLang(const QString &lang);
    QString GetWindowsLang() const;
    void SaveLang();
    void LoadSetting();
    void SaveSetting(TSavedNotice notice);
    void ApplySetting();

    // Handlers with logic of the window's own; the other controls lead to a page.
    void Item22Click();
    void Item41Click();
    void TitleImageClick();
    void EnglishMenuItemClick();
    void RussianMenuItemClick();

    // Keyboard commands on the selected profile of the list (or the profile
    // the editor shows): Enter, Delete, Ctrl+B, Ctrl+C, Ctrl+U.
    void OpenAccountClick();
    void DeleteAccountClick();
    void CopyLoginClick();
    void CopyPasswordClick();
    void OpenAddressClick();
    // Ctrl+K: the current code of the profile's one-time password, copied as
    // Ctrl+C copies a password; a notice when it has none or a malformed one.
    void CopyOtpClick();
    // Ctrl+S: in the editor the profile, then the container; elsewhere the container.
    void SaveClick();
    // Escape: the list, or an emptied find box on the list.
    void BackClick();
    // Ctrl+Shift+H: the history of the profile the editor shows, or of the
    // list's current profile.
    void HistoryKeyClick();

signals:
    // Once, just after the window was painted for the first time: work that
    // can wait goes here.
    void painted();

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    // The menus and commands that need an open container, shown or not.
    void SetMenusShown(bool shown);
    void CreateMenus();
    // The entries of our own in the Accounts menu, and the shortcuts of the menus.
    void CreateKeyCommands();
    void ConnectKeyCommands();
    void SetKeyLang(const QString &lang);
    // The profile commands can be used exactly while a container is open
    // and the list, or the editor's view of a profile, is shown.
    void UpdateKeyCommands();
    // The profile the keyboard commands act on: the list's current one; 0
    // when there is none or the commands cannot be used now.
    int32_t KeyAccount() const;
    // The value of the profile's field of role (FieldOfRole) to the
    // clipboard; when there is no such field or it is empty, the user is told.
    void CopyFieldOfRole(TFieldRole role);
    // Runs command on the editor while it edits a profile; nothing otherwise.
    void OnEditor(void (TEditPage::*command)());
    void CreatePages();
    void RegisterPages();
    void ConnectHandlers();
    void FormCreate();
    // The open or new container on the screens: the caption, the menus, the
    // group trees and the list.
    void ShowOpenedContainer();
    // The notice line while a file in the compatible format is open.
    void ShowFileFormat();
    void OptionsChanged(const TSettings &options);
    // The list's choice of where its find box looks, kept in config.ini.
    void FindReachChanged(TFindReach reach);
    // The idle time has passed: the program ends, or the container locks
    // when the options say so. A profile being edited is saved first; one
    // that cannot be saved (no name) makes the program lock rather than end,
    // so that the user learns what was lost.
    void IdleTimeOver();
    // The desktop locked the screen.
    void ScreenLocked();
    // What became of the profile being edited when nobody could be asked.
    enum class TEditorKeep { Nothing, Kept, Lost };
    // The idle time and the screen lock cannot wait for an answer: the
    // profile being edited with unsaved input is written into the container
    // when it can be saved. name receives its name.
    TEditorKeep KeepEditorInput(QString &name);
    // The lock itself, once the editor was dealt with; false when the
    // closing save failed and the container stays open.
    bool LockNow();
    // The lock of the idle time and of the screen lock: the editor's input
    // kept unasked, and the open screen then says what was kept; lost is the
    // text for input that could not be kept.
    void LockUnattended(TText lost);
    void LockUnattendedKept(TEditorKeep keep, const QString &name, TText lost);
    void ShowLockNotice(const QString &text);
    // Serves the vault as the Secret Service while the option is on and a
    // file is open or locked, and shows the outcome on the options page.
    void UpdateSecretService();
    // What the options page says of the service: empty while it is off.
    QString SecretStateText() const;
    // The vault was opened or locked: the service's collection follows.
    void SecretLockChanged();
    friend class TWindowSecretHost;
    // Wraps a command of the window that leaves the page shown: it runs only
    // when LeaveEditor lets it.
    template <typename F> auto Leaving(F handler)
    {
        return [this, handler] {
            if (LeaveEditor(TEditorSave::WithFile))
                handler();
        };
    }
    // Back from the editor's history to the profile, when it is shown; false
    // when it is not.
    bool CloseHistory();
    // Takes a value the editor copied off the clipboard.
    void ClearOwnClipboard();
    bool EditorIsEditing() const;

    // TPageHost.
    void ShowPage(QWidget *page) override;
    bool IsShown(const QWidget *page) const override;
    void SetTitleText(const QString &str) override;
    QWidget *TitlePanel() const override;
    void SetStayOnTop(bool on) override;

    template <typename Sender, typename Signal, typename F> void On(Sender *sender, Signal signal, F handler)
    {
        ::On(this, m_platform, m_lang, sender, signal, handler);
    }
    template <typename F> void Guarded(F &&handler) { ::Guarded(m_platform, m_lang, std::forward<F>(handler)); }

    TPlatform &m_platform;
    TConfig m_config;
    TSession *m_session;
    TSecretClipboard *m_clipboard;
    QString m_lang;      // gLang: "ru" or "en"; empty until the settings are read
    TSettings m_options; // as the options page holds them now
    TSettings m_applied; // as they were applied last (at start and by Apply)
    bool m_menusEnabled = false;
    TPageContext m_context;
    TActivityWatch *m_watch = nullptr;
    TQtTranslation m_qtTranslation;
    bool m_shownBefore = false;
    // The Secret Service, made when its option is first on (MainFormSecrets.cpp).
    std::unique_ptr<TSecretHost> m_secretHost;
    TSecretService *m_secrets = nullptr;
    // The file locked last and the group then selected, until it opens again.
    QString m_lockedFile;
    int32_t m_lockedGroup = 0;

    QMenuBar *MainMenu1 = nullptr;
    QMenu *Menu1 = nullptr;    // File
    QAction *Item11 = nullptr; // a new container
    QAction *Item12 = nullptr; // the open page
    QAction *Item13 = nullptr; // saves the container
    QAction *N3 = nullptr;
    QAction *Item14 = nullptr; // the export
    QAction *ImportMenuItem = nullptr;     // profiles from another password manager's export
    QAction *ExportDataMenuItem = nullptr; // the container as CSV or JSON
    QAction *LockMenuItem = nullptr;       // locks the open container
    QAction *QuitSeparator = nullptr;
    QAction *QuitMenuItem = nullptr; // closes the window, with the closing save
    QMenu *Menu2 = nullptr;    // Accounts
    QAction *Item21 = nullptr; // a new profile
    QAction *Item22 = nullptr; // the current profile in edit mode
    QAction *Item23 = nullptr; // the profile list
    QAction *ReportMenuItem = nullptr; // the health report of the passwords
    QAction *N21 = nullptr;
    QAction *ItemFind = nullptr;         // the find box
    QAction *ItemSave = nullptr;         // the editor's profile, then the container
    QAction *ItemOpenAccount = nullptr;  // the selected profile in view mode
    QAction *ItemDeleteAccount = nullptr; // deletes the selected profile
    QAction *ItemCopyLogin = nullptr;
    QAction *ItemCopyPassword = nullptr;
    QAction *ItemCopyOtp = nullptr; // Ctrl+K: the code of the profile's one-time password
    QAction *ItemOpenAddress = nullptr;
    QAction *N22 = nullptr;
    // The editor's commands, while it edits: rows, generator, template.
    QAction *ItemAddRow = nullptr;
    QAction *ItemDeleteRow = nullptr;
    QAction *ItemRowUp = nullptr;
    QAction *ItemRowDown = nullptr;
    QAction *ItemGenerate = nullptr;
    QAction *ItemValueToName = nullptr;
    QAction *ItemSaveTemplate = nullptr;
    QAction *N23 = nullptr;
    QAction *ItemHistory = nullptr; // the profile's earlier versions
    QAction *ItemBin = nullptr;     // the recycle bin
    QAction *MenuKey = nullptr; // F10: the menu bar
    QMenu *Menu3 = nullptr;    // Setting
    QAction *Item31 = nullptr; // the options
    QAction *Item32 = nullptr; // the change of the master password
    QAction *N5 = nullptr;
    QMenu *Item34 = nullptr; // Language, never shown
    QAction *EnglishMenuItem = nullptr;
    QAction *RussianMenuItem = nullptr;
    QMenu *Menu4 = nullptr;    // Help
    QAction *Item41 = nullptr; // the help page
    QAction *Item42 = nullptr; // About

    THeaderPanel *HeaderPanel = nullptr;
    TTitleBar *Panel2 = nullptr;
    // A line under the title while a file in the compatible format is open.
    QLabel *FormatNotice = nullptr;
    // A line under the title after a lock that found a profile being edited:
    // what became of its input. It goes when a container opens.
    QLabel *LockNotice = nullptr;
    TPageStack *m_pages = nullptr; // Main
};

template <class T> T *TMainForm::Page(TPageIndex index) const
{
    return m_pages->Page<T>(index);
}
