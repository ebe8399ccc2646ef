// SPDX-License-Identifier: GPL-3.0-or-later
// Growth of the container text codec, of the strong file around it and of the
// group lookups with the size of a vault.
//
//   bench_scale [runs]
//
// Codec: vaults of 1,000, 10,000 and 100,000 profiles with four fields each in
// 1,000 groups. For each: the parse of the container text (StringToCont, the
// freeing of the container it made included) and its build (ContToString),
// medians of `runs` timed calls (default 5) after one untimed call; the
// processor time of the same calls (fastest run), which on a busy machine
// shows the cost without the waiting; and the resident memory the parsed
// container takes beside the size of its text. Each size runs in a process of
// its own, so memory freed by a smaller size cannot hide the cost of a larger
// one.
//
// Strong file: the same vaults in the strong format at the cheapest cost of
// the key derivation (timed once apart, at the default cost), through the
// open and the save of the window and kestrova-cli: open = TVaultFile::Load
// (the file read and remembered, its decryption and the parse), save =
// TVaultFile::Save (the check of the disk, the build, the encryption, the
// safe write and what it remembers). Peak is the resident memory at its
// highest during an open above the process before it, once an open of a
// small vault has brought the code in (median of `runs`, at least 3); "x
// text" is the peak over the size of the text in UTF-16, the goal is below 3.
//
// Strong file with metadata: the same vaults with a UUID, a creation and a
// modification stamp for every group and profile and a stamp for every field,
// as version 2 stores them: the size beside the same text in version 1 and in
// version 2 without metadata, and the open and the save with it
// (TVaultFile::Load and ::Save with the metadata, the cheapest cost).
//
// Vault files: the same vaults at the default cost, key derivation included:
// the window's open and save (TSession) and kestrova-cli add (open, one
// profile more, save).
//
// Lookups: 1,000, 10,000 and 100,000 groups (a tree of three levels and a
// chain as deep as a tenth of them): the list of a group and everything below
// it from the root, the path of the deepest group, a search by path, and a
// search by path when every group of the chain has the same name.
//
// Exports: vaults of ListVault (1,000 groups): the text export, the JSON and
// the CSV export, the JSON list of every profile (kestrova-cli ls --format
// json), and the import of the JSON export into an empty container.
//
// Every figure should grow about tenfold per row.

#include "BenchVault.h"
#include "core/base/Secret.h"
#include "core/format/ContCodec.h"
#include "core/format/StrongFormat.h"
#include "core/model/Records.h"
#include "core/ops/GroupLookup.h"
#include "core/ops/GroupPath.h"
#include "core/search/AccountList.h"
#include "core/session/Session.h"
#include "core/transfer/ExportData.h"
#include "core/transfer/ExportText.h"
#include "core/transfer/Import.h"
#include "core/vaultfile/ContainerFile.h"
#include "core/vaultfile/VaultFile.h"
#include "support/ContainerFiles.h"

#include <QFile>
#include <QJsonDocument>
#include <QRandomGenerator>
#include <QString>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <vector>
#include <malloc.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

volatile qsizetype Sink = 0; // keeps the timed results alive

TCont ScaleVault(int profiles, int groups)
{
    TCont cont;
    ClearCont(cont, QStringLiteral("All groups"));
    cont.DateTime = QStringLiteral("01.06.2025 09:30:00");
    AddScaleGroups(cont, groups);
    const QString captions[4] = {QStringLiteral("Login"), QStringLiteral("Password"), QStringLiteral("URL"),
                                 QStringLiteral("Note")};
    int32_t fieldId = 1;
    for (int p = 1; p <= profiles; ++p) {
        cont.Account.append(TAccount{p, 2 + p % (groups - 1), QStringLiteral("Profile %1 — сайт").arg(p), QString()});
        const QString values[4] = {
            QStringLiteral("user%1@example.org").arg(p),
            QStringLiteral("k9#Vq2!x%1Lm").arg(p * 7919),
            QStringLiteral("https://service%1.example.com/login").arg(p),
            QStringLiteral("Заметка %1").arg(p),
        };
        for (int f = 0; f < 4; ++f)
            cont.AccountData.append(TAccountData{fieldId++, p, captions[f], values[f]});
    }
    cont.AccountId = profiles;
    cont.AccountDataId = fieldId - 1;
    return cont;
}

// Metadata for every record of cont, as a vault that has been edited on two
// devices over a year would have it.
TVaultMeta ScaleMeta(const TCont &cont)
{
    QRandomGenerator random(42);
    const auto uuid = [&] {
        TUuid id;
        for (uint8_t &b : id.Bytes)
            b = static_cast<uint8_t>(random.bounded(256));
        return id;
    };
    const uint64_t devices[2] = {0x1122334455667788, 0x8877665544332211};
    const auto stamp = [&] {
        const uint64_t millis = 1735689600000 + random.bounded(365 * 24 * 3600) * uint64_t(1000);
        return TStamp{millis << 16, devices[random.bounded(2)]};
    };
    TVaultMeta meta;
    meta.VaultUuid = uuid();
    for (qsizetype i = 0; i < cont.Group.size(); ++i)
        meta.Groups.append(TRecordMeta{uuid(), stamp(), stamp()});
    for (qsizetype i = 0; i < cont.Account.size(); ++i)
        meta.Profiles.append(TProfileMeta{TRecordMeta{uuid(), stamp(), stamp()}, {}});
    for (qsizetype i = 0; i < cont.AccountData.size(); ++i)
        meta.Fields.append(stamp());
    meta.Devices = {TDevice{devices[0], stamp(), QStringLiteral("laptop")},
                    TDevice{devices[1], stamp(), QStringLiteral("desktop")}};
    return meta;
}

void MetaRow(int profiles, int runs)
{
    const TSecret password(QStringLiteral("Bench-Пароль-2025"));
    const TFileFormat format = TFileFormat::Strong(MinKdfParams);
    QTemporaryDir dir;
    const QString plainName = dir.filePath(QStringLiteral("plain.kvf"));
    const QString fileName = dir.filePath(QStringLiteral("meta.kvf"));
    TCont cont = ScaleVault(profiles, 1000);
    const double v1Size = double(StrongHeaderSize + 2 * ContToString(cont).size() + StrongTagSize);
    SaveFile(cont, password, plainName, cont.DateTime, format);
    TVaultMeta meta = ScaleMeta(cont);
    {
        TVaultFile vault;
        vault.Lock(fileName);
        vault.Save(cont, meta, password, cont.DateTime, format, 0);
    }
    TCont opened;
    TVaultMeta openedMeta;
    const double openMs = MedianMs(runs, [&] {
        TVaultFile vault;
        vault.Lock(fileName);
        if (!vault.Load(opened, openedMeta, password))
            std::_Exit(1);
        Sink = Sink + openedMeta.Fields.size();
    });
    TVaultFile vault;
    vault.Lock(fileName);
    if (!vault.Load(opened, openedMeta, password))
        std::_Exit(1);
    const double saveMs = MedianMs(runs, [&] { vault.Save(opened, openedMeta, password, opened.DateTime, format, 0); });
    std::printf("%9d %9.1f %9.1f %9.1f %9.1f %9.1f\n", profiles, v1Size / MiB,
                double(ReadContainerFile(plainName).size()) / MiB, double(ReadContainerFile(fileName).size()) / MiB,
                openMs, saveMs);
    std::fflush(stdout);
}

// Starts the high-water mark of the resident memory afresh from the present.
bool ResetPeak()
{
    QFile clearRefs(QStringLiteral("/proc/self/clear_refs"));
    return clearRefs.open(QIODevice::WriteOnly) && clearRefs.write("5") == 1;
}

// The fastest processor time of `runs` calls after one untimed call.
double FastestCpuMs(int runs, const std::function<void()> &call)
{
    call();
    double fastest = 0;
    for (int i = 0; i < runs; ++i) {
        const double start = CpuMs();
        call();
        const double spent = CpuMs() - start;
        fastest = i == 0 ? spent : std::min(fastest, spent);
    }
    return fastest;
}

double MiBOf(double kb)
{
    return kb / 1024;
}

void CodecRow(int profiles, int runs)
{
    QString text = ContToString(ScaleVault(profiles, 1000));
    // The vault that made the text is gone; give its memory back, so that
    // the parse below has to take its own.
    malloc_trim(0);
    const long before = RssKb();
    {
        TCont parsed;
        StringToCont(text, parsed);
        const long containerKb = RssKb() - before;
        const double textKb = double(text.size()) * sizeof(char16_t) / 1024;

        const auto parse = [&] {
            TCont cont;
            StringToCont(text, cont);
            Sink = Sink + cont.AccountData.size();
        };
        const auto build = [&] { Sink = Sink + ContToString(parsed).size(); };
        const double parseMs = MedianMs(runs, parse);
        const double buildMs = MedianMs(runs, build);
        const double cpuMs = FastestCpuMs(runs, parse) + FastestCpuMs(runs, build);
        std::printf("%9d %11lld %9.1f %9.1f %9.1f %11.1f %9.1f %13.1f %7.2f\n", profiles,
                    static_cast<long long>(text.size()), MiBOf(textKb), parseMs, buildMs, parseMs + buildMs, cpuMs,
                    MiBOf(double(containerKb)), double(containerKb) / textKb);
    }
    std::fflush(stdout);
}

void StrongRow(int profiles, int runs)
{
    const TSecret password(QStringLiteral("Bench-Пароль-2025"));
    const TFileFormat format = TFileFormat::Strong(MinKdfParams);
    QTemporaryDir dir;
    const QString fileName = dir.filePath(QStringLiteral("scale.kvf"));
    double textKb = 0;
    {
        TCont cont = ScaleVault(profiles, 1000);
        textKb = double(ContToString(cont).size()) * sizeof(char16_t) / 1024;
        SaveFile(cont, password, fileName, cont.DateTime, format);
    }
    // An open of a small vault first brings the code of an open into memory,
    // so that the peak below counts the data and not the program.
    {
        const QString warmUpName = dir.filePath(QStringLiteral("small.kvf"));
        TCont small = ScaleVault(10, 5);
        SaveFile(small, password, warmUpName, small.DateTime, format);
        TVaultFile vault;
        vault.Lock(warmUpName);
        if (!vault.Load(small, password))
            std::_Exit(1);
    }
    malloc_trim(0);

    // The peak of an open as the window and kestrova-cli make it: the file
    // read, remembered, decrypted and parsed (the key derivation at the
    // cheapest cost), each time with the memory of the one before given back;
    // the median of several, as one reading of a small vault varies by some
    // tens of KiB.
    bool peakKnown = true;
    std::vector<long> peaks;
    for (int i = 0; i < std::max(runs, 3); ++i) {
        malloc_trim(0);
        peakKnown = peakKnown && ResetPeak();
        const long before = RssKb();
        {
            TCont opened;
            TVaultFile vault;
            vault.Lock(fileName);
            if (!vault.Load(opened, password))
                std::_Exit(1);
            peaks.push_back(StatusKb("VmHWM") - before);
        }
    }
    std::sort(peaks.begin(), peaks.end());
    const long peakKb = peaks[peaks.size() / 2];

    // The open and the save of the window and of kestrova-cli, key
    // derivation at the cheapest cost: TVaultFile::Load (read, remember,
    // decrypt, parse) and TVaultFile::Save (check the disk, build, encrypt,
    // write safely, remember).
    TCont cont;
    const double openMs = MedianMs(runs, [&] {
        TVaultFile opened;
        opened.Lock(fileName);
        if (!opened.Load(cont, password))
            std::_Exit(1);
        Sink = Sink + cont.AccountData.size();
    });
    TVaultFile vault;
    vault.Lock(fileName);
    const double saveMs = MedianMs(runs, [&] { vault.Save(cont, password, cont.DateTime, format, 0); });
    const qsizetype fileSize = ReadContainerFile(fileName).size();
    std::printf("%9d %9.1f %9.1f %9.1f %11.1f", profiles, double(fileSize) / MiB, openMs, saveMs, openMs + saveMs);
    if (peakKnown)
        std::printf(" %9.1f %7.2f\n", MiBOf(double(peakKb)), double(peakKb) / textKb);
    else
        std::printf(" %9s %7s\n", "-", "-");
    std::fflush(stdout);
}

// The same vaults at the default cost of the key derivation, through the
// paths the user waits on: the open of the window (TSession::OpenFile), its
// save (TSession::CheckDisk, then TSession::Save, as SavePassFile does) and
// kestrova-cli add (a TVaultFile of its own: Lock, Load, one profile more,
// Save, which checks the disk first).
void VaultRow(int profiles, int runs)
{
    const TSecret password(QStringLiteral("Bench-Пароль-2025"));
    const TFileFormat format = TFileFormat::Strong(NewVaultKdfParams());
    QTemporaryDir dir;
    const QString fileName = dir.filePath(QStringLiteral("vault.kvf"));
    {
        TCont cont = ScaleVault(profiles, 1000);
        SaveFile(cont, password, fileName, cont.DateTime, format);
    }
    TSession session;
    const double openMs = MedianMs(runs, [&] {
        if (!session.OpenFile(fileName, password.Clone()))
            std::_Exit(1);
    });
    const double saveMs = MedianMs(runs, [&] {
        if (session.CheckDisk() != TDiskState::Unchanged)
            std::_Exit(1);
        session.Save();
    });
    session.CloseFile();
    int32_t added = 0;
    const double addMs = MedianMs(runs, [&] {
        TVaultFile vault;
        vault.Lock(fileName);
        TCont cont;
        if (!vault.Load(cont, password))
            std::_Exit(1);
        ++added;
        cont.Account.append(TAccount{++cont.AccountId, 2, QStringLiteral("Added %1").arg(added), QString()});
        vault.Save(cont, password, cont.DateTime, format, 0);
    });
    std::printf("%9d %9.1f %9.1f %9.1f\n", profiles, openMs, saveMs, addMs);
    std::fflush(stdout);
}

void KdfRow()
{
    const TSecret password(QStringLiteral("Bench-Пароль-2025"));
    const TStrongHeader header = NewStrongHeader(NewVaultKdfParams());
    const auto start = std::chrono::steady_clock::now();
    const TLockedBytes key = DeriveStrongKey(password, header);
    const auto stop = std::chrono::steady_clock::now();
    std::printf("Key derivation apart, once per open (saves reuse the key): Argon2id, %u passes over %llu MiB in %u "
                "lanes, %.0f ms\n",
                header.Params.OpsLimit, static_cast<unsigned long long>(header.Params.MemLimit / MiB),
                header.Params.Lanes, std::chrono::duration<double, std::milli>(stop - start).count());
    std::fflush(stdout);
}

void LookupRow(int groups, int runs)
{
    TCont cont;
    ClearCont(cont, QStringLiteral("All groups"));
    AddScaleGroups(cont, groups - groups / 10);
    // A chain below the last group, a tenth of the groups deep.
    const int32_t chainTop = cont.Group.last().Id;
    for (int32_t id = chainTop + 1; id <= chainTop + groups / 10; ++id)
        cont.Group.append(TGroup{id, id - 1, QStringLiteral("g%1").arg(id), QString(), false});
    const int32_t deepest = cont.Group.last().Id;
    const QString typed = GetGroupFullName(cont, chainTop + 1);

    const double subMs = MedianMs(runs, [&] { Sink = Sink + GetSubGroupIds(cont, RootGroupId).size(); });
    const double pathMs = MedianMs(runs, [&] { Sink = Sink + GetGroupFullName(cont, deepest).size(); });
    const double findMs = MedianMs(runs, [&] { Sink = Sink + FindGroupsByPath(cont, typed).size(); });
    // The chain once more with one name throughout: every group of it ends
    // the typed path with its own name.
    for (qsizetype i = cont.Group.size() - groups / 10; i < cont.Group.size(); ++i)
        cont.Group[i].Name = QStringLiteral("a");
    const double sameMs = MedianMs(runs, [&] { Sink = Sink + FindGroupsByPath(cont, QStringLiteral("a / a")).size(); });
    std::printf("%9lld %13.2f %13.2f %13.2f %13.2f\n", static_cast<long long>(cont.Group.size()), subMs, pathMs, findMs,
                sameMs);
    std::fflush(stdout);
}

// The exports of a vault of ListVault and the import of its JSON export into
// an empty container, each "wall (processor)".
void ExportRow(int profiles, int runs)
{
    const TCont cont = ListVault(profiles, 1000);
    const QList<TAccountRow> rows = BuildAccountRows(cont, RootGroupId);
    QList<int32_t> ids;
    for (const TAccountRow &row : rows)
        ids.append(row.Id);
    const QByteArray json = QJsonDocument(ContJson(cont)).toJson();
    const TImportData data = ReadImport(json, TImportFormat::Kestrova, QStringLiteral("en"));

    const TTiming text = MedianTiming(
        runs, [&] { Sink = Sink + ExportContText(cont, QStringLiteral("Group"), QStringLiteral("Account")).size(); });
    const TTiming asJson = MedianTiming(runs, [&] { Sink = Sink + QJsonDocument(ContJson(cont)).toJson().size(); });
    const TTiming csv = MedianTiming(runs, [&] { Sink = Sink + ContCsv(cont).size(); });
    const TTiming list = MedianTiming(runs, [&] { Sink = Sink + ProfileListJson(cont, ids).size(); });
    const TTiming import = MedianTiming(runs, [&] {
        TVault into(QStringLiteral("All groups"));
        Sink = Sink + ApplyImport(into, data, 0, QStringLiteral("en")).Profiles;
    });
    std::printf("%9d", profiles);
    for (const TTiming &t : {text, asJson, csv, list, import}) {
        char cell[40];
        std::snprintf(cell, sizeof cell, "%.1f (%.1f)", t.Wall, t.Cpu);
        std::printf(" %17s", cell);
    }
    std::printf("\n");
    std::fflush(stdout);
}

// Runs one row in a child process.
template <typename Row> void InChild(Row row)
{
    std::fflush(stdout);
    const pid_t pid = fork();
    if (pid == 0) {
        row();
        std::_Exit(0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        std::fprintf(stderr, "a row failed\n");
}

} // namespace

int main(int argc, char **argv)
{
    const int runs = argc > 1 ? std::max(std::atoi(argv[1]), 1) : 5;
    EnsureSodium();
    std::printf("Container text, 4 fields per profile, 1,000 groups; median of %d runs, processor time the fastest\n",
                runs);
    std::printf("%9s %11s %9s %9s %9s %11s %9s %13s %7s\n", "profiles", "text units", "text MiB", "parse ms",
                "build ms", "parse+build", "cpu ms", "container MiB", "x text");
    for (const int profiles : {1000, 10000, 100000})
        InChild([&] { CodecRow(profiles, runs); });
    std::printf("\nStrong file, the same vaults; median of %d runs\n", runs);
    InChild([] { KdfRow(); });
    std::printf("%9s %9s %9s %9s %11s %9s %7s\n", "profiles", "file MiB", "open ms", "save ms", "open+save", "peak MiB",
                "x text");
    for (const int profiles : {1000, 10000, 100000})
        InChild([&] { StrongRow(profiles, runs); });
    std::printf("\nStrong file with metadata for every record; median of %d runs\n", runs);
    std::printf("%9s %9s %9s %9s %9s %9s\n", "profiles", "v1 MiB", "v2 MiB", "+meta MiB", "open ms", "save ms");
    for (const int profiles : {1000, 10000, 100000})
        InChild([&] { MetaRow(profiles, runs); });
    std::printf("\nVault files at the default cost (%u passes, %llu MiB); median of %d runs\n",
                DefaultKdfParams.OpsLimit, static_cast<unsigned long long>(DefaultKdfParams.MemLimit / MiB), runs);
    std::printf("%9s %9s %9s %9s\n", "profiles", "open ms", "save ms", "add ms");
    for (const int profiles : {1000, 10000, 100000})
        InChild([&] { VaultRow(profiles, runs); });
    std::printf("\nGroup lookups; median of %d runs\n", runs);
    std::printf("%9s %13s %13s %13s %13s\n", "groups", "subgroups ms", "deep path ms", "find path ms", "find a/a ms");
    for (const int groups : {1000, 10000, 100000})
        InChild([&] { LookupRow(groups, runs); });
    std::printf("\nExports and import, 4 fields and a note per profile, 1,000 groups; ms, median of %d runs, wall "
                "(processor)\n",
                runs);
    std::printf("%9s %17s %17s %17s %17s %17s\n", "profiles", "text", "JSON", "CSV", "list as JSON", "import of JSON");
    for (const int profiles : {1000, 10000, 100000})
        InChild([&] { ExportRow(profiles, runs); });
    return 0;
}
