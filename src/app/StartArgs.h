// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

// What the command line asks of the program. It is read before the
// application object exists, so that --help and --version answer without a
// display, a window, the instance lock or config.ini.
struct TStartArgs
{
    enum class TAction {
        Run,     // start the window, with File offered on the open screen when given
        Help,    // print StartHelpText and end
        Version, // print StartVersionText and end
        Usage    // wrong usage: print Error and the help text to standard error, end with 2
    };

    TAction Action = TAction::Run;
    QString File;
    QString Error;
};

// args as the process got them, the program's name first. The options of Qt
// itself (-platform, -style, -display and the like) are accepted and left to
// the application object. An Error of our own is worded in lang.
TStartArgs ParseStartArgs(const QStringList &args, const QString &lang);

QString StartHelpText(const QString &lang);
QString StartVersionText();
