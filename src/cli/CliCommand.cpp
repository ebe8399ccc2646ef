// SPDX-License-Identifier: GPL-3.0-or-later
#include "CliCommand.h"

#include "CliOutput.h"
#include "core/base/Errors.h"
#include "core/format/KdfCalibration.h"
#include "core/format/LegacyCipher.h"
#include "core/ops/GroupLookup.h"
#include "core/ops/GroupPath.h"
#include "core/ops/ProfileEdit.h"
#include "core/ops/VaultMerge.h"
#include "core/search/AccountList.h"
#include "core/search/ProfileFind.h"
#include "core/session/NewPassword.h"
#include "core/texts/Lang.h"
#include "core/texts/OwnTexts.h"
#include "core/vaultfile/ContainerFile.h"

#include <QByteArray>
#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QDateTime>
#include <QRandomGenerator>

namespace {

// kestrova-cli's way to another program's data.
const QString ImportCommand = QStringLiteral("kestrova-cli import"); // untranslated: a command to type

void RefuseLongPassword(const TCliContext &context, const TSecret &password, TFormatKind kind)
{
    if (password.Length() > MaxMasterPasswordLength(kind)) {
        throw TCliFailure(ExitError,
                          getText(context.Lang, TText::CliPasswordTooLong).arg(MaxMasterPasswordLength(kind)));
    }
}

// "number<TAB>name<TAB>group path" of each profile, escaped, for the list of
// candidates: the number that --index takes.
QStringList ProfileLines(const TCont &cont, const QList<int32_t> &ids)
{
    QStringList lines;
    const TGroupIndex groups(cont);
    for (qsizetype n = 0; n < ids.size(); ++n) {
        for (const TAccount &a : cont.Account) {
            if (a.Id == ids[n]) {
                lines << QStringLiteral("  %1\t%2\t%3")
                             .arg(QString::number(n + 1), EscapeText(a.Caption), EscapeText(groups.FullName(a.GroupId)));
                break;
            }
        }
    }
    return lines;
}

// ids in the order in which ls lists their profiles.
QList<int32_t> InListOrder(const TCont &cont, const QList<int32_t> &ids)
{
    if (ids.size() < 2)
        return ids;
    QList<int32_t> ordered;
    ordered.reserve(ids.size());
    for (const TAccountRow &row : BuildAccountRows(cont, RootGroupId)) {
        if (ids.contains(row.Id) && !ordered.contains(row.Id))
            ordered << row.Id;
    }
    return ordered;
}

} // namespace

void TCliCommand::AddOptions(QCommandLineParser &, const QString &) const {}

void OpenContainer(const TCliContext &context, const QString &fileName, TCont &cont, TSecret *password,
                   TFileFormat *format, TVaultFile *vault, TVaultMeta *meta)
{
    // The file is looked at before the password is asked, so a missing or
    // foreign file, or a strong header that cannot be read, is reported
    // without a useless prompt.
    const TFileLook look = LookAtFile(fileName);
    if (!look.MayBeContainer())
        throw TKestrovaError(NotOpenedText(look.WhyNotOpened(), fileName, context.Lang, ImportCommand));
    TContainerBytes bytes = vault ? vault->Read() : ReadContainerBytes(fileName);
    if (bytes.IsStrong()) {
        try {
            ReadStrongHeader(bytes.Head());
        } catch (const TKestrovaError &e) {
            throw TKestrovaError(getText(context.Lang, TText::CliCannotReadFile).arg(fileName, e.Text(context.Lang)));
        }
    }

    TSecret given = context.Passwords.Read(getCap(context.Lang, Cap::Password) + QStringLiteral(": "));
    if (given.IsEmpty())
        throw TCliFailure(ExitError, getMsg(context.Lang, Msg::PasswordNotSet));
    // A password longer than the file's format takes cannot have been set
    // for it; it is refused rather than tried.
    RefuseLongPassword(context, given, bytes.IsStrong() ? TFormatKind::Strong : TFormatKind::Compatible);
    TFileFormat read;
    TVaultMeta readMeta;
    // The key derived for the read serves the save of a command that writes.
    TStrongKey key;
    if (!LoadContainerBytes(cont, meta ? *meta : readMeta, given, std::move(bytes), fileName, &read, key)) {
        // A strong file cannot tell a wrong password from a changed byte; a
        // compatible one is told from another program's file by its start.
        if (read.IsStrong())
            throw TCliFailure(ExitWrongPassword, getText(context.Lang, TText::WrongPasswordOrDamaged));
        const TNotOpened why = look.WhyNotOpened();
        if (why != TNotOpened::WrongPassword)
            throw TKestrovaError(NotOpenedText(why, fileName, context.Lang, ImportCommand));
        throw TCliFailure(ExitWrongPassword, getMsg(context.Lang, Msg::IncorrectPassword));
    }
    if (password)
        *password = std::move(given);
    if (format)
        *format = read;
    if (vault)
        vault->SetKey(std::move(key));
}

TVault ReadVault(const TCliContext &context, const QString &fileName)
{
    TCont cont;
    TVaultMeta meta;
    OpenContainer(context, fileName, cont, nullptr, nullptr, nullptr, &meta);
    TVault vault;
    vault.Adopt(std::move(cont), std::move(meta));
    return vault;
}

TSecret AskNewPassword(const TCliContext &context, Cap firstCaption, Cap secondCaption, TFormatKind kind)
{
    TSecret first = context.Passwords.Read(getCap(context.Lang, firstCaption) + QStringLiteral(": "));
    const TSecret second = context.Passwords.Read(getCap(context.Lang, secondCaption) + QStringLiteral(": "));
    switch (CheckNewPassword(first, second, kind)) {
    case TNewPasswordCheck::BothEmpty:
        throw TCliFailure(ExitError, getMsg(context.Lang, Msg::EnterBothPasswords));
    case TNewPasswordCheck::Differ:
        throw TCliFailure(ExitError, getMsg(context.Lang, Msg::PasswordsDiffer));
    case TNewPasswordCheck::TooLong:
        RefuseLongPassword(context, first, kind);
        break;
    // Nobody is asked on the command line: a short password is taken as given.
    case TNewPasswordCheck::Short:
    case TNewPasswordCheck::Ok:
        break;
    }
    return first;
}

QString CurrentStamp()
{
    return QDateTime::currentDateTime().toString(QStringLiteral("dd.MM.yyyy hh:mm:ss"));  // untranslated: a date format
}

TKdfParams NewFileKdf(const std::optional<TKdfParams> &current)
{
    TKdfRange range = NewVaultKdfRange();
#ifdef KESTROVA_TEST_BUILD
    if (qEnvironmentVariable("KESTROVA_TEST_WEAK_KDF") == u"1")
        range = TKdfRange::Fixed(MinKdfParams);
#endif
    if (current)
        range = RaisedTo(range, *current);
    return CalibrateKdf(range, &TimeKdf);
}

TCliVault::TCliVault(const TCliContext &context, QString fileName)
    : m_fileName(std::move(fileName)), m_lang(context.Lang), m_backups(BackupCopiesFromText(context.Settings.Set8Edit1))
{
    // The window gives this device its id; until it has, a run stamps with one of its own.
    uint64_t device = context.Settings.DeviceId;
    while (device == 0)
        device = QRandomGenerator::system()->generate64();
    m_vault.Clock().SetDevice(device);
    m_vault.SetHistoryLimits(context.Settings.HistoryVersions, context.Settings.HistoryUnits);
    m_file.Lock(m_fileName);
    TCont cont;
    TVaultMeta meta;
    OpenContainer(context, m_fileName, cont, &m_password, &m_format, &m_file, &meta);
    m_vault.Adopt(std::move(cont), std::move(meta));
}

void TCliVault::Save()
{
    // Another program (a sync tool, the window) may write the file between
    // a merge and the write: each round merges what it finds.
    constexpr int MergeRounds = 3;
    for (int round = 0; round < MergeRounds && m_format.IsStrong() && m_file.Check() == TDiskState::Changed; ++round) {
        TCont cont;
        TVaultMeta meta;
        TFileFormat format;
        if (!m_file.Load(cont, meta, m_password, &format) || !format.IsStrong() ||
            meta.VaultUuid != m_vault.Meta().VaultUuid)
            break;
        const TMergeReport report = MergeInto(m_vault, std::move(cont), std::move(meta));
        PrintErrorLine(
            getText(m_lang, TText::CliMergedBeforeSave).arg(m_fileName, MergeSummary(m_lang, m_fileName, report)));
    }
    m_vault.PrepareSave();
    m_file.Save(m_vault.ContForWrite(), m_vault.MetaForWrite(), m_password, CurrentStamp(), m_format, m_backups);
}

bool TCliVault::ReadOther(const QString &fileName, TCont &cont, TVaultMeta &meta, TFileFormat *format) const
{
    TStrongKey key;
    return LoadContainerBytes(cont, meta, m_password, ReadContainerBytes(fileName), fileName, format, key);
}

TRekeyResult TCliVault::Rekey(const TSecret &newPassword)
{
    m_vault.PrepareSave();
    return m_file.Rekey(m_vault.ContForWrite(), m_vault.MetaForWrite(), m_password, newPassword, CurrentStamp(),
                        m_format, m_backups);
}

qsizetype IndexOptionValue(const TCliContext &context)
{
    if (!context.Options.optionNames().contains(IndexOption))
        return 0;
    bool ok = false;
    const qsizetype index = context.Options.value(IndexOption).toLongLong(&ok);
    if (!ok || index < 1)
        throw TCliFailure(ExitUsage, getText(context.Lang, TText::CliBadIndex));
    return index;
}

int32_t PickProfile(const TCliContext &context, const TCont &cont, const QString &name, const QString &fileName)
{
    QList<int32_t> ids = FindProfilesByName(cont, name);
    // optionNames() holds the options given, so a command without --group
    // is never asked about one.
    if (context.Options.optionNames().contains(GroupOption)) {
        // A profile without group is listed under the root, and so picked by
        // the root's path.
        const QList<int32_t> groups = FindGroupsByPath(cont, context.Options.value(GroupOption));
        QList<int32_t> inGroup;
        for (const int32_t id : ids) {
            const int32_t groupId = GetGroupIdFromAccount(cont, id);
            if (groups.contains(groupId == 0 ? RootGroupId : groupId))
                inGroup << id;
        }
        ids = inGroup;
    }
    // A bad number is a usage error, whatever the file holds.
    const qsizetype index = IndexOptionValue(context);
    if (ids.isEmpty())
        throw TCliFailure(ExitError, getText(context.Lang, TText::CliNoProfile).arg(name, fileName));
    ids = InListOrder(cont, ids);
    if (index > ids.size()) {
        throw TCliFailure(ExitError,
                          getText(context.Lang, TText::CliNoProfileIndex)
                              .arg(name, QString::number(index), QString::number(ids.size())),
                          ProfileLines(cont, ids));
    }
    if (index > 0)
        return ids[index - 1];
    if (ids.size() > 1)
        throw TCliFailure(ExitError, getText(context.Lang, TText::CliAmbiguousProfile).arg(name),
                          ProfileLines(cont, ids));
    return ids.front();
}

void RefuseTakenName(const TCliContext &context, const TCont &cont, const QString &name, int32_t groupId,
                     int32_t exceptId)
{
    if (ProfileNameTaken(cont, name, groupId, exceptId)) {
        throw TCliFailure(ExitError, getText(context.Lang, TText::CliProfileExists)
                                         .arg(EscapeText(name), EscapeText(GetGroupFullName(cont, groupId))));
    }
}

int32_t PickGroup(const TCliContext &context, const TCont &cont, const QString &path)
{
    const QList<int32_t> ids = FindGroupsByPath(cont, path);
    if (ids.isEmpty())
        throw TCliFailure(ExitError, getText(context.Lang, TText::CliNoGroup).arg(path));
    if (ids.size() > 1) {
        QStringList lines;
        const TGroupIndex groups(cont);
        for (const int32_t id : ids)
            lines << QStringLiteral("  %1 (id %2)").arg(EscapeText(groups.FullName(id)), QString::number(id));
        throw TCliFailure(ExitError, getText(context.Lang, TText::CliAmbiguousGroup).arg(path), lines);
    }
    return ids.front();
}

int NumberOption(const TCliContext &context, const QString &name, int min, int max, const QString &message)
{
    bool ok = false;
    const int value = context.Options.value(name).toInt(&ok);
    if (!ok || value < min || value > max)
        throw TCliFailure(ExitUsage, message.arg(min).arg(max));
    return value;
}

QString FormatOption(const TCliContext &context, const QStringList &allowed)
{
    if (!context.Options.isSet(QStringLiteral("format")))
        return allowed.front();
    const QString format = context.Options.value(QStringLiteral("format"));
    if (!allowed.contains(format)) {
        throw TCliFailure(ExitUsage,
                          getText(context.Lang, TText::CliBadFormat).arg(format, allowed.join(QStringLiteral(", "))));
    }
    return format;
}

void AddFormatOption(QCommandLineParser &parser, const QString &lang, const QStringList &formats)
{
    parser.addOption(QCommandLineOption(QStringLiteral("format"),
                                        getText(lang, TText::CliHelpFormat).arg(formats.join(QStringLiteral(", "))),
                                        QStringLiteral("FORMAT")));
}

void AddPickProfileOptions(QCommandLineParser &parser, const QString &lang)
{
    parser.addOption(QCommandLineOption(GroupOption, getText(lang, TText::CliHelpPickGroup), QStringLiteral("PATH")));
    parser.addOption(QCommandLineOption(IndexOption, getText(lang, TText::CliHelpPickIndex), QStringLiteral("N")));
}
