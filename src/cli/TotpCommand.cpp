// SPDX-License-Identifier: GPL-3.0-or-later
#include "CliOutput.h"
#include "Clipboard.h"
#include "Commands.h"

#include "core/ops/Totp.h"
#include "core/texts/OwnTexts.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QDateTime>

#include <optional>

namespace {

const QString ClipOption = QStringLiteral("clip");

} // namespace

QString TTotpCommand::Description(const QString &lang) const
{
    return getText(lang, TText::CliHelpTotp);
}

void TTotpCommand::AddOptions(QCommandLineParser &parser, const QString &lang) const
{
    AddPickProfileOptions(parser, lang);
    parser.addOption(QCommandLineOption(ClipOption, getText(lang, TText::CliHelpTotpClip)));
    AddClipTimeoutOption(parser, lang);
}

int TTotpCommand::Execute(const TCliContext &context, const QStringList &args) const
{
    // The clipboard options are settled before the container is opened, so a missing tool ends the
    // command before the password is typed.
    const bool clip = context.Options.isSet(ClipOption);
    const int seconds = ClipSeconds(context);
    // Filled only with --clip; the dereference further down is in the branch under the same
    // condition.
    std::optional<TClipboardTool> tool;
    if (clip)
        tool = ClipboardToolOrFail(context);

    TCont cont;
    OpenContainer(context, args[0], cont);
    const int32_t id = PickProfile(context, cont, args[1], args[0]);
    const TOtpField field = OtpFieldOfAccount(cont, id);
    // A profile without a one-time code and one whose code settings cannot be read get different
    // messages, and both end here, before field.Params is used.
    if (field.Kind == TOtpKind::None)
        throw TCliFailure(ExitError, getText(context.Lang, TText::CliNoOtp).arg(EscapeText(args[1])));
    if (field.Kind == TOtpKind::Malformed)
        throw TCliFailure(ExitError, OtpErrorText(context.Lang, field));

    // The clock is read after the password, which may take the user a while.
    const TOtpCode code = OtpCodeAt(field.Params, QDateTime::currentSecsSinceEpoch());
    // With --clip the code goes to the clipboard for the given seconds and is not printed.
    if (clip) {
        QByteArray value = code.Code.toUtf8();
        CopyValueForAWhile(context, *tool, value, seconds);
        return ExitOk;
    }
    PrintOut(code.Code + u'\n');
    return ExitOk;
}
