// SPDX-License-Identifier: GPL-3.0-or-later
// What the program loads to show its first window: no picture is read from a
// file, so Qt's image format plugins stay out of the start.
#include "gui/kit/Ui.h"
#include "support/WindowFixture.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QMenuBar>
#include <QProxyStyle>
#include <QSignalSpy>
#include <QStyleFactory>
#include <QTest>
#include <QToolButton>

namespace {

// The image format plugins this process has loaded.
QStringList LoadedImagePlugins()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly | QIODevice::Text))
        return {QStringLiteral("(no /proc/self/maps)")};
    QStringList plugins;
    for (const QByteArray &line : maps.readAll().split('\n')) {
        const qsizetype at = line.indexOf("/imageformats/");
        if (at >= 0 && !plugins.contains(QString::fromLocal8Bit(line.mid(at))))
            plugins.append(QString::fromLocal8Bit(line.mid(at)));
    }
    return plugins;
}

bool HasOpaquePixel(const QImage &image)
{
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(image.pixel(x, y)) > 128)
                return true;
        }
    }
    return false;
}

} // namespace

class TestStartup : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void firstWindowReadsNoPicture_data();
    void firstWindowReadsNoPicture();
    void styleChosenForTheDesktopStays();
};

void TestStartup::initTestCase()
{
    UseWindowLook();
}

void TestStartup::firstWindowReadsNoPicture_data()
{
    QTest::addColumn<QString>("config");

    QTest::newRow("start screen") << QStringLiteral("[Interface]\nLanguage=en\n");
    QTest::newRow("last file waits for its password")
        << QStringLiteral("[Interface]\nLanguage=en\n[Setting]\n1=1\n[Path]\nFileName=/nowhere/Vault.kvf\n");
}

void TestStartup::firstWindowReadsNoPicture()
{
    QFETCH(QString, config);

    TWindowFixture f;
    TMainForm &form = f.Start(config);
    QSignalSpy painted(&form, &TMainForm::painted);
    form.show();
    QTRY_COMPARE(painted.size(), 1);
    QCOMPARE(LoadedImagePlugins(), QStringList());

    // The menu bar's extension button has its picture all the same, drawn.
    auto *extension = form.menuBar()->findChild<QToolButton *>(QStringLiteral("qt_menubar_ext_button"));
    QVERIFY(extension);
    QVERIFY(HasOpaquePixel(extension->icon().pixmap(16).toImage()));
    QCOMPARE(LoadedImagePlugins(), QStringList());
}

void TestStartup::styleChosenForTheDesktopStays()
{
    // Whatever style Qt took (the desktop's, -style, QT_STYLE_OVERRIDE) still
    // draws the window under the program's own few pictures.
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Windows")));
    UseWindowStyle();
    const auto *style = qobject_cast<QProxyStyle *>(QApplication::style());
    QVERIFY(style);
    QCOMPARE(style->baseStyle()->name(), QStringLiteral("windows"));
}

QTEST_MAIN(TestStartup)
#include "tst_gui_startup.moc"
