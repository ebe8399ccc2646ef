// SPDX-License-Identifier: GPL-3.0-or-later
#include "OtpQrView.h"

#include "core/format/LegacyCipher.h"
#include "core/texts/OwnTexts.h"
#include "gui/kit/QrCode.h"
#include "gui/kit/ToolIconWidget.h"
#include "gui/kit/Ui.h"
#include "gui/pages/editor/EditRows.h"
#include "gui/pages/editor/OtpBadge.h"
#include "gui/services/Platform.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Pixels a module: a phone's camera reads it from a normal distance.
constexpr int ModuleScale = 4;
constexpr int Margin = 8;

// A cross.
void DrawClose(QPainter &p)
{
    p.setPen(QPen(QColor(0x55, 0x55, 0x55), 1.6));
    p.drawLine(QPointF(4, 4), QPointF(12, 12));
    p.drawLine(QPointF(12, 4), QPointF(4, 12));
}

} // namespace

// A child of the page and not a window of its own, so Place() works in the page's coordinates and
// the page has to tell, through the event filter, when it hides or changes size.
TOtpQrView::TOtpQrView(const TPageContext &context, TEditRows &rows, TOtpBadge &badge, QWidget *page)
    : QFrame(page), m_context(context), m_rows(rows), m_badge(badge), m_page(page)
{
    setObjectName(QStringLiteral("OtpQrView"));
    setFrameShape(QFrame::Box);
    SetBackground(this, Qt::white);
    Image = new QLabel(this);
    Image->setObjectName(QStringLiteral("OtpQrImage"));
    Image->setAlignment(Qt::AlignCenter);
    CloseButton = new TToolImage(DrawnIcon(DrawClose, 16), this);
    CloseButton->setObjectName(QStringLiteral("OtpQrClose"));
    CloseButton->setFixedSize(16, 16);
    auto *box = new QVBoxLayout(this);
    box->setContentsMargins(4, 4, 4, 4);
    box->setSpacing(0);
    box->addWidget(CloseButton, 0, Qt::AlignRight);
    box->addWidget(Image);

    m_context.On(this, CloseButton, &TToolImage::clicked, [this] { Clear(); });
    // It goes with the secret: hidden again, or another field or profile.
    connect(&m_rows, &TEditRows::revealChanged, this, [this](int row) {
        // While the panel is hidden m_row is 0, which matches no field row, so a change of another
        // row leaves the panel alone.
        if (row == m_row && !m_rows.Revealed(row))
            Clear();
    });
    connect(&m_badge, &TOtpBadge::detached, this, [this] { Clear(); });
    m_page->installEventFilter(this);
    // Without an explicit hide() Qt would show the child together with the page.
    hide();
}

void TOtpQrView::ShowClick()
{
    const int row = m_badge.Row();
    if (row == 0)
        return;
    if (!m_rows.Revealed(row)) {
        if (m_context.Platform.Question(getText(m_context.Lang, TText::OtpQrAskReveal)) != TPlatform::TAnswer::Yes)
            return;
        m_rows.SetRevealed(row, true);
        // Asked again because the row may not have followed SetRevealed(); the code is drawn only
        // for a value that is revealed.
        if (!m_rows.Revealed(row))
            return;
    }
    QString text = m_badge.QrUri(m_rows.EditText0->text().trimmed());
    QByteArray uri = text.toUtf8();
    // The text holds the secret, so it is wiped once its UTF-8 copy exists, and that copy once the
    // code is made, before the early return below.
    WipeString(text);
    const TQrCode code = MakeQrCode(uri);
    WipeBytes(uri);
    if (code.IsEmpty()) {
        m_context.Platform.Notice(getText(m_context.Lang, TText::OtpQrTooLong));
        return;
    }
    Image->setPixmap(QPixmap::fromImage(QrImage(code, ModuleScale)));
    m_row = row;
    // Place() reads m_row and the panel's own size, so both are set before it runs.
    adjustSize();
    show();
    Place();
}

void TOtpQrView::Clear()
{
    m_row = 0;
    Image->clear();
    hide();
}

void TOtpQrView::SetLang(const QString &lang)
{
    m_lang = lang;
    Image->setAccessibleName(getText(lang, TText::OtpQrAccess));
    SetHint(CloseButton, getText(lang, TText::OtpQrClose));
}

bool TOtpQrView::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_page) {
        // Hiding the page alone would let the panel come back with it; Clear() drops the image and
        // resets m_row as well.
        if (event->type() == QEvent::Hide)
            Clear();
        else if (event->type() == QEvent::Resize && m_row)
            Place();
    }
    return QFrame::eventFilter(watched, event);
}

void TOtpQrView::Place()
{
    // At the right of the page, below the row of the field.
    const TEditRow *r = m_rows.Row(m_row);
    int y = Margin;
    if (r && r->PanelText->isVisible())
        y = r->PanelText->mapTo(m_page, QPoint(0, r->PanelText->height())).y() + Margin;
    // Keeps the panel inside the page. With a page 600 high, a panel 200 high and a row ending at
    // 500, y is 508 and becomes 400; on a page lower than the panel the outer max gives 0.
    y = std::max(0, std::min(y, m_page->height() - height()));
    move(std::max(0, m_page->width() - width() - 2 * Margin), y);
    raise();
}
