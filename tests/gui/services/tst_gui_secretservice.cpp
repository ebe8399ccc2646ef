// SPDX-License-Identifier: GPL-3.0-or-later
// The vault as the provider of org.freedesktop.Secret, against the real
// clients: secret-tool (libsecret) and python3-secretstorage. Runs on a bus
// of its own (dbus-run-session); the clients are run one at a time while the
// event loop serves them, and each is waited for.

#include "core/ops/SecretItems.h"
#include "core/session/Session.h"
#include "gui/pages/open/OpenFilePage.h"
#include "gui/services/SecretService.h"
#include "gui/window/MainForm.h"

#include <QDBusConnection>
#include <QCheckBox>
#include <QDBusConnectionInterface>
#include <QLabel>
#include <QEventLoop>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <functional>

#include "support/WindowFixture.h"

namespace {
// init() creates the vault with it, and the host and the tests use it to open the file again.
const QString Password = QStringLiteral("master-1");
// The group the service is told to serve in init(). The window test names another one in its
// settings and checks that this one is not created there.
const QString Group = QStringLiteral("Secret Service");

// Code stays -1 when the program did not start, did not end in time or crashed. In the first two
// cases Out and Err are empty as well.
struct TRun
{
    int Code = -1;
    QString Out;
    QString Err;
};

// program with args (and input on its standard input), the event loop
// turning until it ends; killed after 20 s.
TRun Run(const QString &program, const QStringList &args, const QByteArray &input = QByteArray(),
         const std::function<void(const QString &)> &onLine = {})
{
    QProcess process;
    process.setProgram(program);
    process.setArguments(args);
    // The service being called lives in this same process, so the wait has to turn the event loop.
    // A blocking waitForFinished() would leave the client's D-Bus calls unanswered.
    QEventLoop loop;
    QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
    QObject::connect(&process, &QProcess::errorOccurred, &loop, &QEventLoop::quit);
    QTimer::singleShot(20000, &loop, &QEventLoop::quit);
    QString seen;
    if (onLine)
        QObject::connect(&process, &QProcess::readyReadStandardOutput, &loop, [&] {
            // Reading a line takes it out of the process's buffer, so it is also kept in "seen"
            // and put in front of the rest for run.Out. A last piece without a line break is not
            // passed to onLine, but still ends up in Out.
            while (process.canReadLine()) {
                const QString line = QString::fromUtf8(process.readLine());
                seen += line;
                onLine(line.trimmed());
            }
        });
    process.start();
    if (!process.waitForStarted(5000))
        return {};
    process.write(input);
    // Ends the client's standard input. secret-tool store reads the secret from there up to the
    // end of input.
    process.closeWriteChannel();
    // A short-lived program may already have ended. Its finished signal would then have come
    // before the loop ran, and exec() would sit until the 20 s timer.
    if (process.state() != QProcess::NotRunning)
        loop.exec();
    // Still running here means the timer ended the loop. The process is killed and waited for,
    // because a QProcess must not be destroyed while its program runs.
    if (process.state() != QProcess::NotRunning) {
        process.kill();
        process.waitForFinished();
        return {};
    }
    TRun run;
    run.Code = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.Out = seen + QString::fromUtf8(process.readAllStandardOutput());
    run.Err = QString::fromUtf8(process.readAllStandardError());
    if (run.Code != 0)
        qWarning().noquote() << run.Err;
    return run;
}

// The path is put together at compile time: KESTROVA_TESTS_DIR has to be a string literal set by
// the build.
QString Client()
{
    return QStringLiteral(KESTROVA_TESTS_DIR "/gui/services/secretclient.py");
}

// The window's part, as the window does it: saves, answers the question
// before a read, and opens the file again on an unlock.
class THost : public TSecretHost
{
public:
    explicit THost(TSession &session) : m_session(session) {}
    bool SaveForClient() override
    {
        m_session.Save();
        return true;
    }
    bool AllowRead(const QString &label) override
    {
        // Noted before the answer is given, so Asked also lists reads that were refused.
        Asked.append(label);
        return Allow;
    }
    void RequestUnlock() override
    {
        ++Unlocks;
        // The file is opened at once, inside the request, and the result is passed on to the
        // service. With OpenOnUnlock off only the count goes up and the client's prompt stays
        // open.
        if (Service && OpenOnUnlock) {
            const bool opened = m_session.OpenFile(File, TSecret(Password));
            Service->UnlockFinished(opened);
        }
    }
    void RequestLock() override
    {
        // The vault is let go first, so that the service finds the session locked when
        // LockChanged() tells it to look.
        m_session.Forget(QStringLiteral("root"));
        Service->LockChanged();
    }

    // Set after construction, because the service's constructor needs the host first.
    // RequestLock() uses it without a check, so it must be set before a test locks.
    TSecretService *Service = nullptr;
    QString File;
    bool Allow = true;
    bool OpenOnUnlock = true;
    int Unlocks = 0;
    QStringList Asked;

private:
    TSession &m_session;
};
} // namespace

class TestSecretService : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void secretToolRoundTrip();
    void pathsStayAcrossReopen();
    void secretStorage_data();
    void secretStorage();
    void askBeforeRead();
    void lockAndUnlockThroughPrompt();
    void refusals_data();
    void refusals();
    void clientGoneMidPrompt();
    void nameTakenByAnother();
    void windowServesItsVault();

private:
    QString StoreWithSecretTool(const QString &label, const QString &secret, const QStringList &attrs);

    QTemporaryDir m_dir;
    QString m_file;
    std::unique_ptr<TSession> m_session;
    std::unique_ptr<THost> m_host;
    std::unique_ptr<TSecretService> m_service;
};

void TestSecretService::initTestCase()
{
    // Sends the standard paths to test locations, so the window test does not touch the settings
    // of the user who runs it.
    QStandardPaths::setTestModeEnabled(true);
    // A skip in initTestCase() skips all the tests of the class.
    if (!QDBusConnection::sessionBus().isConnected())
        QSKIP("no session bus: run under dbus-run-session");
    if (QStandardPaths::findExecutable(QStringLiteral("secret-tool")).isEmpty())
        QSKIP("secret-tool (libsecret-tools) is not installed");
    QVERIFY(m_dir.isValid());
}

void TestSecretService::init()
{
    // The window serves on its own.
    if (QByteArray(QTest::currentTestFunction()).startsWith("window"))
        return;
    // Named after the test function, so the tests do not share a vault. The rows of one function
    // use the same name, and init() runs Create() on it for each row.
    m_file = m_dir.filePath(QStringLiteral("vault-%1.kvf").arg(QTest::currentTestFunction()));
    m_session = std::make_unique<TSession>();
    m_session->BeginNew(QStringLiteral("root"));
    m_session->Create(m_file, TSecret(Password), TFileFormat::Strong(MinKdfParams));
    m_host = std::make_unique<THost>(*m_session);
    m_host->File = m_file;
    m_service = std::make_unique<TSecretService>(*m_session, *m_host, QDBusConnection::sessionBus());
    m_service->SetGroupName(Group);
    // The circle is closed before Serve(): once the name is owned a client may call, and the host
    // must be able to answer through the service.
    m_host->Service = m_service.get();
    QCOMPARE(m_service->Serve(true), TSecretService::TState::Serving);
}

void TestSecretService::cleanup()
{
    // Taken down in the reverse order of building: the service was made from the host and the
    // session, and the host holds a reference to the session. After the window test all three are
    // null and the resets do nothing.
    m_service.reset();
    m_host.reset();
    m_session.reset();
}

// attrs alternates names and values, as in "host", "example.org", "user", "ann". The secret goes
// in over standard input. The result is a text rather than a bool so that a failed comparison
// shows the exit code.
QString TestSecretService::StoreWithSecretTool(const QString &label, const QString &secret, const QStringList &attrs)
{
    const TRun run =
        Run(QStringLiteral("secret-tool"),
            QStringList{QStringLiteral("store"), QStringLiteral("--label"), label} + attrs, secret.toUtf8());
    return run.Code == 0 ? QStringLiteral("ok") : QStringLiteral("failed %1").arg(run.Code);
}

// Takes one item through store, lookup, search and clear with the real client, and looks into the
// vault between the steps. The Cyrillic part of the secret shows that text outside ASCII survives
// the way in and out.
void TestSecretService::secretToolRoundTrip()
{
    QCOMPARE(StoreWithSecretTool(QStringLiteral("Git"), QStringLiteral("s3cret пароль"),
                                 {QStringLiteral("host"), QStringLiteral("example.org"), QStringLiteral("user"),
                                  QStringLiteral("ann")}),
             QStringLiteral("ok"));
    // The profile in the served group, the secret in its password field.
    const TVault &vault = m_session->Vault();
    const int32_t group = ServedGroupId(vault, Group);
    QVERIFY(group > 0);
    const QList<qsizetype> served = ServedProfiles(vault, group);
    QCOMPARE(served.size(), 1);
    QCOMPARE(vault.Cont().Account[served[0]].Caption, QStringLiteral("Git"));
    QCOMPARE(ProfileSecret(vault, served[0]), QStringLiteral("s3cret пароль"));
    QCOMPARE(ProfileAttributes(vault, served[0]).value(QStringLiteral("host")), QStringLiteral("example.org"));

    // Written to the file: read back from it, the item is there.
    QVERIFY(m_session->Reload());
    // The group id is looked up again rather than reused, since Reload() has read the vault anew.
    QCOMPARE(ServedProfiles(vault, ServedGroupId(vault, Group)).size(), 1);

    TRun lookup = Run(QStringLiteral("secret-tool"),
                      {QStringLiteral("lookup"), QStringLiteral("host"), QStringLiteral("example.org")});
    QCOMPARE(lookup.Code, 0);
    // Compared untrimmed: the secret must come back without anything added to it, not even a line
    // break.
    QCOMPARE(lookup.Out, QStringLiteral("s3cret пароль"));
    // Another value of an attribute finds nothing.
    QVERIFY(Run(QStringLiteral("secret-tool"),
                {QStringLiteral("lookup"), QStringLiteral("host"), QStringLiteral("example.com")})
                .Code != 0);

    // Has no "user" attribute, so the search for user=ann below must leave it out, and clearing by
    // host=example.org must leave it in place.
    QCOMPARE(StoreWithSecretTool(QStringLiteral("Other"), QStringLiteral("x"),
                                 {QStringLiteral("host"), QStringLiteral("other.org")}),
             QStringLiteral("ok"));
    const TRun search = Run(QStringLiteral("secret-tool"), {QStringLiteral("search"), QStringLiteral("--all"),
                                                            QStringLiteral("user"), QStringLiteral("ann")});
    QCOMPARE(search.Code, 0);
    QVERIFY2(search.Out.contains(QStringLiteral("label = Git")), qPrintable(search.Out));
    QVERIFY2(search.Out.contains(QStringLiteral("secret = s3cret пароль")), qPrintable(search.Out));
    // secret-tool writes the attributes to its standard error.
    QVERIFY2(search.Err.contains(QStringLiteral("attribute.host = example.org")), qPrintable(search.Err));
    QVERIFY2(!search.Out.contains(QStringLiteral("Other")), qPrintable(search.Out));

    QCOMPARE(Run(QStringLiteral("secret-tool"),
                 {QStringLiteral("clear"), QStringLiteral("host"), QStringLiteral("example.org")})
                 .Code,
             0);
    QVERIFY(Run(QStringLiteral("secret-tool"),
                {QStringLiteral("lookup"), QStringLiteral("host"), QStringLiteral("example.org")})
                .Code != 0);
    // The clear went through the recycle bin; the other item stays.
    QCOMPARE(ServedProfiles(vault, ServedGroupId(vault, Group)).size(), 1);
    // Only the cleared item is in the bin; storing and looking up put nothing there.
    QCOMPARE(vault.Meta().Bin.size(), 1);
}

// An item's object path is made from the UUID in its profile's record. Opening the file again must
// give the same name, or a path a client has kept would lead nowhere.
void TestSecretService::pathsStayAcrossReopen()
{
    QCOMPARE(
        StoreWithSecretTool(QStringLiteral("Kept"), QStringLiteral("v"), {QStringLiteral("k"), QStringLiteral("1")}),
        QStringLiteral("ok"));
    const TRun before =
        Run(QStringLiteral("/usr/bin/python3"), {Client(), QStringLiteral("refuse"), QStringLiteral("malformed-key")});
    QCOMPARE(before.Code, 0);
    // value(0, -1) turns an empty list into -1, which the next check reports, where indexing with
    // [0] would be out of range.
    const qsizetype index = ServedProfiles(m_session->Vault(), ServedGroupId(m_session->Vault(), Group)).value(0, -1);
    QVERIFY(index >= 0);
    const QString name = ItemPathName(m_session->Vault().ProfileMeta(index).Record.Uuid);
    QVERIFY(m_session->OpenFile(m_file, TSecret(Password)));
    // The index is looked up again after opening the file; only the path name is expected to carry
    // over.
    const qsizetype again = ServedProfiles(m_session->Vault(), ServedGroupId(m_session->Vault(), Group)).value(0, -1);
    QVERIFY(again >= 0);
    QCOMPARE(ItemPathName(m_session->Vault().ProfileMeta(again).Record.Uuid), name);
}

void TestSecretService::secretStorage_data()
{
    QTest::addColumn<QString>("algorithm");
    QTest::addColumn<QString>("encrypted");
    // With "plain" the secret crosses the bus as it is; with "dh" client and service agree on a
    // key by Diffie-Hellman and the secret is encrypted under it. The rest of the round trip must
    // come out the same for both.
    QTest::newRow("plain") << QStringLiteral("plain") << QStringLiteral("encrypted=False");
    QTest::newRow("dh") << QStringLiteral("dh") << QStringLiteral("encrypted=True");
}

void TestSecretService::secretStorage()
{
    QFETCH(QString, algorithm);
    QFETCH(QString, encrypted);
    const TRun run = Run(QStringLiteral("/usr/bin/python3"), {Client(), QStringLiteral("roundtrip"), algorithm});
    QCOMPARE(run.Code, 0);
    const QStringList lines = run.Out.split(u'\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.value(0), encrypted);
    QVERIFY2(lines.contains(QStringLiteral("found=1")), qPrintable(run.Out));
    QVERIFY2(lines.contains(QStringLiteral("secret=пароль-1")), qPrintable(run.Out));
    QVERIFY2(lines.contains(QStringLiteral("label=Mail")), qPrintable(run.Out));
    QVERIFY2(lines.contains(QStringLiteral("attributes=[('service', 'mail'), ('user', 'ann')]")), qPrintable(run.Out));
    QVERIFY2(lines.contains(QStringLiteral("after=0")), qPrintable(run.Out));
    // The client sees no item after its delete (after=0), while the vault keeps the profile in its
    // recycle bin.
    QCOMPARE(m_session->Vault().Meta().Bin.size(), 1);
    // One question for the whole round trip, under the item's label: creating, searching and
    // deleting do not ask.
    QCOMPARE(m_host->Asked, QStringList{QStringLiteral("Mail")});
}

void TestSecretService::askBeforeRead()
{
    QCOMPARE(
        StoreWithSecretTool(QStringLiteral("Asked"), QStringLiteral("v"), {QStringLiteral("k"), QStringLiteral("2")}),
        QStringLiteral("ok"));
    // Turned off only after the store. As Asked holds a single label at the end, storing did not
    // ask and the lookup asked once.
    m_host->Allow = false;
    const TRun refused =
        Run(QStringLiteral("secret-tool"), {QStringLiteral("lookup"), QStringLiteral("k"), QStringLiteral("2")});
    QVERIFY(refused.Code != 0);
    QVERIFY(refused.Out.isEmpty());
    QCOMPARE(m_host->Asked, QStringList{QStringLiteral("Asked")});
}

// The client locks the collection, which makes the host forget the vault, then asks to unlock it.
// That goes through a prompt to RequestUnlock(), which opens the file again. The exact list of
// lines also checks the order of the steps and that the secret can be read afterwards.
void TestSecretService::lockAndUnlockThroughPrompt()
{
    QCOMPARE(StoreWithSecretTool(QStringLiteral("Kept"), QStringLiteral("kept-secret"),
                                 {QStringLiteral("service"), QStringLiteral("kept")}),
             QStringLiteral("ok"));
    const TRun run = Run(QStringLiteral("/usr/bin/python3"), {Client(), QStringLiteral("lock-unlock")});
    QCOMPARE(run.Code, 0);
    QCOMPARE(run.Out.split(u'\n', Qt::SkipEmptyParts),
             QStringList({QStringLiteral("locked=True"), QStringLiteral("dismissed=False"),
                          QStringLiteral("locked=False"), QStringLiteral("secret=kept-secret")}));
    QCOMPARE(m_host->Unlocks, 1);
    QVERIFY(m_session->HasFile());
}

void TestSecretService::refusals_data()
{
    // The case name is handed to the client script. "locked" says whether the vault is closed
    // before the client runs, and "expected" is the D-Bus error name the script must print.
    QTest::addColumn<QString>("kase");
    QTest::addColumn<bool>("locked");
    QTest::addColumn<QString>("expected");
    QTest::newRow("locked collection") << QStringLiteral("locked") << true
                                       << QStringLiteral("error=org.freedesktop.Secret.Error.IsLocked");
    QTest::newRow("wrong session") << QStringLiteral("wrong-session") << false
                                   << QStringLiteral("error=org.freedesktop.Secret.Error.NoSession");
    QTest::newRow("malformed DH key") << QStringLiteral("malformed-key") << false
                                      << QStringLiteral("error=org.freedesktop.DBus.Error.InvalidArgs");
    QTest::newRow("DH key too long") << QStringLiteral("long-key") << false
                                     << QStringLiteral("error=org.freedesktop.DBus.Error.InvalidArgs");
    QTest::newRow("item of another collection") << QStringLiteral("other-collection") << false
                                                << QStringLiteral("error=org.freedesktop.Secret.Error.NoSuchObject");
}

void TestSecretService::refusals()
{
    QFETCH(QString, kase);
    QFETCH(bool, locked);
    QFETCH(QString, expected);
    QCOMPARE(
        StoreWithSecretTool(QStringLiteral("Item"), QStringLiteral("v"), {QStringLiteral("k"), QStringLiteral("3")}),
        QStringLiteral("ok"));
    const TVault &vault = m_session->Vault();
    const qsizetype index = ServedProfiles(vault, ServedGroupId(vault, Group)).value(0, -1);
    QVERIFY(index >= 0);
    // Built while the vault is still open, because the UUID comes from it and RequestLock() below
    // makes the session forget it.
    const QString item = QStringLiteral("/org/freedesktop/secrets/collection/kestrova/") +
                         ItemPathName(vault.ProfileMeta(index).Record.Uuid);
    const uint64_t revision = m_session->Revision();
    if (locked)
        m_host->RequestLock();
    const TRun run = Run(QStringLiteral("/usr/bin/python3"), {Client(), QStringLiteral("refuse"), kase, item});
    // A refusal is the result the script reports on its output, so it still ends with 0. Another
    // code means that the script itself failed.
    QCOMPARE(run.Code, 0);
    QCOMPARE(run.Out.trimmed(), expected);
    // An unchanged revision shows that the refused request changed nothing in the vault. It is
    // compared only where the vault stayed open.
    if (!locked)
        QCOMPARE(m_session->Revision(), revision);
    // The requests are turned down before the user would be asked about a read.
    QVERIFY(m_host->Asked.isEmpty());
}

// The host does not open the file here, so the prompt is still waiting when the client ends.
void TestSecretService::clientGoneMidPrompt()
{
    m_host->OpenOnUnlock = false;
    m_host->RequestLock();
    const TRun run = Run(QStringLiteral("/usr/bin/python3"),
                         {Client(), QStringLiteral("refuse"), QStringLiteral("gone-mid-prompt")});
    QCOMPARE(run.Code, 0);
    QVERIFY2(run.Out.startsWith(QStringLiteral("prompt=/org/freedesktop/secrets/prompt/")), qPrintable(run.Out));
    QCOMPARE(m_host->Unlocks, 1);
    // The bus tells that the client left; its prompt goes with it.
    QTRY_COMPARE(m_service->PendingPrompts(), qsizetype(0));
    QVERIFY(m_session->OpenFile(m_file, TSecret(Password)));
    // An unlock that finishes after its client has left must find no prompt to answer and must not
    // bring one back.
    m_service->UnlockFinished(true);
    QCOMPARE(m_service->PendingPrompts(), qsizetype(0));
}

void TestSecretService::nameTakenByAnother()
{
    // init() already serves, so the name is given up first; otherwise the other connection could
    // not register it.
    m_service->Serve(false);
    QDBusConnection other = QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("other-keyring"));
    QVERIFY(other.registerService(QString::fromLatin1(TSecretService::BusName)));
    const QString owner = other.baseService();
    QCOMPARE(m_service->Serve(true), TSecretService::TState::Taken);
    // The service must report Taken and leave the name with its owner. Once that owner releases
    // it, a further Serve(true) gets it.
    QCOMPARE(
        QDBusConnection::sessionBus().interface()->serviceOwner(QString::fromLatin1(TSecretService::BusName)).value(),
        owner);
    other.unregisterService(QString::fromLatin1(TSecretService::BusName));
    QDBusConnection::disconnectFromBus(QStringLiteral("other-keyring"));
    QCOMPARE(m_service->Serve(true), TSecretService::TState::Serving);
}

// The same service driven by the real window: settings instead of direct calls, the scripted
// platform for the questions, and the open page for the unlock. The steps build on each other: the
// item stored first is the one read, refused and read again after the lock.
void TestSecretService::windowServesItsVault()
{
    TWindowFixture f;
    f.StartActive(QStringLiteral("[SecretService]\nServe=1\nAsk=1\nGroup=Keys\n"));
    TCont cont;
    // The vault starts with the root group alone, so a "Keys" group found later was made for the
    // client.
    cont.Group.append(TGroup{1, 0, QStringLiteral("root"), QString(), false});
    f.LoadCont(f.WriteVault(cont));
    const QString taken =
        QDBusConnection::sessionBus().interface()->serviceOwner(QString::fromLatin1(TSecretService::BusName));
    QVERIFY2(!taken.isEmpty(), "the window owns no name");
    f.Activate(QStringLiteral("Item31"));
    QCOMPARE(f.Find<QLabel>(QStringLiteral("SecretState"))->text(),
             getText(QStringLiteral("en"), TText::SecretServing));
    QVERIFY(f.Find<QCheckBox>(QStringLiteral("SetSecret"))->isChecked());

    QCOMPARE(StoreWithSecretTool(QStringLiteral("Kept"), QStringLiteral("kept-secret"),
                                 {QStringLiteral("service"), QStringLiteral("kept")}),
             QStringLiteral("ok"));
    // Saved through the window, in the group the options name, made for it.
    const TCont saved = f.ReadVault();
    QVERIFY(std::any_of(saved.Group.cbegin(), saved.Group.cend(),
                        [](const TGroup &g) { return g.Id > 0 && g.Name == u"Keys"; }));
    QVERIFY(std::none_of(saved.Group.cbegin(), saved.Group.cend(), [](const TGroup &g) { return g.Name == Group; }));
    QVERIFY(std::any_of(saved.Account.cbegin(), saved.Account.cend(),
                        [](const TAccount &a) { return a.Id > 0 && a.Caption == u"Kept"; }));

    // Each read asks the user first; No refuses it.
    f.platform.Replies.enqueue(TScriptedPlatform::TReply::No);
    QVERIFY(Run(QStringLiteral("secret-tool"),
                {QStringLiteral("lookup"), QStringLiteral("service"), QStringLiteral("kept")})
                .Out.isEmpty());
    f.platform.Replies.enqueue(TScriptedPlatform::TReply::Yes);
    QCOMPARE(Run(QStringLiteral("secret-tool"),
                 {QStringLiteral("lookup"), QStringLiteral("service"), QStringLiteral("kept")})
                 .Out,
             QStringLiteral("kept-secret"));
    const QString asked = getText(QStringLiteral("en"), TText::SecretReadAsk).arg(QStringLiteral("Kept"));
    // One question for the refused lookup and one for the allowed one; the store before them did
    // not ask.
    QCOMPARE(f.platform.Questions, QStringList({asked, asked}));

    // Locked, the name stays and the collection is locked; the client's
    // unlock is answered on the window's open page.
    f.Activate(QStringLiteral("LockMenuItem"));
    QVERIFY(!f.Session().HasFile());
    QCOMPARE(
        QDBusConnection::sessionBus().interface()->serviceOwner(QString::fromLatin1(TSecretService::BusName)).value(),
        taken);
    // The client reads the secret once unlocked: Yes to that question.
    f.platform.Replies.enqueue(TScriptedPlatform::TReply::Yes);
    // The client waits for the unlock while it runs, so the window has to be worked from inside
    // Run(). The line with the prompt's path is the cue: the page must be the open page by then,
    // and the password is typed there.
    const TRun run = Run(QStringLiteral("/usr/bin/python3"), {Client(), QStringLiteral("unlock-window")}, QByteArray(),
                         [&f](const QString &line) {
                             if (!line.startsWith(u"prompt=/org"))
                                 return;
                             QCOMPARE(f.Page(), QStringLiteral("OpenFile"));
                             f.TypeInto(QStringLiteral("Password"), TWindowFixture::VaultPassword);
                             f.Activate(QStringLiteral("SpeedButton14"));
                         });
    QCOMPARE(run.Code, 0);
    QStringList lines = run.Out.split(u'\n', Qt::SkipEmptyParts);
    // The prompt's path is checked by its beginning and then taken out, so the remaining lines can
    // be compared as a fixed list.
    QVERIFY2(lines.value(1).startsWith(u"prompt=/org/freedesktop/secrets/prompt/"), qPrintable(run.Out));
    lines.removeAt(1);
    QCOMPARE(lines, QStringList({QStringLiteral("locked=True"), QStringLiteral("dismissed=False"),
                                 QStringLiteral("locked=False"), QStringLiteral("secret=kept-secret")}));
    QVERIFY(f.Session().HasFile());
    QCOMPARE(f.Page(), QStringLiteral("List"));

    // Off, the name goes.
    f.Activate(QStringLiteral("Item31"));
    // The change is made on the options page and confirmed with SpeedButton9 before the bus is
    // asked whether the name is gone.
    f.Find<QCheckBox>(QStringLiteral("SetSecret"))->setChecked(false);
    f.Activate(QStringLiteral("SpeedButton9"));
    QVERIFY(
        !QDBusConnection::sessionBus().interface()->isServiceRegistered(QString::fromLatin1(TSecretService::BusName)));
}

QTEST_MAIN(TestSecretService)
#include "tst_gui_secretservice.moc"
