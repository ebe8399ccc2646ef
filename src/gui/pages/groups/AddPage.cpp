// SPDX-License-Identifier: GPL-3.0-or-later
#include "AddPage.h"

#include "core/ops/GroupOps.h"
#include "core/session/Session.h"
#include "core/texts/Lang.h"
#include "core/texts/OwnTexts.h"
#include "gui/kit/GroupTreeWidget.h"
#include "gui/kit/PanelWidget.h"
#include "gui/kit/ToolIconWidget.h"
#include "gui/kit/Ui.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <utility>

namespace {

constexpr int TreeColumnWidth = 240;
constexpr int ToolBarHeight = 32;
constexpr int SplitterWidth = 7;
// The strip's contents take 16 for the top margin, 19 for the label, 8 for spacing and 30 for the
// button, 73 in all; the stretch at the end takes the other 16.
constexpr int SelectStripHeight = 89;
// Room for the fixed places in BuildControls(): the button starts at 136 and is 30 high, so it
// ends at 166 and leaves 18 below.
constexpr int GroupFormHeight = 184;

// Sets the object name and hands the same pointer back with its own type, so a widget can be made,
// named and stored in one expression.
template <typename T> T *Named(T *widget, const char *name)
{
    widget->setObjectName(QLatin1StringView(name));
    return widget;
}

// The buddy must exist already, so the edits are made before their labels. A label at 16 is 18
// high and ends at 34, just above its edit at 35.
QLabel *NewFormLabel(QWidget *parent, const char *name, int y, QLineEdit *buddy)
{
    auto *label = Named(new QLabel(parent), name);
    label->setGeometry(8, y, 400, 18);
    label->setBuddy(buddy);
    return label;
}

QLineEdit *NewFormEdit(QWidget *parent, const char *name, int y, int maxLength)
{
    auto *edit = Named(new QLineEdit(parent), name);
    edit->setGeometry(8, y, 400, 26);
    SetInputLimit(edit, maxLength);
    return edit;
}

} // namespace

// Sets no captions: the texts come with SetLang(). The tree is filled before the handlers are
// connected, and from then on each groupsChanged of the session rebuilds it through FillTree().
TAddPage::TAddPage(const TPageContext &context, QWidget *parent) : TPage(parent), m_context(context)
{
    BuildControls();

    // The tree of the container as it stands, the current group selected:
    // before the handlers are connected, so building the page changes nothing
    // of the session.
    TSession &session = m_context.Session;
    qsizetype hidden = 0; // the page List tells of them
    TreeView3->SetNodes(BuildShownGroupTree(session.Cont(), MaxGroupDepth, hidden));
    TreeView3->expandAll();
    // The session may hold 0 for no group, which the tree shows as its root node, so 0 is turned
    // into RootGroupId for the search.
    if (QTreeWidgetItem *node = TreeView3->GetNodeBySelIndex(session.CurGroupId() ? session.CurGroupId() : RootGroupId))
        TreeView3->setCurrentItem(node);
    ConnectHandlers();
    connect(&session, &TSession::groupsChanged, this, [this] { m_context.Guarded([this] { FillTree(); }); });
}

void TAddPage::BuildControls()
{
    setObjectName(QStringLiteral("Add"));
    SetBackground(this, Qt::white);

    // Left: the group tools above the tree.
    Panel18 = Named(new TFlatPanel(nullptr, PanelBeige), "Panel18");
    Panel18->SetHintSize(QSize(TreeColumnWidth, 0));
    // An explicit minimum overrides the one the layout would ask for, so the splitter can make the
    // column narrow. It is 1 because Qt takes 0 as not set.
    Panel18->setMinimumWidth(1);
    auto *leftLayout = new QVBoxLayout(Panel18);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    leftLayout->setSpacing(0);

    Panel1 = Named(new TFlatPanel(Panel18, PanelBeige), "Panel1");
    Panel1->setFixedHeight(ToolBarHeight);
    Image21 = NewToolImage(Panel1, "Image21", TToolIcon::AddGroup, 16, 16);
    Image27 = NewToolImage(Panel1, "Image27", TToolIcon::EditGroup, 48, 16);
    Image28 = NewToolImage(Panel1, "Image28", TToolIcon::MoveUp, 80, 16);
    Image29 = NewToolImage(Panel1, "Image29", TToolIcon::MoveDown, 112, 16);
    Image30 = NewToolImage(Panel1, "Image30", TToolIcon::DeleteGroup, 144, 16);
    for (TToolImage *image : {Image21, Image27, Image28, Image29, Image30})
        image->SetTabReachable();
    leftLayout->addWidget(Panel1);

    auto *treeLayout = new QVBoxLayout;
    treeLayout->setContentsMargins(15, 15, 15, 15);
    TreeView3 = Named(new TGroupTree(Panel18), "TreeView3");
    TreeView3->setIndentation(19);
    // The user cannot fold nodes, so a rebuilt tree has to be opened in code: each SetNodes() on
    // this page is followed by expandAll().
    TreeView3->setItemsExpandable(false);
    TreeView3->SetHideSelection(true);
    TreeView3->setMinimumWidth(1);
    treeLayout->addWidget(TreeView3);
    leftLayout->addLayout(treeLayout, 1);

    // Right: the chosen group with the create button, then the group form.
    auto *rightPanel = new TFlatPanel(nullptr, Qt::white);
    auto *rightLayout = new QVBoxLayout(rightPanel);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    rightLayout->setSpacing(0);

    SelectGroupPanel = Named(new TFlatPanel(rightPanel, Qt::white), "SelectGroupPanel");
    SelectGroupPanel->setFixedHeight(SelectStripHeight);
    auto *stripLayout = new QVBoxLayout(SelectGroupPanel);
    stripLayout->setContentsMargins(8, 16, 8, 0);
    stripLayout->setSpacing(8);
    SelectGroupLabel = Named(new QLabel(SelectGroupPanel), "SelectGroupLabel");
    SelectGroupLabel->setFont(ArialFont(13, true));
    SelectGroupLabel->setFixedHeight(19);
    SetTextColour(SelectGroupLabel, QColor(255, 0, 0));
    stripLayout->addWidget(SelectGroupLabel);
    SpeedButton18 = Named(new QPushButton(SelectGroupPanel), "SpeedButton18");
    SpeedButton18->setFixedSize(150, 30);
    SpeedButton18->setCursor(Qt::PointingHandCursor);
    stripLayout->addWidget(SpeedButton18, 0, Qt::AlignLeft);
    stripLayout->addStretch(1);
    rightLayout->addWidget(SelectGroupPanel);

    EditGroupPanel = Named(new TFlatPanel(rightPanel, Qt::white), "EditGroupPanel");
    EditGroupPanel->setFixedHeight(GroupFormHeight);
    Edit1 = NewFormEdit(EditGroupPanel, "Edit1", 35, MaxGroupName);
    Edit2 = NewFormEdit(EditGroupPanel, "Edit2", 93, MaxGroupTemplate);
    EditLabel1 = NewFormLabel(EditGroupPanel, "EditLabel1", 16, Edit1);
    EditLabel2 = NewFormLabel(EditGroupPanel, "EditLabel2", 74, Edit2);
    SaveGroupButton = Named(new QPushButton(EditGroupPanel), "SaveGroupButton");
    SaveGroupButton->setGeometry(8, 136, 94, 30);
    SaveGroupButton->setCursor(Qt::PointingHandCursor);
    // Tab order of the form: name, template, button.
    setTabOrder(Edit1, Edit2);
    setTabOrder(Edit2, SaveGroupButton);
    EditGroupPanel->hide();
    rightLayout->addWidget(EditGroupPanel);
    rightLayout->addStretch(1);

    Splitter3 = Named(new TPlainSplitter(Qt::Horizontal, this), "Splitter3");
    Splitter3->setHandleWidth(SplitterWidth);
    Splitter3->addWidget(Panel18);
    Splitter3->addWidget(rightPanel);
    // When the window grows the tree column keeps its width and the right side takes the extra
    // space.
    Splitter3->setStretchFactor(0, 0);
    Splitter3->setStretchFactor(1, 1);

    auto *pageLayout = new QHBoxLayout(this);
    pageLayout->setContentsMargins(0, 0, 0, 0);
    pageLayout->addWidget(Splitter3);
}

// Called once, after the tree is filled. Connected earlier, the first selection would already run
// TreeView3Change() and write to the session.
void TAddPage::ConnectHandlers()
{
    const TPageContext &c = m_context;
    c.On(this, TreeView3, &QTreeWidget::currentItemChanged, [this] { TreeView3Change(TreeView3->currentItem()); });
    c.On(this, SpeedButton18, &QPushButton::clicked, [this] { SpeedButton18Click(); });
    c.On(this, Image21, &TToolImage::clicked, [this] { Image21Click(); });
    c.On(this, Image27, &TToolImage::clicked, [this] { Image27Click(); });
    c.On(this, Image28, &TToolImage::clicked, [this] { Image28Click(); });
    c.On(this, Image29, &TToolImage::clicked, [this] { Image29Click(); });
    c.On(this, Image30, &TToolImage::clicked, [this] { Image30Click(); });
    c.On(this, SaveGroupButton, &QPushButton::clicked, [this] { SaveGroupButtonClick(); });
    // Return in the form does what its button does.
    for (QLineEdit *edit : {Edit1, Edit2})
        connect(edit, &QLineEdit::returnPressed, SaveGroupButton, &QPushButton::click);
}

void TAddPage::SetLang(const QString &lang)
{
    SpeedButton18->setText(getCap(lang, Cap::CreateAccount));
    SetHint(Image21, getCap(lang, Cap::AddGroup));
    SetHint(Image27, getCap(lang, Cap::EditGroup));
    SetHint(Image28, getCap(lang, Cap::MoveUp));
    SetHint(Image29, getCap(lang, Cap::MoveDown));
    SetHint(Image30, getCap(lang, Cap::DeleteGroup));
    SetLabelText(EditLabel1, getCap(lang, Cap::NewGroupName));
    SetLabelText(EditLabel2, getCap(lang, Cap::WhereToAdd));
    // This text is also the mode of the form: SaveGroupButtonClick() compares it with the Add
    // caption to choose between AddGroup() and EditGroup(). Both places must use the same caption.
    SaveGroupButton->setText(getCap(lang, Cap::Add));
    TreeView3->setAccessibleName(getText(lang, TText::AccessGroupTree));
}

// Ends with the first node selected, which through TreeView3Change() also closes the form and
// changes CurGroupId. A command that wants another group selected keeps its id before
// NotifyGroupsChanged() and calls SelectNode() afterwards, as AddGroup(), EditGroup() and
// MoveGroupStep() do.
void TAddPage::FillTree()
{
    {
        // The old nodes go without selection events; the selection below runs them.
        const QSignalBlocker blocker(TreeView3);
        qsizetype hidden = 0; // the page List tells of them
        TreeView3->SetNodes(BuildShownGroupTree(m_context.Session.Cont(), MaxGroupDepth, hidden));
    }
    // The blocker has ended with its block, so the selection made here reaches the handlers again.
    TreeView3->expandAll();
    if (QTreeWidgetItem *first = TreeView3->topLevelItem(0))
        TreeView3->setCurrentItem(first);
    TreeView3->verticalScrollBar()->setValue(0);
}

// An id the tree does not show leaves the selection as it is. Choosing the node that is already
// current emits no signal, so a caller that needs the label refreshed must call TreeView3Change()
// itself.
void TAddPage::SelectNode(int32_t selIndex)
{
    if (selIndex == 0)
        selIndex = RootGroupId;
    if (QTreeWidgetItem *node = TreeView3->GetNodeBySelIndex(selIndex))
        TreeView3->setCurrentItem(node);
}

void TAddPage::ShowSelectGroup()
{
    TSession &session = m_context.Session;
    m_context.Host.SetTitle(getCap(m_context.Lang, Cap::NewAccountSelectGroup), TBackIcon::Hidden);
    // Cleared before the page is shown, so no profile counts as current while the group for a new
    // one is chosen.
    session.SetCurAccountId(0);
    if (session.CurGroupId() == 0)
        session.SetCurGroupId(RootGroupId);
    SelectNode(session.CurGroupId());
    // The label and CurGroupId follow the node that is selected now, also when
    // it was selected before or the group is gone.
    TreeView3Change(TreeView3->currentItem());
    // TreeView3Change() returns early when no node is current; the form is closed here in that
    // case too.
    EditGroupPanel->hide();
    m_context.Host.ShowPage(this);
}

// Keeps the red label and the session's CurGroupId in step with the tree. For the root node
// CurGroupId becomes RootGroupId and not 0; SpeedButton18Click() turns it into 0 when a profile is
// created.
void TAddPage::TreeView3Change(QTreeWidgetItem *node)
{
    if (!node)
        return;
    // AddGroup() and EditGroup() act on the node selected at the time of saving, so a form opened
    // for one group must not stay open when another is selected.
    EditGroupPanel->hide();
    const int32_t groupId = TGroupTree::GroupId(node);
    SelectGroupLabel->setText(groupId == RootGroupId ? getCap(m_context.Lang, Cap::AccountWithoutGroup)
                                                     : node->text(0));
    m_context.Session.SetCurGroupId(groupId);
}

void TAddPage::SpeedButton18Click()
{
    const int32_t groupId = TGroupTree::GroupId(TreeView3->currentItem());
    // A profile without a group is stored under 0, so the root's id is translated before the
    // signal goes out; its receiver finds CurGroupId already set.
    m_context.Session.SetCurGroupId(groupId == RootGroupId ? 0 : groupId);
    emit newAccountRequested(SelectGroupLabel->text());
}
