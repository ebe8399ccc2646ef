// SPDX-License-Identifier: GPL-3.0-or-later
// Writes a vault of the profile list's benchmarks (ListVault: four fields and
// a note per profile in 1,000 groups; with no profiles, an empty container)
// in the strong format at the cheapest cost of the key derivation, so that
// what a command spends beside the derivation can be timed. bench/cli_list.sh
// lists it with kestrova-cli.
//
//   make_list_vault FILE PASSWORD PROFILES

#include "BenchVault.h"
#include "core/base/Errors.h"
#include "core/base/Secret.h"
#include "core/format/StrongFormat.h"
#include "core/model/Records.h"
#include "core/vaultfile/ContainerFile.h"
#include "support/ContainerFiles.h"

#include <QString>

#include <cstdio>
#include <cstdlib>

int main(int argc, char **argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: make_list_vault FILE PASSWORD PROFILES\n");
        return 2;
    }
    const int profiles = std::atoi(argv[3]);
    EnsureSodium();
    TCont cont;
    if (profiles > 0) {
        cont = ListVault(profiles, 1000);
    } else {
        ClearCont(cont, QStringLiteral("All groups"));
    }
    cont.DateTime = QStringLiteral("01.06.2025 09:30:00");
    try {
        SaveFile(cont, TSecret(QString::fromLocal8Bit(argv[2])), QString::fromLocal8Bit(argv[1]), cont.DateTime,
                 TFileFormat::Strong(MinKdfParams));
    } catch (const TKestrovaError &e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.Text()));
        return 1;
    }
    return 0;
}
