// SPDX-License-Identifier: GPL-3.0-or-later
#include "ExportData.h"

#include "Csv.h"
#include "groups/GroupLookup.h"
#include "groups/GroupOps.h"
#include "profiles/AccountSave.h"

#include <QHash>
#include <QSet>

namespace {

// The note's lines joined by "\n", without the line end the stored form puts
// after the last one.
QString NoteWithLineFeeds(const QString &note)
{
    return NoteLinesFromText(note).join(u'\n');
}

// The first record with the id wins. The pointer leads into cont.Account, so it holds only while
// that list is left unchanged; nullptr means no such profile.
const TAccount *FindAccount(const TCont &cont, int32_t accountId)
{
    for (const TAccount &a : cont.Account) {
        if (a.Id == accountId)
            return &a;
    }
    return nullptr;
}

// Keeps the stored order and leaves out records whose id is zero or negative. The pointers lead
// into cont.AccountData and must not outlive a change to it.
QList<const TAccountData *> FieldsOf(const TCont &cont, int32_t accountId)
{
    QList<const TAccountData *> fields;
    for (const TAccountData &d : cont.AccountData) {
        if (d.Id > 0 && d.AccountId == accountId)
            fields << &d;
    }
    return fields;
}

// The column of the n-th (from 1) field of one caption in a profile.
QString ColumnName(const QString &caption, int n)
{
    // The first "Login" of a profile keeps its plain caption, the second becomes "Login (2)".
    return n == 1 ? caption : QStringLiteral("%1 (%2)").arg(caption).arg(n);
}

} // namespace

// Climbs from the group through ParentId and prepends each name, so the outermost group comes
// first and the root is left out. A parent that can't be found ends the climb, and the names
// gathered so far are kept.
QStringList GroupPathNames(const TCont &cont, int32_t groupId)
{
    QStringList names;
    QSet<int32_t> seen;
    // The seen set ends a loop of parents: with 5 under 7 and 7 under 5, starting at 5 gives the
    // names of 7 and 5, then stops.
    while (groupId > 0 && groupId != RootGroupId && !seen.contains(groupId)) {
        seen.insert(groupId);
        const qsizetype index = FindGroupIndex(cont, groupId);
        if (index < 0)
            break;
        names.prepend(cont.Group[index].Name);
        groupId = cont.Group[index].ParentId;
    }
    return names;
}

// Carries no field values and no note, unlike ProfileJson; an unknown id gives an empty object.
QJsonObject ProfileListJson(const TCont &cont, int32_t accountId)
{
    const TAccount *a = FindAccount(cont, accountId);
    if (!a)
        return {};
    return QJsonObject{{QStringLiteral("name"), a->Caption},
                       {QStringLiteral("group"), GetGroupFullName(cont, a->GroupId)}};
}

QJsonObject ProfileJson(const TCont &cont, int32_t accountId)
{
    const TAccount *a = FindAccount(cont, accountId);
    if (!a)
        return {};
    // An array of caption and value pairs, not an object keyed by caption, keeps the field order
    // and lets a caption occur twice.
    QJsonArray fields;
    for (const TAccountData *d : FieldsOf(cont, accountId))
        fields.append(QJsonObject{{QStringLiteral("caption"), d->Caption}, {QStringLiteral("value"), d->Text}});
    return QJsonObject{{QStringLiteral("name"), a->Caption},
                       {QStringLiteral("group"), GetGroupFullName(cont, a->GroupId)},
                       {QStringLiteral("groupPath"), QJsonArray::fromStringList(GroupPathNames(cont, a->GroupId))},
                       {QStringLiteral("fields"), fields},
                       {QStringLiteral("note"), NoteWithLineFeeds(a->Note)}};
}

QJsonObject ContJson(const TCont &cont)
{
    QJsonArray groups;
    for (const TGroupNode &node : BuildGroupTree(cont)) {
        // The root has an empty path, as GroupPathNames stops before it.
        if (node.Id == RootGroupId)
            continue;
        groups.append(QJsonObject{{QStringLiteral("path"), QJsonArray::fromStringList(GroupPathNames(cont, node.Id))},
                                  {QStringLiteral("template"), GetRecGroup(node.Id, cont).Template}});
    }
    QJsonArray profiles;
    QSet<int32_t> done;
    for (const TAccount &a : cont.Account) {
        // ProfileJson looks the profile up by id and finds the first match, so a second record
        // with the same id would only export the first one again.
        if (a.Id > 0 && !done.contains(a.Id)) {
            done.insert(a.Id);
            profiles.append(ProfileJson(cont, a.Id));
        }
    }
    return QJsonObject{{QStringLiteral("format"), QStringLiteral("kestrova-export")},
                       {QStringLiteral("version"), 1},
                       {QStringLiteral("groups"), groups},
                       {QStringLiteral("profiles"), profiles}};
}

// Works in two passes, because the header needs the columns of all profiles before the first row
// is written. If one profile has Login and Password and the next has Login twice, the field
// columns are Login, Password, Login (2).
QString ContCsv(const TCont &cont)
{
    // Each profile's cells by column name; the columns in order of appearance.
    QStringList columns;
    QSet<QString> known;
    QList<const TAccount *> accounts;
    QList<QHash<QString, QString>> cells;
    QSet<int32_t> done;
    for (const TAccount &a : cont.Account) {
        if (a.Id <= 0 || done.contains(a.Id))
            continue;
        done.insert(a.Id);
        QHash<QString, int> seen;
        QHash<QString, QString> row;
        for (const TAccountData *d : FieldsOf(cont, a.Id)) {
            // A caption not yet in seen starts at 0, so the increment passes 1 for its first
            // field.
            const QString column = ColumnName(d->Caption, ++seen[d->Caption]);
            row.insert(column, d->Text);
            if (!known.contains(column)) {
                known.insert(column);
                columns << column;
            }
        }
        // Both lists grow together, so one index finds a profile and its cells below.
        accounts << &a;
        cells << row;
    }

    QString csv =
        CsvRecord(QStringList{QStringLiteral("group"), QStringLiteral("name"), QStringLiteral("note")} + columns);
    for (qsizetype i = 0; i < accounts.size(); ++i) {
        const TAccount &a = *accounts[i];
        QStringList record{GroupPathNames(cont, a.GroupId).join(QStringLiteral(" / ")), a.Caption,
                           NoteWithLineFeeds(a.Note)};
        // A column this profile lacks gives an empty string, which keeps every record as long as
        // the header.
        for (const QString &column : columns)
            record << cells[i].value(column);
        csv += CsvRecord(record);
    }
    return csv;
}
