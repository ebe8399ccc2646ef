// SPDX-License-Identifier: GPL-3.0-or-later
#include "StartArgs.h"

#include "core/texts/OwnTexts.h"
#include "gui/pages/about/AboutPage.h"

#include <QCommandLineOption>
#include <QCommandLineParser>

namespace {

// Turns the command line into a TStartArgs and supplies the help and version texts, which the
// caller prints. ParseStartArgs registers the program's two options and the table of Qt's, parses,
// and then picks one outcome in a fixed order: help, version, a parse error, the number of files.
// What passes all these checks keeps the default action Run.
struct TQtOption
{
    const char *Name;
    bool TakesValue;
};

// The options QGuiApplication and QApplication take out of the command line
// themselves. They are known here only so that they are not refused.
constexpr TQtOption QtOptions[] = {
    {"platform", true},
    {"platformpluginpath", true},
    {"platformtheme", true},
    {"plugin", true},
    {"qwindowgeometry", true},
    {"qwindowicon", true},
    {"qwindowtitle", true},
    {"reverse", false},
    {"session", true},
    {"display", true},
    {"geometry", true},
    {"style", true},
    {"stylesheet", true},
    {"widgetcount", false},
    {"name", true},
    {"title", true},
    {"visual", true},
    {"ncols", true},
    {"cmap", false},
    {"nograb", false},
    {"dograb", false},
    {"sync", false},
    {"graphicssystem", true},
    {"qmljsdebugger", true},
};

} // namespace

TStartArgs ParseStartArgs(const QStringList &args, const QString &lang)
{
    QCommandLineParser parser;
    // "-platform xcb" as Qt spells its options; single letters still work as "-h".
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")});
    const QCommandLineOption version(QStringList{QStringLiteral("v"), QStringLiteral("version")});
    parser.addOption(help);
    parser.addOption(version);
    for (const TQtOption &qt : QtOptions) {
        QCommandLineOption option(QString::fromLatin1(qt.Name));
        // A value name makes the parser take the next argument as the option's value. Without it
        // "-platform xcb" would leave "xcb" over as a positional argument, to be taken for the
        // file to open.
        if (qt.TakesValue)
            option.setValueName(QStringLiteral("value"));
        parser.addOption(option);
    }

    TStartArgs start;
    // parse only reports failure, where process would print and end the program itself. It skips
    // the first element of args as the program's name.
    const bool parsed = parser.parse(args);
    // Help and version answer even beside a mistake elsewhere on the line.
    if (parser.isSet(help)) {
        start.Action = TStartArgs::TAction::Help;
    } else if (parser.isSet(version)) {
        start.Action = TStartArgs::TAction::Version;
    } else if (!parsed) {
        start.Action = TStartArgs::TAction::Usage;
        start.Error = parser.errorText();
    } else if (parser.positionalArguments().size() > 1) {
        start.Action = TStartArgs::TAction::Usage;
        start.Error = getText(lang, TText::StartOneFile);
    } else if (parser.positionalArguments().size() == 1) {
        start.File = parser.positionalArguments().constFirst();
        // An argument can be present and yet empty, as in kestrova "". It is refused here because
        // an empty File with Run means that no file was given.
        if (start.File.isEmpty()) {
            start.Action = TStartArgs::TAction::Usage;
            start.Error = getText(lang, TText::StartEmptyName);
        }
    }
    return start;
}

QString StartHelpText(const QString &lang)
{
    return getText(lang, TText::StartHelp);
}

QString StartVersionText()
{
    return QStringLiteral("kestrova ") + QLatin1StringView(ProgramVersion) + u'\n';
}
