#pragma once

#include <QString>
#include <QStringList>

// The interface language: Interface/Language of the window's config.ini when
// it holds one ("ru" stays "ru", anything else is "en"), else the system
// language. config.ini is only read.
QString CliLanguage(const QString &appDir);

// Runs kestrova-cli with its arguments (without the program name) and returns
// the exit status. Prints results on standard output, messages on standard error.
int RunCli(const QStringList &args, const QString &lang);
