// SPDX-License-Identifier: GPL-3.0-or-later
#include "PasswordPage.h"

#include "core/base/Errors.h"
#include "core/session/Session.h"
#include "core/texts/Lang.h"
#include "core/texts/OwnTexts.h"
#include "gui/kit/PasswordField.h"
#include "gui/kit/Ui.h"
#include "gui/services/NewPasswordPrompt.h"
#include "gui/services/SaveFlow.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

#include <memory>

TPasswordPage::TPasswordPage(const TPageContext &context, QWidget *parent) : TPage(parent), m_context(context)
{
    setObjectName(QStringLiteral("Password"));

    auto *password21Field = new TPasswordField("Label9", "Password21", this);
    Label9 = password21Field->Label();
    Password21 = password21Field->Edit();

    auto *password22Field = new TPasswordField("Label10", "Password22", this);
    Label10 = password22Field->Label();
    Password22 = password22Field->Edit();

    StrongCheck = new QCheckBox(this);
    StrongCheck->setObjectName(QStringLiteral("StrongCheck"));
    StrongCheck->setVisible(false);

    SpeedButton19 = new QPushButton(this);
    SpeedButton19->setObjectName(QStringLiteral("SpeedButton19"));
    SpeedButton19->setMinimumSize(120, 30);
    SpeedButton19->setCursor(Qt::PointingHandCursor);

    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(24, 24, 24, 20);
    grid->setVerticalSpacing(6);
    grid->addWidget(password21Field, 0, 0);
    grid->setRowMinimumHeight(1, 10);
    grid->addWidget(password22Field, 2, 0);
    grid->setRowMinimumHeight(3, 10);
    grid->addWidget(StrongCheck, 4, 0, 1, 2, Qt::AlignLeft);
    grid->setRowMinimumHeight(5, 14);
    grid->addWidget(SpeedButton19, 6, 0, Qt::AlignLeft);
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(7, 1);

    connect(Password22, &QLineEdit::returnPressed, SpeedButton19, &QPushButton::click);
    m_context.On(this, SpeedButton19, &QPushButton::clicked, [this] { SpeedButton19Click(); });
    connect(&m_context.Session, &TSession::fileChanged, this, &TPasswordPage::ShowFileFormat);
    // Busy while a key is derived: the page cannot be used twice.
    connect(&m_context.Session.KeyWorker(), &TKeyWorker::busyChanged, this, &TPasswordPage::ShowBusy);
    ShowFileFormat();
}

void TPasswordPage::SetLang(const QString &lang)
{
    SetLabelText(Label9, getCap(lang, Cap::NewPassword));
    SetLabelText(Label10, getCap(lang, Cap::ConfirmNewPassword));
    StrongCheck->setText(getText(lang, TText::PasswordUseStrong));
    ShowBusy(!SpeedButton19->isEnabled());
}

void TPasswordPage::FocusPassword()
{
    if (Password21->isEnabled())
        Password21->setFocus();
}

void TPasswordPage::ShowFileFormat()
{
    const TSession &session = m_context.Session;
    const bool compatible = !session.CurrentFile().isEmpty() && !session.CurrentFormat().IsStrong();
    StrongCheck->setVisible(compatible);
    StrongCheck->setChecked(false);
}

void TPasswordPage::SpeedButton19Click()
{
    if (m_context.Session.KeyWorker().IsBusy())
        return;
    auto clearFields = [this] {
        Password21->clear();
        Password22->clear();
        FocusPassword();
    };
    TSession &session = m_context.Session;
    // A container begun anew has no file yet: its password is chosen when
    // it is first saved.
    if (!session.HasFile()) {
        m_context.Platform.Notice(getText(m_context.Lang, TText::NoFileToRekey));
        clearFields();
        return;
    }
    // The new password (and format) hold only once the file is written under
    // them: a failed or a cancelled write leaves the file and every later save
    // on the old ones.
    TFileFormat format = session.CurrentFormat();
    if (!format.IsStrong() && StrongCheck->isChecked())
        format = TFileFormat::Strong(session.NewFileKdf().Floor);
    TSecret password(Password21->text());
    if (!AcceptNewPassword(m_context, password, TSecret(Password22->text()), format.Kind, clearFields))
        return;
    const TDiskAnswer answer = AskAboutDiskChange(m_context);
    // A merge puts the other program's changes into the container that the
    // new password then writes.
    if (answer == TDiskAnswer::Merge && !MergeFromDisk(m_context)) {
        clearFields();
        return;
    }
    if (answer == TDiskAnswer::Reload || answer == TDiskAnswer::Cancel) {
        if (answer == TDiskAnswer::Reload)
            ReloadFromDisk(m_context);
        clearFields();
        return;
    }
    if (!format.IsStrong()) {
        FinishRekey(std::move(password), format, TKeyWorker::TResult());
        return;
    }
    // The new key's cost is calibrated, never below the file's own when it
    // was strong, and the key, for a new salt, derived on another thread while
    // the window goes on; the page is busy meanwhile. Another file opened, a
    // new container or a lock in the meantime drops it.
    Password21->clear();
    Password22->clear();
    auto typed = std::make_shared<TSecret>(std::move(password));
    QPointer<TPasswordPage> self(this);
    const TKdfRange range = session.CurrentFormat().IsStrong()
                                ? RaisedTo(session.NewFileKdf(), session.CurrentFormat().Kdf)
                                : session.NewFileKdf();
    session.KeyWorker().StartNew(*typed, range, [self, format, typed](TKeyWorker::TResult derived) {
        if (self)
            self->m_context.Guarded([&] { self->FinishRekey(std::move(*typed), format, std::move(derived)); });
    });
}

void TPasswordPage::FinishRekey(TSecret password, TFileFormat format, TKeyWorker::TResult derived)
{
    auto clearFields = [this] {
        Password21->clear();
        Password22->clear();
        FocusPassword();
    };
    if (derived.Error) {
        clearFields();
        std::rethrow_exception(derived.Error);
    }
    // A strong file takes the cost its new key was derived at.
    if (format.IsStrong())
        format.Kdf = derived.Key.Params();
    TSession &session = m_context.Session;
    const QString fileName = session.CurrentFile();
    TRekeyResult rekeyed;
    {
        const TBusyCursor busy;
        rekeyed = session.Rekey(std::move(password), format, std::move(derived.Key));
    }
    // The file opens with the new password now, whatever else is told.
    clearFields();
    if (rekeyed.LastStepFailed.isEmpty())
        m_context.Platform.Notice(getMsg(m_context.Lang, Msg::PasswordChanged));
    else
        m_context.Platform.ErrorBox(
            FillArgs(getText(m_context.Lang, TText::RekeyLastStepFailed), {fileName, rekeyed.LastStepFailed}));
    if (!rekeyed.BackupsLeft.isEmpty())
        m_context.Platform.ErrorBox(
            FillArgs(getText(m_context.Lang, TText::RekeyBackupsLeft), {rekeyed.BackupsLeft.join(u'\n')}));
}

void TPasswordPage::ShowBusy(bool busy)
{
    Password21->setEnabled(!busy);
    Password22->setEnabled(!busy);
    StrongCheck->setEnabled(!busy);
    SpeedButton19->setEnabled(!busy);
    SpeedButton19->setText(busy ? getText(m_context.Lang, TText::EncryptingBusy) : getCap(m_context.Lang, Cap::SetPassword));
}
