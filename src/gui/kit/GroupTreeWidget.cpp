// SPDX-License-Identifier: GPL-3.0-or-later
#include "GroupTreeWidget.h"

#include "gui/kit/PanelWidget.h"
#include "gui/kit/Ui.h"

#include <QFocusEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QScopedValueRollback>
#include <QTreeWidgetItemIterator>
#include <QSet>
#include <QStyledItemDelegate>

namespace {

// Draws a node as a caption on the row's background; the tree decides the
// colours of a selected row (see TGroupTree).
class TGroupTreeDelegate : public QStyledItemDelegate
{
public:
    explicit TGroupTreeDelegate(TGroupTree *tree) : QStyledItemDelegate(tree), m_tree(tree) {}

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        // The style reports a row as selected even while the tree hides its selection, so the tree
        // is asked too.
        const bool selected = (option.state & QStyle::State_Selected) && m_tree->ShowsSelection();
        QColor text = Qt::black;
        if (selected) {
            if (m_tree->hasFocus()) {
                painter->fillRect(option.rect, m_tree->palette().color(QPalette::Active, QPalette::Highlight));
                text = m_tree->palette().color(QPalette::Active, QPalette::HighlightedText);
            } else {
                painter->fillRect(option.rect, RowHighlight);
            }
        }
        // The caption loses 4 px at the left and 2 at the right. sizeHint adds 8, so a row at its
        // hinted width shows the caption whole, with 2 px to spare.
        const QRect textRect = option.rect.adjusted(4, 0, -2, 0);
        const QString caption = index.data(Qt::DisplayRole).toString();
        // One painter serves all the rows; restoring it keeps this row's font and pen from leaking
        // into what is drawn next.
        painter->save();
        painter->setFont(option.font);
        painter->setPen(text);
        painter->drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter,
                          option.fontMetrics.elidedText(caption, Qt::ElideRight, textRect.width()));
        painter->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const QString caption = index.data(Qt::DisplayRole).toString();
        return QSize(option.fontMetrics.horizontalAdvance(caption) + 8, option.fontMetrics.height() + 6);
    }

private:
    TGroupTree *m_tree;
};

} // namespace

TGroupTree::TGroupTree(QWidget *parent) : QTreeWidget(parent)
{
    setColumnCount(1);
    header()->hide();
    setFrameShape(QFrame::NoFrame);
    setFont(ArialFont(13));
    setRootIsDecorated(false);
    setExpandsOnDoubleClick(false);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setTextElideMode(Qt::ElideRight);
    setItemDelegate(new TGroupTreeDelegate(this));
    viewport()->setCursor(Qt::PointingHandCursor);
    connect(this, &QTreeWidget::currentItemChanged, this, &TGroupTree::CurrentChanged);
}

namespace {

void SetupNode(QTreeWidgetItem *item, const QString &caption, int32_t groupId)
{
    item->setText(0, caption);
    item->setData(0, TGroupTree::GroupIdRole, groupId);
    // Replaces the default flags as a whole, so a node can be selected but not edited, dragged or
    // dropped on.
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
}

} // namespace

QTreeWidgetItem *TGroupTree::AddNode(QTreeWidgetItem *parent, const QString &caption, int32_t groupId)
{
    // The item's constructor appends it to its parent or to the tree, which then owns it.
    auto *item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(this);
    SetupNode(item, caption, groupId);
    return item;
}

QTreeWidgetItem *TGroupTree::GetNodeBySelIndex(int32_t selIndex) const
{
    QTreeWidgetItem *found = nullptr;
    // The iterator takes only a non-const tree; the walk changes nothing. It runs on to the end
    // without stopping at a match, which is what makes the last one win.
    for (QTreeWidgetItemIterator it(const_cast<TGroupTree *>(this)); *it; ++it) {
        if (GroupId(*it) == selIndex)
            found = *it;
    }
    return found;
}

void TGroupTree::SetNodes(const QList<TGroupNode> &nodes)
{
    // Deletes the old items, so node pointers taken before this call must not be used after it.
    clear();
    // The items are linked while they belong to no tree, so the view hears of
    // them once, not once per node.
    QList<QTreeWidgetItem *> items;
    items.reserve(nodes.size());
    QList<QTreeWidgetItem *> topLevel;
    for (const TGroupNode &node : nodes) {
        auto *item = new QTreeWidgetItem;
        SetupNode(item, node.Name, node.Id);
        // Parent is a position in nodes, usable only once that node has been built. A negative
        // position, the node's own or a later one makes a top-level node: the node at position 3
        // naming parent 5 finds just three items and goes to the top.
        if (node.Parent >= 0 && node.Parent < items.size())
            items[node.Parent]->addChild(item);
        else
            topLevel.append(item);
        // Every node is added here, nested or not, so that positions in items and in nodes stay
        // the same.
        items.append(item);
    }
    addTopLevelItems(topLevel);
}

int32_t TGroupTree::GroupId(const QTreeWidgetItem *item)
{
    // A node without a stored id also gives 0, as an empty value converts to 0.
    return item ? item->data(0, GroupIdRole).toInt() : 0;
}

void TGroupTree::SetHideSelection(bool hide)
{
    m_hideSelection = hide;
    // The rows are painted on the viewport, so that is what must be redrawn for the change to show
    // at once.
    viewport()->update();
}

void TGroupTree::SetSingleExpand(bool on)
{
    m_singleExpand = on;
}

bool TGroupTree::ShowsSelection() const
{
    return !m_hideSelection || hasFocus();
}

void TGroupTree::drawBranches(QPainter *painter, const QRect &rect, const QModelIndex &index) const
{
    // No expand buttons and no lines; the indentation of a selected row takes
    // the row's selection colour, so the whole row is marked.
    if (!selectionModel()->isSelected(index) || !ShowsSelection())
        return;
    // The same choice of colours as in the delegate's paint; if one changes, the other must
    // follow, or a selected row shows in two colours.
    painter->fillRect(rect, hasFocus() ? palette().color(QPalette::Active, QPalette::Highlight) : RowHighlight);
}

void TGroupTree::focusInEvent(QFocusEvent *event)
{
    QTreeWidget::focusInEvent(event);
    // The colour of the selected row, or whether it is marked at all, depends on the focus, so the
    // rows are redrawn when it comes and, below, when it goes.
    viewport()->update();
}

void TGroupTree::focusOutEvent(QFocusEvent *event)
{
    QTreeWidget::focusOutEvent(event);
    viewport()->update();
}

void TGroupTree::keyPressEvent(QKeyEvent *event)
{
    const int key = event->key();
    const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    // Without a current node these keys fall through to the base class, so nodePicked never
    // carries null from here.
    if (plain && (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) && currentItem()) {
        event->accept();
        emit nodePicked(currentItem());
        return;
    }
    // The base class changes the current node within this call, so slots of currentItemChanged
    // find ChangedByKey true. The rollback puts the old value back however the call ends.
    const QScopedValueRollback<bool> byKey(m_changedByKey, true);
    QTreeWidget::keyPressEvent(event);
}

void TGroupTree::CurrentChanged(QTreeWidgetItem *current, QTreeWidgetItem *previous)
{
    if (!m_singleExpand || !current)
        return;
    // The new node and everything above it, which must stay open. Going from B to C, both under A,
    // the path is C and A: B is collapsed, A is left alone.
    QSet<QTreeWidgetItem *> path;
    for (QTreeWidgetItem *item = current; item; item = item->parent())
        path.insert(item);
    // With no previous node, as on the first selection, nothing is collapsed.
    for (QTreeWidgetItem *item = previous; item; item = item->parent()) {
        if (!path.contains(item))
            item->setExpanded(false);
    }
    // Opens the ancestors too, so a node made current by the program inside a collapsed branch
    // comes into view.
    for (QTreeWidgetItem *item = current; item; item = item->parent())
        item->setExpanded(true);
}
