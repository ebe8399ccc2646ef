// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "AppState.h"
#include "LazyPage.h"
#include "QtTranslation.h"
#include "SettingPage.h"
#include "profiles/EditPage.h"
#include "ui/Guarded.h"
#include "ui/HeaderPanel.h"
#include "ui/Platform.h"

#include <QMainWindow>
#include <QString>

#include <functional>
#include <utility>

// Whether SaveSetting shows message 8 when the options are written.
enum class TSavedNotice { Silent, Shown };
// A step of a group among its siblings.
enum class TGroupStep { Up, Down };

class QAction;
class QLabel;
class QTreeWidget;
class QTreeWidgetItem;
class QMenu;
class QMenuBar;
class QStackedWidget;
class QTimer;
class TAboutPage;
class TActivityWatch;
class TAddPage;
class TCommonPage;
class TEditPage;
class THeaderPanel;
class TListPage;
class TNewFilePage;
class TOpenFilePage;
class TPasswordPage;
class TSelectPage;
class TSettingPage;
class TSystemPage;
class TTitleBar;

// The one window of the program: header bar, title bar and the page control
// Main with the nine screens, the main menu, the timers and the state of the
// run. The constructor runs the start-up sequence; closing the window saves
// the open container.
class TMainForm : public QMainWindow
{
    Q_OBJECT

public:
    // Indices of the pages of Main.
    enum TPage {
        OpenFilePage = 0,
        ListPage = 1,
        AddPage = 2,
        EditPage = 3,
        SettingPage = 4,
        AboutPage = 5,
        NewFilePage = 6,
        SelectPage = 7,
        SystemPage = 8
    };

    // configPath is the config.ini this window reads and writes.
    TMainForm(TPlatform &platform, const QString &configPath, QWidget *parent = nullptr);
    ~TMainForm() override;

    TAppState &State() { return m_state; }
    TPlatform &Platform() { return m_platform; }
    const QString &ConfigPath() const { return m_configPath; }
    TActivityWatch *Watch() const { return m_watch; }

    // Runs a handler under the general error handler: an error that escapes it
    // is shown in the error box, the handler ends there and the program goes on.
    template <typename F> void Guarded(F &&handler) { ::Guarded(m_platform, m_state.gLang, std::forward<F>(handler)); }

    // Lifecycle. FormClose is the closing save; false when the user cancelled
    // it (the file changed on disk), and the window stays open.
    bool FormClose();
    // Builds every page still waiting for its first use. The program does it
    // once the window has been painted the first time, so the start screen
    // shows without waiting for them and no page waits later.
    void BuildAllPages();

    // Containers: open, create, save, re-key; export (MainFormFiles.cpp).
    // SavePassFile is true when the file holds the container afterwards (or
    // there is none to save); false when the user answered a change of the
    // file on disk with Cancel or Reload.
    bool SavePassFile();
    void ShowOpenFile();
    // A file named at start or by a later start waits on the open screen for
    // its password, as if chosen there, when File -> Open could be used now;
    // the window comes to the front either way.
    void OfferFile(const QString &path);
    void ShowNewFile();
    QString ReadLastPath() const;
    // Puts the last file from config.ini into the open screen.
    void OfferLastFile();
    void SaveIni(const QString &passFileName);
    void SpeedButton8Click();
    void SpeedButton14Click();
    void SpeedButton15Click();
    void SpeedButton19Click();
    void Item14Click();
    void SpeedButton16Click();
    void SaveExportFile();

    // Group trees, group commands, profile list, moving profiles (MainFormGroups*.cpp).
    void CreateGroupTree();
    void ShowAccountGrid(int32_t selId);
    void ShowAccountList();
    QTreeWidgetItem *GetNodeBySelIndex(QTreeWidget *tree, int32_t selIndex) const;
    void SelectNode(int32_t selIndex);
    void TreeView1Change(QTreeWidgetItem *node);
    void TreeView3Change(QTreeWidgetItem *node);
    void TreeView1MouseDown();
    void AccountGridSelectCell(int aRow);
    void AccountGridClick();
    void AccountGridDblClick();
    void Image7Click();
    void Image8Click();
    void Image9Click();
    void N14Click();
    void N15Click();
    void StartMoveMode();
    void CancelMoveMode();
    void Image21Click();
    void Image27Click();
    void Image28Click();
    void Image29Click();
    void Image30Click();
    void SetNewGroupMode();
    void SetEditGroupMode();
    void SaveGroupButtonClick();
    void AddGroup();
    void EditGroup();

    // Profile editor (MainFormEditor*.cpp). The rows: LastRow is one more
    // than the number of field rows shown; rows 1 to LastRow - 1 are shown,
    // rows LastRow to 15 are hidden and empty.
    void ShowEditRow(int row, const QString &str1, const QString &str2);
    void HideEditRow(int row);
    void ClearEditRows();
    void SortEditPanelRows();
    void UpdateEditFormHeight();
    int GetRowFocusId() const;
    void UpEditRow(int row);
    void DownEditRow(int row);
    void DelEditRow(int row);
    void AddImageClick();
    void Image13Click();
    void Image14Click();
    void Image15Click();
    // View, edit, new, save.
    TAccount GetAccount(int32_t accountId) const;
    void ShowAccountData(int32_t accountId);
    void ShowSelectGroup();
    void SpeedButton18Click();
    void ShowNewAccount();
    void SetEditMode(TEditMode mode);
    void SetViewMode();
    void Image12Click();
    void SaveAccountData();
    void Image10Click();
    void SaveProfileTemplate();
    // Field actions. A value copied by a double click is taken off the
    // clipboard ClipboardClearDelay ms later, unless the clipboard holds
    // something else by then.
    void EditTextAction(int id);
    void ShowRowMenu(int row);
    void Image6Click();
    void ClipboardTimerTimer();
    // Takes the value the editor copied off the clipboard if it is still
    // there: when the timer runs out and when the program ends.
    void ClearOwnClipboard();
    static constexpr int ClipboardClearDelay = 20000;
    QTimer *ClipboardTimer = nullptr;
    bool m_shownBefore = false;

    // Screens and navigation.
    void SetTitle(const QString &str, TBackIcon icon);
    void SetAboutMode();
    void SetSettingMode();
    // A value other than Common and Password changes nothing.
    void ShowSet(TSettingSheet page);
    void BackToList();
    void DisableMenu();
    void EnableMenu();
    bool OpenUrl(const QString &url);

    // Languages and settings.
    void SetLang(const QString &lang);
    QString GetWindowsLang() const;
    void SaveLang();
    void LoadSetting();
    void SaveSetting(TSavedNotice notice);
    void ApplySetting();
    // The single-expand mode of TreeView1 from the options page.
    void ApplyTreeMode();

    // Handlers with logic of their own; the other controls call the methods above.
    void Item22Click();
    void Item41Click();
    void OpenFileButtonClick();
    void CreateFileButtonClick();
    void TitleImageClick();
    void EnglishMenuItemClick();
    void RussianMenuItemClick();
    void Timer3Timer();

    // Controls the rest of the program reaches.
    QMenuBar *MainMenu1 = nullptr;
    QMenu *Menu1 = nullptr;
    QAction *Item11 = nullptr;
    QAction *Item12 = nullptr;
    QAction *Item13 = nullptr;
    QAction *N3 = nullptr;
    QAction *Item14 = nullptr;
    QMenu *Menu2 = nullptr;
    QAction *Item21 = nullptr;
    QAction *Item22 = nullptr;
    QAction *Item23 = nullptr;
    QMenu *Menu3 = nullptr;
    QAction *Item31 = nullptr;
    QAction *Item32 = nullptr;
    QAction *N5 = nullptr;
    QMenu *Item34 = nullptr;
    QAction *EnglishMenuItem = nullptr;
    QAction *RussianMenuItem = nullptr;
    QMenu *Menu4 = nullptr;
    QAction *Item41 = nullptr;
    QAction *Item42 = nullptr;

    THeaderPanel *HeaderPanel = nullptr;
    TTitleBar *Panel2 = nullptr;
    // A line under the title while a file in the compatible format is open.
    QLabel *FormatNotice = nullptr;
    QStackedWidget *Main = nullptr;
    TLazyPage<TOpenFilePage> OpenFile;
    TLazyPage<TListPage> List;
    TLazyPage<TAddPage> Add;
    TLazyPage<TEditPage> Edit;
    TSettingPage *Setting = nullptr;
    TCommonPage *Common = nullptr;
    TPasswordPage *Password = nullptr;
    TLazyPage<TAboutPage> About;
    TLazyPage<TNewFilePage> NewFile;
    TSelectPage *Select = nullptr;
    TLazyPage<TSystemPage> System;
    QTimer *Timer3 = nullptr;

signals:
    // Once, just after the window was painted for the first time: work that
    // can wait goes here.
    void painted();

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void CreateMenus();
    void CreatePages();
    // Puts a page built on first use in place of its placeholder and gives it
    // the texts of the language, once the language is known.
    template <class TPageType> void SetUpPage(TPage index, const TLazyPage<TPageType> &page);
    void ConnectHandlers();
    void ConnectFileHandlers();
    void ConnectNewFileHandlers();
    void ConnectOpenFileHandlers();
    void ConnectSystemHandlers();
    // False, with a notice, for a master password longer than any file takes.
    bool PasswordWithinLimit(qsizetype length);
    // Messages 26, 27 (both clear the fields), the notice of a password too long and 28 for a new password; true
    // when the password may be set.
    bool AcceptNewPassword(const QString &password, const QString &confirmation,
                           const std::function<void()> &clearFields);
    void ShowOpenedContainer(const QString &fileName);
    // What a save does about the file on disk: write, or not (closing: true
    // when the window may close).
    bool SaveOpenContainer(bool closing);
    // Binds State().Vault to CurrentFile (taking its lock) when it is not yet.
    void BindVault();
    enum class TDiskAnswer { Write, Reload, Cancel };
    // Write when the file on disk is as it was read or written here, else the
    // user's answer to the question about the change.
    TDiskAnswer AskAboutDiskChange();
    // Reads the file again with the password of the open container.
    void ReloadFromDisk();
    // The notice line and the change-password page's offer for a compatible file.
    void ShowFileFormat();
    void ConnectListHandlers();
    void ConnectAddHandlers();
    // The two trees show one container: they are filled together once both
    // group pages stand, whichever of them was reached first.
    void FillGroupPages();
    bool FilterGroupEvent(QObject *watched, QEvent *event);
    int32_t CurrentGridAccount() const;
    void FocusAccountGrid();
    int32_t SelectedGroup3() const;
    // Asks message 2 (up) or 3 (down), then moves the group among its siblings.
    void MoveGroupStep(TGroupStep step);
    void ConnectEditorHandlers();
    // The timer that clears a value the editor copied.
    void ConnectClipboardTimer();
    bool FilterEditorEvent(QObject *watched, QEvent *event);
    bool EditorTabKey(QWidget *box, bool forward);
    QString m_clipboardCopy;        // the text this window put on the clipboard last
    bool m_reselectingList = false; // ShowAccountList selects the current group in TreeView1
    void FormCreate();
    void SetStayOnTop(bool on);
    void ShowPage(TPage page);
    // Builds the page if it is one built on first use.
    void EnsurePage(TPage page);
    QString SelectedGroupCaption() const;

    // Connects signal of sender to a method of the window, run under the
    // general error handler.
    template <typename Sender, typename Signal, typename F> void On(Sender *sender, Signal signal, F handler)
    {
        ::On(this, m_platform, m_state.gLang, sender, signal, handler);
    }

    TPlatform &m_platform;
    const QString m_configPath;
    TAppState m_state;
    TActivityWatch *m_watch = nullptr;
    TQtTranslation m_qtTranslation;
};
