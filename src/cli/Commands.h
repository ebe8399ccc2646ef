#pragma once

#include "CliCommand.h"

// ls FILE: one line per live profile, "name<TAB>group path", in the order of
// the profile list.
class TListCommand : public TCliCommand
{
public:
    QString Name() const override { return QStringLiteral("ls"); }
    QStringList Arguments() const override { return {QStringLiteral("FILE")}; }
    QString Description(const QString &lang) const override;
    int Execute(const TCliContext &context, const QStringList &args) const override;
};

// show FILE NAME: the fields of the first live profile of that name, one
// "caption<TAB>value" line each, then an empty line and its note.
class TShowCommand : public TCliCommand
{
public:
    QString Name() const override { return QStringLiteral("show"); }
    QStringList Arguments() const override { return {QStringLiteral("FILE"), QStringLiteral("NAME")}; }
    QString Description(const QString &lang) const override;
    int Execute(const TCliContext &context, const QStringList &args) const override;
};

// export FILE: the text export of the whole container.
class TExportCommand : public TCliCommand
{
public:
    QString Name() const override { return QStringLiteral("export"); }
    QStringList Arguments() const override { return {QStringLiteral("FILE")}; }
    QString Description(const QString &lang) const override;
    int Execute(const TCliContext &context, const QStringList &args) const override;
};

// new [--compatible] FILE: a new container holding only the root group, in
// the strong format unless the compatible one is asked for.
class TNewCommand : public TCliCommand
{
public:
    QString Name() const override { return QStringLiteral("new"); }
    QStringList Arguments() const override { return {QStringLiteral("FILE")}; }
    QString Description(const QString &lang) const override;
    void AddOptions(QCommandLineParser &parser, const QString &lang) const override;
    int Execute(const TCliContext &context, const QStringList &args) const override;
};

// passwd [--strong] FILE: re-encrypts the container under a new password, in
// its own format unless --strong converts a compatible file.
class TPasswdCommand : public TCliCommand
{
public:
    QString Name() const override { return QStringLiteral("passwd"); }
    QStringList Arguments() const override { return {QStringLiteral("FILE")}; }
    QString Description(const QString &lang) const override;
    void AddOptions(QCommandLineParser &parser, const QString &lang) const override;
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
    int Execute(const TCliContext &context, const QStringList &args) const override;
};
