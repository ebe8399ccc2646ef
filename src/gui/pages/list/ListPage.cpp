// SPDX-License-Identifier: GPL-3.0-or-later
#include "ListPage.h"

#include "core/ops/GroupOps.h"
#include "core/ops/ProfileOps.h"
#include "core/search/ProfileFind.h"
#include "core/search/ProfileIndex.h"
#include "core/session/Session.h"
#include "core/texts/Lang.h"
#include "core/texts/OwnTexts.h"
#include "gui/kit/GroupTreeWidget.h"
#include "gui/kit/PanelWidget.h"
#include "gui/kit/ToolIconWidget.h"
#include "gui/kit/Ui.h"
#include "gui/pages/list/AccountGridWidget.h"
#include "gui/services/SaveFlow.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

namespace {

constexpr int TreeColumnWidth = 240;
constexpr int GroupStripHeight = 31;
constexpr int ActionBarHeight = 48;
constexpr int SplitterWidth = 7;

template <typename T> T *Named(T *widget, const char *name)
{
    widget->setObjectName(QLatin1StringView(name));
    return widget;
}

} // namespace

TListPage::TListPage(const TPageContext &context, QWidget *parent) : TPage(parent), m_context(context)
{
    BuildControls();

    // The tree and the list of the container as they stand, the current
    // group selected: before the handlers are connected, so building the page
    // changes nothing of the session.
    TSession &session = m_context.Session;
    TreeView1->SetNodes(BuildShownGroupTree(session.Cont(), MaxGroupDepth, m_hiddenGroups));
    const int32_t groupId = session.CurGroupId() ? session.CurGroupId() : RootGroupId;
    if (QTreeWidgetItem *node = TreeView1->GetNodeBySelIndex(groupId))
        TreeView1->setCurrentItem(node);
    if (m_context.Options.Set5)
        TreeView1->expandAll();
    FindReach->setCurrentIndex(m_context.Options.FindEverywhere ? 1 : 0);
    SetRows(ListRows(session.CurGroupId()));

    ConnectHandlers();
    connect(&session, &TSession::replaced, this, [this] {
        DropIndex();
        CancelMoveMode();
    });
    connect(&session, &TSession::groupsChanged, this, [this] { m_context.Guarded([this] { FillTree(); }); });
}

TListPage::~TListPage() = default;

void TListPage::BuildControls()
{
    setObjectName(QStringLiteral("List"));
    SetBackground(this, Qt::white);

    // Left: the group tree above the strip of the move-mode hint.
    Panel4 = Named(new TFlatPanel(nullptr, PanelBeige), "Panel4");
    Panel4->SetHintSize(QSize(TreeColumnWidth, 0));
    Panel4->setMinimumWidth(1);
    auto *leftLayout = new QVBoxLayout(Panel4);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    leftLayout->setSpacing(0);

    Panel6 = Named(new TFlatPanel(Panel4, PanelBeige), "Panel6");
    auto *treeLayout = new QVBoxLayout(Panel6);
    treeLayout->setContentsMargins(15, 15, 15, 15);
    TreeView1 = Named(new TGroupTree(Panel6), "TreeView1");
    TreeView1->setIndentation(15);
    TreeView1->setMinimumWidth(1);
    treeLayout->addWidget(TreeView1);
    leftLayout->addWidget(Panel6, 1);

    // Under the tree, the deleted profiles.
    BinButton = Named(new QPushButton(Panel4), "BinButton");
    BinButton->setFont(DefaultFont());
    BinButton->setFlat(true);
    BinButton->setCursor(Qt::PointingHandCursor);
    BinButton->setStyleSheet(QStringLiteral("QPushButton { text-align: left; padding: 6px 16px; }"));
    leftLayout->addWidget(BinButton);

    Panel5 = Named(new TFlatPanel(Panel4, PanelBeige), "Panel5");
    Panel5->setFixedHeight(GroupStripHeight);
    auto *stripLayout = new QHBoxLayout(Panel5);
    stripLayout->setContentsMargins(10, 8, 4, 0);
    GroupLabel = Named(new QLabel(Panel5), "GroupLabel");
    GroupLabel->setFont(DefaultFont());
    SetTextColour(GroupLabel, Qt::black);
    GroupLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    stripLayout->addWidget(GroupLabel, 1, Qt::AlignTop);
    leftLayout->addWidget(Panel5);

    // Right: the icons above the profile list. The list is hidden while it is
    // empty; the white side it stands on keeps its place in the splitter, so
    // the tree keeps its width.
    auto *accountSide = Named(new TFlatPanel(nullptr, Qt::white), "AccountSide");
    auto *sideLayout = new QVBoxLayout(accountSide);
    sideLayout->setContentsMargins(0, 0, 0, 0);
    sideLayout->setSpacing(0);

    // The find bar and the icons stay at the top while the list is hidden,
    // so a query that finds nothing can be changed and an empty group can
    // take a new profile.
    auto *findBar = Named(new TFlatPanel(accountSide, Qt::white), "FindBar");
    findBar->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto *findLayout = new QHBoxLayout(findBar);
    findLayout->setContentsMargins(8, 10, 15, 0);
    FindEdit = Named(new QLineEdit(findBar), "FindEdit");
    FindEdit->setFont(DefaultFont());
    FindEdit->setClearButtonEnabled(true);
    FindEdit->installEventFilter(this);
    findLayout->addWidget(FindEdit, 1);
    FindValues = Named(new QCheckBox(findBar), "FindValues");
    FindValues->setFont(DefaultFont());
    findLayout->addWidget(FindValues);
    FindReach = Named(new QComboBox(findBar), "FindReach");
    FindReach->setFont(DefaultFont());
    FindReach->addItem(QString(), QVariant::fromValue(int(TFindReach::ThisGroup)));
    FindReach->addItem(QString(), QVariant::fromValue(int(TFindReach::Everywhere)));
    findLayout->addWidget(FindReach);
    sideLayout->addWidget(findBar);
    AccountPanel = Named(new TFlatPanel(accountSide, Qt::white), "AccountPanel");
    sideLayout->addWidget(AccountPanel, 1);
    auto *rightLayout = new QVBoxLayout(AccountPanel);
    rightLayout->setContentsMargins(8, 0, 15, 15);
    rightLayout->setSpacing(0);

    AccountActionPanel = Named(new TFlatPanel(AccountPanel, Qt::white), "AccountActionPanel");
    AccountActionPanel->setFixedHeight(ActionBarHeight);
    Image7 = NewToolImage(AccountActionPanel, "Image7", TToolIcon::NewAccount, 0, 16);
    Image8 = NewToolImage(AccountActionPanel, "Image8", TToolIcon::EditAccount, 32, 16);
    Image9 = NewToolImage(AccountActionPanel, "Image9", TToolIcon::DeleteAccount, 64, 16);
    rightLayout->addWidget(AccountActionPanel);
    for (TToolImage *image : {Image7, Image8, Image9})
        image->SetTabReachable();

    AccountGrid = Named(new TAccountGrid(AccountPanel), "AccountGrid");
    rightLayout->addWidget(AccountGrid, 1);
    // Takes the room of the list while it is hidden, so the icons stay on top.
    rightLayout->addStretch(0);

    PopupMenu1 = Named(new QMenu(this), "PopupMenu1");
    N15 = Named(PopupMenu1->addAction(QString()), "N15");
    N14 = Named(PopupMenu1->addAction(QString()), "N14");
    AccountGrid->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(AccountGrid, &QWidget::customContextMenuRequested, this, &TListPage::ShowPopupMenu);

    Timer3 = Named(new QTimer(this), "Timer3");
    Timer3->setInterval(BlinkInterval);

    Splitter1 = Named(new TPlainSplitter(Qt::Horizontal, this), "Splitter1");
    Splitter1->setHandleWidth(SplitterWidth);
    Splitter1->addWidget(Panel4);
    Splitter1->addWidget(accountSide);
    Splitter1->setStretchFactor(0, 0);
    Splitter1->setStretchFactor(1, 1);

    auto *pageLayout = new QHBoxLayout(this);
    pageLayout->setContentsMargins(0, 0, 0, 0);
    pageLayout->addWidget(Splitter1);
}

void TListPage::ConnectHandlers()
{
    const TPageContext &c = m_context;
    c.On(this, TreeView1, &QTreeWidget::currentItemChanged, [this] { TreeView1Change(TreeView1->currentItem()); });
    c.On(this, TreeView1, &TGroupTree::nodePicked, [this] { TreeView1Pick(); });
    TreeView1->installEventFilter(this);
    // The application gives a pressed widget the focus before the press
    // reaches the widget's filters, so the focus moved there stays in the
    // list; the press itself still selects the node.
    TreeView1->viewport()->installEventFilter(this);
    c.On(this, AccountGrid->selectionModel(), &QItemSelectionModel::currentChanged,
         [this] { AccountGridSelectCell(AccountGrid->CurrentRow()); });
    c.On(this, AccountGrid, &QAbstractItemView::clicked, [this] { AccountGridClick(); });
    c.On(this, AccountGrid, &QAbstractItemView::doubleClicked, [this] { AccountGridDblClick(); });
    c.On(this, Image7, &TToolImage::clicked, [this] { Image7Click(); });
    c.On(this, Image8, &TToolImage::clicked, [this] { Image8Click(); });
    c.On(this, Image9, &TToolImage::clicked, [this] { Image9Click(); });
    c.On(this, N15, &QAction::triggered, [this] { N15Click(); });
    c.On(this, N14, &QAction::triggered, [this] { N14Click(); });
    c.On(this, Timer3, &QTimer::timeout, [this] { Timer3Timer(); });
    c.On(this, BinButton, &QPushButton::clicked, [this] { BinButtonClick(); });
    c.On(this, FindEdit, &QLineEdit::textChanged, [this] { FindChange(); });
    c.On(this, FindValues, &QCheckBox::toggled, [this] { FindChange(); });
    c.On(this, FindReach, &QComboBox::currentIndexChanged, [this] {
        FindChange();
        emit findReachChanged(Reach());
    });
    // Enter in the list or in the find box opens the current profile.
    c.On(this, AccountGrid, &QAbstractItemView::activated, [this] { AccountGridDblClick(); });
    c.On(this, FindEdit, &QLineEdit::returnPressed, [this] { AccountGridDblClick(); });
}

void TListPage::SetLang(const QString &lang)
{
    SetHint(Image7, getCap(lang, Cap::CreateAccount));
    SetHint(Image8, getCap(lang, Cap::EditAccount));
    SetHint(Image9, getCap(lang, Cap::DeleteAccount));
    N15->setText(getCap(lang, Cap::EditSelectedAccount));
    N14->setText(getCap(lang, Cap::MoveAccounts));
    FindEdit->setPlaceholderText(getText(lang, TText::FindBox));
    FindEdit->setAccessibleName(getText(lang, TText::FindBox));
    FindValues->setText(getText(lang, TText::FindValues));
    FindReach->setItemText(0, getText(lang, TText::FindReachGroup));
    FindReach->setItemText(1, getText(lang, TText::FindReachEverywhere));
    // Screen readers on Linux take a combo box's text as its name: what the
    // choice is about is told as its description too.
    FindReach->setAccessibleName(getText(lang, TText::FindReach));
    FindReach->setAccessibleDescription(getText(lang, TText::FindReach));
    TreeView1->setAccessibleName(getText(lang, TText::AccessGroupTree));
    AccountGrid->setAccessibleName(getText(lang, TText::AccessAccountList));
    AccountGrid->Model()->SetLang(lang);
    UpdateBinButton(lang);
}

void TListPage::UpdateBinButton(const QString &lang)
{
    const qsizetype deleted = m_context.Session.Vault().Meta().Bin.size();
    BinButton->setText(deleted > 0 ? getText(lang, TText::BinEntryCount).arg(deleted) : getText(lang, TText::BinEntry));
}

void TListPage::BinButtonClick()
{
    CancelMoveMode();
    emit binRequested();
}

void TListPage::SetRows(const QList<TAccountRow> &rows)
{
    // One slot per profile record, as the list had always; rows handed in by
    // a caller of their own may be more.
    m_gridRow.fill(0, std::max(m_context.Session.Cont().Account.size(), rows.size()));
    for (qsizetype i = 0; i < rows.size(); ++i)
        m_gridRow[i] = rows[i].Id;
    AccountGrid->SetRows(rows);
    ShowListState();
}

void TListPage::ShowPopupMenu(const QPoint &pos)
{
    PopupMenu1->popup(AccountGrid->viewport()->mapToGlobal(pos));
}

bool TListPage::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress && watched == TreeView1->viewport())
        m_context.Guarded([this] { TreeView1MouseDown(); });
    // Escape in the tree ends the move mode without a move, before it means
    // "back to the list" to the window.
    if (watched == TreeView1 && m_mode == TListMode::Moving &&
        (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress) &&
        static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
        event->accept();
        if (event->type() == QEvent::KeyPress)
            m_context.Guarded([this] { CancelMoveMode(); });
        return true;
    }
    // The texts a find looks at are folded when the box takes the focus, so
    // the first key typed waits no longer than the others.
    if (watched == FindEdit && event->type() == QEvent::FocusIn)
        m_context.Guarded([this] { Index().Prepare(FindScope()); });
    if (watched == FindEdit && (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress)) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Escape empties a box that holds a query before it means "back to
        // the list" to the window; the arrows go on into the rows.
        if (key == Qt::Key_Escape && !FindEdit->text().isEmpty()) {
            event->accept();
            if (event->type() == QEvent::KeyPress)
                m_context.Guarded([this] { ClearFind(); });
            return true;
        }
        if (event->type() == QEvent::KeyPress && (key == Qt::Key_Down || key == Qt::Key_Up) &&
            AccountGrid->isVisible()) {
            AccountGrid->setFocus();
            return true;
        }
    }
    return TPage::eventFilter(watched, event);
}

void TListPage::FillTree()
{
    TSession &session = m_context.Session;
    {
        // The old nodes go without selection events; the selection below runs them.
        const QSignalBlocker blocker(TreeView1);
        TreeView1->SetNodes(BuildShownGroupTree(session.Cont(), MaxGroupDepth, m_hiddenGroups));
    }
    if (QTreeWidgetItem *first = TreeView1->topLevelItem(0))
        TreeView1->setCurrentItem(first);
    if (m_context.Options.Set5)
        TreeView1->expandAll();
    TreeView1->verticalScrollBar()->setValue(0);
}

void TListPage::ApplyTreeMode(bool alwaysExpanded)
{
    TreeView1->SetSingleExpand(!alwaysExpanded);
}

void TListPage::TreeView1Change(QTreeWidgetItem *node)
{
    if (!node)
        return;
    TSession &session = m_context.Session;
    session.SetCurGroupId(TGroupTree::GroupId(node));
    int moved = 0;
    // In move mode the keys walk the tree to the target, and Return or Space
    // picks it (TreeView1Pick); the focus stays in the tree for the next key.
    const bool walking = m_mode == TListMode::Moving && TreeView1->ChangedByKey();
    // The list's own re-selection of the group picked elsewhere is no pick of
    // a target: move mode stays as it is.
    if (!m_reselecting && !walking) {
        if (m_mode == TListMode::Moving &&
            m_context.Platform.Question(getMsg(m_context.Lang, Msg::MoveAccounts)) == TPlatform::TAnswer::Yes)
            moved = MoveProfileList(session.Vault(), m_moveList, session.CurGroupId());
        CancelMoveMode();
    }
    // A rebuild of the trees from the page Add selects a node here too; the
    // title names the list's group only while the list is the page shown.
    if (m_context.Host.IsShown(this))
        m_context.Host.SetTitle(node->text(0), TBackIcon::Hidden);
    FillAccountGrid(session.CurGroupId(), !walking);
    // Every other change is saved at once, and the activity watch ends the
    // program without the closing save: a move left for a later save would be
    // lost. Saved last, so a failed write still leaves the window out of move
    // mode and showing the group.
    if (moved > 0)
        SavePassFile(m_context);
}

void TListPage::TreeView1Pick()
{
    if (m_mode != TListMode::Moving)
        return;
    // A No keeps the move mode: the user picked a wrong group and walks on.
    TSession &session = m_context.Session;
    if (m_context.Platform.Question(getMsg(m_context.Lang, Msg::MoveAccounts)) != TPlatform::TAnswer::Yes)
        return;
    session.SetCurGroupId(TGroupTree::GroupId(TreeView1->currentItem()));
    const int moved = MoveProfileList(session.Vault(), m_moveList, session.CurGroupId());
    CancelMoveMode();
    ShowAccountGrid(session.CurGroupId());
    if (moved > 0)
        SavePassFile(m_context);
}

void TListPage::TreeView1MouseDown()
{
    FocusAccountGrid();
}

void TListPage::ShowAccountGrid(int32_t selId)
{
    FillAccountGrid(selId, true);
}

TProfileIndex &TListPage::Index()
{
    const TSession &session = m_context.Session;
    const TCont &cont = session.Cont();
    if (!m_index || m_indexRevision != session.Revision() || m_indexAccounts != cont.Account.size() ||
        m_indexFields != cont.AccountData.size() || m_indexGroups != cont.Group.size()) {
        DropIndex();
        m_index = std::make_unique<TProfileIndex>(cont);
        m_indexRevision = session.Revision();
        m_indexAccounts = cont.Account.size();
        m_indexFields = cont.AccountData.size();
        m_indexGroups = cont.Group.size();
    }
    return *m_index;
}

bool TListPage::HoldsFoldedValues() const
{
    return m_index && m_index->HoldsValues();
}

void TListPage::DropIndex()
{
    m_index.reset();
}

TFindScope TListPage::FindScope() const
{
    return FindValues->isChecked() ? TFindScope::NamesAndValues : TFindScope::Names;
}

QList<TAccountRow> TListPage::ListRows(int32_t selId)
{
    const TFindScope scope = FindScope();
    TProfileIndex &index = Index();
    // The values folded for an earlier find stay only while finds look at them.
    if (scope == TFindScope::Names && index.HoldsValues())
        index.ForgetValues();
    const QString query = FindEdit->text();
    return index.Find(FindGroupId(selId, query, Reach()), query, scope);
}

void TListPage::FillAccountGrid(int32_t selId, bool focus)
{
    TSession &session = m_context.Session;
    const QList<TAccountRow> rows = ListRows(selId);
    SetRows(rows);
    UpdateBinButton(m_context.Lang);
    if (rows.isEmpty()) {
        session.SetCurAccountId(0);
        return;
    }
    AccountGrid->SetCurrentRow(0);
    session.SetCurAccountId(m_gridRow[0]);
    if (focus)
        FocusAccountGrid();
}

void TListPage::ShowListState()
{
    // A new profile can always be started; editing and deleting need a row.
    const bool rows = AccountGrid->RowCount() > 0;
    AccountGrid->setVisible(rows);
    Image8->setEnabled(rows);
    Image9->setEnabled(rows);
}

bool TListPage::SelectAccount(int32_t id)
{
    if (id <= 0)
        return false;
    for (int row = 0; row < AccountGrid->RowCount(); ++row) {
        if (AccountGrid->RowId(row) == id) {
            AccountGrid->SetCurrentRow(row);
            AccountGrid->scrollTo(AccountGrid->Model()->index(row));
            m_context.Session.SetCurAccountId(id);
            return true;
        }
    }
    return false;
}

void TListPage::FocusFind()
{
    if (!m_context.Host.IsShown(this))
        BackToList();
    FindEdit->setFocus(Qt::ShortcutFocusReason);
    FindEdit->selectAll();
}

void TListPage::ClearFind()
{
    FindEdit->clear();
}

void TListPage::FindChange()
{
    FillAccountGrid(m_context.Session.CurGroupId(), false);
}

void TListPage::SetFindReach(TFindReach reach)
{
    const int index = reach == TFindReach::Everywhere ? 1 : 0;
    if (FindReach->currentIndex() == index)
        return;
    {
        const QSignalBlocker blocker(FindReach);
        FindReach->setCurrentIndex(index);
    }
    FindChange();
}

TFindReach TListPage::Reach() const
{
    return FindReach->currentIndex() == 0 ? TFindReach::ThisGroup : TFindReach::Everywhere;
}

void TListPage::ShowAccountList()
{
    // The list, the highlighted node of TreeView1 and the title name one
    // group: a group picked on the page Add is selected in TreeView1 too.
    TSession &session = m_context.Session;
    const int32_t groupId = session.CurGroupId() ? session.CurGroupId() : RootGroupId;
    QTreeWidgetItem *node = TreeView1->GetNodeBySelIndex(groupId);
    if (node && node != TreeView1->currentItem()) {
        m_reselecting = true;
        TreeView1->setCurrentItem(node); // fills the list through TreeView1Change
        m_reselecting = false;
    } else {
        ShowAccountGrid(session.CurGroupId());
    }
    m_context.Host.SetTitle(SelectedGroupCaption(), TBackIcon::Hidden);
    m_context.Host.ShowPage(this);
    FocusAccountGrid();
}

void TListPage::BackToList()
{
    m_context.Host.SetTitle(SelectedGroupCaption(), TBackIcon::Hidden);
    m_context.Host.ShowPage(this);
    if (AccountGrid->isVisible())
        AccountGrid->setFocus();
}

void TListPage::ShowSavedAccount()
{
    // Every refill below makes the first row current.
    const int32_t saved = m_context.Session.CurAccountId();
    ShowAccountList();
    // Selecting the node runs the tree's handler, which refreshes the list.
    const int32_t groupId = m_context.Session.CurGroupId();
    if (QTreeWidgetItem *node = TreeView1->GetNodeBySelIndex(groupId > 0 ? groupId : RootGroupId))
        TreeView1->setCurrentItem(node);
    SelectAccount(saved);
}

QString TListPage::SelectedGroupCaption() const
{
    const QTreeWidgetItem *node = TreeView1->currentItem();
    return node ? node->text(0) : QString();
}

void TListPage::FocusAccountGrid()
{
    if (AccountGrid->isVisible() && AccountGrid->isEnabled() && AccountGrid->focusPolicy() != Qt::NoFocus)
        AccountGrid->setFocus();
}

int32_t TListPage::CurrentGridAccount() const
{
    return GetCurAccountId(m_gridRow, AccountGrid->CurrentRow());
}

void TListPage::AccountGridSelectCell(int aRow)
{
    m_context.Session.SetCurAccountId(GetCurAccountId(m_gridRow, aRow));
}

void TListPage::AccountGridClick()
{
    m_context.Session.SetCurAccountId(CurrentGridAccount());
    CancelMoveMode();
}

void TListPage::AccountGridDblClick()
{
    m_context.Session.SetCurAccountId(CurrentGridAccount());
    if (m_context.Session.CurAccountId() > 0)
        emit viewRequested();
}

void TListPage::Image7Click()
{
    emit newAccountRequested();
}

void TListPage::Image8Click()
{
    if (m_context.Session.CurAccountId() > 0)
        emit editRequested();
}

void TListPage::Image9Click()
{
    TSession &session = m_context.Session;
    if (m_context.Platform.Question(getMsg(m_context.Lang, Msg::DeleteAccount)) != TPlatform::TAnswer::Yes)
        return;
    if (session.CurAccountId() <= 0)
        return;
    // Only the current profile, however many rows are marked.
    DeleteAccount(session.Vault(), session.CurAccountId());
    SavePassFile(m_context);
    ShowAccountGrid(session.CurGroupId());
}

void TListPage::N14Click()
{
    StartMoveMode();
}

void TListPage::N15Click()
{
    emit editRequested();
}

void TListPage::StartMoveMode()
{
    // The block marked before the context menu opened (a right click keeps
    // the selection); without one, the current row.
    QList<int> rows = AccountGrid->SelectedRows();
    if (rows.isEmpty() && AccountGrid->CurrentRow() >= 0)
        rows.append(AccountGrid->CurrentRow());
    m_moveList = rows.isEmpty() ? QList<int32_t>{} : BuildMoveList(m_gridRow, rows.first(), rows.last());
    GroupLabel->setText(getCap(m_context.Lang, Cap::SelectMoveGroup));
    TreeView1->expandAll();
    Timer3->start();
    m_mode = TListMode::Moving;
}

void TListPage::CancelMoveMode()
{
    m_mode = TListMode::Normal;
    Timer3->stop();
    GroupLabel->clear();
}

void TListPage::Timer3Timer()
{
    GroupLabel->setVisible(GroupLabel->isHidden());
}
