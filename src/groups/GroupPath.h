#pragma once

#include "model/Records.h"

#include <QList>
#include <QString>
#include <QStringList>

// Group paths as a user types them: the names from the top-level group down,
// separated by "/", as GetGroupFullName shows them ("Work / Mail").

// The names of a typed path: split at "/", each part trimmed, empty parts
// dropped. "", "/" and " / " give no name.
QStringList SplitGroupPath(const QString &path);

// Whether the display path of a group (GetGroupFullName) is the typed path:
// equal as written (so a name holding "/" can still be named), or equal name
// by name once both are split by SplitGroupPath.
bool GroupPathMatches(const QString &fullName, const QString &typed);

// The live groups shown in the group tree whose path is typed, in tree order.
// A path without names, or the root's own name, is the root. Empty when no
// group has that path; more than one id when several have it.
QList<int32_t> FindGroupsByPath(const TCont &cont, const QString &typed);

// The first live child of parentId named name exactly, or 0.
int32_t FindChildGroup(const TCont &cont, int32_t parentId, const QString &name);

// The group at the end of names below the root, each missing group created
// (InsertGroup) along the way; created counts the new groups. No names give
// the root; separator characters are dropped from the names, and a name left
// empty by that is skipped. Throws TKestrovaError when no group id is left.
int32_t EnsureGroupPath(TCont &cont, const QStringList &names, int &created);
