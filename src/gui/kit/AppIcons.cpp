// SPDX-License-Identifier: GPL-3.0-or-later
#include "AppIcons.h"

#include "gui/kit/ToolIconWidget.h"

#include <QColor>
#include <QPainter>
#include <QPainterPath>
#include <QPen>

namespace {

// Used by every picture here but the one of DrawBack, which strokes in white because the title bar
// behind it has this same blue.
const QColor Blue(0x00, 0x72, 0xBC);

// Round caps reach half the pen width past each end of a line: the plus in DrawAccountNew runs
// from x 14 to 22 with width 2 and so covers 13 to 23. Points near the edge of the grid must leave
// that room.
QPen Stroke(const QColor &colour, qreal width)
{
    return QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// Leaves the painter without a pen and with colour as its brush, so a caller that strokes
// afterwards has to set its pen again.
void Dot(QPainter &p, QPointF centre, qreal radius, const QColor &colour)
{
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawEllipse(centre, radius, radius);
}

// Leaves pen and an empty brush set for whatever is drawn next. The radius runs along the middle
// of the stroke: radius 10 with width 1.6 reaches 10.8 from the centre, still inside the 12 that
// the grid allows.
void Ring(QPainter &p, QPointF centre, qreal radius, const QPen &pen)
{
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(centre, radius, radius);
}

// The pictures below are on a 24 x 24 grid, the program's on 64 x 64.

void DrawAccounts(QPainter &p)
{
    p.setPen(Stroke(Blue, 1.8));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(3, 3.5, 18, 17), 2.5, 2.5);
    for (const qreal y : {8.5, 12.0, 15.5}) {
        Dot(p, QPointF(7.5, y), 1.3, Blue);
        // Dot has just removed the pen; without this the row's line would not be drawn.
        p.setPen(Stroke(Blue, 1.8));
        p.drawLine(QPointF(10.5, y), QPointF(17.5, y));
    }
}

void DrawAccountNew(QPainter &p)
{
    Ring(p, QPointF(9.5, 8), 4, Stroke(Blue, 1.8));
    QPainterPath shoulders;
    shoulders.moveTo(2.5, 20.5);
    shoulders.cubicTo(2.5, 15.8, 5.6, 13.5, 9.5, 13.5);
    shoulders.cubicTo(11.2, 13.5, 12.7, 13.9, 13.9, 14.8);
    // Stroked with the pen and the empty brush that Ring left behind; with a brush set, the open
    // curve would be filled as well.
    p.drawPath(shoulders);
    p.setPen(Stroke(Blue, 2));
    p.drawLine(QPointF(18, 13), QPointF(18, 21));
    p.drawLine(QPointF(14, 17), QPointF(22, 17));
}

void DrawOptions(QPainter &p)
{
    // A cog: eight teeth around a wheel with a hole.
    p.setPen(Qt::NoPen);
    p.setBrush(Blue);
    for (int tooth = 0; tooth < 8; ++tooth) {
        p.save();
        // The painter turns about its origin, so the origin goes to the centre of the wheel for
        // the turn and back again. Restoring after each tooth keeps the turns from adding up.
        p.translate(12, 12);
        p.rotate(45.0 * tooth);
        p.translate(-12, -12);
        p.drawRoundedRect(QRectF(10.2, 1.8, 3.6, 5), 1, 1);
        p.restore();
    }
    // The wheel begins at y 5 and the upright tooth ends at 6.8, so they overlap and no gap shows
    // between them.
    Dot(p, QPointF(12, 12), 7, Blue);
    // The hole is painted, not cut out: it has the grey of the header bar's background and would
    // show as a grey disc on another colour.
    Dot(p, QPointF(12, 12), 3, QColor(0xEE, 0xEE, 0xEE));
}

void DrawAbout(QPainter &p)
{
    Ring(p, QPointF(12, 12), 9.5, Stroke(Blue, 1.8));
    Dot(p, QPointF(12, 7.6), 1.4, Blue);
    p.setPen(Stroke(Blue, 2.2));
    p.drawLine(QPointF(12, 11), QPointF(12, 17.5));
}

void DrawBack(QPainter &p)
{
    Ring(p, QPointF(12, 12), 10, Stroke(Qt::white, 1.6));
    p.setPen(Stroke(Qt::white, 2));
    const QPointF arrow[] = {{13.5, 7.5}, {9, 12}, {13.5, 16.5}};
    p.drawPolyline(arrow, 3);
}

void DrawProgram(QPainter &p)
{
    p.setPen(Qt::NoPen);
    p.setBrush(Blue);
    p.drawRoundedRect(QRectF(2, 2, 60, 60), 12, 12);
    QPainterPath shield;
    shield.moveTo(32, 10);
    shield.lineTo(50, 17);
    shield.lineTo(50, 31);
    shield.cubicTo(50, 42, 42.5, 50, 32, 54);
    shield.cubicTo(21.5, 50, 14, 42, 14, 31);
    shield.lineTo(14, 17);
    shield.closeSubpath();
    p.setBrush(Qt::white);
    p.drawPath(shield);
    Dot(p, QPointF(32, 28), 6, Blue);
    // The slot starts at y 31, inside the round head that reaches down to 34, so the two join into
    // one shape.
    const QPointF keyhole[] = {{29.5, 31}, {34.5, 31}, {36, 43}, {28, 43}};
    p.setBrush(Blue);
    p.drawPolygon(keyhole, 4);
}

} // namespace

QIcon AppIcon(TAppIcon kind)
{
    // The number beside each function is the side of the grid it draws on; a new picture has to
    // pass the one its coordinates were laid out for.
    switch (kind) {
    case TAppIcon::Accounts:
        return DrawnIcon(DrawAccounts, 24);
    case TAppIcon::AccountNew:
        return DrawnIcon(DrawAccountNew, 24);
    case TAppIcon::Options:
        return DrawnIcon(DrawOptions, 24);
    case TAppIcon::About:
        return DrawnIcon(DrawAbout, 24);
    case TAppIcon::Back:
        return DrawnIcon(DrawBack, 24);
    case TAppIcon::Program:
        return DrawnIcon(DrawProgram, 64);
    }
    // Reached only with a value outside the enumeration, which gives a null icon.
    return QIcon();
}
