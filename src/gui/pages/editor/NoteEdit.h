// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPlainTextEdit>

class QInputMethodEvent;
class QKeyEvent;
class QMimeData;

// The note box of the editor: a plain-text box whose limit holds for what the
// user types or pastes, not for a text the program puts in (a note stored
// longer is kept).
class TNoteEdit : public QPlainTextEdit
{
public:
    TNoteEdit(int maxLength, QWidget *parent);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    void insertFromMimeData(const QMimeData *source) override;

private:
    int Length() const;
    // Removes what the last input put beyond the limit: the end of the text
    // just inserted, which ends at the cursor.
    void TrimInput(int before);

    int m_maxLength;
};
