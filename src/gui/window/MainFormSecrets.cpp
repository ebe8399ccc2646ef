// SPDX-License-Identifier: GPL-3.0-or-later
// The window's part of the Secret Service: it saves what a client changed,
// asks the user before a client reads a password, and opens the locked file
// when a client asks to unlock.
#include "MainForm.h"

#include "core/session/Session.h"
#include "gui/pages/settings/CommonPage.h"
#include "gui/services/Guarded.h"
#include "gui/services/Platform.h"
#include "gui/services/SaveFlow.h"
#include "gui/services/SecretService.h"

#include <QDBusConnection>

class TWindowSecretHost : public TSecretHost
{
public:
    explicit TWindowSecretHost(TMainForm &form) : m_form(form) {}

    bool SaveForClient() override
    {
        bool saved = false;
        m_form.Guarded([this, &saved] { saved = SavePassFile(m_form.m_context); });
        return saved;
    }
    bool AllowRead(const QString &label) override
    {
        if (!m_form.m_applied.SecretAsk)
            return true;
        return m_form.m_platform.Question(getText(m_form.m_lang, TText::SecretReadAsk).arg(label)) ==
               TPlatform::TAnswer::Yes;
    }
    void RequestUnlock() override
    {
        if (m_form.m_session->HasFile()) {
            m_form.m_secrets->UnlockFinished(true);
            return;
        }
        // The window comes to the front on the open page with the locked
        // file; the client hears once that file is open again.
        m_form.OfferFile(m_form.m_lockedFile);
    }
    void RequestLock() override { m_form.LockContainer(); }

private:
    TMainForm &m_form;
};

void TMainForm::UpdateSecretService()
{
    const bool serve = m_applied.SecretServe && (m_session->HasFile() || !m_lockedFile.isEmpty());
    if (!m_secrets && !serve)
        return;
    if (!m_secrets) {
        m_secretHost = std::make_unique<TWindowSecretHost>(*this);
        m_secrets = new TSecretService(*m_session, *m_secretHost, QDBusConnection::sessionBus(), this);
    }
    m_secrets->SetGroupName(m_applied.SecretGroup);
    m_secrets->Serve(serve);
    if (auto *setting = m_pages->Built<TSettingPage>(SettingPage))
        setting->Common()->SetSecretState(SecretStateText());
}

QString TMainForm::SecretStateText() const
{
    if (!m_applied.SecretServe || !m_secrets)
        return QString();
    switch (m_secrets->State()) {
    case TSecretService::TState::Serving:
        return getText(m_lang, TText::SecretServing);
    case TSecretService::TState::Taken:
        return getText(m_lang, TText::SecretTaken);
    case TSecretService::TState::NoBus:
        return getText(m_lang, TText::SecretNoBus);
    case TSecretService::TState::Off:
        break;
    }
    return QString();
}

void TMainForm::SecretLockChanged()
{
    UpdateSecretService();
    if (!m_secrets)
        return;
    m_secrets->LockChanged();
    if (m_session->HasFile())
        m_secrets->UnlockFinished(true);
}
