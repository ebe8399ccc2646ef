// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QSize>
#include <QSplitter>
#include <QWidget>

// The beige of the side panels and of the editor's captions in view mode.
inline const QColor PanelBeige(229, 221, 213);
// The grey of a highlighted row: the focused list's selection, the editor's focused value.
inline const QColor RowHighlight(205, 205, 205);
// The line of a framed box ("flat bevel").
inline const QColor BevelLine(178, 178, 178);

// A plain panel: a solid colour, optionally a one-pixel frame that takes one
// pixel of the room of its children, as the framed boxes of the editor have.
// Colour and frame can change at run time (view and edit looks, highlight).
class TFlatPanel : public QWidget
{
    Q_OBJECT

public:
    explicit TFlatPanel(QWidget *parent = nullptr, const QColor &colour = Qt::white);

    QColor Color() const { return m_colour; }
    void SetColor(const QColor &colour);
    bool Bevel() const { return m_bevel; }
    void SetBevel(bool bevel);

    // The size the panel asks for in a layout or splitter (by default the
    // size of its layout); a splitter uses it for the panel's width at start.
    void SetHintSize(const QSize &size);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_colour;
    bool m_bevel = false;
    QSize m_hintSize;
};

// A splitter whose handle is a plain strip of the page's white: the two sides
// are told apart by their own colours, as on the pages of the window.
class TPlainSplitter : public QSplitter
{
    Q_OBJECT

public:
    explicit TPlainSplitter(Qt::Orientation orientation, QWidget *parent = nullptr);

protected:
    QSplitterHandle *createHandle() override;
};
