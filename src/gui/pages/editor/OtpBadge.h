// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "gui/services/Page.h"

#include <QString>
#include <QWidget>

#include <memory>

class QLabel;
class QLineEdit;
class QTimer;
class TEditRows;
class TToolImage;
struct TOtpParams;

// The one-time password of the profile the editor views: the code and the
// seconds it stays valid, beside the value of the profile's first valid
// one-time password field (OtpCode), and a button that copies the code
// (OtpCopy). It ticks once a second on a single-shot timer (OtpTimer), only
// while it stands beside a field and the page is shown; it stops when the
// page is hidden (another page, a lock) and when it is taken away (edit mode,
// a profile without such a field, another container). The key sits in
// locked memory while it is shown and goes with it.
class TOtpBadge : public QWidget
{
    Q_OBJECT

public:
    // page: the editor page, whose showing and hiding start and stop the timer.
    TOtpBadge(const TPageContext &context, QWidget *page);
    ~TOtpBadge() override;

    // Beside the first shown field row of rows that holds a valid one-time
    // password, ticking; taken away when there is none.
    void Follow(TEditRows &rows);
    // Taken away: hidden, the key dropped, the timer stopped.
    void Detach();
    // The field row it stands beside, 0 when it is taken away.
    int Row() const { return m_row; }
    // The code as of now, from the platform's clock; empty when taken away.
    QString CurrentCode();
    // The URI of its one-time password, as a QR code carries it: the field's
    // own URI, or for a bare secret one made with account as its label;
    // empty when taken away.
    QString QrUri(const QString &account) const;
    void SetLang(const QString &lang);

    QLabel *CodeLabel;
    TToolImage *CopyButton;
    TToolImage *QrButton; // asks for the QR code of the URI
    QTimer *Timer;

signals:
    // The copy button was clicked: code is the code as of the click.
    void copyRequested(const QString &code);
    // The QR code button was clicked.
    void qrRequested();
    // It was taken away from its field.
    void detached();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Shows the code as of now and, while the page is shown, sets the timer
    // for the next full second.
    void Tick();
    void Place();

    TPageContext m_context;
    QWidget *m_page;
    int m_row = 0;
    QWidget *m_panel = nullptr;   // the value frame of row m_row: the badge's parent while it stands there
    QLineEdit *m_value = nullptr; // the value box of that row
    std::unique_ptr<TOtpParams> m_params;
    QString m_lang;
};
