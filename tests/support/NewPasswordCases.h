// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// New master passwords typed twice, and what the one rule (CheckNewPassword)
// makes of them. The core test checks the rule itself; the window and
// kestrova-cli tests run the same rows through their own prompts, so the two
// programs cannot drift apart.

#include "storage/NewPassword.h"

#include <QMetaType>
#include <QString>
#include <QTest>

Q_DECLARE_METATYPE(TNewPasswordCheck)

// Adds the columns "password", "confirmation" (QString) and "check"
// (TNewPasswordCheck) and one row per case.
inline void AddNewPasswordCases()
{
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("confirmation");
    QTest::addColumn<TNewPasswordCheck>("check");

    using enum TNewPasswordCheck;
    const QString longest(64, u'ж');
    QTest::newRow("both empty") << QString() << QString() << BothEmpty;
    QTest::newRow("only the first") << QStringLiteral("secret77") << QString() << Differ;
    QTest::newRow("only the second") << QString() << QStringLiteral("secret77") << Differ;
    QTest::newRow("differ") << QStringLiteral("secret77") << QStringLiteral("secret78") << Differ;
    QTest::newRow("case differs") << QStringLiteral("Secret77") << QStringLiteral("secret77") << Differ;
    QTest::newRow("five characters") << QStringLiteral("abc12") << QStringLiteral("abc12") << Short;
    // A character outside the BMP is two units, as an edit field counts it.
    QTest::newRow("five units with an emoji") << QStringLiteral("abc\U0001F600") << QStringLiteral("abc\U0001F600")
                                              << Short;
    QTest::newRow("six characters") << QStringLiteral("abc123") << QStringLiteral("abc123") << Ok;
    QTest::newRow("Cyrillic") << QStringLiteral("пароль") << QStringLiteral("пароль") << Ok;
    QTest::newRow("64 characters") << longest << longest << Ok;
    QTest::newRow("65 characters") << longest + u'ж' << longest + u'ж' << TooLong;
    QTest::newRow("65, differing") << longest + u'a' << longest + u'b' << Differ;
}
