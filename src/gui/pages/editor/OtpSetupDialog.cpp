// SPDX-License-Identifier: GPL-3.0-or-later
#include "OtpSetupDialog.h"

#include "core/ops/FieldPick.h"
#include "core/ops/Totp.h"
#include "core/texts/OwnTexts.h"
#include "gui/kit/ToolIconWidget.h"
#include "gui/kit/Ui.h"
#include "gui/pages/editor/EditRows.h"
#include "gui/services/Platform.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

#include <limits>

namespace {

constexpr int BoxWidth = 320;

// A clock face with a key's bit below: a code that changes with time.
void DrawOtpSetup(QPainter &p)
{
    // The circle runs from 1.5 to 14.5; with half of the 1.4 wide outline it reaches from 0.8 to
    // 15.2 and stays inside the 16 pixel icon.
    p.setPen(QPen(QColor(0x1E, 0x5A, 0xA8), 1.4));
    p.setBrush(Qt::white);
    p.drawEllipse(QRectF(1.5, 1.5, 13.0, 13.0));
    p.drawLine(QPointF(8.0, 8.0), QPointF(8.0, 4.0));
    p.drawLine(QPointF(8.0, 8.0), QPointF(11.0, 9.5));
}

// The eye of the editor's secret rows.
void DrawEye(QPainter &p)
{
    p.setPen(QPen(QColor(0x50, 0x50, 0x50), 1.4));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QRectF(1.5, 4.5, 13, 7));
    p.setBrush(QColor(0x50, 0x50, 0x50));
    p.drawEllipse(QRectF(5.5, 5.5, 5, 5));
}

// The index is the place in the Algorithm box: 0, and also -1 for no choice, gives SHA-1. The
// order must match addItems() in the constructor and IndexOf() below.
TOtpHash HashAt(int index)
{
    return index == 1 ? TOtpHash::Sha256 : index == 2 ? TOtpHash::Sha512 : TOtpHash::Sha1;
}

int IndexOf(TOtpHash hash)
{
    return hash == TOtpHash::Sha256 ? 1 : hash == TOtpHash::Sha512 ? 2 : 0;
}

} // namespace

// Builds the widgets and the layout first and connects the signals last, so the start values set
// on the way do not run FollowText(). One call at the end then brings the enabled states and the
// URI label in line with the empty box.
TOtpSetupDialog::TOtpSetupDialog(const QString &lang, QWidget *parent) : QDialog(parent), m_lang(lang)
{
    setObjectName(QStringLiteral("OtpSetup"));
    setWindowTitle(getText(lang, TText::OtpSetupTitle));

    Text = new QLineEdit(this);
    Text->setObjectName(QStringLiteral("OtpSetupText"));
    Text->setMinimumWidth(BoxWidth);
    Text->setEchoMode(QLineEdit::Password);
    Text->setToolTip(getText(lang, TText::OtpSetupTextHint));
    Text->setAccessibleName(getText(lang, TText::OtpSetupText));
    Text->setAccessibleDescription(getText(lang, TText::OtpSetupTextHint));
    Eye = new QToolButton(this);
    Eye->setObjectName(QStringLiteral("OtpSetupEye"));
    Eye->setCheckable(true);
    Eye->setIcon(DrawnIcon(DrawEye, 16));
    Eye->setAutoRaise(true);
    // The eye can be reached by Tab, but a click on it does not take the focus from the text box.
    Eye->setFocusPolicy(Qt::TabFocus);
    auto *textLine = new QHBoxLayout;
    textLine->addWidget(Text, 1);
    textLine->addWidget(Eye);

    Issuer = new QLineEdit(this);
    Issuer->setObjectName(QStringLiteral("OtpSetupIssuer"));
    Account = new QLineEdit(this);
    Account->setObjectName(QStringLiteral("OtpSetupAccount"));
    Algorithm = new QComboBox(this);
    Algorithm->setObjectName(QStringLiteral("OtpSetupAlgorithm"));
    // untranslated: the names of the algorithms
    Algorithm->addItems({QStringLiteral("SHA-1"), QStringLiteral("SHA-256"), QStringLiteral("SHA-512")});
    Digits = new QSpinBox(this);
    Digits->setObjectName(QStringLiteral("OtpSetupDigits"));
    Digits->setRange(6, 10);
    Digits->setValue(6);
    Period = new QSpinBox(this);
    Period->setObjectName(QStringLiteral("OtpSetupPeriod"));
    // The upper bound is the largest value a spin box can hold, as it works with int.
    Period->setRange(1, std::numeric_limits<std::int32_t>::max());
    Period->setValue(30);
    Steam = new QCheckBox(getText(lang, TText::OtpSetupSteam), this);
    Steam->setObjectName(QStringLiteral("OtpSetupSteam"));
    FromUri = new QLabel(getText(lang, TText::OtpSetupFromUri), this);
    FromUri->setObjectName(QStringLiteral("OtpSetupFromUri"));
    Error = new QLabel(this);
    Error->setObjectName(QStringLiteral("OtpSetupError"));
    Error->setWordWrap(true);
    SetTextColour(Error, QColor(0xB0, 0x00, 0x00));
    Error->hide();

    auto *buttons = new QDialogButtonBox(this);
    Ok = buttons->addButton(getText(lang, TText::OtpSetupOk), QDialogButtonBox::AcceptRole);
    Ok->setObjectName(QStringLiteral("OtpSetupOk"));
    Ok->setDefault(true);
    Cancel = buttons->addButton(getText(lang, TText::OtpSetupCancel), QDialogButtonBox::RejectRole);
    Cancel->setObjectName(QStringLiteral("OtpSetupCancel"));
    // accept() is virtual, so this connection through QDialog runs the override below, which can
    // refuse the input and keep the form open.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *form = new QFormLayout;
    form->addRow(getText(lang, TText::OtpSetupText), textLine);
    form->addRow(getText(lang, TText::OtpSetupIssuer), Issuer);
    form->addRow(getText(lang, TText::OtpSetupAccount), Account);
    form->addRow(getText(lang, TText::OtpSetupAlgorithm), Algorithm);
    form->addRow(getText(lang, TText::OtpSetupDigits), Digits);
    form->addRow(getText(lang, TText::OtpSetupPeriod), Period);
    form->addRow(QString(), Steam);
    form->addRow(QString(), FromUri);
    auto *page = new QVBoxLayout(this);
    page->addLayout(form);
    page->addWidget(Error);
    page->addWidget(buttons);

    auto showText = [this](bool shown) {
        Text->setEchoMode(shown ? QLineEdit::Normal : QLineEdit::Password);
        const QString tip = getText(m_lang, shown ? TText::SecretHide : TText::SecretReveal);
        Eye->setToolTip(tip);
        Eye->setAccessibleName(tip);
    };
    connect(Eye, &QToolButton::toggled, this, showText);
    // toggled fires only on a change, so the first tool tip and accessible name are set by hand.
    showText(false);
    connect(Text, &QLineEdit::textChanged, this, [this] { FollowText(); });
    connect(Steam, &QCheckBox::toggled, this, [this] { FollowText(); });
    FollowText();
}

// The text goes in last. Setting it runs FollowText(), and a valid URI then replaces the issuer
// and account given here by its own; in the other order the arguments would overwrite what the URI
// says.
void TOtpSetupDialog::Prefill(const QString &text, const QString &issuer, const QString &account)
{
    Issuer->setText(issuer);
    Account->setText(account);
    Text->setText(text);
}

// Runs on each change of the box or of the Steam check. A valid URI is read into the options; one
// that cannot be read leaves their values as they were, but they are locked all the same. When the
// URI is removed the options keep its values and can be edited again.
void TOtpSetupDialog::FollowText()
{
    const bool uri = LooksLikeOtpUri(Text->text());
    if (uri) {
        const TOtpField field = ReadOtpField(QString(), Text->text());
        if (field.Kind == TOtpKind::Valid) {
            const TOtpParams &p = field.Params;
            // setChecked() would otherwise emit toggled and enter FollowText() again before the
            // remaining options are filled in.
            const QSignalBlocker quiet(Steam);
            Issuer->setText(p.Issuer);
            Account->setText(p.Account);
            Algorithm->setCurrentIndex(IndexOf(p.Hash));
            Steam->setChecked(p.Steam);
            // For a Steam URI the digits box keeps its former value, which is there again when
            // Steam is switched off.
            if (!p.Steam)
                Digits->setValue(p.Digits);
            Period->setValue(static_cast<int>(p.Period));
        }
    }
    for (QWidget *option : {static_cast<QWidget *>(Issuer), static_cast<QWidget *>(Account),
                            static_cast<QWidget *>(Period), static_cast<QWidget *>(Steam)})
        option->setEnabled(!uri);
    // A Steam code is five letters of SHA-1.
    Algorithm->setEnabled(!uri && !Steam->isChecked());
    Digits->setEnabled(!uri && !Steam->isChecked());
    FromUri->setVisible(uri);
    // A refusal belongs to the input it was shown for, so a change of the text or of Steam takes
    // it away.
    Error->hide();
}

// Collects the options as they stand and leaves the judging to SetUpOtp(). An empty Uri in its
// result means refusal: the reason is shown, the focus returns to the box and QDialog::accept() is
// not reached, so the dialog goes on.
void TOtpSetupDialog::accept()
{
    TOtpSetup setup;
    setup.Text = Text->text();
    setup.Issuer = Issuer->text();
    setup.Account = Account->text();
    setup.Steam = Steam->isChecked();
    // The algorithm box is disabled for Steam but may still show another choice, for example
    // SHA-512 picked before Steam was checked; that choice is passed over here.
    setup.Hash = setup.Steam ? TOtpHash::Sha1 : HashAt(Algorithm->currentIndex());
    setup.Digits = Digits->value();
    setup.Period = Period->value();
    const TOtpSetupResult result = SetUpOtp(m_lang, setup);
    if (result.Uri.isEmpty()) {
        Error->setText(result.Error);
        Error->show();
        Text->setFocus(Qt::OtherFocusReason);
        return;
    }
    // Stored before the dialog closes, since RunOtpSetup() reads it through Uri() afterwards. A
    // form that was never accepted leaves it empty.
    m_uri = result.Uri;
    QDialog::accept();
}

// The button belongs to parent. No click is connected here; that is left to the caller.
TToolImage *NewOtpSetupButton(QWidget *parent, int x, int y)
{
    auto *button = new TToolImage(DrawnIcon(DrawOtpSetup, 16), parent);
    button->setObjectName(QStringLiteral("OtpSetupButton"));
    button->setGeometry(x, y, 16, 16);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

void RunOtpSetup(const TPageContext &context, TEditRows &rows)
{
    const TAccountForm form = rows.ReadForm();
    const qsizetype index = OtpRowIndex(form.Rows);
    // Rows count from 1 and form.Rows from 0: index 2 is row 3, and 0 stands for no such row yet.
    int row = index < 0 ? 0 : static_cast<int>(index) + 1;
    // LastRow() is one past the last row in use, as the step after AddRow() below relies on. Only
    // a profile that needs a new row can fail here; one that has a one-time password row goes on
    // even when it is full.
    if (row == 0 && rows.LastRow() > TEditRows::FieldRows) {
        context.Platform.Notice(getText(context.Lang, TText::OtpSetupNoRoom));
        return;
    }
    QString account;
    // The first login row that is not blank gives the account; without one it stays empty.
    for (const TFieldRow &r : form.Rows) {
        if (FieldRoleOf(r.Caption) == TFieldRole::Login && !r.Text.trimmed().isEmpty()) {
            account = r.Text.trimmed();
            break;
        }
    }
    TOtpSetupDialog dialog(context.Lang, rows.window());
    dialog.Prefill(row > 0 ? form.Rows[row - 1].Text.trimmed() : QString(), form.Name.trimmed(), account);
    if (!context.Platform.RunDialog(dialog))
        return;
    // The row is added only after the form was accepted, so a cancelled form leaves no empty row
    // behind.
    if (row == 0) {
        rows.AddRow();
        row = rows.LastRow() - 1;
    }
    const TEditRow *r = rows.Row(row);
    // A row that holds a one-time password under a caption of another role
    // takes the caption of the role.
    if (!IsOtpCaption(r->EditCap->text()))
        SetBoxText(r->EditCap, RoleCaption(context.Lang, TFieldRole::Otp));
    SetBoxText(r->EditText, dialog.Uri());
    r->EditText->setFocus(Qt::OtherFocusReason);
}
