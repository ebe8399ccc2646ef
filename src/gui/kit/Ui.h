// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <QStringList>

class QLabel;
class QLineEdit;
class QWidget;

// Small shared pieces of the window's look.

// The fonts of the window, named as the program always named them, each with
// a stand-in for Linux (DejaVu Sans for Tahoma, Liberation Sans for Arial):
// the first installed face of the list is used, and fontconfig substitutes
// when none is.
QFont DefaultFont();                               // Tahoma 11 px
QFont ArialFont(int pixelSize, bool bold = false); // Arial
QFont NamedFont(const QStringList &families, int pixelSize, bool bold = false);

// The window's fixed colours (white pages, beige captions, the blue title
// bar) are drawn for a light palette: under a dark desktop palette their
// labels and the menu bar would be light on light. The program therefore keeps
// the light standard palette of its style, for tooltips and dialogs as well.
void UseLightPalette();
// The desktop's style, with the few standard pictures that the main window
// shows at start drawn instead of read from image files: reading them loads
// Qt's image format plugins, a millisecond of every start. Called before
// the first widget is made.
void UseWindowStyle();
// Styles keep what they draw (frames, check marks, arrows) in the pixmap
// cache, whose flush timer wakes a window left alone 30 seconds after its last
// paint. Without the cache they draw those again at each paint, which for
// this window's few controls costs less than the wake-up.
void DrawWithoutPixmapCache();

// The whole program's look, set once before the first widget is made: the
// default font, the window style, the light palette, drawing without the
// pixmap cache.
void UseWindowLook();

// Gives w a solid background of colour.
void SetBackground(QWidget *w, const QColor &colour);
// Draws the text of w (a label) in colour.
void SetTextColour(QWidget *w, const QColor &colour);

// A one-line edit for a master password: hidden input. The box takes a longer
// text than the format of the file takes (MaxMasterPasswordLength), so a
// pasted password is never cut silently; the commands that use it refuse one
// that is too long for the file's format.
void SetupPasswordEdit(QLineEdit *edit);

// Limits what the user can type or paste into box to limit characters.
void SetInputLimit(QLineEdit *box, int limit);
// The limit SetInputLimit gave box, 0 for a box without one.
int InputLimit(const QLineEdit *box);
// Puts a text the program shows (stored, or chosen by the user) into box: the
// box's input limit holds for typing and pasting only, so a longer text (from
// a file written elsewhere) is shown and kept whole; the limit of the box
// grows to its length until the next text is put in.
void SetBoxText(QLineEdit *box, const QString &text);

// Sets the text of a label and makes it the accessible name of its buddy.
void SetLabelText(QLabel *label, const QString &text);

// For a control that shows only a picture: its hint as tooltip and as accessible name.
void SetHint(QWidget *w, const QString &hint);

// The wait cursor while a key is derived (about half a second for a strong
// file) and a file is written.
class TBusyCursor
{
public:
    TBusyCursor();
    ~TBusyCursor();
    TBusyCursor(const TBusyCursor &) = delete;
    TBusyCursor &operator=(const TBusyCursor &) = delete;
};

// The name of the file at path without its folder; empty for an empty path.
QString FileNameOnly(const QString &path);
// The filter of the file dialogs for container files.
QString ContainerFilter();
