// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QLineEdit>

// A one-line box that shows a text the user reads, selects and copies but
// cannot type into. It looks it, light grey rather than the white of a box
// that takes input, and says it to screen readers: read-only and not
// editable (Qt's own line edit reports every box as editable).
class TReadOnlyBox : public QLineEdit
{
    Q_OBJECT

public:
    static inline const QColor ReadOnlyGrey{0xF0, 0xF0, 0xF0};

    explicit TReadOnlyBox(QWidget *parent = nullptr);
};
