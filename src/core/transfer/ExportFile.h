// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

// The bytes of a text export file: text in UTF-8 without a byte-order mark,
// every line break (LF, CR LF or a lone CR) written as CR LF, and every line
// ended by one, the last line too.
QByteArray ExportFileBytes(const QString &text);

// Writes text to fileName as ExportFileBytes, creating the file or replacing
// its whole content safely (temporary file, flush, rename). A symbolic link
// under the name is replaced by a new file; the file it names stays as it
// was. The export holds
// every secret in the clear: a new file is readable by its owner only, and an
// existing one loses every permission of group and others before it receives
// the text (the owner's own bits stay). Throws TKestrovaError naming the path
// and the reason when the file cannot be written; the old file is then intact.
void WriteExportFile(const QString &fileName, const QString &text);

// Writes bytes to fileName as they are, with the same care as WriteExportFile:
// owner-only, a replaced file closed to others first, a safe write.
void WriteExportBytes(const QString &fileName, const QByteArray &bytes);
