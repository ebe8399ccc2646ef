// SPDX-License-Identifier: GPL-3.0-or-later
// End-to-end tests of kestrova-cli: every case runs the built program with
// QProcess, a private XDG_CONFIG_HOME and an explicit locale, and feeds the
// passwords on standard input.

#include "core/base/Errors.h"
#include "core/base/FileBackups.h"
#include "core/format/ContCodec.h"
#include "core/format/KdfCalibration.h"
#include "core/model/Records.h"
#include "core/transfer/ExportText.h"
#include "core/vaultfile/ContainerFile.h"
#include "support/CliRun.h"
#include "support/ContainerFiles.h"
#include "support/ForeignFiles.h"
#include "support/NewPasswordCases.h"

#include <QByteArray>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

#include <cstdlib>
#include <optional>

#include <fcntl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

namespace {

const QString VectorsDir = QStringLiteral(KESTROVA_VECTORS_DIR);
// Opens the containers this test builds from ListFixture(); the vectors come with passwords of
// their own.
const QString FixturePassword = QStringLiteral("fixture-pw");
// Contents of fileErrors that stand for a named pipe and for a sparse file of
// a gibibyte made in its place.
constexpr char FifoContent[] = "<named pipe>";
// fileErrors() compares the "content" column with both markers and makes the special file instead
// of writing the bytes, so no row can use either text as ordinary content.
constexpr char GibibyteContent[] = "<1 GiB>";
// The cost of a new strong file when the run asks for the weak one: only the
// tests' build (KESTROVA_TEST_BUILD) listens.
#ifdef KESTROVA_TEST_BUILD
constexpr TKdfParams TestBuildKdf = MinKdfParams;
#else
// Without the tests' build the environment variable changes nothing, so files asked for at the
// weak cost are expected at the real one.
const TKdfParams TestBuildKdf = NewVaultKdfParams();
#endif

// Whether a file a run wrote has the format expected. A strong file at the
// real cost of a new key (the floor NewVaultKdfParams expected) has the cost
// calibrated on this machine: that floor's memory and lanes, and passes from
// the floor's to the ceiling's.
bool MadeAs(const std::optional<TFileFormat> &onDisk, const TFileFormat &expected)
{
    // A file in which no format was detected matches no expectation.
    if (!onDisk)
        return false;
    const TKdfRange range = NewVaultKdfRange();
    // A compatible file, or a strong one expected at a cost other than the floor, has to match
    // exactly. Only an expected cost equal to the floor stands for the whole calibrated range
    // checked below.
    if (!expected.IsStrong() || expected.Kdf != range.Floor)
        return *onDisk == expected;
    const TKdfParams &kdf = onDisk->Kdf;
    return onDisk->IsStrong() && kdf.MemLimit == range.Floor.MemLimit && kdf.Lanes == range.Floor.Lanes &&
           kdf.OpsLimit >= range.Floor.OpsLimit && kdf.OpsLimit <= range.Ceiling().OpsLimit;
}

// Gives an empty array when the manifest cannot be opened or parsed. initTestCase() fails on that,
// because the loops over the cases would otherwise add no rows and the vectors would go untested
// unnoticed.
QJsonArray ManifestCases()
{
    QFile file(VectorsDir + QStringLiteral("/manifest.json"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object().value(QStringLiteral("cases")).toArray();
}

// What the export of a manifest text must be in English, or an empty optional
// when the text is no readable container.
std::optional<QByteArray> ExpectedEnglishExport(const QString &text)
{
    // The expected text comes from the core's own reader and exporter, so the manifest rows
    // compare the program with the core, while the literal rows of exportText_data() pin the
    // actual bytes. passwd_data() uses the result only to leave out vectors without a readable
    // container.
    TCont cont;
    try {
        StringToCont(text, cont);
    } catch (const TKestrovaError &) {
        return std::nullopt;
    }
    return ExportContText(cont, QStringLiteral("Group"), QStringLiteral("Account")).toUtf8();
}

// Profiles that exercise the order of the list and the choice of the shown
// profile: names that differ in case, a name that is a prefix of another, the
// same name in two groups and twice in one, a name with the row separator
// "|", a profile without group, deleted profiles and a field entry of a
// deleted profile never freed.
TCont ListFixture()
{
    // Saved once as m_fixture for ls and show, and reused with other profiles for the "repeated
    // ids" row. The expected outputs of list_data() and show_data() are written out by hand, so a
    // change here has to be carried over to both.
    TCont cont;
    cont.DateTime = QStringLiteral("01.02.2025 03:04:05");
    // The second number is the parent group: 3 lies in 2, and 2 in the root 1. The root's name is
    // not part of a path, so ls prints group 3 as "Work / Mail".
    cont.Group = {{1, 0, QStringLiteral("All groups"), QString(), false},
                  {2, 1, QStringLiteral("Work"), QString(), false},
                  {3, 2, QStringLiteral("Mail"), QString(), false}};
    // A negative id marks a deleted profile, and the second number is its group, 0 for none. Four
    // records are named Bob, but -6 is deleted, which leaves 1, 8 and 11 as candidates for show.
    cont.Account = {{-6, 2, QStringLiteral("Bob"), QStringLiteral("deleted note")},
                    {1, 2, QStringLiteral("Bob"), QStringLiteral("first\r\nsecond")},
                    {2, 2, QStringLiteral("alice"), QString()},
                    {3, 3, QStringLiteral("Alice"), QString()},
                    {4, 3, QStringLiteral("Mail"), QString()},
                    {5, 2, QStringLiteral("Mail2"), QString()},
                    {7, 0, QStringLiteral("Loose"), QString()},
                    {8, 3, QStringLiteral("Bob"), QStringLiteral("other")},
                    {9, 2, QStringLiteral("Pipe|Name"), QString()},
                    {-10, 2, QStringLiteral("Closed"), QStringLiteral("gone")},
                    {11, 3, QStringLiteral("Bob"), QStringLiteral("third")}};
    // The second number is the id of the owning profile. The two fields of profile 1 stand apart,
    // with the PIN of profile 8 between them, so show has to gather fields by owner and keep their
    // order. The entry for 6 belongs to the deleted -6 and must not turn up anywhere.
    cont.AccountData = {{1, 6, QStringLiteral("Old"), QStringLiteral("deleted value")},
                        {2, 1, QStringLiteral("Login"), QStringLiteral("bob")},
                        {3, 8, QStringLiteral("PIN"), QStringLiteral("1234")},
                        {4, 1, QStringLiteral("Password"), QStringLiteral("p@ss word")},
                        {0, 0, QString(), QString()},
                        {5, 2, QStringLiteral("Login"), QStringLiteral("alice")},
                        {6, 11, QStringLiteral("PIN"), QStringLiteral("5678")}};
    return cont;
}

// lstat() does not follow a symbolic link, so the mode is that of the name itself. The mask drops
// the file type: a regular file of mode 0100600 gives 0600. On failure the result is -1, which no
// real mode equals.
int FileMode(const QString &fileName)
{
    struct stat st = {};
    if (::lstat(QFile::encodeName(fileName).constData(), &st) != 0)
        return -1;
    return static_cast<int>(st.st_mode & 0777);
}

// Shared by exportText_data() and by the row of fileErrors_data() whose changed header must not
// alter the export.
const QByteArray AsciiExportEnglish = "Group\tMail\nAccount\tBank\nLogin\tanna\n\n";

// The one line an export puts on standard error before the secrets, in the
// language of the run.
QByteArray ExportWarning(bool russian)
{
    // The caller decides the language: exportText() goes by the locale, language() by the expected
    // caption, since there config.ini can overrule the locale.
    return russian ? QStringLiteral("Внимание: в экспорте все пароли записаны открытым текстом.\n").toUtf8()
                   : QByteArray("Warning: the export holds every password in the clear.\n");
}

} // namespace

// QTest runs the private slots in the order declared, each test once for every row of its _data
// partner. A test builds its input, runs the program through RunCli() with an Env(), and compares
// status and both streams. The statuses expected are 0 for success, 1 for a refusal or an unusable
// file, 2 for wrong usage and 3 for a wrong password. m_fixture is shared and only read; tests
// that write use files or folders named after their row.
class TestCli : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void exportText_data();
    void exportText();
    void wrongPassword_data();
    void wrongPassword();
    void passwordLine_data();
    void passwordLine();
    void list_data();
    void list();
    void show_data();
    void show();
    void fileErrors_data();
    void fileErrors();
    void usage_data();
    void usage();

    void newContainer_data();
    void newContainer();
    void newPasswordRule_data();
    void newPasswordRule();
    void openPasswordLimits_data();
    void openPasswordLimits();
    void openForeignFile_data();
    void openForeignFile();
    void newRefused_data();
    void newRefused();
    void passwd_data();
    void passwd();
    void passwdRefused_data();
    void passwdRefused();
    void info_data();
    void info();
    void formatOptions_data();
    void formatOptions();

    void language_data();
    void language();
    void terminalInput_data();
    void terminalInput();

private:
    // The runs ask for the weak key derivation cost of the tests' build unless
    // told not to.
    TEnv Env(const QString &locale = QStringLiteral("C.UTF-8"), bool weakKdf = true) const;
    QString Vector(const QString &name) const { return VectorsDir + u'/' + name; }
    // A writable copy of a vector in the working folder.
    QString CopyVector(const QString &name);

    // Also the working folder of the runs, so a bare name such as "hostile-info.kvf" given to the
    // program means the file the test wrote here.
    QTemporaryDir m_work;
    QTemporaryDir m_config; // stays empty: no config.ini
    // Path of the container that initTestCase() writes. The data functions put it into their rows,
    // which works because QTest calls them after initTestCase().
    QString m_fixture;
};

// With weakKdf the run gets KESTROVA_TEST_WEAK_KDF=1, which spares it the real cost when it makes
// a strong key. Rows that check the real cost pass false.
TEnv TestCli::Env(const QString &locale, bool weakKdf) const
{
    TEnv env{locale, m_config.path(), m_work.path(), {}, {QStringLiteral("KESTROVA_TEST_WEAK_KDF")}};
    if (weakKdf)
        env.Set.append({QStringLiteral("KESTROVA_TEST_WEAK_KDF"), QStringLiteral("1")});
    return env;
}

// The row's tag is part of the name, so rows that use the same vector do not share a copy. Only
// the last part of the vector's name is kept: "strong/ascii.kvf" in the row "strong" becomes
// "copy-strong-ascii.kvf", where a slash would point into a folder that is not there. An empty
// string reports failure, and callers must check for it.
QString TestCli::CopyVector(const QString &name)
{
    const QString copy =
        m_work.filePath(QStringLiteral("copy-%1-%2").arg(QTest::currentDataTag(), QFileInfo(name).fileName()));
    // QFile::copy() does not overwrite, so a leftover of the same name would make it fail.
    QFile::remove(copy);
    if (!QFile::copy(Vector(name), copy))
        return QString();
    // QFile::copy() takes the permissions of the source along. A vector that is read-only in the
    // source tree would otherwise give a copy that cannot be written.
    QFile::setPermissions(copy, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return copy;
}

// QTest runs this before all other slots and skips them when it fails, so the tests may count on
// both folders, on the built program, on a manifest with cases and on the fixture.
void TestCli::initTestCase()
{
    QVERIFY(m_work.isValid());
    QVERIFY(m_config.isValid());
    QVERIFY(QFileInfo(QStringLiteral(KESTROVA_CLI_PATH)).isExecutable());
    QVERIFY(!ManifestCases().isEmpty());
    m_fixture = m_work.filePath(QStringLiteral("fixture.kvf"));
    TCont cont = ListFixture();
    SaveFile(cont, TSecret(FixturePassword), m_fixture, QString(), TFileFormat::Compatible());
}

void TestCli::exportText_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("locale");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("out");

    // Every vector: the text the manifest says the file holds, exported.
    for (const QJsonValue &value : ManifestCases()) {
        const QJsonObject c = value.toObject();
        // Without a value the vector decrypts to a text that is no readable container: the row
        // then expects status 1 and no output at all.
        const std::optional<QByteArray> expected = ExpectedEnglishExport(c.value(u"text").toString());
        QTest::addRow("manifest %s", qPrintable(c.value(u"name").toString()))
            << c.value(u"file").toString() << c.value(u"password").toString() << QStringLiteral("C.UTF-8")
            << (expected ? 0 : 1) << expected.value_or(QByteArray());
    }

    // Literal texts: the deleted profile Old is left out, the captions follow
    // the language of the run, not the one the container was made in.
    QTest::newRow("ascii english") << "ascii_example.kvf"
                                   << "Secret2024!"
                                   << "C.UTF-8" << 0 << AsciiExportEnglish;
    QTest::newRow("base40 english") << "alt_base40_example.kvf"
                                    << "Secret2024!"
                                    << "C.UTF-8" << 0 << AsciiExportEnglish;
    QTest::newRow("ascii russian") << "ascii_example.kvf"
                                   << "Secret2024!"
                                   << "ru_RU.UTF-8" << 0
                                   << QStringLiteral("Группа\tMail\nПрофиль\tBank\nLogin\tanna\n\n").toUtf8();
    QTest::newRow("cyrillic russian")
        << "cyrillic_password.kvf"
        << "пароль123"
        << "ru_RU.UTF-8" << 0
        << QStringLiteral("Группа\tПочта\nПрофиль\tБанк\nЛогин\tанна\nПароль\tпароль123\n\n").toUtf8();
}

void TestCli::exportText()
{
    QFETCH(QString, file);
    QFETCH(QString, password);
    QFETCH(QString, locale);
    QFETCH(int, status);
    QFETCH(QByteArray, out);

    // The password is ended with a line feed, as a line typed or piped in would be. The locale
    // decides the captions and the language of the warning.
    const TRun run = RunCli({QStringLiteral("export"), Vector(file)}, (password + u'\n').toUtf8(), Env(locale));
    QCOMPARE(run.Status, status);
    QCOMPARE(run.Out, out);
    if (status == 0) {
        // The whole of standard error is compared, so this also shows that no password prompt is
        // written when the input is a pipe.
        QCOMPARE(run.Err, ExportWarning(locale.startsWith(u"ru")));
    } else {
        // A file that opens but holds no readable container: one line naming it.
        QCOMPARE(run.Err.count('\n'), 1);
        // The file is named in the message by the very path given on the command line.
        QVERIFY2(run.Err.contains(Vector(file).toUtf8()), run.Err.constData());
    }
}

void TestCli::wrongPassword_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QByteArray>("err");

    const QByteArray english = "Incorrect password.\n";
    // Vectors with an unreadable text are not left out here: a wrong password has to be reported
    // before the text is looked at, so they fail in the same words as the others.
    for (const QJsonValue &value : ManifestCases()) {
        const QJsonObject c = value.toObject();
        QTest::addRow("%s", qPrintable(c.value(u"name").toString()))
            << c.value(u"file").toString() << c.value(u"wrong_password").toString() << "C.UTF-8" << english;
    }
    QTest::newRow("russian") << "ascii_example.kvf"
                             << "Recret2024!"
                             << "ru_RU.UTF-8" << QStringLiteral("Неверный пароль.\n").toUtf8();
    // A strong file cannot tell a wrong password from a changed byte; the
    // look-alike that opens a compatible file does not open it.
    QTest::newRow("strong") << "strong/ascii.kvf"
                            << "Secret#####"
                            << "C.UTF-8" << QByteArray("Incorrect password, or the file is damaged.\n");
    // The strong message in Russian. It keeps both possible causes, as the English one does.
    QTest::newRow("strong, russian") << "strong/ascii.kvf"
                                     << "Secret#####"
                                     << "ru_RU.UTF-8"
                                     << QStringLiteral("Неверный пароль, или файл повреждён.\n").toUtf8();
}

void TestCli::wrongPassword()
{
    QFETCH(QString, file);
    QFETCH(QString, password);
    QFETCH(QString, locale);
    QFETCH(QByteArray, err);

    // Both commands must stop at the password in the same way. For export the exact comparison
    // also proves that the warning about passwords in the clear is not printed before the password
    // is accepted.
    for (const char *command : {"ls", "export"}) {
        const TRun run = RunCli({QString::fromLatin1(command), Vector(file)}, (password + u'\n').toUtf8(), Env(locale));
        QCOMPARE(run.Status, 3);
        QCOMPARE(run.Out, QByteArray());
        QCOMPARE(run.Err, err);
    }
}

void TestCli::passwordLine_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("err");

    // Only the line end is taken off; blanks belong to the password.
    QTest::newRow("LF") << QByteArray("Secret2024!\n") << 0 << QByteArray();
    // A carriage return right before the line feed belongs to the line end, so input with Windows
    // line ends opens the file too.
    QTest::newRow("CR LF") << QByteArray("Secret2024!\r\n") << 0 << QByteArray();
    // The end of the input ends the password just as a line feed does.
    QTest::newRow("no line end") << QByteArray("Secret2024!") << 0 << QByteArray();
    QTest::newRow("second line ignored") << QByteArray("Secret2024!\nother\n") << 0 << QByteArray();
    QTest::newRow("trailing blank") << QByteArray("Secret2024! \n") << 3 << QByteArray("Incorrect password.\n");
    QTest::newRow("leading blank") << QByteArray(" Secret2024!\n") << 3 << QByteArray("Incorrect password.\n");
    // The carriage return stands inside the line, not before the line feed, so it remains part of
    // the password and makes it wrong.
    QTest::newRow("CR only kept") << QByteArray("Secret2024\r!\n") << 3 << QByteArray("Incorrect password.\n");
    // No password is status 1, not 3: nothing was tried against the file. An empty line and an
    // input that ends at once are treated alike.
    QTest::newRow("empty line") << QByteArray("\n") << 1 << QByteArray("Password is not set.\n");
    QTest::newRow("no input") << QByteArray() << 1 << QByteArray("Password is not set.\n");
}

void TestCli::passwordLine()
{
    QFETCH(QByteArray, input);
    QFETCH(int, status);
    QFETCH(QByteArray, err);

    const TRun run = RunCli({QStringLiteral("ls"), Vector(QStringLiteral("ascii_example.kvf"))}, input, Env());
    QCOMPARE(run.Status, status);
    // A failed run must leave standard output empty, so that a script reading it gets no partial
    // list.
    QCOMPARE(run.Out, status == 0 ? QByteArray("Bank\tMail\n") : QByteArray());
    QCOMPARE(run.Err, err);
}

// The sort key includes the bar: "Mail2|Work" comes before "Mail|Work / Mail" because the digit 2
// (0x32) is below the bar (0x7C). Likewise "Pipe|Name" comes before "alice", as capital letters
// have lower codes than small ones.
void TestCli::list_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QByteArray>("out");

    // Ordinal order of "name|path": upper case before lower case, Mail2 before
    // Mail, the same name ordered by its path; deleted profiles are left out.
    QTest::newRow("fixture") << m_fixture << FixturePassword
                             << QByteArray("Alice\tWork / Mail\n"
                                           "Bob\tWork\n"
                                           "Bob\tWork / Mail\n"
                                           "Bob\tWork / Mail\n"
                                           "Loose\t\n"
                                           "Mail2\tWork\n"
                                           "Mail\tWork / Mail\n"
                                           "Pipe|Name\tWork\n"
                                           "alice\tWork\n");
    // Records that repeat an id are each listed with their own name and
    // path, among records whose ids are their own.
    TCont twins = ListFixture();
    // Three records have the id 4: Twin in group 3, Twin in group 2 and Other without a group.
    // Looking name or path up by id would print one of them three times; the expected list has
    // each with its own.
    twins.Account = {{4, 3, QStringLiteral("Twin"), QString()},
                     {2, 2, QStringLiteral("Solo"), QString()},
                     {4, 2, QStringLiteral("Twin"), QString()},
                     {3, 0, QStringLiteral("Tab\tName"), QString()},
                     {4, 0, QStringLiteral("Other"), QString()}};
    const QString twinsFile = m_work.filePath(QStringLiteral("twins.kvf"));
    SaveFile(twins, TSecret(FixturePassword), twinsFile, QString(), TFileFormat::Compatible());
    // The tab inside "Tab<tab>Name" is printed as a backslash and a t, so each line keeps a single
    // real tab between name and path. "Twin|Work" sorts ahead of "Twin|Work / Mail" because it is
    // a prefix of it.
    QTest::newRow("repeated ids") << twinsFile << FixturePassword
                                  << QByteArray("Other\t\n"
                                                "Solo\tWork\n"
                                                "Tab\\tName\t\n"
                                                "Twin\tWork\n"
                                                "Twin\tWork / Mail\n");
    QTest::newRow("ascii") << Vector(QStringLiteral("ascii_example.kvf")) << "Secret2024!"
                           << QByteArray("Bank\tMail\n");
    QTest::newRow("cyrillic") << Vector(QStringLiteral("cyrillic_password.kvf")) << "пароль123"
                              << QStringLiteral("Банк\tПочта\n").toUtf8();
}

void TestCli::list()
{
    QFETCH(QString, file);
    QFETCH(QString, password);
    QFETCH(QByteArray, out);

    const TRun run = RunCli({QStringLiteral("ls"), file}, (password + u'\n').toUtf8(), Env());
    // Compared before the status, so that a failing run shows its message in the test log and not
    // just a number.
    QCOMPARE(run.Err, QByteArray());
    QCOMPARE(run.Status, 0);
    QCOMPARE(run.Out, out);
}

// Rows with status 0 expect a silent standard error. For a failing row with an empty "err", show()
// only asks for one line that quotes the profile's name.
void TestCli::show_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QStringList>("args"); // the name and any options
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("out");
    QTest::addColumn<QByteArray>("err"); // the exact error output when it is not empty

    // Fields in array order, then the note; the deleted Bob is never a candidate.
    QTest::newRow("fields and note") << m_fixture << FixturePassword << QStringList{"Bob", "--group", "Work"} << 0
                                     << QByteArray("Login\tbob\nPassword\tp@ss word\n\nfirst\nsecond\n")
                                     << QByteArray();
    // Two of one name in one group: --index counts them as ls lists them, in
    // the group given or among all profiles of the name.
    QTest::newRow("group and index pick one of two in one group")
        << m_fixture << FixturePassword << QStringList{"--group=Work/Mail", "Bob", "--index", "2"} << 0
        << QByteArray("PIN\t5678\n\nthird\n") << QByteArray();
    // The path is given as "Work/Mail" although ls prints it with blanks around the slash.
    // Profiles 8 and 11 share name and path and keep their order in the array, so 1 is profile 8
    // with the PIN 1234.
    QTest::newRow("group and the first index")
        << m_fixture << FixturePassword << QStringList{"--group=Work/Mail", "Bob", "--index=1"} << 0
        << QByteArray("PIN\t1234\n\nother\n") << QByteArray();
    // Counted over all groups the order is profile 1 in Work, then 8 and 11 in Work / Mail, so 3
    // is profile 11. With --group the same profile is number 2.
    QTest::newRow("index among every group") << m_fixture << FixturePassword << QStringList{"Bob", "--index", "3"} << 0
                                             << QByteArray("PIN\t5678\n\nthird\n") << QByteArray();
    // An index is also accepted where the name alone would have been enough.
    QTest::newRow("index of a name held once") << m_fixture << FixturePassword << QStringList{"alice", "--index", "1"}
                                               << 0 << QByteArray("Login\talice\n") << QByteArray();
    QTest::newRow("fields only") << m_fixture << FixturePassword << QStringList{"alice"} << 0
                                 << QByteArray("Login\talice\n") << QByteArray();
    // A profile that exists but has neither fields nor a note is a success with empty output,
    // unlike an unknown name, which is status 1.
    QTest::newRow("nothing to show") << m_fixture << FixturePassword << QStringList{"Alice"} << 0 << QByteArray()
                                     << QByteArray();
    QTest::newRow("name with bar") << m_fixture << FixturePassword << QStringList{"Pipe|Name"} << 0 << QByteArray()
                                   << QByteArray();
    // Loose has group 0, which is no group in the list, and still counts as lying at the root,
    // whose path is "/".
    QTest::newRow("without group, by the root's path")
        << m_fixture << FixturePassword << QStringList{"Loose", "--group", "/"} << 0 << QByteArray() << QByteArray();
    // Fields come first, then an empty line, then the note. The line ends of the note come out as
    // plain line feeds.
    QTest::newRow("cyrillic, CR LF note")
        << Vector(QStringLiteral("cyrillic_password.kvf")) << "пароль123" << QStringList{"Банк"} << 0
        << QStringLiteral("Логин\tанна\nПароль\tпароль123\n\nЗаметка\nвторая строка\n").toUtf8() << QByteArray();
    // A name two live profiles hold is refused, with both candidates.
    QTest::newRow("ambiguous") << m_fixture << FixturePassword << QStringList{"Bob"} << 1 << QByteArray()
                               << QByteArray("More than one profile is named \"Bob\"; choose one with --group or "
                                             "--index:\n"
                                             "  1\tBob\tWork\n"
                                             "  2\tBob\tWork / Mail\n"
                                             "  3\tBob\tWork / Mail\n");
    // Numbers are counted within the group given, so the list starts at 1 again although these two
    // are 2 and 3 among all.
    QTest::newRow("ambiguous in one group")
        << m_fixture << FixturePassword << QStringList{"Bob", "--group", "Work/Mail"} << 1 << QByteArray()
        << QByteArray("More than one profile is named \"Bob\"; choose one with --group or --index:\n"
                      "  1\tBob\tWork / Mail\n"
                      "  2\tBob\tWork / Mail\n");
    // The deleted Bob lies in Work too. He is not counted, so only one is left there and number 2
    // does not exist.
    QTest::newRow("index past the last") << m_fixture << FixturePassword
                                         << QStringList{"Bob", "--group", "Work", "--index", "2"} << 1 << QByteArray()
                                         << QByteArray("There is no number 2 among the profiles named \"Bob\" (1 in "
                                                       "all):\n"
                                                       "  1\tBob\tWork\n");
    // A value that can be no index at all is wrong usage, status 2. An index that is merely too
    // high depends on the contents of the file and is status 1.
    QTest::newRow("index zero") << m_fixture << FixturePassword << QStringList{"Bob", "--index", "0"} << 2
                                << QByteArray() << QByteArray("--index takes a whole number of 1 or more.\n");
    QTest::newRow("index not a number") << m_fixture << FixturePassword << QStringList{"Bob", "--index", "two"} << 2
                                        << QByteArray() << QByteArray("--index takes a whole number of 1 or more.\n");
    QTest::newRow("group without it") << m_fixture << FixturePassword << QStringList{"Bob", "--group", "Home"} << 1
                                      << QByteArray() << QByteArray();
    // Names are compared with their case, which is also why "alice" and "Alice" can be asked for
    // separately.
    QTest::newRow("case differs") << m_fixture << FixturePassword << QStringList{"bob"} << 1 << QByteArray()
                                  << QByteArray();
    QTest::newRow("prefix only") << m_fixture << FixturePassword << QStringList{"Bo"} << 1 << QByteArray()
                                 << QByteArray();
    // A deleted profile is answered like one that never existed, without a hint that it is still
    // in the file.
    QTest::newRow("deleted") << m_fixture << FixturePassword << QStringList{"Closed"} << 1 << QByteArray()
                             << QByteArray();
    QTest::newRow("unknown") << m_fixture << FixturePassword << QStringList{"Nobody"} << 1 << QByteArray()
                             << QByteArray();
}

void TestCli::show()
{
    QFETCH(QString, file);
    QFETCH(QString, password);
    QFETCH(QStringList, args);
    QFETCH(int, status);
    QFETCH(QByteArray, out);
    QFETCH(QByteArray, err);

    const TRun run = RunCli(QStringList{QStringLiteral("show"), file} + args, (password + u'\n').toUtf8(), Env());
    QCOMPARE(run.Status, status);
    QCOMPARE(run.Out, out);
    if (status == 0) {
        QCOMPARE(run.Err, QByteArray());
    } else if (!err.isEmpty()) {
        QCOMPARE(run.Err, err);
    } else {
        QCOMPARE(run.Err.count('\n'), 1);
        // Rows that leave "err" empty have to put the name first in "args", since front() is taken
        // for it here. The rows that begin with --group succeed and do not reach this line.
        const QString name = args.front();
        QVERIFY2(run.Err.contains(("\"" + name + "\"").toUtf8()), run.Err.constData());
    }
}

void TestCli::fileErrors_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("content"); // written to name unless empty
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("err"); // part of the one line on standard error
    // Part of that line under the Russian interface, which holds no English
    // word of its own; empty where the reason is the system's.
    QTest::addColumn<QString>("russian");

    // The text KVF01000 in UTF-16, low byte first: 8 characters, 16 bytes. The digits are written
    // as octal escapes because a plain 0 after \0 would be read as part of that escape. The length
    // is given since the zero bytes would otherwise end the string at the first one.
    const QByteArray header("K\0V\0F\0\060\0\061\0\060\0\060\0\060\0", 16);
    const QByteArray ascii = FileBytes(Vector(QStringLiteral("ascii_example.kvf")));
    QByteArray otherHeader = ascii;
    // Only the first byte of the header differs; everything after it is the intact vector.
    otherHeader[0] = 'X';

    // Files that no password opens are reported before a password is asked:
    // there is no input, and the message is not "Password is not set.".
    QTest::newRow("missing") << "missing.kvf" << QByteArray() << QByteArray() << 1 << "missing.kvf"
                             << QStringLiteral("");
    // The name "." is the working folder of the run, so the program is asked to open a folder as a
    // container.
    QTest::newRow("folder") << "." << QByteArray() << QByteArray() << 1 << "Cannot open the file" << QStringLiteral("");
    // Nothing that is no regular file is read, and nothing larger than a
    // container can be: a pipe is not waited on, a device not read.
    QTest::newRow("named pipe") << "pipe.kvf" << QByteArray(FifoContent) << QByteArray() << 1
                                << "it is a named pipe (FIFO), not a regular file"
                                << QStringLiteral("это именованный канал (FIFO), а не обычный файл");
    QTest::newRow("/dev/zero") << "/dev/zero" << QByteArray() << QByteArray() << 1
                               << "it is a character device, not a regular file"
                               << QStringLiteral("это символьное устройство, а не обычный файл");
    // The file begins with the letters of a real header, so missing letters are not the reason for
    // the refusal.
    QTest::newRow("1 GiB") << "huge.kvf" << QByteArray(GibibyteContent) << QByteArray() << 1
                           << "is not a Kestrova container" << QStringLiteral("не является контейнером Kestrova");
    QTest::newRow("short text") << "note.txt" << QByteArray("hello\n") << QByteArray() << 1
                                << "is not a Kestrova container" << QStringLiteral("не является контейнером Kestrova");
    // The header is intact but no data follows it.
    QTest::newRow("header only") << "header.kvf" << header << QByteArray() << 1 << "is not a Kestrova container"
                                 << QStringLiteral("не является контейнером Kestrova");
    // 12 bytes after the header are not a whole number of blocks; the rows with whole blocks use
    // 24 and 40, both multiples of 8.
    QTest::newRow("partial block") << "partial.kvf" << header + QByteArray(12, 'x') << QByteArray() << 1
                                   << "is not a Kestrova container"
                                   << QStringLiteral("не является контейнером Kestrova");
    // Whole blocks that do not decrypt: with the header a wrong password,
    // without it a foreign file.
    QTest::newRow("foreign blocks") << "foreign.kvf" << QByteArray(40, 'x') << QByteArray("anything\n") << 1
                                    << "is not a Kestrova container"
                                    << QStringLiteral("не является контейнером Kestrova");
    // With the header in place the file passes for a container, so the failure is put down to the
    // password: status 3 instead of the 1 of the row above.
    QTest::newRow("container blocks") << "blocks.kvf" << header + QByteArray(24, 'x') << QByteArray("anything\n") << 3
                                      << "Incorrect password." << QStringLiteral("Неверный пароль.");
    // The header is not what opens a file: the right password still does.
    QTest::newRow("header changed, right password")
        << "changed.kvf" << otherHeader << QByteArray("Secret2024!\n") << 0 << QString() << QStringLiteral("");
    // The name is a full path, which QDir::filePath() returns unchanged, and the empty content
    // keeps fileErrors() from writing over the vector.
    QTest::newRow("damaged text") << Vector(QStringLiteral("empty_text.kvf")) << QByteArray() << QByteArray("empty\n")
                                  << 1 << "is damaged" << QStringLiteral("повреждён. Текст контейнера не читается");

    // A strong header that cannot be read is reported before a password is
    // asked; a changed byte elsewhere fails as a wrong password does.
    const QByteArray strong = FileBytes(Vector(QStringLiteral("strong/ascii.kvf")));
    QByteArray newerVersion = strong;
    // The byte at offset 8 holds the format version, which the message is expected to quote.
    newerVersion[8] = 9;
    QByteArray hostile = strong;
    // Bytes 16 to 23 hold the memory limit, lowest byte first. Bit 6 of the last byte has the
    // weight 2 to the power 7 * 8 + 6 = 62.
    hostile[23] = 0x40; // 2^62 bytes of memory
    QByteArray changedText = strong;
    // Flipping one bit changes the byte whatever its value was, where writing a fixed value might
    // not. The cast is needed because the operator gives an int.
    changedText[70] = char(changedText[70] ^ 1);
    QTest::newRow("strong, newer version")
        << "newer.kvf" << newerVersion << QByteArray() << 1 << "format version 9" << QStringLiteral("версия формата 9");
    QTest::newRow("strong, hostile cost") << "hostile.kvf" << hostile << QByteArray() << 1 << "outside the accepted"
                                          << QStringLiteral("вне допустимых границ");
    // 40 bytes are fewer than the whole header, so the file is refused before a password is read.
    QTest::newRow("strong, cut in the header") << "cut.kvf" << strong.left(40) << QByteArray() << 1 << "damaged"
                                               << QStringLiteral("кончается внутри заголовка");
    QTest::newRow("strong, changed byte")
        << "changed-strong.kvf" << changedText << QByteArray("Secret2024!\n") << 3
        << "Incorrect password, or the file is damaged." << QStringLiteral("Неверный пароль, или файл повреждён.");
}

void TestCli::fileErrors()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    QFETCH(QByteArray, input);
    QFETCH(int, status);
    QFETCH(QString, err);
    QFETCH(QString, russian);

    const QString path = QDir(m_work.path()).filePath(name);
    if (content == FifoContent) {
        // The pipe has no writer. A program that opened it to read in the ordinary way would wait
        // there instead of giving its message.
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    } else if (content == GibibyteContent) {
        // A few bytes are written and the file is then stretched to 2 to the power 30 bytes. On
        // file systems with sparse files the rest takes up no space.
        QFile huge(path);
        QVERIFY(huge.open(QIODevice::WriteOnly) && huge.write(QByteArray("K\0V\0F\0", 6)) == 6 &&
                huge.resize(qint64(1) << 30));
    } else if (!content.isEmpty()) {
        QVERIFY(WriteBytes(path, content));
    }
    const TRun run = RunCli({QStringLiteral("export"), name}, input, Env());
    // The same call a second time, for the language check alone. Status and output are compared on
    // the English run.
    const TRun inRussian = RunCli({QStringLiteral("export"), name}, input, Env(QStringLiteral("ru_RU.UTF-8")));
    // Removed before the first check, because a failing QVERIFY or QCOMPARE returns from the test
    // at once and would leave the file behind until the end of the run.
    if (content == GibibyteContent)
        QFile::remove(path);
    if (!russian.isEmpty()) {
        QString line = QString::fromUtf8(inRussian.Err);
        QVERIFY2(line.contains(russian), qPrintable(line));
        // The file's name, the product's name and FIFO may stand in Latin letters in a Russian
        // line, so they are cut out first. Any run of four or more Latin letters still left then
        // counts as an English word.
        line.remove(name).remove(QStringLiteral("Kestrova")).remove(QStringLiteral("FIFO"));
        QVERIFY2(!line.contains(QRegularExpression(QStringLiteral("[A-Za-z]{4,}"))), qPrintable(line));
    }
    QCOMPARE(run.Status, status);
    if (status == 0) {
        // The one row with status 0 is the changed header: the export has to be the same, byte for
        // byte, as that of the untouched vector.
        QCOMPARE(run.Out, AsciiExportEnglish);
        QCOMPARE(run.Err, ExportWarning(false));
        return;
    }
    QCOMPARE(run.Out, QByteArray());
    QCOMPARE(run.Err.count('\n'), 1);
    QVERIFY2(run.Err.contains(err.toUtf8()), run.Err.constData());
}

void TestCli::usage_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("help"); // "all": the list of commands, else the help of that command

    QTest::newRow("nothing") << QStringList{} << 2 << "all";
    // The command is called ls. As "list" is unknown there is no help of its own to show, so the
    // full list of commands appears.
    QTest::newRow("unknown command") << QStringList{"list", "x.kvf"} << 2 << "all";
    QTest::newRow("help of unknown command") << QStringList{"help", "list"} << 2 << "all";
    // Once the command is known, wrong usage brings only the help of that command.
    QTest::newRow("ls without file") << QStringList{"ls"} << 2 << "ls";
    QTest::newRow("ls two files") << QStringList{"ls", "a.kvf", "b.kvf"} << 2 << "ls";
    QTest::newRow("show without name") << QStringList{"show", "a.kvf"} << 2 << "show";
    QTest::newRow("new without file") << QStringList{"new"} << 2 << "new";
    QTest::newRow("info without file") << QStringList{"info"} << 2 << "info";
    // --strong belongs to passwd, while new has --compatible. An option of one command is unknown
    // to the other.
    QTest::newRow("new with the other command's option") << QStringList{"new", "--strong", "a.kvf"} << 2 << "new";
    QTest::newRow("unknown option") << QStringList{"export", "-x", "a.kvf"} << 2 << "export";
    // A password cannot be given on the command line: the option is refused like any unknown one.
    QTest::newRow("password option") << QStringList{"passwd", "--password=abc", "a.kvf"} << 2 << "passwd";
    QTest::newRow("-h") << QStringList{"-h"} << 0 << "all";
    QTest::newRow("--help") << QStringList{"--help"} << 0 << "all";
    QTest::newRow("help") << QStringList{"help"} << 0 << "all";
    QTest::newRow("help after command") << QStringList{"ls", "--help"} << 0 << "ls";
    // Asking for help wins over the missing NAME, so the status is 0 and not 2.
    QTest::newRow("help before file") << QStringList{"show", "-h", "a.kvf"} << 0 << "show";
    QTest::newRow("help COMMAND") << QStringList{"help", "passwd"} << 0 << "passwd";
    QTest::newRow("version") << QStringList{"version"} << 0 << "version";
}

void TestCli::usage()
{
    QFETCH(QStringList, args);
    QFETCH(int, status);
    QFETCH(QString, help);

    const TRun run = RunCli(args, QByteArray(), Env());
    QCOMPARE(run.Status, status);
    if (help == u"version") {
        QCOMPARE(run.Out, QByteArray("kestrova-cli 1.0\n"));
        return;
    }
    // Help goes to standard output; wrong usage puts a reason and the same
    // text on standard error.
    const QByteArray &usage = status == 0 ? run.Out : run.Err;
    // The text goes to one stream only; the other has to stay empty.
    QCOMPARE(status == 0 ? run.Err : run.Out, QByteArray());
    if (status != 0) {
        QVERIFY(usage.startsWith("kestrova-cli: "));
        // Under the Russian interface the reason, Qt's option parser's among
        // them, is Russian: no English word beside the words of the call.
        const TRun inRussian = RunCli(args, QByteArray(), Env(QStringLiteral("ru_RU.UTF-8")));
        QCOMPARE(inRussian.Status, status);
        // Only the first line is the reason. The help after it is left out of the language check.
        QString reason = QString::fromUtf8(inRussian.Err.left(inRussian.Err.indexOf('\n')));
        reason.remove(QStringLiteral("kestrova-cli"));
        // Cuts from the reason the words it may quote from the call. "--password=abc" is reduced
        // to what follows the last hyphen, "password=abc", and then to what precedes the equals
        // sign, "password". An argument without either, such as "a.kvf", is removed as it stands.
        for (const QString &arg : std::as_const(args))
            reason.remove(arg.mid(arg.lastIndexOf(u'-') + 1).section(u'=', 0, 0));
        // Names of arguments (FILE, NAME) are written in capitals in both languages.
        QVERIFY2(!reason.contains(QRegularExpression(QStringLiteral("[a-z]{4,}"))), qPrintable(reason));
    }
    // The full help has to contain every one of these, so a new command or a changed argument has
    // to be entered here as well.
    const QList<QByteArray> synopses = {
        "new FILE",        "ls FILE",           "show FILE NAME", "search FILE QUERY",       "clip FILE NAME [CAPTION]",
        "add FILE NAME",   "edit FILE NAME",    "rm FILE NAME",   "mv FILE NAME GROUP-PATH", "mkdir FILE PATH",
        "rmdir FILE PATH", "generate",          "export FILE",    "import FILE SOURCE",      "passwd FILE",
        "info FILE",       "history FILE NAME", "trash FILE",     "restore FILE [NAME]",     "purge FILE [NAME]"};
    if (help == u"all") {
        QVERIFY2(usage.contains("Usage: kestrova-cli COMMAND"), usage.constData());
        for (const QByteArray &synopsis : synopses)
            QVERIFY2(usage.contains(synopsis), synopsis.constData());
        return;
    }
    // The help of one command names it with its arguments and its options,
    // and no other command.
    QVERIFY2(usage.contains("Usage: kestrova-cli " + help.toUtf8() + " [OPTIONS]"), usage.constData());
    QVERIFY2(usage.contains("--help"), usage.constData());
    for (const QByteArray &synopsis : synopses) {
        // "generate" has no arguments and is passed over, since a bare word could occur in the
        // running text of another command's help. The blank after the command's name makes the
        // whole word count and not just a beginning.
        if (synopsis.contains(' ') && !synopsis.startsWith(help.toUtf8() + ' '))
            QVERIFY2(!usage.contains(synopsis), synopsis.constData());
    }
}

void TestCli::newContainer_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QByteArray>("password");
    QTest::addColumn<QString>("rootName");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<bool>("weakKdf");
    QTest::addColumn<TFileFormat>("format");

    // New files are strong, at a cost calibrated from the default one up,
    // unless asked otherwise; the tests' build takes the weak cost when the
    // environment asks for it.
    const TFileFormat strong = TFileFormat::Strong(NewVaultKdfParams());
    // Run without the weak cost, so MadeAs() accepts any number of passes in the calibrated range.
    QTest::newRow("english") << "C.UTF-8" << QByteArray("new-pass1") << "All groups" << QStringList() << false
                             << strong;
    // The root group is named in the language of the run, and the password goes beyond ASCII.
    QTest::newRow("russian") << "ru_RU.UTF-8" << QStringLiteral("новый пароль").toUtf8() << "Все группы"
                             << QStringList() << true << TFileFormat::Strong(TestBuildKdf);
    // There is nobody to ask whether a short password is meant: it is taken.
    QTest::newRow("short password") << "C.UTF-8" << QByteArray("abc") << "All groups" << QStringList{"--compatible"}
                                    << true << TFileFormat::Compatible();
}

void TestCli::newContainer()
{
    QFETCH(QString, locale);
    QFETCH(QByteArray, password);
    QFETCH(QString, rootName);
    QFETCH(QStringList, options);
    QFETCH(bool, weakKdf);
    QFETCH(TFileFormat, format);

    const QString file = m_work.filePath(QStringLiteral("new-%1.kvf").arg(QTest::currentDataTag()));
    // The command new refuses a name that is already taken, so a leftover would fail the row for
    // the wrong reason.
    QFile::remove(file);
    // The stamp in the file has whole seconds. A run started at 10:00:05.700 may be stamped
    // 10:00:05, which is earlier than its start, so the span is widened by a second at both ends.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    // The password goes in twice, as the new one and as its confirmation.
    const TRun created = RunCli(QStringList{QStringLiteral("new")} + options + QStringList{file},
                                password + '\n' + password + '\n', Env(locale, weakKdf));
    const QDateTime after = QDateTime::currentDateTime().addSecs(1);
    QCOMPARE(created.Err, QByteArray());
    QCOMPARE(created.Status, 0);
    QCOMPARE(created.Out, QByteArray());
    // The file must be readable and writable by its owner and by nobody else.
    QCOMPARE(FileMode(file), 0600);
    QVERIFY(MadeAs(DetectFileFormat(FileBytes(file)), format));

    // The core reader sees the root group alone, named in the run's language,
    // stamped with the time of the run.
    TCont cont;
    QVERIFY(LoadFile(cont, TSecret(QString::fromUtf8(password)), file));
    // A new container is not quite empty: it holds the root group with id 1 and parent 0, on which
    // later groups depend.
    QCOMPARE(cont.Group, (QList<TGroup>{TGroup{1, 0, rootName, QString(), false}}));
    QVERIFY(cont.Account.isEmpty());
    QVERIFY(cont.AccountData.isEmpty());
    // The shape is checked on its own so that a wrong stamp is told apart from a wrong time in the
    // comparison below.
    QVERIFY2(QRegularExpression(QStringLiteral("^\\d\\d\\.\\d\\d\\.\\d{4} \\d\\d:\\d\\d:\\d\\d$"))
                 .match(cont.DateTime)
                 .hasMatch(),
             qPrintable(cont.DateTime));
    const QDateTime stamp = QDateTime::fromString(cont.DateTime, QStringLiteral("dd.MM.yyyy hh:mm:ss"));
    QVERIFY2(before <= stamp && stamp <= after, qPrintable(cont.DateTime));

    // And the program itself opens it: nothing to list, nothing to export.
    for (const char *command : {"ls", "export"}) {
        // With -q even the export's warning is left out, so standard error has to be empty for
        // both commands.
        const TRun run =
            RunCli({QString::fromLatin1(command), QStringLiteral("-q"), file}, password + '\n', Env(locale));
        QCOMPARE(run.Status, 0);
        QCOMPARE(run.Out, QByteArray());
        QCOMPARE(run.Err, QByteArray());
    }
    // Shows that the new file really depends on its password, which the successful runs above do
    // not prove.
    QCOMPARE(RunCli({QStringLiteral("ls"), file}, "wrong\n", Env(locale)).Status, 3);
}

// The rule for a new password is the window's: the same cases as there.
void TestCli::newPasswordRule_data()
{
    AddNewPasswordCases();
}

// The refused cases leave the switch with break and meet the common checks below it. The accepted
// ones return early, after the core has opened the file.
void TestCli::newPasswordRule()
{
    QFETCH(QString, password);
    QFETCH(QString, confirmation);
    QFETCH(TFormatKind, kind);
    QFETCH(TNewPasswordCheck, check);

    const QString file = m_work.filePath(QStringLiteral("rule-%1.kvf").arg(QString::fromUtf8(QTest::currentDataTag())));
    QStringList args{QStringLiteral("new"), file};
    // Strong is the default of new, so only the compatible kind needs an option.
    if (kind == TFormatKind::Compatible)
        args << QStringLiteral("--compatible");
    const TRun run = RunCli(args, (password + u'\n' + confirmation + u'\n').toUtf8(), Env());
    switch (check) {
    case TNewPasswordCheck::BothEmpty:
        QCOMPARE(run.Err, QByteArray("Please enter both passwords.\n"));
        break;
    case TNewPasswordCheck::Differ:
        QCOMPARE(run.Err, QByteArray("Passwords do not match.\n"));
        break;
    case TNewPasswordCheck::TooLong:
        // The limit depends on the format the file would get: 1024 characters for a strong one, 64
        // for a compatible one.
        QCOMPARE(run.Err, kind == TFormatKind::Strong ? QByteArray("The password is longer than 1024 characters.\n")
                                                      : QByteArray("The password is longer than 64 characters.\n"));
        break;
    case TNewPasswordCheck::Short: // nobody is asked here: taken as given
    case TNewPasswordCheck::Ok:
        QCOMPARE(run.Status, 0);
        QCOMPARE(run.Err, QByteArray());
        TCont cont;
        // The core opens the file with the password as given, which shows that nothing was cut off
        // or changed on its way through standard input.
        QVERIFY(LoadFile(cont, TSecret(password), file));
        return;
    }
    // Every refusal is status 1 and must come before the file is created.
    QCOMPARE(run.Status, 1);
    QVERIFY(!QFileInfo::exists(file));
}

// The password given to open a file may be as long as its format takes, as
// in the window.
void TestCli::openPasswordLimits_data()
{
    QTest::addColumn<bool>("strong");
    QTest::addColumn<int>("length");
    QTest::addColumn<QByteArray>("err"); // empty: it opens

    QTest::newRow("compatible, 64") << false << 64 << QByteArray();
    QTest::newRow("compatible, 65") << false << 65 << QByteArray("The password is longer than 64 characters.\n");
    QTest::newRow("strong, 64") << true << 64 << QByteArray();
    QTest::newRow("strong, 65") << true << 65 << QByteArray();
    QTest::newRow("strong, 1024") << true << 1024 << QByteArray();
    QTest::newRow("strong, 1025") << true << 1025 << QByteArray("The password is longer than 1024 characters.\n");
}

// The file is made with the same password that is typed, so a refusal can only come from its
// length and not from a mismatch.
void TestCli::openPasswordLimits()
{
    QFETCH(bool, strong);
    QFETCH(int, length);
    QFETCH(QByteArray, err);

    const QString file = m_work.filePath(QStringLiteral("long-%1.kvf").arg(QString::fromUtf8(QTest::currentDataTag())));
    // The letter takes two bytes in UTF-8, so 64 characters are 63 * 2 + 1 = 127 bytes. The rows
    // of the exact limit therefore fail if bytes are counted instead of characters.
    const QString password = QString(length - 1, u'ж') + u'1';
    TCont cont;
    ClearCont(cont, QStringLiteral("All groups"));
    // The small cost {1, 8 KiB} keeps the strong rows quick; only the length of the password
    // matters here.
    SaveFile(cont, TSecret(password), file, QStringLiteral("01.01.2025 00:00:00"),
             strong ? TFileFormat::Strong(TKdfParams{1, 8 * KiB}) : TFileFormat::Compatible());
    const TRun run = RunCli({QStringLiteral("ls"), file}, (password + u'\n').toUtf8(), Env());
    QCOMPARE(run.Err, err);
    QCOMPARE(run.Status, err.isEmpty() ? 0 : 1);
}

// What the window says of another program's file, kestrova-cli says too.
void TestCli::openForeignFile_data()
{
    AddForeignFileCases();
}

void TestCli::openForeignFile()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, told);

    const QString file = m_work.filePath(QStringLiteral("foreign-%1").arg(QString::fromUtf8(QTest::currentDataTag())));
    // Empty content stands for a genuine container under another password. It is the only case
    // that ends in status 3; a foreign file is status 1.
    if (content.isEmpty()) {
        TCont cont;
        ClearCont(cont, QStringLiteral("All groups"));
        SaveFile(cont, TSecret(QStringLiteral("other-password")), file, QStringLiteral("01.01.2025 00:00:00"),
                 TFileFormat::Compatible());
    } else {
        QVERIFY(WriteBytes(file, content));
    }
    const TRun run = RunCli({QStringLiteral("ls"), file}, (ForeignFilePassword + u'\n').toUtf8(), Env());
    // "told" is a template that takes the file's path first and then the name of the import
    // command, which is the part that differs from what the window says.
    QCOMPARE(QString::fromUtf8(run.Err), told.arg(file, QStringLiteral("kestrova-cli import")) + u'\n');
    QCOMPARE(run.Status, content.isEmpty() ? 3 : 1);
}

void TestCli::newRefused_data()
{
    // The setup decides what stands at the target's place before the run; with an empty one the
    // folder is empty and the input alone causes the refusal.
    QTest::addColumn<QString>("setup"); // "", "file", "symlink" or "no folder"
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QString>("err");

    QTest::newRow("existing file") << "file" << QByteArray("pw1234\npw1234\n") << "already exists";
    // The link points nowhere, so a check that follows links would call the name free. It has to
    // count as taken all the same.
    QTest::newRow("dangling symlink") << "symlink" << QByteArray("pw1234\npw1234\n") << "already exists";
    QTest::newRow("no such folder") << "no folder" << QByteArray("pw1234\npw1234\n") << "Cannot write the file";
    QTest::newRow("mismatch") << "" << QByteArray("pw1234\npw1235\n") << "Passwords do not match.";
    QTest::newRow("second empty") << "" << QByteArray("pw1234\n\n") << "Passwords do not match.";
    // A missing second line is treated like an empty one: it does not match the first.
    QTest::newRow("second missing") << "" << QByteArray("pw1234\n") << "Passwords do not match.";
    QTest::newRow("both empty") << "" << QByteArray("\n\n") << "Please enter both passwords.";
    QTest::newRow("no input") << "" << QByteArray() << "Please enter both passwords.";
    // One character more than a strong file takes.
    const QByteArray tooLong(1025, 'x');
    QTest::newRow("longer than a strong file takes") << "" << tooLong + '\n' + tooLong + '\n' << "longer than 1024";
}

void TestCli::newRefused()
{
    QFETCH(QString, setup);
    QFETCH(QByteArray, input);
    QFETCH(QString, err);

    // Each row has a folder to itself, so that the entries can be counted at the end.
    const QString folder = m_work.filePath(QStringLiteral("refused-%1").arg(QTest::currentDataTag()));
    QVERIFY(QDir().mkpath(folder));
    QString file = folder + QStringLiteral("/target.kvf");
    const QByteArray existing("not to be touched\n");
    if (setup == u"file")
        QVERIFY(WriteBytes(file, existing));
    else if (setup == u"symlink")
        QVERIFY(QFile::link(folder + QStringLiteral("/nowhere.kvf"), file));
    else if (setup == u"no folder")
        file = folder + QStringLiteral("/missing/target.kvf");

    const TRun run = RunCli({QStringLiteral("new"), file}, input, Env());
    QCOMPARE(run.Status, 1);
    QCOMPARE(run.Out, QByteArray());
    QCOMPARE(run.Err.count('\n'), 1);
    QVERIFY2(run.Err.contains(err.toUtf8()), run.Err.constData());

    // Nothing else appears in the folder, and what was there is unchanged.
    if (setup == u"file") {
        QCOMPARE(FileBytes(file), existing);
    } else if (setup == u"symlink") {
        QVERIFY(QFileInfo(file).isSymLink());
        // Writing through the link would have created its target, and the link itself would look
        // unchanged.
        QVERIFY(!QFileInfo::exists(folder + QStringLiteral("/nowhere.kvf")));
    } else {
        QVERIFY(!QFileInfo::exists(file));
    }
    // Qt lists a broken link only with QDir::System; without the flag the row "dangling symlink"
    // would count 0 entries instead of 1. A temporary file left behind by the refused run would
    // raise the count.
    QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System).size(),
             setup.isEmpty() || setup == u"no folder" ? 0 : 1);
}

void TestCli::passwd_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<bool>("weakKdf");
    QTest::addColumn<TFileFormat>("format"); // of the file afterwards

    // Every file keeps its format.
    for (const QJsonValue &value : ManifestCases()) {
        const QJsonObject c = value.toObject();
        if (!ExpectedEnglishExport(c.value(u"text").toString()))
            continue; // no readable container to re-key
        QTest::addRow("%s", qPrintable(c.value(u"name").toString()))
            << c.value(u"file").toString() << c.value(u"password").toString() << QStringList() << true
            << TFileFormat::Compatible();
    }
    // --strong converts a compatible file at the cost of a new one; a strong
    // file's new key is never cheaper than its old one, with or without it
    // (the weak cost of the tests' build is below both files' own).
    const TFileFormat cheap = TFileFormat::Strong(TKdfParams{1, 8 * KiB});
    QTest::newRow("compatible, --strong")
        << "ascii_example.kvf"
        << "Secret2024!" << QStringList{"--strong"} << false << TFileFormat::Strong(NewVaultKdfParams());
    // The weak cost is asked for, but the file must not fall below its own, {1, 8 KiB}.
    QTest::newRow("strong") << "strong/ascii.kvf"
                            << "Secret2024!" << QStringList() << true << cheap;
    // Here the cost of a new key is above the file's own, so changing the password raises it.
    QTest::newRow("strong, at the real cost")
        << "strong/ascii.kvf"
        << "Secret2024!" << QStringList() << false << TFileFormat::Strong(NewVaultKdfParams());
    // The file's own cost is 2 passes and 64 KiB, the same as info prints for it. Asking for
    // --strong on a file that is strong already must not lower this.
    QTest::newRow("strong, --strong") << "strong/cyrillic.kvf"
                                      << "Пароль ✓ 𝄞" << QStringList{"--strong"} << true
                                      << TFileFormat::Strong(TKdfParams{2, 64 * KiB});
}

void TestCli::passwd()
{
    QFETCH(QString, file);
    QFETCH(QString, password);
    QFETCH(QStringList, options);
    QFETCH(bool, weakKdf);
    QFETCH(TFileFormat, format);

    const QString copy = CopyVector(file);
    QVERIFY(!copy.isEmpty());
    TCont original;
    // Read before the change, as the reference for the file and for its backup afterwards.
    QVERIFY(LoadFile(original, TSecret(password), copy));
    // The export under the old password is kept to be compared, byte for byte, with the one under
    // the new password at the end.
    const QByteArray exported = RunCli({QStringLiteral("export"), copy}, (password + u'\n').toUtf8(), Env()).Out;

    const QByteArray newPassword = QStringLiteral("Новый-pass 2").toUtf8();
    // Three lines go in: the old password, then the new one twice.
    const TRun run = RunCli(QStringList{QStringLiteral("passwd")} + options + QStringList{copy},
                            (password + u'\n').toUtf8() + newPassword + '\n' + newPassword + '\n',
                            Env(QStringLiteral("C.UTF-8"), weakKdf));
    QCOMPARE(run.Err, QByteArray());
    QCOMPARE(run.Status, 0);
    QCOMPARE(run.Out, QByteArray("Password changed successfully.\n"));
    // The format is read from the file on disk, not from what the program says about it.
    QVERIFY(MadeAs(DetectFileFormat(FileBytes(copy)), format));

    // Only the new password opens the file, and it holds the same container,
    // stamp included.
    TCont reread;
    // LoadFile() answers a password that does not fit with false, so a changed file that still
    // took the old one would fail here.
    QVERIFY(!LoadFile(reread, TSecret(password), copy));
    QVERIFY(LoadFile(reread, TSecret(QString::fromUtf8(newPassword)), copy));
    QCOMPARE(reread, original);
    // So does the backup of the file as it was.
    QVERIFY(!LoadFile(reread, TSecret(password), BackupFilePath(copy)));
    QVERIFY(LoadFile(reread, TSecret(QString::fromUtf8(newPassword)), BackupFilePath(copy)));
    QCOMPARE(reread, original);
    // The same two checks once more through the program: status 3 for the old password, and an
    // unchanged export for the new one.
    QCOMPARE(RunCli({QStringLiteral("export"), copy}, (password + u'\n').toUtf8(), Env()).Status, 3);
    const TRun again = RunCli({QStringLiteral("export"), copy}, newPassword + '\n', Env());
    QCOMPARE(again.Status, 0);
    QCOMPARE(again.Out, exported);
}

void TestCli::passwdRefused_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("err");

    // The old password is tested first, so the valid new pair after it must have no effect.
    QTest::newRow("wrong old") << QByteArray("Recret2024!\nnew-pass\nnew-pass\n") << 3
                               << QByteArray("Incorrect password.\n");
    QTest::newRow("mismatch") << QByteArray("Secret2024!\nnew-pass\nnew-past\n") << 1
                              << QByteArray("Passwords do not match.\n");
    QTest::newRow("both empty") << QByteArray("Secret2024!\n\n\n") << 1 << QByteArray("Please enter both passwords.\n");
    // Both new lines are missing, which is treated like two empty ones.
    QTest::newRow("input ends") << QByteArray("Secret2024!\n") << 1 << QByteArray("Please enter both passwords.\n");
    // One character above the limit of a compatible file, the format this file would keep.
    const QByteArray tooLong(65, 'x');
    QTest::newRow("too long") << "Secret2024!\n" + tooLong + '\n' + tooLong + '\n'
                              << 1 << QByteArray("The password is longer than 64 characters.\n");
}

void TestCli::passwdRefused()
{
    QFETCH(QByteArray, input);
    QFETCH(int, status);
    QFETCH(QByteArray, err);

    const QString copy = CopyVector(QStringLiteral("ascii_example.kvf"));
    QVERIFY(!copy.isEmpty());
    const TRun run = RunCli({QStringLiteral("passwd"), copy}, input, Env());
    QCOMPARE(run.Status, status);
    QCOMPARE(run.Out, QByteArray());
    QCOMPARE(run.Err, err);
    // Compared byte for byte with the vector: a refusal must not even write the same contents anew
    // under the old password.
    QCOMPARE(FileBytes(copy), FileBytes(Vector(QStringLiteral("ascii_example.kvf"))));
}

void TestCli::info_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("content"); // written to file unless empty
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("out");
    QTest::addColumn<QString>("err"); // part of the one line on standard error

    QTest::newRow("compatible") << Vector(QStringLiteral("ascii_example.kvf")) << QByteArray() << 0
                                << QByteArray("format: compatible\n") << QString();
    // The memory limit is printed in bytes: 65536 is 64 KiB.
    QTest::newRow("strong") << Vector(QStringLiteral("strong/cyrillic.kvf")) << QByteArray() << 0
                            << QByteArray("format: strong\nversion: 1\nkdf: argon2id\nops-limit: 2\n"
                                          "mem-limit: 65536\nlanes: 1\n")
                            << QString();
    // Version 2 is read by the same command, here with more than one lane.
    QTest::newRow("strong, version 2") << Vector(QStringLiteral("strong/v2_meta.kvf")) << QByteArray() << 0
                                       << QByteArray("format: strong\nversion: 2\nkdf: argon2id\nops-limit: 2\n"
                                                     "mem-limit: 65536\nlanes: 4\n")
                                       << QString();
    QByteArray hostile = FileBytes(Vector(QStringLiteral("strong/ascii.kvf")));
    // The number of passes starts at offset 12. This one byte is enough to put the cost out of
    // bounds, and info then prints nothing of the header.
    hostile[12] = 17; // passes
    QTest::newRow("strong, hostile cost")
        << "hostile-info.kvf" << hostile << 1 << QByteArray() << "outside the accepted bounds";
    QTest::newRow("text file") << "note-info.txt" << QByteArray("hello\n") << 1 << QByteArray()
                               << "is not a Kestrova container";
    QTest::newRow("missing") << "missing-info.kvf" << QByteArray() << 1 << QByteArray() << "missing-info.kvf";
}

void TestCli::info()
{
    QFETCH(QString, file);
    QFETCH(QByteArray, content);
    QFETCH(int, status);
    QFETCH(QByteArray, out);
    QFETCH(QString, err);

    // Written below m_work under a bare name, which the run resolves against the same folder. Rows
    // on a vector have no content, so the vector is not touched.
    if (!content.isEmpty())
        QVERIFY(WriteBytes(m_work.filePath(file), content));
    // No password is asked: there is no input.
    const TRun run = RunCli({QStringLiteral("info"), file}, QByteArray(), Env());
    QCOMPARE(run.Status, status);
    QCOMPARE(run.Out, out);
    if (status == 0) {
        QCOMPARE(run.Err, QByteArray());
    } else {
        QCOMPARE(run.Err.count('\n'), 1);
        QVERIFY2(run.Err.contains(err.toUtf8()), run.Err.constData());
    }
}

// The help of the commands that choose a format names its option.
void TestCli::formatOptions_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QByteArray>("option");
    // The two options are opposites: new makes strong files unless told otherwise, and passwd
    // keeps the format unless told to convert.
    QTest::newRow("new") << "new" << QByteArray("--compatible");
    QTest::newRow("passwd") << "passwd" << QByteArray("--strong");
}

void TestCli::formatOptions()
{
    QFETCH(QString, command);
    QFETCH(QByteArray, option);
    const TRun run = RunCli({QStringLiteral("help"), command}, QByteArray(), Env());
    QCOMPARE(run.Status, 0);
    QVERIFY2(run.Out.contains(option), run.Out.constData());
}

void TestCli::language_data()
{
    QTest::addColumn<QByteArray>("config"); // content of config.ini; empty: no file
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("groupWord");

    const QString ru = QStringLiteral("Группа");
    const QString en = QStringLiteral("Group");
    QTest::newRow("no config, C") << QByteArray() << "C.UTF-8" << en;
    // A Tatar locale gets the Russian interface, while the Ukrainian one below falls back to
    // English.
    QTest::newRow("no config, Tatar") << QByteArray() << "tt_RU.UTF-8" << ru;
    QTest::newRow("no config, Russian") << QByteArray() << "ru_RU.UTF-8" << ru;
    QTest::newRow("no config, Ukrainian") << QByteArray() << "uk_UA.UTF-8" << en;
    // The setting outranks the locale in both directions: ru under C here, and en under a Russian
    // locale below.
    QTest::newRow("config ru") << QByteArray("[Interface]\nLanguage=ru\n") << "C.UTF-8" << ru;
    // Output is UTF-8 whatever the locale's character set.
    QTest::newRow("config ru, plain C") << QByteArray("[Interface]\nLanguage=ru\n") << "C" << ru;
    QTest::newRow("config en") << QByteArray("[Interface]\nLanguage=en\n") << "ru_RU.UTF-8" << en;
    // A language the program does not have gives English, not the language of the locale.
    QTest::newRow("config other") << QByteArray("[Interface]\nLanguage=de\n") << "ru_RU.UTF-8" << en;
    // Without the Language key the file has no say, and the locale decides as if there were no
    // file.
    QTest::newRow("config without key") << QByteArray("[Setting]\nDowntime=5\n") << "tt_RU.UTF-8" << ru;
}

void TestCli::language()
{
    QFETCH(QByteArray, config);
    QFETCH(QString, locale);
    QFETCH(QString, groupWord);

    // A configuration folder for this row alone; m_config has to stay empty for the other tests.
    QTemporaryDir home;
    QVERIFY(home.isValid());
    const QString configFile = home.filePath(QStringLiteral("kestrova/config.ini"));
    if (!config.isEmpty()) {
        QVERIFY(QDir().mkpath(home.filePath(QStringLiteral("kestrova"))));
        QVERIFY(WriteBytes(configFile, config));
    }
    TEnv env = Env(locale);
    env.ConfigHome = home.path();

    const TRun run =
        RunCli({QStringLiteral("export"), Vector(QStringLiteral("ascii_example.kvf"))}, "Secret2024!\n", env);
    // The warning has to be in the same language as the captions, so it is derived from the
    // expected word and not from the locale.
    QCOMPARE(run.Err, ExportWarning(groupWord != u"Group"));
    QCOMPARE(run.Status, 0);
    QVERIFY2(run.Out.startsWith((groupWord + QStringLiteral("\tMail\n")).toUtf8()), run.Out.constData());

    // The settings are only read.
    if (config.isEmpty())
        QVERIFY(!QFileInfo::exists(home.filePath(QStringLiteral("kestrova"))));
    else
        QCOMPARE(FileBytes(configFile), config);
}

void TestCli::terminalInput_data()
{
    QTest::addColumn<QByteArray>("password");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("out");
    QTest::addColumn<bool>("quiet"); // -q: no prompt at all

    QTest::newRow("right") << QByteArray("Secret2024!") << 0 << QByteArray("Bank\tMail\n") << false;
    QTest::newRow("wrong") << QByteArray("Recret2024!") << 3 << QByteArray() << false;
    QTest::newRow("quiet") << QByteArray("Secret2024!") << 0 << QByteArray("Bank\tMail\n") << true;
}

// Uses QProcess directly instead of RunCli(), because the input has to be a terminal and has to be
// typed at the right moment, after the program has turned echo off.
void TestCli::terminalInput()
{
    QFETCH(QByteArray, password);
    QFETCH(int, status);
    QFETCH(QByteArray, out);
    QFETCH(bool, quiet);

    // Standard input is a pseudo-terminal; whatever it echoes arrives on the
    // master side.
    const int master = posix_openpt(O_RDWR | O_NOCTTY);
    // Skips where the system offers no pseudo-terminal. The master may be open already when a
    // later step fails, so it is closed first.
    if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) {
        if (master >= 0)
            ::close(master);
        QSKIP("No pseudo-terminal available");
    }
    const QString slaveName = QString::fromLocal8Bit(ptsname(master));
    // Kept open to the end, so that the settings the program leaves behind can be read afterwards.
    // O_NOCTTY keeps it from becoming the controlling terminal of the test.
    const int slave = ::open(QFile::encodeName(slaveName).constData(), O_RDWR | O_NOCTTY);
    QVERIFY(slave >= 0);
    termios initial = {};
    QCOMPARE(tcgetattr(slave, &initial), 0);
    // The terminal has to start with echo on; otherwise the later check that the password was not
    // echoed would prove nothing.
    QVERIFY(initial.c_lflag & ECHO);

    QProcess process;
    process.setProgram(QStringLiteral(KESTROVA_CLI_PATH));
    process.setArguments({QStringLiteral("ls"), Vector(QStringLiteral("ascii_example.kvf"))});
    if (quiet)
        process.setArguments(process.arguments() << QStringLiteral("-q"));
    process.setProcessEnvironment(ProcessEnvironment(Env()));
    process.setStandardInputFile(slaveName);
    // waitForReadyRead() watches the current read channel, and the prompt comes on standard error.
    process.setReadChannel(QProcess::StandardError);
    process.start();
    QVERIFY(process.waitForStarted(10000));

    // The prompt comes once echo is off; only then is the password typed.
    // Without a prompt, the program is given a second to get there.
    QByteArray err;
    const QDeadlineTimer deadline(quiet ? 1000 : 20000);
    // Ends at the prompt, at the end of the program or at the deadline. Output is collected in
    // pieces, since the prompt may arrive in more than one. In the quiet row the loop normally
    // runs for the full second.
    while (!err.contains("Password: ") && process.state() == QProcess::Running && !deadline.hasExpired()) {
        process.waitForReadyRead(100);
        err += process.readAllStandardError();
    }
    // Holds if exactly one of the two is true: a prompt without -q, or none with it.
    QVERIFY2(err.contains("Password: ") != quiet, err.constData());
    const QByteArray typed = password + '\n';
    // What is written to the master reaches the program as if typed at the terminal; the line feed
    // is the Enter key.
    QCOMPARE(::write(master, typed.constData(), static_cast<size_t>(typed.size())), typed.size());
    QVERIFY(process.waitForFinished(20000));
    err += process.readAllStandardError();

    QCOMPARE(process.exitCode(), status);
    QCOMPARE(process.readAllStandardOutput(), out);
    // Without echo the Enter key moves no line, so the program ends the prompt's line itself: one
    // line feed for the right password, a second for the message about a wrong one. In the quiet
    // row there is neither.
    QCOMPARE(err.count('\n'), quiet ? 0 : status == 0 ? 1 : 2);

    QByteArray echoed;
    ::fcntl(master, F_SETFL, ::fcntl(master, F_GETFL) | O_NONBLOCK);
    char buffer[256];
    // The test still holds the slave open, so the master never reports an end. Non-blocking mode
    // makes read() fail once nothing is left, and the loop stops instead of waiting forever.
    for (ssize_t n; (n = ::read(master, buffer, sizeof buffer)) > 0;)
        echoed.append(buffer, n);
    // Only the password is searched for, since other characters such as a line end may be echoed.
    QVERIFY2(!echoed.contains(password), echoed.constData());

    // The terminal is left as it was found.
    termios final = {};
    QCOMPARE(tcgetattr(slave, &final), 0);
    // All local flags are compared, not just ECHO, so any other mode the program switched has to
    // be restored too.
    QCOMPARE(final.c_lflag, initial.c_lflag);
    ::close(slave);
    ::close(master);
}

// The program under test needs no display, and neither does this test: only a QCoreApplication is
// made.
QTEST_GUILESS_MAIN(TestCli)
#include "tst_cli.moc"
