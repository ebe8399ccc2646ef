// SPDX-License-Identifier: GPL-3.0-or-later
#include "NewFilePage.h"

#include "app/Ui.h"
#include "settings/Lang.h"
#include "settings/OwnTexts.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TNewFilePage::TNewFilePage(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("NewFile"));

    Label7 = new QLabel(this);
    Label7->setObjectName(QStringLiteral("Label7"));
    Password1 = new QLineEdit(this);
    Password1->setObjectName(QStringLiteral("Password1"));
    SetupPasswordEdit(Password1);
    Password1->setFixedWidth(300);
    Label7->setBuddy(Password1);

    Label8 = new QLabel(this);
    Label8->setObjectName(QStringLiteral("Label8"));
    Password2 = new QLineEdit(this);
    Password2->setObjectName(QStringLiteral("Password2"));
    SetupPasswordEdit(Password2);
    Password2->setFixedWidth(300);
    Label8->setBuddy(Password2);

    CompatibleCheck = new QCheckBox(this);
    CompatibleCheck->setObjectName(QStringLiteral("CompatibleCheck"));

    SpeedButton15 = new QPushButton(this);
    SpeedButton15->setObjectName(QStringLiteral("SpeedButton15"));
    SpeedButton15->setMinimumSize(120, 30);
    SpeedButton15->setCursor(Qt::PointingHandCursor);
    SpeedButton15->setDefault(true);

    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(24, 20, 24, 20);
    grid->setVerticalSpacing(6);
    grid->addWidget(Label7, 0, 0);
    grid->addWidget(Password1, 1, 0);
    grid->setRowMinimumHeight(2, 10);
    grid->addWidget(Label8, 3, 0);
    grid->addWidget(Password2, 4, 0);
    grid->setRowMinimumHeight(5, 10);
    grid->addWidget(CompatibleCheck, 6, 0, 1, 2, Qt::AlignLeft);
    grid->setRowMinimumHeight(7, 14);
    grid->addWidget(SpeedButton15, 8, 0, Qt::AlignLeft);
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(9, 1);

    connect(Password2, &QLineEdit::returnPressed, SpeedButton15, &QPushButton::click);
}

void TNewFilePage::SetLang(const QString &lang)
{
    SetLabelText(Label7, getCap(lang, 48));
    SetLabelText(Label8, getCap(lang, 60));
    CompatibleCheck->setText(getText(lang, TText::NewFileCompatible));
    SpeedButton15->setText(getCap(lang, 59));
}
