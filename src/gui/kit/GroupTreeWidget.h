// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/ops/GroupOps.h"

#include <QList>
#include <QTreeWidget>

#include <cstdint>

// A group tree of the window (TreeView1 on the page List, TreeView3 on the
// page Add): one column, no header, no border, no expand buttons or branch
// lines, the selection across the whole row, hand cursor, Arial 13 px. Each
// node carries its group's id in GroupIdRole.
//
// The selection is drawn in the highlight colour while the tree has the focus;
// without the focus it is drawn light grey, or not at all when
// SetHideSelection(true) (TreeView3).
class TGroupTree : public QTreeWidget
{
    Q_OBJECT

public:
    static constexpr int GroupIdRole = Qt::UserRole;

    explicit TGroupTree(QWidget *parent = nullptr);

    // Appends a node captioned caption for group groupId as the last child of
    // parent, or as the last top-level node when parent is null.
    QTreeWidgetItem *AddNode(QTreeWidgetItem *parent, const QString &caption, int32_t groupId);
    // Replaces every node by nodes (display order, parents first), inserted
    // into the tree in one step. No node is current afterwards.
    void SetNodes(const QList<TGroupNode> &nodes);
    // GetNodeBySelIndex: the node of group selIndex (the last one, should two
    // carry it), null when there is none.
    QTreeWidgetItem *GetNodeBySelIndex(int32_t selIndex) const;

    // The group id of a node; 0 for none.
    static int32_t GroupId(const QTreeWidgetItem *item);

    bool HideSelection() const { return m_hideSelection; }
    void SetHideSelection(bool hide);

    // Single-expand mode: selecting a node expands it and collapses the nodes
    // of the previous selection that are not above the new one.
    bool SingleExpand() const { return m_singleExpand; }
    void SetSingleExpand(bool on);

    // Whether a selected row is drawn as selected at this moment.
    bool ShowsSelection() const;

    // Whether the current node is changing now because of a key (the arrows,
    // Home, End, a letter), not a click or the program.
    bool ChangedByKey() const { return m_changedByKey; }

signals:
    // Return, Enter or Space on the current node.
    void nodePicked(QTreeWidgetItem *node);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void drawBranches(QPainter *painter, const QRect &rect, const QModelIndex &index) const override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void CurrentChanged(QTreeWidgetItem *current, QTreeWidgetItem *previous);

    bool m_hideSelection = false;
    bool m_singleExpand = false;
    bool m_changedByKey = false;
};
