// SPDX-License-Identifier: GPL-3.0-or-later
// What an unlock costs, as a markdown table (bench/unlock.sh runs it):
//
//   bench_unlock [runs, default 5]
//
// Key derivation: Argon2id at the default cost of a new vault (3 passes over
// 256 MiB) in one lane and in the lanes of a new vault (min(4, cores)), and at
// the cost the calibration picks on this machine (CalibrateKdf over
// NewVaultKdfRange, timed once), each the median of `runs` derivations.
//
// The open: vaults of 1,000 and 100,000 profiles (ListVault, 1,000 groups)
// written the way the window makes a new vault (TSession::Create) at the
// default cost in the lanes of a new vault. "open" is TSession::OpenFile in a
// new session each run (the lock, the read, the derivation, the decryption,
// the unpacking and the parse: what kestrova-cli does); "open, key first" is
// what the window does, the key derived from the header on its own and then
// TSession::OpenFile with it; "open with the key at hand" is TSession::OpenFile
// with a key derived before the runs, the open beyond the derivation. The
// floor is the sum of the parts timed one by
// one: the derivation, the read of the file (ReadContainerBytes), the
// decryption (DecryptStrongText with the key), the unpacking
// (UnpackStrongPayload) and the parse (StringToCont). The peak is the resident
// memory at its highest during one open above the process before it (a small
// vault opened first brings the code in), in a process of its own per size;
// the Argon2id buffer alone is 256 MiB.

#include "BenchVault.h"
#include "core/base/Secret.h"
#include "core/format/ContCodec.h"
#include "core/format/KdfCalibration.h"
#include "core/format/StrongFormat.h"
#include "core/format/StrongKey.h"
#include "core/format/StrongPayload.h"
#include "core/model/Records.h"
#include "core/session/Session.h"
#include "core/vaultfile/ContainerFile.h"
#include "support/TestFiles.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

namespace {

const char Stamp[] = "01.01.2025 12:00:00";

TSecret Password()
{
    return TSecret(QStringLiteral("Bench-Пароль-2025"));
}

[[noreturn]] void Fail(const char *what)
{
    std::fprintf(stderr, "bench_unlock: %s\n", what);
    std::_Exit(3);
}

void ResetPeak()
{
    QFile clearRefs(QStringLiteral("/proc/self/clear_refs"));
    if (!clearRefs.open(QIODevice::WriteOnly) || clearRefs.write("5") != 1)
        Fail("the peak of the resident memory cannot be reset (/proc/self/clear_refs)");
}

// Runs part in a child process; what it writes to its pipe ("key\tvalue"
// lines) lands in cells.
void InChild(std::map<std::string, std::string> &cells, const std::function<void(FILE *)> &part)
{
    int fds[2];
    if (pipe(fds) != 0)
        Fail("no pipe");
    std::fflush(stdout);
    const pid_t pid = fork();
    if (pid < 0)
        Fail("no fork");
    if (pid == 0) {
        ::close(fds[0]);
        FILE *out = fdopen(fds[1], "w");
        part(out);
        std::fclose(out);
        std::_Exit(0);
    }
    ::close(fds[1]);
    FILE *in = fdopen(fds[0], "r");
    char line[512];
    while (std::fgets(line, sizeof line, in)) {
        std::string text(line);
        if (!text.empty() && text.back() == '\n')
            text.pop_back();
        const size_t tab = text.find('\t');
        if (tab != std::string::npos)
            cells[text.substr(0, tab)] = text.substr(tab + 1);
    }
    std::fclose(in);
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        Fail("a part failed");
}

void Put(FILE *out, const std::string &key, const QString &value)
{
    std::fprintf(out, "%s\t%s\n", key.c_str(), value.toUtf8().constData());
    std::fflush(out);
}

QString Ms(double ms)
{
    return QString::number(ms, 'f', 0);
}

QString Cost(const TKdfParams &p)
{
    return QStringLiteral("%1 × %2 MiB, %3 lanes").arg(p.OpsLimit).arg(p.MemLimit / MiB).arg(p.Lanes);
}

void MakeFile(const QString &fileName, int profiles, const TKdfParams &kdf)
{
    TSession session;
    session.SetCurDateTime(QString::fromLatin1(Stamp));
    session.Open(ListVault(profiles, 1000), QString(), TSecret(), TFileFormat());
    if (!session.Create(fileName, Password(), TFileFormat::Strong(kdf)).isEmpty())
        Fail("the new file was not written whole");
}

void KdfPart(FILE *out, int runs)
{
    EnsureSodium();
    const TKdfParams lanes = NewVaultKdfParams();
    TKdfParams one = lanes;
    one.Lanes = 1;
    for (const auto &[key, params] : {std::pair{"kdf 1", one}, std::pair{"kdf n", lanes}}) {
        const TStrongHeader header = NewStrongHeader(params);
        Put(out, key, Ms(MedianMs(runs, [&] { DeriveStrongKey(Password(), header); })));
        Put(out, std::string(key) + " cost", Cost(params));
    }
    const TKdfParams calibrated = CalibrateKdf(NewVaultKdfRange(), &TimeKdf);
    const TStrongHeader header = NewStrongHeader(calibrated);
    Put(out, "kdf cal", Ms(MedianMs(runs, [&] { DeriveStrongKey(Password(), header); })));
    Put(out, "kdf cal cost", Cost(calibrated));
}

void OpenPart(FILE *out, const std::string &size, const QString &fileName, const QString &warmUp, int runs)
{
    EnsureSodium();
    {
        TSession warm;
        if (!warm.OpenFile(warmUp, Password()))
            Fail("the small vault does not open");
    }
    // The peak first, in a process that has opened nothing large yet.
    {
        const long before = RssKb();
        ResetPeak();
        TSession session;
        if (!session.OpenFile(fileName, Password()))
            Fail("the vault does not open");
        Put(out, size + " peak", QString::number(double(StatusKb("VmHWM") - before) / 1024, 'f', 1));
    }
    Put(out, size + " open", Ms(MedianMs(runs, [&] {
            TSession session;
            if (!session.OpenFile(fileName, Password()))
                Fail("the vault does not open");
        })));
    const TStrongHeader header = ReadStrongHeader(LookAtFile(fileName).Head);
    Put(out, size + " open key first", Ms(MedianMs(runs, [&] {
            TStrongKey key = TStrongKey::Derive(Password(), header);
            TSession session;
            if (!session.OpenFile(fileName, Password(), nullptr, std::move(key)))
                Fail("the vault does not open");
        })));
    const TStrongKey derived = TStrongKey::Derive(Password(), header);
    Put(out, size + " open with key",
        QString::number(MedianMs(runs,
                                 [&] {
                                     TSession session;
                                     if (!session.OpenFile(fileName, Password(), nullptr, derived.Clone()))
                                         Fail("the vault does not open");
                                 }),
                        'f', 1));

    const double kdf = MedianMs(runs, [&] { DeriveStrongKey(Password(), header); });
    const double read = MedianMs(runs, [&] { ReadContainerBytes(fileName); });
    const TLockedBytes key = DeriveStrongKey(Password(), header);
    std::vector<double> decrypts;
    for (int i = 0; i <= runs; ++i) {
        TContainerBytes bytes = ReadContainerBytes(fileName);
        const auto start = std::chrono::steady_clock::now();
        const std::optional<TLockedBytes> sealed = DecryptStrongText(bytes.Head(), bytes.TakeBody(), key);
        const auto stop = std::chrono::steady_clock::now();
        if (!sealed)
            Fail("the vault does not decrypt");
        if (i > 0)
            decrypts.push_back(std::chrono::duration<double, std::milli>(stop - start).count());
    }
    std::sort(decrypts.begin(), decrypts.end());
    const double decrypt = decrypts[decrypts.size() / 2];
    TContainerBytes bytes = ReadContainerBytes(fileName);
    const std::optional<TLockedBytes> sealed = DecryptStrongText(bytes.Head(), bytes.TakeBody(), key);
    const double unpack = MedianMs(runs, [&] { UnpackStrongPayload(*sealed); });
    const TUnpackedPayload payload = UnpackStrongPayload(*sealed);
    const double parse = MedianMs(runs, [&] {
        TCont cont;
        StringToCont(payload.Text(), cont);
    });
    Put(out, size + " kdf", Ms(kdf));
    Put(out, size + " read", QString::number(read, 'f', 1));
    Put(out, size + " decrypt", QString::number(decrypt, 'f', 1));
    Put(out, size + " unpack", QString::number(unpack, 'f', 1));
    Put(out, size + " parse", QString::number(parse, 'f', 1));
    Put(out, size + " floor", Ms(kdf + read + decrypt + unpack + parse));
    Put(out, size + " beyond", QString::number(read + decrypt + unpack + parse, 'f', 1));
    Put(out, size + " file", QString::number(double(QFile(fileName).size()) / MiB, 'f', 2));
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(std::atoi(argv[1]), 1) : 5;
    QTemporaryDir dir;
    const QString warmUp = dir.filePath(QStringLiteral("warm.kvf"));
    std::map<std::string, std::string> cells;
    const std::vector<std::pair<std::string, int>> sizes{{"1000", 1000}, {"100000", 100000}};
    InChild(cells, [&](FILE *) {
        EnsureSodium();
        MakeFile(warmUp, 10, NewVaultKdfParams());
        for (const auto &[name, profiles] : sizes)
            MakeFile(dir.filePath(QString::fromStdString(name) + QStringLiteral(".kvf")), profiles,
                     NewVaultKdfParams());
    });
    InChild(cells, [&](FILE *out) { KdfPart(out, runs); });
    for (const auto &[name, profiles] : sizes) {
        const QString fileName = dir.filePath(QString::fromStdString(name) + QStringLiteral(".kvf"));
        InChild(cells, [&, name = name](FILE *out) { OpenPart(out, name, fileName, warmUp, runs); });
    }

    auto cell = [&](const std::string &key) { return cells.count(key) ? cells[key] : std::string("?"); };
    std::printf("Median of %d runs, ms unless told; the default cost is %u passes over %llu MiB.\n\n", runs,
                DefaultKdfParams.OpsLimit, static_cast<unsigned long long>(DefaultKdfParams.MemLimit / MiB));
    std::printf("| Key derivation | cost | ms |\n|---|---|---:|\n");
    std::printf("| default, one lane | %s | %s |\n", cell("kdf 1 cost").c_str(), cell("kdf 1").c_str());
    std::printf("| default, a new vault's lanes | %s | %s |\n", cell("kdf n cost").c_str(), cell("kdf n").c_str());
    std::printf("| calibrated here | %s | %s |\n\n", cell("kdf cal cost").c_str(), cell("kdf cal").c_str());
    std::printf("| The open, default cost, a new vault's lanes | 1000 | 100000 |\n|---|---:|---:|\n");
    const std::vector<std::pair<std::string, std::string>> rows{
        {"file, MiB", "file"},
        {"open (TSession::OpenFile, key derived inside)", "open"},
        {"open, key derived first (the window)", "open key first"},
        {"floor: key derivation", "kdf"},
        {"floor: read", "read"},
        {"floor: decryption", "decrypt"},
        {"floor: unpacking", "unpack"},
        {"floor: parse", "parse"},
        {"floor, in all", "floor"},
        {"floor beyond the key derivation", "beyond"},
        {"open with the key at hand (beyond the key derivation)", "open with key"},
        {"peak resident memory while opening, MiB", "peak"},
    };
    for (const auto &[label, key] : rows) {
        std::printf("| %s |", label.c_str());
        for (const auto &size : sizes)
            std::printf(" %s |", cell(size.first + " " + key).c_str());
        std::printf("\n");
    }
    std::printf("| open / floor |");
    for (const auto &size : sizes) {
        const double open = std::atof(cell(size.first + " open").c_str());
        const double floor = std::atof(cell(size.first + " floor").c_str());
        std::printf(" %.2f× |", floor > 0 ? open / floor : 0.0);
    }
    std::printf("\n| open with the key at hand / floor beyond the key derivation |");
    for (const auto &size : sizes) {
        const double open = std::atof(cell(size.first + " open with key").c_str());
        const double floor = std::atof(cell(size.first + " beyond").c_str());
        std::printf(" %.2f× |", floor > 0 ? open / floor : 0.0);
    }
    std::printf("\n");
    return 0;
}
