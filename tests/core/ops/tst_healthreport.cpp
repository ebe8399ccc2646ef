// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/base/Errors.h"
#include "core/ops/BreachList.h"
#include "core/ops/HealthReport.h"
#include "core/ops/PasswordStrength.h"

#include "support/TestFiles.h"

#include <QDateTime>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <bit>

Q_DECLARE_METATYPE(TSha1)
Q_DECLARE_METATYPE(TStamp)

namespace {

TSha1 HashOf(const QString &password)
{
    return PasswordSha1(password);
}

// The hash of a made-up password number n, for lists of any length.
TSha1 NumberedHash(int n)
{
    return PasswordSha1(QStringLiteral("numbered-%1").arg(n));
}

QByteArray Line(const TSha1 &hash, const QByteArray &count)
{
    return Sha1Hex(hash).toLatin1() + ':' + count;
}

// A list file of lines, each ended by eol, the last one too unless lastEol
// is false.
QString WriteList(const QTemporaryDir &dir, const QByteArrayList &lines, const QByteArray &eol, bool lastEol = true)
{
    const QString path = dir.filePath(QStringLiteral("hashes.txt"));
    QByteArray bytes = lines.join(eol);
    if (lastEol && !lines.isEmpty())
        bytes += eol;
    WriteBytes(path, bytes);
    return path;
}

// The hashes of numbers 0 to n - 1, sorted as the published list is.
QList<TSha1> SortedHashes(int n)
{
    QList<TSha1> hashes;
    for (int i = 0; i < n; ++i)
        hashes.append(NumberedHash(i));
    std::sort(hashes.begin(), hashes.end());
    return hashes;
}

// The lines of hashes, the count of each its place plus 1.
QByteArrayList CountedLines(const QList<TSha1> &hashes)
{
    QByteArrayList lines;
    for (qsizetype i = 0; i < hashes.size(); ++i)
        lines.append(Line(hashes[i], QByteArray::number(i + 1)));
    return lines;
}

TStamp StampAt(const QDateTime &when)
{
    return TStamp{static_cast<uint64_t>(when.toMSecsSinceEpoch()) << TStamp::CounterBits, 7};
}

const QDateTime Now = QDateTime(QDate(2026, 3, 15), QTime(12, 0), Qt::UTC);

QList<int32_t> Profiles(const QList<TPasswordRef> &refs)
{
    QList<int32_t> ids;
    for (const TPasswordRef &r : refs)
        ids.append(r.AccountId);
    return ids;
}

template <class T> QList<int32_t> ProfilesOf(const QList<T> &findings)
{
    QList<int32_t> ids;
    for (const T &f : findings)
        ids.append(f.Ref.AccountId);
    return ids;
}

// Profiles 1 to 6 (and a deleted one, -7) with passwords that show each
// finding:
// 1 "Login" and "Password" strong and shared with 2;
// 2 the same password under " пароль " (the other language, blanks, case);
// 3 a weak password, twice in its own fields (no reuse with itself);
// 4 no password field, only a login;
// 5 an empty password field and a PIN that is weak;
// 6 a strong password of its own;
// -7 deleted, holding the weak password of 3 and the strong one of 6.
// A freed field entry holds the strong password of 6 too.
const QString Shared = QStringLiteral("kH8$pQ2!vW9zR4");
const QString Weak = QStringLiteral("password");
const QString Own = QStringLiteral("Bq7!fT2#xLm9");

TCont ReportFixture()
{
    TCont cont;
    cont.Group = {TGroup{1, 0, "All groups", "", false}};
    cont.Account = {TAccount{1, 1, "Mail", ""},  TAccount{2, 1, "Bank", ""}, TAccount{3, 1, "Forum", ""},
                    TAccount{4, 1, "Notes", ""}, TAccount{5, 1, "Card", ""}, TAccount{6, 1, "Shop", ""},
                    TAccount{-7, 1, "Gone", ""}};
    cont.AccountData = {
        TAccountData{1, 1, "Login", "john"},    TAccountData{2, 1, "Password", Shared},
        TAccountData{3, 2, " пароль ", Shared}, TAccountData{4, 3, "Password", Weak},
        TAccountData{5, 3, "PASSWORD", Weak},   TAccountData{6, 4, "Login", "ann"},
        TAccountData{7, 5, "Password", ""},     TAccountData{8, 5, "PIN", "1234"},
        TAccountData{9, 6, "Password", Own},    TAccountData{10, -7, "Password", Weak},
        TAccountData{11, -7, "Password", Own},  TAccountData{0, 0, "Password", Own},
    };
    return cont;
}

} // namespace

class TestHealthReport : public QObject
{
    Q_OBJECT

private slots:
    void scoreOfEntropy_data();
    void scoreOfEntropy();
    void ratePassword_data();
    void ratePassword();
    void ratePasswordCutsLongInput_data();
    void ratePasswordCutsLongInput();

    void sha1();
    void breachLookup_data();
    void breachLookup();
    void breachLookupUnsorted();
    void breachListUnreadable();

    void reportFindings();
    void reportOldPasswords_data();
    void reportOldPasswords();
    void reportWithoutAges_data();
    void reportWithoutAges();
    void isOlderThanAYear_data();
    void isOlderThanAYear();
    void reportBreached();
    void reportOfManyProfiles();
};

void TestHealthReport::scoreOfEntropy_data()
{
    QTest::addColumn<double>("bits");
    QTest::addColumn<int>("score");

    QTest::newRow("nothing") << 0.0 << 0;
    QTest::newRow("just under 10^3 guesses") << 9.96 << 0;
    QTest::newRow("10^3 guesses") << 9.97 << 1;
    QTest::newRow("just under 10^6") << 19.93 << 1;
    QTest::newRow("10^6") << 19.94 << 2;
    QTest::newRow("just under 10^8") << 26.57 << 2;
    QTest::newRow("10^8") << 26.58 << 3;
    QTest::newRow("just under 10^10") << 33.21 << 3;
    QTest::newRow("10^10") << 33.22 << 4;
    QTest::newRow("far above") << 300.0 << 4;
}

void TestHealthReport::scoreOfEntropy()
{
    QFETCH(double, bits);
    QFETCH(int, score);
    QCOMPARE(ScoreOfEntropy(bits), score);
}

void TestHealthReport::ratePassword_data()
{
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("weak");
    QTest::addColumn<uint>("weaknesses"); // bits that must be named (all of them for a strong one: none)

    QTest::newRow("common password") << "password" << true << uint(WeaknessWord);
    QTest::newRow("look-alike letters") << "P@ssw0rd" << true << uint(WeaknessLeet);
    QTest::newRow("repeated letter") << "aaaaaaaaaa" << true << uint(WeaknessRepeat);
    QTest::newRow("alphabet run") << "abcdefgh" << true << uint(WeaknessSequence);
    QTest::newRow("keyboard path") << ";lkjhgf" << true << uint(WeaknessKeyboard | WeaknessShort);
    QTest::newRow("date") << "01011990" << true << uint(WeaknessDate);
    QTest::newRow("word and year") << "monkey2015" << true << uint(WeaknessWord | WeaknessDate);
    QTest::newRow("short random") << "x7#K" << true << uint(WeaknessShort);
    QTest::newRow("empty") << "" << true << uint(WeaknessNone);
    QTest::newRow("four words") << "correcthorsebatterystaple" << false << uint(WeaknessNone);
    QTest::newRow("random 14") << "kH8$pQ2!vW9zR4" << false << uint(WeaknessNone);
    QTest::newRow("random 8") << "Bq7!fT2#" << false << uint(WeaknessNone);
}

void TestHealthReport::ratePassword()
{
    QFETCH(QString, password);
    QFETCH(bool, weak);
    QFETCH(uint, weaknesses);

    const TStrength strength = RatePassword(password);
    QCOMPARE(strength.IsWeak(), weak);
    QVERIFY(strength.Score >= 0 && strength.Score <= TopScore);
    QCOMPARE(strength.Score, ScoreOfEntropy(strength.Entropy));
    if (weak)
        QCOMPARE(strength.Weaknesses & weaknesses, weaknesses);
    else
        QCOMPARE(strength.Weaknesses, uint(WeaknessNone));
    QCOMPARE(strength.ScoredLength, int(password.size()));
}

void TestHealthReport::ratePasswordCutsLongInput_data()
{
    QTest::addColumn<QString>("password");
    QTest::addColumn<int>("scoredLength");
    QTest::addColumn<QString>("firstPart"); // what the estimate must equal the estimate of

    const QString random = QStringLiteral("kH8$pQ2!vW9zR4Bq7!fT2#");
    QString pasted;
    while (pasted.size() < 100000)
        pasted += random;
    pasted.truncate(100000);
    QTest::newRow("100,000 characters") << pasted << MaxScoredLength << pasted.left(MaxScoredLength);
    QTest::newRow("exactly the bound") << pasted.left(MaxScoredLength) << MaxScoredLength
                                       << pasted.left(MaxScoredLength);
    QTest::newRow("one past the bound") << pasted.left(MaxScoredLength + 1) << MaxScoredLength
                                        << pasted.left(MaxScoredLength);
    // Characters, not UTF-16 units: a pair of surrogates is one.
    QString faces;
    for (int i = 0; i < 100; ++i)
        faces += QString::fromUcs4(U"\U0001F600");
    QTest::newRow("characters outside the BMP") << faces << MaxScoredLength << faces.left(2 * MaxScoredLength);
    QTest::newRow("Cyrillic") << QString(200, QChar(0x0436)) << MaxScoredLength
                              << QString(MaxScoredLength, QChar(0x0436));
}

void TestHealthReport::ratePasswordCutsLongInput()
{
    QFETCH(QString, password);
    QFETCH(int, scoredLength);
    QFETCH(QString, firstPart);

    const TStrength strength = RatePassword(password);
    QCOMPARE(strength.ScoredLength, scoredLength);
    const TStrength cut = RatePassword(firstPart);
    QCOMPARE(strength.Entropy, cut.Entropy);
    QCOMPARE(strength.Score, cut.Score);
}

void TestHealthReport::sha1()
{
    // The published list's own example: "password".
    QCOMPARE(Sha1Hex(PasswordSha1(QStringLiteral("password"))),
             QStringLiteral("5BAA61E4C9B93F3F0682250B6CF8331B7EE68FD8"));
    QCOMPARE(Sha1Hex(PasswordSha1(QString())), QStringLiteral("DA39A3EE5E6B4B0D3255BFEF95601890AFD80709"));
    // UTF-8 of the text, not UTF-16.
    QCOMPARE(Sha1Hex(PasswordSha1(QStringLiteral("пароль"))),
             QStringLiteral("5670B4358AE287FE8E74C2FF6F6293F905409077"));
}

void TestHealthReport::breachLookup_data()
{
    QTest::addColumn<QByteArrayList>("lines");
    QTest::addColumn<QByteArray>("eol");
    QTest::addColumn<bool>("lastEol");
    QTest::addColumn<TSha1>("hash");
    QTest::addColumn<qint64>("count");

    const QList<TSha1> few = SortedHashes(3);
    const QByteArrayList fewLines = CountedLines(few);
    const TSha1 absent = NumberedHash(100000);
    QTest::newRow("first line") << fewLines << QByteArray("\n") << true << few[0] << qint64(1);
    QTest::newRow("middle line") << fewLines << QByteArray("\n") << true << few[1] << qint64(2);
    QTest::newRow("last line") << fewLines << QByteArray("\n") << true << few[2] << qint64(3);
    QTest::newRow("last line, no line end") << fewLines << QByteArray("\n") << false << few[2] << qint64(3);
    QTest::newRow("absent") << fewLines << QByteArray("\n") << true << absent << qint64(0);
    QTest::newRow("CRLF first") << fewLines << QByteArray("\r\n") << true << few[0] << qint64(1);
    QTest::newRow("CRLF last") << fewLines << QByteArray("\r\n") << true << few[2] << qint64(3);
    QTest::newRow("CRLF absent") << fewLines << QByteArray("\r\n") << true << absent << qint64(0);
    QTest::newRow("one line") << QByteArrayList{Line(few[1], "42")} << QByteArray("\n") << true << few[1] << qint64(42);
    QTest::newRow("one line, absent") << QByteArrayList{Line(few[1], "42")} << QByteArray("\n") << true << few[0]
                                      << qint64(0);
    QTest::newRow("empty file") << QByteArrayList{} << QByteArray("\n") << true << few[0] << qint64(0);

    TSha1 lowest{};
    TSha1 highest{};
    highest.fill(0xFF);
    QTest::newRow("before every line") << fewLines << QByteArray("\n") << true << lowest << qint64(0);
    QTest::newRow("after every line") << fewLines << QByteArray("\n") << true << highest << qint64(0);

    // Many blocks: every way in and out of the search.
    const QList<TSha1> many = SortedHashes(2000);
    const QByteArrayList manyLines = CountedLines(many);
    for (const int i : {0, 1, 999, 1000, 1998, 1999})
        QTest::addRow("2000 lines, line %d", i) << manyLines << QByteArray("\n") << true << many[i] << qint64(i + 1);
    QTest::newRow("2000 lines, absent") << manyLines << QByteArray("\n") << true << absent << qint64(0);
    QTest::newRow("2000 CRLF lines, line 1234")
        << manyLines << QByteArray("\r\n") << true << many[1234] << qint64(1235);

    // A line far longer than a block of the search, in the middle: the
    // search finds its start, it and the lines around it.
    QByteArrayList longLine = CountedLines(SortedHashes(9));
    longLine[4] += ' ' + QByteArray(3 * TBreachList::BlockSize, 'x');
    const QList<TSha1> nine = SortedHashes(9);
    for (const int i : {0, 3, 4, 5, 8})
        QTest::addRow("a line longer than a block, line %d", i)
            << longLine << QByteArray("\n") << true << nine[i] << qint64(i + 1);

    // What the file gives beyond the hash.
    QTest::newRow("lower-case hash") << QByteArrayList{Sha1Hex(few[0]).toLower().toLatin1() + ":5"} << QByteArray("\n")
                                     << true << few[0] << qint64(5);
    QTest::newRow("no count") << QByteArrayList{Sha1Hex(few[0]).toLatin1()} << QByteArray("\n") << true << few[0]
                              << qint64(1);
    QTest::newRow("large count") << QByteArrayList{Line(few[0], "37359195")} << QByteArray("\r\n") << true << few[0]
                                 << qint64(37359195);
    // A longer hash is another hash.
    QTest::newRow("hash with one more digit")
        << QByteArrayList{Sha1Hex(few[0]).toLatin1() + "0:9"} << QByteArray("\n") << true << few[0] << qint64(0);
}

void TestHealthReport::breachLookup()
{
    QFETCH(QByteArrayList, lines);
    QFETCH(QByteArray, eol);
    QFETCH(bool, lastEol);
    QFETCH(TSha1, hash);
    QFETCH(qint64, count);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = WriteList(dir, lines, eol, lastEol);
    const TBreachList list(path);
    QCOMPARE(qint64(list.Count(hash)), count);
    // A binary search: a read or two for each halving of the file, and one
    // more for each block of a line longer than a block.
    const auto size = quint64(QFileInfo(path).size());
    qsizetype longest = 0;
    for (const QByteArray &line : lines)
        longest = std::max(longest, line.size());
    const auto bound = qint64((2 + longest / TBreachList::BlockSize) * std::bit_width(size) + 4);
    QVERIFY2(list.Reads() <= bound, qPrintable(QStringLiteral("%1 reads").arg(list.Reads())));
}

void TestHealthReport::breachLookupUnsorted()
{
    // Descending order: the search, taking the file as sorted, goes the
    // wrong way for the first line and misses it; it never finds a hash the
    // file does not hold, and still finds one where its path leads.
    QList<TSha1> hashes = SortedHashes(2);
    std::reverse(hashes.begin(), hashes.end());
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const TBreachList list(WriteList(dir, {Line(hashes[0], "1"), Line(hashes[1], "2")}, "\n"));
    QCOMPARE(qint64(list.Count(hashes[0])), qint64(0));
    QCOMPARE(qint64(list.Count(hashes[1])), qint64(2));
    QCOMPARE(qint64(list.Count(NumberedHash(100000))), qint64(0));
}

void TestHealthReport::breachListUnreadable()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY_THROWS_EXCEPTION(TKestrovaError, TBreachList(dir.filePath(QStringLiteral("missing.txt"))));
    // A folder is no list.
    QVERIFY_THROWS_EXCEPTION(TKestrovaError, TBreachList(dir.path()));
}

void TestHealthReport::reportFindings()
{
    const TCont cont = ReportFixture();
    const THealthReport report = BuildHealthReport(cont, THealthInput{});

    // The weak password of 3 in both its fields, then the PIN of 5.
    QCOMPARE(ProfilesOf(report.Weak), (QList<int32_t>{3, 3, 5}));
    QCOMPARE(report.Weak[0].Ref.Field, qsizetype(3));
    QCOMPARE(report.Weak[1].Ref.Field, qsizetype(4));
    QCOMPARE(report.Weak[2].Ref.Field, qsizetype(7));
    QVERIFY(report.Weak[0].Strength.Weaknesses & WeaknessWord);

    // 1 and 2 share one; 3 holds its own twice, which is no reuse; the
    // deleted profile and the freed field share nothing.
    QCOMPARE(report.Reused.size(), qsizetype(1));
    QCOMPARE(Profiles(report.Reused[0].Fields), (QList<int32_t>{1, 2}));
    QCOMPARE(report.Reused[0].Fields[0].Field, qsizetype(1));
    QCOMPARE(report.Reused[0].Fields[1].Field, qsizetype(2));

    // 4 has no password field, and the empty field of 5 is none, but its PIN is.
    QCOMPARE(report.NoPassword, (QList<int32_t>{4}));

    QVERIFY(!report.AgesKnown);
    QVERIFY(report.Old.isEmpty());
    QVERIFY(!report.BreachChecked);
    QVERIFY(report.Breached.isEmpty());

    // With its PIN emptied, 5 holds only empty password fields: none.
    TCont emptied = cont;
    emptied.AccountData[7].Text.clear();
    QCOMPARE(BuildHealthReport(emptied, THealthInput{}).NoPassword, (QList<int32_t>{4, 5}));
}

void TestHealthReport::reportOldPasswords_data()
{
    QTest::addColumn<QList<TStamp>>("stamps");
    QTest::addColumn<QList<int32_t>>("old");

    const TStamp recent = StampAt(Now.addMonths(-3));
    const TStamp yearAndAMinute = StampAt(Now.addYears(-1).addSecs(-60));
    const QList<TStamp> allRecent(ReportFixture().AccountData.size(), recent);

    QTest::newRow("all recent") << allRecent << QList<int32_t>{};
    QList<TStamp> stamps = allRecent;
    stamps[2] = yearAndAMinute; // the password of 2
    stamps[0] = yearAndAMinute; // the login of 1: no password
    stamps[9] = yearAndAMinute; // a field of the deleted profile
    QTest::newRow("one password old") << stamps << QList<int32_t>{2};
    stamps[7] = StampAt(Now.addYears(-5)); // the PIN of 5
    stamps[8] = TStamp{};                  // the password of 6: not known
    QTest::newRow("two old, one unknown") << stamps << QList<int32_t>{2, 5};
    stamps[3] = StampAt(Now.addYears(-1)); // the first of 3: exactly a year
    QTest::newRow("exactly a year is not old") << stamps << QList<int32_t>{2, 5};
}

void TestHealthReport::reportOldPasswords()
{
    QFETCH(QList<TStamp>, stamps);
    QFETCH(QList<int32_t>, old);

    const TCont cont = ReportFixture();
    THealthInput input;
    input.FieldStamps = &stamps;
    input.NowMillis = Now.toMSecsSinceEpoch();
    const THealthReport report = BuildHealthReport(cont, input);
    QVERIFY(report.AgesKnown);
    QCOMPARE(ProfilesOf(report.Old), old);
    for (const TOldPassword &o : report.Old)
        QCOMPARE(o.Changed, stamps[o.Ref.Field]);
}

void TestHealthReport::reportWithoutAges_data()
{
    QTest::addColumn<int>("stamps"); // how many, -1: none given

    QTest::newRow("no stamps (a compatible file)") << -1;
    QTest::newRow("one fewer than the fields") << int(ReportFixture().AccountData.size()) - 1;
    QTest::newRow("one more than the fields") << int(ReportFixture().AccountData.size()) + 1;
}

void TestHealthReport::reportWithoutAges()
{
    QFETCH(int, stamps);

    const TCont cont = ReportFixture();
    const QList<TStamp> old(std::max(stamps, 0), StampAt(Now.addYears(-3)));
    THealthInput input;
    input.FieldStamps = stamps < 0 ? nullptr : &old;
    input.NowMillis = Now.toMSecsSinceEpoch();
    const THealthReport report = BuildHealthReport(cont, input);
    QVERIFY(!report.AgesKnown);
    QVERIFY(report.Old.isEmpty());
}

void TestHealthReport::isOlderThanAYear_data()
{
    QTest::addColumn<QDateTime>("changed");
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<bool>("old");

    const QDateTime noon = QDateTime(QDate(2025, 1, 4), QTime(12, 0), Qt::UTC);
    QTest::newRow("a day") << noon << noon.addDays(1) << false;
    QTest::newRow("364 days") << noon << noon.addDays(364) << false;
    QTest::newRow("a year to the millisecond") << noon << noon.addYears(1) << false;
    QTest::newRow("a year and a millisecond") << noon << noon.addYears(1).addMSecs(1) << true;
    QTest::newRow("ten years") << noon << noon.addYears(10) << true;
    QTest::newRow("in the future") << noon.addDays(30) << noon << false;
    // A leap year: 365 days from 1 March 2024 are not yet a year.
    const QDateTime march = QDateTime(QDate(2024, 3, 1), QTime(0, 0), Qt::UTC);
    QTest::newRow("leap year, 365 days") << march.addDays(-365) << march << false;
    QTest::newRow("leap year, 366 days") << march.addDays(-366).addMSecs(-1) << march << true;
}

void TestHealthReport::isOlderThanAYear()
{
    QFETCH(QDateTime, changed);
    QFETCH(QDateTime, now);
    QFETCH(bool, old);
    QCOMPARE(IsOlderThanAYear(StampAt(changed), now.toMSecsSinceEpoch()), old);
    QVERIFY(!IsOlderThanAYear(TStamp{}, now.toMSecsSinceEpoch()));
}

void TestHealthReport::reportBreached()
{
    const TCont cont = ReportFixture();
    QList<TSha1> hashes = SortedHashes(50);
    hashes.append(HashOf(Weak));
    hashes.append(HashOf(Own));
    std::sort(hashes.begin(), hashes.end());
    QByteArrayList lines;
    for (const TSha1 &h : hashes)
        lines.append(Line(h, h == HashOf(Weak) ? "9659365" : "3"));

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const TBreachList list(WriteList(dir, lines, "\r\n"));
    THealthInput input;
    input.Breaches = &list;
    const THealthReport report = BuildHealthReport(cont, input);
    QVERIFY(report.BreachChecked);
    // Both fields of 3 and the password of 6; not the deleted profile.
    QCOMPARE(ProfilesOf(report.Breached), (QList<int32_t>{3, 3, 6}));
    QCOMPARE(qint64(report.Breached[0].Count), qint64(9659365));
    QCOMPARE(qint64(report.Breached[2].Count), qint64(3));
    QCOMPARE(report.Breached[2].Ref.Field, qsizetype(8));
}

void TestHealthReport::reportOfManyProfiles()
{
    // Enough distinct passwords for the rating to be shared out among
    // threads: each finding still belongs to its own profile, in order.
    TCont cont;
    cont.Group = {TGroup{1, 0, "All groups", "", false}};
    QList<int32_t> weak;
    constexpr int count = 3000;
    for (int32_t id = 1; id <= count; ++id) {
        cont.Account.append(TAccount{id, 1, QString::number(id), ""});
        const bool isWeak = id % 7 == 0;
        const QString password = isWeak ? QStringLiteral("aaaaaaaa%1").arg(id % 10)
                                        : QStringLiteral("kH8$pQ2!vW9z") + QString::number(id, 36);
        cont.AccountData.append(TAccountData{id, id, "Password", password});
        if (isWeak)
            weak.append(id);
    }
    const THealthReport report = BuildHealthReport(cont, THealthInput{});
    QCOMPARE(ProfilesOf(report.Weak), weak);
    // The weak ones are ten texts shared by many profiles each.
    QCOMPARE(report.Reused.size(), qsizetype(10));
    qsizetype shared = 0;
    for (const TReusedPassword &r : report.Reused) {
        shared += r.Fields.size();
        QVERIFY(std::is_sorted(r.Fields.cbegin(), r.Fields.cend(),
                               [](const TPasswordRef &a, const TPasswordRef &b) { return a.AccountId < b.AccountId; }));
    }
    QCOMPARE(shared, qsizetype(weak.size()));
    QVERIFY(report.NoPassword.isEmpty());
}

QTEST_GUILESS_MAIN(TestHealthReport)
#include "tst_healthreport.moc"
