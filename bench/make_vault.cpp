// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the largest vault the compatible container file holds: profiles of
// four fields each in ten groups, as many as fit its text limit. The measuring
// scripts open it in the window.
//
//   make_vault FILE PASSWORD
//
// Prints the number of profiles and the text size in code units.

#include "core/base/Errors.h"
#include "core/format/ContCodec.h"
#include "core/format/LegacyCipher.h"
#include "core/model/Records.h"
#include "core/vaultfile/ContainerFile.h"
#include "support/ContainerFiles.h"

#include <QString>

#include <cstdio>

namespace {

const QString Stamp = QStringLiteral("01.06.2025 09:30:00");

// Adds profile p with its four fields.
void AddProfile(TCont &cont, int32_t p)
{
    cont.Account.append(TAccount{p, 2 + p % 10, QStringLiteral("Profile %1 — сайт").arg(p), QString()});
    const QString captions[4] = {QStringLiteral("Login"), QStringLiteral("Password"), QStringLiteral("URL"),
                                 QStringLiteral("Note")};
    const QString values[4] = {
        QStringLiteral("user%1@example.org").arg(p),
        QStringLiteral("k9#Vq2!x%1Lm").arg(p * 7919),
        QStringLiteral("https://s%1.example.com").arg(p),
        QStringLiteral("Заметка %1").arg(p),
    };
    for (int f = 0; f < 4; ++f) {
        const int32_t id = int32_t(cont.AccountData.size()) + 1;
        cont.AccountData.append(TAccountData{id, p, captions[f], values[f]});
    }
    cont.AccountId = p;
    cont.AccountDataId = int32_t(cont.AccountData.size());
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_vault FILE PASSWORD\n");
        return 2;
    }
    TCont cont;
    ClearCont(cont, QStringLiteral("All groups"));
    cont.DateTime = Stamp;
    for (int32_t g = 2; g <= 11; ++g) {
        cont.Group.append(TGroup{g, RootGroupId, QStringLiteral("Группа %1").arg(g),
                                 QStringLiteral("Login;Password;URL;Note"), false});
    }
    // Profiles are added while the text fits; the last one that did not is
    // taken back.
    for (int32_t p = 1;; ++p) {
        const TCont before = cont;
        AddProfile(cont, p);
        if (ContToString(cont).size() > MaxContainerTextUnits) {
            cont = before;
            break;
        }
    }
    try {
        SaveFile(cont, TSecret(QString::fromLocal8Bit(argv[2])), QString::fromLocal8Bit(argv[1]), Stamp,
                 TFileFormat::Compatible());
    } catch (const TKestrovaError &e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.Text()));
        return 1;
    }
    std::printf("%lld profiles, %lld code units\n", static_cast<long long>(cont.Account.size()),
                static_cast<long long>(ContToString(cont).size()));
    return 0;
}
