// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

// Page NewFile: the master password of a new container, typed twice, and the
// choice of the compatible format instead of the strong one.
class TNewFilePage : public QWidget
{
    Q_OBJECT

public:
    explicit TNewFilePage(QWidget *parent = nullptr);

    void SetLang(const QString &lang);

    QLabel *Label7;
    QLineEdit *Password1;
    QLabel *Label8;
    QLineEdit *Password2;
    QCheckBox *CompatibleCheck; // unchecked: the new file is strong
    QPushButton *SpeedButton15;
};
