// Timing of the container cipher and the container file, against the raw
// RC2-CBC decryption of the same payload.
//
//   bench_container [runs]
//
// Every figure is the median of `runs` timed calls (default 51) after one
// untimed call. Files go to a temporary folder; a save includes the write to
// a temporary file, the flush and the rename.

#include "BenchVault.h"
#include "model/Records.h"
#include "storage/ContCodec.h"
#include "storage/ContainerFile.h"
#include "storage/LegacyCipher.h"

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

namespace {

const QString Password = QStringLiteral("Bench-Пароль-2025");
const QString Stamp = QStringLiteral("01.06.2025 09:30:00");

volatile qsizetype Sink = 0; // keeps the timed results alive

// A container of groups with `profiles` profiles of four fields each.
TCont TypicalCont(int profiles)
{
    TCont cont;
    ClearCont(cont, QStringLiteral("All groups"));
    cont.DateTime = Stamp;
    const int groups = 10;
    for (int g = 2; g <= groups + 1; ++g) {
        cont.Group.append(TGroup{g, RootGroupId, QStringLiteral("Группа %1").arg(g),
                                 QStringLiteral("Login;Password;URL;Note"), false});
    }
    int32_t fieldId = 1;
    for (int p = 1; p <= profiles; ++p) {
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
    const qsizetype base = ContToString(cont).size();
    if (base > units) {
        std::fprintf(stderr, "the typical container alone has %lld units\n", static_cast<long long>(base));
        std::exit(1);
    }
    const QString filler = QStringLiteral("Длинная заметка, line two. ");
    QString note;
    while (note.size() < units - base) {
        note += filler;
    }
    note.truncate(units - base);
    cont.Account.last().Note = note;
    return cont;
}

struct TFileFigures
{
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
    const QByteArray file = ReadWholeFile(fileName);
    figures.FileSize = file.size();
    const QByteArray payload = file.mid(ContainerHeaderSize);
    const TRc2Key key = DeriveRc2Key(Password, TKeyVariant::Default);

    TCont loaded;
    if (!LoadFile(loaded, TSecret(Password), fileName) || loaded != source) {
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
    figures.SaveInMemory = MedianMs(runs, [&] { Sink = Sink + EncryptContainerText(ContToString(cont), Password).size(); });
    figures.Decrypt = MedianMs(runs, [&] { Sink = Sink + DecryptContainerText(file, Password)->size(); });
    figures.Encrypt = MedianMs(runs, [&] { Sink = Sink + EncryptContainerText(text, Password).size(); });
    figures.Load = MedianMs(runs, [&] { Sink = Sink + (LoadFile(loaded, TSecret(Password), fileName) ? 1 : 0); });
    figures.Save =
        MedianMs(runs, [&] { SaveFile(cont, TSecret(Password), fileName, Stamp, TFileFormat::Compatible()); });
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
    std::printf("  LoadFile                               %9.3f ms   load/raw %6.2f\n", f.Load, f.Load / f.Raw);
    std::printf("  text + encryption of a save            %9.3f ms   save/raw encryption %6.2f\n", f.SaveInMemory,
                f.SaveInMemory / f.RawEncrypt);
    std::printf("  SaveFile (with the safe write to disk) %9.3f ms   save/raw encryption %6.2f\n", f.Save,
                f.Save / f.RawEncrypt);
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
    const QByteArray largestFile = ReadWholeFile(dir.filePath("largest.kvf"));
    const double wrong =
        MedianMs(runs, [&] { Sink = Sink + (DecryptContainerText(largestFile, QStringLiteral("wrong")) ? 1 : 0); });
    std::printf("  DecryptContainerText, wrong password   %9.3f ms\n\n", wrong);

    Print("Typical container (200 profiles, 4 fields each)",
          Measure(TypicalCont(200), dir.filePath("typical.kvf"), runs));
    return 0;
}
