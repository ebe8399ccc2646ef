// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

// Page Password of the settings: a new master password, typed twice, and for
// a file in the compatible format the offer to convert it to the strong one.
class TPasswordPage : public QWidget
{
    Q_OBJECT

public:
    explicit TPasswordPage(QWidget *parent = nullptr);

    void SetLang(const QString &lang);

    QLabel *Label9;
    QLineEdit *Password21;
    QLabel *Label10;
    QLineEdit *Password22;
    QCheckBox *StrongCheck; // shown only while a compatible file is open
    QPushButton *SpeedButton19;
};
