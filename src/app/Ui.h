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

// Gives w a solid background of colour.
void SetBackground(QWidget *w, const QColor &colour);

// A one-line edit for a master password: hidden input, at most
// MaxMasterPasswordLength characters (the same on every screen, so any password
// that can be set can be typed again at open).
void SetupPasswordEdit(QLineEdit *edit);

// Sets the text of a label and makes it the accessible name of its buddy.
void SetLabelText(QLabel *label, const QString &text);

// For a control that shows only a picture: its hint as tooltip and as accessible name.
void SetHint(QWidget *w, const QString &hint);
