// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Reading, writing and inspecting files in tests.

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTest>

// The bytes of a file; empty when it cannot be read.
inline QByteArray ReadBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Writes bytes over a file; a failure fails the test.
inline void WriteBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(bytes), bytes.size());
}

// The permission bits of the file on disk (owner, group, others), without the
// ones Qt adds for the current user.
inline QFileDevice::Permissions DiskBits(const QString &path)
{
    return QFile::permissions(path) & (QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                       QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                                       QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther);
}
