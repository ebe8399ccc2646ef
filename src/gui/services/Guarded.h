// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "gui/services/Platform.h"

#include <QObject>
#include <QString>

#include <exception>
#include <utility>

// The general error handler of the window: an error that escapes a handler is
// shown in the error box (in the interface language), the handler ends there
// and the program goes on.
void ShowError(TPlatform &platform, const QString &lang, std::exception_ptr error);

// Runs handler under the general error handler.
template <typename F> void Guarded(TPlatform &platform, const QString &lang, F &&handler)
{
    try {
        std::forward<F>(handler)();
    } catch (...) {
        ShowError(platform, lang, std::current_exception());
    }
}

// Connects signal of sender to handler, run under the general error handler
// while receiver lives. lang is read when an error is shown, so it must live
// as long as the connection (the window's language does).
template <typename Sender, typename Signal, typename F>
QMetaObject::Connection On(QObject *receiver, TPlatform &platform, const QString &lang, Sender *sender, Signal signal,
                           F handler)
{
    return QObject::connect(sender, signal, receiver,
                            [&platform, &lang, handler] { Guarded(platform, lang, handler); });
}
