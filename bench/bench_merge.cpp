// SPDX-License-Identifier: GPL-3.0-or-later
// The merge of two copies of one vault of `profiles` profiles (ListVault:
// four fields each, in 1,000 groups), each copy read from the same strong
// file and then changed on its own device: 1,000 changes on each side (half
// the profiles for a vault of fewer than 2,000): a password on ours, a
// caption on theirs, one change in ten of them on the same profile's
// password, so that a tenth are conflicts.
//
//   bench_merge profiles [runs]
//
// Prints one markdown row: the median wall time of Merge (the merged
// container and meta with their report) and of MergeInto (the same, then
// the open vault takes the result), the resident memory one open vault keeps
// (ours, above the process before it was read), the peak of the resident
// memory during Merge above what the two copies hold, and the ratio of the
// two memory figures. bench/merge.sh runs it for 1,000, 10,000 and 100,000
// profiles, each in a process of its own.

#include "BenchVault.h"
#include "core/format/StrongFormat.h"
#include "core/model/Vault.h"
#include "core/ops/VaultMerge.h"
#include "core/vaultfile/ContainerFile.h"

#include <QFile>

#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr int MaxChanges = 1000;

[[noreturn]] void Fail(const char *what)
{
    std::fprintf(stderr, "bench_merge: %s\n", what);
    std::_Exit(3);
}

void ResetPeak()
{
    QFile clearRefs(QStringLiteral("/proc/self/clear_refs"));
    if (!clearRefs.open(QIODevice::WriteOnly) || clearRefs.write("5") != 1)
        Fail("the peak of the resident memory cannot be reset (/proc/self/clear_refs)");
}

TVault Read(const QByteArray &bytes, uint64_t device)
{
    TCont cont;
    TVaultMeta meta;
    TStrongKey key;
    if (!LoadContainerBytes(cont, meta, TSecret(QStringLiteral("bench")), TContainerBytes(bytes),
                            QStringLiteral("bench"), nullptr, key))
        Fail("the vault does not open");
    TVault vault;
    vault.Clock().SetDevice(device);
    vault.Adopt(std::move(cont), std::move(meta));
    // The index of the fields, which an open vault builds at its first look.
    vault.FieldsOf(RootGroupId);
    return vault;
}

// Sets the field at place of the live profile at index.
void SetField(TVault &vault, qsizetype index, qsizetype place, const QString &value)
{
    TProfileEdit edit = vault.EditProfile(index);
    const qsizetype pos = edit.Fields()[place];
    const TAccountData &data = vault.Cont().AccountData[pos];
    edit.SetField(pos, data.Id, data.Caption, value, edit.TakeRest(pos));
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 2)
        Fail("usage: bench_merge profiles [runs]");
    const int profiles = std::atoi(argv[1]);
    const int runs = argc > 2 ? std::atoi(argv[2]) : 5;
    if (profiles < 20)
        Fail("profiles must be at least 20");
    const int Changes = std::min(MaxChanges, profiles / 2);

    QByteArray bytes;
    {
        TVault made;
        made.Adopt(ListVault(profiles, 1000));
        TCont cont = made.Cont();
        TStrongKey key;
        bytes = ContainerFileBytes(cont, made.Meta(), TSecret(QStringLiteral("bench")), QString(),
                                   TFileFormat::Strong(MinKdfParams), key);
    }

    // Freed memory goes back to the system before each figure, so that what
    // follows is counted in fresh pages, not in pages the heap kept.
    malloc_trim(0);
    const long beforeOurs = RssKb();
    TVault ours = Read(bytes, 1);
    const long vaultKb = RssKb() - beforeOurs;
    TVault theirs = Read(bytes, 2);

    // The live profiles in order; ours changes every step-th from 0, theirs
    // from step/2, and every tenth change of theirs is on one of ours.
    QList<qsizetype> live;
    for (qsizetype i = 0; i < ours.Cont().Account.size(); ++i) {
        if (TVault::IsLive(ours.Cont().Account[i]))
            live.append(i);
    }
    const qsizetype step = live.size() / Changes;
    for (int n = 0; n < Changes; ++n) {
        SetField(ours, live[n * step], 1, QStringLiteral("ours-%1").arg(n));
        if (n % 10 == 0) {
            SetField(theirs, live[n * step], 1, QStringLiteral("theirs-%1").arg(n));
        } else {
            TProfileEdit edit = theirs.EditProfile(live[n * step + step / 2]);
            edit.SetCaption(QStringLiteral("renamed %1").arg(n));
        }
    }

    // The memory first: the heap the timed runs leave behind would hide the peak.
    malloc_trim(0);
    const long beforeMerge = RssKb();
    ResetPeak();
    {
        const TMergeResult result = Merge(nullptr, ours, theirs);
        // Theirs' changes, its later password edits winning the conflicts.
        if (result.Report.ProfilesChanged.size() != Changes || result.Report.Conflicts.size() != (Changes + 9) / 10)
            Fail("the merge did not change what it should");
    }
    const long peakKb = StatusKb("VmHWM") - beforeMerge;

    qsizetype conflicts = 0;
    const double mergeMs = MedianMs(runs, [&] {
        const TMergeResult result = Merge(nullptr, ours, theirs);
        conflicts = result.Report.Conflicts.size();
    });
    const double intoMs = MedianMs(runs, [&] {
        TVault copy = ours;
        MergeInto(copy, theirs.Cont(), theirs.Meta());
    });

    std::printf("| %d | %.1f | %.1f | %ld | %ld | %.2f | %lld |\n", profiles, mergeMs, intoMs, vaultKb, peakKb,
                vaultKb > 0 ? double(peakKb) / double(vaultKb) : 0.0, static_cast<long long>(conflicts));
    return 0;
}
