// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/model/Records.h"
#include "core/model/Vault.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

// Machine-readable forms of a container, with stable English keys whatever
// the interface language. A note is given as its lines joined by "\n".

// The names of a group's path from the top-level group down: the root and 0
// give none. Parent links that loop stop at the first group already named.
QStringList GroupPathNames(const TCont &cont, int32_t groupId);

// {"name", "group"} of a profile: its name and its group's display path as
// the list shows it (GetGroupFullName).
QJsonObject ProfileListJson(const TCont &cont, int32_t accountId);

// ProfileListJson of each id in order, in one pass over the container.
QJsonArray ProfileListJson(const TCont &cont, const QList<int32_t> &accountIds);

// {"name", "group", "groupPath", "fields": [{"caption", "value"}], "note"}:
// the whole profile, fields in the order of the container.
QJsonObject ProfileJson(const TCont &cont, int32_t accountId);

// The whole container, readable back by ReadKestrovaImport:
// {"format": "kestrova-export", "version": 2,
//  "groups": [{"name", "parent", "template"}] (every live group of the tree
//  below the root, parents first; "parent" is the place of the parent group
//  in this list, -1 for a group at the top), "profiles": [ProfileJson...]
//  (every live profile in the order of the container)}. Version 1 gave each
//  group its "path" of names instead, which grows with the square of the
//  depth; ReadKestrovaImport reads both.
QJsonObject ContJson(const TCont &cont);

// The whole container as CSV (RFC 4180): a header "group", "name", "note",
// then one column per field caption in the order the captions first appear;
// one record per live profile. A caption a profile holds more than once gets
// further columns "caption (2)", "caption (3)", ... so no value is lost.
QString ContCsv(const TCont &cont);

// The time of a stamp in ISO 8601, UTC, with milliseconds
// ("2027-01-04T21:05:00.123Z").
QString StampText(const TStamp &stamp);

// Adds to the JSON of the profile accountId (ProfileJson, ProfileListJson)
// its "uuid" and the "groupUuid" of its group (null for a profile without a
// live group).
void AddIdentityJson(QJsonObject &profile, const TVault &vault, int32_t accountId);

// [{"number", "modified", "name"}]: the earlier versions of the profile at
// index, oldest first, numbered from 1 (the number RestoreVersion takes is
// one less).
QJsonArray HistoryJson(const TVault &vault, qsizetype index);

// [{"uuid", "name", "group", "deleted"}]: the recycle bin in order; "group"
// is the display path of the group the profile was in while that group is
// live, else "" (a restore puts it under the root).
QJsonArray BinJson(const TVault &vault);

// The export of cont into a file named fileName, as the window writes it:
// ContJson, indented, when the name ends in ".json" in any case, else ContCsv
// in UTF-8. The bytes hold every secret: the caller wipes them.
QByteArray ExportDataBytes(const TCont &cont, const QString &fileName);
