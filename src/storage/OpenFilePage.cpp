// SPDX-License-Identifier: GPL-3.0-or-later
#include "OpenFilePage.h"

#include "settings/Lang.h"
#include "ui/PasswordField.h"
#include "ui/Ui.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

// Builds the widgets and their layout but sets no text on Label5 or the buttons; SetLang does
// that, so call it before the page is shown. The widgets are children of the page, which deletes
// them.
TOpenFilePage::TOpenFilePage(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("OpenFile"));

    Label5 = new QLabel(this);
    Label5->setObjectName(QStringLiteral("Label5"));
    FileNameEdit = new QLineEdit(this);
    FileNameEdit->setObjectName(QStringLiteral("FileNameEdit"));
    // The user can select and copy the name here but not type one.
    FileNameEdit->setReadOnly(true);
    SetInputLimit(FileNameEdit, 64);
    FileNameEdit->setFixedWidth(300);
    Label5->setBuddy(FileNameEdit);

    SpeedButton8 = new QPushButton(this);
    SpeedButton8->setObjectName(QStringLiteral("SpeedButton8"));
    SpeedButton8->setFlat(true);
    SpeedButton8->setCursor(Qt::PointingHandCursor);
    SpeedButton8->setStyleSheet(QStringLiteral("QPushButton { color: #0072BC; border: none; padding: 0 6px; }"
                                               "QPushButton:hover { text-decoration: underline; }"));

    // The composite widget supplies both the label and the edit; the page keeps pointers to them
    // for SetLang and the Return key below, while the grid holds only the composite.
    auto *passwordField = new TPasswordField("Label6", "Password", this);
    Label6 = passwordField->Label();
    Password = passwordField->Edit();

    SpeedButton14 = new QPushButton(this);
    SpeedButton14->setObjectName(QStringLiteral("SpeedButton14"));
    SpeedButton14->setMinimumSize(120, 30);
    SpeedButton14->setCursor(Qt::PointingHandCursor);
    SpeedButton14->setDefault(true);

    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(24, 20, 24, 20);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(6);
    grid->addWidget(Label5, 0, 0);
    grid->addWidget(FileNameEdit, 1, 0);
    grid->addWidget(SpeedButton8, 1, 1, Qt::AlignLeft);
    grid->setRowMinimumHeight(2, 10);
    // Spans rows 3 and 4; the empty rows 2 and 5 around it serve as gaps.
    grid->addWidget(passwordField, 3, 0, 2, 1);
    grid->setRowMinimumHeight(5, 14);
    grid->addWidget(SpeedButton14, 6, 0, Qt::AlignLeft);
    // The empty column 2 and row 7 take up the spare space, so the controls stay at the top left
    // when the page grows.
    grid->setColumnStretch(2, 1);
    grid->setRowStretch(7, 1);

    // Going through click() gives Return the same path as the mouse, and it does nothing while the
    // button is disabled.
    connect(Password, &QLineEdit::returnPressed, SpeedButton14, &QPushButton::click);
}

void TOpenFilePage::SetLang(const QString &lang)
{
    SetLabelText(Label5, getCap(lang, 47));
    SetLabelText(Label6, getCap(lang, 48));
    SpeedButton8->setText(getCap(lang, 49));
    SpeedButton14->setText(getCap(lang, 50));
}
