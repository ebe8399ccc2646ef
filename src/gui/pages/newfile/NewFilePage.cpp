// SPDX-License-Identifier: GPL-3.0-or-later
#include "NewFilePage.h"

#include "core/base/Errors.h"
#include "core/session/Session.h"
#include "core/settings/Config.h"
#include "core/texts/Lang.h"
#include "core/texts/OwnTexts.h"
#include "gui/kit/PasswordField.h"
#include "gui/kit/Ui.h"
#include "gui/services/NewPasswordPrompt.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

#include <memory>

TNewFilePage::TNewFilePage(const TPageContext &context, TConfig &config, QWidget *parent)
    : TPage(parent), m_context(context), m_config(config)
{
    setObjectName(QStringLiteral("NewFile"));

    auto *password1Field = new TPasswordField("Label7", "Password1", this);
    Label7 = password1Field->Label();
    Password1 = password1Field->Edit();

    auto *password2Field = new TPasswordField("Label8", "Password2", this);
    Label8 = password2Field->Label();
    Password2 = password2Field->Edit();

    CompatibleCheck = new QCheckBox(this);
    CompatibleCheck->setObjectName(QStringLiteral("CompatibleCheck"));

    SpeedButton15 = new QPushButton(this);
    SpeedButton15->setObjectName(QStringLiteral("SpeedButton15"));
    SpeedButton15->setMinimumSize(120, 30);
    SpeedButton15->setCursor(Qt::PointingHandCursor);
    SpeedButton15->setDefault(true);

    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(24, 20, 24, 20);
    grid->setVerticalSpacing(6);
    grid->addWidget(password1Field, 0, 0);
    grid->setRowMinimumHeight(1, 10);
    grid->addWidget(password2Field, 2, 0);
    grid->setRowMinimumHeight(3, 10);
    grid->addWidget(CompatibleCheck, 4, 0, 1, 2, Qt::AlignLeft);
    grid->setRowMinimumHeight(5, 14);
    grid->addWidget(SpeedButton15, 6, 0, Qt::AlignLeft);
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(7, 1);

    connect(Password2, &QLineEdit::returnPressed, SpeedButton15, &QPushButton::click);
    m_context.On(this, SpeedButton15, &QPushButton::clicked, [this] { SpeedButton15Click(); });
    // Busy while a key is derived: the page cannot be used twice.
    connect(&m_context.Session.KeyWorker(), &TKeyWorker::busyChanged, this, &TNewFilePage::ShowBusy);
}

void TNewFilePage::SetLang(const QString &lang)
{
    SetLabelText(Label7, getCap(lang, Cap::Password));
    SetLabelText(Label8, getCap(lang, Cap::ConfirmPassword));
    CompatibleCheck->setText(getText(lang, TText::NewFileCompatible));
    ShowBusy(!SpeedButton15->isEnabled());
}

void TNewFilePage::ShowNewFile()
{
    // Only an open container has data that a new one would take the place of.
    if (m_context.Session.HasFile() &&
        m_context.Platform.Question(getMsg(m_context.Lang, Msg::NewFileLosesData)) != TPlatform::TAnswer::Yes)
        return;
    // Nothing of the old container stays: not its file, its groups, a move
    // of profiles begun in it, nor its export.
    m_context.Session.BeginNew(getCap(m_context.Lang, Cap::AllGroups));
    // Only the text: the back icon and the margin stay as they are.
    m_context.Host.SetTitleText(getCap(m_context.Lang, Cap::NewContainerFile));
    Password1->clear();
    Password2->clear();
    CompatibleCheck->setChecked(false);
    m_context.Host.ShowPage(this);
}

void TNewFilePage::FocusPassword()
{
    if (Password1->isEnabled())
        Password1->setFocus();
}

void TNewFilePage::SpeedButton15Click()
{
    if (m_context.Session.KeyWorker().IsBusy())
        return;
    auto clearFields = [this] {
        Password1->clear();
        Password2->clear();
    };
    TSecret password(Password1->text());
    const TFormatKind kind = CompatibleCheck->isChecked() ? TFormatKind::Compatible : TFormatKind::Strong;
    if (!AcceptNewPassword(m_context, password, TSecret(Password2->text()), kind, clearFields))
        return;

    const QString fileName =
        m_context.Platform.GetSaveFileName(ContainerFilter(), QStringLiteral("Passwords.kvf"), QStringLiteral("kvf"));
    if (fileName.isEmpty()) {
        clearFields();
        return;
    }
    TSession &session = m_context.Session;
    if (kind == TFormatKind::Compatible) {
        FinishCreate(fileName, std::move(password), TFileFormat::Compatible(), TKeyWorker::TResult());
        return;
    }
    // The cost is calibrated and the key, for a salt of its own, derived on
    // another thread while the window goes on; the page is busy meanwhile.
    clearFields();
    auto typed = std::make_shared<TSecret>(std::move(password));
    QPointer<TNewFilePage> self(this);
    session.KeyWorker().StartNew(*typed, session.NewFileKdf(), [self, fileName, typed](TKeyWorker::TResult derived) {
        if (self)
            self->m_context.Guarded(
                [&] { self->FinishCreate(fileName, std::move(*typed), TFileFormat::Strong(), std::move(derived)); });
    });
}

void TNewFilePage::FinishCreate(const QString &fileName, TSecret password, TFileFormat format,
                                TKeyWorker::TResult derived)
{
    Password1->clear();
    Password2->clear();
    if (derived.Error)
        std::rethrow_exception(derived.Error);
    // A strong file takes the cost its key was derived at.
    if (format.IsStrong())
        format.Kdf = derived.Key.Params();
    // The new container becomes the open one only once its file is written; a
    // failed write leaves no file, password or caption behind.
    QString lastStepFailed;
    {
        const TBusyCursor busy;
        lastStepFailed = m_context.Session.Create(fileName, std::move(password), format, std::move(derived.Key));
    }
    // SaveIni: the file created is the one offered at the next start.
    m_config.SaveLastFile(fileName);
    if (!lastStepFailed.isEmpty())
        m_context.Platform.ErrorBox(
            FillArgs(getText(m_context.Lang, TText::CreateLastStepFailed), {fileName, lastStepFailed}));
}

void TNewFilePage::ShowBusy(bool busy)
{
    Password1->setEnabled(!busy);
    Password2->setEnabled(!busy);
    CompatibleCheck->setEnabled(!busy);
    SpeedButton15->setEnabled(!busy);
    SpeedButton15->setText(busy ? getText(m_context.Lang, TText::EncryptingBusy) : getCap(m_context.Lang, Cap::SaveFile));
}
