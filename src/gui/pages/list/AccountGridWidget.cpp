// SPDX-License-Identifier: GPL-3.0-or-later
#include "AccountGridWidget.h"

#include "core/texts/OwnTexts.h"
#include "gui/kit/PanelWidget.h"
#include "gui/kit/Ui.h"

#include <QFocusEvent>
#include <QFontMetrics>
#include <QItemSelectionModel>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace {

// Shows the profile list as a single column whose rows are one string of name and path, split and
// cut to size only when a row is drawn or described. SetRows swaps the rows in one model reset,
// and the view then pulls them through index and data. Painting runs from the delegate back into
// the grid, where DrawnRow splits the text and fits it to the cell. The highlight depends on the
// selection and on the focus together, so both focus events repaint the rows.
const QColor GridLine(224, 224, 224);
const QColor PathGrey(128, 128, 128);

// Tahoma 8 pt as the window shows it at 96 dots per inch.
QFont PathFont()
{
    return NamedFont({QStringLiteral("Tahoma"), QStringLiteral("DejaVu Sans")}, 11);
}

} // namespace

// "a|b|c" gives "a" and "b"; the third piece is dropped.
std::pair<QString, QString> AccountRowParts(const QString &text)
{
    // A bar inside the name shifts the rest into the path, and a missing
    // piece is empty: the row reads as it is drawn.
    const QStringList parts = text.split(u'|');
    return {parts.value(0), parts.value(1)};
}

TDrawnRow FitAccountRow(const QString &name, const QString &path, const QFontMetrics &nameFont,
                        const QFontMetrics &pathFont, int width)
{
    constexpr int Gap = 10;
    const int nameWidth = nameFont.horizontalAdvance(name);
    if (path.isEmpty())
        return {nameFont.elidedText(name, Qt::ElideRight, width), QString(), nameWidth + Gap};
    const int pathWidth = pathFont.horizontalAdvance(path);
    if (nameWidth + Gap + pathWidth <= width)
        return {name, path, nameWidth + Gap};
    // The path whole when the name keeps half the width that way, else half each.
    const int nameRoom = std::max(width - Gap - pathWidth, std::min(nameWidth, width / 2));
    // With width 200, a name of 150 and a path of 80, the name gets max(110, 100) = 110 and the
    // path stays whole. With a path of 150 it gets max(40, 100) = 100, and the path is cut to the
    // 90 or so that remain.
    TDrawnRow drawn;
    drawn.Name = nameFont.elidedText(name, Qt::ElideRight, std::max(0, nameRoom));
    // Measured from the cut name, which can be narrower than its room, so the gap stays 10 px and
    // the path gains the spare width.
    drawn.PathX = nameFont.horizontalAdvance(drawn.Name) + Gap;
    drawn.Path = pathFont.elidedText(path, Qt::ElideRight, std::max(0, width - drawn.PathX));
    return drawn;
}

void TAccountGridModel::SetLang(const QString &lang)
{
    m_lang = lang;
    // An empty list has no last row to name in the signal.
    if (!m_rows.isEmpty())
        emit dataChanged(index(0), index(int(m_rows.size()) - 1), {Qt::AccessibleTextRole});
}

void TAccountGridModel::SetRows(const QList<TAccountRow> &rows)
{
    // The reset also clears the view's current row and selection without a currentChanged signal,
    // so the caller has to bring the session's current profile in line itself.
    beginResetModel();
    m_rows = rows;
    endResetModel();
}

QModelIndex TAccountGridModel::index(int row, int column, const QModelIndex &parent) const
{
    // The view asks for every row at each layout: without the virtual calls
    // of the general check.
    if (row < 0 || row >= m_rows.size() || column != 0 || parent.isValid())
        return QModelIndex();
    return createIndex(row, column);
}

int TAccountGridModel::rowCount(const QModelIndex &parent) const
{
    // A valid parent is a row, and rows have no children.
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant TAccountGridModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= m_rows.size())
        return {};
    const TAccountRow &row = m_rows.at(index.row());
    if (role == Qt::DisplayRole)
        return row.Text;
    if (role == IdRole)
        return row.Id;
    if (role == Qt::AccessibleTextRole) {
        // The two-argument arg fills both places in one pass, so a "%2" inside a name is left as
        // it is.
        const auto [name, path] = AccountRowParts(row.Text);
        return path.isEmpty() ? name : getText(m_lang, TText::AccessAccountItem).arg(name, path);
    }
    if (role == Qt::ToolTipRole) {
        const auto [name, path] = AccountRowParts(row.Text);
        return path.isEmpty() ? name : getText(m_lang, TText::AccountItemTip).arg(name, path);
    }
    return {};
}

void TAccountGridDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const auto *grid = qobject_cast<const TAccountGrid *>(option.widget);
    if (!grid) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    grid->AccountGridDrawCell(painter, index.row(), option.rect, option.state & QStyle::State_Selected);
}

QSize TAccountGridDelegate::sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const
{
    // Width 1 claims no room of its own: the list view stretches each row to its viewport.
    return QSize(1, RowHeight);
}

TAccountGrid::TAccountGrid(QWidget *parent) : QListView(parent), m_model(new TAccountGridModel(this))
{
    // This creates the selection model that the page connects to, so a later setModel would leave
    // those connections on the old one.
    setModel(m_model);
    setItemDelegate(new TAccountGridDelegate(this));
    setUniformItemSizes(true);
    // The move mode takes only the first and last selected row as the ends of its block, which
    // holds only while a selection has no gaps.
    setSelectionMode(QAbstractItemView::ContiguousSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setFont(ArialFont(13));
    viewport()->setCursor(Qt::PointingHandCursor);
}

void TAccountGrid::SetRows(const QList<TAccountRow> &rows)
{
    m_model->SetRows(rows);
}

int TAccountGrid::RowCount() const
{
    return m_model->rowCount();
}

int32_t TAccountGrid::RowId(int row) const
{
    const QList<TAccountRow> &rows = m_model->Rows();
    return row >= 0 && row < rows.size() ? rows.at(row).Id : 0;
}

int TAccountGrid::CurrentRow() const
{
    const QModelIndex current = currentIndex();
    return current.isValid() ? current.row() : -1;
}

void TAccountGrid::SetCurrentRow(int row)
{
    if (row < 0 || row >= RowCount())
        return;
    selectionModel()->setCurrentIndex(m_model->index(row), QItemSelectionModel::ClearAndSelect);
}

QList<int> TAccountGrid::SelectedRows() const
{
    QList<int> rows;
    // These come in no promised order, and callers rely on first() and last() being the top and
    // bottom rows.
    const QModelIndexList selected = selectionModel()->selectedIndexes();
    rows.reserve(selected.size());
    for (const QModelIndex &index : selected)
        rows.append(index.row());
    std::sort(rows.begin(), rows.end());
    return rows;
}

bool TAccountGrid::IsFocusedControl() const
{
    // The window remembers its focus widget while it is inactive, so the highlight survives a
    // switch to another window, which hasFocus() would not give.
    return window()->focusWidget() == this;
}

void TAccountGrid::AccountGridDrawCell(QPainter *painter, int aRow, const QRect &rect, bool selected) const
{
    const bool highlighted = selected && IsFocusedControl();
    // Leaves the bottom pixel row to the grid line: of 24 px, 23 are filled.
    const QRect cell = rect.adjusted(0, 0, 0, -1);

    painter->save();
    painter->setClipRect(rect);
    painter->fillRect(cell, highlighted ? RowHighlight : QColor(Qt::white));
    painter->setPen(GridLine);
    painter->drawLine(rect.bottomLeft(), rect.bottomRight());

    const TDrawnRow drawn = DrawnRow(aRow, cell.width());
    const int left = cell.left();
    const int top = cell.top();
    painter->setFont(font());
    painter->setPen(Qt::black);
    const int flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine;
    // The width here equals the cell width less 5, the same room DrawnRow fits the texts into;
    // change both together.
    painter->drawText(QRect(left + 4, top + 4, std::max(0, cell.right() - left - 4), cell.height()), flags, drawn.Name);
    if (!drawn.Path.isEmpty()) {
        const int x = left + 4 + drawn.PathX;
        painter->setFont(PathFont());
        painter->setPen(PathGrey);
        painter->drawText(QRect(x, top + 5, std::max(0, cell.right() - x), cell.height()), flags, drawn.Path);
    }
    painter->restore();
}

TDrawnRow TAccountGrid::DrawnRow(int aRow, int cellWidth) const
{
    const QList<TAccountRow> &rows = m_model->Rows();
    // A row outside the list yields empty texts, so only the background and the line are drawn.
    const auto [name, path] = AccountRowParts(aRow >= 0 && aRow < rows.size() ? rows.at(aRow).Text : QString());
    return FitAccountRow(name, path, QFontMetrics(font()), QFontMetrics(PathFont()), std::max(0, cellWidth - 5));
}

void TAccountGrid::focusInEvent(QFocusEvent *event)
{
    QListView::focusInEvent(event);
    // Every selected row changes colour with the focus, not just the current one, so the whole
    // viewport is repainted.
    viewport()->update();
}

void TAccountGrid::focusOutEvent(QFocusEvent *event)
{
    QListView::focusOutEvent(event);
    viewport()->update();
}

void TAccountGrid::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::RightButton) {
        // Kept from the base class, which would move the selection to the row under the pointer.
        // The context menu arrives as an event of its own and still opens.
        event->accept();
        return;
    }
    QListView::mousePressEvent(event);
}
