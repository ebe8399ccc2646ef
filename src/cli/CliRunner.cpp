// SPDX-License-Identifier: GPL-3.0-or-later
#include "CliRunner.h"

#include "CliCommand.h"
#include "CliOutput.h"
#include "Commands.h"
#include "core/base/Errors.h"
#include "core/settings/Config.h"
#include "core/settings/IniFile.h"
#include "core/settings/QtTranslation.h"
#include "core/texts/Lang.h"
#include "core/texts/OwnTexts.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QFile>

#include <array>
#include <cerrno>
#include <cstring>
#include <exception>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Turns the arguments of one run into an exit status. RunCli answers help and version requests
// itself; otherwise it looks up the first word in a fixed table of commands, sets up a parser for
// that command alone, checks the number of operands and calls Execute. Execute opens the password
// source, builds the context and turns exceptions into error lines and a status. Parsing and help
// text share SetUpParser, so the help lists the options that are really accepted. Standard output
// is flushed last, and a failure there replaces the command's own status.
const TListCommand ListCommand;
const TShowCommand ShowCommand;
const TSearchCommand SearchCommand;
const TClipCommand ClipCommand;
const TTotpCommand TotpCommand;
const TAddCommand AddCommand;
const TEditCommand EditCommand;
const TRemoveCommand RemoveCommand;
const TMoveCommand MoveCommand;
const TMakeGroupCommand MakeGroupCommand;
const TRemoveGroupCommand RemoveGroupCommand;
const TGenerateCommand GenerateCommand;
const TExportCommand ExportCommand;
const TImportCommand ImportCommand;
const TNewCommand NewCommand;
const TPasswdCommand PasswdCommand;
const TInfoCommand InfoCommand;
const TReportCommand ReportCommand;
const THistoryCommand HistoryCommand;
const TTrashCommand TrashCommand;
const TRestoreCommand RestoreCommand;
const TPurgeCommand PurgeCommand;
const TMergeCommand MergeCommand;

// In the order of the command list of the help.
const std::array<const TCliCommand *, 23> Commands = {
    &NewCommand,         &ListCommand,    &ShowCommand,   &SearchCommand,  &ClipCommand,  &TotpCommand,
    &ReportCommand,      &AddCommand,     &EditCommand,   &RemoveCommand,  &MoveCommand,  &MakeGroupCommand,
    &RemoveGroupCommand, &HistoryCommand, &TrashCommand,  &RestoreCommand, &PurgeCommand, &MergeCommand,
    &GenerateCommand,    &ExportCommand,  &ImportCommand, &PasswdCommand,  &InfoCommand};

const QString Program = QStringLiteral("kestrova-cli");

// Joins name and placeholders with blanks: a command "x" with "FILE" and "[CAPTION]" gives "x FILE
// [CAPTION]", one without placeholders just "x", with no blank at the end.
QString Synopsis(const TCliCommand &command)
{
    const QStringList arguments = command.Arguments();
    return arguments.isEmpty() ? command.Name() : command.Name() + u' ' + arguments.join(u' ');
}

QString UsageText(const QString &lang)
{
    QString commands;
    for (const TCliCommand *command : Commands) {
        commands += QStringLiteral("  %1\n").arg(Synopsis(*command));
        commands += QStringLiteral("      %1\n").arg(command->Description(lang).section(u'\n', 0, 0));
    }
    // Both values go in with one arg call, so a "%1" inside the command texts is not replaced in
    // turn.
    return getText(lang, TText::CliUsage).arg(Program, commands);
}

const QStringList HelpNames = {QStringLiteral("h"), QStringLiteral("help")};

// The parser of one command: its options, the password options when it
// reads a password, and --help.
void SetUpParser(QCommandLineParser &parser, const TCliCommand &command, const QString &lang)
{
    // Letters after a single dash are separate short options: "-qh" means "-q -h".
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsCompactedShortOptions);
    command.AddOptions(parser, lang);
    if (command.ReadsPasswords()) {
        parser.addOption(
            QCommandLineOption(PasswordFileOption, getText(lang, TText::CliHelpPasswordFile), QStringLiteral("PATH")));
        parser.addOption(
            QCommandLineOption(PasswordFdOption, getText(lang, TText::CliHelpPasswordFd), QStringLiteral("N")));
        parser.addOption(QCommandLineOption(QuietOption, getText(lang, TText::CliHelpQuiet)));
    }
    parser.addOption(QCommandLineOption(HelpNames, getText(lang, TText::CliHelpHelp)));
}

// A descriptor that is closed when the run ends, unless it is one the caller
// handed over.
class TPasswordSource
{
public:
    TPasswordSource() = default;
    ~TPasswordSource()
    {
        // Only a descriptor that Open itself opened is closed; standard input and one given by
        // --password-fd stay open for their owner.
        if (m_owned)
            ::close(m_fd);
    }
    // A copy would close the same descriptor a second time.
    TPasswordSource(const TPasswordSource &) = delete;
    TPasswordSource &operator=(const TPasswordSource &) = delete;

    int Fd() const { return m_fd; }

    // --password-file, --password-fd or standard input. A password file that
    // other users may read or write is refused: the password is as safe as
    // the file.
    void Open(const QCommandLineParser &parser, const QString &lang)
    {
        const bool file = parser.isSet(PasswordFileOption);
        const bool fd = parser.isSet(PasswordFdOption);
        if (file && fd)
            throw TCliFailure(ExitUsage, getText(lang, TText::CliPasswordOptionsTwice));
        if (file) {
            const QString path = parser.value(PasswordFileOption);
            // O_CLOEXEC keeps the descriptor from programs a command may start, and O_NOCTTY keeps
            // a terminal given as the path from becoming the controlling one.
            const int opened = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
            if (opened < 0) {
                throw TCliFailure(ExitError, getText(lang, TText::CliPasswordFileUnreadable)
                                                 .arg(path, QString::fromLocal8Bit(std::strerror(errno))));
            }
            // Ownership is noted before the mode is checked, so the destructor closes the file
            // when the check throws.
            m_fd = opened;
            m_owned = true;
            struct stat st = {};
            // Asks the open descriptor, not the path, so the mode is that of the very file the
            // password is read from. Mode 0600 passes, 0640 is refused for its group read bit; a
            // failing fstat counts as a refusal too.
            if (::fstat(m_fd, &st) != 0 || (st.st_mode & (S_IRGRP | S_IWGRP | S_IROTH | S_IWOTH)) != 0)
                throw TCliFailure(ExitError, getText(lang, TText::CliPasswordFileMode).arg(path));
        } else if (fd) {
            bool ok = false;
            const int number = parser.value(PasswordFdOption).toInt(&ok);
            // F_GETFD fails for a number that is no open descriptor, so "99" is refused here
            // unless the caller really passed it on, and not later in the middle of a command.
            if (!ok || number < 0 || ::fcntl(number, F_GETFD) == -1)
                throw TCliFailure(ExitUsage,
                                  getText(lang, TText::CliBadPasswordFd).arg(parser.value(PasswordFdOption)));
            m_fd = number;
        }
    }

private:
    // Standard input stays in place when neither password option is given.
    int m_fd = STDIN_FILENO;
    bool m_owned = false;
};

// The help of one command: its synopsis, its description and its options.
QString CommandHelpText(const TCliCommand &command, const QString &lang)
{
    // Never parses anything; it is set up only so that Qt can list the options.
    QCommandLineParser parser;
    SetUpParser(parser, command, lang);
    // The parser's own text starts with a usage line naming the executable's
    // path and an untranslated "Options:"; the command's synopsis and our
    // own heading take their place.
    const QString options = parser.helpText().section(u'\n', 3);
    // The separating blank belongs to the arguments, so a command without any brings none.
    const QString arguments = command.Arguments().isEmpty() ? QString() : u' ' + command.Arguments().join(u' ');
    return getText(lang, TText::CliCommandUsage).arg(Program, command.Name(), arguments) + u'\n' +
           command.Description(lang) + QStringLiteral("\n\n") + getText(lang, TText::CliOptionsHeading) + u'\n' +
           options;
}

int PrintHelp(const QString &text)
{
    // The flush decides the status, so help that could not be written ends with ExitError.
    PrintOut(text);
    return FlushOut() ? ExitOk : ExitError;
}

// Wrong usage: the reason, then the help of the command (or the general usage
// text when no command is known) on standard error.
int UsageError(const QString &reason, const QString &help)
{
    PrintErrorLine(QStringLiteral("%1: %2").arg(Program, reason));
    // Written directly, because PrintErrorLine would turn the line breaks of the help into blanks.
    QByteArray usage = help.toUtf8();
    std::fwrite(usage.constData(), 1, static_cast<size_t>(usage.size()), stderr);
    return ExitUsage;
}

const TCliCommand *FindCommand(const QString &name)
{
    for (const TCliCommand *command : Commands) {
        if (command->Name() == name)
            return command;
    }
    return nullptr;
}

bool IsOptional(const QString &placeholder)
{
    return placeholder.startsWith(u'[');
}

// Whether count arguments fit the command's placeholders.
bool ArgumentCountFits(const TCliCommand &command, qsizetype count)
{
    // "FILE" and "[CAPTION]" accept one or two arguments; "FILE" and "NAME..." accept two or more,
    // as "NAME..." counts as required. The dots must end the last placeholder to lift the upper
    // limit.
    const QStringList placeholders = command.Arguments();
    qsizetype required = 0;
    for (const QString &placeholder : placeholders) {
        if (!IsOptional(placeholder))
            ++required;
    }
    // A last placeholder "NAME..." takes one or more.
    const bool more = !placeholders.isEmpty() && placeholders.back().endsWith(QStringLiteral("..."));
    return count >= required && (more || count <= placeholders.size());
}

int Execute(const TCliCommand &command, const QCommandLineParser &parser, const TSettings &settings,
            const QStringList &operands)
{
    try {
        // Declared before the reader and the context, so it is destroyed after them and the
        // descriptor stays open while the command runs. Being inside the try block, it also has
        // its own failures reported below.
        TPasswordSource source;
        if (command.ReadsPasswords())
            source.Open(parser, settings.Language);
        // The parser knows -q only for commands that read passwords, so it is not asked about it
        // for others.
        const bool quiet = command.ReadsPasswords() && parser.isSet(QuietOption);
        const TPasswordReader passwords(source.Fd(), quiet, getText(settings.Language, TText::CliCannotReadPassword));
        // Holds the parser and the reader by reference, so it must not outlive this call.
        const TCliContext context{settings.Language, settings, parser, passwords, quiet};
        return command.Execute(context, operands);
    } catch (const TCliFailure &failure) {
        // TCliFailure does not derive from std::exception and needs this handler of its own; it
        // also brings its own status, while the exceptions below end in ExitError.
        PrintErrorLine(failure.Text());
        for (const QString &line : failure.Details())
            PrintErrorLine(line);
        return failure.Code();
    } catch (const std::exception &) {
        PrintErrorLine(ErrorText(std::current_exception(), settings.Language));
    }
    return ExitError;
}

} // namespace

TSettings CliSettings(const QString &appDir)
{
    return TConfig(ConfigFilePath(appDir)).Load(SystemLanguage());
}

int RunCli(const QStringList &args, const TSettings &settings)
{
    const QString &lang = settings.Language;
    // Qt's own texts (the option parser's) in the same language as ours.
    TQtTranslation qtTranslation;
    qtTranslation.SetLang(lang);
    if (args.isEmpty())
        return UsageError(getText(lang, TText::CliNoCommand), UsageText(lang));
    const QString &first = args.front();
    if (first == u"-h" || first == u"--help" || first == u"help") {
        if (args.size() == 1)
            return PrintHelp(UsageText(lang));
        // Help takes exactly one command name: "help a b" is reported as the unknown command "a
        // b".
        const TCliCommand *command = args.size() == 2 ? FindCommand(args[1]) : nullptr;
        if (!command)
            return UsageError(getText(lang, TText::CliUnknownCommand).arg(args.mid(1).join(u' ')), UsageText(lang));
        return PrintHelp(CommandHelpText(*command, lang));
    }
    if (first == u"--version" || first == u"version")
        return PrintHelp(Program + QStringLiteral(" 1.0\n"));
    const TCliCommand *command = FindCommand(first);
    if (!command)
        return UsageError(getText(lang, TText::CliUnknownCommand).arg(first), UsageText(lang));

    // Options end at "--"; after it every argument is a plain one, so a file
    // whose name starts with "-" can still be named.
    QCommandLineParser parser;
    SetUpParser(parser, *command, lang);
    // The parser skips its first entry as the program name, so Program takes the place of the
    // command's word. parse, unlike process, returns on an error instead of ending the program.
    if (!parser.parse(QStringList{Program} + args.mid(1)))
        return UsageError(parser.errorText(), CommandHelpText(*command, lang));
    // Comes before the argument count, so "CMD --help" works without the required arguments.
    if (parser.isSet(HelpNames.front()))
        return PrintHelp(CommandHelpText(*command, lang));
    const QStringList operands = parser.positionalArguments();
    if (!ArgumentCountFits(*command, operands.size()))
        return UsageError(getText(lang, TText::CliWrongArguments).arg(command->Name(), command->Arguments().join(u' ')),
                          CommandHelpText(*command, lang));

    const int status = Execute(*command, parser, settings, operands);
    // Checked whatever the command returned: buffered output may fail only now, and the caller
    // must not take cut-off output for a success.
    if (!FlushOut()) {
        PrintErrorLine(getText(lang, TText::CliCannotWriteOutput));
        return ExitError;
    }
    return status;
}
