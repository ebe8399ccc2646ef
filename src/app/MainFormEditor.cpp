// SPDX-License-Identifier: GPL-3.0-or-later
// The profile editor: view, edit and new profiles, saving a profile and a
// group template, and the handlers of the editor page.

#include "MainForm.h"
#include "ui/Ui.h"

#include "groups/AddPage.h"
#include "groups/GroupLookup.h"
#include "groups/GroupTreeWidget.h"
#include "profiles/AccountSave.h"
#include "profiles/EditPage.h"
#include "profiles/ListPage.h"
#include "settings/CommonPage.h"
#include "settings/Lang.h"
#include "settings/OwnTexts.h"
#include "ui/HeaderPanel.h"
#include "ui/PanelWidget.h"
#include "ui/ToolIconWidget.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTextCursor>
#include <QTimer>

#include <functional>

namespace {

// Passes the events of the widgets it watches to a function of the window.
class TEventHook : public QObject
{
public:
    using THandler = std::function<bool(QObject *, QEvent *)>;

    TEventHook(QObject *parent, THandler handler) : QObject(parent), m_handler(std::move(handler)) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override { return m_handler(watched, event); }

private:
    THandler m_handler;
};

// The note as the note box shows it: every stored line followed by a line
// break, so that reading the box back gives the same lines.
QString NoteBoxText(const QStringList &lines)
{
    QString text;
    for (const QString &line : lines)
        text += line + u'\n';
    return text;
}

// The page as the save and the template commands read it: the shown field
// rows from the top and the lines of the note box (also while the note row is
// hidden: the note box still holds the profile's note).
TAccountForm ReadAccountForm(const TEditPage &page, const TAppState &state)
{
    TAccountForm form;
    form.AccountId = state.CurAccountId;
    form.GroupId = state.CurGroupId;
    form.Name = page.EditText0->text();
    for (int row = 1; row <= state.LastRow - 1 && row <= TEditPage::FieldRows; ++row) {
        const TEditRow *r = page.Row(row);
        form.Rows.append(TFieldRow{r->EditCap->text(), r->EditText->text()});
    }
    form.NoteLines = NoteLinesFromText(page.EditText100->toPlainText());
    return form;
}

} // namespace

TAccount TMainForm::GetAccount(int32_t accountId) const
{
    return ::GetAccount(m_state.Cont, accountId);
}

void TMainForm::ShowAccountData(int32_t accountId)
{
    Edit->EditFormPanel->hide();
    ClearEditRows();
    const TAccountForm form = LoadAccountForm(m_state.Cont, accountId);
    SetBoxText(Edit->EditText0, form.Name);
    Edit->EditText100->setPlainText(NoteBoxText(form.NoteLines));
    Edit->EditText100->moveCursor(QTextCursor::Start);
    m_state.LastRow = 1;
    for (const TFieldRow &row : form.Rows) {
        if (m_state.LastRow > TEditPage::FieldRows)
            break;
        ShowEditRow(m_state.LastRow, row.Caption, row.Text);
        ++m_state.LastRow;
    }
    Edit->SetRowShown(TEditPage::NoteRow, Common->AlwaysShowNote());
    SortEditPanelRows();
    Edit->EditFormPanel->show();
}

void TMainForm::SetViewMode()
{
    Edit->SetEditLook(false);
    ShowAccountData(m_state.CurAccountId);
    UpdateEditFormHeight();
    SetTitle(GetGroupFullName(m_state.Cont, GetGroupIdFromAccount(m_state.Cont, m_state.CurAccountId)),
             TBackIcon::Shown);
    ShowPage(EditPage);
    Panel2->TitlePanel->setFocus(Qt::OtherFocusReason);
}

void TMainForm::SetEditMode(TEditMode mode)
{
    Edit->EditFormPanel->hide();
    Edit->SetEditLook(true);
    Edit->SetRowShown(0, true);
    if (mode == TEditMode::Edit) {
        ShowAccountData(m_state.CurAccountId);
        SetTitle(getCap(m_state.gLang, 79), TBackIcon::Shown);
    } else {
        ClearEditRows();
        m_state.LastRow = 1;
        const QStringList captions = GetNewAccountCaptions(m_state.Cont, m_state.CurGroupId,
                                                           Common->UseDefaultCaptions(), Common->DefaultCaptionsText());
        for (const QString &caption : captions) {
            if (m_state.LastRow > TEditPage::FieldRows)
                break;
            ShowEditRow(m_state.LastRow, caption, QString());
            ++m_state.LastRow;
        }
        // The title is the caller's (ShowNewAccount).
    }
    // The note row follows the option in both cases, a new profile included.
    Edit->SetRowShown(TEditPage::NoteRow, Common->AlwaysShowNote());
    SortEditPanelRows();
    ShowPage(EditPage);
    Edit->EditFormPanel->show();
    Edit->EditText0->setFocus(Qt::OtherFocusReason);
}

void TMainForm::ShowSelectGroup()
{
    SetTitle(getCap(m_state.gLang, 8), TBackIcon::Hidden);
    m_state.CurAccountId = 0;
    if (m_state.CurGroupId == 0)
        m_state.CurGroupId = RootGroupId;
    SelectNode(m_state.CurGroupId);
    // The label and CurGroupId follow the node that is selected now, also when
    // it was selected before or the group is gone.
    TreeView3Change(Add->TreeView3->currentItem());
    Add->EditGroupPanel->hide();
    ShowPage(AddPage);
}

void TMainForm::SpeedButton18Click()
{
    const int32_t groupId = TGroupTree::GroupId(Add->TreeView3->currentItem());
    m_state.CurGroupId = groupId == RootGroupId ? 0 : groupId;
    ShowNewAccount();
}

void TMainForm::ShowNewAccount()
{
    m_state.CurAccountId = 0;
    SetEditMode(TEditMode::New);
    SetTitle(getCap(m_state.gLang, 7) + QStringLiteral(" : ") + Add->SelectGroupLabel->text(), TBackIcon::Hidden);
}

void TMainForm::Image12Click()
{
    if (m_platform.Question(getMsg(m_state.gLang, Msg::SaveAccount)) == TPlatform::TAnswer::Yes)
        SaveAccountData();
}

void TMainForm::SaveAccountData()
{
    const TAccountSaveResult result = SaveAccountForm(m_state.Cont, ReadAccountForm(*Edit, m_state));
    if (result.Status == TAccountSaveStatus::EmptyName) {
        m_platform.Notice(getMsg(m_state.gLang, Msg::AccountNameEmpty));
        return;
    }
    m_state.CurAccountId = result.AccountId;
    m_state.CurGroupId = result.GroupId;
    SavePassFile();
    ShowAccountList();
    // Selecting the node runs the tree's handler, which refreshes the list.
    if (QTreeWidgetItem *node =
            GetNodeBySelIndex(List->TreeView1, m_state.CurGroupId > 0 ? m_state.CurGroupId : RootGroupId))
        List->TreeView1->setCurrentItem(node);
}

void TMainForm::Image10Click()
{
    if (m_platform.Question(getMsg(m_state.gLang, Msg::SaveTemplate)) == TPlatform::TAnswer::Yes)
        SaveProfileTemplate();
}

void TMainForm::SaveProfileTemplate()
{
    const TTemplateSaveResult result = ::SaveProfileTemplate(m_state.Cont, ReadAccountForm(*Edit, m_state));
    switch (result.Status) {
    case TTemplateSaveStatus::NoGroup:
        m_platform.Notice(getMsg(m_state.gLang, Msg::NoGroupSelected));
        break;
    case TTemplateSaveStatus::GroupNotFound:
        // The message tables have no text for it, and message 6 would report a
        // save that did not happen.
        m_platform.Notice(getText(m_state.gLang, TText::TemplateGroupGone));
        break;
    case TTemplateSaveStatus::Saved:
        if (SavePassFile())
            m_platform.Notice(getMsg(m_state.gLang, Msg::TemplateSaved));
        break;
    }
}

bool TMainForm::FilterEditorEvent(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
            return false;
        const bool backtab =
            key->key() == Qt::Key_Backtab || (key->key() == Qt::Key_Tab && (key->modifiers() & Qt::ShiftModifier));
        if (!backtab && key->key() != Qt::Key_Tab)
            return false;
        // The title takes the focus in view mode; elsewhere its Tab is the window's.
        if (watched == Panel2->TitlePanel && Main->currentIndex() != EditPage)
            return false;
        // The editor moves the focus itself, one step a press (auto-repeat
        // included), and only in edit mode; the toolkit's own Tab never runs here.
        if (Edit->EditLook())
            Guarded([&] { EditorTabKey(static_cast<QWidget *>(watched), !backtab); });
        return true;
    }
    if (event->type() == QEvent::MouseButtonDblClick) {
        for (int row = 1; row <= TEditPage::FieldRows; ++row) {
            if (watched == Edit->Row(row)->EditText) {
                Guarded([&] { EditTextAction(row); });
                return true;
            }
        }
    }
    return false;
}

void TMainForm::ConnectEditorHandlers()
{
    On(Edit->AddImage, &TToolImage::clicked, [this] { AddImageClick(); });
    On(Edit->Image12, &TToolImage::clicked, [this] { Image12Click(); });
    On(Edit->Image10, &TToolImage::clicked, [this] { Image10Click(); });
    On(Edit->Image6, &TToolImage::clicked, [this] { Image6Click(); });
    On(Edit->Image13, &TToolImage::clicked, [this] { Image13Click(); });
    On(Edit->Image14, &TToolImage::clicked, [this] { Image14Click(); });
    On(Edit->Image15, &TToolImage::clicked, [this] { Image15Click(); });
    for (int row = 1; row <= TEditPage::FieldRows; ++row)
        On(Edit->Row(row)->ImCap, &TToolImage::clicked, [this, row] { ShowRowMenu(row); });
    // The focus highlight and the row tool bar follow the focus on the page itself.

    // Tab and double clicks in the editor's boxes. The boxes go on receiving
    // events (hide, focus out) while the window is being destroyed: only key
    // presses and double clicks, which cannot come then, reach the window.
    auto *hook = new TEventHook(this, [this](QObject *watched, QEvent *event) {
        const QEvent::Type type = event->type();
        if (type != QEvent::KeyPress && type != QEvent::MouseButtonDblClick)
            return false;
        return FilterEditorEvent(watched, event);
    });
    for (int row = 0; row <= TEditPage::FieldRows; ++row) {
        const TEditRow *r = Edit->Row(row);
        if (row > 0)
            r->EditCap->installEventFilter(hook);
        r->EditText->installEventFilter(hook);
    }
    for (QWidget *widget : {static_cast<QWidget *>(Edit->EditText100), static_cast<QWidget *>(Edit->Panel13),
                            static_cast<QWidget *>(Panel2->TitlePanel)})
        widget->installEventFilter(hook);
}

void TMainForm::ConnectClipboardTimer()
{
    ClipboardTimer = new QTimer(this);
    ClipboardTimer->setObjectName(QStringLiteral("ClipboardTimer"));
    ClipboardTimer->setSingleShot(true);
    ClipboardTimer->setInterval(ClipboardClearDelay);
    On(ClipboardTimer, &QTimer::timeout, [this] { ClipboardTimerTimer(); });
}
