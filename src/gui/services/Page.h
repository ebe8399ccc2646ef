// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/settings/Settings.h"
#include "gui/kit/HeaderPanel.h"
#include "gui/services/Guarded.h"

#include <QString>
#include <QWidget>

class TPlatform;
class TSession;

// What a page asks of the window it stands in: to be the page shown, the
// title bar above it, and the window's style.
class TPageHost
{
public:
    virtual ~TPageHost() = default;

    // Makes page (one of the window's pages) the one shown.
    virtual void ShowPage(QWidget *page) = 0;
    virtual bool IsShown(const QWidget *page) const = 0;
    // SetTitle: the title and the back icon of the title bar.
    virtual void SetTitle(const QString &str, TBackIcon icon) = 0;
    // Only the title's text: the back icon and the margin stay as they are.
    virtual void SetTitleText(const QString &str) = 0;
    // The title bar's text, which takes the focus in the editor's view mode.
    virtual QWidget *TitlePanel() const = 0;
    // Keeps the window above other windows, or not, until the options are
    // applied again.
    virtual void SetStayOnTop(bool on) = 0;
};

// What every page is built with: the open container, the desktop, the
// options as they stand (the options page updates them through the window as
// they change), the interface language and the window. All of it lives as
// long as the window, so a page keeps the context as it is.
class TSecretClipboard;

struct TPageContext
{
    TSession &Session;
    TPlatform &Platform;
    const TSettings &Options;
    const QString &Lang;
    TPageHost &Host;
    // Every copy of a secret goes here, cleared off the clipboard later.
    TSecretClipboard &Clipboard;

    // Runs handler under the general error handler.
    template <typename F> void Guarded(F &&handler) const { ::Guarded(Platform, Lang, std::forward<F>(handler)); }
    // Connects signal of sender to handler, run under the general error handler
    // while receiver lives.
    template <typename Sender, typename Signal, typename F>
    void On(QObject *receiver, Sender *sender, Signal signal, F handler) const
    {
        ::On(receiver, Platform, Lang, sender, signal, handler);
    }
};

// A page of the window: it puts the texts of a language on its controls.
class TPage : public QWidget
{
    Q_OBJECT

public:
    using QWidget::QWidget;

    virtual void SetLang(const QString &lang) = 0;
};
