// SPDX-License-Identifier: GPL-3.0-or-later
// The life of a container through the window: create, open, save, re-key and
// export, driven by clicks and typing with a scripted platform. Every file the
// window writes is read back with the core reader.

#include "gui/window/MainForm.h"
#include "core/base/FileBackups.h"
#include "core/base/SafeFile.h"
#include "core/format/LegacyCipher.h"
#include "core/model/Records.h"
#include "core/vaultfile/ContainerFile.h"
#include "gui/pages/list/ListPage.h"
#include "gui/window/MainForm.h"
#include "core/base/FileBackups.h"
#include "core/model/Records.h"
#include "core/base/SafeFile.h"
#include "gui/pages/list/ListPage.h"
#include "core/vaultfile/ContainerFile.h"
#include "core/session/KeyWorker.h"
#include "core/format/LegacyCipher.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSemaphore>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>
#include <QTimer>
#include <QTextCursor>
#include <QToolButton>
#include <QTreeWidget>

#include <atomic>
#include <memory>
#include <optional>

#include <sys/stat.h>

#include "support/ContainerFiles.h"
#include "support/ForeignFiles.h"
#include "support/NewPasswordCases.h"
#include "support/ReadOnlyFolder.h"
#include "support/TestFiles.h"
#include "support/WindowFixture.h"

using TReply = TScriptedPlatform::TReply;
Q_DECLARE_METATYPE(TScriptedPlatform::TReply)

namespace {

const QString Product = QStringLiteral("Kestrova Password Manager");
const QString StartStamp = QStringLiteral("05.03.2024 07:08:09"); // the scripted clock
const QString ContainerFilter = QStringLiteral("Kestrova Password Manager (*.kvf)");

// Passwords of the samples. The key hashes only the first half of a password's
// UTF-16 bytes, so passwords that must not open each other's files differ at
// their start.
const QString PasswordA = QStringLiteral("alpha-pass1");
const QString PasswordB = QStringLiteral("bravo-pass2");
const QString PasswordNew = QStringLiteral("kilo-pass3");

// Notices of our own, beside the messages of the tables.
constexpr int TooLongNotice = -1; // for a compatible file
constexpr int NoFileNotice = -2;
constexpr int TooLongStrongNotice = -3; // for a strong file
constexpr int NotAContainerNotice = -4; // %1 the file

QString Msg(int id)
{
    switch (id) {
    case TooLongNotice:
        return QStringLiteral("The password is longer than 64 characters. Please enter a password of at most 64 "
                              "characters.");
    case TooLongStrongNotice:
        return QStringLiteral("The password is longer than 1024 characters. Please enter a password of at most 1024 "
                              "characters.");
    case NotAContainerNotice:
        return QStringLiteral("The file %1 is not a Kestrova container.");
    case NoFileNotice:
        return QStringLiteral("The new container has no file yet, so there is no password to change. Its password "
                              "is set when the container is saved for the first time.");
    case 21:
        return QStringLiteral("The container file is not selected.");
    case 22:
        return QStringLiteral("Password is not set.");
    case 23:
        return QStringLiteral("File not found.");
    case 25:
        return QStringLiteral("Incorrect password.");
    case 26:
        return QStringLiteral("Please enter both passwords.");
    case 27:
        return QStringLiteral("Passwords do not match.");
    case 28:
        return QStringLiteral("The password chosen is too short (less than 6 characters).\n\rDo you want to continue?");
    case 29:
        return QStringLiteral("Save all accounts info in a text file?");
    case 30:
        return QStringLiteral("Password changed successfully.");
    }
    return QString();
}

const QString NewFileQuestion = QStringLiteral("When you create a new file, the current data will be lost.\n\r"
                                               "Do you want to continue creating the container file?");

QStringList Msgs(const QList<int> &ids)
{
    QStringList out;
    for (int id : ids)
        out.append(Msg(id));
    return out;
}

// What a strong file that does not open is reported as.
const QString WrongOrDamaged = QStringLiteral("Incorrect password, or the file is damaged.");

QString Caption(const QString &path)
{
    return QFileInfo(path).fileName() + QStringLiteral(" \u2013 ") + Product;
}

// A container with nested groups, a profile without group, a deleted profile
// whose field entry was never freed, a profile without fields and a freed entry.
TCont SampleCont(const QString &rootName = QStringLiteral("All groups"))
{
    TCont cont;
    ClearCont(cont, rootName);
    cont.DateTime = QStringLiteral("01.02.2020 03:04:05");
    cont.Group.append(TGroup{2, 1, QStringLiteral("Work"), QStringLiteral("Login;PIN"), false});
    cont.Group.append(TGroup{3, 2, QStringLiteral("Mail"), QString(), false});
    cont.Account.append(TAccount{1, 3, QStringLiteral("Bank"), QStringLiteral("a note")});
    cont.Account.append(TAccount{-2, 2, QStringLiteral("Old"), QString()});
    cont.Account.append(TAccount{3, 0, QStringLiteral("Loose"), QString()});
    cont.Account.append(TAccount{4, 1, QStringLiteral("Empty"), QString()});
    cont.AccountData.append(TAccountData{1, 1, QStringLiteral("Login"), QStringLiteral("anna")});
    cont.AccountData.append(TAccountData{2, 1, QStringLiteral("PIN"), QStringLiteral("1\u00A02")});
    cont.AccountData.append(TAccountData{3, 2, QStringLiteral("Login"), QStringLiteral("old-login")});
    cont.AccountData.append(TAccountData{0, 0, QString(), QString()});
    cont.AccountData.append(TAccountData{5, 3, QStringLiteral("Адрес"), QStringLiteral("улица")});
    cont.GroupId = 3;
    cont.AccountId = 4;
    cont.AccountDataId = 5;
    return cont;
}

TCont OtherCont()
{
    TCont cont;
    ClearCont(cont, QStringLiteral("Other root"));
    cont.DateTime = QStringLiteral("09.09.2019 09:09:09");
    cont.Group.append(TGroup{2, 1, QStringLiteral("Games"), QString(), false});
    cont.Account.append(TAccount{1, 2, QStringLiteral("Chess"), QString()});
    return cont;
}

// The files in a folder, hidden ones included, sorted by their bytes.
QStringList FilesIn(const QString &folder)
{
    QStringList files = QDir(folder).entryList(QDir::Files | QDir::Hidden);
    files.sort(Qt::CaseSensitive);
    return files;
}

std::optional<TFileFormat> FormatOnDisk(const QString &path)
{
    return DetectFileFormat(ReadBytes(path));
}

constexpr QFileDevice::Permissions OwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

// What the core reader finds in a file; an unreadable file fails the test.
TCont ReadCont(const QString &path, const QString &password)
{
    TCont cont;
    if (!LoadFile(cont, TSecret(password), path))
        qWarning("%s does not open with the password", qPrintable(path));
    return cont;
}

bool Opens(const QString &path, const QString &password)
{
    TCont cont;
    return LoadFile(cont, TSecret(password), path);
}

// The window with the ways a user opens and creates containers.
struct TVaultWindow : TWindowFixture
{
    QLineEdit *Edit(const QString &name) const { return Find<QLineEdit>(name); }
    bool ContainerMenus() const
    {
        return Find<QAction>(QStringLiteral("Item13"))->isVisible() &&
               Find<QAction>(QStringLiteral("Item14"))->isVisible() &&
               Find<QWidget>(QStringLiteral("HeaderPanel"))->isEnabled();
    }

    // The open screen, a file chosen in its dialog (none: the one shown), the
    // password typed and Open File pressed.
    void OpenThroughWindow(const QString &path, const QString &password)
    {
        Activate(QStringLiteral("Item12"));
        if (!path.isEmpty()) {
            platform.OpenFileNames.enqueue(path);
            Activate(QStringLiteral("SpeedButton8"));
        }
        TypeInto(QStringLiteral("Password"), password);
        Activate(QStringLiteral("SpeedButton14"));
    }

    // A new vault through the File menu: the question (asked while a
    // container is open) answered Yes, the password typed twice, the
    // compatible format ticked when asked for (the page offers the strong one
    // first), the file chosen in the save dialog.
    void CreateThroughWindow(const QString &path, const QString &password, bool compatible = false)
    {
        if (Session().HasFile())
            platform.Replies.enqueue(TReply::Yes);
        Activate(QStringLiteral("Item11"));
        QVERIFY(platform.Replies.isEmpty());
        auto *choice = Find<QCheckBox>(QStringLiteral("CompatibleCheck"));
        QVERIFY(choice && choice->isVisible());
        QVERIFY(!choice->isChecked());
        if (compatible)
            Activate(QStringLiteral("CompatibleCheck"));
        TypeInto(QStringLiteral("Password1"), password);
        TypeInto(QStringLiteral("Password2"), password);
        platform.SaveFileNames.enqueue(path);
        Activate(QStringLiteral("SpeedButton15"));
        QCOMPARE(Session().CurrentFile(), path);
    }

    // A container file written by the core and opened through the window.
    void OpenSample(const QString &path, const QString &password, TCont cont = SampleCont(),
                    const TFileFormat &format = TFileFormat::Compatible())
    {
        SaveFile(cont, TSecret(password), path, StartStamp, format);
        OpenThroughWindow(path, password);
        QCOMPARE(Session().CurrentFile(), path);
    }
};

} // namespace

class TestGuiFiles : public QObject
{
    Q_OBJECT

private slots:
    void create_data();
    void create();
    void lifeOfAVault();
    void lastPathAtStart_data();
    void lastPathAtStart();
    void openAnotherFile_data();
    void openAnotherFile();
    void openEndsMoveMode();
    void rekey_data();
    void rekey();
    void writeFaultSteps_data();
    void writeFaultSteps();
    void rekeyNamesBackupsLeft();
    void newPasswordRule_data();
    void newPasswordRule();
    void openPasswordLimits_data();
    void openPasswordLimits();
    void openForeignFile_data();
    void openForeignFile();
    void newFileQuestion_data();
    void newFileQuestion();
    void samples_data();
    void samples();
    void exportText_data();
    void exportText();
    void exportSave_data();
    void exportSave();
    void exportAsksFirst_data();
    void exportAsksFirst();
    void readOnlyFolder_data();
    void readOnlyFolder();
    void newFileFormat_data();
    void newFileFormat();
    void noticeFollowsTheOpenFile();
    void convertOnPasswordPage_data();
    void convertOnPasswordPage();
    void laterStartOffersTheFile_data();
    void laterStartOffersTheFile();
    void deriveOffTheWindow_data();
    void deriveOffTheWindow();
    void calibratedOffTheWindow_data();
    void calibratedOffTheWindow();
};

void TestGuiFiles::create_data()
{
    QTest::addColumn<QString>("password1");
    QTest::addColumn<QString>("password2");
    QTest::addColumn<TReply>("reply");   // to message 28, when it is asked
    QTest::addColumn<QString>("saveAs"); // name chosen in the dialog; empty: cancelled
    QTest::addColumn<QList<int>>("notices");
    QTest::addColumn<bool>("asked28");
    QTest::addColumn<bool>("dialog");
    QTest::addColumn<bool>("created");
    QTest::addColumn<bool>("fieldsKept");

    const QString vault = QStringLiteral("Vault.kvf");
    const QString good = QStringLiteral("secret77");
    QTest::newRow("both empty") << ""
                                << "" << TReply::Yes << vault << QList<int>{26} << false << false << false << false;
    QTest::newRow("mismatch") << good << "secret78" << TReply::Yes << vault << QList<int>{27} << false << false << false
                              << false;
    QTest::newRow("case differs") << "Secret77" << good << TReply::Yes << vault << QList<int>{27} << false << false
                                  << false << false;
    QTest::newRow("only the first") << good << "" << TReply::Yes << vault << QList<int>{27} << false << false << false
                                    << false;
    QTest::newRow("only the second") << "" << good << TReply::Yes << vault << QList<int>{27} << false << false << false
                                     << false;
    QTest::newRow("short, Yes") << "abc12"
                                << "abc12" << TReply::Yes << vault << QList<int>{} << true << true << true << false;
    QTest::newRow("short, No") << "abc12"
                               << "abc12" << TReply::No << vault << QList<int>{} << true << false << false << true;
    QTest::newRow("short, box closed") << "abc12"
                                       << "abc12" << TReply::NoAnswer << vault << QList<int>{} << true << false << false
                                       << true;
    QTest::newRow("six characters") << "abc123"
                                    << "abc123" << TReply::No << vault << QList<int>{} << false << true << true
                                    << false;
    QTest::newRow("Cyrillic") << "пароль123"
                              << "пароль123" << TReply::No << vault << QList<int>{} << false << true << true << false;
    const QString longest(64, u'ж');
    QTest::newRow("64 characters") << longest << longest << TReply::No << vault << QList<int>{} << false << true << true
                                   << false;
    // Pasted or typed, a password longer than a file takes is refused, not cut.
    const QString tooLong(1025, u'ж');
    QTest::newRow("1025 characters") << tooLong << tooLong << TReply::Yes << vault << QList<int>{TooLongStrongNotice}
                                     << false << false << false << false;
    QTest::newRow("dialog cancelled") << good << good << TReply::No << "" << QList<int>{} << false << true << false
                                      << false;
    QTest::newRow("short, Yes, dialog cancelled")
        << "abc12"
        << "abc12" << TReply::Yes << "" << QList<int>{} << true << true << false << false;
}

void TestGuiFiles::create()
{
    QFETCH(QString, password1);
    QFETCH(QString, password2);
    QFETCH(TReply, reply);
    QFETCH(QString, saveAs);
    QFETCH(QList<int>, notices);
    QFETCH(bool, asked28);
    QFETCH(bool, dialog);
    QFETCH(bool, created);
    QFETCH(bool, fieldsKept);

    TVaultWindow f;
    const QString previous = f.Path(QStringLiteral("Previous.kvf"));
    TMainForm &form = f.StartActive(QStringLiteral("[Path]\nFileName=") + previous + u'\n');
    const QString configBefore = f.ReadConfig();
    const QString path = saveAs.isEmpty() ? QString() : f.Path(saveAs);

    // Nothing is open at the first start: nothing to lose, nothing asked.
    f.Activate(QStringLiteral("CreateFileButton"));
    QCOMPARE(f.Page(), QStringLiteral("NewFile"));
    QVERIFY(f.Edit(QStringLiteral("Password1"))->hasFocus());
    f.TypeInto(QStringLiteral("Password1"), password1);
    f.TypeInto(QStringLiteral("Password2"), password2);
    QCOMPARE(f.Edit(QStringLiteral("Password2"))->text(), password2); // nothing was cut
    f.platform.Replies.enqueue(reply);
    f.platform.SaveFileNames.enqueue(path);

    f.Activate(QStringLiteral("SpeedButton15"));

    QCOMPARE(f.platform.Notices, Msgs(notices));
    const QStringList questions = asked28 ? QStringList{Msg(28)} : QStringList{};
    QCOMPARE(f.platform.Questions, questions);
    QCOMPARE(f.platform.FileDialogs.size(), dialog ? 1 : 0);
    if (dialog) {
        const TScriptedPlatform::TFileDialog &d = f.platform.FileDialogs.constFirst();
        QVERIFY(d.Save);
        QCOMPARE(d.Filter, ContainerFilter);
        QCOMPARE(d.InitialName, QStringLiteral("Passwords.kvf"));
        QCOMPARE(d.DefaultSuffix, QStringLiteral("kvf"));
    }
    QVERIFY(f.platform.Errors.isEmpty());
    QCOMPARE(f.Edit(QStringLiteral("Password1"))->text(), fieldsKept ? password1 : QString());
    QCOMPARE(f.Edit(QStringLiteral("Password2"))->text(), fieldsKept ? password2 : QString());

    const TSession &state = form.Session();
    if (created) {
        // The core reader finds the begun container: the root group and the start stamp.
        TCont read;
        QVERIFY(LoadFile(read, TSecret(password1), path));
        QCOMPARE(read.Group.size(), 1);
        QCOMPARE(read.Group.constFirst().Name, QStringLiteral("All groups"));
        QVERIFY(read.Account.isEmpty());
        QCOMPARE(read.DateTime, StartStamp);
        QCOMPARE(read, state.Cont());
        QCOMPARE(DiskBits(path), OwnerOnly);
        QCOMPARE(state.CurrentFile(), path);
        QCOMPARE(state.CurrentPassword().ToString(), password1);
        QVERIFY2(f.ReadConfig().contains(QStringLiteral("FileName=") + path), qPrintable(f.ReadConfig()));
        QCOMPARE(form.windowTitle(), QStringLiteral("Vault.kvf \u2013 Kestrova Password Manager"));
        QCOMPARE(f.Page(), QStringLiteral("List"));
        QCOMPARE(f.Title(), QStringLiteral("All groups"));
        QVERIFY(f.ContainerMenus());
        // The password can be typed again at open.
        f.StartActive();
        f.OpenThroughWindow(QString(), password1);
        QCOMPARE(f.Session().CurrentFile(), path);
        QVERIFY(f.platform.Notices.isEmpty());
    } else {
        QCOMPARE(FilesIn(f.dir.path()), QStringList{QStringLiteral("config.ini")});
        QCOMPARE(f.ReadConfig(), configBefore);
        QVERIFY(state.CurrentFile().isEmpty());
        QVERIFY(state.CurrentPassword().IsEmpty());
        QCOMPARE(form.windowTitle(), Product);
        QCOMPARE(f.Page(), QStringLiteral("NewFile"));
        QVERIFY(!f.ContainerMenus());
        // Nothing is written at close either.
        f.Close();
        QCOMPARE(FilesIn(f.dir.path()), QStringList{QStringLiteral("config.ini")});
    }
}

void TestGuiFiles::lifeOfAVault()
{
    // Create, reopen in a later run, re-key, and reopen with the new password only.
    // The file is strong throughout, and a wrong password says it may be damaged.
    TVaultWindow f;
    const QString path = f.Path(QStringLiteral("Life.kvf"));
    f.StartActive();
    f.CreateThroughWindow(path, PasswordA);
    // A new vault is strong unless the compatible format was chosen.
    QVERIFY(IsStrongFile(ReadBytes(path)));

    f.StartActive();
    f.Activate(QStringLiteral("OpenFileButton"));
    QCOMPARE(f.Edit(QStringLiteral("FileNameEdit"))->text(), QStringLiteral("Life.kvf"));
    QVERIFY(f.Edit(QStringLiteral("Password"))->hasFocus());
    f.TypeInto(QStringLiteral("Password"), PasswordB);
    f.Activate(QStringLiteral("SpeedButton14"));
    QCOMPARE(f.platform.Notices, QStringList{WrongOrDamaged});
    QVERIFY(f.Edit(QStringLiteral("Password"))->text().isEmpty());
    QCOMPARE(f.Page(), QStringLiteral("OpenFile"));
    QCOMPARE(f.form->windowTitle(), Product);
    QVERIFY(f.Session().CurrentPassword().IsEmpty());
    QVERIFY(!f.ContainerMenus());

    f.TypeInto(QStringLiteral("Password"), PasswordA);
    QTest::keyClick(f.Edit(QStringLiteral("Password")), Qt::Key_Return);
    f.WaitForKey();
    QCOMPARE(f.platform.Notices, QStringList{WrongOrDamaged});
    QCOMPARE(f.Page(), QStringLiteral("List"));
    QCOMPARE(f.form->windowTitle(), Caption(path));
    QVERIFY(f.ContainerMenus());
    QVERIFY(f.Edit(QStringLiteral("Password"))->text().isEmpty());

    f.Activate(QStringLiteral("Item32"));
    f.TypeInto(QStringLiteral("Password21"), PasswordNew);
    f.TypeInto(QStringLiteral("Password22"), PasswordNew);
    f.Activate(QStringLiteral("SpeedButton19"));
    QCOMPARE(f.platform.Notices, (QStringList{WrongOrDamaged, Msg(30)}));
    QVERIFY(Opens(path, PasswordNew));
    QVERIFY(!Opens(path, PasswordA));

    f.StartActive();
    f.OpenThroughWindow(QString(), PasswordA);
    QCOMPARE(f.platform.Notices, QStringList{WrongOrDamaged});
    QVERIFY(f.Session().CurrentPassword().IsEmpty());
    f.TypeInto(QStringLiteral("Password"), PasswordNew);
    f.Activate(QStringLiteral("SpeedButton14"));
    QCOMPARE(f.platform.Notices, QStringList{WrongOrDamaged});
    QCOMPARE(f.Session().CurrentPassword().ToString(), PasswordNew);
    QCOMPARE(f.Page(), QStringLiteral("List"));
}

void TestGuiFiles::lastPathAtStart_data()
{
    QTest::addColumn<bool>("openAtStart");
    QTest::addColumn<QString>("lastFile"); // "none", "present", "deleted"
    QTest::addColumn<QString>("fileName"); // shown on the open screen
    QTest::addColumn<QList<int>>("notices");

    for (bool openAtStart : {false, true}) {
        const char *how = openAtStart ? "open at start" : "Select";
        QTest::addRow("%s, no last file", how) << openAtStart << "none"
                                               << "" << QList<int>{21};
        QTest::addRow("%s, last file", how) << openAtStart << "present"
                                            << "Last.kvf" << QList<int>{};
        QTest::addRow("%s, deleted last file", how) << openAtStart << "deleted"
                                                    << "Last.kvf" << QList<int>{23};
    }
}

void TestGuiFiles::lastPathAtStart()
{
    QFETCH(bool, openAtStart);
    QFETCH(QString, lastFile);
    QFETCH(QString, fileName);
    QFETCH(QList<int>, notices);

    TVaultWindow f;
    const QString path = f.Path(QStringLiteral("Last.kvf"));
    if (lastFile != u"none") {
        // The last path comes from a run that opened the file.
        f.StartActive();
        f.OpenSample(path, PasswordA);
        f.Close();
        QVERIFY2(f.ReadConfig().contains(QStringLiteral("FileName=") + path), qPrintable(f.ReadConfig()));
        if (lastFile == u"deleted")
            QVERIFY(QFile::remove(path));
    }
    f.StartActive(f.ReadConfig() + (openAtStart ? QStringLiteral("[Setting]\n1=1\n") : QStringLiteral("[Setting]\n1=0\n")));
    if (!openAtStart) {
        QCOMPARE(f.Page(), QStringLiteral("Select"));
        f.Activate(QStringLiteral("OpenFileButton"));
    }
    QCOMPARE(f.Page(), QStringLiteral("OpenFile"));
    QCOMPARE(f.Title(), QStringLiteral("Open the container file"));
    QCOMPARE(f.Edit(QStringLiteral("FileNameEdit"))->text(), fileName);

    // A cancelled choice keeps the file shown.
    f.platform.OpenFileNames.enqueue(QString());
    f.Activate(QStringLiteral("SpeedButton8"));
    QCOMPARE(f.platform.FileDialogs.size(), 1);
    QCOMPARE(f.platform.FileDialogs.constFirst().Filter, ContainerFilter);
    QVERIFY(!f.platform.FileDialogs.constFirst().Save);
    QCOMPARE(f.Edit(QStringLiteral("FileNameEdit"))->text(), fileName);

    f.TypeInto(QStringLiteral("Password"), PasswordA);
    f.Activate(QStringLiteral("SpeedButton14"));
    QCOMPARE(f.platform.Notices, Msgs(notices));
    if (notices.isEmpty()) {
        QCOMPARE(f.Session().CurrentFile(), path);
        QCOMPARE(f.Session().Cont(), ReadCont(path, PasswordA));
    } else {
        QCOMPARE(f.Page(), QStringLiteral("OpenFile"));
        QCOMPARE(f.Edit(QStringLiteral("Password"))->text(), PasswordA);
        QVERIFY(!f.ContainerMenus());
    }
    QVERIFY(f.platform.Errors.isEmpty());
}

void TestGuiFiles::openAnotherFile_data()
{
    QTest::addColumn<QString>("other"); // how the second file is prepared
    QTest::addColumn<QString>("typed"); // password typed for it
    QTest::addColumn<bool>("opens");
    QTest::addColumn<QList<int>>("notices");
    QTest::addColumn<QString>("error"); // part of the error box text; empty: none

    QTest::newRow("right password") << "container" << PasswordB << true << QList<int>{} << "";
    QTest::newRow("wrong password") << "container" << QStringLiteral("wrong-pass") << false << QList<int>{25} << "";
    QTest::newRow("password of the open file") << "container" << PasswordA << false << QList<int>{25} << "";
    QTest::newRow("no password") << "container"
                                 << "" << false << QList<int>{22} << "";
    QTest::newRow("password too long") << "container" << PasswordB + QString(64, u'x') << false
                                       << QList<int>{TooLongNotice} << "";
    QTest::newRow("malformed text") << "malformed" << PasswordB << false << QList<int>{} << "is damaged";
    QTest::newRow("empty container text")
        << "empty sample" << QStringLiteral("empty") << false << QList<int>{} << "is damaged";
    QTest::newRow("too short") << "short" << PasswordB << false << QList<int>{NotAContainerNotice} << "";
    QTest::newRow("deleted after choosing") << "deleted" << PasswordB << false << QList<int>{23} << "";
    QTest::newRow("a folder") << "folder" << PasswordB << false << QList<int>{} << "it is a folder, not a regular file";
    QTest::newRow("a named pipe") << "fifo" << PasswordB << false << QList<int>{}
                                  << "it is a named pipe (FIFO), not a regular file";
    QTest::newRow("chosen, not opened") << "not opened" << PasswordB << false << QList<int>{} << "";
}

void TestGuiFiles::openAnotherFile()
{
    QFETCH(QString, other);
    QFETCH(QString, typed);
    QFETCH(bool, opens);
    QFETCH(QList<int>, notices);
    QFETCH(QString, error);

    TVaultWindow f;
    const QString pathA = f.Path(QStringLiteral("A.kvf"));
    const QString pathB = f.Path(QStringLiteral("B.kvf"));
    TMainForm &form = f.StartActive();
    f.OpenSample(pathA, PasswordA);
    TSession &state = form.Session();
    const TCont contA = state.Cont();
    const QString configA = f.ReadConfig();

    if (other == u"container" || other == u"deleted" || other == u"not opened") {
        TCont b = OtherCont();
        SaveFile(b, TSecret(PasswordB), pathB, StartStamp, TFileFormat::Compatible());
    } else if (other == u"malformed") {
        WriteBytes(pathB, EncryptContainerText(QStringLiteral("no sections here"), PasswordB));
    } else if (other == u"empty sample") {
        QVERIFY(QFile::copy(QStringLiteral(KESTROVA_VECTORS_DIR "/empty_text.kvf"), pathB));
    } else if (other == u"short") {
        WriteBytes(pathB, QByteArray("KVF01"));
    } else if (other == u"folder") {
        QVERIFY(QDir().mkpath(pathB));
    } else if (other == u"fifo") {
        QCOMPARE(::mkfifo(QFile::encodeName(pathB).constData(), 0600), 0);
    }
    const QByteArray bytesA = ReadBytes(pathA);

    f.Activate(QStringLiteral("Item12"));
    QCOMPARE(f.Edit(QStringLiteral("FileNameEdit"))->text(), QStringLiteral("A.kvf"));
    f.platform.OpenFileNames.enqueue(pathB);
    f.Activate(QStringLiteral("SpeedButton8"));
    QCOMPARE(f.Edit(QStringLiteral("FileNameEdit"))->text(), QStringLiteral("B.kvf"));
    if (other == u"deleted")
        QVERIFY(QFile::remove(pathB));
    // A pipe is not read here: it would wait for a writer.
    auto bytesOfB = [&] { return QFileInfo(pathB).isFile() ? ReadBytes(pathB) : QByteArray(); };
    const QByteArray bytesB = bytesOfB();
    if (other == u"not opened") {
        f.Activate(QStringLiteral("AccListMainButton"));
    } else {
        f.TypeInto(QStringLiteral("Password"), typed);
        f.Activate(QStringLiteral("SpeedButton14"));
    }

    QCOMPARE(f.platform.Notices, Msgs(notices).replaceInStrings(QStringLiteral("%1"), pathB));
    if (error.isEmpty()) {
        QVERIFY(f.platform.Errors.isEmpty());
    } else {
        QCOMPARE(f.platform.Errors.size(), 1);
        const QString shown = f.platform.Errors.constFirst();
        QVERIFY2(shown.contains(error), qPrintable(shown));
        // A damaged text is reported with the file it came from.
        if (error == u"is damaged")
            QVERIFY2(shown.contains(pathB), qPrintable(shown));
    }
    QVERIFY(f.ContainerMenus());
    if (opens) {
        QCOMPARE(state.Cont(), ReadCont(pathB, PasswordB));
        QCOMPARE(state.CurrentFile(), pathB);
        QCOMPARE(state.CurrentPassword().ToString(), PasswordB);
        QCOMPARE(form.windowTitle(), Caption(pathB));
        QVERIFY2(f.ReadConfig().contains(QStringLiteral("FileName=") + pathB), qPrintable(f.ReadConfig()));
        QCOMPARE(f.Page(), QStringLiteral("List"));
        QCOMPARE(f.Title(), QStringLiteral("Other root"));
    } else {
        // Everything of the open container stays: container, file, password,
        // caption, the last path and the screen.
        QCOMPARE(state.Cont(), contA);
        QCOMPARE(state.CurrentFile(), pathA);
        QCOMPARE(state.CurrentPassword().ToString(), PasswordA);
        QCOMPARE(form.windowTitle(), Caption(pathA));
        QCOMPARE(f.ReadConfig(), configA);
        if (other == u"not opened") {
            QCOMPARE(f.Page(), QStringLiteral("List"));
        } else {
            QCOMPARE(f.Page(), QStringLiteral("OpenFile"));
            QCOMPARE(f.Title(), QStringLiteral("Open the container file"));
            const bool emptied = notices == QList<int>{25} || notices == QList<int>{TooLongNotice};
            QCOMPARE(f.Edit(QStringLiteral("Password"))->text(), emptied ? QString() : typed);
        }
    }

    // Save File and the closing save go to the open container's own file, with its own password.
    state.Vault().AppendGroup(TGroup{GetGroupId(state.Cont()), RootGroupId, QStringLiteral("Added"), QString(), false});
    const TCont changed = state.Cont();
    f.Activate(QStringLiteral("Item13"));
    const QString savedTo = opens ? pathB : pathA;
    QCOMPARE(ReadCont(savedTo, opens ? PasswordB : PasswordA), changed);
    f.Close();
    QCOMPARE(ReadCont(savedTo, opens ? PasswordB : PasswordA), changed);
    QCOMPARE(opens ? ReadBytes(pathA) : bytesOfB(), opens ? bytesA : bytesB);
}

void TestGuiFiles::openEndsMoveMode()
{
    // Profiles picked for a move in one container are never moved in the next one.
    TVaultWindow f;
    const QString pathA = f.Path(QStringLiteral("A.kvf"));
    const QString pathB = f.Path(QStringLiteral("B.kvf"));
    TMainForm &form = f.StartActive();
    f.OpenSample(pathA, PasswordA);
    TCont b = OtherCont();
    b.Account.append(TAccount{2, 1, QStringLiteral("Bank"), QString()});
    SaveFile(b, TSecret(PasswordB), pathB, StartStamp, TFileFormat::Compatible());
    f.ListPage()->StartMoveMode();
    QCOMPARE(f.ListPage()->Mode(), TListMode::Moving);
    f.platform.Replies.enqueue(TReply::Yes);

    f.OpenThroughWindow(pathB, PasswordB);

    QVERIFY(f.platform.Questions.isEmpty());
    QCOMPARE(f.ListPage()->Mode(), TListMode::Normal);
    QCOMPARE(form.Session().Cont(), ReadCont(pathB, PasswordB));
}

void TestGuiFiles::rekey_data()
{
    QTest::addColumn<QString>("password21");
    QTest::addColumn<QString>("password22");
    QTest::addColumn<TReply>("reply"); // to message 28, when it is asked
    QTest::addColumn<QList<int>>("notices");
    QTest::addColumn<bool>("asked28");
    QTest::addColumn<bool>("rekeyed");

    QTest::newRow("both empty") << ""
                                << "" << TReply::Yes << QList<int>{26} << false << false;
    QTest::newRow("mismatch") << PasswordNew << "kilo-pass4" << TReply::Yes << QList<int>{27} << false << false;
    QTest::newRow("only the second") << "" << PasswordNew << TReply::Yes << QList<int>{27} << false << false;
    QTest::newRow("short, No") << "kilo5"
                               << "kilo5" << TReply::No << QList<int>{} << true << false;
    QTest::newRow("short, Yes") << "kilo5"
                                << "kilo5" << TReply::Yes << QList<int>{30} << true << true;
    QTest::newRow("six or more") << PasswordNew << PasswordNew << TReply::No << QList<int>{30} << false << true;
    const QString longest(64, u'Ж');
    QTest::newRow("64 characters") << longest << longest << TReply::No << QList<int>{30} << false << true;
    const QString tooLong = longest + u'Ж';
    QTest::newRow("65 characters") << tooLong << tooLong << TReply::Yes << QList<int>{TooLongNotice} << false << false;
}

void TestGuiFiles::rekey()
{
    QFETCH(QString, password21);
    QFETCH(QString, password22);
    QFETCH(TReply, reply);
    QFETCH(QList<int>, notices);
    QFETCH(bool, asked28);
    QFETCH(bool, rekeyed);

    TVaultWindow f;
    const QString path = f.Path(QStringLiteral("Vault.kvf"));
    TMainForm &form = f.StartActive();
    f.OpenSample(path, PasswordA);
    const QByteArray before = ReadBytes(path);

    f.Activate(QStringLiteral("Item32"));
    QCOMPARE(f.Title(), QStringLiteral("Setting : Change password"));
    f.TypeInto(QStringLiteral("Password21"), password21);
    f.TypeInto(QStringLiteral("Password22"), password22);
    f.platform.Replies.enqueue(reply);

    // The click takes the focus to the button.
    f.Activate(QStringLiteral("SpeedButton19"));

    QCOMPARE(f.platform.Notices, Msgs(notices));
    QCOMPARE(f.platform.Questions, asked28 ? QStringList(Msg(28)) : QStringList());
    QVERIFY(f.platform.Errors.isEmpty());
    const bool kept = asked28 && !rekeyed;
    QCOMPARE(f.Edit(QStringLiteral("Password21"))->text(), kept ? password21 : QString());
    QCOMPARE(f.Edit(QStringLiteral("Password22"))->text(), kept ? password22 : QString());
    if (!kept)
        QTRY_VERIFY(f.Edit(QStringLiteral("Password21"))->hasFocus());
    QCOMPARE(f.Page(), QStringLiteral("Setting"));

    if (rekeyed) {
        // The same container, stamp and content, under the new password only,
        // and so is the backup of the file as it was.
        QCOMPARE(ReadCont(path, password21), form.Session().Cont());
        QVERIFY(!Opens(path, PasswordA));
        QCOMPARE(ReadCont(BackupFilePath(path), password21), form.Session().Cont());
        QVERIFY(!Opens(BackupFilePath(path), PasswordA));
        QCOMPARE(form.Session().CurrentPassword().ToString(), password21);
        // The new password opens the file in the window.
        f.StartActive();
        f.OpenThroughWindow(QString(), password21);
        QVERIFY(f.platform.Notices.isEmpty());
        QCOMPARE(f.Session().CurrentFile(), path);
    } else {
        QCOMPARE(ReadBytes(path), before);
        QCOMPARE(form.Session().CurrentPassword().ToString(), PasswordA);
    }
}

// A change of password, or a new file written over one that stands, that
// fails at a step of the write: before the rename the window is as it was and
// shows the write's error; after it the file and the window hold the new
// password and the window says so. The next save keeps what the file has.
void TestGuiFiles::writeFaultSteps_data()
{
    QTest::addColumn<QString>("action"); // "re-key" or "create"
    QTest::addColumn<int>("step");
    QTest::addColumn<bool>("replaced");
    const std::pair<const char *, TWriteStep> steps[] = {
        {"create", TWriteStep::CreateTemp}, {"mode", TWriteStep::Mode},
        {"write", TWriteStep::Write},       {"sync", TWriteStep::Sync},
        {"close", TWriteStep::Close},       {"backup", TWriteStep::Backup},
        {"rename", TWriteStep::Rename},     {"folder sync", TWriteStep::SyncFolder}};
    for (const char *action : {"re-key", "create"}) {
        for (const auto &[name, step] : steps)
            QTest::addRow("%s, %s", action, name) << action << int(step) << (step == TWriteStep::SyncFolder);
    }
}

void TestGuiFiles::writeFaultSteps()
{
    QFETCH(QString, action);
    QFETCH(int, step);
    QFETCH(bool, replaced);

    TVaultWindow f;
    const QString path = f.Path(QStringLiteral("Vault.kvf"));
    TMainForm &form = f.StartActive();
    f.OpenSample(path, PasswordA);
    TSession &state = form.Session();
    // A new file goes over one that stands, so that every step is taken.
    const QString target = action == u"create" ? f.Path(QStringLiteral("New.kvf")) : path;
    if (action == u"create") {
        TCont standing = SampleCont();
        SaveFile(standing, TSecret(PasswordB), target, StartStamp, TFileFormat::Compatible());
        f.platform.Replies.enqueue(TReply::Yes);
        f.Activate(QStringLiteral("Item11"));
        f.TypeInto(QStringLiteral("Password1"), PasswordNew);
        f.TypeInto(QStringLiteral("Password2"), PasswordNew);
        f.platform.SaveFileNames.enqueue(target);
    } else {
        f.Activate(QStringLiteral("Item32"));
        f.TypeInto(QStringLiteral("Password21"), PasswordNew);
        f.TypeInto(QStringLiteral("Password22"), PasswordNew);
    }
    const QString oldPassword = action == u"create" ? PasswordB : PasswordA;
    const QString titleBefore = form.windowTitle();
    // Once: the folder of the vault fails, not the one of config.ini.
    SetWriteFault(TWriteFault{TWriteStep(step), EIO, true});
    f.Activate(action == u"create" ? QStringLiteral("SpeedButton15") : QStringLiteral("SpeedButton19"));
    SetWriteFault(std::nullopt);

    const QString reason = QStringLiteral("Input/output error");
    QCOMPARE(f.platform.Errors.size(), 1);
    const QString error = f.platform.Errors.constFirst();
    if (replaced && action == u"create") {
        QCOMPARE(error, QStringLiteral("The file %1 was written and is open, but the last step of the write failed: "
                                       "%2. It opens with the password just set.")
                            .arg(target, reason));
    } else if (replaced) {
        QCOMPARE(error, QStringLiteral("The file %1 was changed and now opens with the new password, but the last "
                                       "step of the write failed: %2. The program uses the new password from now on; "
                                       "keep it.")
                            .arg(target, reason));
    } else {
        const QString written = step == int(TWriteStep::Backup) ? BackupFilePath(target) : target;
        QCOMPARE(error, QStringLiteral("Cannot write the file %1: %2").arg(written, reason));
    }
    QVERIFY(f.platform.Notices.isEmpty());
    QCOMPARE(Opens(target, PasswordNew), replaced);
    QCOMPARE(Opens(target, oldPassword), !replaced);

    if (action == u"create") {
        QCOMPARE(state.CurrentFile(), replaced ? target : QString());
        QCOMPARE(form.windowTitle(), replaced ? Caption(target) : titleBefore);
        if (!replaced)
            return;
    } else {
        QCOMPARE(state.CurrentFile(), path);
    }
    QCOMPARE(state.CurrentPassword().ToString(), replaced ? PasswordNew : PasswordA);
    // The next save writes under the password the file has.
    state.Vault().AppendGroup(TGroup{GetGroupId(state.Cont()), RootGroupId, QStringLiteral("Later"), QString(), false});
    f.Activate(QStringLiteral("Item13"));
    QCOMPARE(f.platform.Errors.size(), 1);
    QCOMPARE(ReadCont(target, state.CurrentPassword().ToString()), state.Cont());
}

// A backup that a change of password cannot re-encrypt (it is under a
// password older still) is named after the change.
void TestGuiFiles::rekeyNamesBackupsLeft()
{
    TVaultWindow f;
    const QString path = f.Path(QStringLiteral("Vault.kvf"));
    f.StartActive();
    f.OpenSample(path, PasswordA);
    QVERIFY(QDir().mkpath(BackupFolderPath(path)));
    const QString older = BackupFolderPath(path) + QStringLiteral("/Vault.2020-01-01T00-00-00.000Z.kvf");
    TCont cont = SampleCont();
    SaveFile(cont, TSecret(PasswordB), older, StartStamp, TFileFormat::Compatible());
    const QByteArray olderBytes = ReadBytes(older);

    f.Activate(QStringLiteral("Item32"));
    f.TypeInto(QStringLiteral("Password21"), PasswordNew);
    f.TypeInto(QStringLiteral("Password22"), PasswordNew);
    f.Activate(QStringLiteral("SpeedButton19"));

    QCOMPARE(f.platform.Notices, Msgs({30}));
    QCOMPARE(f.platform.Errors,
             QStringList{QStringLiteral("These backup copies could not be re-encrypted under the new password and may "
                                        "still open with an older one; delete them if that password is known to "
                                        "others:\n") +
                         older});
    QCOMPARE(ReadBytes(older), olderBytes);
    QVERIFY(Opens(path, PasswordNew));
    QVERIFY(Opens(BackupFilePath(path), PasswordNew));
    QVERIFY(!Opens(BackupFilePath(path), PasswordA));
}

// The rule for a new password is kestrova-cli's: the same cases as there,
// through the change-password page and the new-file page. The window asks
// before it takes a short one.
void TestGuiFiles::newPasswordRule_data()
{
    AddNewPasswordCases();
}

void TestGuiFiles::newPasswordRule()
{
    QFETCH(QString, password);
    QFETCH(QString, confirmation);
    QFETCH(TFormatKind, kind);
    QFETCH(TNewPasswordCheck, check);

    const bool strong = kind == TFormatKind::Strong;
    QList<int> notices; // of either page
    switch (check) {
    case TNewPasswordCheck::BothEmpty:
        notices = {26};
        break;
    case TNewPasswordCheck::Differ:
        notices = {27};
        break;
    case TNewPasswordCheck::TooLong:
        notices = {strong ? TooLongStrongNotice : TooLongNotice};
        break;
    case TNewPasswordCheck::Short:
    case TNewPasswordCheck::Ok:
        break;
    }
    const bool taken = notices.isEmpty();
    const QStringList asked = check == TNewPasswordCheck::Short ? QStringList{Msg(28)} : QStringList{};

    TVaultWindow f;
    const QString path = f.Path(QStringLiteral("Vault.kvf"));
    f.StartActive();
    f.OpenSample(path, PasswordA);
    f.Activate(QStringLiteral("Item32"));
    // The compatible file open here becomes strong with the new password.
    f.Find<QCheckBox>(QStringLiteral("StrongCheck"))->setChecked(strong);
    TypeText(f.Edit(QStringLiteral("Password21")), password);
    TypeText(f.Edit(QStringLiteral("Password22")), confirmation);
    f.platform.Replies.enqueue(TReply::Yes);
    f.Activate(QStringLiteral("SpeedButton19"));
    QCOMPARE(f.platform.Questions, asked);
    QCOMPARE(f.platform.Notices, taken ? Msgs({30}) : Msgs(notices));
    QVERIFY(Opens(path, taken ? password : PasswordA));

    f.platform.Questions.clear();
    f.platform.Notices.clear();
    const QString created = f.Path(QStringLiteral("New.kvf"));
    f.platform.Replies.enqueue(TReply::Yes);
    f.Activate(QStringLiteral("Item11"));
    f.Find<QCheckBox>(QStringLiteral("CompatibleCheck"))->setChecked(!strong);
    TypeText(f.Edit(QStringLiteral("Password1")), password);
    TypeText(f.Edit(QStringLiteral("Password2")), confirmation);
    f.platform.Replies.enqueue(TReply::Yes);
    f.platform.SaveFileNames.enqueue(created);
    f.Activate(QStringLiteral("SpeedButton15"));
    QCOMPARE(f.platform.Questions, QStringList{NewFileQuestion} + asked);
    QCOMPARE(f.platform.Notices, Msgs(notices));
    QCOMPARE(QFileInfo::exists(created), taken);
    if (taken)
        QVERIFY(Opens(created, password));
    QVERIFY(f.platform.Errors.isEmpty());
}

// The password typed to open a file may be as long as its format takes: a
// strong file's passphrase of 1024 characters opens, a longer one, or one
// over 64 characters for a compatible file, is refused without a try.
void TestGuiFiles::openPasswordLimits_data()
{
    QTest::addColumn<bool>("strong");
    QTest::addColumn<int>("length");
    QTest::addColumn<QList<int>>("notices"); // none: it opens

    QTest::newRow("compatible, 64") << false << 64 << QList<int>{};
    QTest::newRow("compatible, 65") << false << 65 << QList<int>{TooLongNotice};
    QTest::newRow("strong, 64") << true << 64 << QList<int>{};
    QTest::newRow("strong, 65") << true << 65 << QList<int>{};
    QTest::newRow("strong, 1024") << true << 1024 << QList<int>{};
    QTest::newRow("strong, 1025") << true << 1025 << QList<int>{TooLongStrongNotice};
}

void TestGuiFiles::openPasswordLimits()
{
    QFETCH(bool, strong);
    QFETCH(int, length);
    QFETCH(QList<int>, notices);

    TVaultWindow f;
    const QString path = f.Path(QStringLiteral("Long.kvf"));
    f.StartActive();
    // Its start tells the two passwords apart in the compatible format too.
    const QString password = QString(length - 1, u'ж') + u'1';
    TCont cont = SampleCont();
    SaveFile(cont, TSecret(password), path, StartStamp,
             strong ? TFileFormat::Strong(MinKdfParams) : TFileFormat::Compatible());
    f.OpenThroughWindow(path, password);
    QCOMPARE(f.platform.Notices, Msgs(notices));
    QVERIFY(f.platform.Errors.isEmpty());
    QCOMPARE(f.Session().CurrentFile(), notices.isEmpty() ? path : QString());
    if (notices.isEmpty())
        QCOMPARE(f.Session().CurrentPassword().ToString(), password);
}

// Another program's file is named as what it is, with the way to its data;
// anything else that is no container is said to be none, and a container
// under another password still gets message 25.
void TestGuiFiles::openForeignFile_data()
{
    AddForeignFileCases();
}

void TestGuiFiles::openForeignFile()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, told);

    TVaultWindow f;
    const QString path = f.Path(QStringLiteral("Other.kvf"));
    f.StartActive();
    TCont cont = SampleCont();
    if (content.isEmpty())
        SaveFile(cont, TSecret(PasswordA), path, StartStamp, TFileFormat::Compatible());
    else
        WriteBytes(path, content);
    f.OpenThroughWindow(path, ForeignFilePassword);
    QCOMPARE(f.platform.Notices, QStringList{told.arg(path, QStringLiteral("File \u2192 Import\u2026"))});
    QVERIFY(f.platform.Errors.isEmpty());
    QVERIFY(f.Session().CurrentFile().isEmpty());
}

void TestGuiFiles::newFileQuestion_data()
{
    QTest::addColumn<TReply>("reply");
    QTest::newRow("No") << TReply::No;
    QTest::newRow("box closed") << TReply::NoAnswer;
    QTest::newRow("Yes") << TReply::Yes;
}

void TestGuiFiles::newFileQuestion()
{
    QFETCH(TReply, reply);

    TVaultWindow f;
    const QString path = f.Path(QStringLiteral("Vault.kvf"));
    TMainForm &form = f.StartActive();
    f.OpenSample(path, PasswordA);
    // Both group trees stand, showing the container.
    form.BuildAllPages();
    TSession &state = form.Session();
    // A change not yet saved: only the closing save would write it.
    state.Vault().AppendGroup(
        TGroup{GetGroupId(state.Cont()), RootGroupId, QStringLiteral("Unsaved"), QString(), false});
    const TCont changed = state.Cont();
    const QByteArray bytes = ReadBytes(path);
    const QString configBefore = f.ReadConfig();

    f.platform.Replies.enqueue(reply);
    f.Activate(QStringLiteral("Item11"));

    // The caption keeps the file's name in every case, as do the menus.
    QCOMPARE(form.windowTitle(), Caption(path));
    QVERIFY(f.ContainerMenus());
    if (reply != TReply::Yes) {
        QCOMPARE(state.Cont(), changed);
        QCOMPARE(state.CurrentFile(), path);
        QCOMPARE(state.CurrentPassword().ToString(), PasswordA);
        QCOMPARE(f.Page(), QStringLiteral("List"));
        f.Close();
        QCOMPARE(ReadCont(path, PasswordA), changed);
        return;
    }
    QCOMPARE(f.Page(), QStringLiteral("NewFile"));
    QVERIFY(state.CurrentFile().isEmpty());
    QVERIFY(state.CurrentPassword().IsEmpty());
    // A create whose dialog is cancelled leaves no password behind either.
    f.TypeInto(QStringLiteral("Password1"), PasswordB);
    f.TypeInto(QStringLiteral("Password2"), PasswordB);
    f.platform.SaveFileNames.enqueue(QString());
    f.Activate(QStringLiteral("SpeedButton15"));
    QVERIFY(state.CurrentFile().isEmpty());
    QVERIFY(state.CurrentPassword().IsEmpty());
    // Nothing of the old container stays in the list or the trees: a stale
    // row would open an empty profile and save into the new container.
    for (const char *name : {"TreeView1", "TreeView3"}) {
        auto *tree = f.Find<QTreeWidget>(QLatin1StringView(name));
        QVERIFY(tree);
        QCOMPARE(tree->topLevelItemCount(), 1);
        QCOMPARE(tree->topLevelItem(0)->childCount(), 0);
    }
    QCOMPARE(f.Find<QAbstractItemView>(QStringLiteral("AccountGrid"))->model()->rowCount(), 0);
    // No file yet, so no password to change: said so, and nothing changes.
    f.Activate(QStringLiteral("Item32"));
    f.TypeInto(QStringLiteral("Password21"), PasswordNew);
    f.TypeInto(QStringLiteral("Password22"), PasswordNew);
    f.Activate(QStringLiteral("SpeedButton19"));
    QCOMPARE(f.platform.Notices, Msgs({NoFileNotice}));
    QVERIFY(f.Edit(QStringLiteral("Password21"))->text().isEmpty());
    QVERIFY(state.CurrentFile().isEmpty());
    QVERIFY(state.CurrentPassword().IsEmpty());
    f.Activate(QStringLiteral("Item13"));
    // The forgotten container is not written, neither by Save File nor at close.
    f.Close();
    QCOMPARE(ReadBytes(path), bytes);
    QCOMPARE(f.ReadConfig(), configBefore);
    // The lock file of the container stays beside it: it is never deleted.
    QCOMPARE(FilesIn(f.dir.path()), (QStringList{QStringLiteral("Vault.kvf"), QStringLiteral("Vault.kvf.lock"),
                                                 QStringLiteral("config.ini")}));
}

void TestGuiFiles::samples_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("wrongPassword");
    QTest::addColumn<QString>("root"); // name of the root group, the title after the open

    QFile manifestFile(QStringLiteral(KESTROVA_VECTORS_DIR "/manifest.json"));
    QVERIFY(manifestFile.open(QIODevice::ReadOnly));
    const QJsonArray cases = QJsonDocument::fromJson(manifestFile.readAll()).object().value("cases").toArray();
    const QHash<QString, QString> roots = {{QStringLiteral("ascii_example"), QStringLiteral("All groups")},
                                           {QStringLiteral("cyrillic_password"), QStringLiteral("Все группы")},
                                           {QStringLiteral("alt_base40_example"), QStringLiteral("All groups")}};
    for (const QJsonValue &value : cases) {
        const QJsonObject c = value.toObject();
        const QString name = c.value("name").toString();
        if (!roots.contains(name))
            continue; // the empty text is a damaged file (openAnotherFile)
        QTest::newRow(qPrintable(name)) << c.value("file").toString() << c.value("password").toString()
                                        << c.value("wrong_password").toString() << roots.value(name);
    }
}

void TestGuiFiles::samples()
{
    QFETCH(QString, file);
    QFETCH(QString, password);
    QFETCH(QString, wrongPassword);
    QFETCH(QString, root);

    // A copy: the closing save writes it again.
    TVaultWindow f;
    const QString path = f.Path(file);
    QVERIFY(QFile::copy(QStringLiteral(KESTROVA_VECTORS_DIR "/") + file, path));
    QVERIFY(QFile::setPermissions(path, OwnerOnly));
    const TCont expected = ReadCont(path, password);
    QVERIFY(!expected.Group.isEmpty());

    TMainForm &form = f.StartActive();
    f.OpenThroughWindow(path, wrongPassword);
    QCOMPARE(f.platform.Notices, Msgs({25}));
    f.TypeInto(QStringLiteral("Password"), password);
    f.Activate(QStringLiteral("SpeedButton14"));
    QCOMPARE(f.platform.Notices, Msgs({25}));
    QVERIFY(f.platform.Errors.isEmpty());
    QCOMPARE(form.Session().Cont(), expected);
    QCOMPARE(form.windowTitle(), Caption(path));
    QCOMPARE(f.Page(), QStringLiteral("List"));
    QCOMPARE(f.Title(), root);
    f.Close();
    QCOMPARE(ReadCont(path, password), expected);
}

void TestGuiFiles::exportText_data()
{
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QString>("text");

    // Array order; "Old" is deleted and its field entry is not listed under anyone.
    const QString en = QStringLiteral("Group\tWork / Mail\nAccount\tBank\nLogin\tanna\nPIN\t1\u00A02\n\n"
                                      "Group\t\nAccount\tLoose\nАдрес\tулица\n\n"
                                      "Group\tAll groups\nAccount\tEmpty\n\n");
    QString ru = en;
    ru.replace(QStringLiteral("Group\t"), QStringLiteral("Группа\t"));
    ru.replace(QStringLiteral("Account\t"), QStringLiteral("Профиль\t"));
    QTest::newRow("en") << "en" << en;
    QTest::newRow("ru") << "ru" << ru;
}

void TestGuiFiles::exportText()
{
    QFETCH(QString, lang);
    QFETCH(QString, text);

    TVaultWindow f;
    const QString path = f.Path(QStringLiteral("Vault.kvf"));
    TMainForm &form = f.StartActive(QStringLiteral("[Interface]\nLanguage=") + lang + u'\n');
    f.OpenSample(path, PasswordA);
    const TCont before = form.Session().Cont();
    const QByteArray bytes = ReadBytes(path);

    // The export asks before it shows the passwords.
    f.platform.Replies.enqueue(TReply::Yes);
    f.Activate(QStringLiteral("Item14"));

    QCOMPARE(f.Page(), QStringLiteral("System"));
    QCOMPARE(f.Title(), lang == u"en" ? QStringLiteral("Exporting data to text file")
                                      : QStringLiteral("Экспорт данных в текстовый файл"));
    QVERIFY(!f.Find<QToolButton>(QStringLiteral("TitleImage"))->isVisible());
    auto *memo = f.Find<QPlainTextEdit>(QStringLiteral("Memo1"));
    QString shown = memo->document()->toRawText();
    shown.replace(QChar::ParagraphSeparator, u'\n');
    QCOMPARE(shown, text);
    QVERIFY(QFontInfo(memo->font()).fixedPitch());
    // Consolas where installed, else an installed monospaced stand-in.
    QVERIFY(QFontDatabase::families().contains(memo->font().families().constFirst()));
    // The export changes neither the container nor its file.
    QCOMPARE(form.Session().Cont(), before);
    QCOMPARE(ReadBytes(path), bytes);

    // Switching the language leaves the text as it is; a new export takes the new words.
    form.SetLang(lang == u"en" ? QStringLiteral("ru") : QStringLiteral("en"));
    QCOMPARE(memo->document()->toRawText().replace(QChar::ParagraphSeparator, u'\n'), text);
    f.platform.Replies.enqueue(TReply::Yes);
    f.Activate(QStringLiteral("Item14"));
    QVERIFY(memo->toPlainText().startsWith(lang == u"en" ? QStringLiteral("Группа\t") : QStringLiteral("Group\t")));
}

void TestGuiFiles::exportAsksFirst_data()
{
    QTest::addColumn<QString>("lang");
    QTest::addColumn<TReply>("reply");
    QTest::addColumn<bool>("shownBefore"); // an export was shown and left before

    for (const char *lang : {"en", "ru"}) {
        QTest::addRow("%s, Yes", lang) << lang << TReply::Yes << false;
        QTest::addRow("%s, No", lang) << lang << TReply::No << false;
        QTest::addRow("%s, box closed", lang) << lang << TReply::NoAnswer << false;
        QTest::addRow("%s, No after an export", lang) << lang << TReply::No << true;
    }
}

void TestGuiFiles::exportAsksFirst()
{
    QFETCH(QString, lang);
    QFETCH(TReply, reply);
    QFETCH(bool, shownBefore);

    TVaultWindow f;
    const QString path = f.Path(QStringLiteral("Vault.kvf"));
    f.StartActive(QStringLiteral("[Interface]\nLanguage=") + lang + u'\n');
    f.OpenSample(path, PasswordA);
    auto *memo = f.Find<QPlainTextEdit>(QStringLiteral("Memo1"));
    if (shownBefore) {
        f.platform.Replies.enqueue(TReply::Yes);
        f.Activate(QStringLiteral("Item14"));
        QVERIFY(memo->toPlainText().contains(u"anna"));
        f.Activate(QStringLiteral("AccListMainButton"));
        f.platform.Questions.clear();
    }
    const QString pageBefore = f.Page();
    const QString titleBefore = f.Title();

    f.platform.Replies.enqueue(reply);
    f.Activate(QStringLiteral("Item14"));

    QCOMPARE(f.platform.Questions,
             QStringList{lang == u"en" ? QStringLiteral("The export shows every password in plain text. Show it?")
                                       : QStringLiteral("Экспорт покажет все пароли открытым текстом. Показать его?")});
    if (reply == TReply::Yes) {
        QCOMPARE(f.Page(), QStringLiteral("System"));
        QVERIFY(memo->toPlainText().contains(u"anna"));
        return;
    }
    // A refusal shows nothing and keeps nothing of an earlier export.
    QCOMPARE(f.Page(), pageBefore);
    QCOMPARE(f.Title(), titleBefore);
    QCOMPARE(memo->toPlainText(), QString());
}

void TestGuiFiles::exportSave_data()
{
    QTest::addColumn<TReply>("reply");   // to message 29
    QTest::addColumn<QString>("saveAs"); // empty: the dialog is cancelled
    QTest::addColumn<int>("oldMode");    // permissions of a file already there; 0: none
    QTest::addColumn<bool>("written");

    QTest::newRow("new file") << TReply::Yes << "Passwords.txt" << 0 << true;
    QTest::newRow("over a file others can read") << TReply::Yes << "Passwords.txt" << 0644 << true;
    QTest::newRow("No") << TReply::No << "Passwords.txt" << 0 << false;
    QTest::newRow("box closed") << TReply::NoAnswer << "Passwords.txt" << 0 << false;
    QTest::newRow("dialog cancelled") << TReply::Yes << "" << 0 << false;
}

void TestGuiFiles::exportSave()
{
    QFETCH(TReply, reply);
    QFETCH(QString, saveAs);
    QFETCH(int, oldMode);
    QFETCH(bool, written);

    TVaultWindow f;
    const QString path = f.Path(QStringLiteral("Vault.kvf"));
    const QString exportPath = f.Path(QStringLiteral("Passwords.txt"));
    f.StartActive();
    f.OpenSample(path, PasswordA);
    QByteArray oldBytes;
    if (oldMode) {
        oldBytes = QByteArray(5000, 'o');
        WriteBytes(exportPath, oldBytes);
        QVERIFY(QFile::setPermissions(exportPath, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                      QFileDevice::ReadGroup | QFileDevice::ReadOther));
    }

    f.platform.FileDialogs.clear();
    f.platform.Replies.enqueue(TReply::Yes);
    f.Activate(QStringLiteral("Item14"));
    f.platform.Questions.clear();
    // The user edits the text: a line added at the end, the first word replaced.
    auto *memo = f.Find<QPlainTextEdit>(QStringLiteral("Memo1"));
    memo->setFocus();
    memo->moveCursor(QTextCursor::End);
    QTest::keyClicks(memo, QStringLiteral("Extra\tline"));
    QTest::keyClick(memo, Qt::Key_Return);
    TypeText(memo, QStringLiteral("Ещё"));
    memo->moveCursor(QTextCursor::Start);
    memo->moveCursor(QTextCursor::EndOfWord, QTextCursor::KeepAnchor);
    TypeText(memo, QStringLiteral("Gruppe"));

    f.platform.Replies.enqueue(reply);
    f.platform.SaveFileNames.enqueue(saveAs.isEmpty() ? QString() : f.Path(saveAs));
    f.Activate(QStringLiteral("SpeedButton16"));

    QCOMPARE(f.platform.Questions, QStringList{Msg(29)});
    QCOMPARE(f.platform.FileDialogs.size(), reply == TReply::Yes ? 1 : 0);
    if (reply == TReply::Yes) {
        const TScriptedPlatform::TFileDialog &d = f.platform.FileDialogs.constFirst();
        QVERIFY(d.Save);
        QCOMPARE(d.Filter, QStringLiteral("Text file (*.txt)"));
        QCOMPARE(d.InitialName, QStringLiteral("Passwords.txt"));
        QCOMPARE(d.DefaultSuffix, QStringLiteral("txt"));
    }
    QVERIFY(f.platform.Errors.isEmpty());
    QVERIFY(f.platform.Notices.isEmpty());
    if (!written) {
        QCOMPARE(QFile::exists(exportPath), oldMode != 0);
        return;
    }
    const QByteArray expected = QStringLiteral("Gruppe\tWork / Mail\r\nAccount\tBank\r\nLogin\tanna\r\n"
                                               "PIN\t1\u00A02\r\n\r\n"
                                               "Group\t\r\nAccount\tLoose\r\nАдрес\tулица\r\n\r\n"
                                               "Group\tAll groups\r\nAccount\tEmpty\r\n\r\nExtra\tline\r\nЕщё\r\n")
                                    .toUtf8();
    QCOMPARE(ReadBytes(exportPath), expected);
    QVERIFY(!expected.startsWith("\xEF\xBB\xBF"));
    QCOMPARE(DiskBits(exportPath), OwnerOnly);
    // The memo keeps its text; saving again writes the same.
    f.platform.Replies.enqueue(TReply::Yes);
    f.platform.SaveFileNames.enqueue(exportPath);
    f.Activate(QStringLiteral("SpeedButton16"));
    QCOMPARE(ReadBytes(exportPath), expected);
}

void TestGuiFiles::readOnlyFolder_data()
{
    QTest::addColumn<QString>("action");
    QTest::newRow("Save File") << "Save File";
    QTest::newRow("closing save") << "close";
    QTest::newRow("change password") << "re-key";
    QTest::newRow("create") << "create";
    QTest::newRow("export") << "export";
}

void TestGuiFiles::readOnlyFolder()
{
    QFETCH(QString, action);

    TVaultWindow f;
    const QString folder = f.Path(QStringLiteral("locked"));
    QVERIFY(QDir().mkpath(folder));
    const QString path = folder + QStringLiteral("/Vault.kvf");
    TMainForm &form = f.StartActive();
    f.OpenSample(path, PasswordA);
    TSession &state = form.Session();
    state.Vault().AppendGroup(
        TGroup{GetGroupId(state.Cont()), RootGroupId, QStringLiteral("Unsaved"), QString(), false});
    const TCont changed = state.Cont();
    const QByteArray bytes = ReadBytes(path);

    if (action == u"create") {
        f.platform.Replies.enqueue(TReply::Yes);
        f.Activate(QStringLiteral("Item11"));
        f.TypeInto(QStringLiteral("Password1"), PasswordB);
        f.TypeInto(QStringLiteral("Password2"), PasswordB);
    } else if (action == u"re-key") {
        f.Activate(QStringLiteral("Item32"));
        f.TypeInto(QStringLiteral("Password21"), PasswordNew);
        f.TypeInto(QStringLiteral("Password22"), PasswordNew);
    } else if (action == u"export") {
        f.platform.Replies.enqueue(TReply::Yes);
        f.Activate(QStringLiteral("Item14"));
    }
    const QString configBefore = f.ReadConfig();
    const QString titleBefore = form.windowTitle();
    const QString pageBefore = f.Page();
    const QStringList filesBefore = FilesIn(folder);

    QString target = path;
    {
        TReadOnlyFolder locked(folder);
        if (!locked.Available())
            QSKIP("this file system cannot make a folder unwritable");
        if (action == u"Save File") {
            f.Activate(QStringLiteral("Item13"));
        } else if (action == u"close") {
            form.close();
        } else if (action == u"re-key") {
            f.Activate(QStringLiteral("SpeedButton19"));
        } else if (action == u"create") {
            target = folder + QStringLiteral("/New.kvf");
            f.platform.SaveFileNames.enqueue(target);
            f.Activate(QStringLiteral("SpeedButton15"));
        } else if (action == u"export") {
            target = folder + QStringLiteral("/Passwords.txt");
            f.platform.Replies.enqueue(TReply::Yes);
            f.platform.SaveFileNames.enqueue(target);
            f.Activate(QStringLiteral("SpeedButton16"));
        }
        QCOMPARE(FilesIn(folder), filesBefore);
    }

    // The error's own text, naming the file; no message of the action itself.
    QCOMPARE(f.platform.Errors.size(), 1);
    QVERIFY2(f.platform.Errors.constFirst().contains(target), qPrintable(f.platform.Errors.constFirst()));
    QVERIFY(f.platform.Notices.isEmpty());
    // The file on disk and the last path are as they were.
    QCOMPARE(ReadBytes(path), bytes);
    QCOMPARE(f.ReadConfig(), configBefore);
    QCOMPARE(form.windowTitle(), titleBefore);
    // A failed closing save leaves the window open, like every other failed save.
    QVERIFY(form.isVisible());
    QCOMPARE(f.Page(), pageBefore);

    if (action == u"create") {
        // Nothing of the new container became current.
        QVERIFY(state.CurrentFile().isEmpty());
        QVERIFY(state.CurrentPassword().IsEmpty());
        return;
    }
    // The change stays in memory, under the old file and password; the next
    // save that can write it does.
    QCOMPARE(state.Cont(), changed);
    QCOMPARE(state.CurrentFile(), path);
    QCOMPARE(state.CurrentPassword().ToString(), PasswordA);
    if (action == u"export")
        QVERIFY(f.Find<QPlainTextEdit>(QStringLiteral("Memo1"))->document()->toRawText().contains(u"Bank"));
    f.Close();
    QCOMPARE(ReadCont(path, PasswordA), changed);
}


void TestGuiFiles::laterStartOffersTheFile_data()
{
    QTest::addColumn<QString>("before"); // start: nothing open; list: A open; editor: a profile of A being edited
    QTest::addColumn<bool>("withFile");  // the later start names B.kvf
    QTest::addColumn<QString>("page");   // the page afterwards

    QTest::newRow("nothing open yet") << "start" << true << "OpenFile";
    QTest::newRow("a container open") << "list" << true << "OpenFile";
    QTest::newRow("a profile being edited") << "editor" << true << "Edit";
    QTest::newRow("no file named") << "list" << false << "List";
}

void TestGuiFiles::laterStartOffersTheFile()
{
    QFETCH(QString, before);
    QFETCH(bool, withFile);
    QFETCH(QString, page);

    TVaultWindow f;
    const QString pathA = f.Path(QStringLiteral("A.kvf"));
    const QString pathB = f.Path(QStringLiteral("B.kvf"));
    TCont b = OtherCont();
    SaveFile(b, TSecret(PasswordB), pathB, StartStamp, TFileFormat::Compatible());
    TMainForm &form = f.StartActive();
    if (before != u"start")
        f.OpenSample(pathA, PasswordA);
    const QString typed = QStringLiteral("half-typed name");
    if (before == u"editor") {
        f.Session().SetCurAccountId(f.Session().Cont().Account.constFirst().Id);
        f.Activate(QStringLiteral("Item22"));
        f.Edit(QStringLiteral("EditText0"))->clear();
        f.TypeInto(QStringLiteral("EditText0"), typed);
    }
    const QString openBefore = f.Session().CurrentFile();

    // As the running program hears it: a path relative to nothing, made absolute by the later start.
    form.OfferFile(withFile ? pathB : QString());

    QCOMPARE(f.Page(), page);
    QCOMPARE(f.Session().CurrentFile(), openBefore); // offered, not opened
    if (before == u"editor")
        QCOMPARE(f.Edit(QStringLiteral("EditText0"))->text(), typed);
    if (page != u"OpenFile")
        return;
    QCOMPARE(f.Edit(QStringLiteral("FileNameEdit"))->text(), QStringLiteral("B.kvf"));
    QTRY_VERIFY(f.Edit(QStringLiteral("Password"))->hasFocus());
    f.TypeInto(QStringLiteral("Password"), PasswordB);
    f.Activate(QStringLiteral("SpeedButton14"));
    QCOMPARE(f.Session().CurrentFile(), pathB);
    QCOMPARE(f.Session().Cont(), ReadCont(pathB, PasswordB));
}

// A new vault is strong unless the compatible format is chosen on the page;
// the choice holds for every later save and is offered afresh each time.
void TestGuiFiles::newFileFormat_data()
{
    QTest::addColumn<bool>("compatible");
    QTest::newRow("strong by default") << false;
    QTest::newRow("compatible chosen") << true;
}

void TestGuiFiles::newFileFormat()
{
    QFETCH(bool, compatible);
    TVaultWindow f;
    f.StartActive();
    const TFileFormat expected = compatible ? TFileFormat::Compatible() : TFileFormat::Strong(MinKdfParams);
    const QString path = f.Path(QStringLiteral("New.kvf"));
    auto *notice = f.Find<QLabel>(QStringLiteral("FormatNotice"));

    f.CreateThroughWindow(path, PasswordA, compatible);
    QCOMPARE(FormatOnDisk(path), std::optional(expected));
    QCOMPARE(f.Session().CurrentFormat(), expected);
    QCOMPARE(notice->isVisible(), compatible);

    // A change is saved in the same format, never converted silently.
    f.Session().Vault().AppendGroup(TGroup{2, 1, QStringLiteral("Mail"), QString(), false});
    f.Activate(QStringLiteral("Item13"));
    QCOMPARE(FormatOnDisk(path), std::optional(expected));
    QCOMPARE(ReadCont(path, PasswordA).Group.size(), 2);

    f.platform.Replies.enqueue(TReply::Yes);
    f.Activate(QStringLiteral("Item11"));
    QVERIFY(!f.Find<QCheckBox>(QStringLiteral("CompatibleCheck"))->isChecked());
    QVERIFY(!notice->isVisible());
    QVERIFY(f.platform.Errors.isEmpty());
}

// The notice line and the offer to convert stand exactly while a compatible
// file is open.
void TestGuiFiles::noticeFollowsTheOpenFile()
{
    TVaultWindow f;
    f.StartActive();
    auto *notice = f.Find<QLabel>(QStringLiteral("FormatNotice"));
    auto *offer = f.Find<QCheckBox>(QStringLiteral("StrongCheck"));
    const auto offered = [&] {
        f.Activate(QStringLiteral("Item32"));
        return offer->isVisible();
    };
    QVERIFY(!notice->isVisible());

    const QString old = f.Path(QStringLiteral("Old.kvf"));
    const QString strong = f.Path(QStringLiteral("Strong.kvf"));
    f.OpenSample(old, PasswordA);
    QVERIFY(notice->isVisible());
    QVERIFY(offered());
    f.Activate(QStringLiteral("StrongCheck"));
    QVERIFY(offer->isChecked());
    // The offer is made afresh for every file opened: a tick given before
    // never converts the file opened next.
    f.OpenThroughWindow(old, PasswordA);
    QVERIFY(offered());
    QVERIFY(!offer->isChecked());

    f.OpenSample(strong, PasswordB, SampleCont(), TFileFormat::Strong(MinKdfParams));
    QVERIFY(!notice->isVisible());
    QVERIFY(!offered());
    QCOMPARE(f.Session().CurrentFormat(), TFileFormat::Strong(MinKdfParams));

    // A wrong password keeps the open file's notice as it is.
    f.OpenThroughWindow(old, PasswordB);
    QCOMPARE(f.platform.Notices, Msgs({25}));
    QVERIFY(!notice->isVisible());

    f.OpenThroughWindow(old, PasswordA);
    QVERIFY(notice->isVisible());
    f.platform.Replies.enqueue(TReply::Yes);
    f.Activate(QStringLiteral("Item11"));
    QVERIFY(!notice->isVisible());
    QVERIFY(f.platform.Errors.isEmpty());
}

// Re-keying keeps the format unless a compatible file is converted on the
// page. Converted files get the cost of new ones; a strong file gets it too,
// unless its own is dearer.
void TestGuiFiles::convertOnPasswordPage_data()
{
    QTest::addColumn<TFileFormat>("before");
    QTest::addColumn<bool>("convert");
    QTest::addColumn<TFileFormat>("after");

    const TKdfParams newFiles{2, 16 * KiB};
    QTest::newRow("compatible, converted") << TFileFormat::Compatible() << true << TFileFormat::Strong(newFiles);
    QTest::newRow("compatible, kept") << TFileFormat::Compatible() << false << TFileFormat::Compatible();
    QTest::newRow("strong, cheaper, raised")
        << TFileFormat::Strong(MinKdfParams) << false << TFileFormat::Strong(newFiles);
    const TKdfParams dearer{3, 32 * KiB};
    QTest::newRow("strong, dearer, kept") << TFileFormat::Strong(dearer) << false << TFileFormat::Strong(dearer);
}

void TestGuiFiles::convertOnPasswordPage()
{
    QFETCH(TFileFormat, before);
    QFETCH(bool, convert);
    QFETCH(TFileFormat, after);

    TVaultWindow f;
    f.StartActive();
    f.Session().SetNewFileKdf(TKdfParams{2, 16 * KiB});
    const QString path = f.Path(QStringLiteral("Vault.kvf"));
    f.OpenSample(path, PasswordA, SampleCont(), before);
    const QByteArray bytesBefore = ReadBytes(path);

    f.Activate(QStringLiteral("Item32"));
    if (convert)
        f.Activate(QStringLiteral("StrongCheck"));
    f.TypeInto(QStringLiteral("Password21"), PasswordNew);
    f.TypeInto(QStringLiteral("Password22"), PasswordNew);
    f.Activate(QStringLiteral("SpeedButton19"));
    QCOMPARE(f.platform.Notices, Msgs({30}));

    QCOMPARE(FormatOnDisk(path), std::optional(after));
    QCOMPARE(f.Session().CurrentFormat(), after);
    QVERIFY(!Opens(path, PasswordA));
    QCOMPARE(ReadCont(path, PasswordNew), f.Session().Cont());
    if (after.IsStrong() && before.IsStrong()) // a fresh salt on re-key
        QVERIFY(ReadStrongHeader(ReadBytes(path)).Salt != ReadStrongHeader(bytesBefore).Salt);
    QCOMPARE(f.Find<QLabel>(QStringLiteral("FormatNotice"))->isVisible(), !after.IsStrong());
    QCOMPARE(f.Find<QCheckBox>(QStringLiteral("StrongCheck"))->isVisible(), !after.IsStrong());

    // The next save keeps what the re-key left.
    f.Activate(QStringLiteral("Item13"));
    QCOMPARE(FormatOnDisk(path), std::optional(after));
    QVERIFY(f.platform.Errors.isEmpty());
}

// The key derivation of an open, a create and a re-key runs off the window's
// thread: while it waits (here on a gate the test opens), the window handles
// its events, the page is busy and takes no second press, and the end of the
// window or a lock drops the key when it comes.
void TestGuiFiles::deriveOffTheWindow_data()
{
    QTest::addColumn<QString>("action"); // open, create, rekey
    QTest::addColumn<QString>("then");   // finish, press again, close, lock
    for (const QString &action : {QStringLiteral("open"), QStringLiteral("create"), QStringLiteral("rekey")}) {
        for (const QString &then : {QStringLiteral("finish"), QStringLiteral("press again"), QStringLiteral("close"),
                                    QStringLiteral("lock")}) {
            // A new container has no file to lock.
            if (action == u"create" && then == u"lock")
                continue;
            QTest::newRow(qPrintable(action + QStringLiteral(", ") + then)) << action << then;
        }
    }
}

void TestGuiFiles::deriveOffTheWindow()
{
    QFETCH(QString, action);
    QFETCH(QString, then);
    TVaultWindow f;
    const QString path = f.Path(QStringLiteral("Gate.kvf"));
    const QString other = f.Path(QStringLiteral("Open.kvf"));
    f.StartActive();
    // The rekey and the lock need a file open first.
    if (action != u"create")
        f.OpenSample(other, PasswordA, SampleCont(), TFileFormat::Strong(MinKdfParams));
    if (action == u"open") {
        TCont cont = OtherCont();
        SaveFile(cont, TSecret(PasswordB), path, StartStamp, TFileFormat::Strong(MinKdfParams));
    }

    auto gate = std::make_shared<QSemaphore>();
    // A failed check must not leave the pool's thread waiting for ever.
    const std::shared_ptr<void> opened(nullptr, [gate](void *) { gate->release(8); });
    auto derivations = std::make_shared<std::atomic<int>>(0);
    f.Session().KeyWorker().SetDerive([gate, derivations](const TSecret &password, const TStrongHeader &header) {
        ++*derivations;
        gate->acquire();
        return TStrongKey::Derive(password, header);
    });

    QString button;
    QString busyText;
    if (action == u"open") {
        f.Activate(QStringLiteral("Item12"));
        f.platform.OpenFileNames.enqueue(path);
        f.Activate(QStringLiteral("SpeedButton8"));
        f.TypeInto(QStringLiteral("Password"), PasswordB);
        button = QStringLiteral("SpeedButton14");
        busyText = QStringLiteral("Opening…");
    } else if (action == u"create") {
        f.platform.Replies.enqueue(TReply::Yes);
        f.Activate(QStringLiteral("Item11"));
        f.TypeInto(QStringLiteral("Password1"), PasswordB);
        f.TypeInto(QStringLiteral("Password2"), PasswordB);
        f.platform.SaveFileNames.enqueue(path);
        button = QStringLiteral("SpeedButton15");
        busyText = QStringLiteral("Encrypting…");
    } else {
        f.Activate(QStringLiteral("Item32"));
        f.TypeInto(QStringLiteral("Password21"), PasswordB);
        f.TypeInto(QStringLiteral("Password22"), PasswordB);
        button = QStringLiteral("SpeedButton19");
        busyText = QStringLiteral("Encrypting…");
    }
    auto *pressed = f.Find<QPushButton>(button);
    const QString idleText = pressed->text();
    f.Press(button);
    QVERIFY(f.Session().KeyWorker().IsBusy());

    // The window goes on: a timer fires and a repaint is done while the
    // derivation waits.
    bool fired = false;
    QTimer::singleShot(0, f.form.get(), [&fired] { fired = true; });
    QVERIFY(QTest::qWaitFor([&fired] { return fired; }, 5000));
    struct TPaintSeen : QObject
    {
        bool Seen = false;
        bool eventFilter(QObject *, QEvent *event) override
        {
            Seen = Seen || event->type() == QEvent::Paint;
            return false;
        }
    } paints;
    pressed->installEventFilter(&paints);
    pressed->update();
    QVERIFY(QTest::qWaitFor([&paints] { return paints.Seen; }, 5000));
    pressed->removeEventFilter(&paints);
    QVERIFY(QTest::qWaitFor([&derivations] { return derivations->load() == 1; }, 5000));
    QVERIFY(!pressed->isEnabled());
    QCOMPARE(pressed->text(), busyText);
    QVERIFY(f.Session().KeyWorker().IsBusy());

    if (then == u"press again") {
        // Neither a click nor Return in the password box starts another.
        QTest::mouseClick(pressed, Qt::LeftButton, {}, pressed->rect().center());
        const QString box = action == u"open"     ? QStringLiteral("Password")
                            : action == u"create" ? QStringLiteral("Password2")
                                                  : QStringLiteral("Password22");
        QTest::keyClick(f.Edit(box), Qt::Key_Return);
        QTest::qWait(20);
        QCOMPARE(derivations->load(), 1);
        gate->release();
        f.WaitForKey();
        QCOMPARE(derivations->load(), 1);
    } else if (then == u"close") {
        // The window goes while the key is derived; the key comes to nothing.
        f.form.reset();
        gate->release();
        QThreadPool::globalInstance()->waitForDone();
        QCoreApplication::processEvents();
        if (action == u"create")
            QVERIFY(!QFileInfo::exists(path));
        else if (action == u"rekey")
            QVERIFY(Opens(other, PasswordA));
        return;
    } else if (then == u"lock") {
        f.Press(QStringLiteral("LockMenuItem"));
        QVERIFY(!f.Session().KeyWorker().IsBusy());
        gate->release();
        QThreadPool::globalInstance()->waitForDone();
        QCoreApplication::processEvents();
        // Nothing of the dropped derivation is opened or written.
        QVERIFY(!f.Session().HasFile());
        QCOMPARE(f.Page(), QStringLiteral("OpenFile"));
        QVERIFY(Opens(other, PasswordA));
        QVERIFY(f.Find<QPushButton>(QStringLiteral("SpeedButton14"))->isEnabled());
        return;
    } else {
        gate->release();
        f.WaitForKey();
    }
    QVERIFY(pressed->isEnabled());
    QCOMPARE(pressed->text(), idleText);
    if (action == u"rekey") {
        QVERIFY(Opens(other, PasswordB));
        QVERIFY(!Opens(other, PasswordA));
    } else {
        QCOMPARE(f.Session().CurrentFile(), path);
        QVERIFY(Opens(path, PasswordB));
    }
}

// The cost of a new key is calibrated on the key worker's thread, with its
// timer (a fake clock here: a pass takes an eighth of the target), and the
// file is written at the cost picked: on creation, on a conversion and on a
// re-key of a strong file.
void TestGuiFiles::calibratedOffTheWindow_data()
{
    QTest::addColumn<QString>("action"); // create, convert, rekey
    QTest::newRow("create") << QStringLiteral("create");
    QTest::newRow("convert") << QStringLiteral("convert");
    QTest::newRow("rekey") << QStringLiteral("rekey");
}

void TestGuiFiles::calibratedOffTheWindow()
{
    QFETCH(QString, action);
    TVaultWindow f;
    f.StartActive();
    const QString path = f.Path(QStringLiteral("Calibrated.kvf"));
    f.Session().SetNewFileKdf(TKdfRange{MinKdfParams, 12});
    QList<TKdfParams> timed;
    QList<QThread *> threads;
    f.Session().KeyWorker().SetTimer([&](const TKdfParams &params) {
        timed.append(params);
        threads.append(QThread::currentThread());
        return KdfTargetSeconds / 8 * params.OpsLimit;
    });

    if (action == u"create") {
        f.Activate(QStringLiteral("Item11"));
        f.TypeInto(QStringLiteral("Password1"), PasswordB);
        f.TypeInto(QStringLiteral("Password2"), PasswordB);
        f.platform.SaveFileNames.enqueue(path);
        f.Activate(QStringLiteral("SpeedButton15"));
    } else {
        f.OpenSample(path, PasswordA, SampleCont(),
                     action == u"convert" ? TFileFormat::Compatible() : TFileFormat::Strong(MinKdfParams));
        f.Activate(QStringLiteral("Item32"));
        if (action == u"convert")
            f.Activate(QStringLiteral("StrongCheck"));
        f.TypeInto(QStringLiteral("Password21"), PasswordB);
        f.TypeInto(QStringLiteral("Password22"), PasswordB);
        f.Activate(QStringLiteral("SpeedButton19"));
    }
    QVERIFY(f.platform.Errors.isEmpty());

    const TFileFormat calibrated = TFileFormat::Strong(TKdfParams{8, MinKdfParams.MemLimit, MinKdfParams.Lanes});
    QCOMPARE(timed, QList<TKdfParams>{MinKdfParams});
    QVERIFY(threads.constFirst() != QThread::currentThread());
    QCOMPARE(FormatOnDisk(path), std::optional(calibrated));
    QCOMPARE(f.Session().CurrentFormat(), calibrated);
    QVERIFY(Opens(path, PasswordB));
}

QTEST_MAIN(TestGuiFiles)
#include "tst_gui_files.moc"
