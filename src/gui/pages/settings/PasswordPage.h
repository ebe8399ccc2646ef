// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "gui/services/Page.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

// Page Password of the settings: a new master password, typed twice, and for
// a file in the compatible format the offer to convert it to the strong one.
class TPasswordPage : public TPage
{
    Q_OBJECT

public:
    explicit TPasswordPage(const TPageContext &context, QWidget *parent = nullptr);

    void SetLang(const QString &lang) override;

    // The focus in the first password, when it can take it.
    void FocusPassword();

    // Handlers.
    void SpeedButton19Click();

    QLabel *Label9;
    QLineEdit *Password21;
    QLabel *Label10;
    QLineEdit *Password22;
    QCheckBox *StrongCheck;     // shown only while a compatible file is open
    QPushButton *SpeedButton19; // writes the file under the new password

private:
    // The offer to convert stays while a compatible file is open; it starts
    // unticked for every file and after every re-key.
    void ShowFileFormat();

    TPageContext m_context;
};
