// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "StrongFormat.h"
#include "model/Records.h"
#include "model/Secret.h"

#include <QByteArray>
#include <QString>

#include <optional>

// The longest master password, in characters: the limit of every password
// field of the window, so any password that can be set can also be typed to
// open the file again.
constexpr qsizetype MaxMasterPasswordLength = 64;

enum class TFormatKind {
    Compatible, // the format of the older programs: RC2 under SHA-1 of the password
    Strong,     // Argon2id and XChaCha20-Poly1305 (StrongFormat.h)
};

// The format of a container file and, for a strong one, its key derivation cost.
struct TFileFormat
{
    TFormatKind Kind = TFormatKind::Strong;
    TKdfParams Kdf = DefaultKdfParams; // strong files only

    static TFileFormat Compatible() { return {TFormatKind::Compatible, TKdfParams{}}; }
    static TFileFormat Strong(const TKdfParams &kdf = DefaultKdfParams) { return {TFormatKind::Strong, kdf}; }
    bool IsStrong() const { return Kind == TFormatKind::Strong; }

    friend bool operator==(const TFileFormat &, const TFileFormat &) = default;
};

// Writes cont to fileName under password in the given format; a strong file
// gets a fresh salt and nonce at every save. A container without a stamp gets
// curDateTime first (its first save). The file is written to a temporary file
// in the same folder and renamed over the old one, so a failed save never
// damages the previous file; a new file is readable by its owner only, an
// existing one keeps its permissions. Throws TKestrovaError (with the path and
// the system's reason) when the text does not fit the file or the write fails.
void SaveFile(TCont &cont, const TSecret &password, const QString &fileName, const QString &curDateTime,
              const TFileFormat &format);

// Reads fileName with password into cont, in whichever format the file has;
// format (when given) learns it, also when the password is wrong. Returns false
// for a wrong password: for a strong file that also means a changed byte, for
// the compatible one a file that is no container. Throws TKestrovaError when
// the file cannot be read or its content is damaged. cont is replaced only
// when the whole file was read and parsed; on false or an error it is exactly
// as before.
bool LoadFile(TCont &cont, const TSecret &password, const QString &fileName, TFileFormat *format = nullptr);

// The format the bytes of a file are in, judged from their header alone:
// strong (with its parameters), compatible (the "KVF01000" header), or
// std::nullopt for neither. Throws TKestrovaError for a strong header that
// cannot be read. The compatible reader itself never checks its header.
std::optional<TFileFormat> DetectFileFormat(const QByteArray &bytes);

// The bytes of fileName, or TKestrovaError naming the path and the reason.
QByteArray ReadWholeFile(const QString &fileName);

// Writes bytes to fileName safely (temporary file, flush, rename). New files
// get owner-only permissions; existing ones keep theirs.
void WriteFileSafely(const QString &fileName, const QByteArray &bytes);
