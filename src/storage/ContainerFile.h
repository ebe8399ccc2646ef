#pragma once

#include "model/Records.h"

#include <QString>

// The longest master password, in characters: the limit of every password
// field of the window, so any password that can be set can also be typed to
// open the file again.
constexpr qsizetype MaxMasterPasswordLength = 64;

// Writes cont to fileName under password. A container without a stamp gets
// curDateTime first (its first save). The file is written to a temporary file
// in the same folder and renamed over the old one, so a failed save never
// damages the previous file; a new file is readable by its owner only, an
// existing one keeps its permissions. Throws TKestrovaError (with the path and
// the system's reason) when the text does not fit the file or the write fails.
void SaveFile(TCont &cont, const QString &password, const QString &fileName, const QString &curDateTime);

// Reads fileName with password into cont. Returns false for a wrong password
// (or a file that is no container). Throws TKestrovaError when the file cannot
// be read or its content is damaged. cont is replaced only when the whole file
// was read and parsed; on false or an error it is exactly as before.
bool LoadFile(TCont &cont, const QString &password, const QString &fileName);

// The bytes of fileName, or TKestrovaError naming the path and the reason.
QByteArray ReadWholeFile(const QString &fileName);

// Writes bytes to fileName safely (temporary file, flush, rename). New files
// get owner-only permissions; existing ones keep theirs.
void WriteFileSafely(const QString &fileName, const QByteArray &bytes);
