// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "gui/services/Page.h"

#include <QString>

class QPlainTextEdit;
class QPushButton;

// Page System: the text export of the container and the button that saves it.
class TSystemPage : public TPage
{
    Q_OBJECT

public:
    explicit TSystemPage(const TPageContext &context, QWidget *parent = nullptr);

    void SetLang(const QString &lang) override;

    // Item14Click: asks first, as the export shows every password; then the
    // export of the open container on the page. False when the user said no:
    // nothing is shown and the text of an earlier export is dropped.
    bool ShowExport();
    // Handlers.
    void SpeedButton16Click();
    // SaveExportFile: the text as the page shows it into a file the user chooses.
    void SaveExportFile();

    // The export text shown in Memo1, with "\n" line ends, exactly as the user
    // left it (edits included).
    void SetExportText(const QString &text);
    QString ExportText() const;

    QWidget *Panel24;
    QPushButton *SpeedButton16; // saves the text to a file
    QPlainTextEdit *Memo1;

private:
    TPageContext m_context;
};
