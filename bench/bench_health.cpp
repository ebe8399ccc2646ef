// SPDX-License-Identifier: GPL-3.0-or-later
// Timing of the health report of the passwords and of the lookup in a list of
// breached password hashes.
//
//   bench_health [profiles] [hash lines] [folder]
//
// The report runs over a vault of `profiles` profiles (default 100,000), each
// with a login, an address and (most of them) a password: random ones of 10
// to 20 characters, some shared by several profiles, some common words with
// digits, and some profiles without one. Its figure is the median of 5 runs
// (wall time, and in brackets the processor time of the calling thread; the
// rating runs on up to eight threads), beside the rating of the same distinct
// passwords on one thread. Goal: under 2 s without the breach check.
//
// The breach list is a sorted file of `hash lines` (default 10,000,000, about
// 470 MB) "HASH:COUNT" lines ended by CR LF, as the published list is, written
// into `folder` (default the system's temporary folder) and removed at the
// end. 20,000 lookups, half of hashes the file holds, are timed twice: with
// the file in the page cache, and after its pages were dropped from it
// (posix_fadvise) before every 100 lookups, which is the disk's share. Goal:
// under 1 ms a password. Then the report with the breach check.

#include "BenchVault.h"
#include "core/model/Records.h"
#include "core/ops/BreachList.h"
#include "core/ops/HealthReport.h"
#include "core/ops/PasswordStrength.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QRandomGenerator>
#include <QSet>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace {

volatile qint64 Sink = 0; // keeps the timed results alive

QString RandomPassword(QRandomGenerator &random)
{
    static const QString chars =
        QStringLiteral("abcdefghijkmnopqrstuvwxyzABCDEFGHJKLMNPQRSTUVWXYZ23456789!@#$%^&*()-_=+");
    QString password;
    const int length = 10 + int(random.bounded(11));
    for (int i = 0; i < length; ++i)
        password += chars[qsizetype(random.bounded(uint(chars.size())))];
    return password;
}

// Profiles in 1,000 groups: 80 % with a random password, 8 % sharing one of
// 1,000 passwords, 7 % with a common word and digits, 5 % without one.
TCont HealthVault(int profiles)
{
    QRandomGenerator random(20260315);
    static const char *words[] = {"password", "dragon", "monkey", "qwerty", "sunshine", "princess", "football"};
    QList<QString> shared;
    for (int i = 0; i < 1000; ++i)
        shared.append(RandomPassword(random));
    TCont cont;
    ClearCont(cont, QStringLiteral("All groups"));
    for (int32_t g = 2; g <= 1001; ++g)
        cont.Group.append(TGroup{g, RootGroupId, QStringLiteral("Group %1").arg(g), QString(), false});
    int32_t field = 0;
    for (int32_t id = 1; id <= profiles; ++id) {
        cont.Account.append(TAccount{id, 2 + id % 1000, QStringLiteral("Profile %1").arg(id), QString()});
        cont.AccountData.append(TAccountData{++field, id, QStringLiteral("Login"), QStringLiteral("user%1").arg(id)});
        cont.AccountData.append(
            TAccountData{++field, id, QStringLiteral("URL"), QStringLiteral("https://site%1.example").arg(id)});
        const quint32 kind = random.bounded(100u);
        if (kind < 5)
            continue;
        QString password;
        if (kind < 85)
            password = RandomPassword(random);
        else if (kind < 93)
            password = shared[qsizetype(random.bounded(1000u))];
        else
            password = QString::fromLatin1(words[random.bounded(7u)]) + QString::number(random.bounded(10000u));
        cont.AccountData.append(TAccountData{++field, id, QStringLiteral("Password"), password});
    }
    cont.AccountId = profiles;
    cont.AccountDataId = field;
    return cont;
}

// Writes the sorted list of lines random hashes, plus the hashes of holds,
// to path; false when it cannot be written.
bool WriteHashList(const QString &path, qint64 lines, const std::vector<TSha1> &holds)
{
    std::vector<TSha1> hashes(static_cast<size_t>(lines));
    QRandomGenerator random(1);
    for (TSha1 &h : hashes)
        random.fillRange(reinterpret_cast<quint32 *>(h.data()), 5);
    std::copy(holds.begin(), holds.end(), hashes.begin());
    std::sort(hashes.begin(), hashes.end());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    QByteArray chunk;
    for (size_t i = 0; i < hashes.size(); ++i) {
        chunk += Sha1Hex(hashes[i]).toLatin1();
        chunk += ':';
        chunk += QByteArray::number(1 + qint64(i % 5000));
        chunk += "\r\n";
        if (chunk.size() > (1 << 20)) {
            if (file.write(chunk) != chunk.size())
                return false;
            chunk.clear();
        }
    }
    return file.write(chunk) == chunk.size() && file.flush();
}

double Ms(std::chrono::steady_clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

} // namespace

int main(int argc, char **argv)
{
    const int profiles = argc > 1 ? std::max(1, std::atoi(argv[1])) : 100000;
    const qint64 lines = argc > 2 ? std::max(1LL, std::atoll(argv[2])) : 10000000;
    const QString folder = argc > 3 ? QString::fromLocal8Bit(argv[3]) : QDir::tempPath();

    const TCont cont = HealthVault(profiles);
    std::printf("Vault: %lld profiles, %lld fields; %u processors\n", static_cast<long long>(cont.Account.size()),
                static_cast<long long>(cont.AccountData.size()), std::thread::hardware_concurrency());

    THealthReport report;
    const TTiming whole = MedianTiming(5, [&] { report = BuildHealthReport(cont, THealthInput{}); });
    std::printf("Report: weak %lld, reused %lld, without a password %lld\n", static_cast<long long>(report.Weak.size()),
                static_cast<long long>(report.Reused.size()), static_cast<long long>(report.NoPassword.size()));
    std::printf("  the report, median of 5:             %9.1f ms (%.1f ms this thread)   goal < 2000 ms: %s\n",
                whole.Wall, whole.Cpu, whole.Wall < 2000 ? "met" : "MISSED");

    QSet<QString> distinct;
    for (const TAccountData &d : cont.AccountData) {
        if (d.Caption == u"Password")
            distinct.insert(d.Text);
    }
    const auto rateStart = std::chrono::steady_clock::now();
    for (const QString &p : distinct)
        Sink = Sink + RatePassword(p).Score;
    std::printf("  rating the %lld distinct ones, 1 thread: %9.1f ms\n", static_cast<long long>(distinct.size()),
                Ms(std::chrono::steady_clock::now() - rateStart));

    // The passwords to look up: the list holds every other one.
    std::vector<QString> lookups;
    for (const QString &p : distinct) {
        lookups.push_back(p);
        if (lookups.size() == 20000)
            break;
    }
    std::vector<TSha1> holds;
    for (size_t i = 0; i < lookups.size(); i += 2)
        holds.push_back(PasswordSha1(lookups[i]));
    const QString path = QDir(folder).filePath(QStringLiteral("bench_health_hashes.txt"));
    const auto writeStart = std::chrono::steady_clock::now();
    if (!WriteHashList(path, std::max<qint64>(lines, qint64(holds.size())), holds)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return 1;
    }
    std::printf("\nBreach list: %lld lines, %.0f MB, written in %.1f s\n", static_cast<long long>(lines),
                double(QFile(path).size()) / 1e6, Ms(std::chrono::steady_clock::now() - writeStart) / 1000);

    int status = 0;
    {
        const TBreachList list(path);
        auto pass = [&](bool dropCache) {
            const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
            const qint64 readsBefore = list.Reads();
            qint64 found = 0;
            double total = 0;
            double worst = 0;
            for (size_t i = 0; i < lookups.size(); ++i) {
                if (dropCache && i % 100 == 0)
                    ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
                const TSha1 hash = PasswordSha1(lookups[i]);
                const auto start = std::chrono::steady_clock::now();
                found += list.Count(hash) > 0 ? 1 : 0;
                const double ms = Ms(std::chrono::steady_clock::now() - start);
                total += ms;
                worst = std::max(worst, ms);
            }
            ::close(fd);
            const double mean = total / double(lookups.size());
            std::printf("  %-34s %7.4f ms a password (worst %.3f), %.1f reads each, found %lld of %zu; goal < 1 ms: "
                        "%s\n",
                        dropCache ? "lookups, cache dropped each 100:" : "lookups, file in the page cache:", mean,
                        worst, double(list.Reads() - readsBefore) / double(lookups.size()),
                        static_cast<long long>(found), lookups.size(), mean < 1 ? "met" : "MISSED");
            if (found != qint64(holds.size()))
                status = 1;
        };
        pass(false);
        pass(true);

        THealthInput input;
        input.Breaches = &list;
        const TTiming checked = MedianTiming(3, [&] { report = BuildHealthReport(cont, input); });
        std::printf("  the report with the breach check:     %9.1f ms, breached %lld\n", checked.Wall,
                    static_cast<long long>(report.Breached.size()));
    }
    QFile::remove(path);
    if (status != 0)
        std::fprintf(stderr, "a lookup missed a hash the list holds\n");
    return status;
}
