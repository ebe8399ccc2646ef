// SPDX-License-Identifier: GPL-3.0-or-later
#include "PanelWidget.h"

#include <QPainter>
#include <QPaintEvent>
#include <QSplitterHandle>

// Paints plain coloured panels and white splitter handles by hand. The panel's setters store the
// new look and ask Qt to repaint or lay out again, and paintEvent and sizeHint read the stored
// values back.
TFlatPanel::TFlatPanel(QWidget *parent, const QColor &colour) : QWidget(parent), m_colour(colour)
{
    // Qt then skips clearing the background, so paintEvent has to fill the whole region it is
    // given.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TFlatPanel::SetColor(const QColor &colour)
{
    if (colour == m_colour)
        return;
    m_colour = colour;
    update();
}

void TFlatPanel::SetBevel(bool bevel)
{
    if (bevel == m_bevel)
        return;
    m_bevel = bevel;
    const int m = bevel ? 1 : 0;
    // The margin keeps a layout's children off the frame, which would otherwise be painted over by
    // them.
    setContentsMargins(m, m, m, m);
    update();
}

void TFlatPanel::SetHintSize(const QSize &size)
{
    m_hintSize = size;
    updateGeometry();
}

QSize TFlatPanel::sizeHint() const
{
    const QSize base = QWidget::sizeHint();
    // Each side falls back on its own: a hint of 200 x 0 keeps the width 200 and takes the height
    // from the layout.
    return QSize(m_hintSize.width() > 0 ? m_hintSize.width() : base.width(),
                 m_hintSize.height() > 0 ? m_hintSize.height() : base.height());
}

void TFlatPanel::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    painter.fillRect(event->rect(), m_colour);
    if (m_bevel) {
        painter.setPen(BevelLine);
        // A one-pixel pen draws at the rectangle's far edge too: in a panel 100 wide the lines
        // fall on columns 0 and 99, where an unadjusted rect would put the right one on 100,
        // outside.
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

namespace {

class TPlainSplitterHandle : public QSplitterHandle
{
public:
    TPlainSplitterHandle(Qt::Orientation orientation, QSplitter *parent) : QSplitterHandle(orientation, parent) {}

protected:
    void paintEvent(QPaintEvent *event) override
    {
        QPainter painter(this);
        painter.fillRect(event->rect(), Qt::white);
    }
};

} // namespace

TPlainSplitter::TPlainSplitter(Qt::Orientation orientation, QWidget *parent) : QSplitter(orientation, parent)
{
    setChildrenCollapsible(false);
    setOpaqueResize(true);
}

QSplitterHandle *TPlainSplitter::createHandle()
{
    // QSplitter calls this for the handles it needs; the splitter is the parent and so deletes
    // them.
    return new TPlainSplitterHandle(orientation(), this);
}
