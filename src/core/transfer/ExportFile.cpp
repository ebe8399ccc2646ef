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
    // The secrets go into a new file that only its owner can read, even where
    // the file it replaces was open to others. A link under the name is
    // replaced by the export, never followed: the file it names is neither
    // written nor changed.
    TWriteOptions options;
    options.FollowLink = false;
    options.OwnerOnly = true;
    WriteFileSafely(fileName, bytes, options);
}
