// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

class QPushButton;
class QStackedWidget;

// The two pages of the settings screen, numbered as the menus and the bar call them.
enum class TSettingSheet { Common = 1, Password = 2 };

// Page Setting: the left bar with the two page buttons, and the page control
// Setting with page 0 Common (the options) and page 1 Password.
class TSettingPage : public QWidget
{
    Q_OBJECT

public:
    // Takes ownership of both pages.
    TSettingPage(QWidget *common, QWidget *password, QWidget *parent = nullptr);

    void SetLang(const QString &lang);
    // Shows page 0 or 1 of the page control and marks its button.
    void SetCurrentPage(int index);

    QWidget *SettingBar;
    QPushButton *SetButton1;
    QPushButton *SetButton2;
    QStackedWidget *Setting;
};
