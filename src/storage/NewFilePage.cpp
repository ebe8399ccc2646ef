// SPDX-License-Identifier: GPL-3.0-or-later
#include "NewFilePage.h"

#include "settings/Lang.h"
#include "settings/OwnTexts.h"
#include "ui/PasswordField.h"
#include "ui/Ui.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

// Builds the form for a new container's password: two password fields, a check box and a button,
// stacked in one grid. The constructor creates the widgets without captions, and SetLang fills
// them in, so it has to run before the page can be read and again when the language changes. The
// labels and edits belong to the TPasswordField objects; the page keeps pointers to them for
// direct use.
TNewFilePage::TNewFilePage(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("NewFile"));

    auto *password1Field = new TPasswordField("Label7", "Password1", this);
    Label7 = password1Field->Label();
    Password1 = password1Field->Edit();

    auto *password2Field = new TPasswordField("Label8", "Password2", this);
    Label8 = password2Field->Label();
    Password2 = password2Field->Edit();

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
    grid->addWidget(password1Field, 0, 0);
    grid->setRowMinimumHeight(1, 10);
    grid->addWidget(password2Field, 2, 0);
    grid->setRowMinimumHeight(3, 10);
    grid->addWidget(CompatibleCheck, 4, 0, 1, 2, Qt::AlignLeft);
    grid->setRowMinimumHeight(5, 14);
    grid->addWidget(SpeedButton15, 6, 0, Qt::AlignLeft);
    // Column 1 and row 7 hold no widget of their own and take up the spare space, which keeps the
    // form at the top left.
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(7, 1);

    // Return in the second field acts as a click, so keyboard and mouse take the same path.
    connect(Password2, &QLineEdit::returnPressed, SpeedButton15, &QPushButton::click);
}

void TNewFilePage::SetLang(const QString &lang)
{
    SetLabelText(Label7, getCap(lang, 48));
    SetLabelText(Label8, getCap(lang, 60));
    CompatibleCheck->setText(getText(lang, TText::NewFileCompatible));
    SpeedButton15->setText(getCap(lang, 59));
}
