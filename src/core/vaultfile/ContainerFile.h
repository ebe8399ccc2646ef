// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/base/SafeFile.h"
#include "core/base/Secret.h"
#include "core/format/StrongFormat.h"
#include "core/format/StrongKey.h"
#include "core/model/Records.h"
#include "core/model/VaultMeta.h"

#include <QByteArray>
#include <QString>

#include <optional>
#include <utility>

enum class TFormatKind {
    Compatible, // the format of the older programs: RC2 under SHA-1 of the password
    Strong,     // Argon2id and XChaCha20-Poly1305 (StrongFormat.h)
};

// The longest master password of a format, in UTF-16 code units as the
// password boxes count them (a character beyond U+FFFF counts twice). The
// window and kestrova-cli take no longer one, to set or to open a file, so
// any password that can be set can also be given to open the file again.
// The compatible format keeps the limit of the older programs; a strong
// file's key comes from the whole password, and 1024 units leave room for
// long passphrases while a line of a terminal (4095 bytes) still holds
// every password of that length.
constexpr qsizetype MaxCompatiblePasswordLength = 64;
constexpr qsizetype MaxStrongPasswordLength = 1024;
constexpr qsizetype MaxMasterPasswordLength(TFormatKind kind)
{
    return kind == TFormatKind::Strong ? MaxStrongPasswordLength : MaxCompatiblePasswordLength;
}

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

// The largest file of a format: a compatible file with a text of 65535 code
// units, a strong one with the largest header and packed payload of version 2
// (MaxStrongFileSize).
int64_t MaxContainerFileSize(TFormatKind kind);

// The bytes of the container file for cont under password in the given format;
// a strong file (always version 2) gets a fresh salt and nonce every time,
// and no metadata but a fresh vault UUID and revision. A container without a
// stamp gets curDateTime first (its first save). Throws TKestrovaError when the
// text does not fit the format.
QByteArray ContainerFileBytes(TCont &cont, const TSecret &password, const QString &curDateTime,
                              const TFileFormat &format);
// The same for a file whose key is known: key is the strong key the file was
// last read or written with (empty: none). When it is password's key at the
// format's cost, the file keeps its salt and key and gets a fresh nonce only;
// otherwise a new salt is drawn and key takes the key derived for it. A
// compatible file leaves key empty.
QByteArray ContainerFileBytes(TCont &cont, const TSecret &password, const QString &curDateTime,
                              const TFileFormat &format, TStrongKey &key);
// The same with the vault's metadata, which a strong file stores beside the
// container as it stands (a save makes it MetaForSave first; a compatible
// file stores none of it). Throws TKestrovaError, besides, when a list of
// meta does not match its array of cont (CheckMetaFitsCont) or the packed
// payload would be too long.
QByteArray ContainerFileBytes(TCont &cont, const TVaultMeta &meta, const TSecret &password, const QString &curDateTime,
                              const TFileFormat &format, TStrongKey &key);

// What a vault keeps of cont, made up afresh (TVault::Adopt): the meta that a
// strong file written without a vault's meta stores, so that every later
// read of it finds the same identities.
TVaultMeta MadeUpMeta(const TCont &cont);

// meta as a save at nowMs writes it: a vault without a UUID gets a random
// one; the save gets a revision of its own, whose parent is the revision meta
// was read or last written as (a revision with a null id, which a merge
// prepares with its parents, only gets its id); tombstones older than
// TVault::TombstoneLifetimeMillis are dropped.
TVaultMeta MetaForSave(const TVaultMeta &meta, int64_t nowMs);

// Overwrites every text of cont in place. A text another copy still shares is
// copied first by the write and only that copy is wiped: the copy that lives
// long is the one to wipe.
void WipeCont(TCont &cont);

// The bytes of the container file fileName: only a regular file, and no more
// than the largest file of the format its first bytes show (anything without
// the strong signature is read as a compatible file). Throws TKestrovaError
// naming the path and the reason, or what the file is when it is no regular
// file, or its size when it is too large; nothing is read then.
QByteArray ReadContainerFile(const QString &fileName, TFileIdentity *identity = nullptr);

// The first bytes of the file reader reads, as an open keeps them apart: a
// strong file's whole header (StrongHeadLength), the first StrongHeaderSize
// bytes of any other file (all of a shorter one).
QByteArray ReadFileHead(TFileReader &reader);

// A container file as it is read to be opened. A strong file's header is
// kept apart and everything after it (the ciphertext and the tag) sits in
// locked memory, where it is decrypted in place, so the text never exists
// twice; any other file (a compatible one is at most 128 KiB) is kept whole.
// Move-only.
class TContainerBytes
{
public:
    TContainerBytes() = default;
    // The bytes of a whole file read by other means.
    explicit TContainerBytes(const QByteArray &file);
    // A strong file read in two parts: its header, and what follows it.
    TContainerBytes(QByteArray head, TLockedBytes body);

    // Whether the file starts with the strong format's signature.
    bool IsStrong() const { return IsStrongFile(m_head); }
    // A strong file's header (all of it when it is shorter); any other file
    // whole.
    const QByteArray &Head() const { return m_head; }
    // A strong file's bytes after its header; empty for any other file.
    const TLockedBytes &Body() const { return m_body; }
    // The SHA-256 of the file's bytes, as of the file in one piece.
    QByteArray Sha256() const;
    // Hands the body over (for a decryption in place); it is empty afterwards.
    TLockedBytes TakeBody() { return std::move(m_body); }

private:
    QByteArray m_head;
    TLockedBytes m_body;
};

// ReadContainerFile for an open: the same checks and errors, and the same
// bytes, split as TContainerBytes holds them. A strong file is refused from
// its size before any memory is taken for it, and it is read straight into
// locked memory, with no other copy on the way.
TContainerBytes ReadContainerBytes(const QString &fileName, TFileIdentity *identity = nullptr);
// The same for an open with password: once the header of a strong file is
// read and before its body is, derived takes password's key for that header
// unless known opens it already, so that the memory of Argon2id is given back
// before the body takes its own. derived stays empty for a compatible file,
// a header that cannot be read or a file too short or too long for it (the
// read of the bytes tells what is wrong), and when the derivation fails (it is
// tried again, and its error told, by LoadContainerBytes).
TContainerBytes ReadContainerBytes(const QString &fileName, const TSecret &password, const TStrongKey &known,
                                   TStrongKey &derived);

// Reads the bytes of a container file (read from fileName, which the errors
// name) with password into cont, in whichever format the file has; format
// (when given) learns it, also when the password is wrong. Returns false for a
// wrong password: for a strong file that also means a changed byte, for the
// compatible one a file that is no container. Throws TKestrovaError when the
// content is damaged. cont is replaced only when the whole file was read and
// parsed; on false or an error it is exactly as before. A strong file's body
// is used up by its decryption.
bool LoadContainerBytes(TCont &cont, const TSecret &password, TContainerBytes bytes, const QString &fileName,
                        TFileFormat *format = nullptr);
// The same with the key of an earlier read or write: a strong file with its
// salt and cost opens under it without a derivation; any other strong file's
// key is derived and, once the file opened, key takes it. A compatible file
// that opened leaves key empty.
bool LoadContainerBytes(TCont &cont, const TSecret &password, TContainerBytes bytes, const QString &fileName,
                        TFileFormat *format, TStrongKey &key);
// The same with the vault's metadata: meta takes what a version 2 file holds
// (its vault UUID from the header), and is emptied for a version 1 or a
// compatible file, which hold none; like cont it is replaced only on
// success. Throws TKestrovaError, besides, for a damaged payload
// (UnpackStrongPayload) or lists that do not match the container's arrays.
bool LoadContainerBytes(TCont &cont, TVaultMeta &meta, const TSecret &password, TContainerBytes bytes,
                        const QString &fileName, TFileFormat *format, TStrongKey &key);
// The same for the bytes of a whole file.
bool LoadContainerBytes(TCont &cont, const TSecret &password, const QByteArray &bytes, const QString &fileName,
                        TFileFormat *format = nullptr);

// ReadContainerBytes, then LoadContainerBytes.
bool LoadFile(TCont &cont, const TSecret &password, const QString &fileName, TFileFormat *format = nullptr);
bool LoadFile(TCont &cont, TVaultMeta &meta, const TSecret &password, const QString &fileName,
              TFileFormat *format = nullptr);

// Why a file that starts without the strong signature was not opened. A
// compatible file has no signature to check (its reader never looks at its
// header), so a wrong password is told from a foreign file only once no key
// variant found the marker: then the file's first bytes say what it is.
enum class TNotOpened {
    WrongPassword, // the compatible header, and a size a container can have
    NotAContainer, // nothing any password opens, or nothing recognisable
    KeePass2,      // a KeePass 2 database (.kdbx)
    KeePass1,      // a KeePass 1 database (.kdb)
    Csv,           // text that begins with a line of separated values
    Json,          // text that begins with "{" or "["
    Xml,           // text that begins with "<"
};

// The first bytes and the size of a file, looked at before it is opened.
struct TFileLook
{
    static constexpr qsizetype HeadSize = 512;
    QByteArray Head; // the first HeadSize bytes, or the whole of a shorter file
    int64_t Size = 0;

    // The format it is opened in: strong when it starts with the strong
    // signature, compatible otherwise.
    TFormatKind Kind() const;
    // Whether some password could open it: a strong file, or one whose size a
    // compatible container can have (16 bytes and whole cipher blocks, at
    // most MaxContainerFileSize).
    bool MayBeContainer() const;
    // For a file without the strong signature that no password opened (or
    // could open): what it is.
    TNotOpened WhyNotOpened() const;
};

// The text for a file that was not opened and is not a container with a wrong
// password (why is not WrongPassword): that fileName is no Kestrova
// container, and for another program's file what it is and that importWay
// (the window's menu entry, or kestrova-cli's command) brings its data in.
QString NotOpenedText(TNotOpened why, const QString &fileName, const QString &lang, const QString &importWay);

// TFileLook of fileName. Throws TKestrovaError when the file cannot be read,
// or is no regular file.
TFileLook LookAtFile(const QString &fileName);

// The format the bytes of a file are in, judged from their header alone:
// strong (with its parameters), compatible (the "KVF01000" header), or
// std::nullopt for neither. Throws TKestrovaError for a strong header that
// cannot be read. The compatible reader itself never checks its header.
std::optional<TFileFormat> DetectFileFormat(const QByteArray &bytes);
