// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Runs the built kestrova-cli for the end-to-end tests: a private
// XDG_CONFIG_HOME, an explicit locale, the passwords on standard input.

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QPair>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace {

struct TRun
{
    int Status = -1;
    QByteArray Out;
    QByteArray Err;
};

// Where and how the program runs: the locale variables and the folder that
// stands for $XDG_CONFIG_HOME.
struct TEnv
{
    QString Locale = QStringLiteral("C.UTF-8");
    QString ConfigHome;
    QString WorkDir;
    QList<QPair<QString, QString>> Set; // further variables, set after the rest
    QStringList Unset;                  // variables taken away
};

QProcessEnvironment ProcessEnvironment(const TEnv &env)
{
    QProcessEnvironment pe = QProcessEnvironment::systemEnvironment();
    for (const QString &name : pe.keys()) {
        if (name.startsWith(u"LC_") || name == u"LANG" || name == u"LANGUAGE")
            pe.remove(name);
    }
    pe.insert(QStringLiteral("LC_ALL"), env.Locale);
    pe.insert(QStringLiteral("XDG_CONFIG_HOME"), env.ConfigHome);
    for (const QString &name : env.Unset)
        pe.remove(name);
    for (const auto &[name, value] : env.Set)
        pe.insert(name, value);
    return pe;
}

TRun RunCli(const QStringList &args, const QByteArray &input, const TEnv &env)
{
    QProcess process;
    process.setProgram(QStringLiteral(KESTROVA_CLI_PATH));
    process.setArguments(args);
    process.setProcessEnvironment(ProcessEnvironment(env));
    process.setWorkingDirectory(env.WorkDir);
    process.start();
    TRun run;
    if (!process.waitForStarted(10000))
        return run;
    process.write(input);
    process.closeWriteChannel();
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit) {
        process.kill();
        process.waitForFinished();
        return run;
    }
    run.Status = process.exitCode();
    run.Out = process.readAllStandardOutput();
    run.Err = process.readAllStandardError();
    return run;
}

[[maybe_unused]] QByteArray FileBytes(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray("<unreadable>");
    return file.readAll();
}

[[maybe_unused]] bool WriteBytes(const QString &fileName, const QByteArray &bytes)
{
    QFile file(fileName);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

} // namespace
