// SPDX-License-Identifier: GPL-3.0-or-later
#include "CliRunner.h"

#include <QCoreApplication>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    return RunCli(QCoreApplication::arguments().mid(1), CliSettings(QCoreApplication::applicationDirPath()));
}
