// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/search/AccountList.h"

#include <QAbstractListModel>
#include <QList>
#include <QListView>
#include <QStyledItemDelegate>

class QFontMetrics;

// The name and the group path of a row text, split where the list draws them.
std::pair<QString, QString> AccountRowParts(const QString &text);

// The texts of a row as they are drawn into a cell: the name from the cell's
// left, the group path PathX px further right.
struct TDrawnRow
{
    QString Name;
    QString Path;
    int PathX = 0;
};

// How name and path fit into width px: both whole when they fit side by side
// (PathX the name's width and 10 px); otherwise the name cut at the right
// with "…" so that the whole path still fits, but never below half the width
// while the path takes the other half, itself cut at the right when it is
// longer.
TDrawnRow FitAccountRow(const QString &name, const QString &path, const QFontMetrics &nameFont,
                        const QFontMetrics &pathFont, int width);

// The rows of the profile list (TAccountRow: profile id and "name|path").
// DisplayRole is the row text, IdRole the profile id, AccessibleTextRole the
// row as a screen reader reads it: "name, group path" in the language set;
// ToolTipRole the whole name and, on a line below, the group path.
class TAccountGridModel : public QAbstractListModel
{
    Q_OBJECT

public:
    static constexpr int IdRole = Qt::UserRole;

    using QAbstractListModel::QAbstractListModel;

    // Replaces every row in one reset.
    void SetRows(const QList<TAccountRow> &rows);
    const QList<TAccountRow> &Rows() const { return m_rows; }
    void SetLang(const QString &lang);

    QModelIndex index(int row, int column = 0, const QModelIndex &parent = QModelIndex()) const override;
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

private:
    QList<TAccountRow> m_rows;
    QString m_lang;
};

// Draws the rows of a TAccountGrid through TAccountGrid::AccountGridDrawCell.
class TAccountGridDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    static constexpr int RowHeight = 24;

    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};

// AccountGrid: the profile list of the page List. One column as wide as the
// view, rows 24 px high with lines between them, no header, no border, a
// vertical scroll bar only; a contiguous block of rows can be selected; Arial
// 13 px, hand cursor. A right click opens the context menu without changing
// the selection, so the block marked before stays the one the menu acts on.
class TAccountGrid : public QListView
{
    Q_OBJECT

public:
    explicit TAccountGrid(QWidget *parent = nullptr);

    TAccountGridModel *Model() const { return m_model; }
    // Replaces the rows; no row is current or selected afterwards.
    void SetRows(const QList<TAccountRow> &rows);
    int RowCount() const;
    // The profile id of a row; 0 for a row outside the list.
    int32_t RowId(int row) const;
    // The current row, -1 when there is none.
    int CurrentRow() const;
    // Makes row the current row and the only selected one.
    void SetCurrentRow(int row);
    // The selected rows from top to bottom.
    QList<int> SelectedRows() const;
    // Whether selected rows are drawn highlighted now: the grid is the focused
    // control of its window.
    bool IsFocusedControl() const;

    // The texts of row aRow as AccountGridDrawCell draws them into a cell of
    // the width given (FitAccountRow over the cell less 4 px on the left and
    // its last column).
    TDrawnRow DrawnRow(int aRow, int cellWidth) const;

    // Draws row aRow into rect: the name at (left + 4, top + 4) in the grid's
    // font, the group path after it in grey Tahoma 8 pt at (left + 4 + name
    // width + 10, top + 5), a line under the row; a long name is cut with "…"
    // so that the path stays in the cell (DrawnRow). The row text is split at
    // "|": a bar inside the name shifts the rest into the path, and a missing
    // piece draws nothing. A selected row lies on RGB(205, 205, 205) with black
    // text only while the grid is the focused control of its window;
    // otherwise it looks like any other row.
    void AccountGridDrawCell(QPainter *painter, int aRow, const QRect &rect, bool selected) const;

protected:
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    TAccountGridModel *m_model;
};
