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
class TConfig;

// Page NewFile: the master password of a new container, typed twice, and the
// choice of the compatible format instead of the strong one.
class TNewFilePage : public TPage
{
    Q_OBJECT

public:
    TNewFilePage(const TPageContext &context, TConfig &config, QWidget *parent = nullptr);

    void SetLang(const QString &lang) override;

    // ShowNewFile: a new empty container and the page. While a container is
    // open, message 16 asks first, and on No nothing changes.
    void ShowNewFile();
    // The focus in the first password, when it can take it.
    void FocusPassword();

    // Handlers.
    void SpeedButton15Click();

    QLabel *Label7;
    QLineEdit *Password1;
    QLabel *Label8;
    QLineEdit *Password2;
    QCheckBox *CompatibleCheck; // unchecked: the new file is strong
    QPushButton *SpeedButton15; // writes the new container to a file

private:
    // The write of the new file once its key is derived (derived holds it, or
    // the error of its derivation), or at once for a compatible file.
    void FinishCreate(const QString &fileName, TSecret password, TFileFormat format, TKeyWorker::TResult derived);
    // The button says the file is being encrypted and nothing takes input.
    void ShowBusy(bool busy);

    TPageContext m_context;
    TConfig &m_config;
};
