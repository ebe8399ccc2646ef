// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/settings/Settings.h"

#include <QString>
#include <QStringList>

// The options and the interface language of the window's config.ini (see
// ConfigFilePath), with the defaults of a first start and the system
// language where it holds none. config.ini is only read.
TSettings CliSettings(const QString &appDir);

// Runs kestrova-cli with its arguments (without the program name) and returns
// the exit status. Prints results on standard output, messages on standard
// error, in the language of settings.
int RunCli(const QStringList &args, const TSettings &settings);
