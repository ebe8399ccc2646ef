// SPDX-License-Identifier: GPL-3.0-or-later
// The main menu, the header bar, the title bar and the navigation between the
// screens; what the window does when a container opens.

#include "MainForm.h"

#include "core/ops/GroupLookup.h"
#include "core/ops/GroupOps.h"
#include "core/session/Session.h"
#include "core/texts/Lang.h"
#include "core/texts/OwnTexts.h"
#include "gui/kit/HeaderPanel.h"
#include "gui/kit/Ui.h"
#include "gui/pages/bin/BinPage.h"
#include "gui/pages/editor/EditPage.h"
#include "gui/pages/groups/AddPage.h"
#include "gui/pages/list/ListPage.h"
#include "gui/pages/newfile/NewFilePage.h"
#include "gui/pages/open/OpenFilePage.h"
#include "gui/pages/report/ReportPage.h"
#include "gui/pages/system/SystemPage.h"
#include "gui/services/DataTransfer.h"
#include "gui/services/HelpPages.h"
#include "gui/services/Platform.h"
#include "gui/services/SaveFlow.h"

#include <QAction>
#include <QCoreApplication>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QToolButton>
#include <utility>

void TMainForm::CreateMenus()
{
    MainMenu1 = menuBar();
    MainMenu1->setObjectName(QStringLiteral("MainMenu1"));
    auto action = [this](QMenu *menu, const char *name) {
        QAction *a = menu->addAction(QString());
        a->setObjectName(QLatin1StringView(name));
        return a;
    };
    auto separator = [](QMenu *menu, const char *name) {
        QAction *a = menu->addSeparator();
        a->setObjectName(QLatin1StringView(name));
        return a;
    };
    auto submenu = [](QWidget *owner, const char *name) {
        auto *menu = new QMenu(owner);
        menu->setObjectName(QLatin1StringView(name));
        menu->menuAction()->setObjectName(QLatin1StringView(name) + QStringLiteral("Action"));
        return menu;
    };

    Menu1 = submenu(this, "Menu1");
    Item11 = action(Menu1, "Item11");
    Item12 = action(Menu1, "Item12");
    Item13 = action(Menu1, "Item13");
    N3 = separator(Menu1, "N3");
    Item14 = action(Menu1, "Item14");
    ImportMenuItem = action(Menu1, "ImportMenuItem");
    ExportDataMenuItem = action(Menu1, "ExportDataMenuItem");
    LockMenuItem = action(Menu1, "LockMenuItem");
    LockMenuItem->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_L));
    QuitSeparator = separator(Menu1, "QuitSeparator");
    QuitMenuItem = action(Menu1, "QuitMenuItem");
    QuitMenuItem->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));

    Menu2 = submenu(this, "Menu2");
    Item21 = action(Menu2, "Item21");
    Item22 = action(Menu2, "Item22");
    Item23 = action(Menu2, "Item23");
    ReportMenuItem = action(Menu2, "ReportMenuItem");

    Menu3 = submenu(this, "Menu3");
    Item31 = action(Menu3, "Item31");
    Item32 = action(Menu3, "Item32");
    N5 = separator(Menu3, "N5");
    Item34 = submenu(Menu3, "Item34");
    Menu3->addMenu(Item34);
    EnglishMenuItem = action(Item34, "EnglishMenuItem");
    EnglishMenuItem->setText(QStringLiteral("English"));  // untranslated: each language by its own name
    EnglishMenuItem->setCheckable(true);
    RussianMenuItem = action(Item34, "RussianMenuItem");
    RussianMenuItem->setText(QStringLiteral("Русский"));  // untranslated: each language by its own name
    RussianMenuItem->setCheckable(true);
    RussianMenuItem->setChecked(true);
    // The language follows the settings file; these items are never shown.
    N5->setVisible(false);
    Item34->menuAction()->setVisible(false);

    Menu4 = submenu(this, "Menu4");
    Item41 = action(Menu4, "Item41");
    Item42 = action(Menu4, "Item42");

    for (QMenu *menu : {Menu1, Menu2, Menu3, Menu4})
        MainMenu1->addMenu(menu);
    CreateKeyCommands();
}

void TMainForm::ConnectHandlers()
{
    // Every command that leaves the page shown asks about a profile being
    // edited first (Leaving); saving the container, the import, the export
    // of data and the help stay on the page.
    auto list = [this] { return Page<TListPage>(ListPage); };
    auto newAccount = Leaving([this] { Page<TAddPage>(AddPage)->ShowSelectGroup(); });
    auto accountList = Leaving([list] { list()->ShowAccountList(); });
    auto settingMode = Leaving([this] { SetSettingMode(); });
    auto aboutMode = Leaving([this] { SetAboutMode(); });
    On(Item11, &QAction::triggered, Leaving([this] { Page<TNewFilePage>(NewFilePage)->ShowNewFile(); }));
    On(Item12, &QAction::triggered, Leaving([this] { Page<TOpenFilePage>(OpenFilePage)->ShowOpenFile(); }));
    On(Item13, &QAction::triggered, [this] { SavePassFile(m_context); });
    On(Item14, &QAction::triggered, Leaving([this] { Page<TSystemPage>(SystemPage)->ShowExport(); }));
    On(ImportMenuItem, &QAction::triggered, [this] { ImportIntoSession(m_context); });
    On(ExportDataMenuItem, &QAction::triggered, [this] { ExportSessionData(m_context); });
    On(LockMenuItem, &QAction::triggered, [this] { LockContainer(); });
    // The way the window's close button goes: the closing save, which may keep the window open.
    On(QuitMenuItem, &QAction::triggered, [this] { close(); });
    On(Item21, &QAction::triggered, newAccount);
    On(Item22, &QAction::triggered, [this] { Item22Click(); });
    // Back from the editor's history is back to the profile, with nothing to ask.
    On(Item23, &QAction::triggered, [this, back = Leaving([this] { BackClick(); })] {
        if (!CloseHistory())
            back();
    });
    On(ReportMenuItem, &QAction::triggered, Leaving([this] { Page<TReportPage>(ReportPage)->ShowReport(); }));
    On(Item31, &QAction::triggered, Leaving([this] { ShowSet(TSettingSheet::Common); }));
    On(Item32, &QAction::triggered, Leaving([this] { ShowSet(TSettingSheet::Password); }));
    On(EnglishMenuItem, &QAction::triggered, [this] { EnglishMenuItemClick(); });
    On(RussianMenuItem, &QAction::triggered, [this] { RussianMenuItemClick(); });
    On(Item41, &QAction::triggered, [this] { Item41Click(); });
    On(Item42, &QAction::triggered, aboutMode);

    // Each header button and the icon to its left do the same.
    On(HeaderPanel->AccListMainButton, &QPushButton::clicked, accountList);
    On(HeaderPanel->Image23, &QToolButton::clicked, accountList);
    On(HeaderPanel->NewAccMainButton, &QPushButton::clicked, newAccount);
    On(HeaderPanel->Image24, &QToolButton::clicked, newAccount);
    On(HeaderPanel->SettingMainButton, &QPushButton::clicked, settingMode);
    On(HeaderPanel->Image25, &QToolButton::clicked, settingMode);
    On(HeaderPanel->AboutMainButton, &QPushButton::clicked, aboutMode);
    On(HeaderPanel->Image26, &QToolButton::clicked, aboutMode);
    On(Panel2->TitleImage, &QToolButton::clicked, [this, back = Leaving([this] { TitleImageClick(); })] {
        if (!CloseHistory())
            back();
    });

    ConnectKeyCommands();
    connect(m_session, &TSession::fileChanged, this, &TMainForm::ShowFileFormat);
    On(m_session, &TSession::opened, [this] { ShowOpenedContainer(); });
}

void TMainForm::ShowPage(QWidget *page)
{
    m_pages->setCurrentWidget(page);
}

bool TMainForm::IsShown(const QWidget *page) const
{
    return m_pages->currentWidget() == page;
}

void TMainForm::SetTitle(const QString &str, TBackIcon icon)
{
    Panel2->SetTitle(str, icon);
}

void TMainForm::SetTitleText(const QString &str)
{
    Panel2->TitlePanel->setText(str);
}

QWidget *TMainForm::TitlePanel() const
{
    return Panel2->TitlePanel;
}

void TMainForm::SetAboutMode()
{
    SetTitle(getCap(m_lang, Cap::AboutTitle), TBackIcon::Hidden);
    m_pages->Show(AboutPage);
}

void TMainForm::SetSettingMode()
{
    ShowSet(TSettingSheet::Common);
}

void TMainForm::ShowSet(TSettingSheet page)
{
    Page<TSettingPage>(SettingPage)->ShowSet(page);
}

void TMainForm::DisableMenu()
{
    SetMenusShown(false);
}

void TMainForm::EnableMenu()
{
    SetMenusShown(true);
}

void TMainForm::SetMenusShown(bool shown)
{
    m_menusEnabled = shown;
    for (QAction *item :
         {Item13, Item14, ImportMenuItem, ExportDataMenuItem, LockMenuItem, Menu2->menuAction(), Menu3->menuAction()})
        item->setVisible(shown);
    HeaderPanel->setEnabled(shown);
    if (auto *setting = m_pages->Built<TSettingPage>(SettingPage))
        setting->SetButtonsEnabled(shown);
    UpdateKeyCommands();
}

void TMainForm::Item22Click()
{
    // The profile is read afresh: a profile being edited is asked about first.
    if (m_session->CurAccountId() > 0) {
        if (LeaveEditor(TEditorSave::WithFile))
            Page<TEditPage>(EditPage)->SetEditMode(TEditMode::Edit);
    } else
        m_platform.Notice(getMsg(m_lang, Msg::NoAccountSelected));
}

void TMainForm::Item41Click()
{
    // Let the browser come in front of the window.
    SetStayOnTop(false);
    // Our own page, installed with the program; a failure of the desktop to
    // show it is not reported.
    const QString page = HelpPageFile(m_lang, HelpFolders(QCoreApplication::applicationDirPath()));
    if (page.isEmpty())
        m_platform.Notice(getText(m_lang, TText::HelpNotInstalled));
    else
        m_platform.OpenHelpPage(page);
}

void TMainForm::TitleImageClick()
{
    // The bin may have brought profiles back: the list is filled anew, the
    // profile restored last picked.
    const auto *bin = m_pages->Built<TBinPage>(BinPage);
    if (bin && IsShown(bin))
        Page<TListPage>(ListPage)->ShowSavedAccount();
    else
        Page<TListPage>(ListPage)->BackToList();
}

bool TMainForm::EditorIsEditing() const
{
    const auto *edit = m_pages->Built<TEditPage>(EditPage);
    return edit && IsShown(edit) && edit->EditLook();
}

void TMainForm::OfferFile(const QString &path)
{
    if (isMinimized())
        showNormal();
    raise();
    activateWindow();
    // A profile being edited keeps its input: the user saves or leaves first.
    if (path.isEmpty() || EditorIsEditing())
        return;
    Page<TOpenFilePage>(OpenFilePage)->OfferFile(path);
}

void TMainForm::ShowOpenedContainer()
{
    setWindowTitle(FileNameOnly(m_session->CurrentFile()) + QStringLiteral(" \u2013 ") + ProgramTitle());
    LockNotice->setVisible(false);
    EnableMenu();
    // The list is shown next: it is there to take the new trees as well.
    TListPage *list = Page<TListPage>(ListPage);
    m_session->NotifyGroupsChanged();
    // The container locked last comes back in the group it showed (the new
    // trees have selected their first node).
    if (!m_lockedFile.isEmpty()) {
        if (m_session->CurrentFile() == m_lockedFile && FindGroupIndex(m_session->Cont(), m_lockedGroup) >= 0)
            m_session->SetCurGroupId(m_lockedGroup);
        m_lockedFile.clear();
        m_lockedGroup = 0;
    }
    list->ShowAccountList();
    SecretLockChanged();
    // Groups the trees cannot show stay in the container; the user hears
    // of them once, when the file is opened.
    if (list->HiddenGroups() > 0)
        m_platform.Notice(getText(m_lang, TText::GroupsTooDeepShown).arg(list->HiddenGroups()).arg(MaxGroupDepth));
}

void TMainForm::ShowFileFormat()
{
    // The notice stays while a compatible file is open.
    FormatNotice->setVisible(!m_session->CurrentFile().isEmpty() && !m_session->CurrentFormat().IsStrong());
}
