// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;

// Page OpenFile: the container file to open and its master password.
class TOpenFilePage : public QWidget
{
    Q_OBJECT

public:
    explicit TOpenFilePage(QWidget *parent = nullptr);

    void SetLang(const QString &lang);

    QLabel *Label5;
    QLineEdit *FileNameEdit;
    QPushButton *SpeedButton8;
    QLabel *Label6;
    QLineEdit *Password;
    QPushButton *SpeedButton14;

    // Full path of the file this screen will open: the last used file or the
    // one chosen here. It becomes the file of the open container only when it
    // opens; until then every save still goes to the container's own file.
    QString PendingFile;
};
