// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "PasswordInput.h"
#include "core/model/Records.h"
#include "core/model/Vault.h"
#include "core/settings/Settings.h"
#include "core/texts/Lang.h"
#include "core/vaultfile/ContainerFile.h"
#include "core/vaultfile/VaultFile.h"

#include <QString>
#include <QStringList>

#include <optional>

class QCommandLineParser;
struct TClipboardTool;

// Exit status of kestrova-cli.
enum TCliExit : int {
    ExitOk = 0,
    ExitError = 1,              // a file or data error, or a refused request
    ExitUsage = 2,              // wrong command line
    ExitWrongPassword = 3,      // the password does not open the container
    ExitMergedWithConflicts = 4 // merged, and a conflict was kept in a profile's history
};

// Ends a command with an exit status and one line for the user, followed by
// detail lines (the candidates of an ambiguous name).
class TCliFailure
{
public:
    TCliFailure(int code, QString text, QStringList details = {})
        : m_code(code), m_text(std::move(text)), m_details(std::move(details))
    {
    }
    int Code() const { return m_code; }
    const QString &Text() const { return m_text; }
    const QStringList &Details() const { return m_details; }

private:
    int m_code;
    QString m_text;
    QStringList m_details;
};

// Names of the options the runner gives every command that reads a password.
inline const QString PasswordFileOption = QStringLiteral("password-file");
inline const QString PasswordFdOption = QStringLiteral("password-fd");
inline const QString QuietOption = QStringLiteral("q");

// What every command is given: the interface language of its texts, the
// options of the window's config.ini (read only), the parsed command line of
// this run (the runner has already checked it and the number of arguments)
// and where passwords come from.
struct TCliContext
{
    QString Lang;
    TSettings Settings;
    const QCommandLineParser &Options;
    const TPasswordReader &Passwords;
    bool Quiet = false;
};

// One command of kestrova-cli, with a command line of its own: the runner
// builds one parser per command from Arguments() and AddOptions(), so
// "kestrova-cli help CMD" and "kestrova-cli CMD --help" show exactly what the
// command takes.
class TCliCommand
{
public:
    virtual ~TCliCommand() = default;

    virtual QString Name() const = 0;
    // Placeholders of the arguments, in order, as the usage text shows them.
    // A placeholder in brackets ("[CAPTION]") may be left out; optional ones
    // come last.
    virtual QStringList Arguments() const = 0;
    // What the command does, in lang; the first line is the summary of the
    // command list.
    virtual QString Description(const QString &lang) const = 0;
    // The options of this command besides --help and the password options.
    virtual void AddOptions(QCommandLineParser &parser, const QString &lang) const;
    // Whether the command reads passwords, and so takes --password-file,
    // --password-fd and -q.
    virtual bool ReadsPasswords() const { return true; }
    // Returns the exit status; errors are thrown as TKestrovaError (status 1)
    // or TCliFailure.
    virtual int Execute(const TCliContext &context, const QStringList &args) const = 0;
};

// Reads fileName (through vault when given, which then remembers what it
// read), asks for its password and loads it into cont. Throws TKestrovaError
// for a file that cannot be read or is no container, and TCliFailure for an
// empty, an over-long or a wrong password. The password read and the file's
// format are handed back through password and format when given, the
// vault's metadata through meta; vault also keeps the key of the read, so a
// save under the same password derives none.
void OpenContainer(const TCliContext &context, const QString &fileName, TCont &cont, TSecret *password = nullptr,
                   TFileFormat *format = nullptr, TVaultFile *vault = nullptr, TVaultMeta *meta = nullptr);

// The vault of a file read only to be shown (OpenContainer): the container
// with what the file keeps of its records, or identities made up for a file
// that keeps none.
TVault ReadVault(const TCliContext &context, const QString &fileName);

// Asks for a new password twice, for a file of format kind. Throws
// TCliFailure when both answers are empty, they differ, or the password is
// longer than that format takes.
TSecret AskNewPassword(const TCliContext &context, Cap firstCaption, Cap secondCaption, TFormatKind kind);

// The current local time in the form of a container's stamp.
QString CurrentStamp();

// The key derivation cost of a new key that a command makes: calibrated on
// this machine in NewVaultKdfRange, and never below current, the cost of
// the file's key when it was strong already (RaisedTo). Only a build
// configured with KESTROVA_TEST_BUILD (the tests' build, never the package or
// a Release build) takes the cheapest cost instead of the range when
// KESTROVA_TEST_WEAK_KDF=1 is set, so that its tests do not spend seconds in
// Argon2id; every other build never reads the variable.
TKdfParams NewFileKdf(const std::optional<TKdfParams> &current = std::nullopt);

// A container opened to be changed and saved again. Every writing command
// goes through it: the writer's lock of the file is taken first (another
// program holding it ends the command: "... is in use by another program."),
// then the file is read and its password asked, and Save writes the container
// back with the same safe save the window uses, in the file's own format,
// unless the file changed on disk since it was read.
class TCliVault
{
public:
    TCliVault(const TCliContext &context, QString fileName);
    TCliVault(const TCliVault &) = delete;
    TCliVault &operator=(const TCliVault &) = delete;

    const TCont &Cont() const { return m_vault.Cont(); }
    // Every change of the container goes through the vault.
    TVault &Vault() { return m_vault; }
    const QString &FileName() const { return m_fileName; }
    const TFileFormat &Format() const { return m_format; }
    // The format of the saves that follow; a file is converted only on request.
    void SetFormat(const TFileFormat &format) { m_format = format; }

    // Writes the container to its file under the password it was opened
    // with. When the file changed on disk since it was read, a strong file of
    // the same vault that opens with that password is merged in first (and
    // the merge said on standard error), a few times at most; any other
    // change is refused as before.
    void Save();
    // Reads another file with the password of this one into cont and meta;
    // false when that password does not open it.
    bool ReadOther(const QString &fileName, TCont &cont, TVaultMeta &meta, TFileFormat *format) const;
    // Writes the container to its file under a new password and re-encrypts
    // the file's backups under it (TVaultFile::Rekey).
    TRekeyResult Rekey(const TSecret &newPassword);

private:
    QString m_fileName;
    TVaultFile m_file;
    TVault m_vault;
    TSecret m_password;
    TFileFormat m_format;
    QString m_lang;
    int m_backups = 0; // copies of the old file a save keeps, as the options page sets them
};

struct TMergeReport;
// One line for the user of what a merge of file did.
QString MergeSummary(const QString &lang, const QString &file, const TMergeReport &report);

// The name of the option with which a command narrows a profile name to one
// group ("--group PATH"), and of the one that picks one of several profiles
// of the name by its number ("--index N").
inline const QString GroupOption = QStringLiteral("group");
inline const QString IndexOption = QStringLiteral("index");

// The number --index gives (1 or more), 0 when it is not given. Throws
// TCliFailure (a usage error) for anything else.
qsizetype IndexOptionValue(const TCliContext &context);

// The one live profile named name. When the command line holds --group, only
// profiles whose group path is that path count. They are numbered from 1 in
// the order ls lists them (one group may hold a name twice); --index N takes
// number N. Throws TCliFailure (status 1) when no profile has the name, when
// --index names none of them, and when several have it and no --index is
// given, listing them numbered with their group paths: a command never acts
// on the first of several. A bad --index is status 2.
int32_t PickProfile(const TCliContext &context, const TCont &cont, const QString &name, const QString &fileName);

// Refuses (TCliFailure, status 1) a name that a live profile other than
// exceptId already has in the group groupId: names stay unique where a
// command puts them, so a later command can find the profile.
void RefuseTakenName(const TCliContext &context, const TCont &cont, const QString &name, int32_t groupId,
                     int32_t exceptId = 0);

// The one live group of the tree with the typed path. Throws TCliFailure
// (status 1) when no group has it or several have it (listed).
int32_t PickGroup(const TCliContext &context, const TCont &cont, const QString &path);

// A whole number from min to max given to the option name, or TCliFailure
// (status 2) with message.
int NumberOption(const TCliContext &context, const QString &name, int min, int max, const QString &message);

// The --format of the command when it is one of allowed (the first is the
// default); TCliFailure (status 2) otherwise.
QString FormatOption(const TCliContext &context, const QStringList &allowed);

// --format FORMAT, one of formats (the first is the default).
void AddFormatOption(QCommandLineParser &parser, const QString &lang, const QStringList &formats);
// --group PATH and --index N of a command that acts on one profile (PickProfile).
void AddPickProfileOptions(QCommandLineParser &parser, const QString &lang);

// --length N and --special of the password generator.
void AddGeneratorOptions(QCommandLineParser &parser, const QString &lang);
// A password from the window's generator: the length and the special
// characters of the command line, else those of the options page.
QString GeneratePassword(const TCliContext &context);

// The clipboard of clip and of the commands that copy as it does:
// --timeout S, the seconds it reads (20 unless given), the desktop's
// clipboard tool (TCliFailure when there is none), and the copy itself, which
// wipes value and leaves the clearing to a detached keeper (TCliFailure when
// the copy fails).
void AddClipTimeoutOption(QCommandLineParser &parser, const QString &lang);
int ClipSeconds(const TCliContext &context);
TClipboardTool ClipboardToolOrFail(const TCliContext &context);
void CopyValueForAWhile(const TCliContext &context, const TClipboardTool &tool, QByteArray &value, int seconds);
