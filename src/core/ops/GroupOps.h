// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/model/Records.h"
#include "core/model/Vault.h"

#include <QList>
#include <QString>

// The group tree as the window shows it, and the commands that add, change,
// delete and reorder groups. The window asks the questions, calls these, saves
// the container and rebuilds its trees from BuildGroupTree.

// One node of a group tree. The nodes come in display order (depth first,
// siblings in array order); Parent is the index of the parent node in the same
// list (-1 at the top level) and always smaller than the node's own index, so
// the window can create its items in one forward pass without recursion.
struct TGroupNode
{
    int32_t Id = 0;
    QString Name;
    qsizetype Parent = -1;
    int Depth = 0; // 0 at the top level

    friend bool operator==(const TGroupNode &, const TGroupNode &) = default;
};

// The nodes of the group tree of cont. Starting from ParentId 0, every live
// group (Id > 0) whose ParentId is the id of the node being filled is placed
// under it, each array entry at most once, and its own children are placed
// at once before the next sibling. Hence:
// - a second group with ParentId 0 stands at the top level beside the root;
// - deleted groups and everything below them are not shown, nor a group whose
//   parent links never reach a shown group;
// - of two groups with the same Id both are shown, and the children of that
//   id appear under whichever of them was placed first;
// - parent links that loop cannot make the walk run forever.
// Iterative: a deep chain of groups does not exhaust the call stack.
QList<TGroupNode> BuildGroupTree(const TCont &cont);

// The deepest nesting that an import creates and that the window's group
// trees show: a group at most this many levels below the top level, so a
// path of at most this many names below the root. Deeper groups that a file
// holds stay in the container; the trees leave them out.
constexpr int MaxGroupDepth = 200;

// The nodes of BuildGroupTree with a Depth of at most maxDepth, in the same
// order and with Parent indexes into the list returned: what a window's tree
// shows. hidden is the number of nodes left out (whole subtrees below the
// deepest level kept).
QList<TGroupNode> BuildShownGroupTree(const TCont &cont, int maxDepth, qsizetype &hidden);

// Index of the last node with that group id in display order, or -1: the node
// a tree selects for a group id.
qsizetype FindGroupNode(const QList<TGroupNode> &nodes, int32_t groupId);

// Whether a group command may go on; the window words a refusal
// (GroupCheckMessage of the groups page).
enum class TGroupCheck {
    Ok,              // go on
    Stop,            // stop without a message
    EmptyName,       // message 10, "Enter a group name."
    RootNotEditable, // message 9, "Editing this group is not available."
    NotDeletable,    // message 11, "Deleting this group is not available."
};

// Opening the form to edit group groupId, whose tree node shows nodeCaption:
// the root is refused, a node without caption (or no node) stops silently.
TGroupCheck CheckEditGroupMode(int32_t groupId, const QString &nodeCaption);

// Adding a group named name under parentId: an empty name (also once the
// separator characters are dropped) is refused first, then a parent id that is
// not greater than 0 stops silently.
TGroupCheck CheckAddGroup(int32_t parentId, const QString &name);

// Saving the form of group groupId: as CheckAddGroup, and the root is refused.
TGroupCheck CheckEditGroup(int32_t groupId, const QString &name);

// Deleting group groupId: nothing selected (0) and the root are refused.
TGroupCheck CheckDeleteGroup(int32_t groupId);

// The id a new group gets: GetGroupId, unless a live group or a live profile
// still names that id as its parent or group while no live group has it (only
// files written elsewhere hold such links); then the next id that nothing
// names, so a new group never adopts hidden groups or profiles.
// Throws TKestrovaError when no id is left.
int32_t NewGroupId(const TCont &cont);

// Appends a group named name as the last child of parentId, with an empty
// template, and returns its id (NewGroupId). The name is kept as typed, blanks
// included, without the separator characters. Returns 0 and changes nothing
// when the name is empty or parentId names no live group.
int32_t InsertGroup(TVault &vault, int32_t parentId, const QString &name);

// Gives the first group with Id groupId the name and the template, normalised
// by PrepareGroupTemplate (the window shows that form back in its field);
// separator characters are dropped from both. Returns false and changes
// nothing for the root, an empty name, or an id no group has.
bool UpdateGroup(TVault &vault, int32_t groupId, const QString &name, const QString &templ);

// UpdateGroup with the index of the first group with Id groupId already
// found (-1 for none), for callers that keep a table of them.
bool UpdateGroupAt(TVault &vault, qsizetype index, int32_t groupId, const QString &name, const QString &templ);

// Deletes groupId and every group below it: each live group listed by
// GetSubGroupIds gets its profiles moved to GroupId 0 (they stay live and are
// listed under the root) and then its Id negated, leaving a tombstone. Returns false and changes
// nothing for the root and for an id that no live group has.
bool DeleteGroup(TVault &vault, int32_t groupId);

// Moves group groupId one place up (or down) among its siblings: it swaps the
// whole record with the nearest live group (Id > 0) with the same ParentId
// before (after) it in the array. With repeated ids, UpGroup moves the last
// entry with that id and DownGroup the first. Returns false and changes
// nothing when the group is not found or has no live sibling that way.
bool UpGroup(TVault &vault, int32_t groupId);
bool DownGroup(TVault &vault, int32_t groupId);
