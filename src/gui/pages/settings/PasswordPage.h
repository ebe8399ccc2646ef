// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "gui/services/Page.h"
#include "core/base/Secret.h"
#include "core/vaultfile/ContainerFile.h"
#include "core/session/KeyWorker.h"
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
    // The re-key once the new key is derived (derived holds it, or the error
    // of its derivation), or at once for a compatible file.
    void FinishRekey(TSecret password, TFileFormat format, TKeyWorker::TResult derived);
    // The button says the file is being encrypted and nothing takes input.
    void ShowBusy(bool busy);

    TPageContext m_context;
};
