// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A page on its own, outside the window: an empty session, a scripted
// platform, the options of a first start, English, and a host that records
// what the page asks of the window.

#include "core/session/Session.h"
#include "core/settings/Settings.h"
#include "gui/services/Page.h"
#include "gui/services/SecretClipboard.h"
#include "support/ScriptedPlatform.h"

#include <QLabel>
#include <QString>

class TPageBench : public TPageHost
{
public:
    TSession session;
    TScriptedPlatform platform;
    TSettings options;
    QString lang = QStringLiteral("en");

    // What the page asked.
    QWidget *shownPage = nullptr;
    QString title;
    TBackIcon backIcon = TBackIcon::Hidden;
    bool stayOnTop = false;

    TSecretClipboard clipboard{platform};

    TPageContext Context() { return TPageContext{session, platform, options, lang, *this, clipboard}; }

    void ShowPage(QWidget *page) override { shownPage = page; }
    bool IsShown(const QWidget *page) const override { return shownPage == page; }
    void SetTitle(const QString &str, TBackIcon icon) override
    {
        title = str;
        backIcon = icon;
    }
    void SetTitleText(const QString &str) override { title = str; }
    QWidget *TitlePanel() const override { return const_cast<QLabel *>(&m_titlePanel); }
    void SetStayOnTop(bool on) override { stayOnTop = on; }

private:
    QLabel m_titlePanel;
};
