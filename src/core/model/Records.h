// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>
#include <QStringView>

#include <cstdint>
#include <memory>

// The records of an open container. Groups, profiles and profile fields live in
// three flat arrays linked by 32-bit ids. Nothing is ever removed from an array
// while a container is open: a deleted group or profile has its Id negated, a
// freed field entry has Id 0 and AccountId 0.

// What a record of a file held after its fourth field (from the field
// separator that ends the fourth on), kept as it stood so that a save writes
// it back unchanged: a newer program may keep more in a record than this one
// reads. Empty for every record made here; it then takes no more room than a
// pointer.
class TRecordRest
{
public:
    TRecordRest() = default;
    explicit TRecordRest(QStringView units)
        : m_units(units.isEmpty() ? nullptr : std::make_unique<QString>(units.toString()))
    {
    }
    TRecordRest(const TRecordRest &other) : m_units(other.m_units ? std::make_unique<QString>(*other.m_units) : nullptr)
    {
    }
    TRecordRest &operator=(const TRecordRest &other)
    {
        if (this != &other)
            m_units = other.m_units ? std::make_unique<QString>(*other.m_units) : nullptr;
        return *this;
    }
    TRecordRest(TRecordRest &&) noexcept = default;
    TRecordRest &operator=(TRecordRest &&) noexcept = default;
    ~TRecordRest() = default;

    QStringView Units() const { return m_units ? QStringView(*m_units) : QStringView(); }
    // The units themselves, to be overwritten in place; null when empty.
    QString *Text() { return m_units.get(); }

    friend bool operator==(const TRecordRest &a, const TRecordRest &b) { return a.Units() == b.Units(); }

private:
    std::unique_ptr<QString> m_units;
};

struct TGroup
{
    int32_t Id = 0;       // > 0 live, < 0 deleted; 1 is the root group
    int32_t ParentId = 0; // 0 for the root group
    QString Name;
    QString Template;     // captions separated by ";" (see PrepareGroupTemplate)
    bool Flag = false;    // scratch mark of the tree build; not stored
    TRecordRest Rest{};   // what the file held after the fourth field

    friend bool operator==(const TGroup &, const TGroup &) = default;
};

struct TAccount
{
    int32_t Id = 0;      // > 0 live, < 0 deleted
    int32_t GroupId = 0; // 0: no group
    QString Caption;
    QString Note;
    TRecordRest Rest{}; // what the file held after the fourth field

    friend bool operator==(const TAccount &, const TAccount &) = default;
};

struct TAccountData
{
    int32_t Id = 0;        // > 0 live, 0 freed
    int32_t AccountId = 0; // owning profile, 0 when freed
    QString Caption;
    QString Text;
    TRecordRest Rest{}; // what the file held after the fourth field

    friend bool operator==(const TAccountData &, const TAccountData &) = default;
};

struct TCont
{
    QString DateTime;
    int32_t GroupId = 0;
    QList<TGroup> Group;
    int32_t AccountId = 0;
    QList<TAccount> Account;
    int32_t AccountDataId = 0;
    QList<TAccountData> AccountData;
    // What the container text held from a section separator after the third
    // section on, kept as it stood and written back after the field section.
    QString Rest;

    friend bool operator==(const TCont &, const TCont &) = default;
};

constexpr int32_t RootGroupId = 1;

// Empties the container and gives it the root group (Id 1, ParentId 0) named rootName.
void ClearCont(TCont &cont, const QString &rootName = QString());

// Next id for a new group: the largest Id in absolute value plus 1 (1 for an
// empty array), so a deleted group's id is never given again.
int32_t GetGroupId(const TCont &cont);

// Next id for a new profile: the largest profile Id in absolute value plus 1
// (a deleted profile's id is never given again), and never an id
// that a field entry still names. Files written elsewhere can hold field entries
// of a deleted profile that were never freed; skipping their AccountId keeps
// such fields from attaching to a newly created profile.
int32_t GetAccountId(const TCont &cont);

// Next id for a new profile field: the largest field Id plus 1.
int32_t GetAccountDataId(const TCont &cont);

// Calls wipe on every text of cont (its records' kept rest included), to
// overwrite each where it stands in memory.
void WipeContTexts(TCont &cont, void (*wipe)(QString &));

// Frees one field entry in place: Id 0, AccountId 0, empty caption and value.
void FreeAccountData(TAccountData &data);

// The one rule of which field records count: a field record belongs to the
// profile its AccountId names, and its own Id plays no part. A freed entry has
// AccountId 0, which names no profile. Files written elsewhere hold field
// records with Id 0 that still name their profile; they are that profile's
// fields like any other, in every view, search, copy and export, and a save
// of the profile gives them ids of their own.
inline int32_t FieldOwner(const TAccountData &data)
{
    return data.AccountId > 0 ? data.AccountId : 0;
}
// Whether data is a field of the profile accountId (a live id, above 0).
inline bool IsFieldOf(const TAccountData &data, int32_t accountId)
{
    return accountId > 0 && FieldOwner(data) == accountId;
}
