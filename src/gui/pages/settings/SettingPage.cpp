// SPDX-License-Identifier: GPL-3.0-or-later
#include "SettingPage.h"

#include "core/texts/Lang.h"
#include "gui/kit/Ui.h"
#include "gui/pages/settings/CommonPage.h"
#include "gui/pages/settings/PasswordPage.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QStyle>
#include <QVBoxLayout>

namespace {

// The dynamic property `current` starts as false on both buttons, so neither looks selected until
// SetCurrentPage sets it. The bar's style sheet picks the selected look from this property alone.
QPushButton *MakeBarButton(QWidget *parent, const char *name)
{
    auto *button = new QPushButton(parent);
    button->setObjectName(QLatin1StringView(name));
    button->setFixedSize(150, 40);
    button->setCursor(Qt::PointingHandCursor);
    button->setProperty("current", false);
    return button;
}

// A page in a scroll area, so a small window still reaches all of it.
QScrollArea *Scrolled(QWidget *page)
{
    // Created without a parent: the stack that takes the area in the constructor becomes its
    // owner, and setWidget below makes the area own the page.
    auto *area = new QScrollArea;
    area->setFrameShape(QFrame::NoFrame);
    // Lets the page grow with the area; without it the page would stay at its own size in a large
    // window. Scroll bars come in once the area is smaller than the page's minimum.
    area->setWidgetResizable(true);
    area->setWidget(page);
    area->setBackgroundRole(QPalette::Base);
    return area;
}

} // namespace

TSettingPage::TSettingPage(const TPageContext &context, QWidget *parent) : TPage(parent), m_context(context)
{
    m_common = new TCommonPage;
    m_password = new TPasswordPage(context);
    setObjectName(QStringLiteral("Setting"));

    SettingBar = new QWidget(this);
    SettingBar->setObjectName(QStringLiteral("SettingBar"));
    SettingBar->setFixedWidth(180);
    SetBackground(SettingBar, QColor(0xE5, 0xDD, 0xD5));
    SettingBar->setStyleSheet(
        QStringLiteral("QPushButton { border: none; background: transparent; text-align: left; padding-left: 12px;"
                       " color: #303030; }"
                       "QPushButton:hover { background: #D9CFC5; }"
                       "QPushButton[current=\"true\"] { background: #FFFFFF; color: #0072BC; font-weight: bold; }"
                       "QPushButton:focus { text-decoration: underline; }"
                       "QPushButton:disabled { color: #A09890; }"));
    SetButton1 = MakeBarButton(SettingBar, "SetButton1");
    SetButton2 = MakeBarButton(SettingBar, "SetButton2");
    auto *bar = new QVBoxLayout(SettingBar);
    bar->setContentsMargins(15, 10, 15, 10);
    bar->setSpacing(0);
    bar->addWidget(SetButton1);
    bar->addWidget(SetButton2);
    bar->addStretch(1);

    Setting = new QStackedWidget(this);
    Setting->setObjectName(QStringLiteral("Setting"));
    // The order of these two calls fixes the indexes that SetCurrentPage takes: 0 for the options,
    // 1 for the password page.
    Setting->addWidget(Scrolled(m_common));
    Setting->addWidget(Scrolled(m_password));

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(SettingBar);
    row->addWidget(Setting, 1);

    m_context.On(this, SetButton1, &QPushButton::clicked, [this] { ShowSet(TSettingSheet::Common); });
    m_context.On(this, SetButton2, &QPushButton::clicked, [this] { ShowSet(TSettingSheet::Password); });
}

// Passes the language on to both inner pages, shown or not. The window title is not touched here;
// ShowSet sets it when a page is shown.
void TSettingPage::SetLang(const QString &lang)
{
    SetButton1->setText(getCap(lang, Cap::Options));
    SetButton2->setText(getCap(lang, Cap::ChangePassword));
    m_common->SetLang(lang);
    m_password->SetLang(lang);
}

// The sheet values count from 1 and the stack's indexes from 0, so Password (2) becomes index 1.
// The bar buttons come through here too, which keeps title, marked button and visible page in
// step.
void TSettingPage::ShowSet(TSettingSheet page)
{
    if (page == TSettingSheet::Common) {
        m_context.Host.SetTitle(getCap(m_context.Lang, Cap::OptionsTitle), TBackIcon::Hidden);
        SetCurrentPage(0);
        m_context.Host.ShowPage(this);
    } else if (page == TSettingSheet::Password) {
        m_context.Host.SetTitle(getCap(m_context.Lang, Cap::ChangePasswordTitle), TBackIcon::Hidden);
        SetCurrentPage(1);
        m_context.Host.ShowPage(this);
        // Comes last, when the password page is already the current one. The call does nothing
        // while a key is being derived, since Password21 is disabled then.
        m_password->FocusPassword();
    }
}

void TSettingPage::SetButtonsEnabled(bool enabled)
{
    // Affects clicks on the bar only; ShowSet called from code still switches pages.
    SetButton1->setEnabled(enabled);
    SetButton2->setEnabled(enabled);
}

void TSettingPage::SetCurrentPage(int index)
{
    // The loop below marks the button whose position equals index: with 1, SetButton1 gets false
    // and SetButton2 true.
    Setting->setCurrentIndex(index);
    QPushButton *const buttons[] = {SetButton1, SetButton2};
    for (int i = 0; i < 2; ++i) {
        QPushButton *button = buttons[i];
        button->setProperty("current", i == index);
        // Qt does not re-evaluate a style sheet's property selectors when a dynamic property
        // changes. Taking the style off and putting it on again makes the new value of `current`
        // visible.
        button->style()->unpolish(button);
        button->style()->polish(button);
    }
}
