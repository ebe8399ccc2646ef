// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "gui/services/Page.h"

#include <QDialog>
#include <QString>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QToolButton;
class QWidget;
class TEditRows;
class TToolImage;

// The form that sets up a one-time password (OtpSetup): a box for a pasted
// otpauth:// URI or a typed base32 secret (OtpSetupText, dots until its eye
// OtpSetupEye shows it), and the options a typed secret is used with: issuer,
// account, algorithm, digits, period and the Steam code. While the box holds
// a URI, the options show what it says and cannot be changed. Done
// (OtpSetupOk) takes the input only when SetUpOtp does; otherwise the reason
// stands in OtpSetupError and the form stays open.
class TOtpSetupDialog : public QDialog
{
    Q_OBJECT

public:
    TOtpSetupDialog(const QString &lang, QWidget *parent);

    // The form as it opens: text in the box (the value the field holds, or
    // nothing), and the issuer and account a typed secret gets.
    void Prefill(const QString &text, const QString &issuer, const QString &account);
    // The URI the field is to hold, once the form was accepted.
    QString Uri() const { return m_uri; }

    void accept() override;

    QLineEdit *Text;
    QToolButton *Eye;
    QLineEdit *Issuer;
    QLineEdit *Account;
    QComboBox *Algorithm;
    QSpinBox *Digits;
    QSpinBox *Period;
    QCheckBox *Steam;
    QLabel *FromUri;
    QLabel *Error;
    QPushButton *Ok;
    QPushButton *Cancel;

private:
    // The options follow the box: a URI's own, read-only; else editable, and
    // for Steam without algorithm and digits.
    void FollowText();

    QString m_lang;
    QString m_uri;
};

// The button of the editor's tool bar that opens the form (OtpSetupButton),
// at (x, y) in parent.
TToolImage *NewOtpSetupButton(QWidget *parent, int x, int y);

// Sets up a one-time password in the profile that rows edit: the form opens
// with the profile's one-time password row (OtpRowIndex), if it has one, and
// what it accepts goes into that row, or into a new row captioned by the role
// caption of one-time passwords. Nothing changes when the form is cancelled;
// a profile with fifteen rows and none of them such a row is told so.
void RunOtpSetup(const TPageContext &context, TEditRows &rows);
