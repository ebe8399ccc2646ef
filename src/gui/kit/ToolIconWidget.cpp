// SPDX-License-Identifier: GPL-3.0-or-later
#include "ToolIconWidget.h"

#include <QColor>
#include <QIconEngine>
#include <QImage>
#include <QPainter>
#include <QPen>
#include <QPaintEvent>
#include <QPainterPath>
#include <QPixmap>
#include <QPolygonF>

#include <utility>

namespace {

// Draws small vector icons with QPainter and wraps them in QIcon and in clickable controls.
// ToolIcon binds a kind to DrawIcon and hands it to DrawnIcon, whose engine runs it when a pixmap
// is wanted, scaling the painter so that the shapes can use fixed units, 16 to a side. The drawing
// helpers leave pen and brush changed, so each sets what it needs rather than rely on the one
// before. TToolImage paints such an icon over its whole area, and NewToolImage builds one ready
// placed.
const QColor Ink(0x44, 0x44, 0x44);
const QColor Person(0x5A, 0x6B, 0x7B);
const QColor Blue(0x00, 0x72, 0xBC);
const QColor Green(0x2E, 0x9B, 0x3F);
const QColor Red(0xD0, 0x3B, 0x2F);
const QColor FolderFill(0xF2, 0xC1, 0x4E);
const QColor FolderEdge(0xB0, 0x80, 0x1C);
const QColor Gold(0xC9, 0x8E, 0x12);

enum class TBadge { Plus, Cross, Pencil, Check };

// A round head over shoulders whose top corners are quadratic curves; the lower right part is
// covered when a badge follows.
void DrawPerson(QPainter &p)
{
    p.setPen(Qt::NoPen);
    p.setBrush(Person);
    p.drawEllipse(QPointF(6.5, 4.3), 3.0, 3.0);
    QPainterPath body;
    body.moveTo(0.8, 14.5);
    body.lineTo(0.8, 12.4);
    body.quadTo(0.8, 8.4, 6.5, 8.4);
    body.quadTo(12.2, 8.4, 12.2, 12.4);
    body.lineTo(12.2, 14.5);
    body.closeSubpath();
    p.drawPath(body);
}

void DrawFolder(QPainter &p)
{
    QPainterPath folder;
    folder.moveTo(1.0, 3.5);
    folder.lineTo(6.0, 3.5);
    folder.lineTo(7.5, 5.0);
    folder.lineTo(15.0, 5.0);
    folder.lineTo(15.0, 14.0);
    folder.lineTo(1.0, 14.0);
    folder.closeSubpath();
    p.setPen(QPen(FolderEdge, 1.0));
    p.setBrush(FolderFill);
    p.drawPath(folder);
    p.setPen(QPen(FolderEdge, 0.8));
    // The line under the tab is drawn last, over the fill, and stops half a unit short of each
    // side so as not to thicken the outline.
    p.drawLine(QPointF(1.5, 6.8), QPointF(14.5, 6.8));
}

// A round mark at the lower right corner: what the command does to the thing
// the icon shows.
void DrawBadge(QPainter &p, const QColor &colour, TBadge badge)
{
    const QPointF c(11.5, 11.5);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    // The white disc is 0.7 units larger than the coloured one over it, which leaves a ring that
    // parts the badge from the picture. It reaches 11.5 + 5.0 = 16.5, so the edge of the image
    // clips its last half unit.
    p.drawEllipse(c, 5.0, 5.0);
    p.setBrush(colour);
    p.drawEllipse(c, 4.3, 4.3);
    // Flat caps end the strokes exactly at their coordinates, which keeps them inside the disc.
    // Plus, Cross and Check use this pen; Pencil turns it off and fills shapes instead.
    QPen pen(Qt::white, 1.7, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    switch (badge) {
    case TBadge::Plus:
        p.drawLine(QPointF(c.x() - 2.6, c.y()), QPointF(c.x() + 2.6, c.y()));
        p.drawLine(QPointF(c.x(), c.y() - 2.6), QPointF(c.x(), c.y() + 2.6));
        break;
    case TBadge::Cross:
        p.drawLine(QPointF(c.x() - 1.9, c.y() - 1.9), QPointF(c.x() + 1.9, c.y() + 1.9));
        p.drawLine(QPointF(c.x() - 1.9, c.y() + 1.9), QPointF(c.x() + 1.9, c.y() - 1.9));
        break;
    case TBadge::Pencil:
        // A pencil lying from lower left to upper right: body and point.
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawPolygon(QPolygonF({QPointF(c.x() - 0.4, c.y() + 2.4), QPointF(c.x() - 2.4, c.y() + 0.4),
                                 QPointF(c.x() + 1.2, c.y() - 3.2), QPointF(c.x() + 3.2, c.y() - 1.2)}));
        // The point starts half a unit further down and left than the body ends, so a thin line of
        // the badge's colour shows between them.
        p.drawPolygon(QPolygonF(
            {QPointF(c.x() - 0.9, c.y() + 2.9), QPointF(c.x() - 2.9, c.y() + 0.9), QPointF(c.x() - 3.3, c.y() + 3.3)}));
        break;
    case TBadge::Check:
        p.drawPolyline(QPolygonF(
            {QPointF(c.x() - 2.4, c.y() + 0.1), QPointF(c.x() - 0.7, c.y() + 1.8), QPointF(c.x() + 2.4, c.y() - 1.6)}));
        break;
    }
}

void DrawArrow(QPainter &p, bool up)
{
    QPolygonF arrow({QPointF(8.0, 1.5), QPointF(14.5, 8.0), QPointF(10.5, 8.0), QPointF(10.5, 14.5), QPointF(5.5, 14.5),
                     QPointF(5.5, 8.0), QPointF(1.5, 8.0)});
    if (!up) {
        // Mirrors the arrow about the middle of the grid: the tip goes from y 1.5 to 14.5, while
        // the shoulders at 8.0 stay where they are.
        for (QPointF &point : arrow)
            point.setY(16.0 - point.y());
    }
    p.setPen(Qt::NoPen);
    p.setBrush(Blue);
    p.drawPolygon(arrow);
}

// The parts are painted from back to front: the shutter over the disk, the blue slot over the
// shutter, then the label and its lines.
void DrawFloppy(QPainter &p)
{
    QPainterPath disk;
    disk.moveTo(2.0, 2.0);
    disk.lineTo(12.5, 2.0);
    disk.lineTo(14.0, 3.5);
    disk.lineTo(14.0, 14.0);
    disk.lineTo(2.0, 14.0);
    disk.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(Blue);
    p.drawPath(disk);
    // Metal shutter at the top, paper label at the bottom.
    p.setBrush(QColor(0xD5, 0xE3, 0xEF));
    p.drawRect(QRectF(4.8, 2.0, 6.4, 4.3));
    p.setBrush(Blue);
    p.drawRect(QRectF(9.0, 2.8, 1.3, 2.6));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(3.8, 8.3, 8.4, 4.7));
    p.setPen(QPen(Blue, 0.8));
    p.drawLine(QPointF(5.0, 10.0), QPointF(11.0, 10.0));
    p.drawLine(QPointF(5.0, 11.7), QPointF(11.0, 11.7));
}

// A one-line text box: what a row of the editor looks like.
void DrawField(QPainter &p)
{
    p.setPen(QPen(Ink, 1.0));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(0.5, 3.5, 13.0, 7.0));
    p.setPen(QPen(Ink, 1.2));
    p.drawLine(QPointF(2.5, 7.0), QPointF(7.0, 7.0));
}

void DrawForm(QPainter &p)
{
    p.setPen(QPen(Ink, 1.0));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(1.5, 0.5, 10.0, 13.0));
    p.setPen(QPen(Ink, 1.1));
    // Three rows, each a short dash followed by a longer line, 2.7 units apart.
    for (const qreal y : {3.5, 6.2, 8.9}) {
        p.drawLine(QPointF(3.3, y), QPointF(4.3, y));
        p.drawLine(QPointF(5.5, y), QPointF(9.8, y));
    }
}

void DrawKey(QPainter &p)
{
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(Gold, 2.2));
    // With no brush, only the 2.2 wide pen shows: a ring from about 2.0 to 4.2 units from its
    // centre, with an open hole. The shaft starts at x 7.6, inside that band, so no gap appears.
    p.drawEllipse(QPointF(4.6, 8.0), 3.1, 3.1);
    p.setPen(QPen(Gold, 2.2, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(QPointF(7.6, 8.0), QPointF(15.0, 8.0));
    p.setPen(QPen(Gold, 1.8, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(QPointF(11.8, 8.0), QPointF(11.8, 11.6));
    p.drawLine(QPointF(14.1, 8.0), QPointF(14.1, 10.8));
}

void DrawRowMenu(QPainter &p)
{
    p.setPen(QPen(QColor(0x9A, 0x9A, 0x9A), 1.0));
    p.setBrush(QColor(0xEC, 0xEC, 0xEC));
    p.drawRoundedRect(QRectF(1.5, 1.5, 13.0, 13.0), 2.5, 2.5);
    p.setPen(Qt::NoPen);
    p.setBrush(Ink);
    // A triangle pointing down, as on a drop-down button.
    p.drawPolygon(QPolygonF({QPointF(4.5, 6.2), QPointF(11.5, 6.2), QPointF(8.0, 10.2)}));
}

// The picture comes first and the badge over it. There is no default case: a new TToolIcon value
// needs its own case here, or its icon stays fully transparent.
void DrawIcon(QPainter &p, TToolIcon kind)
{
    switch (kind) {
    case TToolIcon::NewAccount:
        DrawPerson(p);
        DrawBadge(p, Green, TBadge::Plus);
        break;
    case TToolIcon::EditAccount:
        DrawPerson(p);
        DrawBadge(p, Blue, TBadge::Pencil);
        break;
    case TToolIcon::DeleteAccount:
        DrawPerson(p);
        DrawBadge(p, Red, TBadge::Cross);
        break;
    case TToolIcon::AddGroup:
        DrawFolder(p);
        DrawBadge(p, Green, TBadge::Plus);
        break;
    case TToolIcon::EditGroup:
        DrawFolder(p);
        DrawBadge(p, Blue, TBadge::Pencil);
        break;
    case TToolIcon::DeleteGroup:
        DrawFolder(p);
        DrawBadge(p, Red, TBadge::Cross);
        break;
    case TToolIcon::MoveUp:
        DrawArrow(p, true);
        break;
    case TToolIcon::MoveDown:
        DrawArrow(p, false);
        break;
    case TToolIcon::SaveAccount:
        DrawFloppy(p);
        break;
    case TToolIcon::AddRow:
        DrawField(p);
        DrawBadge(p, Green, TBadge::Plus);
        break;
    case TToolIcon::SaveTemplate:
        DrawForm(p);
        DrawBadge(p, Blue, TBadge::Check);
        break;
    case TToolIcon::GeneratePassword:
        DrawKey(p);
        break;
    case TToolIcon::DeleteRow:
        DrawField(p);
        DrawBadge(p, Red, TBadge::Cross);
        break;
    case TToolIcon::RowMenu:
        DrawRowMenu(p);
        break;
    }
}

// Draws the picture afresh for every size asked, so it stays sharp at 16 px,
// 24 px and on screens with a higher pixel density; disabled icons are greyed.
class TDrawnIconEngine : public QIconEngine
{
public:
    // grid is the side of the square in the units that draw uses; pixmap() divides by it, so it
    // must not be 0.
    TDrawnIconEngine(std::function<void(QPainter &)> draw, qreal grid) : m_draw(std::move(draw)), m_grid(grid) {}

    // QIcon asks for a copy when it detaches from a shared one; the copy has its own drawing
    // function and the same grid.
    QIconEngine *clone() const override { return new TDrawnIconEngine(m_draw, m_grid); }

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        const qreal dpr = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
        // Renders in device pixels and then marks the pixmap with the ratio: a 16 x 16 rect at
        // ratio 1.5 gives 24 x 24 pixels that still cover 16 x 16 on the widget.
        QPixmap picture = pixmap(rect.size() * dpr, mode, state);
        picture.setDevicePixelRatio(dpr);
        painter->drawPixmap(rect.topLeft(), picture);
    }

    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State) override
    {
        QImage image(size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        {
            // The block ends the painter before the image is converted or read below.
            QPainter p(&image);
            p.setRenderHint(QPainter::Antialiasing);
            // At 24 pixels and a grid of 16 one unit is 1.5 pixels. Each axis has its own factor,
            // so a size that is not square stretches the picture.
            p.scale(size.width() / m_grid, size.height() / m_grid);
            m_draw(p);
        }
        if (mode == QIcon::Disabled) {
            // The loop writes plain colour values next to a lowered alpha, so the image must leave
            // the premultiplied format first; there no colour channel may exceed the alpha.
            image = image.convertToFormat(QImage::Format_ARGB32);
            for (int y = 0; y < image.height(); ++y) {
                auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
                for (int x = 0; x < image.width(); ++x) {
                    const int grey = qGray(line[x]);
                    // Keeps two fifths of the opacity: 255 becomes 102. The multiplication has to
                    // come first, as 2 / 5 alone is 0 in integers.
                    line[x] = qRgba(grey, grey, grey, qAlpha(line[x]) * 2 / 5);
                }
            }
        }
        return QPixmap::fromImage(image);
    }

    // The shapes fit any size, so the size asked for is the size given.
    QSize actualSize(const QSize &size, QIcon::Mode, QIcon::State) override { return size; }

private:
    std::function<void(QPainter &)> m_draw;
    qreal m_grid;
};

} // namespace

QIcon DrawnIcon(std::function<void(QPainter &)> draw, qreal grid)
{
    // The QIcon takes over the engine and deletes it.
    return QIcon(new TDrawnIconEngine(std::move(draw), grid));
}

QIcon ToolIcon(TToolIcon kind)
{
    // kind is captured by value because the icon draws long after this call has returned. The 16
    // must match the units of the Draw helpers.
    return DrawnIcon([kind](QPainter &p) { DrawIcon(p, kind); }, 16);
}

TToolImage::TToolImage(const QIcon &icon, QWidget *parent) : QAbstractButton(parent)
{
    setIcon(icon);
    setCursor(Qt::PointingHandCursor);
    // Neither click nor Tab gives it the focus until SetTabReachable is called.
    setFocusPolicy(Qt::NoFocus);
}

QSize TToolImage::sizeHint() const
{
    return iconSize();
}

void TToolImage::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // Pressed, the picture moves down by one pixel, as a button does.
    const QRect target = isDown() ? rect().translated(0, 1) : rect();
    // The Disabled mode is what makes the icon engine grey the picture.
    icon().paint(&painter, target, Qt::AlignCenter, isEnabled() ? QIcon::Normal : QIcon::Disabled);
    if (hasFocus()) {
        // Reached by Tab: a dotted frame shows where the keyboard is.
        QPen pen(Qt::black, 1, Qt::DotLine);
        painter.setPen(pen);
        // Drawn after the icon so that it lies on top, and one pixel smaller so that its right and
        // bottom lines fall inside the control.
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

void TToolImage::SetTabReachable()
{
    // TabFocus leaves out focus by click, which StrongFocus would add.
    setFocusPolicy(Qt::TabFocus);
}

TToolImage *NewToolImage(QWidget *parent, const char *name, TToolIcon kind, int x, int y, int size)
{
    auto *image = new TToolImage(ToolIcon(kind), parent);
    image->setObjectName(QLatin1StringView(name));
    image->setIconSize(QSize(size, size));
    // The control is exactly as large as its icon, so the picture fills it. The parent owns it; if
    // the parent is already visible, the caller has to show the new child.
    image->setGeometry(x, y, size, size);
    return image;
}
