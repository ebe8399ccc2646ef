// SPDX-License-Identifier: GPL-3.0-or-later
#include "ExportData.h"
#include "core/model/Vault.h"

#include "Csv.h"
#include "core/ops/AccountSave.h"
#include "core/ops/GroupLookup.h"
#include "core/ops/GroupOps.h"

#include <QFileInfo>
#include <QHash>
#include <QDateTime>
#include <QJsonDocument>
#include <QSet>

#include <vector>

namespace {

// The note's lines joined by "\n", without the line end the stored form puts
// after the last one.
QString NoteWithLineFeeds(const QString &note)
{
    return NoteLinesFromText(note).join(u'\n');
}

// The first record with the id in array order, live or not, or null. The pointer leads into
// cont.Account and holds only while that array is unchanged.
const TAccount *FindAccount(const TCont &cont, int32_t accountId)
{
    for (const TAccount &a : cont.Account) {
        if (a.Id == accountId)
            return &a;
    }
    return nullptr;
}

// Scans the whole field array on each call, which suits a single profile; exports of many profiles
// use TExportLookup::Fields. The pointers lead into cont.AccountData.
QList<const TAccountData *> FieldsOf(const TCont &cont, int32_t accountId)
{
    QList<const TAccountData *> fields;
    for (const TAccountData &d : cont.AccountData) {
        if (IsFieldOf(d, accountId))
            fields << &d;
    }
    return fields;
}

// The column of the n-th (from 1) field of one caption in a profile.
QString ColumnName(const QString &caption, int n)
{
    return n == 1 ? caption : QStringLiteral("%1 (%2)").arg(caption).arg(n);
}

// GroupPathNames with the first entry of each id found by find.
template <typename Find> QStringList PathNames(const TCont &cont, int32_t groupId, Find find)
{
    // One walk up, each first entry of an id marked as it is passed, then
    // the names from the top down.
    std::vector<qsizetype> path;
    std::vector<bool> seen(static_cast<size_t>(cont.Group.size()));
    // Ends at the root, at an id of 0 or below, at a group that is not found, or at an entry
    // already passed. With group 5 in 3 and 3 in the root, path holds the entries of 5 and 3, and
    // the names come out as 3, 5. If 5 and 7 name each other as parent, a walk from 5 stops on
    // meeting 5 again and gives 7, 5.
    while (groupId > 0 && groupId != RootGroupId) {
        const qsizetype index = find(groupId);
        if (index < 0 || seen[static_cast<size_t>(index)])
            break;
        seen[static_cast<size_t>(index)] = true;
        path.push_back(index);
        groupId = cont.Group[index].ParentId;
    }
    QStringList names;
    names.reserve(qsizetype(path.size()));
    for (auto at = path.rbegin(); at != path.rend(); ++at)
        names.append(cont.Group[*at].Name);
    return names;
}

// What an export of the whole container looks up for every profile, found
// once: the live field records of each profile id, and each group's path.
class TExportLookup
{
public:
    // Keeps a reference to cont and indexes into its arrays, so the container must outlive the
    // lookup and stay unchanged while it is in use.
    explicit TExportLookup(const TCont &cont)
        : m_cont(cont), m_groups(cont), m_nextField(static_cast<size_t>(cont.AccountData.size()), -1)
    {
        // The fields of each owner as a chain through the array in array
        // order, built from the back.
        const QList<TAccountData> &data = cont.AccountData;
        m_firstField.reserve(cont.Account.size());
        // Going backwards, each record becomes the new head of its owner's chain and points to the
        // former head. For an owner with records 2, 5 and 9, 9 gets -1, 5 gets 9, 2 gets 5, and
        // the chain starts at 2. A record whose owner is 0 joins no chain.
        for (qsizetype i = data.size() - 1; i >= 0; --i) {
            const int32_t owner = FieldOwner(data[i]);
            if (owner == 0)
                continue;
            const auto first = m_firstField.constFind(owner);
            // The former head is read before the insert below, which may replace it or move the
            // hash's entries and leave the iterator stale.
            m_nextField[static_cast<size_t>(i)] = first == m_firstField.cend() ? -1 : *first;
            m_firstField.insert(owner, i);
        }
    }

    // The live field records of accountId in array order, as FieldsOf.
    QList<const TAccountData *> Fields(int32_t accountId) const
    {
        QList<const TAccountData *> fields;
        // An id without fields starts at -1, so the loop does not run and the list is empty.
        for (qsizetype i = m_firstField.value(accountId, -1); i >= 0; i = m_nextField[static_cast<size_t>(i)])
            fields << &m_cont.AccountData[i];
        return fields;
    }

    // Works out each group's display path on first request and keeps it, so many profiles in one
    // group cost one walk. The reference leads into the hash: use or copy it before the next
    // FullName call, whose insert may move the entries.
    const QString &FullName(int32_t groupId)
    {
        auto found = m_fullNames.constFind(groupId);
        if (found == m_fullNames.cend())
            found = m_fullNames.insert(groupId, m_groups.FullName(groupId));
        return *found;
    }

    // Cached like FullName, with the same limit on the reference, but in a hash of its own. The
    // leading :: is needed to reach the free template, which this member's name hides.
    const QStringList &PathNames(int32_t groupId)
    {
        auto found = m_pathNames.constFind(groupId);
        if (found == m_pathNames.cend())
            found = m_pathNames.insert(groupId,
                                       ::PathNames(m_cont, groupId, [this](int32_t id) { return m_groups.Find(id); }));
        return *found;
    }

    const TGroupIndex &Groups() const { return m_groups; }

private:
    const TCont &m_cont;
    TGroupIndex m_groups;
    // Owner id to the index of its first record in AccountData; an owner without fields has no
    // entry.
    QHash<int32_t, qsizetype> m_firstField;
    // Runs parallel to AccountData: the index of the same owner's next record, or -1 at the end of
    // the chain.
    std::vector<qsizetype> m_nextField;
    QHash<int32_t, QString> m_fullNames;
    QHash<int32_t, QStringList> m_pathNames;
};

// Takes fields and paths already looked up, so ProfileJson and ContJson give a profile the same
// shape while each finds its parts in its own way.
QJsonObject ProfileJsonOf(const TAccount &a, const QList<const TAccountData *> &data, const QString &group,
                          const QStringList &groupPath)
{
    QJsonArray fields;
    for (const TAccountData *d : data)
        fields.append(QJsonObject{{QStringLiteral("caption"), d->Caption}, {QStringLiteral("value"), d->Text}});
    return QJsonObject{{QStringLiteral("name"), a.Caption},
                       {QStringLiteral("group"), group},
                       {QStringLiteral("groupPath"), QJsonArray::fromStringList(groupPath)},
                       {QStringLiteral("fields"), fields},
                       {QStringLiteral("note"), NoteWithLineFeeds(a.Note)}};
}

QJsonObject ProfileListJsonOf(const TAccount &a, const QString &group)
{
    return QJsonObject{{QStringLiteral("name"), a.Caption}, {QStringLiteral("group"), group}};
}

} // namespace

// Builds a group index for this one call; for many groups, TExportLookup shares one index and
// keeps the paths.
QStringList GroupPathNames(const TCont &cont, int32_t groupId)
{
    const TGroupIndex groups(cont);
    return PathNames(cont, groupId, [&](int32_t id) { return groups.Find(id); });
}

// An unknown id gives an empty object. Whether the record is live is not checked here.
QJsonObject ProfileListJson(const TCont &cont, int32_t accountId)
{
    const TAccount *a = FindAccount(cont, accountId);
    if (!a)
        return {};
    return ProfileListJsonOf(*a, GetGroupFullName(cont, a->GroupId));
}

QJsonArray ProfileListJson(const TCont &cont, const QList<int32_t> &accountIds)
{
    // The first record of every id.
    QHash<int32_t, const TAccount *> first;
    first.reserve(cont.Account.size());
    for (const TAccount &a : cont.Account) {
        if (!first.contains(a.Id))
            first.insert(a.Id, &a);
    }
    TExportLookup lookup(cont);
    QJsonArray list;
    for (const int32_t id : accountIds) {
        const TAccount *a = first.value(id);
        // An unknown id still takes its place as an empty object, so the n-th item answers the
        // n-th id, and an id asked for twice appears twice.
        list.append(a ? ProfileListJsonOf(*a, lookup.FullName(a->GroupId)) : QJsonObject());
    }
    return list;
}

QJsonObject ProfileJson(const TCont &cont, int32_t accountId)
{
    const TAccount *a = FindAccount(cont, accountId);
    if (!a)
        return {};
    // One index serves both the display path and the list of names.
    const TGroupIndex groups(cont);
    return ProfileJsonOf(*a, FieldsOf(cont, accountId), groups.FullName(a->GroupId),
                         PathNames(cont, a->GroupId, [&](int32_t id) { return groups.Find(id); }));
}

QJsonObject ContJson(const TCont &cont)
{
    TExportLookup lookup(cont);
    // Each group names its parent by its place in the list rather than
    // listing the path above it, so a deep tree costs its size, not its
    // size times its depth. The nodes come parents first.
    const QList<TGroupNode> nodes = BuildGroupTree(cont);
    // Maps a node's position in nodes to its position in the written list, as the two differ once
    // the root is skipped. With nodes root, A and B, B lying in A, place becomes -1, 0, 1: A gets
    // parent -1 and B gets parent 0. This needs the parents-first order, or a parent's place would
    // still be -1 when its child reads it.
    std::vector<qsizetype> place(static_cast<size_t>(nodes.size()), -1);
    QJsonArray groups;
    for (qsizetype i = 0; i < nodes.size(); ++i) {
        const TGroupNode &node = nodes[i];
        if (node.Id == RootGroupId)
            continue;
        place[static_cast<size_t>(i)] = groups.size();
        const qsizetype parent = node.Parent < 0 ? -1 : place[static_cast<size_t>(node.Parent)];
        groups.append(QJsonObject{{QStringLiteral("name"), node.Name},
                                  {QStringLiteral("parent"), parent},
                                  {QStringLiteral("template"), cont.Group[lookup.Groups().Find(node.Id)].Template}});
    }
    // Each id once, from its first record, which is the first record with
    // that id at all: an earlier one would have been live too.
    QJsonArray profiles;
    QSet<int32_t> done;
    for (const TAccount &a : cont.Account) {
        if (TVault::IsLive(a) && !done.contains(a.Id)) {
            done.insert(a.Id);
            profiles.append(
                ProfileJsonOf(a, lookup.Fields(a.Id), lookup.FullName(a.GroupId), lookup.PathNames(a.GroupId)));
        }
    }
    return QJsonObject{{QStringLiteral("format"), QStringLiteral("kestrova-export")},
                       {QStringLiteral("version"), 2},
                       {QStringLiteral("groups"), groups},
                       {QStringLiteral("profiles"), profiles}};
}

// Works in two passes, because the header must name every column before the first record is
// written: the first collects cells and columns, the second writes the records.
QString ContCsv(const TCont &cont)
{
    TExportLookup lookup(cont);
    // Each profile's cells by column name; the columns in order of appearance.
    QStringList columns;
    QSet<QString> known;
    QList<const TAccount *> accounts;
    QList<QHash<QString, QString>> cells;
    QSet<int32_t> done;
    for (const TAccount &a : cont.Account) {
        if (!TVault::IsLive(a) || done.contains(a.Id))
            continue;
        done.insert(a.Id);
        // Counts captions within this profile only. A missing key starts at 0, so the first use
        // gives 1 and the plain caption. A profile with Login, URL, URL followed by one with PIN
        // gives the columns Login, URL, URL (2), PIN.
        QHash<QString, int> seen;
        QHash<QString, QString> row;
        for (const TAccountData *d : lookup.Fields(a.Id)) {
            const QString column = ColumnName(d->Caption, ++seen[d->Caption]);
            row.insert(column, d->Text);
            if (!known.contains(column)) {
                known.insert(column);
                columns << column;
            }
        }
        // accounts and cells grow together, so one index serves both when the records are written.
        accounts << &a;
        cells << row;
    }

    QString csv =
        CsvRecord(QStringList{QStringLiteral("group"), QStringLiteral("name"), QStringLiteral("note")} + columns);
    for (qsizetype i = 0; i < accounts.size(); ++i) {
        const TAccount &a = *accounts[i];
        QStringList record{lookup.PathNames(a.GroupId).join(QStringLiteral(" / ")), a.Caption,
                           NoteWithLineFeeds(a.Note)};
        for (const QString &column : columns)
            record << cells[i].value(column);
        csv += CsvRecord(record);
    }
    return csv;
}

QByteArray ExportDataBytes(const TCont &cont, const QString &fileName)
{
    // Only the part after the last dot counts: "data.JSON" gives JSON, "data.json.txt" gives CSV.
    if (QFileInfo(fileName).suffix().compare(u"json", Qt::CaseInsensitive) == 0)
        return QJsonDocument(ContJson(cont)).toJson(QJsonDocument::Indented);
    return ContCsv(cont).toUtf8();
}

QString StampText(const TStamp &stamp)
{
    // Reading the time as UTC makes the text independent of the local time zone and ends it in Z.
    return QDateTime::fromMSecsSinceEpoch(stamp.Millis(), Qt::UTC).toString(Qt::ISODateWithMs);
}

// Leaves profile untouched when the id is unknown or its record is not live. One index from
// ProfileIndex serves both the account array and ProfileMeta.
void AddIdentityJson(QJsonObject &profile, const TVault &vault, int32_t accountId)
{
    const qsizetype index = vault.ProfileIndex(accountId);
    if (index < 0 || !TVault::IsLive(vault.Cont().Account[index]))
        return;
    profile.insert(QStringLiteral("uuid"), vault.ProfileMeta(index).Record.Uuid.ToString());
    const int32_t groupId = vault.Cont().Account[index].GroupId;
    const qsizetype group = vault.IsLiveGroup(groupId) ? vault.GroupIndex(groupId) : -1;
    // The key is written in either case; a default QJsonValue is JSON null, so a reader can tell
    // "no live group" from a missing key.
    profile.insert(QStringLiteral("groupUuid"),
                   group >= 0 ? QJsonValue(vault.GroupMeta(group).Uuid.ToString()) : QJsonValue());
}

// index is a position, as ProfileIndex gives it, not a profile id, and is not checked here, so the
// caller must rule out a negative result first.
QJsonArray HistoryJson(const TVault &vault, qsizetype index)
{
    QJsonArray versions;
    const QList<TProfileVersion> &history = vault.ProfileMeta(index).History;
    for (qsizetype n = 0; n < history.size(); ++n) {
        versions.append(QJsonObject{{QStringLiteral("number"), n + 1},
                                    {QStringLiteral("modified"), StampText(history[n].Modified)},
                                    {QStringLiteral("name"), history[n].Caption}});
    }
    return versions;
}

QJsonArray BinJson(const TVault &vault)
{
    const TGroupIndex groups(vault.Cont());
    QJsonArray entries;
    for (const TBinEntry &entry : vault.Meta().Bin) {
        // The bin entry's group is first resolved to a position, from which the id that FullName
        // takes is read; a negative position gives the empty path.
        const qsizetype group = vault.GroupIndex(entry.Group);
        entries.append(QJsonObject{
            {QStringLiteral("uuid"), entry.Record.Uuid.ToString()},
            {QStringLiteral("name"), entry.Caption},
            {QStringLiteral("group"), group >= 0 ? groups.FullName(vault.Cont().Group[group].Id) : QString()},
            {QStringLiteral("deleted"), StampText(entry.Deleted)}});
    }
    return entries;
}
