// SPDX-License-Identifier: GPL-3.0-or-later
// merge FILE OTHER...: other copies of the same vault merged into FILE.

#include "CliOutput.h"
#include "Commands.h"

#include "core/ops/VaultMerge.h"
#include "core/texts/OwnTexts.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// Merges other copies of a vault into the first file and reports what changed and what clashed.
// Execute opens the target, then reads, checks and merges the other files one after another into
// the same vault in memory, collecting a JSON report and a text for each. It saves once, after the
// last of them, and prints after that. MergeSummary sits outside the unnamed namespace, so other
// code can turn a report into the same text.
const QStringList Formats = {QStringLiteral("text"), QStringLiteral("json")};
const QString DryRunOption = QStringLiteral("dry-run");

QString PartText(const QString &lang, const TMergeConflict &conflict)
{
    // There is no default label, so a compiler that checks enum switches can point out a part
    // added later. Field leaves the switch because its text also needs the caption of the field.
    switch (conflict.Part) {
    case TMergePart::Caption:
        return getText(lang, TText::MergePartCaption);
    case TMergePart::Note:
        return getText(lang, TText::MergePartNote);
    case TMergePart::Group:
        return getText(lang, TText::MergePartGroup);
    case TMergePart::Field:
        break;
    }
    return getText(lang, TText::MergePartField).arg(EscapeText(conflict.FieldCaption));
}

QJsonArray UuidsJson(const QList<TUuid> &uuids)
{
    QJsonArray array;
    for (const TUuid &uuid : uuids)
        array.append(uuid.ToString());
    return array;
}

QJsonObject ReportJson(const QString &file, const TMergeReport &report)
{
    QJsonArray conflicts;
    for (const TMergeConflict &c : report.Conflicts) {
        // Indexed by the numeric value of TMergePart, so these names must stand in the order of
        // its enumerators, and a new enumerator needs a name here.
        static const char *const Parts[] = {"caption", "note", "group", "field"};
        QJsonObject entry{{QStringLiteral("profile"), c.Profile.ToString()},
                          {QStringLiteral("name"), c.Caption},
                          {QStringLiteral("part"), QString::fromLatin1(Parts[static_cast<int>(c.Part)])}};
        // The other parts have no field to name, so a reader of the JSON has to expect these two
        // keys to be absent.
        if (c.Part == TMergePart::Field) {
            entry.insert(QStringLiteral("field"), static_cast<qint64>(c.Field));
            entry.insert(QStringLiteral("caption"), c.FieldCaption);
        }
        conflicts.append(entry);
    }
    // Profiles and groups share this shape: the same four keys, with an empty array where nothing
    // happened.
    const auto side = [](const QList<TUuid> &added, const QList<TUuid> &changed, const QList<TUuid> &deleted,
                         const QList<TUuid> &restored) {
        return QJsonObject{{QStringLiteral("added"), UuidsJson(added)},
                           {QStringLiteral("changed"), UuidsJson(changed)},
                           {QStringLiteral("deleted"), UuidsJson(deleted)},
                           {QStringLiteral("restored"), UuidsJson(restored)}};
    };
    return QJsonObject{{QStringLiteral("file"), file},
                       {QStringLiteral("profiles"), side(report.ProfilesAdded, report.ProfilesChanged,
                                                         report.ProfilesDeleted, report.ProfilesRestored)},
                       {QStringLiteral("groups"),
                        side(report.GroupsAdded, report.GroupsChanged, report.GroupsDeleted, report.GroupsRestored)},
                       {QStringLiteral("conflicts"), conflicts}};
}

} // namespace

QString MergeSummary(const QString &lang, const QString &file, const TMergeReport &report)
{
    // A merge that changes nothing but has conflicts still gets the full summary.
    if (report.Changes() == 0 && report.Conflicts.isEmpty())
        return getText(lang, TText::CliMergeNothing).arg(file);
    // Profiles and groups are counted together: two profiles and one group added give 3. The
    // single arg call fills all markers at once, so a percent sign in the file name is not taken
    // for a marker.
    return getText(lang, TText::CliMergeSummary)
        .arg(file, QString::number(report.ProfilesAdded.size() + report.GroupsAdded.size()),
             QString::number(report.ProfilesChanged.size() + report.GroupsChanged.size()),
             QString::number(report.ProfilesDeleted.size() + report.GroupsDeleted.size()),
             QString::number(report.ProfilesRestored.size() + report.GroupsRestored.size()),
             QString::number(report.Conflicts.size()));
}

QString TMergeCommand::Description(const QString &lang) const
{
    return getText(lang, TText::CliHelpMerge);
}

void TMergeCommand::AddOptions(QCommandLineParser &parser, const QString &lang) const
{
    parser.addOption(QCommandLineOption(DryRunOption, getText(lang, TText::CliHelpMergeDryRun)));
    AddFormatOption(parser, lang, Formats);
}

int TMergeCommand::Execute(const TCliContext &context, const QStringList &args) const
{
    const QString format = FormatOption(context, Formats);
    TCliVault vault(context, args.front());
    if (!vault.Format().IsStrong())
        throw TCliFailure(ExitError, getText(context.Lang, TText::CliMergeNotStrong).arg(args.front()));
    QJsonArray reports;
    QString text;
    bool conflicts = false;
    // Later files meet the result of the earlier ones. A failure on any file throws before Save,
    // so merges already made in memory are not written either.
    for (const QString &other : args.mid(1)) {
        TCont cont;
        TVaultMeta meta;
        TFileFormat otherFormat;
        if (!vault.ReadOther(other, cont, meta, &otherFormat))
            throw TCliFailure(ExitError, getText(context.Lang, TText::CliMergeWrongPassword).arg(other));
        if (!otherFormat.IsStrong())
            throw TCliFailure(ExitError, getText(context.Lang, TText::CliMergeNotStrong).arg(other));
        if (meta.VaultUuid != vault.Vault().Meta().VaultUuid)
            throw TCliFailure(ExitError, getText(context.Lang, TText::CliMergeNotSameVault).arg(other, args.front()));
        // Both are moved from and must not be read after this; they are declared inside the loop,
        // so each file starts with fresh ones.
        const TMergeReport report = MergeInto(vault.Vault(), std::move(cont), std::move(meta));
        conflicts = conflicts || !report.Conflicts.isEmpty();
        reports.append(ReportJson(other, report));
        text += MergeSummary(context.Lang, other, report) + u'\n';
        for (const TMergeConflict &c : report.Conflicts)
            text +=
                QStringLiteral("  ") +
                getText(context.Lang, TText::CliMergeConflict).arg(EscapeText(c.Caption), PartText(context.Lang, c)) +
                u'\n';
    }
    const bool dryRun = context.Options.isSet(DryRunOption);
    if (!dryRun)
        vault.Save();
    if (format == u"json") {
        PrintOut(QString::fromUtf8(
            QJsonDocument(QJsonObject{{QStringLiteral("merged"), reports}, {QStringLiteral("dry_run"), dryRun}})
                .toJson(QJsonDocument::Indented)));
    } else {
        if (dryRun)
            text += getText(context.Lang, TText::CliMergeDryRun) + u'\n';
        PrintOut(text);
    }
    // One conflict in any file is enough for the separate exit code, in a dry run too; without a
    // dry run the merged vault has been saved by then all the same.
    return conflicts ? ExitMergedWithConflicts : ExitOk;
}
