// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "gui/services/Page.h"
#include "core/base/Secret.h"
#include "core/session/KeyWorker.h"
#include "gui/services/Page.h"

#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;
class TConfig;
struct TFileLook;

// Page OpenFile: the container file to open and its master password.
//
// The page keeps the file it is about to open (PendingFile): the last used
// file or the one chosen here. It becomes the file of the open container only
// when it opens; until then every save still goes to the container's own
// file, and a failed open or a wrong password leaves the open container as
// it is.
class TOpenFilePage : public TPage
{
    Q_OBJECT

public:
    TOpenFilePage(const TPageContext &context, TConfig &config, QWidget *parent = nullptr);

    void SetLang(const QString &lang) override;

    // ShowOpenFile: the page with the last file offered and an empty password.
    void ShowOpenFile();
    // OfferLastFile: the last file from config.ini becomes the pending one.
    void OfferLastFile();
    // The page with path as the file to open, the focus in the password.
    void OfferFile(const QString &path);
    // The focus in the password, when it can take it.
    void FocusPassword();
    // The full path of the file the page will open; empty when none.
    const QString &PendingFile() const { return m_pendingFile; }

    // Handlers.
    void SpeedButton8Click();
    void SpeedButton14Click();

    QLabel *Label5;
    QLineEdit *FileNameEdit;
    QPushButton *SpeedButton8; // chooses the file
    QLabel *Label6;
    QLineEdit *Password;
    QPushButton *SpeedButton14; // opens it

private:
    void SetPendingFile(const QString &path);
    // The open once the key of a strong file is derived (derived holds it, or
    // the error of its derivation), or at once for any other file.
    void FinishOpen(const QString &fileName, const TFileLook &look, TSecret password, TKeyWorker::TResult derived);
    // The button says the file is being opened and nothing takes input.
    void ShowBusy(bool busy);

    TPageContext m_context;
    TConfig &m_config;
    QString m_pendingFile;
};
