// SPDX-License-Identifier: GPL-3.0-or-later
#include "PasswordPage.h"

#include "app/Ui.h"
#include "settings/Lang.h"
#include "settings/OwnTexts.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

// Builds the form as two masked password boxes, a hidden check box and a button, and leaves its
// wording to a separate step. The constructor sets no captions, so SetLang has to run before the
// labels and the button show any text, and it can run again for another language. The form neither
// compares the two entries nor saves anything: its widgets are there for other code to read and
// connect.
TPasswordPage::TPasswordPage(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Password"));

    Label9 = new QLabel(this);
    Label9->setObjectName(QStringLiteral("Label9"));
    Password21 = new QLineEdit(this);
    Password21->setObjectName(QStringLiteral("Password21"));
    SetupPasswordEdit(Password21);
    Password21->setFixedWidth(300);
    // SetLabelText hands the caption to the buddy as its accessible name, so the pairing must
    // exist before SetLang runs.
    Label9->setBuddy(Password21);

    Label10 = new QLabel(this);
    Label10->setObjectName(QStringLiteral("Label10"));
    Password22 = new QLineEdit(this);
    Password22->setObjectName(QStringLiteral("Password22"));
    SetupPasswordEdit(Password22);
    Password22->setFixedWidth(300);
    Label10->setBuddy(Password22);

    StrongCheck = new QCheckBox(this);
    StrongCheck->setObjectName(QStringLiteral("StrongCheck"));
    StrongCheck->setVisible(false);

    SpeedButton19 = new QPushButton(this);
    SpeedButton19->setObjectName(QStringLiteral("SpeedButton19"));
    SpeedButton19->setMinimumSize(120, 30);
    SpeedButton19->setCursor(Qt::PointingHandCursor);

    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(24, 24, 24, 20);
    grid->setVerticalSpacing(6);
    grid->addWidget(Label9, 0, 0);
    grid->addWidget(Password21, 1, 0);
    grid->setRowMinimumHeight(2, 10);
    grid->addWidget(Label10, 3, 0);
    grid->addWidget(Password22, 4, 0);
    grid->setRowMinimumHeight(5, 10);
    grid->addWidget(StrongCheck, 6, 0, 1, 2, Qt::AlignLeft);
    grid->setRowMinimumHeight(7, 14);
    grid->addWidget(SpeedButton19, 8, 0, Qt::AlignLeft);
    // The empty column 1 and row 9 take up all spare space, which keeps the form at the top left.
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(9, 1);

    // Enter in the second box acts as a click, so it does nothing while the button is disabled.
    connect(Password22, &QLineEdit::returnPressed, SpeedButton19, &QPushButton::click);
}

void TPasswordPage::SetLang(const QString &lang)
{
    SetLabelText(Label9, getCap(lang, 53));
    SetLabelText(Label10, getCap(lang, 54));
    StrongCheck->setText(getText(lang, TText::PasswordUseStrong));
    SpeedButton19->setText(getCap(lang, 57));
}
