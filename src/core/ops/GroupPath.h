// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/model/Records.h"
#include "core/model/Vault.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <utility>

// Group paths as a user types them: the names from the top-level group down,
// separated by "/", as GetGroupFullName shows them ("Work / Mail").

// The names of a typed path: split at "/", each part trimmed, empty parts
// dropped. "", "/" and " / " give no name.
QStringList SplitGroupPath(const QString &path);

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
int32_t EnsureGroupPath(TVault &vault, const QStringList &names, int &created);

// EnsureGroupPath for many paths into one container (an import), without a
// pass over every group and profile for each level: the live children of
// each group are kept in a table by name, and new group ids are counted on
// as NewGroupId finds them. While a maker is in use, the container may change
// only through it and by appending profiles and fields.
class TGroupPathMaker
{
public:
    explicit TGroupPathMaker(TVault &vault);

    // EnsureGroupPath(cont, names, created).
    int32_t Ensure(const QStringList &names, int &created);
    // FindGroupIndex(cont, groupId).
    qsizetype Find(int32_t groupId) const { return m_first.value(groupId, -1); }
    // UpdateGroup(cont, groupId, name, templ).
    bool Update(int32_t groupId, const QString &name, const QString &templ);

private:
    void IndexChildren();
    int32_t Insert(int32_t parentId, const QString &name);
    int32_t NewId();

    TVault &m_vault;
    QHash<int32_t, qsizetype> m_first;                   // the first entry of each id
    QHash<std::pair<int32_t, QString>, int32_t> m_child; // (parent id, name): the first live child's id
    int32_t m_lastNewId = 0;                             // 0 until a group is added
    QSet<int32_t> m_named; // ids at or past the first new id that live groups or profiles name
};
