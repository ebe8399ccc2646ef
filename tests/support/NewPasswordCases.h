// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// New master passwords typed twice, and what the one rule (CheckNewPassword)
// makes of them. The core test checks the rule itself; the window and
// kestrova-cli tests run the same rows through their own prompts, so the two
// programs cannot drift apart.

#include "core/session/NewPassword.h"
#include "core/vaultfile/ContainerFile.h"

#include <QMetaType>
#include <QString>
#include <QTest>

Q_DECLARE_METATYPE(TNewPasswordCheck)
Q_DECLARE_METATYPE(TFormatKind)

// Adds the columns "password", "confirmation" (QString), "kind" (TFormatKind,
// the format of the file the password is for) and "check"
// (TNewPasswordCheck) and one row per case.
inline void AddNewPasswordCases()
{
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("confirmation");
    QTest::addColumn<TFormatKind>("kind");
    QTest::addColumn<TNewPasswordCheck>("check");

    using enum TNewPasswordCheck;
    constexpr TFormatKind compatible = TFormatKind::Compatible;
    constexpr TFormatKind strong = TFormatKind::Strong;
    const QString longest(64, u'ж');
    QTest::newRow("both empty") << QString() << QString() << compatible << BothEmpty;
    QTest::newRow("only the first") << QStringLiteral("secret77") << QString() << compatible << Differ;
    QTest::newRow("only the second") << QString() << QStringLiteral("secret77") << compatible << Differ;
    QTest::newRow("differ") << QStringLiteral("secret77") << QStringLiteral("secret78") << compatible << Differ;
    QTest::newRow("case differs") << QStringLiteral("Secret77") << QStringLiteral("secret77") << compatible << Differ;
    QTest::newRow("five characters") << QStringLiteral("abc12") << QStringLiteral("abc12") << compatible << Short;
    // A character outside the BMP is two units, as an edit field counts it.
    QTest::newRow("five units with an emoji")
        << QStringLiteral("abc\U0001F600") << QStringLiteral("abc\U0001F600") << compatible << Short;
    QTest::newRow("six characters") << QStringLiteral("abc123") << QStringLiteral("abc123") << compatible << Ok;
    QTest::newRow("Cyrillic") << QStringLiteral("пароль") << QStringLiteral("пароль") << compatible << Ok;
    QTest::newRow("64 characters") << longest << longest << compatible << Ok;
    QTest::newRow("65 characters") << longest + u'ж' << longest + u'ж' << compatible << TooLong;
    QTest::newRow("65, differing") << longest + u'a' << longest + u'b' << compatible << Differ;
    // A strong file takes a passphrase of up to 1024 units; the compatible
    // format keeps its 64.
    const QString passphrase(1024, u'ж');
    QTest::newRow("65 characters, strong") << longest + u'ж' << longest + u'ж' << strong << Ok;
    QTest::newRow("1024 characters, strong") << passphrase << passphrase << strong << Ok;
    QTest::newRow("1025 characters, strong") << passphrase + u'ж' << passphrase + u'ж' << strong << TooLong;
    QTest::newRow("1024 characters, compatible") << passphrase << passphrase << compatible << TooLong;
}
