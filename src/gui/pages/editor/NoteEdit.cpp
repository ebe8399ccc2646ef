// SPDX-License-Identifier: GPL-3.0-or-later
#include "NoteEdit.h"

#include <QKeyEvent>
#include <QMimeData>
#include <QTextCursor>

#include <algorithm>

// Holds typed, composed and pasted input to a maximum length: each override measures the text,
// lets the base class insert, then has TrimInput cut the excess.
TNoteEdit::TNoteEdit(int maxLength, QWidget *parent) : QPlainTextEdit(parent), m_maxLength(maxLength) {}

void TNoteEdit::keyPressEvent(QKeyEvent *event)
{
    const int before = Length();
    QPlainTextEdit::keyPressEvent(event);
    TrimInput(before);
}

void TNoteEdit::inputMethodEvent(QInputMethodEvent *event)
{
    const int before = Length();
    QPlainTextEdit::inputMethodEvent(event);
    TrimInput(before);
}

void TNoteEdit::insertFromMimeData(const QMimeData *source)
{
    const int before = Length();
    QPlainTextEdit::insertFromMimeData(source);
    TrimInput(before);
}

int TNoteEdit::Length() const
{
    // QTextDocument also counts its closing paragraph separator, so an empty note gives 1 - 1 = 0.
    return document()->characterCount() - 1;
}

void TNoteEdit::TrimInput(int before)
{
    const int after = Length();
    // With a limit of 100, growing from 95 to 108 cuts min(8, 13) = 8; typing one character into a
    // stored note of 120 cuts min(20, 1) = 1.
    const int excess = std::min(after - m_maxLength, after - before);
    if (excess <= 0)
        return;
    QTextCursor cursor = textCursor();
    const int end = cursor.position();
    cursor.setPosition(std::max(0, end - excess));
    cursor.setPosition(end, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    setTextCursor(cursor);
}
