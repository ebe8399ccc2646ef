// SPDX-License-Identifier: GPL-3.0-or-later
// Screens, navigation and menus of the main window.

#include "AboutPage.h"
#include "HelpPages.h"
#include "MainForm.h"
#include "SettingPage.h"
#include "groups/GroupTreeWidget.h"
#include "profiles/AccountGridWidget.h"
#include "profiles/ListPage.h"
#include "settings/Lang.h"
#include "settings/OwnTexts.h"
#include "storage/NewFilePage.h"
#include "storage/OpenFilePage.h"
#include "storage/PasswordPage.h"
#include "ui/HeaderPanel.h"

#include <QAction>
#include <QCoreApplication>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

// Moves the main window between its pages and keeps title, menus and keyboard focus in step with
// them. A TPage value doubles as the page's index in the stack Main, and ShowPage runs EnsurePage
// first so that the page is obtained from its holder before it becomes current. The mode methods
// and BackToList set the title and then go through ShowPage, and focus is moved only after the
// switch.
void TMainForm::ShowPage(TPage page)
{
    EnsurePage(page);
    Main->setCurrentIndex(page);
}

// Calls Get() on the holder of the page. Values without a case, SettingPage among them, pass
// through untouched.
void TMainForm::EnsurePage(TPage page)
{
    switch (page) {
    case OpenFilePage:
        OpenFile.Get();
        break;
    case ListPage:
        List.Get();
        break;
    case AddPage:
        Add.Get();
        break;
    case EditPage:
        Edit.Get();
        break;
    case AboutPage:
        About.Get();
        break;
    case NewFilePage:
        NewFile.Get();
        break;
    case SystemPage:
        System.Get();
        break;
    default:
        break;
    }
}

void TMainForm::SetTitle(const QString &str, TBackIcon icon)
{
    Panel2->SetTitle(str, icon);
}

void TMainForm::SetAboutMode()
{
    SetTitle(getCap(m_state.gLang, 12), TBackIcon::Hidden);
    ShowPage(AboutPage);
}

void TMainForm::SetSettingMode()
{
    ShowSet(TSettingSheet::Common);
}

// TSettingSheet counts from 1 but the page control from 0: Common (1) becomes page 0, Password (2)
// page 1. Any other value changes nothing.
void TMainForm::ShowSet(TSettingSheet page)
{
    if (page == TSettingSheet::Common) {
        SetTitle(getCap(m_state.gLang, 9), TBackIcon::Hidden);
        Setting->SetCurrentPage(0);
        ShowPage(SettingPage);
    } else if (page == TSettingSheet::Password) {
        SetTitle(getCap(m_state.gLang, 10), TBackIcon::Hidden);
        Setting->SetCurrentPage(1);
        ShowPage(SettingPage);
        if (Password->Password21->isEnabled())
            Password->Password21->setFocus();
    }
}

// Empty when no node is current, and BackToList then shows an empty title.
QString TMainForm::SelectedGroupCaption() const
{
    const QTreeWidgetItem *node = List->TreeView1->currentItem();
    return node ? node->text(0) : QString();
}

void TMainForm::BackToList()
{
    SetTitle(SelectedGroupCaption(), TBackIcon::Hidden);
    ShowPage(ListPage);
    // Must follow ShowPage: isVisible is false for a grid whose page is not the current one, so
    // asked earlier it would miss the focus.
    if (List->AccountGrid->isVisible())
        List->AccountGrid->setFocus();
}

void TMainForm::DisableMenu()
{
    // Hiding a menu's menuAction takes the whole menu out of the bar. EnableMenu has to list the
    // same actions and controls, or something stays hidden or disabled.
    for (QAction *item : {Item13, Item14, Menu2->menuAction(), Menu3->menuAction()})
        item->setVisible(false);
    for (QWidget *control : {static_cast<QWidget *>(HeaderPanel), static_cast<QWidget *>(Setting->SetButton1),
                             static_cast<QWidget *>(Setting->SetButton2)})
        control->setEnabled(false);
}

void TMainForm::EnableMenu()
{
    for (QAction *item : {Item13, Item14, Menu2->menuAction(), Menu3->menuAction()})
        item->setVisible(true);
    for (QWidget *control : {static_cast<QWidget *>(HeaderPanel), static_cast<QWidget *>(Setting->SetButton1),
                             static_cast<QWidget *>(Setting->SetButton2)})
        control->setEnabled(true);
}

bool TMainForm::OpenUrl(const QString &url)
{
    return m_platform.OpenUrl(url);
}

void TMainForm::Item22Click()
{
    // An id of 0 or below counts as no account selected and gets a notice instead of the edit
    // form.
    if (m_state.CurAccountId > 0)
        SetEditMode(TEditMode::Edit);
    else
        m_platform.Notice(getMsg(m_state.gLang, Msg::NoAccountSelected));
}

void TMainForm::Item41Click()
{
    // Let the browser come in front of the window.
    SetStayOnTop(false);
    // Our own page, installed with the program; a failure of the desktop to
    // show it is not reported.
    const QString page = HelpPageFile(m_state.gLang, HelpFolders(QCoreApplication::applicationDirPath()));
    if (page.isEmpty())
        m_platform.Notice(getText(m_state.gLang, TText::HelpNotInstalled));
    else
        m_platform.OpenHelpPage(page);
}

void TMainForm::OpenFileButtonClick()
{
    ShowOpenFile();
    if (OpenFile->Password->isEnabled())
        OpenFile->Password->setFocus();
}

void TMainForm::CreateFileButtonClick()
{
    ShowNewFile();
    // ShowNewFile need not end on its page, so the current index is checked before the password
    // field is touched.
    if (Main->currentIndex() == NewFilePage && NewFile->Password1->isEnabled())
        NewFile->Password1->setFocus();
}

void TMainForm::TitleImageClick()
{
    BackToList();
}

void TMainForm::Timer3Timer()
{
    QLabel *label = List->GroupLabel;
    // Flips the label at each tick. isHidden reads the label's own flag, whereas isVisible would
    // also be false whenever another page covers the list, and the label would then stop
    // alternating.
    label->setVisible(label->isHidden());
}
