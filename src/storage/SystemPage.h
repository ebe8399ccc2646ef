// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QWidget>

class QPlainTextEdit;
class QPushButton;

// Page System: the text export of the container and the button that saves it.
class TSystemPage : public QWidget
{
    Q_OBJECT

public:
    explicit TSystemPage(QWidget *parent = nullptr);

    void SetLang(const QString &lang);

    // The export text shown in Memo1, with "\n" line ends, exactly as the user
    // left it (edits included).
    void SetExportText(const QString &text);
    QString ExportText() const;

    QWidget *Panel24;
    QPushButton *SpeedButton16;
    QPlainTextEdit *Memo1;
};
