// SPDX-License-Identifier: GPL-3.0-or-later
#include "CliOutput.h"
#include "Commands.h"

#include "core/base/Errors.h"
#include "core/base/SafeFile.h"
#include "core/texts/Lang.h"
#include "core/texts/OwnTexts.h"
#include "core/vaultfile/ContainerFile.h"
#include "core/vaultfile/VaultFile.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QFile>
#include <QFileInfo>

namespace {

bool Exists(const QString &fileName)
{
    const QFileInfo info(fileName);
    return info.exists() || info.isSymLink();
}

} // namespace

QString TNewCommand::Description(const QString &lang) const
{
    return getText(lang, TText::CliHelpNew);
}

void TNewCommand::AddOptions(QCommandLineParser &parser, const QString &lang) const
{
    parser.addOption(QCommandLineOption(QStringLiteral("compatible"), getText(lang, TText::CliHelpCompatible)));
}

int TNewCommand::Execute(const TCliContext &context, const QStringList &args) const
{
    const QString &fileName = args[0];
    if (Exists(fileName))
        throw TKestrovaError(getText(context.Lang, TText::CliFileExists).arg(fileName));
    const bool compatible = context.Options.isSet(QStringLiteral("compatible"));
    const TSecret password = AskNewPassword(context, Cap::Password, Cap::ConfirmPassword,
                                            compatible ? TFormatKind::Compatible : TFormatKind::Strong);
    // The cost is calibrated once the password is typed.
    const TFileFormat format = compatible ? TFileFormat::Compatible() : TFileFormat::Strong(NewFileKdf());
    // The writer's lock before the name is claimed: a program that holds it
    // may be about to write the file.
    TVaultFile vault;
    vault.Lock(fileName);

    // The name is claimed with an exclusive create, so a file that appeared
    // while the passwords were typed is not replaced either. The save then
    // renames the container over this empty owner-only placeholder.
    QFile placeholder(fileName);
    if (!placeholder.open(QIODevice::WriteOnly | QIODevice::NewOnly,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
        if (Exists(fileName))
            throw TKestrovaError(getText(context.Lang, TText::CliFileExists).arg(fileName));
        throw TKestrovaError(getText(context.Lang, TText::CliCannotWriteFile).arg(fileName, placeholder.errorString()));
    }
    placeholder.close();

    TCont cont;
    ClearCont(cont, getCap(context.Lang, Cap::AllGroups));
    TWriteResult written;
    try {
        vault.Save(cont, password, CurrentStamp(), format, 0, true, &written);
    } catch (...) {
        // Once the container stands under the name, it stays: it opens with
        // the password just set, and only a later step of the write failed.
        if (!written.Replaced) {
            placeholder.remove();
            throw;
        }
        PrintErrorLine(FillArgs(getText(context.Lang, TText::CliCreateLastStepFailed),
                                {EscapeText(fileName), SystemErrorText(written.Error)}));
        return ExitError;
    }
    return ExitOk;
}
