// SPDX-License-Identifier: GPL-3.0-or-later
// The comparison for bench/secrets_check.sh: a Qt program that puts its first
// argument on the clipboard and ends a second later still owning it, which is
// what a clipboard manager is offered at exit (SAVE_TARGETS) when nothing
// gives the clipboard up before.

#include <QClipboard>
#include <QGuiApplication>
#include <QTimer>

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    QGuiApplication::clipboard()->setText(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("text"));
    QTimer::singleShot(1000, &app, &QCoreApplication::quit);
    return app.exec();
}
