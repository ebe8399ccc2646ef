// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/ops/AccountSave.h"
#include "core/ops/Totp.h"

#include <QTest>

#include <cstring>

// Registers these types with Qt's meta-type system, which the columns of a test table and QFETCH
// depend on.
Q_DECLARE_METATYPE(TOtpHash)
Q_DECLARE_METATYPE(TOtpKind)
Q_DECLARE_METATYPE(TText)
Q_DECLARE_METATYPE(TOtpSecretFault)

namespace {

// The keys of the RFC test vectors: the digits 1234567890 over and over, 20
// bytes for SHA-1, 32 for SHA-256, 64 for SHA-512.
TLockedBytes RfcKey(TOtpHash hash)
{
    const std::size_t size = hash == TOtpHash::Sha1 ? 20 : hash == TOtpHash::Sha256 ? 32 : 64;
    TLockedBytes key(size);
    // Index 0 gives '1', index 8 gives '9' and index 9 gives '0', then it starts over. The 32-byte
    // key thus ends in '2' and the 64-byte key in '4'.
    for (std::size_t i = 0; i < size; ++i)
        key.Data()[i] = static_cast<unsigned char>('0' + (i + 1) % 10);
    return key;
}

// The same keys in base32, as a URI carries them.
QString RfcKeyBase32(TOtpHash hash)
{
    // Base32 writes five bytes as eight letters. 20 bytes fill 32 letters exactly, 32 bytes need
    // 52 letters and four "=", and 64 bytes need 103 letters and one "=".
    switch (hash) {
    case TOtpHash::Sha1:
        return QStringLiteral("GEZDGNBVGY3TQOJQGEZDGNBVGY3TQOJQ");
    case TOtpHash::Sha256:
        return QStringLiteral("GEZDGNBVGY3TQOJQGEZDGNBVGY3TQOJQGEZDGNBVGY3TQOJQGEZA====");
    case TOtpHash::Sha512:
        // Leaves the switch for the return after it, so the function also returns a value on the
        // path the compiler sees past the cases.
        break;
    }
    return QStringLiteral("GEZDGNBVGY3TQOJQGEZDGNBVGY3TQOJQGEZDGNBVGY3TQOJQGEZDGNBVGY3TQOJQGEZDGNBVGY3TQOJQGEZDGNBV"
                          "GY3TQOJQGEZDGNA=");
}

// The spelling OtpUri writes. totpVectors turns it to lower case to check that the reader ignores
// case.
QString HashName(TOtpHash hash)
{
    return hash == TOtpHash::Sha1     ? QStringLiteral("SHA1")
           : hash == TOtpHash::Sha256 ? QStringLiteral("SHA256")
                                      : QStringLiteral("SHA512");
}

// The secret of the tests that are no RFC vector.
const QString PlainSecret = QStringLiteral("JBFHX9CSUMMI2IFV");

} // namespace

// The tests go from the bare code calculation to the reading of fields, then to the writing of
// URIs and the setup of a new password. ReadOtpField is the common check: what OtpUri or SetUpOtp
// produces is read back with it, so writer and reader cannot drift apart unnoticed. Codes are
// compared at fixed times, never at the current one.
class TestTotp : public QObject
{
    Q_OBJECT

private slots:
    void hotpVectors_data();
    void hotpVectors();
    void totpVectors_data();
    void totpVectors();
    void steamCode_data();
    void steamCode();
    void uriWithEveryParameter();
    void secondsLeft_data();
    void secondsLeft();
    void bareSecret_data();
    void bareSecret();
    void notOtpFields_data();
    void notOtpFields();
    void malformed_data();
    void malformed();
    void fieldOfAccount();
    void uriRoundTrip_data();
    void uriRoundTrip();
    void uriNotWritten_data();
    void uriNotWritten();
    void typedSecret_data();
    void typedSecret();
    void setUp_data();
    void setUp();
    void rowOfSetUp_data();
    void rowOfSetUp();
};

void TestTotp::hotpVectors_data()
{
    QTest::addColumn<quint64>("counter");
    QTest::addColumn<QString>("code");
    const char *codes[] = {"755224", "287082", "359152", "969429", "338314",
                           "254676", "287922", "162583", "399871", "520489"};
    // The position in the list is the counter itself, from 0 to 9.
    for (quint64 c = 0; c < std::size(codes); ++c)
        QTest::addRow("count %llu", static_cast<unsigned long long>(c)) << c << QString::fromLatin1(codes[c]);
}

void TestTotp::hotpVectors()
{
    QFETCH(quint64, counter);
    QFETCH(QString, code);
    // Takes the counter directly, so a failure here lies in the hash or the truncation and not in
    // the handling of time.
    QCOMPARE(HotpCode(RfcKey(TOtpHash::Sha1), TOtpHash::Sha1, counter, 6), code);
}

void TestTotp::totpVectors_data()
{
    QTest::addColumn<qint64>("time");
    QTest::addColumn<TOtpHash>("hash");
    QTest::addColumn<QString>("code");
    struct TRow
    {
        qint64 Time;
        const char *Codes[3]; // SHA-1, SHA-256, SHA-512
    };
    // Time 59 falls into step 1 (59 / 30). 1111111109 and 1111111111 fall into the neighbouring
    // steps 37037036 and 37037037, and 20000000000 does not fit into 32 bits.
    const TRow rows[] = {
        {59, {"94287082", "46119246", "90693936"}},         {1111111109, {"07081804", "68084774", "25091201"}},
        {1111111111, {"14050471", "67062674", "99943326"}}, {1234567890, {"89005924", "91819424", "93441116"}},
        {2000000000, {"69279037", "90698825", "38618901"}}, {20000000000, {"65353130", "77737706", "47863826"}}};
    for (const TRow &row : rows) {
        for (int h = 0; h < 3; ++h) {
            // The columns of Codes are picked by the enum's numeric value, so the order SHA-1,
            // SHA-256, SHA-512 in the table must follow TOtpHash.
            const auto hash = static_cast<TOtpHash>(h);
            QTest::addRow("%s at %lld", qPrintable(HashName(hash)), static_cast<long long>(row.Time))
                << row.Time << hash << QString::fromLatin1(row.Codes[h]);
        }
    }
}

// Each vector twice: from the raw key, and through a URI that names the
// algorithm, so the parsing of the secret and the algorithm is checked too.
void TestTotp::totpVectors()
{
    QFETCH(qint64, time);
    QFETCH(TOtpHash, hash);
    QFETCH(QString, code);
    // Period is not set here: the vectors are for steps of 30 seconds, so this also relies on that
    // being the default.
    TOtpParams params;
    params.Key = RfcKey(hash);
    params.Hash = hash;
    params.Digits = 8;
    QCOMPARE(OtpCodeAt(params, time).Code, code);

    // The caption "Notes" says nothing about one-time passwords, so the field has to be recognised
    // by its scheme.
    const QString uri = QStringLiteral("otpauth://totp/RFC:test?secret=%1&algorithm=%2&digits=8")
                            .arg(RfcKeyBase32(hash), HashName(hash).toLower());
    const TOtpField field = ReadOtpField(QStringLiteral("Notes"), uri);
    // Kind comes first, because Params has a meaning here only for a valid field.
    QCOMPARE(field.Kind, TOtpKind::Valid);
    QCOMPARE(OtpCodeAt(field.Params, time).Code, code);
}

// Expected codes made once with Python's hmac module:
//   k = base64.b32decode("JBFHX9CSUMMI2IFV")
//   m = hmac.new(k, struct.pack(">Q", t // 30), hashlib.sha1).digest()
//   v = the 31 bits at m[m[-1] & 15]; five times: letter v % 26, v //= 26
void TestTotp::steamCode_data()
{
    QTest::addColumn<QString>("uri");
    QTest::addColumn<qint64>("time");
    QTest::addColumn<QString>("code");
    // Carries digits=5, which malformed_data shows to be refused without the Steam encoder.
    const QString peer = QStringLiteral("otpauth://totp/Steam:gamer?secret=%1&period=30&digits=5&issuer=Steam"
                                        "&encoder=steam")
                             .arg(PlainSecret);
    QTest::newRow("as a peer exports it") << peer << qint64(1700000000) << QStringLiteral("2KM2P");
    // 1700000010 / 30 is exactly 56666667, the first second of a step; ten seconds earlier the
    // step was 56666666.
    QTest::newRow("the next period") << peer << qint64(1700000010) << QStringLiteral("3D7YK");
    // The last second of that same step, hence the same code. The length has to follow from the
    // encoder, whose name is given in another case here.
    QTest::newRow("no digits given") << QStringLiteral("otpauth://totp/Steam?encoder=Steam&secret=%1").arg(PlainSecret)
                                     << qint64(1700000029) << QStringLiteral("3D7YK");
}

void TestTotp::steamCode()
{
    QFETCH(QString, uri);
    QFETCH(qint64, time);
    QFETCH(QString, code);
    const TOtpField field = ReadOtpField(QStringLiteral("Steam"), uri);
    QCOMPARE(field.Kind, TOtpKind::Valid);
    // Checked apart from the code, since callers get this flag with the parameters.
    QVERIFY(field.Params.Steam);
    QCOMPARE(OtpCodeAt(field.Params, time).Code, code);
}

// The code made once with Python's hmac module over the RFC's SHA-256 key,
// counter 1234567890 // 60, 31 bits mod 10^7.
void TestTotp::uriWithEveryParameter()
{
    // Puts the tolerated irregularities into one URI: blanks around it, the type in capitals, the
    // secret in lower case, escaped characters in the label and an unknown parameter.
    const QString uri = QStringLiteral("  otpauth://TOTP/Old%20Name:alice%40example.com?secret=%1&issuer=Example%20Co"
                                       "&algorithm=SHA256&digits=7&period=60&image=https%3A%2F%2Fexample.com%2Fa.png  ")
                            .arg(RfcKeyBase32(TOtpHash::Sha256).toLower());
    const TOtpField field = ReadOtpField(QStringLiteral("Login"), uri);
    QCOMPARE(field.Kind, TOtpKind::Valid);
    // The label says "Old Name" and the parameter "Example Co": the issuer parameter wins.
    QCOMPARE(field.Params.Issuer, QStringLiteral("Example Co"));
    QCOMPARE(field.Params.Account, QStringLiteral("alice@example.com"));
    QCOMPARE(field.Params.Hash, TOtpHash::Sha256);
    QCOMPARE(field.Params.Digits, 7);
    QCOMPARE(field.Params.Period, 60);
    QVERIFY(!field.Params.Steam);
    // Compared before the bytes, so that memcmp reads 32 bytes from a key that has them.
    QCOMPARE(field.Params.Key.Size(), std::size_t(32));
    QVERIFY(std::memcmp(field.Params.Key.Data(), RfcKey(TOtpHash::Sha256).Data(), 32) == 0);
    const TOtpCode code = OtpCodeAt(field.Params, 1234567890);
    QCOMPARE(code.Code, QStringLiteral("6450756"));
    // 1234567890 % 60 is 30, so half of the period is left.
    QCOMPARE(code.SecondsLeft, 60 - 1234567890 % 60);
}

// The countdown is the period minus the time's remainder: 60 % 30 = 0 leaves 30, and 89 % 30 = 29
// leaves 1. It runs from the period down to 1 and does not show 0.
void TestTotp::secondsLeft_data()
{
    QTest::addColumn<qint64>("period");
    QTest::addColumn<qint64>("time");
    QTest::addColumn<int>("left");
    QTest::newRow("first second") << qint64(30) << qint64(60) << 30;
    QTest::newRow("last second") << qint64(30) << qint64(89) << 1;
    QTest::newRow("a minute") << qint64(60) << qint64(1234567890) << 30;
    QTest::newRow("one second") << qint64(1) << qint64(1234567890) << 1;
    // The same result as for time 0. A plain remainder of -5 would give 35, more than the whole
    // period.
    QTest::newRow("before 1970") << qint64(30) << qint64(-5) << 30;
}

void TestTotp::secondsLeft()
{
    QFETCH(qint64, period);
    QFETCH(qint64, time);
    QFETCH(int, left);
    TOtpParams params;
    params.Key = RfcKey(TOtpHash::Sha1);
    params.Period = period;
    QCOMPARE(OtpCodeAt(params, time).SecondsLeft, left);
}

// A bare secret under an OTP caption: the code of PlainSecret at 1700000000
// (SHA-1, 30 s, 6 digits), made once with Python's hmac module.
void TestTotp::bareSecret_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("value");
    QTest::newRow("TOTP") << QStringLiteral("TOTP") << PlainSecret;
    // Blanks are dropped around the caption and also inside the secret, which is often shown in
    // groups of four.
    QTest::newRow("otp, blanks around") << QStringLiteral(" otp ") << QStringLiteral(" JBSW Y3DP EHPK 3PXP ");
    QTest::newRow("lower case") << QStringLiteral("One-time password") << PlainSecret.toLower();
    QTest::newRow("the import's caption") << QStringLiteral("Код TOTP") << PlainSecret;
    QTest::newRow("Russian") << QStringLiteral("одноразовый пароль") << PlainSecret;
    // Sixteen letters make exactly ten bytes and need no padding, but surplus "=" signs at the end
    // are accepted.
    QTest::newRow("padded") << QStringLiteral("TOTP") << QStringLiteral("JBFHX9CSUMMI2IFV========");
    QTest::newRow("a URI under the caption")
        << QStringLiteral("TOTP") << QStringLiteral("otpauth://totp/x?secret=") + PlainSecret;
    // The escapes are undone before the base32 is read: %20 becomes a blank, which is dropped, and
    // %45 becomes the letter E.
    QTest::newRow("an escaped secret in a URI")
        << QStringLiteral("Notes") << QStringLiteral("otpauth://totp/x?secret=JBSW%20Y3DP%45HPK3PXP");
}

// Each row spells the same key, so one expected code serves them all.
void TestTotp::bareSecret()
{
    QFETCH(QString, caption);
    QFETCH(QString, value);
    const TOtpField field = ReadOtpField(caption, value);
    QCOMPARE(field.Kind, TOtpKind::Valid);
    QCOMPARE(OtpCodeAt(field.Params, 1700000000).Code, QStringLiteral("324550"));
}

// These must give None and not Malformed, so that ordinary fields are not reported as broken
// one-time passwords.
void TestTotp::notOtpFields_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("value");
    // The text is perfect base32; without an OTP caption or the URI scheme that alone does not
    // make it a secret.
    QTest::newRow("a base32 password") << QStringLiteral("Password") << PlainSecret;
    QTest::newRow("an empty OTP field") << QStringLiteral("TOTP") << QStringLiteral("  ");
    // The caption has to match as a whole, not merely contain the word.
    QTest::newRow("a caption that only holds OTP") << QStringLiteral("OTP backup") << PlainSecret;
    // The scheme counts only at the start of the value.
    QTest::newRow("the scheme inside a note") << QStringLiteral("Notes") << QStringLiteral("see otpauth://totp/x");
}

void TestTotp::notOtpFields()
{
    QFETCH(QString, caption);
    QFETCH(QString, value);
    QCOMPARE(ReadOtpField(caption, value).Kind, TOtpKind::None);
}

// The fields claim to be one-time passwords but cannot be used. Besides the kind, the exact error
// is checked, and for a bad parameter its name in Detail.
void TestTotp::malformed_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("value");
    QTest::addColumn<TText>("error");
    QTest::addColumn<QString>("detail");
    // A complete valid URI; rows append one parameter to it, so that parameter is the sole reason
    // for the refusal.
    const QString ok = QStringLiteral("otpauth://totp/x?secret=") + PlainSecret;
    // A counter-based URI is recognised and gets its own error, while an unknown type such as motp
    // counts as a bad URI.
    QTest::newRow("counter based") << "Notes"
                                   << "otpauth://hotp/x?secret=" + PlainSecret + "&counter=1" << TText::OtpNotTime
                                   << QString();
    QTest::newRow("other type") << "Notes"
                                << "otpauth://motp/x?secret=" + PlainSecret << TText::OtpBadUri << QString();
    QTest::newRow("scheme only") << "Notes"
                                 << "otpauth://" << TText::OtpBadUri << QString();
    QTest::newRow("no query") << "Notes"
                              << "otpauth://totp/x" << TText::OtpNoSecret << QString();
    QTest::newRow("no secret") << "Notes"
                               << "otpauth://totp/x?issuer=X" << TText::OtpNoSecret << QString();
    // A secret that is present but empty is a bad secret; OtpNoSecret is kept for a missing
    // parameter.
    QTest::newRow("empty secret") << "Notes"
                                  << "otpauth://totp/x?secret=" << TText::OtpBadSecret << QString();
    QTest::newRow("secret with 1") << "Notes"
                                   << "otpauth://totp/x?secret=JBRUF4RFHVWA9RB8" << TText::OtpBadSecret << QString();
    // Padding may end a secret but not interrupt it.
    QTest::newRow("padding inside") << "Notes"
                                    << "otpauth://totp/x?secret=JBSW=Y3DPEHPK3PXP" << TText::OtpBadSecret << QString();
    QTest::newRow("algorithm MD5") << "Notes" << ok + "&algorithm=MD5" << TText::OtpBadParameter
                                   << QStringLiteral("algorithm");
    // Five digits are valid together with the Steam encoder and refused without it. The plain
    // range is 6 to 10, so 11 fails as well.
    QTest::newRow("digits 5") << "Notes" << ok + "&digits=5" << TText::OtpBadParameter << QStringLiteral("digits");
    QTest::newRow("digits 11") << "Notes" << ok + "&digits=11" << TText::OtpBadParameter << QStringLiteral("digits");
    QTest::newRow("digits signed") << "Notes" << ok + "&digits=+6" << TText::OtpBadParameter
                                   << QStringLiteral("digits");
    // The time is divided by the period, so 0 must not get as far as the calculation.
    QTest::newRow("period 0") << "Notes" << ok + "&period=0" << TText::OtpBadParameter << QStringLiteral("period");
    QTest::newRow("period words") << "Notes" << ok + "&period=thirty" << TText::OtpBadParameter
                                  << QStringLiteral("period");
    // Too large for a signed 32-bit number, whose maximum uriRoundTrip_data uses as a valid
    // period.
    QTest::newRow("period huge") << "Notes" << ok + "&period=99999999999" << TText::OtpBadParameter
                                 << QStringLiteral("period");
    QTest::newRow("other encoder") << "Notes" << ok + "&encoder=yandex" << TText::OtpBadParameter
                                   << QStringLiteral("encoder");
    QTest::newRow("bare secret, a wrong letter") << "TOTP"
                                                 << "JBQTW2PLTVFD7EG4" << TText::OtpBadSecret << QString();
    // Nine letters: eight give five bytes, and the ninth adds five bits, which are less than a
    // byte.
    QTest::newRow("bare secret, no whole byte") << "TOTP"
                                                << "JBSWY3DPE" << TText::OtpBadSecret << QString();
    QTest::newRow("bare secret, Cyrillic") << "OTP"
                                           << "ЖBSWY3DP" << TText::OtpBadSecret << QString();
}

void TestTotp::malformed()
{
    QFETCH(QString, caption);
    QFETCH(QString, value);
    QFETCH(TText, error);
    QFETCH(QString, detail);
    const TOtpField field = ReadOtpField(caption, value);
    QCOMPARE(field.Kind, TOtpKind::Malformed);
    QCOMPARE(field.Error, error);
    QCOMPARE(field.Detail, detail);
    // The message has to name the parameter, or the user could not tell which one to correct.
    if (!detail.isEmpty())
        QVERIFY(OtpErrorText(QStringLiteral("en"), field).contains(detail));
}

// Profile 1: a malformed OTP field, then a valid one; profile 2: only a
// malformed one and a deleted valid one; profile 3: a password only; profile
// 4: a valid one in a record without an id of its own, as files written
// elsewhere hold them.
void TestTotp::fieldOfAccount()
{
    TCont cont;
    cont.Group = {TGroup{1, 0, "All groups", "", false}};
    cont.Account = {TAccount{1, 1, "One", ""}, TAccount{2, 1, "Two", ""}, TAccount{3, 1, "Three", ""},
                    TAccount{4, 1, "Four", ""}};
    // The record with both ids 0 holds a valid secret, so a search that failed to skip freed
    // records would show up.
    cont.AccountData = {TAccountData{1, 1, "Password", "pw"},    TAccountData{2, 1, "OTP", "not base32!"},
                        TAccountData{3, 1, "TOTP", PlainSecret}, TAccountData{0, 0, "TOTP", PlainSecret},
                        TAccountData{5, 2, "TOTP", "0000"},      TAccountData{6, 3, "Password", PlainSecret},
                        TAccountData{0, 4, "TOTP", PlainSecret}};
    // Starts at a value that is no result of the tests below, so a call that left it untouched
    // would be noticed.
    std::int32_t id = -1;
    const TOtpField one = OtpFieldOfAccount(cont, 1, &id);
    // Field 2 comes first but is malformed; the search goes on and prefers the valid field 3.
    QCOMPARE(one.Kind, TOtpKind::Valid);
    QCOMPARE(id, 3);
    QCOMPARE(OtpCodeAt(one.Params, 1700000000).Code, QStringLiteral("324550"));
    // With no valid field to find, the malformed one is returned with its id, so the fault can be
    // shown.
    QCOMPARE(OtpFieldOfAccount(cont, 2, &id).Kind, TOtpKind::Malformed);
    QCOMPARE(id, 5);
    // The base32 text stands under "Password" and is ignored. The id is set back to 0 and does not
    // keep the 5 of the call before.
    QCOMPARE(OtpFieldOfAccount(cont, 3, &id).Kind, TOtpKind::None);
    QCOMPARE(id, 0);
    // Profile id 0 would match the owner id of the freed record, yet it must find nothing.
    QCOMPARE(OtpFieldOfAccount(cont, 0, &id).Kind, TOtpKind::None);
    QCOMPARE(OtpFieldOfAccount(cont, 4, &id).Kind, TOtpKind::Valid);
    // The field is valid although its id is 0, so a caller has to go by Kind and not by the id to
    // know whether a field was found.
    QCOMPARE(id, 0);
}

// Every parameter, and labels with the characters a URI gives a meaning of
// its own to: written, read back, and where the row says so, written exactly
// as given.
void TestTotp::uriRoundTrip_data()
{
    QTest::addColumn<QString>("issuer");
    QTest::addColumn<QString>("account");
    QTest::addColumn<TOtpHash>("hash");
    QTest::addColumn<int>("digits");
    QTest::addColumn<qint64>("period");
    QTest::addColumn<bool>("steam");
    QTest::addColumn<QString>("secret"); // base32
    // Left empty where only the way there and back matters and the exact spelling is not pinned.
    QTest::addColumn<QString>("uri");    // the exact URI, when given
    const QString rfc1 = RfcKeyBase32(TOtpHash::Sha1);

    // Shows the fixed order of the parameters; algorithm, digits and period are written even with
    // their default values, and "@" stays unescaped.
    QTest::newRow("as peers write it")
        << "Example"
        << "alice@google.com" << TOtpHash::Sha1 << 6 << qint64(30) << false << PlainSecret
        << "otpauth://totp/Example:alice@google.com?secret=JBFHX9CSUMMI2IFV&issuer=Example&algorithm=SHA1&digits=6"
           "&period=30";
    // The key's base32 form ends in "====", which the writer leaves out. A blank becomes %20, not
    // "+".
    QTest::newRow("SHA-256, 8 digits, 60 s")
        << "ACME Co"
        << "john.doe@email.com" << TOtpHash::Sha256 << 8 << qint64(60) << false << RfcKeyBase32(TOtpHash::Sha256)
        << "otpauth://totp/ACME%20Co:john.doe@email.com?secret=GEZDGNBVGY3TQOJQGEZDGNBVGY3TQOJQGEZDGNBVGY3TQOJQGEZA"
           "&issuer=ACME%20Co&algorithm=SHA256&digits=8&period=60";
    QTest::newRow("SHA-512, 10 digits, 1 s")
        << "X"
        << "y" << TOtpHash::Sha512 << 10 << qint64(1) << false << RfcKeyBase32(TOtpHash::Sha512) << "";
    // The longest period the reader accepts, 2^31 - 1; uriNotWritten_data tries the next number.
    QTest::newRow("7 digits, a long period") << "X"
                                             << "y" << TOtpHash::Sha1 << 7 << qint64(2147483647) << false << rfc1 << "";
    // Five digits are written because steam is set, and the encoder parameter comes last so that a
    // reader can restore the flag.
    QTest::newRow("Steam") << "Steam"
                           << "gamer" << TOtpHash::Sha1 << 5 << qint64(30) << true << PlainSecret
                           << "otpauth://totp/Steam:gamer?secret=JBFHX9CSUMMI2IFV&issuer=Steam&algorithm=SHA1"
                              "&digits=5&period=30&encoder=steam";
    QTest::newRow("a key of 11 bytes, no padding")
        << "X"
        << "y" << TOtpHash::Sha1 << 6 << qint64(30) << false << "JBFHX9CSUMMI2IFVJBSQ"
        << "";
    // In a label the first ":" parts issuer and account, so the account's own colon must not move
    // that border.
    QTest::newRow("':' in the account") << "Bank"
                                        << "a:b" << TOtpHash::Sha1 << 6 << qint64(30) << false << PlainSecret << "";
    // Such an issuer would be cut in two inside the label. It is therefore left out there and
    // stands in the issuer parameter alone, with the colon as %3A.
    QTest::newRow("':' in the issuer")
        << "Bank: online"
        << "anna" << TOtpHash::Sha1 << 6 << qint64(30) << false << PlainSecret
        << "otpauth://totp/anna?secret=JBFHX9CSUMMI2IFV&issuer=Bank%3A%20online&algorithm=SHA1&digits=6&period=30";
    QTest::newRow("':' in both") << "a:b"
                                 << "c:d" << TOtpHash::Sha1 << 6 << qint64(30) << false << PlainSecret << "";
    // The reader must not take "c" for an issuer when none was given.
    QTest::newRow("no issuer, ':' in the account")
        << ""
        << "c:d" << TOtpHash::Sha1 << 6 << qint64(30) << false << PlainSecret << "";
    // Written raw, these characters would end the path, start a fragment or split the query; "+"
    // could also be read back as a blank.
    QTest::newRow("'/', '?', '#', '&', '=' and '+'")
        << "A/B?C"
        << "x#y&z=1+2" << TOtpHash::Sha1 << 6 << qint64(30) << false << PlainSecret
        << "otpauth://totp/A%2FB%3FC:x%23y%26z%3D1%2B2?secret=JBFHX9CSUMMI2IFV&issuer=A%2FB%3FC&algorithm=SHA1"
           "&digits=6&period=30";
    // The percent sign has to be escaped itself, or "% S" would look like a broken escape. The two
    // blanks in a row must both survive.
    QTest::newRow("'%' and spaces") << "100% Sure"
                                    << "my  name" << TOtpHash::Sha1 << 6 << qint64(30) << false << PlainSecret << "";
    // Each Cyrillic letter becomes two escaped bytes of UTF-8, while "@" and "." stay as they are.
    QTest::newRow("Cyrillic")
        << "Банк"
        << "анна@почта.рф" << TOtpHash::Sha1 << 6 << qint64(30) << false << PlainSecret
        << "otpauth://totp/%D0%91%D0%B0%D0%BD%D0%BA:%D0%B0%D0%BD%D0%BD%D0%B0@%D0%BF%D0%BE%D1%87%D1%82%D0%B0.%D1%80"
           "%D1%84?secret=JBFHX9CSUMMI2IFV&issuer=%D0%91%D0%B0%D0%BD%D0%BA&algorithm=SHA1&digits=6&period=30";
    // Without an issuer both the label prefix and the parameter are left out, not written empty.
    QTest::newRow("no issuer") << ""
                               << "anna" << TOtpHash::Sha1 << 6 << qint64(30) << false << PlainSecret
                               << "otpauth://totp/anna?secret=JBFHX9CSUMMI2IFV&algorithm=SHA1&digits=6&period=30";
    QTest::newRow("no account") << "Site"
                                << "" << TOtpHash::Sha1 << 6 << qint64(30) << false << PlainSecret << "";
    // A URI with an empty label is still valid, since the label does not take part in the code.
    QTest::newRow("no label at all") << ""
                                     << "" << TOtpHash::Sha1 << 6 << qint64(30) << false << PlainSecret << "";
}

void TestTotp::uriRoundTrip()
{
    QFETCH(QString, issuer);
    QFETCH(QString, account);
    QFETCH(TOtpHash, hash);
    QFETCH(int, digits);
    QFETCH(qint64, period);
    QFETCH(bool, steam);
    QFETCH(QString, secret);
    QFETCH(QString, uri);

    TOtpParams params;
    // Checks the secret and fills the key in one call; a fault here would mean a mistake in the
    // table, not in the writer.
    QCOMPARE(CheckOtpSecret(secret, &params.Key).Fault, TOtpSecretFault::None);
    params.Issuer = issuer;
    params.Account = account;
    params.Hash = hash;
    params.Digits = digits;
    params.Period = period;
    params.Steam = steam;
    const QString written = OtpUri(params);
    if (!uri.isEmpty())
        QCOMPARE(written, uri);
    // Nothing a URL parser would take apart: one "?", and "#" nowhere.
    QCOMPARE(written.count(u'?'), 1);
    QVERIFY(!written.contains(u'#'));
    // A raw blank would end the link in many places it is pasted into.
    QVERIFY(!written.contains(u' '));

    const TOtpField field = ReadOtpField(QStringLiteral("Notes"), written);
    QCOMPARE(field.Kind, TOtpKind::Valid);
    QCOMPARE(field.Params.Issuer, issuer);
    QCOMPARE(field.Params.Account, account);
    QCOMPARE(field.Params.Hash, hash);
    QCOMPARE(field.Params.Digits, digits);
    QCOMPARE(field.Params.Period, period);
    QCOMPARE(field.Params.Steam, steam);
    // Guards the memcmp below, which reads as many bytes as the first key has.
    QCOMPARE(field.Params.Key.Size(), params.Key.Size());
    QVERIFY(std::memcmp(field.Params.Key.Data(), params.Key.Data(), params.Key.Size()) == 0);
    // The comparison that matters to the user: both sets of parameters show the same code at the
    // same moment.
    QCOMPARE(OtpCodeAt(field.Params, 1700000000).Code, OtpCodeAt(params, 1700000000).Code);
}

// OtpUri returns an empty string for parameters that ReadOtpField would refuse, so no field is
// written that cannot be read again.
void TestTotp::uriNotWritten_data()
{
    QTest::addColumn<QString>("secret");
    QTest::addColumn<int>("digits");
    QTest::addColumn<qint64>("period");
    QTest::addColumn<bool>("steam");
    QTest::newRow("no key") << "" << 6 << qint64(30) << false;
    QTest::newRow("5 digits") << PlainSecret << 5 << qint64(30) << false;
    QTest::newRow("11 digits") << PlainSecret << 11 << qint64(30) << false;
    QTest::newRow("period 0") << PlainSecret << 6 << qint64(0) << false;
    QTest::newRow("period negative") << PlainSecret << 6 << qint64(-30) << false;
    // 2147483648 is one more than the largest period the reader takes.
    QTest::newRow("period beyond the reader") << PlainSecret << 6 << qint64(2147483648) << false;
    // The steam flag permits five digits but does not lift the check of the period.
    QTest::newRow("Steam, period 0") << PlainSecret << 5 << qint64(0) << true;
}

void TestTotp::uriNotWritten()
{
    QFETCH(QString, secret);
    QFETCH(int, digits);
    QFETCH(qint64, period);
    QFETCH(bool, steam);
    TOtpParams params;
    // An empty secret is a fault to CheckOtpSecret, so for that row the key simply stays unset.
    if (!secret.isEmpty())
        QCOMPARE(CheckOtpSecret(secret, &params.Key).Fault, TOtpSecretFault::None);
    params.Digits = digits;
    params.Period = period;
    params.Steam = steam;
    // Qt treats a null and an empty string as equal, so this checks just that nothing was written.
    QCOMPARE(OtpUri(params), QString());
}

// A typed secret: blanks and lower case are fine and written normalised;
// anything else is refused with the reason, the character at fault named.
void TestTotp::typedSecret_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<TOtpSecretFault>("fault");
    QTest::addColumn<QString>("written"); // the secret in the URI; for a refusal, the reason
    using F = TOtpSecretFault;
    QTest::newRow("plain") << PlainSecret << F::None << PlainSecret;
    // Tabs and line breaks count as blanks too, as they come along when text is pasted.
    QTest::newRow("groups of four, lower case") << " jbsw y3dp\tehpk 3pxp\n" << F::None << PlainSecret;
    // Five letters carry 25 bits, that is three bytes and one spare bit, so the length is valid
    // even without the three "=".
    QTest::newRow("padding dropped") << "MZXW6===" << F::None << "MZXW6";
    QTest::newRow("padding and blanks at the end") << "MZXW6 = = =  " << F::None << "MZXW6";
    QTest::newRow("empty") << "" << F::Empty << "Type the secret of the one-time password: letters A–Z and digits 2–7.";
    QTest::newRow("blanks only") << "  \t " << F::Empty
                                 << "Type the secret of the one-time password: letters A–Z and digits 2–7.";
    // No letter is left once the padding is gone, so the fault is Empty. ReadOtpField still calls
    // such a field malformed, because it is not blank.
    QTest::newRow("padding only") << "====" << F::Empty
                                  << "Type the secret of the one-time password: letters A–Z and digits 2–7.";
    // Positions count from 1 in the text as typed, blanks included: 16 characters and three blanks
    // make 19.
    QTest::newRow("a digit 1") << "JBSW Y3DP EHPK 3PX1" << F::BadCharacter
                               << "The character \"1\" (position 19) is not base32: a secret is written with letters "
                                  "A–Z and digits 2–7; blanks are allowed.";
    QTest::newRow("a digit 0 first") << "0BSWY3DP" << F::BadCharacter
                                     << "The character \"0\" (position 1) is not base32: a secret is written with "
                                        "letters A–Z and digits 2–7; blanks are allowed.";
    // The position counts characters and not UTF-8 bytes, and the message shows the letter itself.
    QTest::newRow("Cyrillic") << "JBSWЖ3DP" << F::BadCharacter
                              << "The character \"Ж\" (position 5) is not base32: a secret is written with letters "
                                 "A–Z and digits 2–7; blanks are allowed.";
    QTest::newRow("a hyphen") << "JBSW-Y3DP" << F::BadCharacter
                              << "The character \"-\" (position 5) is not base32: a secret is written with letters "
                                 "A–Z and digits 2–7; blanks are allowed.";
    QTest::newRow("padding inside") << "MZXW6===MZXW6===" << F::PaddingInside
                                    << "The \"=\" signs may only stand at the end of the secret.";
    // Fourteen letters are a group of eight and six more. Six letters carry 30 bits, but three
    // bytes need only five letters and four bytes need seven, so no encoder produces this length.
    QTest::newRow("two letters short") << "JBSWY3DPEHPK3P" << F::NoWholeByte
                                       << "The secret is incomplete: its length gives no whole number of bytes. Check "
                                          "that no letter is missing.";
    QTest::newRow("one letter") << "J" << F::NoWholeByte
                                << "The secret is incomplete: its length gives no whole number of bytes. Check "
                                   "that no letter is missing.";
}

void TestTotp::typedSecret()
{
    QFETCH(QString, typed);
    QFETCH(TOtpSecretFault, fault);
    QFETCH(QString, written);
    TLockedBytes key;
    const TOtpSecretCheck check = CheckOtpSecret(typed, &key);
    // The fault is compared before the key is looked at, since the key is filled only for a secret
    // without fault.
    QCOMPARE(check.Fault, fault);
    // The same rule as a bare secret under a TOTP caption.
    QCOMPARE(ReadOtpField(QStringLiteral("TOTP"), typed).Kind,
             fault == TOtpSecretFault::None                             ? TOtpKind::Valid
             : fault == TOtpSecretFault::Empty && !typed.contains(u'=') ? TOtpKind::None
                                                                        : TOtpKind::Malformed);
    if (fault != TOtpSecretFault::None) {
        // A refused secret must not leave a partly decoded key behind.
        QVERIFY(key.IsEmpty());
        QCOMPARE(OtpSecretFaultText(QStringLiteral("en"), check), written);
        QVERIFY(!OtpSecretFaultText(QStringLiteral("ru"), check).isEmpty());
        // Shows that the Russian message is really translated and does not fall back to the
        // English text.
        QVERIFY(OtpSecretFaultText(QStringLiteral("ru"), check) != written);
        return;
    }
    // No fault means no text, so a caller may show the result without asking first.
    QCOMPARE(OtpSecretFaultText(QStringLiteral("en"), check), QString());
    TOtpParams params;
    // The key is handed over and not copied; nothing below reads the local variable again.
    params.Key = std::move(key);
    const QString uri = OtpUri(params);
    // Issuer and account are empty, so the secret follows the bare label directly. The "&" in the
    // expected text proves that it ends there, without padding.
    QVERIFY2(uri.startsWith(QStringLiteral("otpauth://totp/?secret=") + written + u'&'), qPrintable(uri));
}

// The text is either a whole URI or a bare secret. A URI is kept as pasted and the other inputs
// are ignored; a bare secret is combined with them into a new URI.
void TestTotp::setUp_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("steam"); // "steam" ticks it
    QTest::addColumn<int>("digits");
    QTest::addColumn<QString>("uri");
    QTest::addColumn<QString>("error");
    const QString pasted = QStringLiteral("otpauth://totp/Old:me?secret=JBFHX9CSUMMI2IFV&period=45&image=x");
    // Only the blanks around it are removed. Its period of 45, the unknown image parameter and
    // their order stay untouched.
    QTest::newRow("a pasted URI, kept as it is") << "  " + pasted + "\n"
                                                 << "" << 6 << pasted << "";
    QTest::newRow("a pasted URI, the options not used") << pasted << "steam" << 8 << pasted << "";
    // Scheme, type and parameter names are read without regard to case, and the capitals are kept
    // in the result.
    QTest::newRow("a pasted URI in capitals") << "OTPAUTH://TOTP/x?SECRET=JBFHX9CSUMMI2IFV"
                                              << "" << 6 << "OTPAUTH://TOTP/x?SECRET=JBFHX9CSUMMI2IFV"
                                              << "";
    QTest::newRow("a pasted hotp URI") << "otpauth://hotp/x?secret=JBFHX9CSUMMI2IFV&counter=0"
                                       << "" << 6 << ""
                                       << "Only time-based one-time passwords (otpauth://totp/…) are supported, not "
                                          "counter-based ones.";
    // A pasted URI goes through the same checks as a stored field, so one with a bad value is
    // refused here and not saved.
    QTest::newRow("a pasted URI, bad digits")
        << "otpauth://totp/x?secret=JBFHX9CSUMMI2IFV&digits=12"
        << "" << 6 << ""
        << "The one-time password parameter digits has a value that is not supported.";
    QTest::newRow("a pasted URI, no secret") << "otpauth://totp/x?issuer=X"
                                             << "" << 6 << ""
                                             << "The one-time password URI has no secret (secret=…).";
    QTest::newRow("a pasted URI, bad secret") << "otpauth://totp/x?secret=JBSW1"
                                              << "" << 6 << ""
                                              << "The one-time password secret is not base32 (letters A–Z and "
                                                 "digits 2–7).";
    // Issuer, account, SHA-512 and the period of 45 come from setUp; the secret is written in
    // capitals and without blanks.
    QTest::newRow("a typed secret with the options")
        << "jbsw y3dp ehpk 3pxp"
        << "" << 8 << "otpauth://totp/Site:anna?secret=JBFHX9CSUMMI2IFV&issuer=Site&algorithm=SHA512&digits=8&period=45"
        << "";
    // Steam codes have five characters, so the 8 chosen for the digits is replaced. The other
    // options are written unchanged.
    QTest::newRow("a typed secret for Steam")
        << "JBFHX9CSUMMI2IFV"
        << "steam" << 8
        << "otpauth://totp/Site:anna?secret=JBFHX9CSUMMI2IFV&issuer=Site&algorithm=SHA512&digits=5&period=45"
           "&encoder=steam"
        << "";
    // The secret is good, so the fault lies in the options and the message speaks of those.
    QTest::newRow("a typed secret, 11 digits") << "JBFHX9CSUMMI2IFV"
                                               << "" << 11 << ""
                                               << "The digits must be 6 to 10, and the period at least one second.";
    QTest::newRow("a bad typed secret") << "JBGHM7CQUGMR3WK6"
                                        << "" << 6 << ""
                                        << "The character \"8\" (position 16) is not base32: a secret is written "
                                           "with letters A–Z and digits 2–7; blanks are allowed.";
    QTest::newRow("nothing typed") << ""
                                   << "" << 6 << ""
                                   << "Type the secret of the one-time password: letters A–Z and digits 2–7.";
    // The scheme is not at the start, so the text is taken as a typed secret. The letters before
    // it pass, and the colon at position 10 is the first character refused.
    QTest::newRow("a URI's scheme inside") << "x otpauth://totp/x?secret=JBFHX9CSUMMI2IFV"
                                           << "" << 6 << ""
                                           << "The character \":\" (position 10) is not base32: a secret is written "
                                              "with letters A–Z and digits 2–7; blanks are allowed.";
}

void TestTotp::setUp()
{
    QFETCH(QString, text);
    QFETCH(QString, steam);
    QFETCH(int, digits);
    QFETCH(QString, uri);
    QFETCH(QString, error);
    TOtpSetup setup;
    setup.Text = text;
    // These values are the same for each row, so the URIs in the table can spell them out.
    setup.Issuer = QStringLiteral("Site");
    setup.Account = QStringLiteral("anna");
    setup.Hash = TOtpHash::Sha512;
    setup.Digits = digits;
    setup.Period = 45;
    setup.Steam = steam == u"steam";
    const TOtpSetupResult result = SetUpOtp(QStringLiteral("en"), setup);
    // In each row one of the two is empty: there is either a URI or an error.
    QCOMPARE(result.Uri, uri);
    QCOMPARE(result.Error, error);
    // Read back under an empty caption, so the scheme alone has to identify the field.
    if (!uri.isEmpty())
        QCOMPARE(ReadOtpField(QString(), result.Uri).Kind, TOtpKind::Valid);
}

// Finds the row that a new one-time password should go into; -1 means there is none.
void TestTotp::rowOfSetUp_data()
{
    QTest::addColumn<QStringList>("captions");
    QTest::addColumn<QStringList>("values");
    QTest::addColumn<int>("row");
    // The password is valid base32, but under its own caption it must not be overwritten by a
    // setup.
    QTest::newRow("none") << QStringList{"Login", "Password"} << QStringList{"anna", PlainSecret} << -1;
    QTest::newRow("no rows") << QStringList{} << QStringList{} << -1;
    // ReadOtpField calls an empty TOTP field None, yet here the caption is enough: the empty row
    // is waiting for its value.
    QTest::newRow("an empty TOTP row") << QStringList{"Login", "TOTP"} << QStringList{"anna", ""} << 1;
    QTest::newRow("Russian caption") << QStringList{"Login", "Одноразовый пароль"} << QStringList{"anna", "x"} << 1;
    // The URI under "Notes" counts as much as a caption and comes before the empty OTP row.
    QTest::newRow("a URI under another caption")
        << QStringList{"Login", "Notes", "OTP"} << QStringList{"anna", "otpauth://totp/x?secret=JBSW", ""} << 1;
    // Order decides, not content: the first row is empty and still chosen over the filled second
    // one.
    QTest::newRow("the first of two") << QStringList{"OTP", "TOTP"} << QStringList{"", PlainSecret} << 0;
}

void TestTotp::rowOfSetUp()
{
    QFETCH(QStringList, captions);
    QFETCH(QStringList, values);
    QFETCH(int, row);
    QList<TFieldRow> rows;
    // The two lists run in parallel, so a table row needs as many values as captions.
    for (qsizetype i = 0; i < captions.size(); ++i)
        rows.append(TFieldRow{captions[i], values[i]});
    QCOMPARE(OtpRowIndex(rows), row);
}

// A QCoreApplication is enough, since nothing here opens a window.
QTEST_GUILESS_MAIN(TestTotp)
#include "tst_totp.moc"
