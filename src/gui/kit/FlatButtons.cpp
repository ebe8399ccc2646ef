// SPDX-License-Identifier: GPL-3.0-or-later
#include "FlatButtons.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QPainter>
#include <QRadioButton>

// Paints link and icon buttons without the style's frame, and lets Return and Enter work on the
// focused button of one window. A link button takes both its size and its painting from the same
// look, and works out at each paint whether to underline, so hover and focus need no stored state.
// The key filter sits on the application, sees key presses before the widgets do, and turns a
// matching one into a click.
TLinkButton::TLinkButton(const TLook &look, QWidget *parent) : QPushButton(parent), m_look(look)
{
    setFlat(true);
    // Repainted when the pointer comes and goes, for the underline.
    setAttribute(Qt::WA_Hover);
}

QSize TLinkButton::sizeHint() const
{
    // Measured with the mnemonic flag that paintEvent also uses, so the ampersand of a shortcut
    // adds no width.
    const QSize text = fontMetrics().size(Qt::TextShowMnemonic, this->text());
    return QSize(text.width() + 2 * m_look.Padding, text.height());
}

bool TLinkButton::Underlined() const
{
    return isEnabled() && (underMouse() || (m_look.UnderlineOnFocus && hasFocus()));
}

void TLinkButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    QFont font = this->font();
    font.setUnderline(Underlined());
    painter.setFont(font);
    QColor colour = m_look.Colour;
    if (!isEnabled())
        colour = m_look.DisabledColour.isValid() ? m_look.DisabledColour
                                                 : palette().color(QPalette::Disabled, QPalette::ButtonText);
    painter.setPen(colour);
    painter.drawText(rect().adjusted(m_look.Padding, 0, -m_look.Padding, 0),
                     int(m_look.Align | Qt::AlignVCenter | Qt::TextShowMnemonic), text());
}

TIconButton::TIconButton(QWidget *parent) : QToolButton(parent)
{
    setAutoRaise(true);
}

void TIconButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    icon().paint(&painter, rect(), Qt::AlignCenter, isEnabled() ? QIcon::Normal : QIcon::Disabled);
}

TReturnPress::TReturnPress(QWidget *window) : QObject(window), m_window(window)
{
    qApp->installEventFilter(this);
}

bool TReturnPress::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto *key = static_cast<QKeyEvent *>(event);
    // Enter on the keypad arrives with KeypadModifier set, so that one is masked out; Ctrl, Shift
    // or Alt still lets the key pass on.
    if ((key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) ||
        (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return false;
    auto *button = qobject_cast<QAbstractButton *>(watched);
    if (!button || qobject_cast<QCheckBox *>(button) || qobject_cast<QRadioButton *>(button) || !button->hasFocus() ||
        !button->isEnabled() || !button->isVisible() || button->window() != m_window)
        return false;
    // A repeat is swallowed without a click; letting it through would hand the held key to the
    // button's parents.
    if (!key->isAutoRepeat())
        button->click();
    return true;
}
