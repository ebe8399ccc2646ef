// SPDX-License-Identifier: GPL-3.0-or-later
#include "SelectPage.h"

#include "core/texts/Lang.h"
#include "gui/kit/Ui.h"

#include <QEnterEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>
#include <QStyle>
#include <QStyleOptionFocusRect>

// Draws two large flat buttons and passes their clicks on as signals. A button keeps its colour in
// its own palette: the pointer events call SetColour, which stores the colour and asks for a
// repaint, and paintEvent reads it back through Colour. The page puts both buttons at fixed places
// and leaves what follows a click to the receiver of its signals.
TPanelButton::TPanelButton(QWidget *parent) : QPushButton(parent)
{
    setFont(ArialFont(13));
    setCursor(Qt::PointingHandCursor);
    setMouseTracking(true);
    setFixedSize(400, 50);
    SetColour(NormalColour);
}

QColor TPanelButton::Colour() const
{
    return palette().color(QPalette::Button);
}

void TPanelButton::SetColour(const QColor &colour)
{
    // The attribute test matters on the first call: an inherited palette may already hold this
    // colour, and returning then would leave the button without a palette and black text of its
    // own.
    if (colour == Colour() && testAttribute(Qt::WA_SetPalette))
        return;
    QPalette p = palette();
    p.setColor(QPalette::Button, colour);
    p.setColor(QPalette::ButtonText, Qt::black);
    setPalette(p);
    update();
}

// QPushButton's own painting is not called, so an icon or a pressed look would have to be drawn
// here.
void TPanelButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Colour());
    painter.setPen(isEnabled() ? Qt::black : QColor(0x80, 0x80, 0x80));
    painter.setFont(font());
    painter.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine, text());
    if (hasFocus()) {
        QStyleOptionFocusRect option;
        option.initFrom(this);
        option.rect = rect().adjusted(3, 3, -3, -3);
        option.backgroundColor = Colour();
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, this);
    }
}

void TPanelButton::enterEvent(QEnterEvent *event)
{
    QPushButton::enterEvent(event);
    SetColour(HoverColour);
}

void TPanelButton::mouseMoveEvent(QMouseEvent *event)
{
    QPushButton::mouseMoveEvent(event);
    // While a mouse button is held, moves keep arriving from outside the widget; without this test
    // they would darken it again after the pointer has left.
    if (rect().contains(event->position().toPoint()))
        SetColour(HoverColour);
}

void TPanelButton::leaveEvent(QEvent *event)
{
    QPushButton::leaveEvent(event);
    SetColour(NormalColour);
}

TSelectPage::TSelectPage(QWidget *parent) : TPage(parent)
{
    setObjectName(QStringLiteral("Select"));
    OpenFileButton = new TPanelButton(this);
    OpenFileButton->setObjectName(QStringLiteral("OpenFileButton"));
    OpenFileButton->move(16, 18);
    CreateFileButton = new TPanelButton(this);
    CreateFileButton->setObjectName(QStringLiteral("CreateFileButton"));
    CreateFileButton->move(16, 82);
    connect(OpenFileButton, &QPushButton::clicked, this, &TSelectPage::openFileRequested);
    connect(CreateFileButton, &QPushButton::clicked, this, &TSelectPage::createFileRequested);
}

void TSelectPage::SetLang(const QString &lang)
{
    OpenFileButton->setText(getCap(lang, Cap::OpenPasswordFile));
    CreateFileButton->setText(getCap(lang, Cap::CreatePasswordFile));
}
