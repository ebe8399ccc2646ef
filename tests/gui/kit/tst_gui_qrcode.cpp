// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/kit/QrCode.h"

#include <QTest>

#include <qrencode.h>

namespace {

// How many bytes a QR code holds in 8-bit mode with error correction M, for
// versions 1 to 15 (ISO/IEC 18004, the table of data capacities).
constexpr int ByteCapacityM[] = {14, 26, 42, 62, 84, 106, 122, 152, 180, 213, 251, 287, 331, 362, 412};

// A one-time password URI padded with an account name to length bytes.
QByteArray UriOfLength(int length)
{
    // The fixed parts take 20 and 24 bytes, so padding starts above 44: a length of 62 gets 18
    // letters.
    QByteArray uri("otpauth://totp/Site:");
    const QByteArray tail("?secret=JBFHX9CSUMMI2IFV");
    while (uri.size() + tail.size() < length)
        uri.append('a');
    return (uri + tail).left(length);
}

} // namespace

// Holds MakeQrCode and QrImage against libqrencode called directly with error correction M: first
// the modules, then the pixels. The last test covers texts that yield no code at all.
class TestGuiQrCode : public QObject
{
    Q_OBJECT

private slots:
    void modulesAndVersion_data();
    void modulesAndVersion();
    void drawnAsMade_data();
    void drawnAsMade();
    void nothingToDraw_data();
    void nothingToDraw();
};

void TestGuiQrCode::modulesAndVersion_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("version");
    // Pairs such as 14 and 15, 62 and 63 or 213 and 214 stand on both sides of a capacity, where
    // one more byte must raise the version.
    QTest::newRow("14 bytes, the most of version 1") << UriOfLength(14) << 1;
    QTest::newRow("15 bytes") << UriOfLength(15) << 2;
    QTest::newRow("62 bytes") << UriOfLength(62) << 4;
    QTest::newRow("63 bytes") << UriOfLength(63) << 5;
    QTest::newRow("a URI of every parameter")
        << QByteArray("otpauth://totp/ACME%20Co:john.doe@email.com?secret=HXDMVJECJJWSRB3HWIZR4IFUGFTMXBOZ"
                      "&issuer=ACME%20Co&algorithm=SHA1&digits=6&period=30")
        << 8;
    // Percent-encoding makes six bytes of each Cyrillic letter. The whole text is 154 bytes, just
    // over the 152 of version 8.
    QTest::newRow("a Cyrillic label") << QByteArray("otpauth://totp/%D0%91%D0%B0%D0%BD%D0%BA:%D0%B0%D0%BD%D0%BD%D0%B0"
                                                    "?secret=JBFHX9CSUMMI2IFV&issuer=%D0%91%D0%B0%D0%BD%D0%BA"
                                                    "&algorithm=SHA1&digits=6&period=30")
                                      << 9;
    QTest::newRow("213 bytes") << UriOfLength(213) << 10;
    QTest::newRow("214 bytes") << UriOfLength(214) << 11;
    QTest::newRow("412 bytes") << UriOfLength(412) << 15;
}

// The version is the smallest that holds the text, and the modules are the
// library's own, bit for bit.
void TestGuiQrCode::modulesAndVersion()
{
    QFETCH(QByteArray, text);
    QFETCH(int, version);
    const TQrCode code = MakeQrCode(text);
    QCOMPARE(code.Version, version);
    QCOMPARE(code.Level, TQrLevel::M);
    // Each version adds four modules to a side: version 1 is 21 wide, version 15 is 77.
    QCOMPARE(code.Width, 17 + 4 * version);
    // The table starts at version 1, hence the index version - 1. For 15 bytes, version 2 holds 26
    // and version 1 only 14, so 2 is the smallest; version 1 has no smaller one to compare with.
    QVERIFY(ByteCapacityM[version - 1] >= text.size());
    if (version > 1)
        QVERIFY(ByteCapacityM[version - 2] < text.size());

    // Version 0 lets the library choose the smallest version that fits. The result belongs to the
    // caller until QRcode_free.
    QRcode *made = QRcode_encodeString8bit(text.constData(), 0, QR_ECLEVEL_M);
    QVERIFY(made);
    QCOMPARE(made->width, code.Width);
    int mismatches = 0;
    int dark = 0;
    for (int y = 0; y < code.Width; ++y) {
        for (int x = 0; x < code.Width; ++x) {
            // Only the lowest bit of a library byte tells dark from light; the other bits describe
            // the module's role and must be masked off.
            const bool libraryDark = (made->data[y * made->width + x] & 1) != 0;
            mismatches += libraryDark != code.Dark(x, y);
            dark += libraryDark;
        }
    }
    // The differences are counted first and judged after the release, because a failing QCOMPARE
    // returns from the function at once.
    QRcode_free(made);
    QCOMPARE(mismatches, 0);
    // A real code: neither blank nor black.
    QVERIFY(dark > code.Width && dark < code.Width * code.Width);
}

void TestGuiQrCode::drawnAsMade_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("scale");
    const QByteArray uri("otpauth://totp/Example:alice@google.com?secret=JBFHX9CSUMMI2IFV&issuer=Example");
    QTest::newRow("one pixel a module") << uri << 1;
    QTest::newRow("four pixels") << uri << 4;
    QTest::newRow("a longer text, seven pixels") << UriOfLength(300) << 7;
}

// Every pixel of the image is the module it stands in: dark where the
// library's module is dark, white elsewhere and in the quiet zone.
void TestGuiQrCode::drawnAsMade()
{
    QFETCH(QByteArray, text);
    QFETCH(int, scale);
    QRcode *made = QRcode_encodeString8bit(text.constData(), 0, QR_ECLEVEL_M);
    QVERIFY(made);
    const int width = made->width;
    // Copies the bare dark bits, so that the library's object can be freed before the image is
    // checked.
    QByteArray modules(width * width, '\0');
    for (int i = 0; i < width * width; ++i)
        modules[i] = char(made->data[i] & 1);
    QRcode_free(made);

    const QImage image = QrImage(MakeQrCode(text), scale);
    QCOMPARE(image.width(), (width + 2 * QrQuietZone) * scale);
    QCOMPARE(image.height(), image.width());
    int wrong = 0;
    for (int py = 0; py < image.height(); ++py) {
        for (int px = 0; px < image.width(); ++px) {
            // Dividing before subtracting keeps the rounding right in the quiet zone. At scale 4,
            // pixels 0 to 3 all give -QrQuietZone and pixels 4 to 7 the next module.
            const int x = px / scale - QrQuietZone;
            const int y = py / scale - QrQuietZone;
            const bool inCode = x >= 0 && y >= 0 && x < width && y < width;
            // inCode comes first, so modules is never indexed from the quiet zone.
            const bool dark = inCode && modules[y * width + x] != 0;
            // The grey must be exactly 0 or 255, so a smoothed edge counts as wrong too.
            wrong += qGray(image.pixel(px, py)) != (dark ? 0 : 255);
        }
    }
    QCOMPARE(wrong, 0);
}

void TestGuiQrCode::nothingToDraw_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("longer than version 40 holds") << UriOfLength(3000);
    // The length of 33 is given because the constructor would otherwise stop at the NUL and keep
    // 16 bytes, a text that can be drawn.
    QTest::newRow("a NUL inside") << QByteArray("otpauth://totp/x\0?secret=JBSWY3DP", 33);
}

void TestGuiQrCode::nothingToDraw()
{
    QFETCH(QByteArray, text);
    const TQrCode code = MakeQrCode(text);
    QVERIFY(code.IsEmpty());
    QVERIFY(QrImage(code, 4).isNull());
}

QTEST_MAIN(TestGuiQrCode)
#include "tst_gui_qrcode.moc"
