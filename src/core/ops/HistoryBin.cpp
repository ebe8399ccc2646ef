// SPDX-License-Identifier: GPL-3.0-or-later
#include "HistoryBin.h"

#include "core/ops/GroupLookup.h"

#include <QDateTime>
#include <QLocale>

#include <algorithm>

// Turns the past that a vault keeps into what can be shown: rows for the earlier versions of a
// profile, one such version as a form, and rows for the bin. A history row carries n, the
// version's index in the stored history, which ProfileVersionAt takes to find the version that
// VersionForm then lays out. Nothing here changes the vault. The index and the returned pointer
// refer to the history as it stands, so they should not be kept across a change to it.
QString StampText(const TStamp &stamp, const QString &lang, const QTimeZone &zone)
{
    if (stamp.IsNull())
        return QString();
    const QLocale locale =
        lang == u"ru" ? QLocale(QLocale::Russian, QLocale::Russia) : QLocale(QLocale::English, QLocale::UnitedKingdom);
    const QDateTime time = QDateTime::fromMSecsSinceEpoch(stamp.Millis(), zone);
    return locale.toString(time, QStringLiteral("d MMMM yyyy, HH:mm:ss")); // untranslated: a date format
}

QList<THistoryRow> ProfileHistoryRows(const TVault &vault, int32_t accountId)
{
    QList<THistoryRow> rows;
    if (!vault.IsLiveProfile(accountId))
        return rows;
    const QList<TProfileVersion> &history = vault.ProfileMeta(vault.ProfileIndex(accountId)).History;
    rows.reserve(history.size());
    // Last stored version first, while n stays the stored index: three versions give rows with n
    // 2, 1, 0.
    for (qsizetype n = history.size() - 1; n >= 0; --n) {
        const TProfileVersion &version = history[n];
        rows.append(THistoryRow{n, version.Modified, version.Caption, version.Conflict});
    }
    return rows;
}

const TProfileVersion *ProfileVersionAt(const TVault &vault, int32_t accountId, qsizetype n)
{
    if (!vault.IsLiveProfile(accountId))
        return nullptr;
    const QList<TProfileVersion> &history = vault.ProfileMeta(vault.ProfileIndex(accountId)).History;
    // An n outside the history, negative or too large, gives null just as a profile that is not
    // live does.
    return n >= 0 && n < history.size() ? &history[n] : nullptr;
}

TAccountForm VersionForm(const TProfileVersion &version)
{
    TAccountForm form;
    form.Name = version.Caption;
    for (const TFieldVersion &field : version.Fields) {
        // Fields beyond MaxFieldRows are left out of the form; the version itself keeps them.
        if (form.Rows.size() == MaxFieldRows)
            break;
        form.Rows.append(TFieldRow{field.Caption, field.Text});
    }
    form.NoteLines = NoteLinesFromText(version.Note);
    return form;
}

namespace {

// The name a deleted group with that UUID had, empty when the vault holds no
// group of that UUID any more.
QString DeletedGroupName(const TVault &vault, const TUuid &uuid)
{
    // The metadata runs parallel to Cont().Group, so an index found in one is used in the other.
    const QList<TRecordMeta> &groups = vault.Meta().Groups;
    for (qsizetype i = 0; i < groups.size(); ++i) {
        if (groups[i].Uuid == uuid)
            return vault.Cont().Group[i].Name;
    }
    return QString();
}

} // namespace

QList<TBinRow> BinRows(const TVault &vault)
{
    const QList<TBinEntry> &bin = vault.Meta().Bin;
    QList<TBinRow> rows;
    rows.reserve(bin.size());
    for (const TBinEntry &entry : bin) {
        // Starts as a row without a group, which is how it stays when the entry's group is null.
        TBinRow row{entry.Record.Uuid, entry.Caption, entry.Deleted, TBinGroup::None, QString()};
        if (!entry.Group.IsNull()) {
            const qsizetype group = vault.GroupIndex(entry.Group);
            if (group >= 0) {
                row.Group = TBinGroup::Live;
                row.GroupName = GetGroupFullName(vault.Cont(), vault.Cont().Group[group].Id);
            } else {
                row.Group = TBinGroup::Gone;
                // Only the group's own name here, not its full path as for a live group; it may be
                // empty.
                row.GroupName = DeletedGroupName(vault, entry.Group);
            }
        }
        rows.append(row);
    }
    // The bin is kept in the order of its deletes; the latest stays on top
    // also where a merge put older ones after it.
    std::reverse(rows.begin(), rows.end());
    // Entries with equal times keep their reversed order, so the one stored later comes first:
    // times 5, 9, 7, 9 end as the second 9, the first 9, 7, 5.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const TBinRow &a, const TBinRow &b) { return a.Deleted > b.Deleted; });
    return rows;
}
