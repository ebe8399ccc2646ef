// SPDX-License-Identifier: GPL-3.0-or-later
#include "CliRunner.h"
#include "Clipboard.h"
#include "core/base/ProcessGuard.h"

#include <QCoreApplication>

#include <cstring>

int main(int argc, char *argv[])
{
    // Before any password or vault is read: no core dump holds them.
    GuardProcessSecrets();
    // The keeper of a clip runs without Qt: it holds one value and no more.
    if (argc >= 2 && std::strcmp(argv[1], ClipboardKeeperArgument) == 0)
        return RunClipboardKeeper(argc - 2, argv + 2);
    QCoreApplication app(argc, argv);
    return RunCli(QCoreApplication::arguments().mid(1), CliSettings(QCoreApplication::applicationDirPath()));
}
