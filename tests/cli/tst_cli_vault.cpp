// SPDX-License-Identifier: GPL-3.0-or-later
// End-to-end tests of the commands of kestrova-cli that change a container,
// its machine-readable output, the password sources and the clipboard: every
// case runs the built program on a fresh copy of a small vault.

#include "core/base/Errors.h"
#include "core/base/FileBackups.h"
#include "core/format/StrongFormat.h"
#include "core/model/Records.h"
#include "core/ops/GroupOps.h"
#include "core/vaultfile/ContainerFile.h"
#include "core/vaultfile/ContainerLock.h"
#include "support/CliRun.h"
#include "support/ContainerFiles.h"
#include "support/PrivateXvfb.h"
#include "support/VaultLines.h"
#include "support/VaultOf.h"

#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QObject>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <limits>
#include <memory>
#include <optional>

#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QByteArray Password = "vault-pw";

// Root; Work [template Site;Login] > Mail; Home. Profiles: GitHub in Work and
// in Work / Mail (one name twice), Bank in Home with a note, Sixteen with 17
// fields (two beyond the editor's fifteen), a deleted profile.
TCont Vault()
{
    TCont cont;
    ClearCont(cont, QStringLiteral("All groups"));
    cont.Group << TGroup{2, 1, "Work", "Site;Login", false} << TGroup{3, 2, "Mail", "", false}
               << TGroup{4, 1, "Home", "", false};
    cont.Account = {TAccount{1, 2, "GitHub", ""}, TAccount{2, 3, "GitHub", ""}, TAccount{3, 4, "Bank", "branch 7\r\n"},
                    TAccount{4, 4, "Sixteen", ""}, TAccount{-5, 4, "Gone", ""}};
    cont.AccountData = {TAccountData{1, 1, "Login", "octo"}, TAccountData{2, 2, "Login", "mail-octo"},
                        TAccountData{3, 3, "Login", "ivan"}, TAccountData{4, 3, "Password", "b@nk"}};
    for (int i = 1; i <= 17; ++i)
        cont.AccountData << TAccountData{4 + i, 4, QStringLiteral("F%1").arg(i), QString::number(i)};
    return cont;
}

// The vault with Bank's password field record stored with Id 0, as files
// written elsewhere hold fields that still name their profile.
TCont VaultWithFieldWithoutId()
{
    TCont cont = Vault();
    cont.AccountData[3].Id = 0;
    return cont;
}

QString Sixteen(int upTo)
{
    QStringList parts{"Home", "Sixteen"};
    for (int i = 1; i <= upTo; ++i)
        parts << QStringLiteral("F%1=%1").arg(i);
    return parts.join(u'\t') + QStringLiteral("\tnote:");
}

int FileMode(const QString &fileName)
{
    struct stat st = {};
    return ::stat(QFile::encodeName(fileName).constData(), &st) == 0 ? int(st.st_mode & 0777) : -1;
}

// The running kestrova-cli whose environment holds the entry mark, or 0.
pid_t ProcessWithEnvironment(const QByteArray &mark)
{
    const QString program = QFileInfo(QStringLiteral(KESTROVA_CLI_PATH)).canonicalFilePath();
    for (const QString &entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool number = false;
        const pid_t pid = entry.toInt(&number);
        if (!number || QFileInfo(QStringLiteral("/proc/%1/exe").arg(pid)).canonicalFilePath() != program)
            continue;
        if (FileBytes(QStringLiteral("/proc/%1/environ").arg(pid)).split('\0').contains(mark))
            return pid;
    }
    return 0;
}

// Stops the kestrova-cli that stayed behind with the environment entry mark
// and waits until it is gone; false when there is none, or it does not end.
bool StopKeeper(const QByteArray &mark)
{
    const pid_t keeper = ProcessWithEnvironment(mark);
    if (keeper <= 0 || ::kill(keeper, SIGTERM) != 0)
        return false;
    // It is gone once its entry is, or once it is a zombie that whoever
    // adopted it has yet to reap.
    const QString stat = QStringLiteral("/proc/%1/stat").arg(keeper);
    const auto running = [&] {
        const QByteArray line = FileBytes(stat);
        const qsizetype end = line.lastIndexOf(')');
        return end >= 0 && line.size() > end + 2 && line.at(end + 2) != 'Z';
    };
    const QDeadlineTimer deadline(10000);
    while (running() && !deadline.hasExpired())
        QThread::msleep(10);
    return !running();
}

// The readable and writable memory of process pid (its heap, stacks and
// data), or nothing when it cannot be read. Mappings of more than 256 MB are
// address space reserved by the sanitizers, not data.
std::optional<QByteArray> WritableMemory(pid_t pid)
{
    const QByteArray maps = FileBytes(QStringLiteral("/proc/%1/maps").arg(pid));
    const int fd = ::open(QStringLiteral("/proc/%1/mem").arg(pid).toLocal8Bit().constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    QByteArray memory;
    bool readAny = false;
    for (const QByteArray &line : maps.split('\n')) {
        const QByteArrayList parts = line.simplified().split(' ');
        if (parts.size() < 2 || !parts[1].startsWith("rw"))
            continue;
        const QByteArrayList range = parts[0].split('-');
        const quint64 from = range.value(0).toULongLong(nullptr, 16);
        const quint64 to = range.value(1).toULongLong(nullptr, 16);
        if (to <= from || to - from > 256u * 1024 * 1024)
            continue;
        QByteArray chunk(qsizetype(to - from), '\0');
        const ssize_t n = ::pread(fd, chunk.data(), size_t(chunk.size()), off_t(from));
        if (n > 0) {
            readAny = true;
            memory += chunk.left(n);
        }
    }
    ::close(fd);
    if (!readAny)
        return std::nullopt;
    return memory;
}

// The vault with one-time passwords: Steam (a Steam URI), Mail in Work and
// in Home (a bare secret and a SHA-512 URI), Broken (a malformed URI) and
// Plain (a base32 password under its own caption).
TCont TotpVault()
{
    TCont cont = Vault();
    cont.Account << TAccount{6, 1, "Steam", ""} << TAccount{7, 2, "Mail", ""} << TAccount{8, 4, "Mail", ""}
                 << TAccount{9, 1, "Broken", ""} << TAccount{10, 1, "Plain", ""};
    cont.AccountData << TAccountData{30, 6, "Login", "gamer"}
                     << TAccountData{31, 6, "Notes",
                                     "otpauth://totp/Steam:gamer?secret=JBSWY3DPEHPK3PXP&digits=5"
                                     "&issuer=Steam&encoder=steam"}
                     << TAccountData{32, 7, "TOTP", "jbsw y3dp ehpk 3pxp"}
                     << TAccountData{33, 8, "Код TOTP",
                                     "otpauth://totp/x?secret=GEZDGNBVGY3TQOJQGEZDGNBVGY3TQOJQ"
                                     "&algorithm=SHA512&digits=8"}
                     << TAccountData{34, 9, "TOTP", "otpauth://totp/x?secret=JBSWY3DPEHPK3PXP&digits=4"}
                     << TAccountData{35, 10, "Password", "JBSWY3DPEHPK3PXP"};
    return cont;
}

// 2023-11-14 22:13:20 UTC.
constexpr qint64 TotpTime = 1700000000;

// The vault with passwords to report on: Bank's "b@nk" is weak, Shop and
// Forum share one, Forum holds it a second time, and the GitHub profiles and
// Sixteen have none.
TCont ReportVault()
{
    TCont cont = Vault();
    cont.Account << TAccount{6, 4, "Shop", ""} << TAccount{7, 2, "Forum", ""};
    cont.AccountData << TAccountData{30, 6, "Password", "kH8$pQ2!vW9zR4"}
                     << TAccountData{31, 7, "\u041f\u0430\u0440\u043e\u043b\u044c", "kH8$pQ2!vW9zR4"}
                     << TAccountData{32, 7, "PIN", "kH8$pQ2!vW9zR4"};
    return cont;
}

} // namespace

// A strong file of vault at the cheapest cost, with all its meta.
bool WriteStrongVault(const TVault &vault, const QString &file)
{
    try {
        SaveVaultFile(vault, TSecret(QString::fromUtf8(Password)), file, QStringLiteral("01.01.2025 00:00:00"));
    } catch (const TKestrovaError &) {
        return false;
    }
    return true;
}

class TestCliVault : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void writes_data();
    void writes();
    void refusals_data();
    void refusals();
    void generated();
    void textEscaped();
    void jsonOutput_data();
    void jsonOutput();
    void historyAndBin_data();
    void historyAndBin();
    void historyAndBinAcrossRuns();
    void search_data();
    void search();
    void fieldWithoutId_data();
    void fieldWithoutId();
    void exportFormats_data();
    void exportFormats();
    void importFile();
    void importNotices();
    void importCeiling_data();
    void importCeiling();
    void passwordSources_data();
    void passwordSources();
    void clip_data();
    void clip();
    void clipKeeperHoldsNoVault_data();
    void clipKeeperHoldsNoVault();
    void totp_data();
    void totp();
    void totpClip();
    void report_data();
    void report();
    void reportJson();
    void reportOldPasswords();
    void russian_data();
    void russian();
    void backupsFollowOptions_data();
    void backupsFollowOptions();
    void lockHeldElsewhere_data();
    void lockHeldElsewhere();
    void changedWhileRunning();
    void merge_data();
    void merge();
    void changedWhileRunningMerges();
    void deepChain_data();
    void deepChain();

private:
    // Whether the clipboard of the private X server can be used and read.
    bool XAvailable() const { return !Xvfb().Display().empty() && !QStandardPaths::findExecutable("xclip").isEmpty(); }
    // The private X server, started at the first test that needs it: a run
    // that only lists the tests starts none.
    const TXvfb &Xvfb() const
    {
        if (!m_xvfb)
            m_xvfb = std::make_unique<TXvfb>();
        return *m_xvfb;
    }
    // Runs xclip on the clipboard of the private X server; its output.
    QByteArray XClip(const QStringList &args, const QByteArray &input = QByteArray()) const;
    // Where the fake wl-copy and wl-paste of the current row log their calls
    // and keep "the clipboard".
    QString ClipLog() const;
    QString ClipData() const { return ClipLog() + QStringLiteral(".data"); }
    // The environment of clip under display: the private X server, a fake
    // Wayland session, or neither.
    TEnv ClipEnv(const QString &display) const;
    // Runs kestrova-cli with libfaketime, its clock stopped at TotpTime.
    static TRun RunAtTotpTime(const QStringList &args, TEnv env);
    // A fresh copy of the vault, named after the current test row.
    QString FreshVault(const TCont &cont = Vault());
    TRun Run(const QStringList &args, const QByteArray &input = Password + '\n') const;

    QTemporaryDir m_work;
    QTemporaryDir m_config;
    mutable std::unique_ptr<TXvfb> m_xvfb;
};

void TestCliVault::initTestCase()
{
    QVERIFY(m_work.isValid());
    QVERIFY(m_config.isValid());
    QVERIFY(QFileInfo(QStringLiteral(KESTROVA_CLI_PATH)).isExecutable());
}

QString TestCliVault::FreshVault(const TCont &cont)
{
    QString tag = QString::fromUtf8(QTest::currentDataTag());
    tag.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9]")), QStringLiteral("_"));
    const QString file =
        m_work.filePath(QStringLiteral("%1-%2.kvf").arg(QString::fromUtf8(QTest::currentTestFunction()), tag));
    QFile::remove(file);
    TCont copy = cont;
    SaveFile(copy, TSecret(QString::fromUtf8(Password)), file, QStringLiteral("01.01.2025 00:00:00"),
             TFileFormat::Compatible());
    return file;
}

TRun TestCliVault::Run(const QStringList &args, const QByteArray &input) const
{
    return RunCli(args, input, TEnv{QStringLiteral("C.UTF-8"), m_config.path(), m_work.path(), {}, {}});
}

QByteArray TestCliVault::XClip(const QStringList &args, const QByteArray &input) const
{
    QProcess xclip;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), QString::fromStdString(Xvfb().Display()));
    xclip.setProcessEnvironment(env);
    // xclip -i stays behind to serve its copy: it holds none of our pipes.
    if (!input.isEmpty())
        xclip.setStandardOutputFile(QProcess::nullDevice());
    xclip.setStandardErrorFile(QProcess::nullDevice());
    xclip.start(QStringLiteral("xclip"), QStringList{"-selection", "clipboard"} + args);
    if (!xclip.waitForStarted(10000))
        return "<xclip did not start>";
    xclip.write(input);
    xclip.closeWriteChannel();
    if (!xclip.waitForFinished(10000))
        return "<xclip did not end>";
    return input.isEmpty() ? xclip.readAllStandardOutput() : QByteArray();
}

QString TestCliVault::ClipLog() const
{
    return m_work.filePath(
        QStringLiteral("clip-%1-%2.log")
            .arg(QString::fromLatin1(QTest::currentTestFunction()), QString::fromLatin1(QTest::currentDataTag()))
            .replace(u' ', u'_')
            .replace(u'\'', u'_'));
}

TEnv TestCliVault::ClipEnv(const QString &display) const
{
    // A fake wl-copy and wl-paste on the PATH record how they are called and
    // what they are given, and keep "the clipboard" in a file.
    TEnv env = FakeWaylandClipboard(TEnv{QStringLiteral("C.UTF-8"), m_config.path(), m_work.path(), {}, {}},
                                    m_work.filePath(QStringLiteral("bin")), ClipLog());
    if (display == u"x11")
        env.Set.append({QStringLiteral("DISPLAY"), QString::fromStdString(Xvfb().Display())});
    else if (display == u"wayland")
        env.Set.append({QStringLiteral("WAYLAND_DISPLAY"), QStringLiteral("wayland-99")});
    return env;
}

void TestCliVault::writes_data()
{
    QTest::addColumn<QStringList>("args");    // "F" stands for the vault
    QTest::addColumn<QByteArray>("input");    // after the password line
    QTest::addColumn<QStringList>("changed"); // profile lines that differ from the vault's: "-line" gone, "+line" new
    QTest::addColumn<QStringList>("groups");  // the group paths afterwards; empty: unchanged

    const QString gitHubWork = "Work\tGitHub\tLogin=octo\tnote:";
    const QString gitHubMail = "Work / Mail\tGitHub\tLogin=mail-octo\tnote:";
    const QString bank = "Home\tBank\tLogin=ivan\tPassword=b@nk\tnote:branch 7|";

    // A new profile starts with its group's template captions, else with the
    // default captions of the options, as in the window.
    QTest::newRow("add with the group's template")
        << QStringList{"add", "F", "Jira", "--group", "Work", "--field", "Login=me"} << QByteArray()
        << QStringList{"+Work\tJira\tSite=\tLogin=me\tnote:"} << QStringList{};
    // Without --group the profile goes into the root, as the help says, and
    // is listed there with the root's name.
    QTest::newRow("add to the root: default captions")
        << QStringList{"add", "F", "Wi-Fi", "--field=Password=a=b"} << QByteArray()
        << QStringList{"+All groups\tWi-Fi\tLogin=\tPassword=a=b\tnote:"} << QStringList{};
    QTest::newRow("add to the root by its path")
        << QStringList{"add", "F", "Wi-Fi", "--group", "/"} << QByteArray()
        << QStringList{"+All groups\tWi-Fi\tLogin=\tPassword=\tnote:"} << QStringList{};
    QTest::newRow("add with extra fields and a note from standard input")
        << QStringList{"add",     "F",          "Почта",   "--group", "Home",
                       "--field", "Логин=иван", "--field", "PIN=1",   "--note-stdin"}
        << QByteArray("first line\nвторая\n")
        << QStringList{"+Home\tПочта\tLogin=\tPassword=\tЛогин=иван\tPIN=1\tnote:first line|вторая|"} << QStringList{};
    // Values kept out of the process list come one line each, after the
    // password and before the note.
    QTest::newRow("add with values from standard input")
        << QStringList{"add", "F", "Mail", "--field-stdin", "Password", "--field-stdin", "PIN", "--note-stdin"}
        << QByteArray("s3cret, with blanks \n1234\nthe note\n")
        << QStringList{"+All groups\tMail\tLogin=\tPassword=s3cret, with blanks \tPIN=1234\tnote:the note|"}
        << QStringList{};
    QTest::newRow("add the same name in another group")
        << QStringList{"add", "F", "Bank", "--group", "Work/Mail"} << QByteArray()
        << QStringList{"+Work / Mail\tBank\tLogin=\tPassword=\tnote:"} << QStringList{};
    QTest::newRow("edit: rename, change, add and remove fields")
        << QStringList{"edit",       "F",       "Bank",         "--rename",       "Sber",    "--field",
                       "Login=petr", "--field", "Phone=+7 900", "--remove-field", "Password"}
        << QByteArray() << QStringList{"-" + bank, "+Home\tSber\tLogin=petr\tPhone=+7 900\tnote:branch 7|"}
        << QStringList{};
    QTest::newRow("edit a value from standard input")
        << QStringList{"edit", "F", "Bank", "--field-stdin", "Password"} << QByteArray("n3w\n")
        << QStringList{"-" + bank, "+Home\tBank\tLogin=ivan\tPassword=n3w\tnote:branch 7|"} << QStringList{};
    QTest::newRow("edit picks by group and replaces the note")
        << QStringList{"edit", "F", "GitHub", "--group", "Work / Mail", "--note-stdin"} << QByteArray("new note")
        << QStringList{"-" + gitHubMail, "+Work / Mail\tGitHub\tLogin=mail-octo\tnote:new note|"} << QStringList{};
    // The page shows fifteen fields: the two beyond them stay as they are,
    // behind the rows the save writes.
    QTest::newRow("edit keeps the fields beyond the fifteenth")
        << QStringList{"edit", "F", "Sixteen", "--field", "F2=two"} << QByteArray()
        << QStringList{"-" + Sixteen(17), "+" + Sixteen(17).replace("F2=2", "F2=two")} << QStringList{};
    QTest::newRow("rm") << QStringList{"rm", "F", "Bank"} << QByteArray() << QStringList{"-" + bank} << QStringList{};
    QTest::newRow("rm picks by group") << QStringList{"rm", "--group", "Work", "F", "GitHub"} << QByteArray()
                                       << QStringList{"-" + gitHubWork} << QStringList{};
    // --index counts the profiles of the name as ls lists them: Work, then Work / Mail.
    QTest::newRow("rm picks by index") << QStringList{"rm", "--index", "2", "F", "GitHub"} << QByteArray()
                                       << QStringList{"-" + gitHubMail} << QStringList{};
    QTest::newRow("edit picks by index") << QStringList{"edit", "F", "GitHub", "--index=1", "--field", "Login=me"}
                                         << QByteArray()
                                         << QStringList{"-" + gitHubWork, "+Work\tGitHub\tLogin=me\tnote:"}
                                         << QStringList{};
    QTest::newRow("mv picks by index") << QStringList{"mv", "F", "GitHub", "Home", "--index", "2"} << QByteArray()
                                       << QStringList{"-" + gitHubMail, "+Home\tGitHub\tLogin=mail-octo\tnote:"}
                                       << QStringList{};
    QTest::newRow("mv") << QStringList{"mv", "F", "Bank", "Work/Mail"} << QByteArray()
                        << QStringList{"-" + bank, "+Work / Mail\tBank\tLogin=ivan\tPassword=b@nk\tnote:branch 7|"}
                        << QStringList{};
    QTest::newRow("mv into the root") << QStringList{"mv", "F", "Bank", "/"} << QByteArray()
                                      << QStringList{"-" + bank,
                                                     "+All groups\tBank\tLogin=ivan\tPassword=b@nk\tnote:branch 7|"}
                                      << QStringList{};
    QTest::newRow("mkdir below an existing group")
        << QStringList{"mkdir", "F", "Work / Mail / Архив"} << QByteArray() << QStringList{}
        << QStringList{"All groups", "Work [Site;Login]", "Work / Mail", "Work / Mail / Архив", "Home"};
    QTest::newRow("mkdir at the top") << QStringList{"mkdir", "F", "Games"} << QByteArray() << QStringList{}
                                      << QStringList{"All groups", "Work [Site;Login]", "Work / Mail", "Home", "Games"};
    // A group goes with its subgroups; their profiles stay, without group.
    QTest::newRow("rmdir with a subgroup")
        << QStringList{"rmdir", "F", "Work"} << QByteArray()
        << QStringList{"-" + gitHubWork, "-" + gitHubMail,
                       "+\tGitHub\tLogin=octo\tnote:", "+\tGitHub\tLogin=mail-octo\tnote:"}
        << QStringList{"All groups", "Home"};
}

void TestCliVault::writes()
{
    QFETCH(QStringList, args);
    QFETCH(QByteArray, input);
    QFETCH(QStringList, changed);
    QFETCH(QStringList, groups);

    const QString file = FreshVault();
    args.replace(args.indexOf(QStringLiteral("F")), file);
    const TRun run = Run(args, Password + '\n' + input);
    QCOMPARE(run.Err, QByteArray());
    QCOMPARE(run.Status, 0);
    QCOMPARE(run.Out, QByteArray());

    TCont after;
    QVERIFY(LoadFile(after, TSecret(QString::fromUtf8(Password)), file));
    QStringList expected = ProfileLines(Vault());
    for (const QString &change : changed) {
        if (change.startsWith(u'-'))
            QVERIFY2(expected.removeOne(change.mid(1)), qPrintable(change));
    }
    QStringList actual = ProfileLines(after);
    for (const QString &change : changed) {
        if (change.startsWith(u'+'))
            QVERIFY2(actual.removeOne(change.mid(1)), qPrintable(actual.join(u'\n')));
    }
    QCOMPARE(actual, expected);
    QCOMPARE(GroupLines(after), groups.isEmpty() ? GroupLines(Vault()) : groups);
    QCOMPARE(FileMode(file), 0600);
}

void TestCliVault::refusals_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("err"); // the first line of standard error holds this

    const QByteArray pw = Password + '\n';
    QTest::newRow("wrong password") << QStringList{"add", "F", "X"} << QByteArray("wrong\n") << 3
                                    << "Incorrect password.";
    QTest::newRow("wrong password, rm") << QStringList{"rm", "F", "Bank"} << QByteArray("wrong\n") << 3
                                        << "Incorrect password.";
    QTest::newRow("over-long password not tried") << QStringList{"rm", "F", "Bank"} << QByteArray(65, 'x') + '\n'
                                                  << 1 << "longer than 64";
    QTest::newRow("missing profile") << QStringList{"rm", "F", "Nobody"} << pw << 1 << "No profile named \"Nobody\"";
    QTest::newRow("ambiguous rm") << QStringList{"rm", "F", "GitHub"} << pw << 1 << "More than one profile";
    QTest::newRow("ambiguous edit") << QStringList{"edit", "F", "GitHub", "--rename", "X"} << pw << 1
                                    << "More than one profile";
    QTest::newRow("ambiguous mv") << QStringList{"mv", "F", "GitHub", "Home"} << pw << 1 << "More than one profile";
    QTest::newRow("index past the last") << QStringList{"rm", "F", "GitHub", "--index", "3"} << pw << 1
                                         << "There is no number 3 among the profiles named \"GitHub\" (2 in all)";
    QTest::newRow("index not a number") << QStringList{"edit", "F", "Bank", "--index", "-1"} << pw << 2
                                        << "--index takes a whole number";
    QTest::newRow("group picks none") << QStringList{"rm", "F", "GitHub", "--group", "Home"} << pw << 1
                                      << "No profile named";
    QTest::newRow("add: name taken in the group")
        << QStringList{"add", "F", "Bank", "--group", "Home"} << pw << 1 << "already holds a profile named \"Bank\"";
    QTest::newRow("add: bad group path") << QStringList{"add", "F", "X", "--group", "Nowhere"} << pw << 1
                                         << "No group has the path \"Nowhere\"";
    QTest::newRow("add: field without =")
        << QStringList{"add", "F", "X", "--field", "Login"} << pw << 2 << "CAPTION=VALUE";
    QTest::newRow("add: empty name") << QStringList{"add", "F", ""} << pw << 1 << "Account name is empty.";
    QTest::newRow("edit: a sixteenth field")
        << QStringList{"edit", "F", "Sixteen", "--field", "New=1"} << pw << 1 << "No free row";
    QTest::newRow("edit: remove a missing field")
        << QStringList{"edit", "F", "Bank", "--remove-field", "PIN"} << pw << 1 << "no field \"PIN\"";
    QTest::newRow("edit: rename onto a neighbour")
        << QStringList{"edit", "F", "Bank", "--rename", "Sixteen"} << pw << 1 << "already holds";
    QTest::newRow("mv: bad group path") << QStringList{"mv", "F", "Bank", "Work/Nowhere"} << pw << 1
                                        << "No group has the path";
    QTest::newRow("mv: name taken there")
        << QStringList{"mv", "F", "GitHub", "Work", "--group", "Work/Mail"} << pw << 1 << "already holds";
    QTest::newRow("mkdir: the root") << QStringList{"mkdir", "F", "/"} << pw << 1 << "Enter a group name.";
    QTest::newRow("mkdir: parent missing")
        << QStringList{"mkdir", "F", "Nope/Child"} << pw << 1 << "No group has the path \"Nope\"";
    QTest::newRow("mkdir: exists") << QStringList{"mkdir", "F", "Work/Mail"} << pw << 1 << "already exists";
    QTest::newRow("rmdir: the root") << QStringList{"rmdir", "F", ""} << pw << 1
                                     << "Deleting this group is not available.";
    QTest::newRow("rmdir: the root by name")
        << QStringList{"rmdir", "F", "All groups"} << pw << 1 << "Deleting this group is not available.";
    QTest::newRow("rmdir: missing") << QStringList{"rmdir", "F", "Work/Nope"} << pw << 1 << "No group has the path";
    QTest::newRow("import: missing source") << QStringList{"import", "F", "missing.csv"} << pw << 1 << "missing.csv";
    QTest::newRow("length out of range") << QStringList{"add", "F", "X", "--generate", "Password", "--length", "5"}
                                         << pw << 2 << "from 6 to 32";
    QTest::newRow("unknown format") << QStringList{"ls", "F", "--format", "xml"} << pw << 2 << "Unknown format";
}

void TestCliVault::refusals()
{
    QFETCH(QStringList, args);
    QFETCH(QByteArray, input);
    QFETCH(int, status);
    QFETCH(QString, err);

    const QString file = FreshVault();
    const QByteArray before = FileBytes(file);
    args.replace(args.indexOf(QStringLiteral("F")), file);
    const TRun run = Run(args, input);
    QCOMPARE(run.Status, status);
    QCOMPARE(run.Out, QByteArray());
    QVERIFY2(run.Err.split('\n').front().contains(err.toUtf8()), run.Err.constData());
    QCOMPARE(FileBytes(file), before);
}

void TestCliVault::generated()
{
    // The generator's password goes into the field and is never printed;
    // `generate` alone prints one of the length asked for.
    const QString file = FreshVault();
    const TRun run = Run({"add", file, "New", "--generate", "Password", "--length", "20", "--special"});
    QCOMPARE(run.Status, 0);
    QCOMPARE(run.Out, QByteArray());
    TCont after;
    QVERIFY(LoadFile(after, TSecret(QString::fromUtf8(Password)), file));
    QString value;
    for (const TAccountData &d : after.AccountData) {
        if (d.Id > 0 && d.Caption == u"Password" && d.AccountId == after.Account.last().Id)
            value = d.Text;
    }
    QCOMPARE(value.size(), 20);
    QVERIFY(!run.Err.contains(value.toUtf8()));

    const TRun printed = Run({"generate", "--length", "12"}, QByteArray());
    QCOMPARE(printed.Status, 0);
    QVERIFY2(QRegularExpression(QStringLiteral("^[A-Za-z0-9]{12}\n$")).match(QString::fromUtf8(printed.Out)).hasMatch(),
             printed.Out.constData());
}

void TestCliVault::textEscaped()
{
    // Tabs, line breaks, terminal controls and backslashes inside names and
    // values never reach the output raw: each line keeps one tab.
    TCont cont = Vault();
    cont.Group << TGroup{5, 1, "Tab\there", "", false};
    cont.Account << TAccount{6, 5, "Two\nlines\x07[31m", "note\twith tab\r\nline 2\r\n"};
    cont.AccountData << TAccountData{30, 6, "Cap\\tion", "val\r\x7fue"};
    const QString file = FreshVault(cont);

    const TRun list = Run({"ls", file});
    QCOMPARE(list.Status, 0);
    QVERIFY2(list.Out.contains("Two\\nlines\\u0007[31m\tTab\\there\n"), list.Out.constData());
    for (const QByteArray &line : list.Out.split('\n'))
        QVERIFY(line.isEmpty() || line.count('\t') == 1);

    const TRun show = Run({"show", file, "Two\nlines\x07[31m"});
    QCOMPARE(show.Status, 0);
    QCOMPARE(show.Out, QByteArray("Cap\\\\tion\tval\\r\\u007fue\n\nnote\\twith tab\nline 2\n"));

    const TRun search = Run({"search", file, "here"});
    QCOMPARE(search.Out, QByteArray("Two\\nlines\\u0007[31m\tTab\\there\n"));
}

namespace {

// Takes "uuid" and "groupUuid" out of a profile's JSON (each profile of a
// list), checking each is a UUID (a profile without group has a null
// groupUuid); uuids and groupUuids learn them in order.
QJsonValue WithoutIdentity(const QJsonValue &value, QStringList &uuids, QStringList &groupUuids)
{
    if (value.isArray()) {
        QJsonArray rows;
        for (const QJsonValue &row : value.toArray())
            rows.append(WithoutIdentity(row, uuids, groupUuids));
        return rows;
    }
    QJsonObject profile = value.toObject();
    const QString uuid = profile.take(QStringLiteral("uuid")).toString();
    const QJsonValue group = profile.take(QStringLiteral("groupUuid"));
    if (!TUuid::FromString(uuid) || !(group.isNull() || TUuid::FromString(group.toString())))
        return QJsonValue(QStringLiteral("no identity"));
    uuids << uuid;
    groupUuids << group.toString();
    return profile;
}

} // namespace

void TestCliVault::jsonOutput_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QByteArray>("json");

    QTest::newRow("ls") << QStringList{"ls", "F", "--format", "json"}
                        << QByteArray(R"([{"group":"Home","name":"Bank"},{"group":"Work","name":"GitHub"},)"
                                      R"({"group":"Work / Mail","name":"GitHub"},{"group":"Home","name":"Sixteen"}])");
    QTest::newRow("show") << QStringList{"show", "F", "Bank", "--format=json"}
                          << QByteArray(R"({"fields":[{"caption":"Login","value":"ivan"},)"
                                        R"({"caption":"Password","value":"b@nk"}],"group":"Home",)"
                                        R"("groupPath":["Home"],"name":"Bank","note":"branch 7"})");
    QTest::newRow("search") << QStringList{"search", "F", "mail", "--format", "json"}
                            << QByteArray(R"([{"group":"Work / Mail","name":"GitHub"}])");
}

void TestCliVault::jsonOutput()
{
    QFETCH(QStringList, args);
    QFETCH(QByteArray, json);

    const QString file = FreshVault();
    args.replace(args.indexOf(QStringLiteral("F")), file);
    // The keys stay English under the Russian interface.
    const TRun run =
        RunCli(args, Password + '\n', TEnv{QStringLiteral("ru_RU.UTF-8"), m_config.path(), m_work.path(), {}, {}});
    QCOMPARE(run.Err, QByteArray());
    QCOMPARE(run.Status, 0);
    // Each profile carries its identity and its group's beside what it shows.
    const QJsonDocument document = QJsonDocument::fromJson(run.Out);
    QStringList uuids;
    QStringList groupUuids;
    const QJsonValue shown = WithoutIdentity(
        document.isArray() ? QJsonValue(document.array()) : QJsonValue(document.object()), uuids, groupUuids);
    QCOMPARE(shown.isArray() ? QJsonDocument(shown.toArray()) : QJsonDocument(shown.toObject()),
             QJsonDocument::fromJson(json));
    QVERIFY(!uuids.isEmpty());
    QCOMPARE(QSet<QString>(uuids.cbegin(), uuids.cend()).size(), uuids.size());
    // Bank and Sixteen share the group Home; the two GitHubs do not share one.
    if (args.first() == u"ls") {
        QCOMPARE(groupUuids[0], groupUuids[3]);
        QVERIFY(groupUuids[1] != groupUuids[2]);
    }
}

// What history, trash, restore and purge say of a file, and that a refused
// one leaves it as it was. A compatible file keeps no history and no bin
// from one run to the next, so each run starts with both empty.
void TestCliVault::historyAndBin_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("out");
    QTest::addColumn<QByteArray>("err");
    QTest::newRow("history") << QStringList{"history", "F", "Bank"} << 0 << QByteArray() << QByteArray();
    QTest::newRow("history json") << QStringList{"history", "F", "Bank", "--format", "json"} << 0
                                  << QByteArray("[\n]\n") << QByteArray();
    QTest::newRow("history, no such profile") << QStringList{"history", "F", "Nobody"} << 1 << QByteArray()
                                              << QByteArray("No profile named \"Nobody\" in F.\n");
    QTest::newRow("trash") << QStringList{"trash", "F"} << 0 << QByteArray() << QByteArray();
    QTest::newRow("trash json") << QStringList{"trash", "F", "--format=json"} << 0 << QByteArray("[\n]\n")
                                << QByteArray();
    QTest::newRow("restore, no such version")
        << QStringList{"restore", "F", "Bank", "--version", "1"} << 1 << QByteArray()
        << QByteArray("The profile \"Bank\" has no version 1 (it has 0).\n");
    QTest::newRow("restore, version 0") << QStringList{"restore", "F", "Bank", "--version", "0"} << 2 << QByteArray()
                                        << QByteArray("--version takes a whole number of 1 or more.\n");
    QTest::newRow("restore, not in the bin") << QStringList{"restore", "F", "--deleted", "Bank"} << 1 << QByteArray()
                                             << QByteArray("The recycle bin holds no profile named \"Bank\".\n");
    const QByteArray which("Give either NAME with --version N or --deleted NAME.\n");
    QTest::newRow("restore, neither") << QStringList{"restore", "F"} << 2 << QByteArray() << which;
    QTest::newRow("restore, both") << QStringList{"restore", "F", "Bank", "--version", "1", "--deleted", "Bank"} << 2
                                   << QByteArray() << which;
    QTest::newRow("restore, version without name")
        << QStringList{"restore", "F", "--version", "1"} << 2 << QByteArray() << which;
    QTest::newRow("restore, deleted with name")
        << QStringList{"restore", "F", "Bank", "--deleted", "Bank"} << 2 << QByteArray() << which;
    QTest::newRow("purge all") << QStringList{"purge", "F"} << 0 << QByteArray() << QByteArray();
    QTest::newRow("purge all json") << QStringList{"purge", "F", "--format", "json"} << 0 << QByteArray("[\n]\n")
                                    << QByteArray();
    QTest::newRow("purge, not in the bin") << QStringList{"purge", "F", "Bank"} << 1 << QByteArray()
                                           << QByteArray("The recycle bin holds no profile named \"Bank\".\n");
}

void TestCliVault::historyAndBin()
{
    QFETCH(QStringList, args);
    QFETCH(int, status);
    QFETCH(QByteArray, out);
    QFETCH(QByteArray, err);
    const QString file = FreshVault();
    args.replace(args.indexOf(QStringLiteral("F")), file);
    err.replace("F.", file.toUtf8() + '.');
    const QByteArray before = FileBytes(file);
    const TRun run = Run(args);
    QCOMPARE(run.Err, err);
    QCOMPARE(run.Out, out);
    QCOMPARE(run.Status, status);
    if (status != 0)
        QCOMPARE(FileBytes(file), before);
}

// In a strong file the identities, the history and the bin outlive the run
// that made them: every command below is a run of its own on one file.
void TestCliVault::historyAndBinAcrossRuns()
{
    TVault made;
    made.Adopt(Vault());
    const QString file = m_work.filePath(QStringLiteral("across-runs.kvf"));
    QVERIFY(WriteStrongVault(made, file));
    const auto json = [&](const QStringList &args) {
        const TRun run = Run(args + QStringList{"--format", "json"});
        return run.Status == 0 ? QJsonDocument::fromJson(run.Out) : QJsonDocument();
    };
    const auto uuidOf = [&](const QString &name) {
        for (const QJsonValue &row : json({"ls", file}).array()) {
            if (row.toObject().value(u"name").toString() == name)
                return row.toObject().value(u"uuid").toString();
        }
        return QString();
    };

    const QString bank = uuidOf(QStringLiteral("Bank"));
    QVERIFY(TUuid::FromString(bank).has_value());
    QCOMPARE(uuidOf(QStringLiteral("Bank")), bank);
    QCOMPARE(bank, made.ProfileMeta(made.ProfileIndex(3)).Record.Uuid.ToString());

    // A profile just added has no earlier version, in the root or a group.
    QCOMPARE(Run({"add", file, "Fresh", "--field", "Login=me"}).Status, 0);
    QCOMPARE(Run({"add", file, "Fresher", "--group", "Home"}).Status, 0);
    QVERIFY(json({"history", file, "Fresh"}).array().isEmpty());
    QVERIFY(json({"history", file, "Fresher"}).array().isEmpty());
    QVERIFY(Run({"ls", file}).Out.contains("Fresh\tAll groups\n"));

    QCOMPARE(Run({"edit", file, "Bank", "--field", "Password=n3w"}).Status, 0);
    QCOMPARE(Run({"edit", file, "Bank", "--field", "Password=n3w3r"}).Status, 0);
    const QJsonArray versions = json({"history", file, "Bank"}).array();
    QCOMPARE(versions.size(), 2);
    // Version 1 is the oldest: the password the file was made with.
    QCOMPARE(Run({"restore", file, "Bank", "--version", "1"}).Status, 0);
    QVERIFY(Run({"show", file, "Bank"}).Out.contains("Password\tb@nk\n"));
    QCOMPARE(json({"history", file, "Bank"}).array().size(), 3);
    QCOMPARE(uuidOf(QStringLiteral("Bank")), bank);

    QCOMPARE(Run({"rm", file, "Bank"}).Status, 0);
    const QJsonArray bin = json({"trash", file}).array();
    QCOMPARE(bin.size(), 1);
    QCOMPARE(bin.at(0).toObject().value(u"uuid").toString(), bank);
    QCOMPARE(Run({"restore", file, "--deleted", "Bank"}).Status, 0);
    QCOMPARE(uuidOf(QStringLiteral("Bank")), bank);
    QVERIFY(json({"trash", file}).array().isEmpty());
    // The restored profile brought its history back with it.
    QCOMPARE(json({"history", file, "Bank"}).array().size(), 3);

    QCOMPARE(Run({"rm", file, "Bank"}).Status, 0);
    QCOMPARE(Run({"purge", file}).Status, 0);
    QVERIFY(json({"trash", file}).array().isEmpty());
    QVERIFY(uuidOf(QStringLiteral("Bank")).isEmpty());
    TCont cont;
    TVaultMeta meta;
    QVERIFY(LoadFile(cont, meta, TSecret(QString::fromUtf8(Password)), file));
    QCOMPARE(meta.Tombstones.size(), 1);
    QCOMPARE(meta.Tombstones.at(0).Uuid.ToString(), bank);
}

void TestCliVault::search_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QByteArray>("out");

    QTest::newRow("name, any case") << QStringList{"BANK"} << QByteArray("Bank\tHome\n");
    QTest::newRow("group path") << QStringList{"work"} << QByteArray("GitHub\tWork\nGitHub\tWork / Mail\n");
    QTest::newRow("caption") << QStringList{"f17"} << QByteArray("Sixteen\tHome\n");
    QTest::newRow("value needs --values") << QStringList{"ivan"} << QByteArray();
    QTest::newRow("value") << QStringList{"ivan", "--values"} << QByteArray("Bank\tHome\n");
    QTest::newRow("note") << QStringList{"--values", "BRANCH"} << QByteArray("Bank\tHome\n");
    QTest::newRow("scoped to a group") << QStringList{"github", "--group", "Work/Mail"}
                                       << QByteArray("GitHub\tWork / Mail\n");
    QTest::newRow("empty query: all") << QStringList{"", "--group", "Home"}
                                      << QByteArray("Bank\tHome\nSixteen\tHome\n");
}

void TestCliVault::search()
{
    QFETCH(QStringList, args);
    QFETCH(QByteArray, out);

    const TRun run = Run(QStringList{"search", FreshVault()} + args);
    QCOMPARE(run.Err, QByteArray());
    QCOMPARE(run.Status, 0);
    QCOMPARE(run.Out, out);
}

void TestCliVault::fieldWithoutId_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QByteArray>("out"); // what standard output holds

    QTest::newRow("show") << QStringList{"show", "F", "Bank"} << QByteArray("Login\tivan\nPassword\tb@nk\n");
    QTest::newRow("show as JSON") << QStringList{"show", "F", "Bank", "--format", "json"}
                                  << QByteArray(R"("value": "b@nk")");
    QTest::newRow("search in values") << QStringList{"search", "F", "b@nk", "--values"} << QByteArray("Bank\tHome\n");
    QTest::newRow("export as text") << QStringList{"export", "F", "-q", "--format", "text"}
                                    << QByteArray("Login\tivan\nPassword\tb@nk\n");
    QTest::newRow("export as JSON") << QStringList{"export", "F", "-q", "--format", "json"}
                                    << QByteArray(R"("caption": "Password",)");
    QTest::newRow("export as CSV") << QStringList{"export", "F", "-q", "--format", "csv"} << QByteArray(",ivan,b@nk,");
}

void TestCliVault::fieldWithoutId()
{
    QFETCH(QStringList, args);
    QFETCH(QByteArray, out);

    args.replace(args.indexOf(QStringLiteral("F")), FreshVault(VaultWithFieldWithoutId()));
    const TRun run = Run(args);
    QCOMPARE(run.Err, QByteArray());
    QCOMPARE(run.Status, 0);
    QVERIFY2(run.Out.contains(out), run.Out.constData());
}

void TestCliVault::exportFormats_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QByteArray>("start"); // the output begins so

    QTest::newRow("csv") << "csv" << QByteArray("group,name,note,Login,Password,F1,");
    QTest::newRow("json") << "json" << QByteArray("{\n    \"format\": \"kestrova-export\"");
    QTest::newRow("text") << "text" << QByteArray("Group\tWork\r\nAccount\tGitHub\r\n");
}

void TestCliVault::exportFormats()
{
    QFETCH(QString, format);
    QFETCH(QByteArray, start);

    // To a file: owner-only, replacing a file others could read, with the
    // one-line warning; -q drops the warning.
    const QString file = FreshVault();
    const QString target = m_work.filePath(QStringLiteral("export.") + format);
    QVERIFY(WriteBytes(target, "old"));
    QVERIFY(QFile::setPermissions(target, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther));
    const TRun run = Run({"export", file, "--format", format, "--output", target});
    QCOMPARE(run.Status, 0);
    QCOMPARE(run.Out, QByteArray());
    QCOMPARE(run.Err, QByteArray("Warning: the export holds every password in the clear.\n"));
    QCOMPARE(FileMode(target), 0600);
    const QByteArray written = FileBytes(target);
    QVERIFY2(written.startsWith(start), written.constData());
    // The notes go with CSV and JSON; the window's text has none.
    QCOMPARE(written.contains("branch 7"), format != u"text");

    const TRun quiet = Run({"export", file, "-q", "--format", format});
    QCOMPARE(quiet.Status, 0);
    QCOMPARE(quiet.Err, QByteArray());
    // Standard output gets the same document; only the text form ends its
    // lines in LF there.
    QCOMPARE(quiet.Out, format == u"text" ? QByteArray(written).replace("\r\n", "\n") : written);
}

void TestCliVault::importFile()
{
    // A CSV with a new group, a column nobody knows, and a row with 17
    // values: the summary counts them, --dry-run saves nothing, the real run
    // brings everything in.
    const QString file = FreshVault();
    const QString source = m_work.filePath(QStringLiteral("import.csv"));
    QByteArray csv = "Folder,Name,Login,Password,Notes,Colour";
    for (int i = 1; i <= 13; ++i)
        csv += ",X" + QByteArray::number(i);
    csv += "\r\n\"Home/Cards\",Visa,ivan,\"1,2\",\"Note\",red";
    for (int i = 1; i <= 13; ++i)
        csv += ',' + QByteArray::number(i);
    csv += "\r\n";
    QVERIFY(WriteBytes(source, csv));

    const QByteArray before = FileBytes(file);
    const TRun dry = Run({"import", file, source, "--dry-run"});
    QCOMPARE(dry.Status, 0);
    QCOMPARE(FileBytes(file), before);
    const QByteArray summary = source.toUtf8() + ": profiles 1, new groups 1, values moved to notes 1.\n";
    QCOMPARE(dry.Out, summary + "Nothing saved (--dry-run).\n");
    QVERIFY2(dry.Err.contains("Columns not recognised, imported as fields: Colour, X1,"), dry.Err.constData());

    const TRun run = Run({"import", file, source});
    QCOMPARE(run.Status, 0);
    QCOMPARE(run.Out, summary);
    TCont after;
    QVERIFY(LoadFile(after, TSecret(QString::fromUtf8(Password)), file));
    QString expected = "Home / Cards\tVisa\tLogin=ivan\tPassword=1,2\tColour=red";
    for (int i = 1; i <= 12; ++i)
        expected += QStringLiteral("\tX%1=%1").arg(i);
    expected += "\tnote:Note||X13: 13|";
    QCOMPARE(ProfileLines(after).last(), expected);
}

void TestCliVault::importNotices()
{
    // What the source holds and the import leaves out goes to standard
    // error, a line a kind, beside the summary.
    const QString file = FreshVault();
    const QString source = QStringLiteral(KESTROVA_VECTORS_DIR "/../import/keepass.xml");
    const TRun run = Run({"import", file, source, "--dry-run"});
    QCOMPARE(run.Status, 0);
    QCOMPARE(run.Out, source.toUtf8() + ": profiles 2, new groups 2, values moved to notes 0.\n"
                                        "Nothing saved (--dry-run).\n");
    QCOMPARE(run.Err, QByteArray("Recycle bin not imported, profiles in it: 2\n"
                                 "Attachments not imported (a container cannot hold them): 1\n"
                                 "History not imported, earlier versions of profiles: 2\n"
                                 "Tags not imported, profiles with tags: 1\n"
                                 "Expiry times not imported, profiles that expire: 1\n"
                                 "Icons not imported, profiles with an icon of their own: 1\n"));
}

void TestCliVault::importCeiling_data()
{
    QTest::addColumn<bool>("strong");
    QTest::newRow("compatible: refused, nothing changed") << false;
    QTest::newRow("strong: no such ceiling") << true;
}

void TestCliVault::importCeiling()
{
    QFETCH(bool, strong);

    // One note of 70,000 characters passes the 65,535 characters a
    // compatible container holds. A strong file (here with the cheapest key
    // derivation) keeps its format through the save.
    TCont cont = Vault();
    const QString file = FreshVault();
    if (strong)
        SaveFile(cont, TSecret(QString::fromUtf8(Password)), file, QString(), TFileFormat::Strong(MinKdfParams));
    const QString source = m_work.filePath(QStringLiteral("big-%1.csv").arg(strong));
    QVERIFY(WriteBytes(source, "name,notes\r\nBig," + QByteArray(70000, 'n') + "\r\n"));
    const QByteArray before = FileBytes(file);

    const TRun run = Run({"import", file, source});
    if (!strong) {
        QCOMPARE(run.Status, 1);
        QVERIFY2(run.Err.contains("65535") && run.Err.contains("strong format"), run.Err.constData());
        QCOMPARE(FileBytes(file), before);
        return;
    }
    QCOMPARE(run.Err, QByteArray());
    QCOMPARE(run.Status, 0);
    TCont after;
    TFileFormat format;
    QVERIFY(LoadFile(after, TSecret(QString::fromUtf8(Password)), file, &format));
    QVERIFY(format.IsStrong());
    QCOMPARE(after.Account.last().Caption, QStringLiteral("Big"));
    QCOMPARE(after.Account.last().Note.size(), 70002); // with its CR LF
}

void TestCliVault::passwordSources_data()
{
    QTest::addColumn<QString>("how"); // "file MODE", "fd", "file missing", "both"
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("err");

    QTest::newRow("file 0600") << "file 600" << 0 << "";
    QTest::newRow("file 0400") << "file 400" << 0 << "";
    QTest::newRow("file readable by the group") << "file 640" << 1 << "open to its group or to other users";
    QTest::newRow("file readable by others") << "file 604" << 1 << "open to its group or to other users";
    QTest::newRow("file writable by the group") << "file 620" << 1 << "open to its group or to other users";
    QTest::newRow("file missing") << "file missing" << 1 << "Cannot open the password file";
    QTest::newRow("descriptor") << "fd" << 0 << "";
    QTest::newRow("descriptor not open") << "fd closed" << 2 << "descriptor 7 is not open";
    QTest::newRow("both") << "both" << 2 << "either by --password-file or by --password-fd";
}

void TestCliVault::passwordSources()
{
    QFETCH(QString, how);
    QFETCH(int, status);
    QFETCH(QString, err);

    const QString file = FreshVault();
    const QString pwFile = m_work.filePath(QStringLiteral("pw-%1").arg(QTest::currentDataTag()).replace(u' ', u'_'));
    QFile::remove(pwFile);
    QStringList args{"ls", file};
    QByteArray input = "not the password\n"; // standard input is never read when a source is given
    if (how.startsWith(u"file") || how == u"both") {
        if (how != u"file missing") {
            QVERIFY(WriteBytes(pwFile, Password + '\n'));
            const int mode = how == u"both" ? 0600 : how.mid(5).toInt(nullptr, 8);
            QCOMPARE(::chmod(QFile::encodeName(pwFile).constData(), mode_t(mode)), 0);
        }
        args << "--password-file" << pwFile;
    }
    TRun run;
    if (how.startsWith(u"fd") || how == u"both") {
        // The shell opens descriptor 7 on the password file, or leaves it closed.
        QVERIFY(WriteBytes(pwFile + ".fd", Password + '\n'));
        QStringList quoted;
        for (const QString &arg : args + QStringList{"--password-fd", "7"})
            quoted << u'\'' + arg + u'\'';
        const QString redirect = how == u"fd closed" ? QString() : QStringLiteral(" 7<'%1.fd'").arg(pwFile);
        QProcess shell;
        shell.setProcessEnvironment(ProcessEnvironment(TEnv{QStringLiteral("C.UTF-8"), m_config.path(), {}, {}, {}}));
        shell.start(QStringLiteral("/bin/sh"),
                    {QStringLiteral("-c"),
                     QStringLiteral("'%1' %2%3").arg(QStringLiteral(KESTROVA_CLI_PATH), quoted.join(u' '), redirect)});
        QVERIFY(shell.waitForStarted());
        shell.write(input);
        shell.closeWriteChannel();
        QVERIFY(shell.waitForFinished());
        run = TRun{shell.exitCode(), shell.readAllStandardOutput(), shell.readAllStandardError()};
    } else {
        run = Run(args, input);
    }
    QCOMPARE(run.Status, status);
    if (status == 0) {
        QCOMPARE(run.Err, QByteArray());
        QVERIFY(run.Out.startsWith("Bank\tHome\n"));
    } else {
        QCOMPARE(run.Out, QByteArray());
        QVERIFY2(run.Err.contains(err.toUtf8()), run.Err.constData());
    }
}

void TestCliVault::clip_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("display"); // "x11", "wayland" or "none"
    QTest::addColumn<QString>("value");   // what the clipboard gets
    QTest::addColumn<bool>("overwrite");  // someone copies something else meanwhile
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("err");
    QTest::addColumn<bool>("withoutId"); // the password field record has Id 0
    // Whether the row waits out the timeout to see the clipboard emptied;
    // the others only check the copy and stop the process that stayed behind.
    QTest::addColumn<bool>("untilCleared");

    QTest::newRow("password by default") << QStringList{"Bank"} << "x11"
                                         << "b@nk" << false << 0 << "" << false << true;
    QTest::newRow("named caption") << QStringList{"Bank", "Login"} << "x11"
                                   << "ivan" << false << 0 << "" << false << false;
    QTest::newRow("someone else's copy stays") << QStringList{"Bank"} << "x11"
                                               << "b@nk" << true << 0 << "" << false << true;
    QTest::newRow("wayland") << QStringList{"Bank"} << "wayland"
                             << "b@nk" << false << 0 << "" << false << true;
    QTest::newRow("wayland, someone else's copy stays") << QStringList{"Bank"} << "wayland"
                                                        << "b@nk" << true << 0 << "" << false << true;
    QTest::newRow("wayland, named caption") << QStringList{"Bank", "Login"} << "wayland"
                                            << "ivan" << false << 0 << "" << false << false;
    QTest::newRow("ambiguous") << QStringList{"GitHub"} << "x11"
                               << "" << false << 1 << "More than one profile" << false << false;
    QTest::newRow("picked by index") << QStringList{"GitHub", "Login", "--index", "2"} << "x11"
                                     << "mail-octo" << false << 0 << "" << false << false;
    QTest::newRow("no such field") << QStringList{"Bank", "PIN"} << "x11"
                                   << "" << false << 1 << "no field \"PIN\"" << false << false;
    QTest::newRow("no password field") << QStringList{"GitHub", "--group", "Work"} << "x11"
                                       << "" << false << 1 << "no field \"Password\"" << false << false;
    QTest::newRow("field without id") << QStringList{"Bank"} << "x11"
                                      << "b@nk" << false << 0 << "" << true << false;
    QTest::newRow("no tool") << QStringList{"Bank"} << "none"
                             << "" << false << 1 << "No clipboard tool found" << false << false;
}

void TestCliVault::clip()
{
    QFETCH(QStringList, args);
    QFETCH(QString, display);
    QFETCH(QString, value);
    QFETCH(bool, overwrite);
    QFETCH(int, status);
    QFETCH(QString, err);
    QFETCH(bool, withoutId);
    QFETCH(bool, untilCleared);

    const bool x11 = display == u"x11";
    if (x11 && !XAvailable())
        QSKIP("no private X server and xclip (packages xvfb and xclip)");
    TEnv env = ClipEnv(display);
    // The keeper that stays behind to clear the clipboard is told by this
    // mark in its environment.
    const QByteArray mark = "KESTROVA_KEEPER_TEST=" + QByteArray::number(QRandomGenerator::global()->generate64());
    env.Set.append(
        {QString::fromLatin1(mark.left(mark.indexOf('='))), QString::fromLatin1(mark.mid(mark.indexOf('=') + 1))});
    const TRun run =
        RunCli(QStringList{"clip", FreshVault(withoutId ? VaultWithFieldWithoutId() : Vault()), "--timeout", "2"} + args,
               Password + '\n', env);
    QCOMPARE(run.Status, status);
    QCOMPARE(run.Out, QByteArray());
    if (status != 0) {
        QVERIFY2(run.Err.contains(err.toUtf8()), run.Err.constData());
        QVERIFY(!QFileInfo::exists(ClipData()));
        return;
    }
    QCOMPARE(run.Err, QByteArray());

    if (x11) {
        // The copy is there as the command ends, as text and marked as a
        // password for clipboard managers.
        QCOMPARE(XClip({"-o"}), value.toUtf8());
        QCOMPARE(XClip({"-o", "-t", "text/plain;charset=utf-8"}), value.toUtf8());
        const QByteArrayList targets = XClip({"-o", "-t", "TARGETS"}).split('\n');
        for (const char *target : {"UTF8_STRING", "text/plain;charset=utf-8", "x-kde-passwordManagerHint"})
            QVERIFY2(targets.contains(target), targets.join(' ').constData());
        QCOMPARE(XClip({"-o", "-t", "x-kde-passwordManagerHint"}), QByteArray("secret"));
        if (!untilCleared) {
            QVERIFY(StopKeeper(mark));
            return;
        }
        if (overwrite)
            QVERIFY(XClip({"-i"}, "mine").isEmpty());
        // After the timeout the value is gone, unless someone else's copy
        // took its place.
        const QDeadlineTimer deadline(15000);
        while (XClip({"-o"}) == value.toUtf8() && !deadline.hasExpired())
            QThread::msleep(100);
        QCOMPARE(XClip({"-o"}), overwrite ? QByteArray("mine") : QByteArray());
        return;
    }

    // The value went in on standard input, never as an argument.
    const QString log = ClipLog();
    const QString data = ClipData();
    QCOMPARE(FileBytes(data), value.toUtf8());
    const QByteArray calls = FileBytes(log);
    QVERIFY2(calls.startsWith("wl-copy \nin: " + value.toUtf8() + '\n'), calls.constData());
    for (const QByteArray &line : calls.split('\n')) {
        if (!line.startsWith("in: "))
            QVERIFY2(!line.contains(value.toUtf8()), line.constData());
    }
    if (!untilCleared) {
        QVERIFY(StopKeeper(mark));
        return;
    }
    if (overwrite)
        QVERIFY(WriteBytes(data, "mine"));

    // After the timeout the clipboard is read back and emptied if it is
    // still ours.
    const QByteArray paste = "wl-paste --no-newline\n";
    const QDeadlineTimer deadline(15000);
    while (!FileBytes(log).contains(paste) && !deadline.hasExpired())
        QThread::msleep(100);
    QThread::msleep(300);
    QVERIFY2(FileBytes(log).contains(paste), FileBytes(log).constData());
    QCOMPARE(FileBytes(data), overwrite ? QByteArray("mine") : QByteArray());
}

void TestCliVault::clipKeeperHoldsNoVault_data()
{
    QTest::addColumn<QString>("display");
    QTest::addColumn<bool>("holdsValue"); // the keeper serves the value itself

    QTest::newRow("x11") << "x11" << true;
    QTest::newRow("wayland") << "wayland" << false;
}

void TestCliVault::clipKeeperHoldsNoVault()
{
    QFETCH(QString, display);
    QFETCH(bool, holdsValue);

    if (display == u"x11" && !XAvailable())
        QSKIP("no private X server and xclip (packages xvfb and xclip)");
    // The keeper that stays behind to clear the clipboard holds the copied
    // value at most: not the other profiles' values, not the master password.
    TEnv env = ClipEnv(display);
    const QByteArray mark = "KESTROVA_KEEPER_TEST=" + QByteArray::number(QRandomGenerator::global()->generate64());
    env.Set.append(
        {QString::fromLatin1(mark.left(mark.indexOf('='))), QString::fromLatin1(mark.mid(mark.indexOf('=') + 1))});
    // A pipe the caller hands down, as a script's own or a --password-fd.
    int handed[2];
    QCOMPARE(::pipe(handed), 0);
    // What a descriptor's link in /proc names, as it stands ("pipe:[1234]").
    const auto link = [](const QString &path) {
        char target[256] = {};
        const ssize_t size = ::readlink(QFile::encodeName(path).constData(), target, sizeof target - 1);
        return size > 0 ? QString::fromLocal8Bit(target, size) : QString();
    };
    const QString handedPipe = link(QStringLiteral("/proc/self/fd/%1").arg(handed[0]));
    const TRun run = RunCli({"clip", FreshVault(), "Bank", "--timeout", "60"}, Password + '\n', env);
    ::close(handed[0]);
    ::close(handed[1]);
    QCOMPARE(run.Err, QByteArray());
    QCOMPARE(run.Status, 0);

    const pid_t keeper = ProcessWithEnvironment(mark);
    QVERIFY2(keeper > 0, "no process stayed behind to clear the clipboard");
    // The keeper holds none of the descriptors its caller was given.
    QStringList held;
    const QString fds = QStringLiteral("/proc/%1/fd").arg(keeper);
    for (const QString &fd : QDir(fds).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot))
        held << link(fds + u'/' + fd);
    QVERIFY(!handedPipe.isEmpty());
    QVERIFY2(!held.contains(handedPipe), qPrintable(held.join(u' ')));
    const std::optional<QByteArray> memory = WritableMemory(keeper);
    ::kill(keeper, SIGTERM);
    if (!memory)
        QSKIP("the memory of another process cannot be read here (run the tests as root)");
    const auto holds = [&](const QString &text) {
        return memory->contains(text.toUtf8()) ||
               memory->contains(QByteArray(reinterpret_cast<const char *>(text.utf16()), text.size() * 2));
    };
    QVERIFY(!holds(QStringLiteral("mail-octo")));
    QVERIFY(!holds(QStringLiteral("Work / Mail")));
    QVERIFY(!holds(QString::fromUtf8(Password)));
    QCOMPARE(holds(QStringLiteral("b@nk")), holdsValue);
}

TRun TestCliVault::RunAtTotpTime(const QStringList &args, TEnv env)
{
    // libfaketime stops the clock of the program and of the clipboard keeper
    // it starts; the monotonic clock runs on, so the keeper's timer still
    // fires. A sanitizer's runtime, loaded after it, is let be.
    const QString stamp =
        QDateTime::fromSecsSinceEpoch(TotpTime, Qt::UTC).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    env.Set.append({QStringLiteral("LD_PRELOAD"), QStringLiteral(KESTROVA_FAKETIME_LIB)});
    env.Set.append({QStringLiteral("FAKETIME"), stamp});
    env.Set.append({QStringLiteral("TZ"), QStringLiteral("UTC")});
    env.Set.append({QStringLiteral("FAKETIME_DONT_FAKE_MONOTONIC"), QStringLiteral("1")});
    env.Set.append({QStringLiteral("ASAN_OPTIONS"),
                    qEnvironmentVariable("ASAN_OPTIONS") + QStringLiteral(":verify_asan_link_order=0")});
    return RunCli(args, Password + '\n', env);
}

// The codes were made once with Python's hmac module at TotpTime (RFC 6238:
// counter TotpTime // 30, 31 bits of the HMAC, mod 10^digits; Steam: five
// times letter v % 26 of its alphabet, v //= 26).
void TestCliVault::totp_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("out");
    QTest::addColumn<QString>("err");

    QTest::newRow("Steam") << QStringList{"Steam"} << 0 << QByteArray("2KM2P\n") << "";
    QTest::newRow("bare secret, by index") << QStringList{"Mail", "--index", "2"} << 0 << QByteArray("324550\n") << "";
    QTest::newRow("SHA-512 URI, by group")
        << QStringList{"Mail", "--group", "Home"} << 0 << QByteArray("84550644\n") << "";
    QTest::newRow("ambiguous") << QStringList{"Mail"} << 1 << QByteArray() << "More than one profile";
    QTest::newRow("no TOTP field") << QStringList{"Bank"} << 1 << QByteArray()
                                   << "The profile \"Bank\" has no one-time password (TOTP) field.";
    QTest::newRow("base32 password") << QStringList{"Plain"} << 1 << QByteArray() << "has no one-time password";
    QTest::newRow("malformed") << QStringList{"Broken"} << 1 << QByteArray()
                               << "The one-time password parameter digits has a value that is not supported.";
    QTest::newRow("no such profile") << QStringList{"Nobody"} << 1 << QByteArray() << "Nobody";
}

void TestCliVault::totp()
{
    QFETCH(QStringList, args);
    QFETCH(int, status);
    QFETCH(QByteArray, out);
    QFETCH(QString, err);
    QVERIFY2(QFileInfo::exists(QStringLiteral(KESTROVA_FAKETIME_LIB)),
             "libfaketime is missing (Debian package faketime, tools/packages.txt)");
    const TRun run = RunAtTotpTime(QStringList{"totp", FreshVault(TotpVault())} + args,
                                   TEnv{QStringLiteral("C.UTF-8"), m_config.path(), m_work.path(), {}, {}});
    QCOMPARE(run.Status, status);
    QCOMPARE(run.Out, out);
    if (status == 0)
        QCOMPARE(run.Err, QByteArray());
    else
        QVERIFY2(run.Err.contains(err.toUtf8()), run.Err.constData());
}

// --clip goes the way of clip: the code on the clipboard, nothing printed.
void TestCliVault::totpClip()
{
    QVERIFY2(QFileInfo::exists(QStringLiteral(KESTROVA_FAKETIME_LIB)),
             "libfaketime is missing (Debian package faketime, tools/packages.txt)");
    const TRun run = RunAtTotpTime({"totp", FreshVault(TotpVault()), "Steam", "--clip", "--timeout", "30"},
                                   ClipEnv(QStringLiteral("wayland")));
    QCOMPARE(run.Status, 0);
    QCOMPARE(run.Out, QByteArray());
    QCOMPARE(run.Err, QByteArray());
    QCOMPARE(FileBytes(ClipData()), QByteArray("2KM2P"));
    QVERIFY2(FileBytes(ClipLog()).startsWith("wl-copy \nin: 2KM2P\n"), FileBytes(ClipLog()).constData());
}

// A strong file keeps when each field changed: a password set two years ago
// is old, one changed since is not. The times come from the file alone.
void TestCliVault::reportOldPasswords()
{
    // Every field last changed two years ago, as a file written then says;
    // then Bank's password is changed today.
    const int64_t twoYears = int64_t{2} * 366 * 24 * 60 * 60 * 1000;
    const TStamp then{uint64_t(QDateTime::currentMSecsSinceEpoch() - twoYears) << TStamp::CounterBits, 1};
    TVault vault;
    vault.Adopt(ReportVault());
    for (TStamp &stamp : vault.MetaForWrite().Fields) {
        if (!stamp.IsNull())
            stamp = then;
    }
    qsizetype bank = -1;
    for (qsizetype i = 0; i < vault.Cont().Account.size(); ++i) {
        if (vault.Cont().Account[i].Caption == u"Bank")
            bank = i;
    }
    QVERIFY(bank >= 0);
    {
        TProfileEdit edit = vault.EditProfile(bank);
        for (const qsizetype pos : edit.Fields()) {
            const TAccountData data = vault.Cont().AccountData[pos];
            if (data.Caption == u"Password")
                edit.SetField(pos, data.Id, data.Caption, QStringLiteral("n3w-b@nk"), edit.TakeRest(pos));
        }
    }
    const QString file = m_work.filePath(QStringLiteral("old-passwords.kvf"));
    QVERIFY(WriteStrongVault(vault, file));
    {
        TCont readCont;
        TVaultMeta readMeta;
        QVERIFY(LoadFile(readCont, readMeta, TSecret(QString::fromUtf8(Password)), file));
        QCOMPARE(readMeta.Fields, vault.Meta().Fields);
    }
    const TRun run = Run({"report", file});
    QCOMPARE(run.Status, 0);
    const QString text = QString::fromUtf8(run.Out);
    const qsizetype start = text.indexOf(u"Passwords unchanged for more than a year:");
    QVERIFY2(start >= 0, run.Out.constData());
    const QString section = text.mid(start, text.indexOf(u"\n\n", start) - start);
    // Shop's password and Forum's two; Bank's is new.
    QVERIFY2(section.startsWith(u"Passwords unchanged for more than a year: 3\n"), qPrintable(section));
    QVERIFY2(section.contains(u"Shop\tHome\tPassword"), qPrintable(section));
    QVERIFY2(section.contains(u"Forum\tWork\tPIN"), qPrintable(section));
    QVERIFY2(!section.contains(u"Bank"), qPrintable(section));
}

void TestCliVault::report_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QByteArray>("hashes"); // the breach list, when given
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("out");
    QTest::addColumn<QByteArray>("err"); // a part of it

    const QByteArray weak = "Weak passwords: 1\n"
                            "Bank\tHome\tPassword\tscore 1 of 4\ttoo short, "
                            "a common word with look-alike characters for letters\n";
    const QByteArray reused = "\nPasswords used by more than one profile: 1\n"
                              "1\tShop\tHome\tPassword\n"
                              "1\tForum\tWork\t\u041f\u0430\u0440\u043e\u043b\u044c\n";
    const QByteArray old = "\nPasswords unchanged for more than a year: 0\n"
                           "The file keeps no times of change of its fields (the compatible format does not store "
                           "them), so the age of the passwords is not known.\n";
    const QByteArray none = "\nProfiles without a password: 3\n"
                            "GitHub\tWork\n"
                            "GitHub\tWork / Mail\n"
                            "Sixteen\tHome\n";
    QTest::newRow("text") << QStringList{} << QByteArray() << 0 << weak + reused + old + none << QByteArray();

    // CR LF lines, as the published list has them.
    const QByteArray others = "0000000000000000000000000000000000000000:1\r\n"
                              "8DB4A3A9E9AFBE8DFD50A9DD25C2A9AC3B6B5E06:12\r\n"
                              "FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF:1\r\n";
    QTest::newRow("breached, none found")
        << QStringList{"--breached", "HASHES"} << others << 0
        << weak + reused + old + "\nPasswords found in the breach list: 0\n" + none << QByteArray();
    // "b@nk" and the shared password, which Forum holds twice.
    const QByteArray found = "0000000000000000000000000000000000000000:1\r\n"
                             "5D13B362A91CE338AEFDE16964178C0BEA4E0CB6:3\r\n"
                             "8DB4A3A9E9AFBE8DFD50A9DD25C2A9AC3B6B5E06:12\r\n"
                             "C8A0918B01E19FA96870048E1B18558724DDEEDA:1492\r\n"
                             "FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF:1\r\n";
    QTest::newRow("breached") << QStringList{"--breached", "HASHES"} << found << 0
                              << weak + reused + old +
                                     "\nPasswords found in the breach list: 4\n"
                                     "Bank\tHome\tPassword\tseen in breaches: 1492\n"
                                     "Shop\tHome\tPassword\tseen in breaches: 3\n"
                                     "Forum\tWork\t\u041f\u0430\u0440\u043e\u043b\u044c\tseen in breaches: 3\n"
                                     "Forum\tWork\tPIN\tseen in breaches: 3\n" +
                                     none
                              << QByteArray();
    QTest::newRow("no breach list") << QStringList{"--breached", "MISSING"} << QByteArray() << 1 << QByteArray()
                                    << QByteArray("missing.txt: No such file or directory");
    QTest::newRow("unknown format") << QStringList{"--format", "csv"} << QByteArray() << 2 << QByteArray()
                                    << QByteArray("Unknown format \"csv\"");
}

void TestCliVault::report()
{
    QFETCH(QStringList, options);
    QFETCH(QByteArray, hashes);
    QFETCH(int, status);
    QFETCH(QByteArray, out);
    QFETCH(QByteArray, err);

    const QString list = m_work.filePath(QStringLiteral("hashes-%1.txt").arg(QTest::currentDataTag()));
    QVERIFY(WriteBytes(list, hashes));
    options.replaceInStrings(QStringLiteral("HASHES"), list);
    options.replaceInStrings(QStringLiteral("MISSING"), m_work.filePath(QStringLiteral("missing.txt")));
    const TRun run = Run(QStringList{"report", FreshVault(ReportVault())} + options);
    QCOMPARE(run.Status, status);
    QCOMPARE(run.Out, out);
    if (err.isEmpty())
        QCOMPARE(run.Err, QByteArray());
    else
        QVERIFY2(run.Err.contains(err), run.Err.constData());
}

void TestCliVault::reportJson()
{
    const QString list = m_work.filePath(QStringLiteral("hashes-json.txt"));
    QVERIFY(WriteBytes(list, "3E1B2D1E4F0F6E4C9D0B1B7E0A2C1F8E9D7C6B5A:3\n"));
    const TRun run = Run({"report", FreshVault(ReportVault()), "--format", "json", "--breached", list});
    QCOMPARE(run.Status, 0);
    const QJsonObject report = QJsonDocument::fromJson(run.Out).object();
    const QJsonArray weak = report.value("weak").toArray();
    QCOMPARE(weak.size(), 1);
    QCOMPARE(weak[0].toObject().value("name").toString(), QStringLiteral("Bank"));
    QCOMPARE(weak[0].toObject().value("field").toString(), QStringLiteral("Password"));
    QCOMPARE(weak[0].toObject().value("score").toInt(), 1);
    QCOMPARE(weak[0].toObject().value("weaknesses").toArray(), (QJsonArray{"short", "leet"}));
    const QJsonArray reused = report.value("reused").toArray();
    QCOMPARE(reused.size(), 1);
    QCOMPARE(reused[0].toArray().size(), 2);
    QCOMPARE(reused[0].toArray()[1].toObject().value("group").toString(), QStringLiteral("Work"));
    // No field times in a compatible file: not an empty list, but none.
    QVERIFY(report.value("old").isNull());
    QCOMPARE(report.value("breached").toArray(), QJsonArray());
    QCOMPARE(report.value("noPassword").toArray().size(), 3);
    // The passwords themselves are never printed.
    QVERIFY(!run.Out.contains("b@nk"));
    QVERIFY(!run.Out.contains("kH8$pQ2"));
}

void TestCliVault::russian_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("text");   // on standard error, or on standard output for status 0
    QTest::addColumn<bool>("idsUsedUp"); // the vault's field ids end at the largest one

    // The program's own texts follow the interface language of config.ini.
    const QByteArray pw = Password + '\n';
    QTest::newRow("no profile") << QStringList{"rm", "F", "Nobody"} << pw << 1 << "нет профиля «Nobody»" << false;
    QTest::newRow("ambiguous") << QStringList{"show", "F", "GitHub"} << pw << 1
                               << "Имя «GitHub» носят несколько профилей" << false;
    QTest::newRow("over-long password") << QStringList{"ls", "F"} << QByteArray(65, 'x') + '\n'
                                        << 1 << "Пароль длиннее 64 символов." << false;
    QTest::newRow("bad group") << QStringList{"mkdir", "F", "Нет/Такой"} << pw << 1 << "Нет группы «Нет»" << false;
    QTest::newRow("command help") << QStringList{"help", "clip"} << QByteArray() << 0
                                  << "Использование: kestrova-cli clip [OPTIONS] FILE NAME [CAPTION]" << false;
    QTest::newRow("export warning") << QStringList{"export", "F"} << pw << 0 << "Внимание:" << false;
    // An error of the core functions, also in the interface language.
    QTest::newRow("core error") << QStringList{"edit", "F", "Bank", "--field", "Login=new"} << pw << 1
                                << "В контейнере не осталось свободных номеров полей." << true;
}

void TestCliVault::russian()
{
    QFETCH(QStringList, args);
    QFETCH(QByteArray, input);
    QFETCH(int, status);
    QFETCH(QString, text);
    QFETCH(bool, idsUsedUp);

    QTemporaryDir home;
    QVERIFY(home.isValid());
    QVERIFY(QDir().mkpath(home.filePath(QStringLiteral("kestrova"))));
    QVERIFY(WriteBytes(home.filePath(QStringLiteral("kestrova/config.ini")), "[Interface]\nLanguage=ru\n"));
    TCont cont = Vault();
    if (idsUsedUp)
        cont.AccountData << TAccountData{std::numeric_limits<int32_t>::max() - 1, 3, "Last", "id"};
    const qsizetype f = args.indexOf(QStringLiteral("F"));
    if (f >= 0)
        args[f] = FreshVault(cont);
    const TRun run = RunCli(args, input, TEnv{QStringLiteral("C.UTF-8"), home.path(), m_work.path(), {}, {}});
    QCOMPARE(run.Status, status);
    const QByteArray &shown = status == 0 && !text.startsWith(u"Внимание") ? run.Out : run.Err;
    QVERIFY2(shown.contains(text.toUtf8()), shown.constData());
}

void TestCliVault::backupsFollowOptions_data()
{
    QTest::addColumn<QByteArray>("config"); // the Setting section of config.ini; empty: no file
    QTest::addColumn<bool>("bak");
    QTest::addColumn<int>("inFolder");

    QTest::newRow("no config.ini: one copy") << QByteArray() << true << 0;
    QTest::newRow("off") << QByteArray("8=0\n") << false << 0;
    QTest::newRow("three") << QByteArray("8=3\n") << false << 2;
}

// A writing command keeps copies of the file it replaces as the options page
// says; the copy before the last change opens with the old content.
void TestCliVault::backupsFollowOptions()
{
    QFETCH(QByteArray, config);
    QFETCH(bool, bak);
    QFETCH(int, inFolder);
    const QString configFile = m_config.filePath(QStringLiteral("kestrova/config.ini"));
    QVERIFY(QDir().mkpath(QFileInfo(configFile).path()));
    QFile::remove(configFile);
    if (!config.isEmpty())
        QVERIFY(WriteBytes(configFile, "[Setting]\n" + config));

    const QString file = FreshVault();
    QCOMPARE(Run({QStringLiteral("mkdir"), file, QStringLiteral("All groups/First")}).Status, 0);
    QCOMPARE(Run({QStringLiteral("mkdir"), file, QStringLiteral("All groups/Second")}).Status, 0);
    QFile::remove(configFile);

    QCOMPARE(QFileInfo::exists(BackupFilePath(file)), bak);
    const QStringList copies = BackupCopiesOf(file);
    QCOMPARE(copies.size(), inFolder);
    const QString last = bak ? BackupFilePath(file) : copies.value(copies.size() - 1);
    if (!last.isEmpty()) {
        TCont previous;
        QVERIFY(LoadFile(previous, TSecret(QString::fromUtf8(Password)), last));
        TCont expected = Vault();
        expected.DateTime = QStringLiteral("01.01.2025 00:00:00");
        InsertGroup(TVaultOf(expected), RootGroupId, QStringLiteral("First"));
        QCOMPARE(previous, expected);
        QCOMPARE(FileMode(last), 0600);
    }
}

void TestCliVault::lockHeldElsewhere_data()
{
    QTest::addColumn<QStringList>("args"); // "F" stands for the vault
    QTest::addColumn<bool>("writes");

    QTest::newRow("add") << QStringList{"add", "F", "X"} << true;
    QTest::newRow("edit") << QStringList{"edit", "F", "Bank", "--rename", "Y"} << true;
    QTest::newRow("rm") << QStringList{"rm", "F", "Bank"} << true;
    QTest::newRow("mv") << QStringList{"mv", "F", "Bank", "Work"} << true;
    QTest::newRow("mkdir") << QStringList{"mkdir", "F", "Work/New"} << true;
    QTest::newRow("rmdir") << QStringList{"rmdir", "F", "Home"} << true;
    QTest::newRow("passwd") << QStringList{"passwd", "F"} << true;
    QTest::newRow("import") << QStringList{"import", "F",
                                           QStringLiteral(KESTROVA_VECTORS_DIR "/../import/bitwarden.csv")}
                            << true;
    QTest::newRow("ls") << QStringList{"ls", "F"} << false;
    QTest::newRow("show") << QStringList{"show", "F", "Bank"} << false;
    QTest::newRow("search") << QStringList{"search", "F", "Bank"} << false;
    QTest::newRow("export") << QStringList{"export", "F"} << false;
    QTest::newRow("info") << QStringList{"info", "F"} << false;
}

// While another program holds the writer's lock (the window with the file
// open), a command that writes refuses before it asks for a password, and a
// command that only reads goes ahead.
void TestCliVault::lockHeldElsewhere()
{
    QFETCH(QStringList, args);
    QFETCH(bool, writes);
    const QString file = FreshVault();
    const QByteArray before = FileBytes(file);
    args.replace(args.indexOf(QStringLiteral("F")), file);

    TContainerLock holder;
    QCOMPARE(holder.Acquire(file), TContainerLock::TState::Held);
    const TRun run = Run(args, Password + "\nnew-pw-1\nnew-pw-1\n");
    QCOMPARE(FileBytes(file), before);
    if (writes) {
        QCOMPARE(run.Status, 1);
        QCOMPARE(run.Out, QByteArray());
        QCOMPARE(run.Err, QStringLiteral("The file %1 is in use by another program.\n").arg(file).toUtf8());
    } else {
        QVERIFY2(run.Status == 0, run.Err.constData());
    }

    // Once the lock is let go the same command writes.
    holder.Release();
    if (writes) {
        const TRun again = Run(args, Password + "\nnew-pw-1\nnew-pw-1\n");
        QVERIFY2(again.Status == 0, again.Err.constData());
        QVERIFY(FileBytes(file) != before);
    }
}

// A change another program makes (one that takes no lock, such as a sync tool)
// between the command's read and its save is not undone: the command refuses.
void TestCliVault::changedWhileRunning()
{
    const QString file = FreshVault();
    const QString pwFile = m_work.filePath(QStringLiteral("changed-pw"));
    QVERIFY(WriteBytes(pwFile, Password + '\n'));
    QCOMPARE(::chmod(QFile::encodeName(pwFile).constData(), 0600), 0);

    QProcess process;
    process.setProgram(QStringLiteral(KESTROVA_CLI_PATH));
    process.setArguments({"add", file, "X", "--field-stdin", "Login", "--password-file", pwFile});
    process.setProcessEnvironment(ProcessEnvironment(TEnv{QStringLiteral("C.UTF-8"), m_config.path(), {}, {}, {}}));
    process.start();
    QVERIFY(process.waitForStarted());
    // The command has read the vault once it waits for the field on standard
    // input: system call 0 (read) on descriptor 0.
    const QString syscall = QStringLiteral("/proc/%1/syscall").arg(process.processId());
    QFile probe(syscall);
    if (!probe.open(QIODevice::ReadOnly)) {
        process.kill();
        process.waitForFinished();
        QSKIP("the system call of another process cannot be seen here");
    }
    probe.close();
    QTRY_VERIFY_WITH_TIMEOUT(FileBytes(syscall).startsWith("0 0x0 "), 10000);

    TCont theirs = Vault();
    theirs.Account[2].Caption = QStringLiteral("Changed elsewhere");
    SaveFile(theirs, TSecret(QString::fromUtf8(Password)), file, QStringLiteral("01.01.2025 00:00:00"),
             TFileFormat::Compatible());
    const QByteArray changed = FileBytes(file);
    process.write("octo\n");
    process.closeWriteChannel();
    QVERIFY(process.waitForFinished());
    QCOMPARE(process.exitCode(), 1);
    QCOMPARE(process.readAllStandardError(),
             QStringLiteral("The file %1 was changed by another program while the command ran; nothing was "
                            "written.\n")
                 .arg(file)
                 .toUtf8());
    QCOMPARE(FileBytes(file), changed);
}

void TestCliVault::merge_data()
{
    QTest::addColumn<QStringList>("ours");   // a command run on FILE first
    QTest::addColumn<QStringList>("theirs"); // one run on OTHER, a copy of FILE as it was
    QTest::addColumn<QString>("other");      // "copy", "compatible", "another vault" or "another password"
    QTest::addColumn<QStringList>("flags");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("err");    // part of standard error
    QTest::addColumn<QStringList>("shown"); // lines `ls FILE` prints afterwards (empty: FILE unchanged)

    const QStringList addOurs{"add", "F", "Ours"};
    const QStringList addTheirs{"add", "O", "Theirs"};
    QTest::newRow("adds on both sides") << addOurs << addTheirs << "copy" << QStringList{} << 0 << QByteArray()
                                        << QStringList{"Ours\tAll groups", "Theirs\tAll groups"};
    QTest::newRow("one field changed on both sides: a conflict")
        << QStringList{"edit", "F", "Bank", "--field", "Password=ours"}
        << QStringList{"edit", "O", "Bank", "--field", "Password=theirs"} << "copy" << QStringList{} << 4
        << QByteArray() << QStringList{"Bank\tHome"};
    QTest::newRow("dry run") << addOurs << addTheirs << "copy" << QStringList{"--dry-run"} << 0 << QByteArray()
                             << QStringList{};
    QTest::newRow("compatible other") << addOurs << QStringList{} << "compatible" << QStringList{} << 1
                                      << QByteArray("is in the compatible format") << QStringList{};
    QTest::newRow("another vault") << addOurs << QStringList{} << "another vault" << QStringList{} << 1
                                   << QByteArray("is a copy of another vault") << QStringList{};
    QTest::newRow("another password") << addOurs << QStringList{} << "another password" << QStringList{} << 1
                                      << QByteArray("does not open with the password of this vault") << QStringList{};
}

// kestrova-cli merge: another copy of a strong file merged into it.
void TestCliVault::merge()
{
    QFETCH(QStringList, ours);
    QFETCH(QStringList, theirs);
    QFETCH(QString, other);
    QFETCH(QStringList, flags);
    QFETCH(int, status);
    QFETCH(QByteArray, err);
    QFETCH(QStringList, shown);

    QString tag = QString::fromUtf8(QTest::currentDataTag()).replace(u' ', u'_').replace(u':', u'_');
    const QString file = m_work.filePath(QStringLiteral("merge-%1.kvf").arg(tag));
    const QString copy = m_work.filePath(QStringLiteral("merge-%1-other.kvf").arg(tag));
    TVault made;
    made.Adopt(Vault());
    QVERIFY(WriteStrongVault(made, file));
    if (other == u"copy") {
        QVERIFY(WriteStrongVault(made, copy));
    } else if (other == u"compatible") {
        TCont cont = Vault();
        SaveFile(cont, TSecret(QString::fromUtf8(Password)), copy, QString(), TFileFormat::Compatible());
    } else if (other == u"another password") {
        TCont cont = Vault();
        SaveFile(cont, TSecret(QStringLiteral("another")), copy, QString(), TFileFormat::Strong(MinKdfParams));
    } else {
        TVault another;
        another.Adopt(Vault());
        QVERIFY(WriteStrongVault(another, copy));
    }
    const auto place = [&](QStringList args) {
        args.replaceInStrings(QRegularExpression(QStringLiteral("^F$")), file);
        args.replaceInStrings(QRegularExpression(QStringLiteral("^O$")), copy);
        return args;
    };
    QCOMPARE(Run(place(ours)).Status, 0);
    if (!theirs.isEmpty())
        QCOMPARE(Run(place(theirs)).Status, 0);
    const QByteArray before = FileBytes(file);
    const QByteArray listed = Run({"ls", file}).Out;

    const TRun run = Run(QStringList{"merge", file, copy} + flags);
    QVERIFY2(run.Err.contains(err), run.Err.constData());
    QCOMPARE(run.Status, status);
    const QByteArray after = Run({"ls", file}).Out;
    if (shown.isEmpty()) {
        QCOMPARE(FileBytes(file), before);
        QCOMPARE(after, listed);
    }
    for (const QString &line : shown)
        QVERIFY2(after.contains(line.toUtf8() + '\n'), after.constData());
    if (status == 4) {
        // The later edit stands; the other stays in the history.
        QVERIFY(Run({"show", file, "Bank"}).Out.contains("Password\ttheirs\n"));
        const QJsonDocument json = QJsonDocument::fromJson(Run({"merge", file, copy, "--format", "json"}).Out);
        QCOMPARE(json.object().value(u"merged").toArray().size(), 1);
        // The version the file was made with, and ours' edit that lost.
        QCOMPARE(QJsonDocument::fromJson(Run({"history", file, "Bank", "--format", "json"}).Out).array().size(), 2);
    }
}

// A writing command that finds its strong file changed on disk by another
// copy of the vault merges that change instead of refusing, and says so.
void TestCliVault::changedWhileRunningMerges()
{
    TVault made;
    made.Adopt(Vault());
    const QString file = m_work.filePath(QStringLiteral("changed-strong.kvf"));
    const QString copy = m_work.filePath(QStringLiteral("changed-strong-copy.kvf"));
    QVERIFY(WriteStrongVault(made, file));
    QVERIFY(WriteStrongVault(made, copy));
    QCOMPARE(Run({"add", copy, "Elsewhere"}).Status, 0);
    const QString pwFile = m_work.filePath(QStringLiteral("changed-strong-pw"));
    QVERIFY(WriteBytes(pwFile, Password + '\n'));
    QCOMPARE(::chmod(QFile::encodeName(pwFile).constData(), 0600), 0);

    QProcess process;
    process.setProgram(QStringLiteral(KESTROVA_CLI_PATH));
    process.setArguments({"add", file, "Here", "--field-stdin", "Login", "--password-file", pwFile});
    process.setProcessEnvironment(ProcessEnvironment(TEnv{QStringLiteral("C.UTF-8"), m_config.path(), {}, {}, {}}));
    process.start();
    QVERIFY(process.waitForStarted());
    const QString syscall = QStringLiteral("/proc/%1/syscall").arg(process.processId());
    QFile probe(syscall);
    if (!probe.open(QIODevice::ReadOnly)) {
        process.kill();
        process.waitForFinished();
        QSKIP("the system call of another process cannot be seen here");
    }
    probe.close();
    QTRY_VERIFY_WITH_TIMEOUT(FileBytes(syscall).startsWith("0 0x0 "), 10000);
    QVERIFY(WriteBytes(file, FileBytes(copy)));
    process.write("octo\n");
    process.closeWriteChannel();
    QVERIFY(process.waitForFinished());
    const QByteArray err = process.readAllStandardError();
    QVERIFY2(err.contains("changed on disk since it was read; its changes were merged"), err.constData());
    QCOMPARE(process.exitCode(), 0);
    const QByteArray listed = Run({"ls", file}).Out;
    QVERIFY2(listed.contains("Here\tAll groups\n") && listed.contains("Elsewhere\tAll groups\n"), listed.constData());
}

void TestCliVault::deepChain_data()
{
    QTest::addColumn<int>("depth");
    // The JSON export of a million groups takes longer under the sanitizers
    // than a run of the program may; tst_import exports it in the process.
    QTest::addColumn<bool>("exports");
    QTest::newRow("1,000") << 1000 << true;
    QTest::newRow("30,000") << 30000 << true;
    QTest::newRow("10^6") << 1000000 << false;
}

// A chain of groups as deep as a file may hold: show, ls and the JSON export
// answer in time and memory that grow with the container, and name the whole
// path of the profile at the bottom.
void TestCliVault::deepChain()
{
    QFETCH(int, depth);
    TCont cont;
    ClearCont(cont, QStringLiteral("All groups"));
    cont.Group.reserve(depth + 1);
    for (int32_t id = 2; id <= depth + 1; ++id)
        cont.Group.append(TGroup{id, id - 1, QStringLiteral("g"), QString(), false});
    cont.Account = {TAccount{1, 2, "Top", ""}, TAccount{2, depth + 1, "Bottom", ""}};
    cont.AccountData = {TAccountData{1, 2, "Password", "x"}};
    cont.AccountId = 2;
    cont.AccountDataId = 1;
    const QString file = m_work.filePath(QStringLiteral("deep-%1.kvf").arg(depth));
    QFile::remove(file);
    SaveFile(cont, TSecret(QString::fromUtf8(Password)), file, QStringLiteral("01.01.2025 00:00:00"),
             TFileFormat::Strong(MinKdfParams));
    QByteArray path = "g";
    path.reserve(depth * 4);
    for (int i = 1; i < depth; ++i)
        path += " / g";

    const TRun show = Run({"show", file, "Bottom"});
    QCOMPARE(show.Err, QByteArray());
    QCOMPARE(show.Out, QByteArray("Password\tx\n"));
    const TRun json = Run({"show", file, "Bottom", "--format", "json"});
    const QJsonObject profile = QJsonDocument::fromJson(json.Out).object();
    QCOMPARE(profile.value(u"group").toString().toUtf8(), path);
    QCOMPARE(profile.value(u"groupPath").toArray().size(), depth);
    QCOMPARE(Run({"ls", file}).Out, "Bottom\t" + path + "\nTop\tg\n");
    QFETCH(bool, exports);
    if (!exports)
        return;
    const TRun exported = Run({"export", file, "--format", "json"});
    QCOMPARE(exported.Status, 0);
    QVERIFY2(exported.Out.size() < 256 * qsizetype(depth), qPrintable(QString::number(exported.Out.size())));
    QCOMPARE(QJsonDocument::fromJson(exported.Out).object().value(u"groups").toArray().size(), depth);
}

QTEST_GUILESS_MAIN(TestCliVault)
#include "tst_cli_vault.moc"
