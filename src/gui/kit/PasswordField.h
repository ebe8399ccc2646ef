// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;

// A master password box with its label above it, as the open, new-file and
// change-password pages show them: hidden input, 300 pixels wide, the label's
// text its accessible name. The label and the box carry the names given, so
// the pages keep the names of their controls (Label6 and Password, ...).
class TPasswordField : public QWidget
{
    Q_OBJECT

public:
    TPasswordField(const char *labelName, const char *editName, QWidget *parent = nullptr);

    // The text of the label, and the accessible name of the box.
    void SetCaption(const QString &text);

    QLabel *Label() const { return m_label; }
    QLineEdit *Edit() const { return m_edit; }

private:
    QLabel *m_label;
    QLineEdit *m_edit;
};
