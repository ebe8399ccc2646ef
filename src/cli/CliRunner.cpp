#include "CliRunner.h"

#include "CliCommand.h"
#include "Commands.h"
#include "model/Errors.h"
#include "settings/IniFile.h"
#include "settings/Lang.h"

#include <array>
#include <exception>

namespace {

const TListCommand ListCommand;
const TShowCommand ShowCommand;
const TExportCommand ExportCommand;
const TNewCommand NewCommand;
const TPasswdCommand PasswdCommand;

const std::array<const TCliCommand *, 5> Commands = {&ListCommand, &ShowCommand, &ExportCommand, &NewCommand,
                                                     &PasswdCommand};

const QString Program = QStringLiteral("kestrova-cli");

QString UsageText()
{
    QString text = QStringLiteral("Usage: %1 COMMAND ARGUMENTS...\n\nCommands:\n").arg(Program);
    for (const TCliCommand *command : Commands) {
        text += QStringLiteral("  %1 %2\n").arg(command->Name(), command->Arguments().join(u' '));
        for (const QString &line : command->Description().split(u'\n'))
            text += QStringLiteral("      %1\n").arg(line);
    }
    text += QStringLiteral("\n"
                           "  -h, --help, help   Show this text.\n"
                           "  --version          Show the version.\n"
                           "\n"
                           "Passwords are read from the terminal without echo or, when standard input is not a\n"
                           "terminal, one per line from standard input (the current password first, then a new\n"
                           "one twice). They are never taken from the command line or the environment.\n"
                           "\n"
                           "Exit status: 0 done, 1 error, 2 wrong usage, 3 incorrect password.\n");
    return text;
}

bool IsHelp(const QString &arg)
{
    return arg == u"-h" || arg == u"--help";
}

// Wrong usage: the reason and the usage text on standard error.
int UsageError(const QString &reason)
{
    PrintErrorLine(QStringLiteral("%1: %2").arg(Program, reason));
    QByteArray usage = UsageText().toUtf8();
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
        return UsageError(QStringLiteral("no command given."));
    const QString &first = args.front();
    if (IsHelp(first) || first == u"help") {
        PrintOut(UsageText());
        return FlushOut() ? ExitOk : ExitError;
    }
    if (first == u"--version") {
        PrintOut(Program + QStringLiteral(" 1.0\n"));
        return FlushOut() ? ExitOk : ExitError;
    }
    const TCliCommand *command = FindCommand(first);
    if (!command)
        return UsageError(QStringLiteral("unknown command \"%1\".").arg(first));

    // Options end at "--"; after it every argument is a plain one, so a file
    // whose name starts with "-" can still be named.
    QStringList operands;
    bool optionsEnded = false;
    for (const QString &arg : args.mid(1)) {
        if (!optionsEnded && arg == u"--") {
            optionsEnded = true;
        } else if (!optionsEnded && IsHelp(arg)) {
            PrintOut(UsageText());
            return FlushOut() ? ExitOk : ExitError;
        } else if (!optionsEnded && arg.size() > 1 && arg.startsWith(u'-')) {
            return UsageError(QStringLiteral("unknown option \"%1\".").arg(arg));
        } else {
            operands.append(arg);
        }
    }
    if (operands.size() != command->Arguments().size()) {
        return UsageError(QStringLiteral("\"%1\" takes %2.").arg(command->Name(), command->Arguments().join(u' ')));
    }

    int status = ExitError;
    try {
        status = command->Execute(TCliContext{lang}, operands);
    } catch (const TCliFailure &failure) {
        PrintErrorLine(failure.Text());
        status = failure.Code();
    } catch (const TKestrovaError &error) {
        PrintErrorLine(error.Text());
        status = ExitError;
    } catch (const std::exception &error) {
        PrintErrorLine(QString::fromUtf8(error.what()));
        status = ExitError;
    }
    if (!FlushOut()) {
        PrintErrorLine(QStringLiteral("Cannot write to standard output."));
        return ExitError;
    }
    return status;
}
