// SPDX-License-Identifier: GPL-3.0-or-later
// history, trash, restore and purge: the earlier versions of a profile and
// the recycle bin.

#include "CliOutput.h"
#include "Commands.h"

#include "core/ops/GroupLookup.h"
#include "core/texts/OwnTexts.h"
#include "core/transfer/ExportData.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// Lists the versions of a profile or the bin entries, brings one of them back, or removes bin
// entries for good. The listing commands read a TVault and only print; restore and purge hold a
// TCliVault, change its vault in memory, call Save and print after that. Text output is built from
// the same JSON objects as JSON output, so a key renamed there has to be renamed in the text code
// too. Bin entries are passed around as positions in Meta().Bin, which hold only until the bin
// changes.
const QStringList Formats = {QStringLiteral("text"), QStringLiteral("json")};
const QString VersionOption = QStringLiteral("version");
const QString DeletedOption = QStringLiteral("deleted");

// The lines "name<TAB>group path<TAB>time of deletion" of bin entries, escaped.
QString BinLines(const QJsonArray &entries)
{
    QString out;
    for (const QJsonValue &entry : entries) {
        const QJsonObject fields = entry.toObject();
        out += EscapeText(fields.value(QStringLiteral("name")).toString()) + u'\t' +
               EscapeText(fields.value(QStringLiteral("group")).toString()) + u'\t' +
               fields.value(QStringLiteral("deleted")).toString() + u'\n';
    }
    return out;
}

// The bin entries in this order, as BinJson gives them.
QJsonArray BinJsonOf(const TVault &vault, const QList<qsizetype> &entries)
{
    // Positions found in Meta().Bin are used as indexes here, so BinJson has to give one object
    // per bin entry in the same order.
    const QJsonArray all = BinJson(vault);
    QJsonArray some;
    for (const qsizetype at : entries)
        some.append(all[at]);
    return some;
}

// The one bin entry named name (numbered in bin order by --index when several
// have it), as PickProfile picks a profile.
qsizetype PickBinEntry(const TCliContext &context, const TVault &vault, const QString &name)
{
    const qsizetype index = IndexOptionValue(context);
    QList<qsizetype> named;
    const QList<TBinEntry> &bin = vault.Meta().Bin;
    // Collects positions, not entries, by exact, case-sensitive comparison. With captions A, B, A
    // and the name A, named becomes 0, 2: --index 2 returns position 2, and --index 3 fails below.
    for (qsizetype i = 0; i < bin.size(); ++i) {
        if (bin[i].Caption == name)
            named.append(i);
    }
    if (named.isEmpty() || index > named.size())
        throw TCliFailure(ExitError, getText(context.Lang, TText::CliNotInBin).arg(EscapeText(name)));
    if (index > 0)
        return named[index - 1];
    // Without an index a repeated name is refused, as restore and purge act on the result at once;
    // the failure lists the matches with the numbers that --index takes.
    if (named.size() > 1) {
        QStringList lines;
        // Each match must stay on one row, or the numbers would drift from the entries, so names
        // and groups have to come out of EscapeText without line feeds. SkipEmptyParts drops the
        // empty piece after the last one.
        const QStringList rows = BinLines(BinJsonOf(vault, named)).split(u'\n', Qt::SkipEmptyParts);
        for (qsizetype n = 0; n < rows.size(); ++n)
            lines << QStringLiteral("  %1\t%2").arg(QString::number(n + 1), rows[n]);
        throw TCliFailure(ExitError, getText(context.Lang, TText::CliAmbiguousInBin).arg(EscapeText(name)), lines);
    }
    return named.front();
}

// The list row of a profile, as ls prints it, or its JSON with its identity.
void PrintProfileRow(const QString &format, const TVault &vault, int32_t id)
{
    QJsonObject row = ProfileListJson(vault.Cont(), id);
    if (format == u"json") {
        AddIdentityJson(row, vault, id);
        PrintJson(QJsonDocument(row));
        return;
    }
    PrintOut(EscapeText(row.value(QStringLiteral("name")).toString()) + u'\t' +
             EscapeText(row.value(QStringLiteral("group")).toString()) + u'\n');
}

} // namespace

QString THistoryCommand::Description(const QString &lang) const
{
    return getText(lang, TText::CliHelpHistory);
}

void THistoryCommand::AddOptions(QCommandLineParser &parser, const QString &lang) const
{
    AddPickProfileOptions(parser, lang);
    AddFormatOption(parser, lang, Formats);
}

int THistoryCommand::Execute(const TCliContext &context, const QStringList &args) const
{
    const QString format = FormatOption(context, Formats);
    const TVault vault = ReadVault(context, args[0]);
    const int32_t id = PickProfile(context, vault.Cont(), args[1], args[0]);
    const QJsonArray versions = HistoryJson(vault, vault.ProfileIndex(id));
    if (format == u"json") {
        PrintJson(QJsonDocument(versions));
        return ExitOk;
    }
    QString out;
    for (const QJsonValue &version : versions) {
        const QJsonObject fields = version.toObject();
        out += QString::number(fields.value(QStringLiteral("number")).toInteger()) + u'\t' +
               fields.value(QStringLiteral("modified")).toString() + u'\t' +
               EscapeText(fields.value(QStringLiteral("name")).toString()) + u'\n';
    }
    PrintOut(out);
    return ExitOk;
}

QString TTrashCommand::Description(const QString &lang) const
{
    return getText(lang, TText::CliHelpTrash);
}

void TTrashCommand::AddOptions(QCommandLineParser &parser, const QString &lang) const
{
    AddFormatOption(parser, lang, Formats);
}

int TTrashCommand::Execute(const TCliContext &context, const QStringList &args) const
{
    const QString format = FormatOption(context, Formats);
    const TVault vault = ReadVault(context, args[0]);
    const QJsonArray entries = BinJson(vault);
    if (format == u"json")
        PrintJson(QJsonDocument(entries));
    else
        PrintOut(BinLines(entries));
    return ExitOk;
}

QString TRestoreCommand::Description(const QString &lang) const
{
    return getText(lang, TText::CliHelpRestore);
}

void TRestoreCommand::AddOptions(QCommandLineParser &parser, const QString &lang) const
{
    AddPickProfileOptions(parser, lang);
    parser.addOption(
        QCommandLineOption(VersionOption, getText(lang, TText::CliHelpRestoreVersion), QStringLiteral("N")));
    parser.addOption(
        QCommandLineOption(DeletedOption, getText(lang, TText::CliHelpRestoreDeleted), QStringLiteral("NAME")));
    AddFormatOption(parser, lang, Formats);
}

int TRestoreCommand::Execute(const TCliContext &context, const QStringList &args) const
{
    const QString format = FormatOption(context, Formats);
    // --version goes with a second argument and --deleted without one. Neither option, both,
    // --version with only the file, or --deleted with a profile name as well all end in the usage
    // error.
    const bool version = context.Options.isSet(VersionOption);
    const bool deleted = context.Options.isSet(DeletedOption);
    // Either a version of a named profile or a profile of the bin.
    if (version == deleted || version != (args.size() > 1))
        throw TCliFailure(ExitUsage, getText(context.Lang, TText::CliRestoreWhich));
    qsizetype number = 0;
    if (version) {
        bool ok = false;
        // toLongLong reports text that is no number, or one out of range, through ok. Versions
        // count from 1, so 0 and negative numbers are refused as well, before the vault is opened.
        number = context.Options.value(VersionOption).toLongLong(&ok);
        if (!ok || number < 1)
            throw TCliFailure(ExitUsage, getText(context.Lang, TText::CliBadVersion));
    }

    TCliVault file(context, args[0]);
    TVault &vault = file.Vault();
    int32_t id = 0;
    if (version) {
        id = PickProfile(context, vault.Cont(), args[1], args[0]);
        const qsizetype index = vault.ProfileIndex(id);
        const qsizetype versions = vault.ProfileMeta(index).History.size();
        // The option counts from 1 and RestoreVersion from 0: --version 1 passes 0. A false result
        // becomes an error that names the number of versions the profile has.
        if (!vault.RestoreVersion(index, number - 1)) {
            throw TCliFailure(ExitError,
                              getText(context.Lang, TText::CliNoVersion)
                                  .arg(QString::number(number), EscapeText(args[1]), QString::number(versions)));
        }
    } else {
        const qsizetype at = PickBinEntry(context, vault, context.Options.value(DeletedOption));
        // The position is turned into a Uuid, and Restore answers with the place of the profile in
        // Account, where its Id is read for the printed row.
        const qsizetype index = vault.Restore(vault.Meta().Bin[at].Record.Uuid);
        id = vault.Cont().Account[index].Id;
    }
    file.Save();
    PrintProfileRow(format, vault, id);
    return ExitOk;
}

QString TPurgeCommand::Description(const QString &lang) const
{
    return getText(lang, TText::CliHelpPurge);
}

void TPurgeCommand::AddOptions(QCommandLineParser &parser, const QString &lang) const
{
    parser.addOption(QCommandLineOption(IndexOption, getText(lang, TText::CliHelpPickIndex), QStringLiteral("N")));
    AddFormatOption(parser, lang, Formats);
}

int TPurgeCommand::Execute(const TCliContext &context, const QStringList &args) const
{
    const QString format = FormatOption(context, Formats);
    TCliVault file(context, args[0]);
    TVault &vault = file.Vault();
    QList<qsizetype> purged;
    if (args.size() > 1) {
        purged.append(PickBinEntry(context, vault, args[1]));
    } else {
        // Without a name every position is gathered; an empty bin gives an empty list, and the
        // command still saves and returns ExitOk.
        for (qsizetype i = 0; i < vault.Meta().Bin.size(); ++i)
            purged.append(i);
    }
    // What goes is printed as trash lists it.
    const QJsonArray entries = BinJsonOf(vault, purged);
    // The JSON copy above has to come first: once the bin is purged, the positions in purged no
    // longer lead to these entries.
    if (args.size() > 1)
        vault.Purge(vault.Meta().Bin[purged.front()].Record.Uuid);
    else
        vault.PurgeAll();
    file.Save();
    if (format == u"json")
        PrintJson(QJsonDocument(entries));
    else
        PrintOut(BinLines(entries));
    return ExitOk;
}
