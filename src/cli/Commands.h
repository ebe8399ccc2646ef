// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "CliCommand.h"

// The commands of kestrova-cli. Each one declares its arguments and options;
// the runner parses them and calls Execute. The texts of the help live in
// OwnTexts, so "help" speaks the interface language.

#define KESTROVA_CLI_COMMAND(Class, name, ...)                                                                         \
    class Class : public TCliCommand                                                                                   \
    {                                                                                                                  \
    public:                                                                                                            \
        QString Name() const override { return QStringLiteral(name); }                                                 \
        QStringList Arguments() const override { return {__VA_ARGS__}; }                                               \
        QString Description(const QString &lang) const override;                                                       \
        void AddOptions(QCommandLineParser &parser, const QString &lang) const override;                               \
        int Execute(const TCliContext &context, const QStringList &args) const override;                               \
    }

// ls FILE: one line per live profile, "name<TAB>group path", in the order of
// the profile list; --format json.
KESTROVA_CLI_COMMAND(TListCommand, "ls", QStringLiteral("FILE"));
// show FILE NAME: the fields of the profile, one "caption<TAB>value" line
// each, then an empty line and its note; --format json.
KESTROVA_CLI_COMMAND(TShowCommand, "show", QStringLiteral("FILE"), QStringLiteral("NAME"));
// search FILE QUERY: the profiles the window's find shows; --values, --group,
// --format json.
KESTROVA_CLI_COMMAND(TSearchCommand, "search", QStringLiteral("FILE"), QStringLiteral("QUERY"));
// export FILE: the whole container as text, CSV or JSON, to standard output
// or --output PATH.
KESTROVA_CLI_COMMAND(TExportCommand, "export", QStringLiteral("FILE"));
// import FILE SOURCE: profiles and groups from another manager's export.
KESTROVA_CLI_COMMAND(TImportCommand, "import", QStringLiteral("FILE"), QStringLiteral("SOURCE"));
// new [--compatible] FILE: a new container holding only the root group, in
// the strong format unless the compatible one is asked for.
KESTROVA_CLI_COMMAND(TNewCommand, "new", QStringLiteral("FILE"));
// passwd [--strong] FILE: re-encrypts the container under a new password, in
// its own format unless --strong converts a compatible file.
KESTROVA_CLI_COMMAND(TPasswdCommand, "passwd", QStringLiteral("FILE"));
// add FILE NAME: a new profile.
KESTROVA_CLI_COMMAND(TAddCommand, "add", QStringLiteral("FILE"), QStringLiteral("NAME"));
// edit FILE NAME: changes the name, fields or group of a profile.
KESTROVA_CLI_COMMAND(TEditCommand, "edit", QStringLiteral("FILE"), QStringLiteral("NAME"));
// rm FILE NAME: deletes a profile.
KESTROVA_CLI_COMMAND(TRemoveCommand, "rm", QStringLiteral("FILE"), QStringLiteral("NAME"));
// mv FILE NAME GROUP-PATH: moves a profile to another group.
KESTROVA_CLI_COMMAND(TMoveCommand, "mv", QStringLiteral("FILE"), QStringLiteral("NAME"), QStringLiteral("GROUP-PATH"));
// mkdir FILE PATH: a new group below an existing one.
KESTROVA_CLI_COMMAND(TMakeGroupCommand, "mkdir", QStringLiteral("FILE"), QStringLiteral("PATH"));
// rmdir FILE PATH: deletes a group and the groups below it.
KESTROVA_CLI_COMMAND(TRemoveGroupCommand, "rmdir", QStringLiteral("FILE"), QStringLiteral("PATH"));
// clip FILE NAME [CAPTION]: a value on the clipboard for a while.
KESTROVA_CLI_COMMAND(TClipCommand, "clip", QStringLiteral("FILE"), QStringLiteral("NAME"), QStringLiteral("[CAPTION]"));
// totp FILE NAME: the current one-time password of the profile, or with
// --clip the code on the clipboard for a while.
KESTROVA_CLI_COMMAND(TTotpCommand, "totp", QStringLiteral("FILE"), QStringLiteral("NAME"));
// report FILE: weak, reused, old and (with --breached PATH) breached
// passwords, and profiles without one; --format json.
KESTROVA_CLI_COMMAND(TReportCommand, "report", QStringLiteral("FILE"));

// history FILE NAME: the earlier versions of the profile, oldest first, one
// "number<TAB>time<TAB>name" line each; --format json.
KESTROVA_CLI_COMMAND(THistoryCommand, "history", QStringLiteral("FILE"), QStringLiteral("NAME"));
// trash FILE: the recycle bin, one "name<TAB>group path<TAB>time of deletion"
// line per deleted profile; --format json.
KESTROVA_CLI_COMMAND(TTrashCommand, "trash", QStringLiteral("FILE"));
// restore FILE NAME --version N: version N of the profile as a new version;
// restore FILE --deleted NAME: a profile back from the recycle bin. Prints the
// profile's list row; --format json.
KESTROVA_CLI_COMMAND(TRestoreCommand, "restore", QStringLiteral("FILE"), QStringLiteral("[NAME]"));
// purge FILE [NAME]: deletes one profile of the recycle bin for good, or all
// of them; prints what went as trash lists it; --format json.
KESTROVA_CLI_COMMAND(TPurgeCommand, "purge", QStringLiteral("FILE"), QStringLiteral("[NAME]"));

// merge FILE OTHER...: other copies of the same vault merged into FILE; --dry-run,
// --format json. Exit status 4 when a conflict was kept in a history.
KESTROVA_CLI_COMMAND(TMergeCommand, "merge", QStringLiteral("FILE"), QStringLiteral("OTHER..."));

// generate: a password from the window's generator, without a file.
class TGenerateCommand : public TCliCommand
{
public:
    QString Name() const override { return QStringLiteral("generate"); }
    QStringList Arguments() const override { return {}; }
    QString Description(const QString &lang) const override;
    void AddOptions(QCommandLineParser &parser, const QString &lang) const override;
    bool ReadsPasswords() const override { return false; }
    int Execute(const TCliContext &context, const QStringList &args) const override;
};

// info FILE: the format of a container file and, for a strong one, its key
// derivation, as "name: value" lines. Reads the header only: no password.
class TInfoCommand : public TCliCommand
{
public:
    QString Name() const override { return QStringLiteral("info"); }
    QStringList Arguments() const override { return {QStringLiteral("FILE")}; }
    QString Description(const QString &lang) const override;
    void AddOptions(QCommandLineParser &parser, const QString &lang) const override;
    bool ReadsPasswords() const override { return false; }
    int Execute(const TCliContext &context, const QStringList &args) const override;
};

#undef KESTROVA_CLI_COMMAND
