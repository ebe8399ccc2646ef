// SPDX-License-Identifier: GPL-3.0-or-later
// Timing of the strong format's key derivation (Argon2id) over a grid of
// costs, to tune DefaultKdfParams to about half a second on this machine.
//
//   bench_kdf [runs [passes MiB]]
//
// Every figure is the fastest and the median of `runs` derivations (default 7):
// on a shared machine the fastest is the cost itself, the rest is waiting. The
// processor time of the thread is shown beside: Argon2id runs on one thread,
// so on an idle machine the wall time comes close to it.
// With passes and MiB only that one cost is timed.

#include "core/base/Secret.h"
#include "core/format/StrongFormat.h"

#include <QString>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <vector>

namespace {

struct TTimes
{
    double Fastest = 0;
    double Median = 0;
    double FastestCpu = 0;
};

double ThreadCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1000.0 + static_cast<double>(t.tv_nsec) / 1e6;
}

TTimes Time(const TKdfParams &params, int runs)
{
    const TSecret password(QStringLiteral("Bench-Пароль-2025"));
    const TStrongHeader header = NewStrongHeader(params);
    std::vector<double> times;
    std::vector<double> cpu;
    for (int i = 0; i < runs; ++i) {
        const double cpuStart = ThreadCpuMs();
        const auto start = std::chrono::steady_clock::now();
        const TLockedBytes key = DeriveStrongKey(password, header);
        const auto stop = std::chrono::steady_clock::now();
        cpu.push_back(ThreadCpuMs() - cpuStart);
        times.push_back(std::chrono::duration<double, std::milli>(stop - start).count());
    }
    std::sort(times.begin(), times.end());
    return {times.front(), times[times.size() / 2], *std::min_element(cpu.begin(), cpu.end())};
}

} // namespace

int main(int argc, char **argv)
{
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
    std::vector<TKdfParams> grid;
    if (argc > 3) {
        grid.push_back(
            TKdfParams{static_cast<uint32_t>(std::atoi(argv[2])), static_cast<uint64_t>(std::atoll(argv[3])) * MiB});
    } else {
        for (const uint64_t mib : {64, 128, 256, 512}) {
            for (const uint32_t ops : {1u, 2u, 3u, 4u})
                grid.push_back(TKdfParams{ops, mib * MiB});
        }
    }
    std::printf("Argon2id, fastest and median of %d runs\n\n", runs);
    std::printf("  passes  memory MiB   fastest ms   median ms   fastest cpu ms\n");
    for (const TKdfParams &params : grid) {
        CheckKdfParams(params);
        const TTimes t = Time(params, runs);
        std::printf("  %6u  %10llu   %10.1f   %9.1f   %14.1f%s\n", params.OpsLimit,
                    static_cast<unsigned long long>(params.MemLimit / MiB), t.Fastest, t.Median, t.FastestCpu,
                    params == DefaultKdfParams ? "   <- default" : "");
    }
    return 0;
}
