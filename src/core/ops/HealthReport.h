// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/model/Records.h"
#include "core/model/VaultMeta.h"
#include "core/ops/PasswordStrength.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>

class TBreachList;

// The health of the passwords of a container: which are weak, which are
// used by more than one profile, which have not changed for more than a year,
// which are in a list of breached passwords, and which profiles have none.
//
// A password is the value of a field whose caption is one a password goes by
// in either language (CaptionsLikePassword: the rule of IsSecretField and of
// the copy command), of a live profile; a profile may have more than one.
// An empty value is no password.

// What the report reads besides the container.
struct THealthInput
{
    // The time each field last changed, beside cont.AccountData
    // (TVaultMeta::Fields). Without them (a compatible file keeps none), or
    // when they are not as many as the fields, no password counts as old. A
    // null stamp (a field of unknown age) is never old.
    const QList<TStamp> *FieldStamps = nullptr;
    // Now, in milliseconds since 1970 UTC: a password last changed more than
    // one calendar year before it is old.
    int64_t NowMillis = 0;
    // The breached passwords to look each password up in; none: no lookup.
    const TBreachList *Breaches = nullptr;
};

// A password: its profile and its field (an index into cont.AccountData).
struct TPasswordRef
{
    int32_t AccountId = 0;
    qsizetype Field = -1;

    friend bool operator==(const TPasswordRef &, const TPasswordRef &) = default;
};

struct TWeakPassword
{
    TPasswordRef Ref;
    TStrength Strength;
};

// One password held by several profiles: the first field of each that holds
// it, in the order of the profiles.
struct TReusedPassword
{
    QList<TPasswordRef> Fields;
};

struct TOldPassword
{
    TPasswordRef Ref;
    TStamp Changed;
};

struct TBreachedPassword
{
    TPasswordRef Ref;
    int64_t Count = 0; // how often the list says it was seen
};

// Each list in the order of the profile records (cont.Account), and within
// a profile in the order of its fields.
struct THealthReport
{
    QList<TWeakPassword> Weak;
    QList<TReusedPassword> Reused;
    QList<TOldPassword> Old;
    QList<TBreachedPassword> Breached;
    QList<int32_t> NoPassword; // profiles without a password
    // Whether the ages of the fields were known, and whether a breach list
    // was looked in: an empty list means "none found" only then.
    bool AgesKnown = false;
    bool BreachChecked = false;
};

// Whether old, a field last changed at changed, is more than a year before
// nowMillis (one calendar year in UTC: changed on 4 January at noon is old
// from just after noon on the next 4 January).
bool IsOlderThanAYear(const TStamp &changed, int64_t nowMillis);

// The report of cont. Each distinct password is rated and looked up once,
// on several threads when there are many. Throws TKestrovaError when the
// breach list cannot be read.
THealthReport BuildHealthReport(const TCont &cont, const THealthInput &input);

// What makes a password weak, worded in lang: one text for each bit of
// weaknesses, in the order of AllWeaknesses.
QStringList WeaknessTexts(const QString &lang, uint32_t weaknesses);
