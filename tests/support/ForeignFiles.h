// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Files of other kinds opened as containers, and what the user is told. The
// window and kestrova-cli tests run the same rows, so both say the same.

#include <QByteArray>
#include <QRandomGenerator>
#include <QString>
#include <QTest>

// The password every row types; a compatible row's file is made under another.
inline const QString ForeignFilePassword = QStringLiteral("some-password");

// Adds the columns "content" (QByteArray: the file; empty for a real
// compatible container made under another password) and "told" (QString: the
// notice, %1 the file, %2 the way to the import) and one row per kind.
inline void AddForeignFileCases()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("told");

    QRandomGenerator random(2718);
    const auto randomBytes = [&](qsizetype size) {
        QByteArray bytes(size, Qt::Uninitialized);
        for (char &b : bytes)
            b = static_cast<char>(random.bounded(256));
        return bytes;
    };
    const QString database = QStringLiteral("The file %1 is a %3 database, not a Kestrova container. Export it from %3 "
                                            "as XML or CSV, then bring the data in with \"%2\".");
    const QString data = QStringLiteral("The file %1 holds data in the %3 format, not a Kestrova container. To bring "
                                        "them in, use \"%2\".");
    const QString notContainer = QStringLiteral("The file %1 is not a Kestrova container.");

    // Sizes of whole cipher blocks are tried with the password first.
    QTest::newRow("kdbx") << QByteArray("\x03\xD9\xA2\x9A\x67\xFB\x4B\xB5\x01\x00\x04\x00", 12) + randomBytes(1012)
                          << database.arg(QStringLiteral("%1"), QStringLiteral("%2"), QStringLiteral("KeePass 2"));
    QTest::newRow("kdb") << QByteArray("\x03\xD9\xA2\x9A\x65\xFB\x4B\xB5\x03\x00\x00\x00", 12) + randomBytes(589)
                         << database.arg(QStringLiteral("%1"), QStringLiteral("%2"), QStringLiteral("KeePass 1"));
    QTest::newRow("csv") << QByteArray("\xEF\xBB\xBFname,url,username,password\r\n"
                                       "GitHub,https://github.com,octo,hunter2\r\n")
                         << data.arg(QStringLiteral("%1"), QStringLiteral("%2"), QStringLiteral("CSV"));
    QTest::newRow("json") << QByteArray("{\n  \"encrypted\": false,\n  \"items\": []\n}\n")
                          << data.arg(QStringLiteral("%1"), QStringLiteral("%2"), QStringLiteral("JSON"));
    QTest::newRow("xml") << QByteArray(
                                "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<KeePassFile><Root/></KeePassFile>\n")
                         << data.arg(QStringLiteral("%1"), QStringLiteral("%2"), QStringLiteral("XML"));
    QTest::newRow("random 200 KB") << randomBytes(200 * 1024) << notContainer;
    QTest::newRow("random 100 bytes") << randomBytes(100) << notContainer;
    QTest::newRow("random 104 bytes") << randomBytes(104) << notContainer;
    QTest::newRow("compatible, wrong password") << QByteArray() << QStringLiteral("Incorrect password.");
}
