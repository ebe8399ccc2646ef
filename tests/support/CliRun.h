// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Runs the built kestrova-cli for the end-to-end tests: a private
// XDG_CONFIG_HOME, an explicit locale, the passwords on standard input.

#include <QByteArray>
#include <QDir>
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

// A stand-in for wl-copy and wl-paste, written into the folder bin: each call
// is logged to log (what wl-copy is given on a line "in: " after it), and
// "the clipboard" is kept in the file log + ".data". The environment env gets
// them first on its PATH and loses DISPLAY and WAYLAND_DISPLAY: setting
// WAYLAND_DISPLAY afterwards makes kestrova-cli use them.
[[maybe_unused]] TEnv FakeWaylandClipboard(TEnv env, const QString &bin, const QString &log)
{
    QDir().mkpath(bin);
    for (const char *tool : {"wl-copy", "wl-paste"}) {
        const QString path = bin + u'/' + QString::fromLatin1(tool);
        WriteBytes(path, "#!/bin/sh\n"
                         "tool=${0##*/}\n"
                         "echo \"$tool $*\" >> \"$FAKE_CLIP_LOG\"\n"
                         "case \"$tool $*\" in\n"
                         "  wl-paste*) cat \"$FAKE_CLIP_DATA\" ;;\n"
                         "  *--clear*) : > \"$FAKE_CLIP_DATA\" ;;\n"
                         "  *) cat > \"$FAKE_CLIP_DATA\"; { printf 'in: '; cat \"$FAKE_CLIP_DATA\";"
                         " echo; } >> \"$FAKE_CLIP_LOG\" ;;\n"
                         "esac\n");
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    }
    QFile::remove(log);
    QFile::remove(log + QStringLiteral(".data"));
    env.Unset << QStringLiteral("WAYLAND_DISPLAY") << QStringLiteral("DISPLAY");
    env.Set << qMakePair(QStringLiteral("PATH"), bin + u':' + qEnvironmentVariable("PATH"))
            << qMakePair(QStringLiteral("FAKE_CLIP_LOG"), log)
            << qMakePair(QStringLiteral("FAKE_CLIP_DATA"), log + QStringLiteral(".data"));
    return env;
}

} // namespace
