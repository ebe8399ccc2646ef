// SPDX-License-Identifier: GPL-3.0-or-later
#include "OtpBadge.h"

#include "gui/pages/editor/EditRows.h"
#include "core/ops/Totp.h"
#include "core/texts/OwnTexts.h"
#include "core/session/Session.h"
#include "gui/services/Platform.h"
#include "gui/kit/ToolIconWidget.h"
#include "gui/kit/Ui.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QTimer>

#include <algorithm>

namespace {

constexpr int ButtonSize = 16;
constexpr int Gap = 4;

// Two sheets, one over the other.
void DrawCopy(QPainter &p)
{
    // A line one unit wide centred on 1.5 covers 1.0 to 2.0, so the straight edges fall on whole
    // units of the 16-unit icon. The white sheet is drawn last and covers a corner of the grey
    // one.
    p.setPen(QPen(QColor(0x55, 0x55, 0x55), 1.0));
    p.setBrush(QColor(0xEC, 0xEC, 0xEC));
    p.drawRoundedRect(QRectF(1.5, 1.5, 9.0, 10.0), 1.5, 1.5);
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(5.5, 4.5, 9.0, 10.0), 1.5, 1.5);
}

// A square of squares.
void DrawQr(QPainter &p)
{
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x33, 0x33, 0x33));
    for (const QPointF at : {QPointF(1, 1), QPointF(10, 1), QPointF(1, 10)}) {
        p.drawRect(QRectF(at, QSizeF(5, 5)));
    }
    p.drawRect(QRectF(10, 10, 2, 2));
    p.drawRect(QRectF(13, 13, 2, 2));
    p.drawRect(QRectF(7.5, 7.5, 1.5, 1.5));
}

} // namespace

// The badge starts as a hidden child of the page; Follow moves it into the frame of a value. The
// event filter on the page stays for good and stops or resumes the ticking as the page is hidden
// or shown.
TOtpBadge::TOtpBadge(const TPageContext &context, QWidget *page) : QWidget(page), m_context(context), m_page(page)
{
    setObjectName(QStringLiteral("OtpBadge"));
    setAutoFillBackground(false);
    CodeLabel = new QLabel(this);
    CodeLabel->setObjectName(QStringLiteral("OtpCode"));
    CodeLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    CodeLabel->setTextInteractionFlags(Qt::NoTextInteraction);
    CopyButton = new TToolImage(DrawnIcon(DrawCopy, 16), this);
    CopyButton->setObjectName(QStringLiteral("OtpCopy"));
    CopyButton->setFixedSize(ButtonSize, ButtonSize);
    QrButton = new TToolImage(DrawnIcon(DrawQr, 16), this);
    QrButton->setObjectName(QStringLiteral("OtpQr"));
    QrButton->setFixedSize(ButtonSize, ButtonSize);
    auto *line = new QHBoxLayout(this);
    line->setContentsMargins(Gap, 0, 0, 0);
    line->setSpacing(Gap);
    line->addWidget(CodeLabel);
    line->addWidget(CopyButton);
    line->addWidget(QrButton);

    Timer = new QTimer(this);
    Timer->setObjectName(QStringLiteral("OtpTimer"));
    // Single-shot, because Tick works out the wait to the next full second anew each time, so
    // delays do not add up.
    Timer->setSingleShot(true);

    m_context.On(this, Timer, &QTimer::timeout, [this] { Tick(); });
    m_context.On(this, CopyButton, &TToolImage::clicked, [this] {
        // Computed at the click instead of taken from the label, which also holds the seconds and
        // may be a moment old.
        const QString code = CurrentCode();
        if (!code.isEmpty())
            emit copyRequested(code);
    });
    m_context.On(this, QrButton, &TToolImage::clicked, [this] {
        if (m_params)
            emit qrRequested();
    });
    // Nothing of a container that went stays: neither its key nor a timer.
    connect(&m_context.Session, &TSession::replaced, this, [this] { Detach(); });
    m_page->installEventFilter(this);
    hide();
}

// Defined here because the header only declares TOtpParams, and unique_ptr needs the complete type
// to delete it.
TOtpBadge::~TOtpBadge() = default;

// Detaches first, so the previous field loses its event filter and its text margin; detached is
// therefore emitted on every call. The first valid field wins and the later rows are not read.
void TOtpBadge::Follow(TEditRows &rows)
{
    Detach();
    // LastRow is one past the last shown field row: with LastRow 4, rows 1 to 3 are looked at.
    for (int row = 1; row < rows.LastRow(); ++row) {
        const TEditRow *r = rows.Row(row);
        if (!r || !rows.RowShown(row))
            continue;
        TOtpField field = ReadOtpField(r->EditCap->text(), r->EditText->text());
        if (field.Kind != TOtpKind::Valid)
            continue;
        m_params = std::make_unique<TOtpParams>(std::move(field.Params));
        m_row = row;
        m_panel = r->PanelInp;
        m_value = r->EditText;
        // setParent hides a widget, so show has to come after it.
        setParent(m_panel);
        m_panel->installEventFilter(this);
        Tick();
        show();
        Place();
        return;
    }
}

void TOtpBadge::Detach()
{
    Timer->stop();
    if (m_panel) {
        // m_value is set and reset together with m_panel, so the one check covers both. The margin
        // that Place reserved goes back to zero.
        m_panel->removeEventFilter(this);
        m_value->setTextMargins(0, 0, 0, 0);
    }
    m_params.reset();
    m_panel = nullptr;
    m_value = nullptr;
    m_row = 0;
    // Clears the code from the accessible name too, so that a screen reader cannot read out the
    // last one.
    CodeLabel->clear();
    CodeLabel->setAccessibleName(QString());
    hide();
    // Emitted last, when Row already gives 0 and CurrentCode is empty for whoever listens.
    emit detached();
}

QString TOtpBadge::CurrentCode()
{
    if (!m_params)
        return {};
    return OtpCodeAt(*m_params, m_context.Platform.Now().toSecsSinceEpoch()).Code;
}

QString TOtpBadge::QrUri(const QString &account) const
{
    if (!m_params || !m_value)
        return {};
    const QString value = m_value->text().trimmed();
    // A field that holds a whole URI is passed on as written, apart from surrounding spaces;
    // account is then not used.
    if (LooksLikeOtpUri(value))
        return value;
    TOtpParams params;
    // The key is copied into a buffer of its own, so m_params keeps its key and the account label
    // goes only into the copy.
    params.Key = TLockedBytes(m_params->Key.Size());
    std::copy_n(m_params->Key.Data(), m_params->Key.Size(), params.Key.Data());
    params.Hash = m_params->Hash;
    params.Digits = m_params->Digits;
    params.Period = m_params->Period;
    params.Steam = m_params->Steam;
    params.Account = account;
    return OtpUri(params);
}

void TOtpBadge::SetLang(const QString &lang)
{
    m_lang = lang;
    SetHint(CopyButton, getText(lang, TText::OtpCopyHint));
    SetHint(QrButton, getText(lang, TText::OtpQrHint));
    if (m_params)
        Tick();
}

// Only watches: the result comes from the base class, so the page and the frame still get their
// events. Showing the page again ticks at once, which replaces the code left from before.
bool TOtpBadge::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_page) {
        // The timer runs only while the page is shown.
        if (event->type() == QEvent::Hide)
            Timer->stop();
        else if (event->type() == QEvent::Show && m_params)
            Tick();
    } else if (watched == m_panel && event->type() == QEvent::Resize) {
        Place();
    }
    return QWidget::eventFilter(watched, event);
}

void TOtpBadge::Tick()
{
    if (!m_params)
        return;
    const QDateTime now = m_context.Platform.Now();
    const TOtpCode code = OtpCodeAt(*m_params, now.toSecsSinceEpoch());
    CodeLabel->setText(getText(m_lang, TText::OtpCodeShown).arg(code.Code).arg(code.SecondsLeft));
    CodeLabel->setAccessibleName(getText(m_lang, TText::OtpCodeAccess).arg(code.Code).arg(code.SecondsLeft));
    // The label is up to date by now, but a hidden page does not set the timer again; the page's
    // Show event does that through Tick.
    if (!m_page->isVisible()) {
        Timer->stop();
        return;
    }
    // At the next full second by the platform's clock.
    const int ms = static_cast<int>(now.toMSecsSinceEpoch() % 1000);
    // At 250 ms past the second the wait is 750 ms, exactly on the second 1000 ms. The remainder
    // is negative only for times before 1970: -250 becomes 750 and the wait 250 ms.
    Timer->start(1000 - (ms < 0 ? ms + 1000 : ms));
}

// Runs when the badge is attached and at every resize of the frame, since the position is counted
// from the frame's right edge.
void TOtpBadge::Place()
{
    if (!m_panel || !m_params)
        return;
    // Room for the longest code and two digits of seconds, so the badge
    // keeps its width as it ticks.
    const QString widest = getText(m_lang, TText::OtpCodeShown).arg(QString(m_params->Digits, u'0')).arg(88);
    CodeLabel->setMinimumWidth(CodeLabel->fontMetrics().horizontalAdvance(widest));
    adjustSize();
    const int w = sizeHint().width();
    // In a frame 300 wide, a badge of 90 starts at 300 - 90 - 4 = 206. The value box gets a right
    // margin of 94 below, so a long value does not run under the badge.
    setGeometry(m_panel->width() - w - Gap, 0, w, m_panel->height());
    raise();
    m_value->setTextMargins(0, 0, w + Gap, 0);
}
