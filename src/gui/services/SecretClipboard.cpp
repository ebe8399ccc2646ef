// SPDX-License-Identifier: GPL-3.0-or-later
#include "SecretClipboard.h"

#include "Platform.h"

#include <QTimer>

// Puts a secret on the clipboard and takes it off when a single-shot timer runs out. Copy keeps
// the text so that ClearOwn can compare it with what the clipboard holds by then.
TSecretClipboard::TSecretClipboard(TPlatform &platform, QObject *parent)
    : QObject(parent), m_platform(platform), m_timer(new QTimer(this))
{
    m_timer->setObjectName(QStringLiteral("ClipboardTimer"));
    m_timer->setSingleShot(true);
    m_timer->setInterval(ClearDelay);
    connect(m_timer, &QTimer::timeout, this, &TSecretClipboard::ClearOwn);
}

void TSecretClipboard::Copy(const QString &value)
{
    m_platform.SetClipboardSecret(value);
    m_copy = value;
    if (value.isEmpty())
        m_timer->stop();
    else
        m_timer->start();
}

void TSecretClipboard::ClearOwn()
{
    // ClearOwn can also be called ahead of the timeout, which must not fire afterwards.
    m_timer->stop();
    if (!m_copy.isEmpty() && m_platform.ClipboardText() == m_copy)
        m_platform.ClearClipboard();
    m_copy.clear();
}
