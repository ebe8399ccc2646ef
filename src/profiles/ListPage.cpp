// SPDX-License-Identifier: GPL-3.0-or-later
#include "ListPage.h"

#include "groups/GroupTreeWidget.h"
#include "profiles/AccountGridWidget.h"
#include "settings/Lang.h"
#include "ui/PanelWidget.h"
#include "ui/ToolIconWidget.h"
#include "ui/Ui.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QVBoxLayout>

namespace {

// The starting width of the tree column. It goes in as a size hint, not a fixed width, so the user
// can drag the splitter away from it.
constexpr int TreeColumnWidth = 240;
constexpr int GroupStripHeight = 31;
constexpr int ActionBarHeight = 48;
constexpr int SplitterWidth = 7;

// Returns the pointer it was given, with its exact type, so that creating, naming and storing a
// control fit in one expression. It works for any QObject, which is why the menu actions can go
// through it too.
template <typename T> T *Named(T *widget, const char *name)
{
    widget->setObjectName(QLatin1StringView(name));
    return widget;
}

} // namespace

// Builds both sides first and puts them into the splitter at the end, which then becomes their
// parent. The pieces without a parent at creation, Panel4 and accountSide, are owned by nobody
// until that point. No text is set here; hints and menu items stay blank until SetLang runs.
TListPage::TListPage(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("List"));
    SetBackground(this, Qt::white);

    // Left: the group tree above the strip of the move-mode hint.
    Panel4 = Named(new TFlatPanel(nullptr, PanelBeige), "Panel4");
    Panel4->SetHintSize(QSize(TreeColumnWidth, 0));
    // Lets the user drag the tree column down to almost nothing. The tree gets the same minimum
    // further down, since its own larger one would otherwise hold the column open.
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
    // The stretch of 1 gives the spare height to the tree, while the strip below keeps its fixed
    // 31.
    leftLayout->addWidget(Panel6, 1);

    Panel5 = Named(new TFlatPanel(Panel4, PanelBeige), "Panel5");
    Panel5->setFixedHeight(GroupStripHeight);
    auto *stripLayout = new QHBoxLayout(Panel5);
    stripLayout->setContentsMargins(10, 8, 4, 0);
    GroupLabel = Named(new QLabel(Panel5), "GroupLabel");
    GroupLabel->setFont(DefaultFont());
    QPalette labelPalette = GroupLabel->palette();
    labelPalette.setColor(QPalette::WindowText, Qt::black);
    GroupLabel->setPalette(labelPalette);
    GroupLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    stripLayout->addWidget(GroupLabel, 1, Qt::AlignTop);
    leftLayout->addWidget(Panel5);

    // Right: the icons above the profile list. The list is hidden while it is
    // empty; the white side it stands on keeps its place in the splitter, so
    // the tree keeps its width.
    auto *accountSide = Named(new TFlatPanel(nullptr, Qt::white), "AccountSide");
    auto *sideLayout = new QVBoxLayout(accountSide);
    sideLayout->setContentsMargins(0, 0, 0, 0);
    // Two nested panels on purpose: AccountPanel can be hidden while accountSide stays visible as
    // the splitter's second child. Hiding the splitter child itself would give its width to the
    // tree.
    AccountPanel = Named(new TFlatPanel(accountSide, Qt::white), "AccountPanel");
    sideLayout->addWidget(AccountPanel);
    auto *rightLayout = new QVBoxLayout(AccountPanel);
    rightLayout->setContentsMargins(8, 0, 15, 15);
    rightLayout->setSpacing(0);

    AccountActionPanel = Named(new TFlatPanel(AccountPanel, Qt::white), "AccountActionPanel");
    AccountActionPanel->setFixedHeight(ActionBarHeight);
    Image7 = NewToolImage(AccountActionPanel, "Image7", TToolIcon::NewAccount, 0, 16);
    Image8 = NewToolImage(AccountActionPanel, "Image8", TToolIcon::EditAccount, 32, 16);
    Image9 = NewToolImage(AccountActionPanel, "Image9", TToolIcon::DeleteAccount, 64, 16);
    rightLayout->addWidget(AccountActionPanel);

    AccountGrid = Named(new TAccountGrid(AccountPanel), "AccountGrid");
    rightLayout->addWidget(AccountGrid, 1);

    PopupMenu1 = Named(new QMenu(this), "PopupMenu1");
    // N15 is added first and so stands above N14; the order of these calls is the order in the
    // menu.
    N15 = Named(PopupMenu1->addAction(QString()), "N15");
    N14 = Named(PopupMenu1->addAction(QString()), "N14");
    // With this policy a context menu request only emits customContextMenuRequested. Under the
    // default policy the signal would not come and ShowPopupMenu would not run.
    AccountGrid->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(AccountGrid, &QWidget::customContextMenuRequested, this, &TListPage::ShowPopupMenu);

    Splitter1 = Named(new TPlainSplitter(Qt::Horizontal, this), "Splitter1");
    Splitter1->setHandleWidth(SplitterWidth);
    // The order decides the sides and the indexes used below: 0 is the tree, 1 the profile side.
    // Stretch 0 and 1 make a wider window widen the profile side alone.
    Splitter1->addWidget(Panel4);
    Splitter1->addWidget(accountSide);
    Splitter1->setStretchFactor(0, 0);
    Splitter1->setStretchFactor(1, 1);

    auto *pageLayout = new QHBoxLayout(this);
    pageLayout->setContentsMargins(0, 0, 0, 0);
    pageLayout->addWidget(Splitter1);
}

// Replaces the texts in place, so it can be called again when the language changes.
void TListPage::SetLang(const QString &lang)
{
    SetHint(Image7, getCap(lang, 19));
    SetHint(Image8, getCap(lang, 20));
    SetHint(Image9, getCap(lang, 21));
    N15->setText(getCap(lang, 44));
    N14->setText(getCap(lang, 45));
}

void TListPage::SetRows(const QList<TAccountRow> &rows)
{
    AccountGrid->SetRows(rows);
}

void TListPage::ShowPopupMenu(const QPoint &pos)
{
    // The position is relative to the grid's viewport, not to its outer frame, so it is mapped
    // from there. popup() returns at once; a choice arrives later through the triggered signal of
    // the action.
    PopupMenu1->popup(AccountGrid->viewport()->mapToGlobal(pos));
}
