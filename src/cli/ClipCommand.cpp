// SPDX-License-Identifier: GPL-3.0-or-later
#include "CliOutput.h"
#include "Clipboard.h"
#include "Commands.h"

#include "core/format/LegacyCipher.h"
#include "core/ops/FieldPick.h"
#include "core/texts/OwnTexts.h"

#include <QCommandLineOption>
#include <QCommandLineParser>

namespace {

// Puts one field of a profile on the desktop clipboard for a limited number of seconds. Execute
// settles the timeout and the clipboard tool first, then opens the container, picks the profile,
// chooses the field and passes its UTF-8 bytes to CopyValueForAWhile. Failures found here leave as
// TCliFailure with a text in the interface language, so reaching the end means the copy is in a
// keeper's care.
const QString TimeoutOption = QStringLiteral("timeout");
constexpr int DefaultClipSeconds = 20;
constexpr int MaxClipSeconds = 3600;

} // namespace

void AddClipTimeoutOption(QCommandLineParser &parser, const QString &lang)
{
    parser.addOption(QCommandLineOption(TimeoutOption, getText(lang, TText::CliHelpTimeout).arg(DefaultClipSeconds),
                                        QStringLiteral("S")));
}

// The lower bound of 1 matches the keeper: RunClipboardKeeper exits with 2 for fewer seconds, and
// the copy would then count as failed.
int ClipSeconds(const TCliContext &context)
{
    return context.Options.isSet(TimeoutOption)
               ? NumberOption(context, TimeoutOption, 1, MaxClipSeconds, getText(context.Lang, TText::CliBadTimeout))
               : DefaultClipSeconds;
}

TClipboardTool ClipboardToolOrFail(const TCliContext &context)
{
    const std::optional<TClipboardTool> tool = FindClipboardTool();
    if (!tool)
        throw TCliFailure(ExitError, getText(context.Lang, TText::CliNoClipboardTool));
    return *tool;
}

void CopyValueForAWhile(const TCliContext &context, const TClipboardTool &tool, QByteArray &value, int seconds)
{
    const bool copied = CopyForAWhile(tool, value, seconds);
    // Wiped before the checks below, so a throw does not skip it; the caller cannot use value
    // afterwards.
    WipeBytes(value);
    // This case must come first: with OwnX11 the Copy list is empty, and the message below takes
    // its front().
    if (!copied && tool.OwnX11)
        throw TCliFailure(ExitError,
                          getText(context.Lang, TText::CliX11ClipboardFailed).arg(qEnvironmentVariable("DISPLAY")));
    if (!copied)
        throw TCliFailure(ExitError,
                          getText(context.Lang, TText::CliClipboardFailed).arg(QString::fromLatin1(tool.Copy.front())));
}

QString TClipCommand::Description(const QString &lang) const
{
    return getText(lang, TText::CliHelpClip);
}

void TClipCommand::AddOptions(QCommandLineParser &parser, const QString &lang) const
{
    AddPickProfileOptions(parser, lang);
    AddClipTimeoutOption(parser, lang);
}

int TClipCommand::Execute(const TCliContext &context, const QStringList &args) const
{
    const int seconds = ClipSeconds(context);
    // Without a tool there is nothing to do: say so before the password.
    const TClipboardTool tool = ClipboardToolOrFail(context);

    TCont cont;
    OpenContainer(context, args[0], cont);
    const int32_t id = PickProfile(context, cont, args[1], args[0]);
    // A caption given is taken as it is; without one the password is the
    // field the window's copy command takes.
    const bool named = args.size() > 2;
    const TAccountData *field = nullptr;
    if (named) {
        for (const TAccountData &d : cont.AccountData) {
            // The caption must match exactly, including case; if several fields share it, the
            // first in the container's order is taken.
            if (IsFieldOf(d, id) && d.Caption == args[2]) {
                field = &d;
                break;
            }
        }
    } else {
        field = FieldOfRole(cont, id, TFieldRole::Password);
    }
    if (!field) {
        const QString caption = named ? args[2] : RoleCaption(context.Lang, TFieldRole::Password);
        throw TCliFailure(ExitError, getText(context.Lang, TText::CliNoField).arg(EscapeText(caption)));
    }
    // Caught here because CopyForAWhile refuses an empty value under X11, which would be reported
    // as a clipboard failure.
    if (field->Text.isEmpty())
        throw TCliFailure(ExitError, getText(context.Lang, TText::CliFieldEmpty).arg(EscapeText(field->Caption)));

    QByteArray value = field->Text.toUtf8();
    CopyValueForAWhile(context, tool, value, seconds);
    return ExitOk;
}
