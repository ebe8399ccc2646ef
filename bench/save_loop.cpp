// SPDX-License-Identifier: GPL-3.0-or-later
// The saver and the checker of bench/kill_save.sh, over the same core object
// (TVaultFile: lock, check, safe write with one backup) that the window and
// kestrova-cli save through.
//
//   save_loop run FILE GEN [--once]
//       Saves generation GEN, GEN+1, ... of the vault FILE, each under its own
//       password and content, printing each generation once it is written,
//       until killed (or after one with --once). A vault already at FILE must
//       be generation GEN-1. Generations alternate between the strong and the
//       compatible format, so both writers are killed.
//   save_loop check FILE GEN
//       The vault must open as generation GEN or GEN+1 (the last one written,
//       or the one being written when the saver was killed), its content
//       matching its password, and its backup as the one before or the same.
//       Prints the generation found.

#include "core/base/Errors.h"
#include "core/base/FileBackups.h"
#include "core/vaultfile/ContainerFile.h"
#include "core/vaultfile/VaultFile.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QStringList>

#include <cstdio>

namespace {

TSecret PasswordOf(qint64 gen)
{
    return TSecret(QStringLiteral("pw-%1").arg(gen));
}

TFileFormat FormatOf(qint64 gen)
{
    return gen % 2 == 0 ? TFileFormat::Strong(MinKdfParams) : TFileFormat::Compatible();
}

// Generation gen: the root, a group named after it and a profile whose field
// holds the number, with some bulk so that a write takes a moment.
TCont ContOf(qint64 gen)
{
    TCont cont;
    ClearCont(cont, QStringLiteral("All groups"));
    cont.DateTime = QStringLiteral("01.01.2026 00:00:00");
    cont.Group.append(TGroup{2, 1, QStringLiteral("gen %1").arg(gen), QString(), false});
    cont.Account.append(TAccount{1, 2, QStringLiteral("Bank"), QString(2000, QChar(char16_t(u'a' + gen % 26)))});
    cont.AccountData.append(TAccountData{1, 1, QStringLiteral("Generation"), QString::number(gen)});
    return cont;
}

// Whether path opens as generation gen: with its password, in its format,
// holding its content.
bool IsGeneration(const QString &path, qint64 gen)
{
    TCont cont;
    TFileFormat format;
    try {
        if (!LoadFile(cont, PasswordOf(gen), path, &format))
            return false;
    } catch (const TKestrovaError &) {
        return false;
    }
    return cont == ContOf(gen) && format.Kind == FormatOf(gen).Kind;
}

int Run(const QString &file, qint64 gen, bool once)
{
    TVaultFile vault;
    vault.Lock(file);
    if (QFileInfo::exists(file)) {
        TCont previous;
        if (!vault.Load(previous, PasswordOf(gen - 1))) {
            std::fprintf(stderr, "save_loop: %s is not generation %lld\n", qPrintable(file), gen - 1);
            return 1;
        }
    }
    for (;; ++gen) {
        TCont cont = ContOf(gen);
        vault.Save(cont, PasswordOf(gen), cont.DateTime, FormatOf(gen), 1);
        std::printf("%lld\n", gen);
        std::fflush(stdout);
        if (once)
            return 0;
    }
}

int Check(const QString &file, qint64 gen)
{
    qint64 found = 0;
    for (const qint64 candidate : {gen, gen + 1}) {
        if (IsGeneration(file, candidate))
            found = candidate;
    }
    if (found == 0) {
        std::fprintf(stderr, "save_loop: %s opens as neither generation %lld nor %lld\n", qPrintable(file), gen,
                     gen + 1);
        return 1;
    }
    // The backup is the file that the save of found (or of found + 1, when it
    // was killed after the copy) replaced.
    const QString backup = BackupFilePath(file);
    if (QFileInfo::exists(backup) && !IsGeneration(backup, found - 1) && !IsGeneration(backup, found)) {
        std::fprintf(stderr, "save_loop: the backup opens as neither generation %lld nor %lld\n", found - 1, found);
        return 1;
    }
    std::printf("%lld\n", found);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments().mid(1);
    if (args.size() < 3 || (args[0] != u"run" && args[0] != u"check")) {
        std::fprintf(stderr, "usage: save_loop run FILE GEN [--once] | save_loop check FILE GEN\n");
        return 2;
    }
    const qint64 gen = args[2].toLongLong();
    try {
        return args[0] == u"run" ? Run(args[1], gen, args.contains(QStringLiteral("--once"))) : Check(args[1], gen);
    } catch (const TKestrovaError &e) {
        std::fprintf(stderr, "save_loop: %s\n", qPrintable(e.Text()));
        return 1;
    }
}
