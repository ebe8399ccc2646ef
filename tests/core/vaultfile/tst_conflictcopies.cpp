// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/vaultfile/ConflictCopies.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

// Checks how conflict copies of a vault are recognised, first by name alone and then in a real
// folder. A table of vault name, candidate name and expected verdict feeds a single comparison
// with IsConflictCopyName, so another naming scheme is covered by one more row. The folder test
// fills a temporary directory with entries that should and should not count, then compares the
// whole list from FindConflictCopies, which checks omissions, extras and order at once.
class TestConflictCopies : public QObject
{
    Q_OBJECT

private slots:
    // The names each sync tool gives a conflict copy, and names that only
    // look like one.
    void names_data()
    {
        QTest::addColumn<QString>("vault");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("copy");

        QTest::newRow("syncthing") << "vault.kvf"
                                   << "vault.sync-conflict-20270104-213000-ABCDEF7.kvf" << true;
        QTest::newRow("nextcloud") << "vault.kvf"
                                   << "vault (conflicted copy 2027-01-04 213000).kvf" << true;
        QTest::newRow("dropbox") << "vault.kvf"
                                 << "vault (Ivan's conflicted copy 2027-01-04).kvf" << true;
        // The counter puts a second pair of brackets inside the first, so the name ends in "))"
        // before the suffix.
        QTest::newRow("dropbox, numbered") << "vault.kvf"
                                           << "vault (Ivan Petrov's conflicted copy 2027-01-04 (1)).kvf" << true;
        QTest::newRow("a name with blanks and Cyrillic") << "Мой сейф.kvf"
                                                         << "Мой сейф (conflicted copy 2027-01-04 213000).kvf" << true;
        QTest::newRow("the vault itself") << "vault.kvf"
                                          << "vault.kvf" << false;
        QTest::newRow("another vault's copy") << "vault.kvf"
                                              << "other.sync-conflict-20270104-213000-ABCDEF7.kvf" << false;
        // Both names begin with "vault", so comparing that prefix alone would accept this one; the
        // "2" before the dot makes it another vault.
        QTest::newRow("a name that only starts alike") << "vault.kvf"
                                                       << "vault2.sync-conflict-20270104-213000-ABCDEF7.kvf" << false;
        QTest::newRow("another suffix") << "vault.kvf"
                                        << "vault.sync-conflict-20270104-213000-ABCDEF7.txt" << false;
        QTest::newRow("a backup, not a copy") << "vault.kvf"
                                              << "vault.kvf.1" << false;
        // The id has three characters where the accepted rows have seven.
        QTest::newRow("a short device id") << "vault.kvf"
                                           << "vault.sync-conflict-20270104-213000-ABC.kvf" << false;
        QTest::newRow("no date") << "vault.kvf"
                                 << "vault.sync-conflict-ABCDEF7.kvf" << false;
        QTest::newRow("other words in brackets") << "vault.kvf"
                                                 << "vault (copy).kvf" << false;
        // The vault's name is no pattern: its dots and brackets match only themselves.
        QTest::newRow("a dot in the name is a dot") << "a.b.kvf"
                                                    << "aXb.sync-conflict-20270104-213000-ABCDEF7.kvf" << false;
        // Read as a regular expression, "v(1)" would match "v1" and this genuine copy would be
        // missed.
        QTest::newRow("brackets in the name") << "v(1).kvf"
                                              << "v(1) (conflicted copy 2027-01-04 213000).kvf" << true;
        // The opposite case: as an expression "v.*" would match "vault", so an unescaped name
        // would claim another vault's copy.
        QTest::newRow("a name like a pattern") << "v.*.kvf"
                                               << "vault (conflicted copy 2027-01-04 213000).kvf" << false;
    }
    void names()
    {
        QFETCH(QString, vault);
        QFETCH(QString, name);
        QFETCH(bool, copy);
        QCOMPARE(IsConflictCopyName(vault, name), copy);
    }

    // Only regular files beside the vault count, in the order of their names.
    void foundBeside()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // The files stay empty, since only name and type decide here. A failed open returns false
        // and stops the test at the QVERIFY around the call.
        const auto touch = [&](const QString &name) {
            QFile file(dir.filePath(name));
            return file.open(QIODevice::WriteOnly);
        };
        const QString vault = dir.filePath(QStringLiteral("vault.kvf"));
        QVERIFY(touch(QStringLiteral("vault.kvf")));
        QVERIFY(touch(QStringLiteral("vault.sync-conflict-20270104-213000-ABCDEF7.kvf")));
        QVERIFY(touch(QStringLiteral("vault (conflicted copy 2027-01-04 213000).kvf")));
        QVERIFY(touch(QStringLiteral("unrelated.kvf")));
        // The names table accepts this name, so only its being a folder keeps it out of the
        // result.
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("vault (Ivan's conflicted copy 2027-01-04).kvf")));
        // The link also has a valid copy name, and its target is normally a regular file. A type
        // check that followed links would therefore list it.
        QCOMPARE(
            ::symlink("/etc/passwd",
                      QFile::encodeName(dir.filePath(QStringLiteral("vault.sync-conflict-20270104-213001-ABCDEF7.kvf")))
                          .constData()),
            0);
        // A blank (0x20) sorts before a dot (0x2E), so the bracketed copy comes first although it
        // was made second. The results are full paths, not bare names.
        QCOMPARE(FindConflictCopies(vault),
                 QStringList({dir.filePath(QStringLiteral("vault (conflicted copy 2027-01-04 213000).kvf")),
                              dir.filePath(QStringLiteral("vault.sync-conflict-20270104-213000-ABCDEF7.kvf"))}));
        // The folder "missing" was never made: the answer is an empty list, not an error.
        QCOMPARE(FindConflictCopies(dir.filePath(QStringLiteral("missing/vault.kvf"))), QStringList());
    }
};

QTEST_GUILESS_MAIN(TestConflictCopies)
#include "tst_conflictcopies.moc"
