// SPDX-License-Identifier: GPL-3.0-or-later
// The editor page: its controls, view, edit and new profiles, saving a profile
// and a group template, the row commands and the keys of the editor. The field
// actions are in EditPageActions.cpp.

#include "EditPage.h"

#include "gui/services/SecretClipboard.h"

#include "core/ops/AccountSave.h"
#include "core/ops/GroupLookup.h"
#include "core/ops/HistoryBin.h"
#include "gui/pages/editor/HistoryView.h"
#include "gui/pages/editor/OtpBadge.h"
#include "gui/pages/editor/OtpQrView.h"
#include "gui/pages/editor/OtpSetupDialog.h"
#include "core/session/Session.h"
#include "core/texts/Lang.h"
#include "core/texts/OwnTexts.h"
#include "gui/kit/PanelWidget.h"
#include "gui/kit/ToolIconWidget.h"
#include "gui/kit/Ui.h"
#include "gui/services/SaveFlow.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include <functional>
#include <utility>

namespace {

constexpr int ToolBarHeight = 32;
constexpr int ToolBarGap = 15;
constexpr int RowBarWidth = 262;
constexpr int Panel13Width = 284;
constexpr int HistoryBarHeight = 40;

// Passes the events of the widgets it watches to a function of the page.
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

} // namespace

TEditPage::TEditPage(const TPageContext &context, QWidget *parent) : TPage(parent), m_context(context)
{
    BuildControls();
    ConnectHandlers();
    // Nothing of a container that went (replaced or locked away) stays in the rows.
    connect(&m_context.Session, &TSession::replaced, this, [this] {
        EditFormPanel->ClearEditRows();
        ShowFace(false);
    });
}

void TEditPage::BuildControls()
{
    setObjectName(QStringLiteral("Edit"));
    SetBackground(this, Qt::white);

    // Tool bar: the page's commands at the left, the row tool bar after them.
    Panel3 = new TFlatPanel(this, Qt::white);
    Panel3->setObjectName(QStringLiteral("Panel3"));
    Panel3->setFixedHeight(ToolBarHeight);
    Image12 = NewToolImage(Panel3, "Image12", TToolIcon::SaveAccount, 16, 16);
    AddImage = NewToolImage(Panel3, "AddImage", TToolIcon::AddRow, 48, 16);
    Image10 = NewToolImage(Panel3, "Image10", TToolIcon::SaveTemplate, 80, 16);
    PanelAct = new TFlatPanel(Panel3, Qt::white);
    PanelAct->setObjectName(QStringLiteral("PanelAct"));
    PanelAct->setGeometry(112, 16, RowBarWidth, 16);
    Image6 = NewToolImage(PanelAct, "Image6", TToolIcon::GeneratePassword, 0, 0);
    Image13 = NewToolImage(PanelAct, "Image13", TToolIcon::MoveUp, 32, 0);
    Image14 = NewToolImage(PanelAct, "Image14", TToolIcon::MoveDown, 64, 0);
    Image15 = NewToolImage(PanelAct, "Image15", TToolIcon::DeleteRow, 96, 0);
    PanelAct->hide();
    Panel13 = new TFlatPanel(Panel3, Qt::white);
    Panel13->setObjectName(QStringLiteral("Panel13"));
    Panel13->setFocusPolicy(Qt::NoFocus);
    Panel3->installEventFilter(this);

    EditFormPanel = new TEditRows(m_context.Options);
    EditCap0 = EditFormPanel->EditCap0;
    EditText0 = EditFormPanel->EditText0;
    EditCap100 = EditFormPanel->EditCap100;
    EditText100 = EditFormPanel->EditText100;

    ScrollBox1 = new QScrollArea(this);
    ScrollBox1->setObjectName(QStringLiteral("ScrollBox1"));
    ScrollBox1->setFrameShape(QFrame::NoFrame);
    ScrollBox1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ScrollBox1->setWidgetResizable(true);
    ScrollBox1->setWidget(EditFormPanel);
    // The editor moves the focus itself; the scroll box is no stop of the Tab key.
    ScrollBox1->setFocusPolicy(Qt::NoFocus);
    SetBackground(ScrollBox1->viewport(), Qt::white);

    // Below the rows, the way to the profile's earlier versions.
    HistoryBar = new TFlatPanel(this, Qt::white);
    HistoryBar->setObjectName(QStringLiteral("HistoryBar"));
    HistoryBar->setFixedHeight(HistoryBarHeight);
    auto *barLayout = new QHBoxLayout(HistoryBar);
    barLayout->setContentsMargins(15, 4, 15, 6);
    barLayout->addStretch(1);
    HistoryButton = new QPushButton(HistoryBar);
    HistoryButton->setObjectName(QStringLiteral("HistoryButton"));
    HistoryButton->setFont(DefaultFont());
    HistoryButton->setCursor(Qt::PointingHandCursor);
    HistoryButton->setFocusPolicy(Qt::NoFocus);
    HistoryButton->hide();
    barLayout->addWidget(HistoryButton);
    HistoryPanel = new THistoryView(m_context, this);
    HistoryPanel->hide();

    auto *pageLayout = new QVBoxLayout(this);
    pageLayout->setContentsMargins(0, 0, 0, 0);
    pageLayout->setSpacing(0);
    pageLayout->addWidget(Panel3);
    pageLayout->addSpacing(ToolBarGap);
    pageLayout->addWidget(ScrollBox1, 1);
    pageLayout->addWidget(HistoryBar);
    pageLayout->addWidget(HistoryPanel, 1);

    OtpBadge = new TOtpBadge(m_context, this);
    OtpSetupButton = NewOtpSetupButton(Panel3, 112 + RowBarWidth + 16, 16);
    OtpQrView = new TOtpQrView(m_context, *EditFormPanel, *OtpBadge, this);

    SetEditLook(true);
}

void TEditPage::ConnectHandlers()
{
    const TPageContext &c = m_context;
    c.On(this, Image12, &TToolImage::clicked, [this] { Image12Click(); });
    c.On(this, AddImage, &TToolImage::clicked, [this] { AddImageClick(); });
    c.On(this, Image10, &TToolImage::clicked, [this] { Image10Click(); });
    c.On(this, Image6, &TToolImage::clicked, [this] { Image6Click(); });
    c.On(this, Image13, &TToolImage::clicked, [this] { Image13Click(); });
    c.On(this, Image14, &TToolImage::clicked, [this] { Image14Click(); });
    c.On(this, Image15, &TToolImage::clicked, [this] { Image15Click(); });
    for (int row = 1; row <= FieldRows; ++row)
        c.On(this, Row(row)->ImCap, &TToolImage::clicked, [this, row] { ShowRowMenu(row); });
    c.On(this, HistoryButton, &QPushButton::clicked, [this] { HistoryClick(); });
    c.On(this, HistoryPanel, &THistoryView::backRequested, [this] { HideHistory(); });
    connect(HistoryPanel, &THistoryView::restoreRequested, this,
            [this](qsizetype version) { m_context.Guarded([&] { RestoreVersion(version); }); });
    connect(OtpBadge, &TOtpBadge::copyRequested, this,
            [this](const QString &code) { m_context.Guarded([&] { m_context.Clipboard.Copy(code); }); });
    c.On(this, OtpSetupButton, &TToolImage::clicked, [this] { OtpSetupClick(); });
    c.On(this, OtpBadge, &TOtpBadge::qrRequested, [this] { OtpQrView->ShowClick(); });
    // The row tool bar shows while a field row has the focus.
    connect(EditFormPanel, &TEditRows::focusMoved, PanelAct, [this](int row) { PanelAct->setVisible(row > 0); });

    // Tab and double clicks in the editor's boxes. The boxes go on receiving
    // events (hide, focus out) while the window is being destroyed: only key
    // presses and double clicks, which cannot come then, reach the page.
    auto *hook = new TEventHook(this, [this](QObject *watched, QEvent *event) {
        const QEvent::Type type = event->type();
        if (type != QEvent::KeyPress && type != QEvent::MouseButtonDblClick)
            return false;
        return FilterEditorEvent(watched, event);
    });
    for (int row = 0; row <= FieldRows; ++row) {
        const TEditRow *r = Row(row);
        if (row > 0)
            r->EditCap->installEventFilter(hook);
        r->EditText->installEventFilter(hook);
    }
    for (QWidget *widget : {static_cast<QWidget *>(EditText100), static_cast<QWidget *>(Panel13), c.Host.TitlePanel()})
        widget->installEventFilter(hook);
}

void TEditPage::SetLang(const QString &lang)
{
    EditCap0->setText(getCap(lang, Cap::AccountName));
    EditCap100->setText(getCap(lang, Cap::Notes));
    EditCap0->setAccessibleName(getCap(lang, Cap::AccountName));
    EditCap100->setAccessibleName(getCap(lang, Cap::Notes));
    EditText0->setAccessibleName(getCap(lang, Cap::AccountName));
    EditText100->setAccessibleName(getCap(lang, Cap::Notes));
    SetHint(Image12, getCap(lang, Cap::SaveAccount));
    SetHint(AddImage, getCap(lang, Cap::AddRow));
    SetHint(Image10, getCap(lang, Cap::SaveTemplate));
    SetHint(Image6, getCap(lang, Cap::GeneratePassword));
    SetHint(Image13, getCap(lang, Cap::MoveRowUp));
    SetHint(Image14, getCap(lang, Cap::MoveRowDown));
    SetHint(Image15, getCap(lang, Cap::DeleteRow));
    // The caption buttons have no hint of their own; a screen reader names
    // them by what they do.
    for (int row = 1; row <= FieldRows; ++row)
        Row(row)->ImCap->setAccessibleName(getText(lang, TText::AccessAddValueToName));
    EditFormPanel->SetLang(lang);
    OtpBadge->SetLang(lang);
    HistoryButton->setText(getText(lang, TText::HistoryButton));
    HistoryButton->setToolTip(getText(lang, TText::HistoryHint));
    HistoryPanel->SetLang(lang);
    SetHint(OtpSetupButton, getText(lang, TText::OtpSetupHint));
    OtpQrView->SetLang(lang);
}

void TEditPage::SetEditLook(bool edit)
{
    Panel3->setVisible(edit && !HistoryShown());
    EditFormPanel->SetEditLook(edit);
}

bool TEditPage::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Panel3 && event->type() == QEvent::Resize)
        Panel13->setGeometry(Panel3->width() - Panel13Width, 0, Panel13Width, Panel3->height());
    return TPage::eventFilter(watched, event);
}

bool TEditPage::FilterEditorEvent(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // A box that shows dots copies nothing itself: its selection is
        // copied as the double click copies a value.
        auto *box = qobject_cast<QLineEdit *>(watched);
        if (key->matches(QKeySequence::Copy) && box && box->echoMode() != QLineEdit::Normal) {
            if (box->hasSelectedText())
                m_context.Guarded([&] { m_context.Clipboard.Copy(box->selectedText()); });
            return true;
        }
        if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
            return false;
        const bool backtab =
            key->key() == Qt::Key_Backtab || (key->key() == Qt::Key_Tab && (key->modifiers() & Qt::ShiftModifier));
        if (!backtab && key->key() != Qt::Key_Tab)
            return false;
        // The title takes the focus in view mode; elsewhere its Tab is the window's.
        if (watched == m_context.Host.TitlePanel() && !m_context.Host.IsShown(this))
            return false;
        // The editor moves the focus itself, one step a press (auto-repeat
        // included), and only in edit mode; the toolkit's own Tab never runs here.
        if (EditLook()) {
            m_context.Guarded([&] {
                if (QWidget *target = EditFormPanel->EditorTabKey(static_cast<QWidget *>(watched), !backtab))
                    EditFormPanel->EnsureRowVisible(ScrollBox1, target);
            });
        }
        return true;
    }
    if (event->type() == QEvent::MouseButtonDblClick) {
        for (int row = 1; row <= FieldRows; ++row) {
            if (watched == Row(row)->EditText) {
                m_context.Guarded([&] { EditTextAction(row); });
                return true;
            }
        }
    }
    return false;
}

void TEditPage::ShowAccountData(int32_t accountId)
{
    EditFormPanel->hide();
    EditFormPanel->ShowForm(LoadAccountForm(m_context.Session.Cont(), accountId));
    EditFormPanel->SetRowShown(NoteRow, m_context.Options.Set6);
    EditFormPanel->SortEditPanelRows();
    EditFormPanel->show();
}

void TEditPage::SetViewMode()
{
    const TSession &session = m_context.Session;
    ShowFace(false);
    SetEditLook(false);
    ShowAccountData(session.CurAccountId());
    EditFormPanel->UpdateEditFormHeight();
    OtpBadge->Follow(*EditFormPanel);
    SetLookTitle();
    UpdateHistoryButton();
    m_context.Host.ShowPage(this);
    m_context.Host.TitlePanel()->setFocus(Qt::OtherFocusReason);
}

void TEditPage::SetEditMode(TEditMode mode)
{
    const TSession &session = m_context.Session;
    const TSettings &options = m_context.Options;
    EditFormPanel->hide();
    OtpBadge->Detach();
    ShowFace(false);
    SetEditLook(true);
    EditFormPanel->SetRowShown(0, true);
    m_newCaptions.clear();
    if (mode == TEditMode::Edit) {
        ShowAccountData(session.CurAccountId());
        SetLookTitle();
    } else {
        m_newCaptions = GetNewAccountCaptions(session.Cont(), session.CurGroupId(), options.Set3, options.Set3Edit1);
        EditFormPanel->ShowCaptions(m_newCaptions);
        // The title is the caller's (ShowNewAccount).
    }
    // The note row follows the option in both cases, a new profile included.
    EditFormPanel->SetRowShown(NoteRow, options.Set6);
    EditFormPanel->SortEditPanelRows();
    UpdateHistoryButton();
    m_context.Host.ShowPage(this);
    EditFormPanel->show();
    EditText0->setFocus(Qt::OtherFocusReason);
}

void TEditPage::ShowNewAccount(const QString &groupCaption)
{
    m_context.Session.SetCurAccountId(0);
    SetEditMode(TEditMode::New);
    m_context.Host.SetTitle(getCap(m_context.Lang, Cap::NewAccountTitle) + QStringLiteral(" : ") + groupCaption,
                            TBackIcon::Hidden);
}

TAccountForm TEditPage::ReadAccountForm() const
{
    TAccountForm form = EditFormPanel->ReadForm();
    form.AccountId = m_context.Session.CurAccountId();
    form.GroupId = m_context.Session.CurGroupId();
    return form;
}

void TEditPage::Image12Click()
{
    if (m_context.Platform.Question(getMsg(m_context.Lang, Msg::SaveAccount)) == TPlatform::TAnswer::Yes)
        SaveAccountData();
}

bool TEditPage::HasUnsavedChanges() const
{
    if (!EditLook() || !m_context.Host.IsShown(this))
        return false;
    return AccountFormChanged(m_context.Session.Cont(), ReadAccountForm(), m_newCaptions);
}

bool TEditPage::KeepInContainer(bool showRefusal)
{
    TSession &session = m_context.Session;
    const TAccountSaveResult result = SaveAccountForm(session.Vault(), ReadAccountForm());
    if (result.Status == TAccountSaveStatus::EmptyName) {
        if (showRefusal)
            m_context.Platform.Notice(getMsg(m_context.Lang, Msg::AccountNameEmpty));
        return false;
    }
    session.SetCurAccountId(result.AccountId);
    session.SetCurGroupId(result.GroupId);
    // From now on the page shows a profile the container holds.
    m_newCaptions.clear();
    UpdateHistoryButton();
    return true;
}

bool TEditPage::SaveAccountData()
{
    if (!KeepInContainer(true))
        return false;
    SavePassFile(m_context);
    emit accountSaved();
    return true;
}

void TEditPage::Image10Click()
{
    if (m_context.Platform.Question(getMsg(m_context.Lang, Msg::SaveTemplate)) == TPlatform::TAnswer::Yes)
        SaveProfileTemplate();
}

void TEditPage::SaveProfileTemplate()
{
    TSession &session = m_context.Session;
    const TTemplateSaveResult result = ::SaveProfileTemplate(session.Vault(), ReadAccountForm());
    switch (result.Status) {
    case TTemplateSaveStatus::NoGroup:
        m_context.Platform.Notice(getMsg(m_context.Lang, Msg::NoGroupSelected));
        break;
    case TTemplateSaveStatus::GroupNotFound:
        // The message tables have no text for it, and message 6 would report a
        // save that did not happen.
        m_context.Platform.Notice(getText(m_context.Lang, TText::TemplateGroupGone));
        break;
    case TTemplateSaveStatus::Saved:
        if (SavePassFile(m_context))
            m_context.Platform.Notice(getMsg(m_context.Lang, Msg::TemplateSaved));
        break;
    }
}

void TEditPage::AddImageClick()
{
    EditFormPanel->AddRow();
}

void TEditPage::OtpSetupClick()
{
    RunOtpSetup(m_context, *EditFormPanel);
}

void TEditPage::RevealClick()
{
    if (HistoryShown()) {
        HistoryPanel->RevealClick();
        return;
    }
    int row = GetRowFocusId();
    if (!EditFormPanel->IsSecretRow(row))
        row = EditFormPanel->FirstSecretRow();
    EditFormPanel->SetRevealed(row, !EditFormPanel->Revealed(row));
}

void TEditPage::Image13Click()
{
    EditFormPanel->UpEditRow(GetRowFocusId());
}

void TEditPage::Image14Click()
{
    EditFormPanel->DownEditRow(GetRowFocusId());
}

void TEditPage::Image15Click()
{
    EditFormPanel->DelEditRow(GetRowFocusId());
    // No row keeps the focus, so the row tool bar goes.
    Panel13->setFocus(Qt::OtherFocusReason);
}

void TEditPage::SetLookTitle()
{
    const TSession &session = m_context.Session;
    if (EditLook())
        m_context.Host.SetTitle(getCap(m_context.Lang, Cap::EditingAccount), TBackIcon::Shown);
    else
        m_context.Host.SetTitle(
            GetGroupFullName(session.Cont(), GetGroupIdFromAccount(session.Cont(), session.CurAccountId())),
            TBackIcon::Shown);
}

void TEditPage::UpdateHistoryButton()
{
    HistoryButton->setVisible(m_context.Session.Vault().IsLiveProfile(m_context.Session.CurAccountId()));
}

void TEditPage::ShowFace(bool history)
{
    if (!history)
        HistoryPanel->Clear();
    HistoryPanel->setVisible(history);
    Panel3->setVisible(!history && EditLook());
    ScrollBox1->setVisible(!history);
    HistoryBar->setVisible(!history);
}

bool TEditPage::HistoryShown() const
{
    return !HistoryPanel->isHidden();
}

void TEditPage::HistoryClick()
{
    const TSession &session = m_context.Session;
    const int32_t accountId = session.CurAccountId();
    if (!m_context.Host.IsShown(this) || HistoryShown() || !session.Vault().IsLiveProfile(accountId))
        return;
    HistoryPanel->ShowProfile(accountId);
    ShowFace(true);
    const QString &name = session.Cont().Account[session.Vault().ProfileIndex(accountId)].Caption;
    m_context.Host.SetTitle(getText(m_context.Lang, TText::HistoryTitle).arg(name), TBackIcon::Shown);
    if (HistoryPanel->HistoryList->isVisibleTo(HistoryPanel))
        HistoryPanel->HistoryList->setFocus(Qt::OtherFocusReason);
    else
        HistoryPanel->HistoryBackButton->setFocus(Qt::OtherFocusReason);
}

void TEditPage::HideHistory()
{
    if (!HistoryShown())
        return;
    ShowFace(false);
    SetLookTitle();
    if (EditLook())
        EditText0->setFocus(Qt::OtherFocusReason);
    else
        m_context.Host.TitlePanel()->setFocus(Qt::OtherFocusReason);
}

void TEditPage::RestoreVersion(qsizetype version)
{
    TSession &session = m_context.Session;
    const QString &lang = m_context.Lang;
    const int32_t accountId = HistoryPanel->AccountId();
    const TProfileVersion *picked = ProfileVersionAt(session.Vault(), accountId, version);
    if (!picked) {
        m_context.Platform.Notice(getText(lang, TText::HistoryGone));
        HistoryPanel->ShowProfile(accountId);
        return;
    }
    QString question = getText(lang, TText::HistoryRestoreAsk)
                           .arg(session.Cont().Account[session.Vault().ProfileIndex(accountId)].Caption,
                                StampText(picked->Modified, lang));
    if (HasUnsavedChanges())
        question += u' ' + getText(lang, TText::HistoryDiscardsInput);
    if (m_context.Platform.Question(question) != TPlatform::TAnswer::Yes)
        return;
    // The idle time may have locked the container while the question waited:
    // then the view holds no profile any more.
    if (!m_context.Host.IsShown(this) || !HistoryShown() || HistoryPanel->AccountId() != accountId)
        return;
    TVault &vault = session.Vault();
    const qsizetype index = vault.ProfileIndex(accountId);
    if (index < 0 || !vault.RestoreVersion(index, version)) {
        m_context.Platform.Notice(getText(lang, TText::HistoryGone));
        HistoryPanel->ShowProfile(accountId);
        return;
    }
    session.SetCurAccountId(accountId);
    session.SetCurGroupId(session.Cont().Account[index].GroupId);
    SavePassFile(m_context);
    // A file read again from disk instead leaves another container on the screens.
    if (m_context.Host.IsShown(this) && session.Vault().IsLiveProfile(accountId))
        SetViewMode();
}
