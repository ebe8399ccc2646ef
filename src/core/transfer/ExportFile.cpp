// SPDX-License-Identifier: GPL-3.0-or-later
#include "ExportFile.h"

#include "core/base/Errors.h"
#include "core/base/SafeFile.h"

#include <QFile>
#include <QFileInfo>

QByteArray ExportFileBytes(const QString &text)
{
    QString lines;
    lines.reserve(text.size() + text.size() / 16);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'\r') {
            if (i + 1 < text.size() && text[i + 1] == u'\n')
                ++i;
            lines += QStringLiteral("\r\n");
        } else if (c == u'\n') {
            lines += QStringLiteral("\r\n");
        } else {
            lines += c;
        }
    }
    // Every line ends in a break, the last one too.
    if (!lines.isEmpty() && !lines.endsWith(u'\n'))
        lines += QStringLiteral("\r\n");
    return lines.toUtf8();
}

void WriteExportFile(const QString &fileName, const QString &text)
{
    WriteExportBytes(fileName, ExportFileBytes(text));
}

void WriteExportBytes(const QString &fileName, const QByteArray &bytes)
{
    // The safe write keeps the permissions of a file it replaces, so a file that
    // others could read is closed to them before the secrets go in.
    constexpr QFileDevice::Permissions othersBits = QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                                    QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                                    QFileDevice::WriteOther | QFileDevice::ExeOther;
    // A link under the name is replaced by the export, never followed: the
    // file it names is neither written nor closed.
    const QFileInfo existing(fileName);
    if (!existing.isSymLink() && existing.exists() && (existing.permissions() & othersBits)) {
        QFile file(fileName);
        if (!file.setPermissions(existing.permissions() & ~othersBits))
            throw TKestrovaError(TText::ExportAccessNotKept, {fileName, file.errorString()});
    }
    TWriteOptions options;
    options.FollowLink = false;
    WriteFileSafely(fileName, bytes, options);
}
