// SPDX-License-Identifier: GPL-3.0-or-later
// The window from the keyboard: the shortcuts of the menus and the commands
// of our own in the Accounts menu that act on the selected profile.

#include "MainForm.h"

#include "gui/services/SecretClipboard.h"

#include "core/ops/AccountSave.h"
#include "core/ops/FieldPick.h"
#include "core/ops/ProfileOps.h"
#include "core/ops/Totp.h"
#include "core/session/Session.h"
#include "core/texts/Lang.h"
#include "gui/pages/bin/BinPage.h"
#include "gui/pages/editor/EditPage.h"
#include "gui/pages/list/ListPage.h"
#include "gui/services/Platform.h"
#include "gui/services/SaveFlow.h"

#include <QAction>
#include <QKeySequence>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <utility>

namespace {

// The key that shows or hides a secret value in the editor, in the
// Accounts menu by its name.
const QString RevealSecretName = QStringLiteral("ItemRevealSecret");

} // namespace

// Fills the Accounts menu below its three table entries in the order of the calls, since each one
// appends to Menu2. Menu2 and Item21 to Item23 must exist by then. Only objects, names and keys
// are made here: SetKeyLang gives the texts, ConnectKeyCommands the handlers and UpdateKeyCommands
// the enabled state.
void TMainForm::CreateKeyCommands()
{
    // The window is the parent, so findChild on the window finds an entry by its object name.
    // Adding it to Menu2 places it and also makes its shortcut work.
    auto action = [this](const char *name, const QKeySequence &keys) {
        auto *a = new QAction(this);
        a->setObjectName(QLatin1StringView(name));
        a->setShortcut(keys);
        Menu2->addAction(a);
        return a;
    };
    N21 = Menu2->addSeparator();
    N21->setObjectName(QStringLiteral("N21"));
    ItemFind = action("ItemFind", QKeySequence::Find);
    ItemSave = action("ItemSave", QKeySequence::Save);
    // An empty key sequence: the menu entry exists but brings no shortcut of its own.
    ItemOpenAccount = action("ItemOpenAccount", QKeySequence());
    // A bare Delete as a shortcut would compete with text boxes and grids, which is why
    // UpdateKeyCommands enables this entry on the list alone.
    ItemDeleteAccount = action("ItemDeleteAccount", QKeySequence(Qt::Key_Delete));
    ItemCopyLogin = action("ItemCopyLogin", QKeySequence(Qt::CTRL | Qt::Key_B));
    ItemCopyPassword = action("ItemCopyPassword", QKeySequence(Qt::CTRL | Qt::Key_C));
    ItemOpenAddress = action("ItemOpenAddress", QKeySequence(Qt::CTRL | Qt::Key_U));
    ItemCopyOtp = action("ItemCopyOtp", QKeySequence(Qt::CTRL | Qt::Key_K));
    // No member keeps this action. The name must stay equal to RevealSecretName, because the other
    // methods look it up with findChild and use the result without a null check.
    action("ItemRevealSecret", QKeySequence(Qt::CTRL | Qt::Key_H));
    N22 = Menu2->addSeparator();
    N22->setObjectName(QStringLiteral("N22"));
    // The row commands take Alt, so that Alt+Delete removes a row while plain Delete stays with
    // the profile list, and the bare arrows keep moving the cursor.
    ItemAddRow = action("ItemAddRow", QKeySequence(Qt::ALT | Qt::Key_Insert));
    ItemDeleteRow = action("ItemDeleteRow", QKeySequence(Qt::ALT | Qt::Key_Delete));
    ItemRowUp = action("ItemRowUp", QKeySequence(Qt::ALT | Qt::Key_Up));
    ItemRowDown = action("ItemRowDown", QKeySequence(Qt::ALT | Qt::Key_Down));
    ItemGenerate = action("ItemGenerate", QKeySequence(Qt::CTRL | Qt::Key_G));
    ItemValueToName = action("ItemValueToName", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_A));
    ItemSaveTemplate = action("ItemSaveTemplate", QKeySequence(Qt::CTRL | Qt::Key_T));
    N23 = Menu2->addSeparator();
    N23->setObjectName(QStringLiteral("N23"));
    ItemHistory = action("ItemHistory", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_H));
    ItemBin = action("ItemBin", QKeySequence());

    // The entries the menu tables name keep their texts; their keys show
    // beside them.
    Item21->setShortcut(QKeySequence::New);
    Item22->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_E));
    Item23->setShortcut(QKeySequence(Qt::Key_Escape));

    // F10 opens the menu bar, from where the arrows lead through every menu.
    MenuKey = new QAction(this);
    MenuKey->setObjectName(QStringLiteral("MenuKey"));
    MenuKey->setShortcut(QKeySequence(Qt::Key_F10));
    // A parent alone does not make a shortcut work; the action must be added to a widget. It
    // belongs to no menu and UpdateKeyCommands leaves it out, so F10 does not depend on an open
    // container there.
    addAction(MenuKey);
}

// Needs the actions and m_pages to exist. Find and the bin go through Leaving because they switch
// away from the editor; the other commands act on the page shown, or test the page themselves when
// they run.
void TMainForm::ConnectKeyCommands()
{
    // When LeaveEditor returns false, the handler does not run: the editor stays with its input
    // and the find box gets no focus.
    On(ItemFind, &QAction::triggered, Leaving([this] { Page<TListPage>(ListPage)->FocusFind(); }));
    On(ItemSave, &QAction::triggered, [this] { SaveClick(); });
    On(ItemOpenAccount, &QAction::triggered, [this] { OpenAccountClick(); });
    On(ItemDeleteAccount, &QAction::triggered, [this] { DeleteAccountClick(); });
    On(ItemCopyLogin, &QAction::triggered, [this] { CopyLoginClick(); });
    On(ItemCopyPassword, &QAction::triggered, [this] { CopyPasswordClick(); });
    On(ItemOpenAddress, &QAction::triggered, [this] { OpenAddressClick(); });
    On(ItemCopyOtp, &QAction::triggered, [this] { CopyOtpClick(); });
    // In the editor, viewing or editing.
    On(findChild<QAction *>(RevealSecretName), &QAction::triggered, [this] {
        // Built, unlike Page, does not create the page, so pressing the key before the editor's
        // first use does nothing and builds nothing.
        auto *edit = m_pages->Built<TEditPage>(EditPage);
        if (m_menusEnabled && edit && IsShown(edit))
            edit->RevealClick();
    });
    On(ItemAddRow, &QAction::triggered, [this] { OnEditor(&TEditPage::AddImageClick); });
    On(ItemDeleteRow, &QAction::triggered, [this] { OnEditor(&TEditPage::Image15Click); });
    On(ItemRowUp, &QAction::triggered, [this] { OnEditor(&TEditPage::Image13Click); });
    On(ItemRowDown, &QAction::triggered, [this] { OnEditor(&TEditPage::Image14Click); });
    On(ItemGenerate, &QAction::triggered, [this] { OnEditor(&TEditPage::Image6Click); });
    On(ItemValueToName, &QAction::triggered, [this] { OnEditor(&TEditPage::ValueToNameClick); });
    On(ItemSaveTemplate, &QAction::triggered, [this] { OnEditor(&TEditPage::Image10Click); });
    On(ItemHistory, &QAction::triggered, [this] { HistoryKeyClick(); });
    On(ItemBin, &QAction::triggered, Leaving([this] { Page<TBinPage>(BinPage)->ShowBin(); }));
    On(MenuKey, &QAction::triggered, [this] {
        for (QAction *menu : MainMenu1->actions()) {
            // Hidden or disabled menus are passed over, so the highlight lands on the first one
            // that can be opened. With none left, the key does nothing.
            if (menu->isVisible() && menu->isEnabled()) {
                MainMenu1->setFocus(Qt::ShortcutFocusReason);
                MainMenu1->setActiveAction(menu);
                return;
            }
        }
    });
    connect(m_pages, &QStackedWidget::currentChanged, this, &TMainForm::UpdateKeyCommands);
    // m_menusEnabled can change while the same page stays shown, which currentChanged does not
    // report; refreshing here keeps the entries right whenever the menu opens.
    connect(Menu2, &QMenu::aboutToShow, this, &TMainForm::UpdateKeyCommands);
}

// Sets texts only, so it can run again at each change of language without touching keys or
// connections. It must come after CreateKeyCommands, as every pointer is used unchecked.
void TMainForm::SetKeyLang(const QString &lang)
{
    ItemFind->setText(getText(lang, TText::MenuFind));
    ItemSave->setText(getText(lang, TText::MenuSave));
    ItemOpenAccount->setText(getText(lang, TText::MenuOpenAccount));
    ItemDeleteAccount->setText(getText(lang, TText::MenuDeleteAccount));
    ItemCopyLogin->setText(getText(lang, TText::MenuCopyLogin));
    ItemCopyPassword->setText(getText(lang, TText::MenuCopyPassword));
    ItemCopyOtp->setText(getText(lang, TText::MenuCopyOtp));
    findChild<QAction *>(RevealSecretName)->setText(getText(lang, TText::MenuRevealSecret));
    ItemOpenAddress->setText(getText(lang, TText::MenuOpenAddress));
    ItemAddRow->setText(getText(lang, TText::MenuAddRow));
    ItemDeleteRow->setText(getText(lang, TText::MenuDeleteRow));
    ItemRowUp->setText(getText(lang, TText::MenuRowUp));
    ItemRowDown->setText(getText(lang, TText::MenuRowDown));
    ItemGenerate->setText(getText(lang, TText::MenuGenerate));
    ItemValueToName->setText(getText(lang, TText::MenuValueToName));
    ItemSaveTemplate->setText(getText(lang, TText::MenuSaveTemplate));
    ItemHistory->setText(getText(lang, TText::MenuHistory));
    ItemBin->setText(getText(lang, TText::MenuBin));
}

// A disabled action does not trigger its shortcut, so this decides which keys the window takes.
// With a container open and the editor shown, for example, Ctrl+B stays enabled while Delete is
// off and goes to the focused control.
void TMainForm::UpdateKeyCommands()
{
    // The editor changes between its looks without a change of page: the
    // commands that depend on the look ask at the moment they run
    // (KeyAccount, OnEditor). Open and Delete act on the list alone, so that
    // elsewhere the keys reach the control that has the focus.
    const auto *list = m_pages->Built<TListPage>(ListPage);
    // A list page not built yet counts as not shown. m_menusEnabled is part of the test, so Open
    // and Delete also go off when the menus are disabled.
    const bool onList = m_menusEnabled && list && IsShown(list);
    for (QAction *item : {Item21, Item22, Item23, ItemFind, ItemSave, ItemCopyLogin, ItemCopyPassword, ItemOpenAddress,
                          ItemAddRow, ItemDeleteRow, ItemRowUp, ItemRowDown, ItemGenerate, ItemValueToName,
                          ItemSaveTemplate, ItemCopyOtp, ItemHistory, ItemBin})
        item->setEnabled(m_menusEnabled);
    findChild<QAction *>(RevealSecretName)->setEnabled(m_menusEnabled);
    ItemOpenAccount->setEnabled(onList);
    ItemDeleteAccount->setEnabled(onList);
}

// Takes any editor method without arguments or result. EditorIsEditing is asked first on purpose:
// Page would build the editor if it were missing, and the short circuit prevents that when nothing
// is being edited.
void TMainForm::OnEditor(void (TEditPage::*command)())
{
    // The rows' commands wait while the history stands in their place.
    if (!EditorIsEditing() || Page<TEditPage>(EditPage)->HistoryShown())
        return;
    (Page<TEditPage>(EditPage)->*command)();
}

// The common gate of the copy and address commands; callers treat a result of 0 or less as nothing
// to do and stay silent. In the editor's edit look it gives 0, so these commands do not act on the
// stored profile while its fields are being changed.
int32_t TMainForm::KeyAccount() const
{
    // The editor's look can change without a change of page: asked anew.
    const auto *list = m_pages->Built<TListPage>(ListPage);
    const auto *edit = m_pages->Built<TEditPage>(EditPage);
    const bool onList = list && IsShown(list);
    const bool viewing = edit && IsShown(edit) && !edit->EditLook();
    if (!m_menusEnabled || !(onList || viewing))
        return 0;
    return m_session->CurAccountId();
}

// Takes the same path as a double click in the grid. It does not test the page itself; the menu
// entry is enabled only while the list is shown.
void TMainForm::OpenAccountClick()
{
    Page<TListPage>(ListPage)->AccountGridDblClick();
}

void TMainForm::DeleteAccountClick()
{
    auto *list = Page<TListPage>(ListPage);
    // Tested again at the moment of running, since this public method can be called without going
    // through the menu entry and its enabled state.
    if (IsShown(list))
        list->Image9Click();
}

void TMainForm::CopyFieldOfRole(TFieldRole role)
{
    const int32_t accountId = KeyAccount();
    if (accountId <= 0)
        return;
    const TAccountData *field = FieldOfRole(m_session->Cont(), accountId, role);
    // The two notices differ: a missing field can only be named by its role, while an empty one is
    // named by its own caption. Either way the clipboard keeps what it held.
    if (!field) {
        m_platform.Notice(getText(m_lang, TText::CliNoField).arg(RoleCaption(m_lang, role)));
        return;
    }
    if (field->Text.isEmpty()) {
        m_platform.Notice(getText(m_lang, TText::CliFieldEmpty).arg(field->Caption));
        return;
    }
    m_clipboard->Copy(field->Text);
}

void TMainForm::CopyLoginClick()
{
    CopyFieldOfRole(TFieldRole::Login);
}

void TMainForm::CopyPasswordClick()
{
    CopyFieldOfRole(TFieldRole::Password);
}

void TMainForm::CopyOtpClick()
{
    const int32_t accountId = KeyAccount();
    if (accountId <= 0)
        return;
    const TCont &cont = m_session->Cont();
    const TOtpField field = OtpFieldOfAccount(cont, accountId);
    if (field.Kind == TOtpKind::None) {
        m_platform.Notice(getText(m_lang, TText::CliNoOtp).arg(LoadAccountForm(cont, accountId).Name));
        return;
    }
    if (field.Kind == TOtpKind::Malformed) {
        m_platform.Notice(OtpErrorText(m_lang, field));
        return;
    }
    // Cleared later as a copied password is.
    m_clipboard->Copy(OtpCodeAt(field.Params, m_platform.Now().toSecsSinceEpoch()).Code);
}

void TMainForm::OpenAddressClick()
{
    const int32_t accountId = KeyAccount();
    if (accountId <= 0)
        return;
    const QString address = AddressOfAccount(m_session->Cont(), accountId);
    // One notice covers every case without an address, and OpenUrl is not reached with an empty
    // string.
    if (address.isEmpty()) {
        m_platform.Notice(getText(m_lang, TText::CliNoField).arg(RoleCaption(m_lang, TFieldRole::Address)));
        return;
    }
    m_platform.OpenUrl(address);
}

void TMainForm::SaveClick()
{
    // Input still in the editor is not yet in the container, so saving the file directly would
    // leave it out; the editor's own save handles this case.
    if (EditorIsEditing())
        Page<TEditPage>(EditPage)->Image12Click();
    else
        SavePassFile(m_context);
}

// On the list, Escape works in two steps: with text in the find box the first press empties it,
// and the next one calls ShowAccountList. LeaveEditor is not called here, so unsaved input has to
// be settled before this runs.
void TMainForm::BackClick()
{
    auto *list = Page<TListPage>(ListPage);
    if (IsShown(list) && !list->FindEdit->text().isEmpty())
        list->ClearFind();
    else
        list->ShowAccountList();
}

// While the editor is shown, in either look, the request goes straight to it. Past that branch
// KeyAccount can be positive only on the list, so no profile being edited is replaced below.
void TMainForm::HistoryKeyClick()
{
    auto *edit = m_pages->Built<TEditPage>(EditPage);
    if (m_menusEnabled && edit && IsShown(edit)) {
        edit->HistoryClick();
        return;
    }
    // From the list: the profile viewed, with its history in front.
    if (KeyAccount() <= 0)
        return;
    edit = Page<TEditPage>(EditPage);
    // The view of the current profile has to come first, because HistoryClick works on the profile
    // the editor shows.
    edit->SetViewMode();
    edit->HistoryClick();
}

// The result tells the caller whether a history was closed, so that one step back can end at the
// profile instead of going on to the list.
bool TMainForm::CloseHistory()
{
    auto *edit = m_pages->Built<TEditPage>(EditPage);
    if (!edit || !IsShown(edit) || !edit->HistoryShown())
        return false;
    edit->HideHistory();
    return true;
}
