// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/model/Vault.h"
#include "core/model/VaultMeta.h"

#include <QList>
#include <QMap>
#include <QString>

#include <optional>

// How the profiles of one group are the items of a Secret Service collection.
//
// - An item is a live profile of the group; its label is the profile's name,
//   its secret the value of its password-role field (FieldOfRole), its
//   attributes the other fields that have a caption: the caption is the
//   attribute's name, the value its value. A caption that comes again among
//   a profile's fields counts once, as its first field. The note is no
//   attribute.
// - An item writes back the same way: the attributes become the profile's
//   fields besides the password-role one, in the order of their names.
// - An item's object path ends in its profile's UUID in 32 hex digits, so it
//   stays from one save (and one run) to the next.

using TSecretAttributes = QMap<QString, QString>;

// The attributes of the profile at index.
TSecretAttributes ProfileAttributes(const TVault &vault, qsizetype index);
// Whether every pair of query is among attrs with that exact value (an
// empty query matches every item).
bool AttributesMatch(const TSecretAttributes &attrs, const TSecretAttributes &query);

// The last element of an item's object path, and back (std::nullopt for a
// text that is not 32 lower-case hex digits).
QString ItemPathName(const TUuid &uuid);
std::optional<TUuid> UuidOfItemPathName(const QString &name);

// The live group named name (the first in the order of the array), 0 when
// there is none.
int32_t ServedGroupId(const TVault &vault, const QString &name);
// That group, made under the root when there is none yet (0 for an empty name).
int32_t EnsureServedGroup(TVault &vault, const QString &name);
// The indices of the live profiles of group groupId, in the order of the array.
QList<qsizetype> ServedProfiles(const TVault &vault, int32_t groupId);
// The first of them whose attributes are exactly attrs, or -1.
qsizetype ProfileWithAttributes(const TVault &vault, int32_t groupId, const TSecretAttributes &attrs);
// The value of the password-role field of the profile at index (empty when
// it has none).
QString ProfileSecret(const TVault &vault, qsizetype index);

// What a client writes into an item; an unset member leaves that part as it is.
struct TItemWrite
{
    std::optional<QString> Label;
    std::optional<TSecretAttributes> Attributes;
    std::optional<QString> Secret;
};
// Writes into the profile at index, or into a new profile of group groupId
// when index is -1, and returns its index. A secret goes into the profile's
// password-role field, one made captioned passwordCaption when it has none.
qsizetype WriteItem(TVault &vault, qsizetype index, int32_t groupId, const TItemWrite &write,
                    const QString &passwordCaption);
