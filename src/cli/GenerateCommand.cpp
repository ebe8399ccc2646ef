// SPDX-License-Identifier: GPL-3.0-or-later
#include "CliOutput.h"
#include "Commands.h"

#include "core/ops/PasswordGenerator.h"
#include "core/texts/OwnTexts.h"

#include <QCommandLineOption>
#include <QCommandLineParser>

namespace {

// Makes one password and prints it on a line of its own. The length comes from the command line if
// given there and from the settings otherwise. AddGeneratorOptions and GeneratePassword sit
// outside the unnamed namespace and can be called from other commands; the two belong together,
// because the second reads the options that the first registers.
const QString LengthOption = QStringLiteral("length");
const QString SpecialOption = QStringLiteral("special");

} // namespace

void AddGeneratorOptions(QCommandLineParser &parser, const QString &lang)
{
    parser.addOption(QCommandLineOption(
        LengthOption, getText(lang, TText::CliHelpLength).arg(MinPasswordLength).arg(MaxPasswordLength),
        QStringLiteral("N")));
    parser.addOption(QCommandLineOption(SpecialOption, getText(lang, TText::CliHelpSpecial)));
}

QString GeneratePassword(const TCliContext &context)
{
    // The options page keeps the length within its range; the command line
    // is held to the same range.
    const int length = context.Options.isSet(LengthOption)
                           ? NumberOption(context, LengthOption, MinPasswordLength, MaxPasswordLength,
                                          getText(context.Lang, TText::CliBadLength))
                           : PasswordLengthFromText(context.Settings.Set7Edit1);
    // The option can only switch this on: with Set7Check1 set, leaving out --special still gives
    // true.
    const bool special = context.Options.isSet(SpecialOption) || context.Settings.Set7Check1;
    return GetPassword(QString::number(length), special);
}

QString TGenerateCommand::Description(const QString &lang) const
{
    return getText(lang, TText::CliHelpGenerate);
}

void TGenerateCommand::AddOptions(QCommandLineParser &parser, const QString &lang) const
{
    AddGeneratorOptions(parser, lang);
}

int TGenerateCommand::Execute(const TCliContext &context, const QStringList &) const
{
    QString password = GeneratePassword(context);
    PrintOut(password + u'\n');
    // Overwrites the characters once they have been printed, before the string is released.
    password.fill(u'\0');
    return ExitOk;
}
