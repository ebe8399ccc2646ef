// SPDX-License-Identifier: GPL-3.0-or-later
#include "PasswordField.h"

#include "gui/kit/Ui.h"

#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {
constexpr int BoxWidth = 300;
constexpr int LabelGap = 6; // between the label and its box
} // namespace

TPasswordField::TPasswordField(const char *labelName, const char *editName, QWidget *parent) : QWidget(parent)
{
    setObjectName(QLatin1StringView(editName) + QStringLiteral("Field"));
    m_label = new QLabel(this);
    m_label->setObjectName(QLatin1StringView(labelName));
    m_edit = new QLineEdit(this);
    m_edit->setObjectName(QLatin1StringView(editName));
    SetupPasswordEdit(m_edit);
    m_edit->setFixedWidth(BoxWidth);
    m_label->setBuddy(m_edit);
    // The box takes the focus for the field, so that setFocus() on the page's
    // field and a label's mnemonic both reach it.
    setFocusProxy(m_edit);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(LabelGap);
    column->addWidget(m_label);
    column->addWidget(m_edit);
}

void TPasswordField::SetCaption(const QString &text)
{
    SetLabelText(m_label, text);
}
