#include "CliRunner.h"

#include "CliCommand.h"
#include "Commands.h"
#include "model/Errors.h"
#include "settings/IniFile.h"
#include "settings/Lang.h"

#include <QCommandLineOption>
#include <QCommandLineParser>

#include <array>
#include <exception>

namespace {

const TListCommand ListCommand;
const TShowCommand ShowCommand;
const TExportCommand ExportCommand;
const TNewCommand NewCommand;
const TPasswdCommand PasswdCommand;
const TInfoCommand InfoCommand;

const std::array<const TCliCommand *, 6> Commands = {&ListCommand, &ShowCommand,   &ExportCommand,
                                                     &NewCommand,  &PasswdCommand, &InfoCommand};

const QString Program = QStringLiteral("kestrova-cli");

QString Synopsis(const TCliCommand &command)
{
    const QStringList arguments = command.Arguments();
    return arguments.isEmpty() ? command.Name() : command.Name() + u' ' + arguments.join(u' ');
}

QString UsageText(const QString &lang)
{
    Q_UNUSED(lang);
    QString text = QStringLiteral("Usage: %1 COMMAND [OPTIONS] ARGUMENTS...\n\nCommands:\n").arg(Program);
    for (const TCliCommand *command : Commands) {
        text += QStringLiteral("  %1\n").arg(Synopsis(*command));
        text += QStringLiteral("      %1\n").arg(command->Description(lang).section(u'\n', 0, 0));
    }
    text += QStringLiteral("\n"
                           "  -h, --help, help   Show this text.\n"
                           "  help COMMAND       Show the arguments and options of COMMAND.\n"
                           "  --version          Show the version.\n"
                           "\n"
                           "Passwords are read from the terminal without echo or, when standard input is not a\n"
                           "terminal, one per line from standard input (the current password first, then a new\n"
                           "one twice). They are never taken from the command line or the environment.\n"
                           "\n"
                           "Exit status: 0 done, 1 error, 2 wrong usage, 3 incorrect password.\n");
    return text;
}

const QCommandLineOption &HelpOption()
{
    static const QCommandLineOption option({QStringLiteral("h"), QStringLiteral("help")},
                                           QStringLiteral("Show this text."));
    return option;
}

// The parser of one command: its options and --help.
void SetUpParser(QCommandLineParser &parser, const TCliCommand &command, const QString &lang)
{
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsCompactedShortOptions);
    parser.addOption(HelpOption());
    command.AddOptions(parser, lang);
}

// The help of one command: its synopsis, its description and its options.
QString CommandHelpText(const TCliCommand &command, const QString &lang)
{
    QCommandLineParser parser;
    SetUpParser(parser, command, lang);
    // The parser's own text starts with a usage line naming the executable's
    // path; the command's synopsis takes its place.
    const QString options = parser.helpText().section(u'\n', 1);
    return QStringLiteral("Usage: %1 %2 [OPTIONS]%3\n%4\n")
               .arg(Program, command.Name(),
                    command.Arguments().isEmpty() ? QString() : u' ' + command.Arguments().join(u' '),
                    command.Description(lang)) +
           options;
}

int PrintHelp(const QString &text)
{
    PrintOut(text);
    return FlushOut() ? ExitOk : ExitError;
}

// Wrong usage: the reason, then the help of the command (or the general usage
// text when no command is known) on standard error.
int UsageError(const QString &reason, const QString &help)
{
    PrintErrorLine(QStringLiteral("%1: %2").arg(Program, reason));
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
    const QStringList placeholders = command.Arguments();
    qsizetype required = 0;
    for (const QString &placeholder : placeholders) {
        if (!IsOptional(placeholder))
            ++required;
    }
    return count >= required && count <= placeholders.size();
}

int Execute(const TCliCommand &command, const TCliContext &context, const QStringList &operands)
{
    try {
        return command.Execute(context, operands);
    } catch (const TCliFailure &failure) {
        PrintErrorLine(failure.Text());
        return failure.Code();
    } catch (const TKestrovaError &error) {
        PrintErrorLine(error.Text());
    } catch (const std::exception &error) {
        PrintErrorLine(QString::fromUtf8(error.what()));
    }
    return ExitError;
}

} // namespace

QString CliLanguage(const QString &appDir)
{
    const TIniFile ini(ConfigFilePath(appDir));
    if (const std::optional<QString> value = ini.Value(QStringLiteral("Interface"), QStringLiteral("Language")))
        return *value == u"ru" ? QStringLiteral("ru") : QStringLiteral("en");
    return SystemLanguage();
}

int RunCli(const QStringList &args, const QString &lang)
{
    if (args.isEmpty())
        return UsageError(QStringLiteral("no command given."), UsageText(lang));
    const QString &first = args.front();
    if (first == u"-h" || first == u"--help" || first == u"help") {
        if (args.size() == 1)
            return PrintHelp(UsageText(lang));
        const TCliCommand *command = args.size() == 2 ? FindCommand(args[1]) : nullptr;
        if (!command)
            return UsageError(QStringLiteral("unknown command \"%1\".").arg(args.mid(1).join(u' ')), UsageText(lang));
        return PrintHelp(CommandHelpText(*command, lang));
    }
    if (first == u"--version")
        return PrintHelp(Program + QStringLiteral(" 1.0\n"));
    const TCliCommand *command = FindCommand(first);
    if (!command)
        return UsageError(QStringLiteral("unknown command \"%1\".").arg(first), UsageText(lang));

    // Options end at "--"; after it every argument is a plain one, so a file
    // whose name starts with "-" can still be named.
    QCommandLineParser parser;
    SetUpParser(parser, *command, lang);
    if (!parser.parse(QStringList{Program} + args.mid(1)))
        return UsageError(parser.errorText(), CommandHelpText(*command, lang));
    if (parser.isSet(HelpOption()))
        return PrintHelp(CommandHelpText(*command, lang));
    const QStringList operands = parser.positionalArguments();
    if (!ArgumentCountFits(*command, operands.size()))
        return UsageError(QStringLiteral("\"%1\" takes %2.").arg(command->Name(), command->Arguments().join(u' ')),
                          CommandHelpText(*command, lang));

    const int status = Execute(*command, TCliContext{lang, parser}, operands);
    if (!FlushOut()) {
        PrintErrorLine(QStringLiteral("Cannot write to standard output."));
        return ExitError;
    }
    return status;
}
