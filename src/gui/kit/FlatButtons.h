// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QPushButton>
#include <QToolButton>

// Flat buttons that draw themselves: no frame, no background of their own.
// A style sheet would give the same look, but it brings a style sheet engine
// into the window and its rules are matched again at every paint, a
// millisecond of the start for the header alone.

// A button drawn as a link: its text in one colour, or grey while disabled,
// underlined while the pointer is over it and, where asked, while it has the
// focus.
class TLinkButton : public QPushButton
{
    Q_OBJECT

public:
    struct TLook
    {
        QColor Colour;
        QColor DisabledColour; // invalid: the palette's disabled text
        int Padding = 0;       // left and right
        Qt::Alignment Align = Qt::AlignLeft;
        bool UnderlineOnFocus = false;
    };

    TLinkButton(const TLook &look, QWidget *parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

    // Whether the text is drawn underlined now.
    bool Underlined() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    TLook m_look;
};

// A button that shows only its icon, greyed while disabled.
class TIconButton : public QToolButton
{
    Q_OBJECT

public:
    explicit TIconButton(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};

// Return and Enter (also on the keypad) press the button that has the focus
// in window, as Space does: push buttons, link and icon buttons and the
// clickable pictures; not check boxes and radio buttons, which Space ticks.
// Outside a dialog Qt's buttons leave Return to their parents. Hears the
// application's key presses; a held key presses once.
class TReturnPress : public QObject
{
    Q_OBJECT

public:
    explicit TReturnPress(QWidget *window);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *m_window;
};
