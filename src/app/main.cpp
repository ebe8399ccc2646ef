// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/services/DesktopPlatform.h"
#include "InstanceChannel.h"
#include "gui/window/MainForm.h"
#include "SingleInstance.h"
#include "StartArgs.h"
#include "core/base/Errors.h"
#include "core/base/ProcessGuard.h"
#include "core/settings/IniFile.h"
#include "core/texts/Lang.h"
#include "gui/kit/AppIcons.h"
#include "gui/kit/Ui.h"
#include "gui/pages/open/OpenFilePage.h"

#include <QApplication>
#include <QFileInfo>
#include <QIcon>
#include <QLineEdit>
#include <QThreadPool>

#include <cstdio>
#include <exception>

namespace {

// The last resort of the general error handler: an error that escapes an event
// handler outside the window's own guard is shown and the program goes on.
class TKestrovaApplication : public QApplication
{
public:
    TKestrovaApplication(int &argc, char **argv, TPlatform &platform) : QApplication(argc, argv), m_platform(platform)
    {
    }

    bool notify(QObject *receiver, QEvent *event) override
    {
        try {
            return QApplication::notify(receiver, event);
        } catch (const std::exception &) {
            m_platform.ErrorBox(ErrorText(std::current_exception(), QStringLiteral("en")));
        }
        return false;
    }

private:
    TPlatform &m_platform;
};

void Print(std::FILE *stream, const QString &text)
{
    const QByteArray bytes = text.toLocal8Bit();
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stream);
}

} // namespace

int main(int argc, char **argv)
{
    // Before anything is read: no core dump holds a password or a vault.
    GuardProcessSecrets();
    // Answered before the application object: no display, lock or config.ini is needed.
    QStringList args;
    for (int i = 0; i < argc; ++i)
        args.append(QString::fromLocal8Bit(argv[i]));
    // The texts of the command line follow the system's language: config.ini
    // is not read for them.
    const QString lang = SystemLanguage();
    const TStartArgs start = ParseStartArgs(args, lang);
    switch (start.Action) {
    case TStartArgs::TAction::Help:
        Print(stdout, StartHelpText(lang));
        return std::fflush(stdout) == 0 ? 0 : 1;
    case TStartArgs::TAction::Version:
        Print(stdout, StartVersionText());
        return std::fflush(stdout) == 0 ? 0 : 1;
    case TStartArgs::TAction::Usage:
        Print(stderr, QStringLiteral("kestrova: ") + start.Error + QStringLiteral("\n\n") + StartHelpText(lang));
        return 2;
    case TStartArgs::TAction::Run:
        break;
    }

    // The menu bar stays in the window. Asking the desktop for a global menu
    // bar connects to the session bus before the window can show (4 ms of a
    // start of 40), and most desktops have none.
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeMenuBar);
    TDesktopPlatform platform;
    TKestrovaApplication app(argc, argv, platform);
    QApplication::setApplicationName(QStringLiteral("kestrova"));
    QGuiApplication::setDesktopFileName(QStringLiteral("kestrova"));

    // A second start hands its file (or nothing) to the running program,
    // which comes to the front, and ends.
    TSingleInstance instance;
    const QString file = start.File.isEmpty() ? QString() : QFileInfo(start.File).absoluteFilePath();
    if (!instance.TryLock()) {
        if (!TInstanceChannel::Send(instance.SocketPath(), file))
            Print(stderr, getText(lang, TText::StartNoAnswer));
        return 0;
    }

    UseWindowLook();
    // Qt paints large areas with helper threads of the global pool, which by
    // default end 30 seconds after their last job: each end is a wake-up of
    // a window left alone. Kept, they sleep until the next paint.
    QThreadPool::globalInstance()->setExpiryTimeout(-1);

    TMainForm window(platform, ConfigFilePath(QCoreApplication::applicationDirPath()));
    // The icon is drawn in four sizes for the window manager: after the
    // window's first paint, not before.
    QObject::connect(&window, &TMainForm::painted, [] { QApplication::setWindowIcon(AppIcon(TAppIcon::Program)); });
    // A file given on the command line (a double click in the file manager)
    // waits on the open screen for its password.
    if (!file.isEmpty())
        window.OfferFile(file);
    window.show();
    TInstanceChannel channel(instance.SocketPath());
    QObject::connect(&channel, &TInstanceChannel::startRequested, &window, &TMainForm::OfferFile);
    channel.Listen();
    // However the program ends, nothing it copied outlives it.
    QObject::connect(&app, &QCoreApplication::aboutToQuit, [&platform] { platform.ReleaseClipboard(); });
    return app.exec();
}
