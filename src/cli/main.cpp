// SPDX-License-Identifier: GPL-3.0-or-later
#include "CliRunner.h"
#include "model/ProcessGuard.h"

#include <QCoreApplication>

int main(int argc, char *argv[])
{
    // Before any password or vault is read: no core dump holds them.
    GuardProcessSecrets();
    QCoreApplication app(argc, argv);
    return RunCli(QCoreApplication::arguments().mid(1), CliSettings(QCoreApplication::applicationDirPath()));
}
