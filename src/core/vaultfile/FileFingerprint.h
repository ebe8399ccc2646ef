// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/vaultfile/ContainerFile.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// What tells whether a container file on disk still holds what a program read
// from it or wrote to it, without hashing a strong file whole. A strong file
// is its header, its tag and its size: every write draws a fresh random nonce
// into the header, and the tag authenticates the header and every byte
// after it, so a file written anew has another header even with the same
// content, and no one without the key can make a file whose tag matches.
// Any other file (a compatible one has no MAC) is the SHA-256 of its bytes.
// Two fingerprints are equal exactly when they are of the same content.

// The fingerprint of a file as read to be opened; taken before its body is
// decrypted (and used up).
QByteArray FileFingerprint(const TContainerBytes &bytes);
// The same for the bytes of a whole file, as they are written.
QByteArray FileFingerprint(const QByteArray &file);
// The fingerprint of the file fileName on disk: of a strong file only its
// header and its tag are read. Throws TKestrovaError as TFileReader does, or
// for a compatible file larger than any.
QByteArray FileFingerprintOnDisk(const QString &fileName);

// The SHA-256 of bytes (nettle's, which uses the processor's SHA
// instructions where it has them).
QByteArray Sha256Of(QByteArrayView first, QByteArrayView second = {});
