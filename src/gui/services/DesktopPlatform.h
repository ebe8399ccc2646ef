// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ScreenLockSense.h"
#include "X11PointerSense.h"
#include "gui/services/Platform.h"

#include <QPointer>
#include <QWidget>

#include <memory>

// The platform of the running program: Qt message boxes without icon, Qt's own
// file dialogs, the system clipboard, the desktop's browser, the real pointer.
class TDesktopPlatform : public TPlatform
{
public:
    void SetOwner(QWidget *window) override;

    TAnswer Question(const QString &text) override;
    TSaveAnswer SaveQuestion(const QString &text, const TSaveButtons &buttons) override;
    int Choose(const QString &text, const QStringList &buttons) override;
    bool RunDialog(QDialog &dialog) override;
    void Notice(const QString &text) override;
    void ErrorBox(const QString &text) override;

    QString GetOpenFileName(const QString &filter) override;
    QString GetSaveFileName(const QString &filter, const QString &initialName, const QString &defaultSuffix) override;

    void SetClipboardSecret(const QString &text) override;
    QString ClipboardText() const override;
    void ClearClipboard() override;

    bool OpenUrl(const QString &url) override;
    bool OpenHelpPage(const QString &file) override;

    // Gives up whatever this process holds on the clipboard and the selection,
    // so nothing of it is handed to a clipboard manager at exit. Run as the
    // program ends.
    void ReleaseClipboard();

    QPoint PointerPos() const override;
    TPointerSense *PointerSense() override;
    TScreenLockSense *ScreenLockSense() override;
    QDateTime Now() const override;
    void Quit() override;

private:
    QPointer<QWidget> m_owner;
    std::unique_ptr<TX11PointerSense> m_sense;
    bool m_senseLooked = false;
    std::unique_ptr<TDBusScreenLock> m_screenLock;
    bool m_screenLockLooked = false;
};
