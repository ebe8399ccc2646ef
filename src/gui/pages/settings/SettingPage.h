// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "gui/services/Page.h"

class QPushButton;
class QStackedWidget;
class TCommonPage;
class TPasswordPage;

// The two pages of the settings screen, numbered as the menus and the bar call them.
enum class TSettingSheet { Common = 1, Password = 2 };

// Page Setting: the left bar with the two page buttons, and the page control
// Setting with page 0 Common (the options) and page 1 Password.
class TSettingPage : public TPage
{
    Q_OBJECT

public:
    explicit TSettingPage(const TPageContext &context, QWidget *parent = nullptr);

    void SetLang(const QString &lang) override;

    // ShowSet: the settings screen on one of its pages, with its title; on the
    // page Password the focus goes to Password21. Any other value changes nothing.
    void ShowSet(TSettingSheet page);
    // Shows page 0 or 1 of the page control and marks its button.
    void SetCurrentPage(int index);
    // SetButton1 and SetButton2 work only once a container is open.
    void SetButtonsEnabled(bool enabled);

    TCommonPage *Common() const { return m_common; }
    TPasswordPage *Password() const { return m_password; }

    QWidget *SettingBar;
    QPushButton *SetButton1; // the options
    QPushButton *SetButton2; // the change of the master password
    QStackedWidget *Setting;

private:
    TPageContext m_context;
    TCommonPage *m_common;
    TPasswordPage *m_password;
};
