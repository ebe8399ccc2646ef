#include "AppIcons.h"
#include "DesktopPlatform.h"
#include "MainForm.h"
#include "SingleInstance.h"
#include "Ui.h"
#include "model/Errors.h"
#include "settings/IniFile.h"

#include <QApplication>
#include <QIcon>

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
        } catch (const TKestrovaError &e) {
            m_platform.ErrorBox(e.Text());
        } catch (const std::exception &e) {
            m_platform.ErrorBox(QString::fromLocal8Bit(e.what()));
        }
        return false;
    }

private:
    TPlatform &m_platform;
};

} // namespace

int main(int argc, char **argv)
{
    TDesktopPlatform platform;
    TKestrovaApplication app(argc, argv, platform);
    QApplication::setApplicationName(QStringLiteral("kestrova"));
    QGuiApplication::setDesktopFileName(QStringLiteral("kestrova"));

    // A second start ends quietly and leaves the first one alone.
    TSingleInstance instance;
    if (!instance.TryLock())
        return 0;

    QApplication::setFont(DefaultFont());

    TMainForm window(platform, ConfigFilePath(QCoreApplication::applicationDirPath()));
    // The icon is drawn in four sizes for the window manager: after the
    // window's first paint, not before.
    QObject::connect(&window, &TMainForm::painted, [] { QApplication::setWindowIcon(AppIcon(TAppIcon::Program)); });
    window.show();
    // However the program ends, nothing it copied outlives it.
    QObject::connect(&app, &QCoreApplication::aboutToQuit, [&platform] { platform.ReleaseClipboard(); });
    return app.exec();
}
