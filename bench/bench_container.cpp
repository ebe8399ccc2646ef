// SPDX-License-Identifier: GPL-3.0-or-later
// Timing of both container formats: the compatible cipher against the raw
// RC2-CBC decryption of the same payload, the strong format against the raw
// XChaCha20-Poly1305 pass over the same bytes, with its key derivation
// (Argon2id at the default cost) reported apart.
//
//   bench_container [runs]
//
// Every figure is the median of `runs` timed calls (default 51) after one
// untimed call; a figure that includes a key derivation takes at most 5 runs.
// Files go to a temporary folder. The load and the save are those of the
// window and kestrova-cli (TVaultFile): a load remembers what it read, a save
// checks the disk first, writes a temporary file, flushes and renames it, and
// remembers what it wrote. The large strong case is a vault of many records,
// as the parse of a real one spends its time.

#include "BenchVault.h"
#include "core/format/ContCodec.h"
#include "core/format/LegacyCipher.h"
#include "core/format/StrongFormat.h"
#include "core/format/StrongPayload.h"
#include "core/model/Records.h"
#include "core/vaultfile/ContainerFile.h"
#include "core/vaultfile/VaultFile.h"
#include "support/ContainerFiles.h"

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <sodium.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

namespace {

// Both formats use this password to save, to load and to derive the key of the raw passes, so the
// raw and the full figures work on the same file with the same key.
const QString Password = QStringLiteral("Bench-Пароль-2025");
// The built container carries the same stamp that SaveFile is given, so the comparison after
// loading cannot fail over the date.
const QString Stamp = QStringLiteral("01.06.2025 09:30:00");

volatile qsizetype Sink = 0; // keeps the timed results alive

// A container of groups with `profiles` profiles of four fields each.
TCont TypicalCont(int profiles)
{
    TCont cont;
    ClearCont(cont, QStringLiteral("All groups"));
    cont.DateTime = Stamp;
    const int groups = 10;
    // Ids start at 2 because 1 is the root group; ten groups get the ids 2 to 11.
    for (int g = 2; g <= groups + 1; ++g) {
        cont.Group.append(TGroup{g, RootGroupId, QStringLiteral("Группа %1").arg(g),
                                 QStringLiteral("Login;Password;URL;Note"), false});
    }
    int32_t fieldId = 1;
    for (int p = 1; p <= profiles; ++p) {
        // The remainder keeps every profile in an existing group: profile 1 goes to group 3,
        // profile 9 to group 11, profile 10 to group 2. With 200 profiles each group gets 20.
        cont.Account.append(TAccount{p, 2 + p % groups, QStringLiteral("Profile %1 — сайт").arg(p), QString()});
        const QString values[4] = {
            QStringLiteral("user%1@example.org").arg(p),
            QStringLiteral("k9#Vq2!x%1Lm").arg(p * 7919),
            QStringLiteral("https://service%1.example.com/login").arg(p),
            QStringLiteral("Заметка %1").arg(p),
        };
        const QString captions[4] = {QStringLiteral("Login"), QStringLiteral("Password"), QStringLiteral("URL"),
                                     QStringLiteral("Note")};
        for (int f = 0; f < 4; ++f) {
            // Field ids run on across the profiles and do not start again for each: profile 1 has
            // 1 to 4, profile 2 has 5 to 8, and 200 profiles end at 800.
            cont.AccountData.append(TAccountData{fieldId++, p, captions[f], values[f]});
        }
    }
    return cont;
}

// A container whose text is exactly `units` code units: the typical one with
// the last profile's note grown to fill the rest.
TCont ContOfUnits(qsizetype units)
{
    TCont cont = TypicalCont(200);
    // Measured while the last profile's note is still empty, so what is missing up to `units` is
    // just the length that the note must get.
    const qsizetype base = ContToString(cont).size();
    if (base > units) {
        std::fprintf(stderr, "the typical container alone has %lld units\n", static_cast<long long>(base));
        std::exit(1);
    }
    const QString filler = QStringLiteral("Длинная заметка, line two. ");
    QString note;
    // Overshoots by less than one filler, and the truncation cuts that off. The filler has 27
    // units: for a gap of 100, four copies make 108, cut to 100. With no gap the note stays empty.
    while (note.size() < units - base) {
        note += filler;
    }
    note.truncate(units - base);
    cont.Account.last().Note = note;
    return cont;
}

// Figures of one file in the compatible format. The times are medians in milliseconds; Raw and
// RawEncrypt are the base that Print divides the load and save times by.
struct TFileFigures
{
    // UTF-16 code units, two bytes each, while FileSize counts bytes.
    qsizetype Units = 0;
    qsizetype FileSize = 0;
    double Raw = 0;
    double RawEncrypt = 0;
    double Parse = 0;
    double Build = 0;
    double SaveInMemory = 0;
    double Decrypt = 0;
    double Encrypt = 0;
    double Load = 0;
    double Save = 0;
};

TFileFigures Measure(const TCont &source, const QString &fileName, int runs)
{
    TFileFigures figures;
    const QString text = ContToString(source);
    figures.Units = text.size();

    TCont cont = source;
    SaveFile(cont, TSecret(Password), fileName, Stamp, TFileFormat::Compatible());
    const QByteArray file = ReadContainerFile(fileName);
    figures.FileSize = file.size();
    const QByteArray payload = file.mid(ContainerHeaderSize);
    const TRc2Key key = DeriveRc2Key(Password, TKeyVariant::Default);

    TCont loaded;
    if (!LoadFile(loaded, TSecret(Password), fileName) || loaded.Group != source.Group ||
        loaded.Account != source.Account || loaded.AccountData != source.AccountData) {
        std::fprintf(stderr, "%s does not load back as written\n", qPrintable(fileName));
        std::exit(1);
    }

    figures.Raw = MedianMs(runs, [&] { Sink = Sink + Rc2CbcDecrypt(payload, key).size(); });
    const QByteArray plain = Rc2CbcDecrypt(payload, key);
    figures.RawEncrypt = MedianMs(runs, [&] { Sink = Sink + Rc2CbcEncrypt(plain, key).size(); });
    figures.Parse = MedianMs(runs, [&] {
        StringToCont(text, loaded);
        Sink = Sink + loaded.Account.size();
    });
    figures.Build = MedianMs(runs, [&] { Sink = Sink + ContToString(source).size(); });
    figures.SaveInMemory =
        MedianMs(runs, [&] { Sink = Sink + EncryptContainerText(ContToString(cont), Password).size(); });
    figures.Decrypt = MedianMs(runs, [&] { Sink = Sink + DecryptContainerText(file, Password)->size(); });
    figures.Encrypt = MedianMs(runs, [&] { Sink = Sink + EncryptContainerText(text, Password).size(); });
    // The open and the save of the window and of kestrova-cli, with what they
    // remember of the file and the check of the disk before a save.
    TVaultFile vault;
    vault.Lock(fileName);
    figures.Load = MedianMs(runs, [&] { Sink = Sink + (vault.Load(loaded, TSecret(Password)) ? 1 : 0); });
    figures.Save = MedianMs(runs, [&] { vault.Save(cont, TSecret(Password), Stamp, TFileFormat::Compatible(), 0); });
    return figures;
}

void Print(const char *title, const TFileFigures &f)
{
    std::printf("%s: text %lld code units, file %lld bytes\n", title, static_cast<long long>(f.Units),
                static_cast<long long>(f.FileSize));
    std::printf("  raw RC2-CBC decryption of the payload  %9.3f ms\n", f.Raw);
    std::printf("  raw RC2-CBC encryption of the payload  %9.3f ms\n", f.RawEncrypt);
    std::printf("  StringToCont                           %9.3f ms\n", f.Parse);
    std::printf("  ContToString                           %9.3f ms\n", f.Build);
    std::printf("  DecryptContainerText                   %9.3f ms\n", f.Decrypt);
    std::printf("  EncryptContainerText                   %9.3f ms\n", f.Encrypt);
    std::printf("  TVaultFile::Load                       %9.3f ms   load/raw %6.2f\n", f.Load, f.Load / f.Raw);
    std::printf("  text + encryption of a save            %9.3f ms   save/raw encryption %6.2f\n", f.SaveInMemory,
                f.SaveInMemory / f.RawEncrypt);
    std::printf("  TVaultFile::Save (check, safe write)   %9.3f ms   save/raw encryption %6.2f\n", f.Save,
                f.Save / f.RawEncrypt);
}

// Figures of one file in the strong format. Decrypt, Encrypt and OpenWithKey start from a ready
// key; Load and Save start from the password and so contain a key derivation.
struct TStrongFigures
{
    qsizetype Units = 0;
    qsizetype FileSize = 0;
    double Kdf = 0;
    double RawDecrypt = 0;
    double RawEncrypt = 0;
    double Decrypt = 0;
    double Encrypt = 0;
    double Parse = 0;
    double OpenWithKey = 0;
    double Load = 0;
    double Save = 0;
};

// The raw AEAD pass: the ciphertext decrypted into an ordinary buffer, as a
// program without locked memory, header or text would do it.
qsizetype RawAeadDecrypt(const QByteArray &file, const TLockedBytes &key, const TStrongHeader &header)
{
    const qsizetype headSize = header.Size();
    const auto *cipher = reinterpret_cast<const unsigned char *>(file.constData()) + headSize;
    const auto cipherSize = static_cast<unsigned long long>(file.size() - headSize);
    QByteArray plain(file.size() - headSize - StrongTagSize, Qt::Uninitialized);
    unsigned long long plainSize = 0;
    if (crypto_aead_xchacha20poly1305_ietf_decrypt(
            reinterpret_cast<unsigned char *>(plain.data()), &plainSize, nullptr, cipher, cipherSize,
            reinterpret_cast<const unsigned char *>(file.constData()), static_cast<unsigned long long>(headSize),
            header.Nonce.data(), key.Data()) != 0) {
        std::fprintf(stderr, "the raw decryption failed\n");
        std::exit(1);
    }
    return static_cast<qsizetype>(plainSize);
}

qsizetype RawAeadEncrypt(const QString &text, const TLockedBytes &key, const TStrongHeader &header)
{
    const QByteArray head = WriteStrongHeader(header);
    QByteArray out(text.size() * 2 + StrongTagSize, Qt::Uninitialized);
    unsigned long long written = 0;
    crypto_aead_xchacha20poly1305_ietf_encrypt(
        reinterpret_cast<unsigned char *>(out.data()), &written, reinterpret_cast<const unsigned char *>(text.utf16()),
        static_cast<unsigned long long>(text.size()) * 2, reinterpret_cast<const unsigned char *>(head.constData()),
        static_cast<unsigned long long>(head.size()), nullptr, header.Nonce.data(), key.Data());
    return static_cast<qsizetype>(written);
}

TStrongFigures MeasureStrong(const TCont &source, const QString &fileName, int runs)
{
    constexpr int KdfRuns = 5;
    TStrongFigures figures;
    const QString text = ContToString(source);
    figures.Units = text.size();
    const TSecret password(Password);
    const TFileFormat format = TFileFormat::Strong(DefaultKdfParams);

    TCont cont = source;
    SaveFile(cont, password, fileName, Stamp, format);
    const QByteArray file = ReadContainerFile(fileName);
    figures.FileSize = file.size();
    const TStrongHeader header = ReadStrongHeader(file);
    const TLockedBytes key = DeriveStrongKey(password, header);

    TCont loaded;
    if (!LoadFile(loaded, password, fileName) || loaded.Group != source.Group || loaded.Account != source.Account ||
        loaded.AccountData != source.AccountData) {
        std::fprintf(stderr, "%s does not load back as written\n", qPrintable(fileName));
        std::exit(1);
    }

    figures.Kdf = MedianMs(std::min(runs, KdfRuns), [&] { Sink = Sink + DeriveStrongKey(password, header).Size(); });
    figures.RawDecrypt = MedianMs(runs, [&] { Sink = Sink + RawAeadDecrypt(file, key, header); });
    figures.RawEncrypt = MedianMs(runs, [&] { Sink = Sink + RawAeadEncrypt(text, key, header); });
    // Version 2: the decryption with the unpacking, the packing with the encryption.
    figures.Decrypt =
        MedianMs(runs, [&] { Sink = Sink + UnpackStrongPayload(*DecryptStrongText(file, key)).Blocks.Size(); });
    figures.Encrypt = MedianMs(runs, [&] {
        Sink = Sink + EncryptStrongPayload(PackStrongPayload(text, loaded, TVaultMeta()), key, header).size();
    });
    figures.Parse = MedianMs(runs, [&] {
        StringToCont(text, loaded);
        Sink = Sink + loaded.Account.size();
    });
    // What LoadFile does besides deriving the key: read, decrypt, parse.
    figures.OpenWithKey = MedianMs(runs, [&] {
        const QByteArray bytes = ReadContainerFile(fileName);
        StringToCont(UnpackStrongPayload(*DecryptStrongText(bytes, key)).Text(), loaded);
        Sink = Sink + loaded.Account.size();
    });
    // An open binds a vault file of its own, as the window and kestrova-cli
    // do, so it derives the key; the saves of one vault file after it reuse it.
    figures.Load = MedianMs(std::min(runs, KdfRuns), [&] {
        TVaultFile opened;
        opened.Lock(fileName);
        Sink = Sink + (opened.Load(loaded, password) ? 1 : 0);
    });
    TVaultFile vault;
    vault.Lock(fileName);
    figures.Save = MedianMs(std::min(runs, KdfRuns), [&] { vault.Save(cont, password, Stamp, format, 0); });
    return figures;
}

void PrintStrong(const char *title, const TStrongFigures &f)
{
    std::printf("%s: text %lld code units, file %lld bytes\n", title, static_cast<long long>(f.Units),
                static_cast<long long>(f.FileSize));
    std::printf("  Argon2id key derivation (%u passes, %llu MiB, %u lanes) %9.3f ms\n", DefaultKdfParams.OpsLimit,
                static_cast<unsigned long long>(DefaultKdfParams.MemLimit / MiB), DefaultKdfParams.Lanes, f.Kdf);
    std::printf("  raw XChaCha20-Poly1305 decryption      %9.3f ms\n", f.RawDecrypt);
    std::printf("  raw XChaCha20-Poly1305 encryption      %9.3f ms\n", f.RawEncrypt);
    std::printf("  decrypt and unpack with the key        %9.3f ms   open/raw %6.2f (goal <= 1.30)\n", f.Decrypt,
                f.Decrypt / f.RawDecrypt);
    std::printf("  pack and encrypt with the key          %9.3f ms   save/raw %6.2f\n", f.Encrypt,
                f.Encrypt / f.RawEncrypt);
    std::printf("  StringToCont                           %9.3f ms\n", f.Parse);
    std::printf("  read + decrypt + unpack + StringToCont, with the key %9.3f ms\n", f.OpenWithKey);
    std::printf("  TVaultFile::Load                       %9.3f ms\n", f.Load);
    std::printf("  TVaultFile::Save (check, safe write)   %9.3f ms\n", f.Save);
}

} // namespace

int main(int argc, char **argv)
{
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 51;
    QTemporaryDir dir;
    if (!dir.isValid()) {
        std::fprintf(stderr, "no temporary folder: %s\n", qPrintable(dir.errorString()));
        return 1;
    }

    std::printf("Median of %d runs\n\n", runs);
    const TFileFigures largest = Measure(ContOfUnits(MaxContainerTextUnits), dir.filePath("largest.kvf"), runs);
    Print("Largest container", largest);

    // A wrong password is recognised from the first block under each of the three keys.
    const QByteArray largestFile = ReadContainerFile(dir.filePath("largest.kvf"));
    const double wrong =
        MedianMs(runs, [&] { Sink = Sink + (DecryptContainerText(largestFile, QStringLiteral("wrong")) ? 1 : 0); });
    std::printf("  DecryptContainerText, wrong password   %9.3f ms\n\n", wrong);

    Print("Typical container (200 profiles, 4 fields each)",
          Measure(TypicalCont(200), dir.filePath("typical.kvf"), runs));

    std::printf("\nStrong format\n\n");
    PrintStrong("Largest compatible container in the strong format",
                MeasureStrong(ContOfUnits(MaxContainerTextUnits), dir.filePath("largest-strong.kvf"), runs));
    std::printf("\n");
    TCont records = ListVault(100000, 1000);
    records.DateTime = Stamp;
    PrintStrong("Strong container of 100,000 profiles in 1,000 groups, 4 fields and a note each",
                MeasureStrong(records, dir.filePath("records.kvf"), std::min(runs, 11)));
    std::printf("\n");
    PrintStrong("Typical container (200 profiles, 4 fields each)",
                MeasureStrong(TypicalCont(200), dir.filePath("typical-strong.kvf"), runs));
    return 0;
}
