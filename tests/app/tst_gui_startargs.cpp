// SPDX-License-Identifier: GPL-3.0-or-later
// The program's command line: what ParseStartArgs makes of it, and the built
// program answering --help and --version without a display, before it takes
// the instance lock or writes config.ini.
#include "app/StartArgs.h"

#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTest>

using TAction = TStartArgs::TAction;
// Lets QVariant hold the enum, which QTest needs for the "action" column and for the QFETCH in
// parse(). The macro has to stand at namespace scope and ahead of the first use of the type as a
// metatype.
Q_DECLARE_METATYPE(TStartArgs::TAction)

class TestStartArgs : public QObject
{
    Q_OBJECT

private slots:
    void parse_data();
    void parse();
    void answersWithoutDisplay_data();
    void answersWithoutDisplay();
};

// Rows leave out the program's own name, which parse() puts in front. The "file" column is empty
// for Help, Version and Usage even where a file was given, as in "help beside a file".
void TestStartArgs::parse_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<TAction>("action");
    QTest::addColumn<QString>("file");

    QTest::newRow("nothing") << QStringList{} << TAction::Run << "";
    QTest::newRow("file") << QStringList{"/home/u/Passwords.kvf"} << TAction::Run << "/home/u/Passwords.kvf";
    QTest::newRow("relative file") << QStringList{"a b.kvf"} << TAction::Run << "a b.kvf";
    // After "--" nothing counts as an option any more, so "--help" is a file name here and the
    // action stays Run.
    QTest::newRow("file after --") << QStringList{"--", "--help"} << TAction::Run << "--help";
    QTest::newRow("--help") << QStringList{"--help"} << TAction::Help << "";
    QTest::newRow("-h") << QStringList{"-h"} << TAction::Help << "";
    QTest::newRow("help beside a file") << QStringList{"x.kvf", "--help"} << TAction::Help << "";
    // Help outranks the mistake: --frobnicate alone gives Usage further down, but with -h beside
    // it the answer is Help and no error.
    QTest::newRow("help beside a wrong option") << QStringList{"--frobnicate", "-h"} << TAction::Help << "";
    QTest::newRow("--version") << QStringList{"--version"} << TAction::Version << "";
    QTest::newRow("-v") << QStringList{"-v"} << TAction::Version << "";
    // "offscreen" has to be taken as the value of -platform. Counted as a file it would make two
    // with x.kvf, and the action would be Usage.
    QTest::newRow("Qt's -platform") << QStringList{"-platform", "offscreen", "x.kvf"} << TAction::Run << "x.kvf";
    QTest::newRow("Qt's --style=") << QStringList{"--style=Fusion"} << TAction::Run << "";
    QTest::newRow("Qt's -reverse") << QStringList{"-reverse"} << TAction::Run << "";
    QTest::newRow("unknown option") << QStringList{"--frobnicate"} << TAction::Usage << "";
    QTest::newRow("value for a flag") << QStringList{"-reverse=yes"} << TAction::Usage << "";
    QTest::newRow("two files") << QStringList{"a.kvf", "b.kvf"} << TAction::Usage << "";
    // An empty argument is still an argument: unlike the row "nothing", it is refused as a file
    // name.
    QTest::newRow("empty file name") << QStringList{""} << TAction::Usage << "";
}

void TestStartArgs::parse()
{
    QFETCH(QStringList, args);
    QFETCH(TAction, action);
    QFETCH(QString, file);

    args.prepend(QStringLiteral("/usr/bin/kestrova"));
    const TStartArgs start = ParseStartArgs(args, QStringLiteral("en"));
    QCOMPARE(start.Action, action);
    QCOMPARE(start.File, file);
    // Checks both directions at once: Usage must carry an error text, and Run, Help and Version
    // must not.
    QCOMPARE(start.Error.isEmpty(), action != TAction::Usage);
}

// Status 0 goes with text on standard output, status 2 with text on standard error. "out" and
// "err" hold only the beginning expected of each stream; an empty one means that the stream stays
// empty.
void TestStartArgs::answersWithoutDisplay_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("out");
    QTest::addColumn<QString>("err");

    const QString en = QStringLiteral("C.UTF-8");
    const QString ru = QStringLiteral("ru_RU.UTF-8");
    QTest::newRow("--help") << en << QStringList{"--help"} << 0 << "Usage: kestrova [FILE.kvf]"
                            << "";
    QTest::newRow("--help, Russian") << ru << QStringList{"--help"} << 0 << "Запуск: kestrova [ФАЙЛ.kvf]"
                                     << "";
    QTest::newRow("--version") << en << QStringList{"--version"} << 0 << "kestrova 1.0\n"
                               << "";
    QTest::newRow("wrong option") << en << QStringList{"--frobnicate"} << 2 << ""
                                  << "kestrova: Unknown option 'frobnicate'.";
    // The expected text runs across the blank line, so it also proves that the usage follows the
    // reason.
    QTest::newRow("two files, Russian") << ru << QStringList{"a.kvf", "b.kvf"} << 2 << ""
                                        << "kestrova: Можно указать только один файл контейнера.\n\nЗапуск:";
}

void TestStartArgs::answersWithoutDisplay()
{
    QFETCH(QString, locale);
    QFETCH(QStringList, args);
    QFETCH(int, exitCode);
    QFETCH(QString, out);
    QFETCH(QString, err);

    QTemporaryDir config;
    QTemporaryDir runtime;
    QVERIFY(config.isValid() && runtime.isValid());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Were a window to be made, it would fail here: no display and no platform.
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), config.path());
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    // Qt looks at LANGUAGE before LC_ALL when it picks interface languages, so a value left from
    // the session of whoever runs the tests could turn the Russian rows English, or the other way
    // round.
    env.remove(QStringLiteral("LANGUAGE"));
    env.remove(QStringLiteral("LC_MESSAGES"));
    env.insert(QStringLiteral("LC_ALL"), locale);

    QProcess process;
    process.setProcessEnvironment(env);
    process.start(QStringLiteral(KESTROVA_APP_PATH), args);
    // False both when the program could not be started and when it still runs after 30 seconds.
    QVERIFY(process.waitForFinished(30000));
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    const QString stdOut = QString::fromUtf8(process.readAllStandardOutput());
    const QString stdErr = QString::fromUtf8(process.readAllStandardError());
    QCOMPARE(process.exitCode(), exitCode);
    // Every string starts with an empty one, so startsWith() would accept any output here; silence
    // needs a check of its own.
    if (out.isEmpty())
        QVERIFY2(stdOut.isEmpty(), qPrintable(stdOut));
    else
        QVERIFY2(stdOut.startsWith(out), qPrintable(stdOut));
    if (err.isEmpty())
        QVERIFY2(stdErr.isEmpty(), qPrintable(stdErr));
    else
        QVERIFY2(stdErr.startsWith(err), qPrintable(stdErr));

    // Neither config.ini nor the instance lock was touched.
    const auto entries = QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden;
    // Hidden entries are listed too, so a lock file or folder whose name begins with a dot would
    // be noticed.
    QCOMPARE(QDir(config.path()).entryList(entries), QStringList{});
    QCOMPARE(QDir(runtime.path()).entryList(entries), QStringList{});
}

// The test itself makes only a QCoreApplication and so needs no display either.
QTEST_GUILESS_MAIN(TestStartArgs)
#include "tst_gui_startargs.moc"
