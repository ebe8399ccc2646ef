// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "gui/services/Page.h"

#include <QFrame>

class QLabel;
class TEditRows;
class TOtpBadge;
class TToolImage;

// The QR code of the one-time password the badge shows, on request (the
// badge's OtpQr button), in a small panel over the editor page (OtpQrView:
// the image OtpQrImage and the button OtpQrClose). It stands behind the
// reveal of the field's secret: asked for while the value shows as dots, it
// asks to show the secret first, and it goes as soon as the secret is hidden
// again, the badge leaves the field (another profile, edit mode, a lock) or
// the page is hidden. The image is made afresh each time and dropped when it
// goes.
class TOtpQrView : public QFrame
{
    Q_OBJECT

public:
    TOtpQrView(const TPageContext &context, TEditRows &rows, TOtpBadge &badge, QWidget *page);

    // The badge's button: shows the code of its field, once that is revealed.
    void ShowClick();
    // Hidden, the image dropped.
    void Clear();
    void SetLang(const QString &lang);
    // The row whose code it shows, 0 while hidden.
    int Row() const { return m_row; }

    QLabel *Image;
    TToolImage *CloseButton;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Place();

    TPageContext m_context;
    TEditRows &m_rows;
    TOtpBadge &m_badge;
    QWidget *m_page;
    int m_row = 0;
    QString m_lang;
};
