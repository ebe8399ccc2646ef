// SPDX-License-Identifier: GPL-3.0-or-later
#include "ContainerFile.h"

#include "core/model/Vault.h"

#include "core/base/Errors.h"
#include "core/base/SafeFileIo.h"
#include "core/format/ContCodec.h"
#include "core/format/LegacyCipher.h"
#include "core/format/StrongFormat.h"
#include "core/format/StrongPayload.h"

#include <QCryptographicHash>
#include <QDateTime>


#include <algorithm>
#include <cstring>
#include <utility>

namespace {

// "KVF01000" in UTF-16LE.
constexpr char CompatibleHeader[ContainerHeaderSize] = {'K', 0, 'V', 0, 'F', 0, '0', 0, '1', 0, '0', 0, '0', 0, '0', 0};

// A copy of a secret text as a plain QString, overwritten when it goes. Only
// for a string that no one else shares: the wipe writes through data().
struct TWipedString
{
    // The string is taken by value and moved in, so a temporary such as password.ToString() ends
    // up with this object as its holder and no second copy is left behind unwiped.
    explicit TWipedString(QString text) : Text(std::move(text)) {}
    ~TWipedString() { WipeString(Text); }
    // QString shares its buffer between copies. With a second holder, the write in the destructor
    // would detach first and wipe only the new buffer, leaving the secret in the old one.
    TWipedString(const TWipedString &) = delete;
    TWipedString &operator=(const TWipedString &) = delete;
    QString Text;
};

// Wraps the cause in an error that names the file. As it never returns, the code after a catch
// block that calls it can rely on the try block having finished.
[[noreturn]] void FailRead(const QString &fileName, const TKestrovaError &error)
{
    throw TKestrovaError(TText::FileCannotRead, {fileName}, error);
}

// Parses into whatever container it is given, with no rollback. The callers pass a fresh one, so a
// text that fails halfway cannot touch the container the user has open.
void ParseContainerText(QStringView text, TCont &cont, const QString &fileName)
{
    try {
        StringToCont(text, cont);
    } catch (const TKestrovaError &e) {
        throw TKestrovaError(TText::ContainerDamaged, {fileName}, e);
    }
}

} // namespace

int64_t MaxContainerFileSize(TFormatKind kind)
{
    if (kind == TFormatKind::Strong)
        return MaxStrongFileSize;
    // The marker, the length and the text, padded to whole 8-byte blocks.
    constexpr int64_t plain = 20 + 2 + 2 * int64_t(MaxContainerTextUnits);
    // Padding adds at least one byte, so a length that is already a multiple of 8 gains a whole
    // block. With 65535 text units, plain is 22 + 131070 = 131092, which pads to 131096; the
    // 16-byte header makes 131112.
    return ContainerHeaderSize + (plain / 8 + 1) * 8;
}

void WipeCont(TCont &cont)
{
    WipeContTexts(cont, WipeString);
}

QByteArray ContainerFileBytes(TCont &cont, const TSecret &password, const QString &curDateTime,
                              const TFileFormat &format)
{
    // An empty key holds nothing to reuse, so every strong save through this overload pays for a
    // derivation of its own, and the key is dropped on return.
    TStrongKey key;
    return ContainerFileBytes(cont, password, curDateTime, format, key);
}

TVaultMeta MadeUpMeta(const TCont &cont)
{
    TVault vault;
    vault.Adopt(cont);
    return vault.Meta();
}

QByteArray ContainerFileBytes(TCont &cont, const TSecret &password, const QString &curDateTime,
                              const TFileFormat &format, TStrongKey &key)
{
    return ContainerFileBytes(cont, MetaForSave(MadeUpMeta(cont), QDateTime::currentMSecsSinceEpoch()), password,
                              curDateTime, format, key);
}

// Works on a copy, so meta stays as it was and the caller decides what to do with the result.
// Saving revision A gives a new id B with parents {A}; saving that gives C with parents {B}.
TVaultMeta MetaForSave(const TVaultMeta &meta, int64_t nowMs)
{
    TVaultMeta next = meta;
    if (next.VaultUuid.IsNull())
        next.VaultUuid = TUuid::Generate();
    if (next.Revision.Id.IsNull()) {
        next.Revision.Id = TUuid::Generate();
    } else {
        // The old id has to move into the parents before the next line overwrites it. This
        // replaces the whole parent list, while the branch above leaves the parents a merge has
        // set.
        next.Revision.Parents = {next.Revision.Id};
        next.Revision.Id = TUuid::Generate();
    }
    // The comparison is strict: a tombstone exactly as old as the lifetime stays, and so does one
    // dated after nowMs, whose age comes out negative.
    next.Tombstones.removeIf([nowMs](const TTombstone &tombstone) {
        return nowMs - tombstone.Deleted.Millis() > TVault::TombstoneLifetimeMillis;
    });
    return next;
}

QByteArray ContainerFileBytes(TCont &cont, const TVaultMeta &meta, const TSecret &password, const QString &curDateTime,
                              const TFileFormat &format, TStrongKey &key)
{
    // The stamp is part of the text, so it is set before the text is built; a
    // refused save keeps it, as a later save would set the same value anyway.
    if (cont.DateTime.isEmpty())
        cont.DateTime = curDateTime;
    // From here on the whole container exists as clear text in ordinary memory, so each way out of
    // the function, a throw included, has to pass a WipeString.
    QString text = ContToString(cont);
    QByteArray bytes;
    try {
        if (format.IsStrong()) {
            // The sizes are checked before the costly key derivation.
            CheckStrongTextSize(text);
            const TLockedBytes packed = PackStrongPayload(text, cont, meta);
            // Wiped before the derivation rather than at the end, so the clear text does not lie
            // in ordinary memory while the slow step runs. Only the packed copy in locked memory
            // is needed from here.
            WipeString(text);
            // Both the password and the cost must match for the key to be kept, so changing either
            // one draws a new salt. If the derivation throws, key keeps its old value, as the
            // assignment never happens.
            if (!key.Fits(password, format.Kdf))
                key = TStrongKey::DeriveNew(password, format.Kdf);
            TStrongHeader header = key.NewHeader();
            // The vault UUID is carried by the header, and LoadContainerBytes takes it from there.
            // It must be set before the encryption, which receives the header.
            header.VaultUuid = meta.VaultUuid.Bytes;
            bytes = EncryptStrongPayload(packed, key.Key(), header);
        } else {
            // A key left from an earlier strong file must not outlive the change of format. It is
            // emptied first, so this holds even when the encryption below throws.
            key.Clear();
            const TWipedString utf16(password.ToString());
            bytes = EncryptContainerText(text, utf16.Text);
        }
    } catch (...) {
        WipeString(text);
        throw;
    }
    WipeString(text);
    return bytes;
}

QByteArray ReadContainerFile(const QString &fileName, TFileIdentity *identity)
{
    TFileReader reader(fileName);
    const TFormatKind kind =
        IsStrongFile(reader.Head(StrongHeaderSize)) ? TFormatKind::Strong : TFormatKind::Compatible;
    QByteArray bytes = reader.ReadAll(MaxContainerFileSize(kind));
    // Asked for only after the bytes were read, so a read that throws leaves the caller's identity
    // untouched.
    if (identity)
        *identity = reader.Identity();
    return bytes;
}

namespace {

// The bytes are compared as unsigned values because char may be signed: 0xD9 would then read as
// -39 and never equal 217.
bool StartsWith(const QByteArray &bytes, std::initializer_list<uint8_t> start)
{
    if (bytes.size() < static_cast<qsizetype>(start.size()))
        return false;
    qsizetype i = 0;
    for (const uint8_t b : start) {
        if (static_cast<uint8_t>(bytes[i++]) != b)
            return false;
    }
    return true;
}

// What text the head holds: the kind its first character shows, or
// NotAContainer for bytes that are no text. Only the head is looked at, so
// its last UTF-8 sequence may be cut.
TNotOpened TextKind(const QByteArray &head)
{
    QByteArrayView text(head);
    // A byte order mark is skipped so that the character after it decides the kind. The view only
    // narrows; it still points into head.
    if (text.startsWith("\xEF\xBB\xBF"))
        text = text.sliced(3);
    qsizetype start = 0;
    while (start < text.size() &&
           (text[start] == ' ' || text[start] == '\t' || text[start] == '\r' || text[start] == '\n'))
        ++start;
    // Covers an empty head and one of blanks alone, and guarantees that text[start] below is a
    // valid position.
    if (start == text.size())
        return TNotOpened::NotAContainer;
    // Text: no control characters but tabs and line ends, and UTF-8 up to a
    // sequence the head may have cut.
    for (const char c : text) {
        const auto u = static_cast<uint8_t>(c);
        if (u < 0x20 && c != '\t' && c != '\r' && c != '\n')
            return TNotOpened::NotAContainer;
    }
    const qsizetype whole = head.size() < TFileLook::HeadSize ? text.size() : std::max<qsizetype>(0, text.size() - 3);
    if (!QUtf8StringView(text.first(whole)).isValidUtf8())
        return TNotOpened::NotAContainer;
    // The first character is judged before any separator is looked for, so a JSON text whose first
    // line holds commas is not taken for CSV.
    switch (text[start]) {
    case '<':
        return TNotOpened::Xml;
    case '{':
    case '[':
        return TNotOpened::Json;
    default:
        break;
    }
    // A first line with a separator, as the exports of the other managers start.
    const QByteArrayView rest = text.sliced(start);
    // Without a line end in the head, all of it counts as the first line. Leading blanks are
    // already gone, so a tab before the first word is not mistaken for a separator.
    const qsizetype lineEnd = rest.indexOf('\n');
    const QByteArrayView firstLine = lineEnd < 0 ? rest : rest.first(lineEnd);
    if (firstLine.contains(',') || firstLine.contains(';') || firstLine.contains('\t'))
        return TNotOpened::Csv;
    return TNotOpened::NotAContainer;
}

} // namespace

TFormatKind TFileLook::Kind() const
{
    return IsStrongFile(Head) ? TFormatKind::Strong : TFormatKind::Compatible;
}

bool TFileLook::MayBeContainer() const
{
    if (Kind() == TFormatKind::Strong)
        return true;
    // A container needs at least one cipher block: 16 bytes leave a payload of 0 and fail, 24
    // leave 8 and pass, 30 leave 14 and fail. A file shorter than the header gives a negative
    // payload and fails too.
    const int64_t payload = Size - ContainerHeaderSize;
    return payload > 0 && payload % 8 == 0 && Size <= MaxContainerFileSize(TFormatKind::Compatible);
}

// Goes from the most certain sign to the least: the compatible header, then the binary signatures,
// then a guess from the text. A compatible header on a file of impossible size, such as 21 bytes,
// is no wrong password, since no password could open it.
TNotOpened TFileLook::WhyNotOpened() const
{
    // The length is given explicitly because every second byte of the header is zero; a view made
    // from a plain C string would end after the first letter and match far too much.
    if (Head.startsWith(QByteArrayView(CompatibleHeader, sizeof CompatibleHeader)))
        return MayBeContainer() ? TNotOpened::WrongPassword : TNotOpened::NotAContainer;
    // The signature and the version of the KeePass database formats.
    if (StartsWith(Head, {0x03, 0xD9, 0xA2, 0x9A, 0x67, 0xFB, 0x4B, 0xB5}) ||
        StartsWith(Head, {0x03, 0xD9, 0xA2, 0x9A, 0x66, 0xFB, 0x4B, 0xB5}))
        return TNotOpened::KeePass2;
    if (StartsWith(Head, {0x03, 0xD9, 0xA2, 0x9A, 0x65, 0xFB, 0x4B, 0xB5}))
        return TNotOpened::KeePass1;
    return TextKind(Head);
}

// The switch has no default, so a compiler can warn when a kind is added to TNotOpened without a
// text. The last two kinds share the plain message after the switch, which has no use for
// importWay.
QString NotOpenedText(TNotOpened why, const QString &fileName, const QString &lang, const QString &importWay)
{
    switch (why) {
    case TNotOpened::KeePass2:
        // One arg() call with all the values fills the places in a single pass, so a file name
        // that itself contains "%2" is left as it is. Chained calls would replace it.
        return getText(lang, TText::ForeignDatabase).arg(fileName, QStringLiteral("KeePass 2"), importWay);
    case TNotOpened::KeePass1:
        return getText(lang, TText::ForeignDatabase).arg(fileName, QStringLiteral("KeePass 1"), importWay);
    case TNotOpened::Csv:
        return getText(lang, TText::ForeignExport).arg(fileName, QStringLiteral("CSV"), importWay);
    case TNotOpened::Json:
        return getText(lang, TText::ForeignExport).arg(fileName, QStringLiteral("JSON"), importWay);
    case TNotOpened::Xml:
        return getText(lang, TText::ForeignExport).arg(fileName, QStringLiteral("XML"), importWay);
    case TNotOpened::WrongPassword:
    case TNotOpened::NotAContainer:
        break;
    }
    return getText(lang, TText::CliNotAContainer).arg(fileName);
}

TFileLook LookAtFile(const QString &fileName)
{
    TFileReader reader(fileName);
    TFileLook look;
    look.Head = reader.Head(TFileLook::HeadSize);
    look.Size = reader.Size();
    return look;
}

// The length of a strong header is only known from its first bytes, so a fixed part is read first.
// A longer header is then read again from the start, and a shorter one is cut to its length. A
// file that ends within its header yields fewer bytes than that length, which KeyBeforeBody
// checks.
QByteArray ReadFileHead(TFileReader &reader)
{
    QByteArray head = reader.Head(StrongHeaderV2FixedSize);
    if (!IsStrongFile(head))
        return head.first(std::min(head.size(), StrongHeaderSize));
    const qsizetype length = StrongHeadLength(head);
    if (length > head.size())
        return reader.Head(length);
    head.truncate(length);
    return head;
}

TContainerBytes::TContainerBytes(const QByteArray &file)
{
    // Any other file goes whole into the head and leaves the body empty, so code that handles both
    // kinds has to ask IsStrong() before it gives the two parts a meaning.
    if (!IsStrongFile(file)) {
        m_head = file;
        return;
    }
    m_head = StrongFileHead(file);
    m_body = StrongFileBody(file);
}

TContainerBytes::TContainerBytes(QByteArray head, TLockedBytes body) : m_head(std::move(head)), m_body(std::move(body))
{
}

// Head and body are hashed in file order, which gives the same digest as one pass over the file.
// TakeBody empties the body, so the hash has to be taken before the file is opened.
QByteArray TContainerBytes::Sha256() const
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(m_head);
    hash.addData(QByteArrayView(m_body.Data(), static_cast<qsizetype>(m_body.Size())));
    return hash.result();
}

namespace {

// What follows the header of a strong file, read straight into locked memory
// of the size the file has. A file that changes while it is read is taken as
// it is then, and one that grows beyond the format's limit is refused.
// Password's key for the header head of a strong file of fileSize bytes,
// when known does not open it and the file can be what the header says:
// empty otherwise, and when the derivation fails.
TStrongKey KeyBeforeBody(const QByteArray &head, int64_t fileSize, const TSecret &password, const TStrongKey &known)
{
    try {
        const TStrongHeader header = ReadStrongHeader(head);
        // The cheap tests come before the costly derivation: a cut header, no room for the tag, a
        // size beyond the limit of the header's version, or a known key that already fits. Each
        // gives an empty key rather than an error.
        if (head.size() != header.Size() || fileSize - head.size() < StrongTagSize ||
            fileSize > StrongFileSizeLimit(header) || known.Opens(password, header))
            return {};
        return TStrongKey::Derive(password, header);
    } catch (const TKestrovaError &) {
        return {};
    }
}

TLockedBytes ReadStrongBody(TFileReader &reader, const QString &fileName, qsizetype headSize)
{
    const int64_t maxSize = MaxContainerFileSize(TFormatKind::Strong);
    if (reader.Size() > maxSize)
        SafeFileIo::FailTooLarge(fileName, reader.Size(), maxSize);
    // The size may have dropped below the header's since the header was read; the lower bound of 0
    // keeps a negative length from turning into a huge allocation.
    const auto size = static_cast<qsizetype>(std::max<int64_t>(reader.Size() - headSize, 0));
    TLockedBytes body = TLockedBytes::Unfilled(static_cast<std::size_t>(size));
    const qsizetype done = reader.ReadAt(headSize, body.Data(), size);
    // The file ended early. The buffer was never filled in advance, so the part beyond done holds
    // no file data and must be cut off before anyone uses it.
    if (done < size) {
        body.Truncate(static_cast<std::size_t>(done));
        return body;
    }
    // More than the size said: the rest is gathered on the side (it is
    // ciphertext, no secret), and the body is made anew at its full size.
    QByteArray more;
    char chunk[64 * 1024];
    // Reads on from where the first read stopped until nothing comes. With a head of 100 bytes and
    // a stated size of 1000, the body takes 900 and this loop starts at 1000; a file that did not
    // grow ends it at once.
    for (;;) {
        const int64_t at = headSize + done + more.size();
        const qsizetype n = reader.ReadAt(at, chunk, sizeof chunk);
        if (n == 0)
            break;
        // Checked before the append, so a file that keeps growing cannot make the gathered bytes
        // pass the format's limit.
        if (at + n > maxSize)
            SafeFileIo::FailTooLarge(fileName, at + n, maxSize);
        more.append(chunk, n);
    }
    if (more.isEmpty())
        return body;
    TLockedBytes grown = TLockedBytes::Unfilled(static_cast<std::size_t>(done + more.size()));
    // memcpy must not be given a null pointer even for zero bytes, and an empty body may have one.
    // The second copy needs no such test, as more is not empty here.
    if (done > 0)
        std::memcpy(grown.Data(), body.Data(), static_cast<std::size_t>(done));
    std::memcpy(grown.Data() + done, more.constData(), static_cast<std::size_t>(more.size()));
    return grown;
}

// The bytes of fileName; derived as the open with a password says.
TContainerBytes ReadBytes(const QString &fileName, TFileIdentity *identity, const TSecret *password,
                          const TStrongKey &known, TStrongKey &derived)
{
    TFileReader reader(fileName);
    QByteArray head = ReadFileHead(reader);
    // Kept before head is moved away: the arguments of the constructor call below are evaluated in
    // no fixed order, so head.size() there could already be that of an emptied array.
    const qsizetype headSize = head.size();
    if (password && IsStrongFile(head))
        derived = KeyBeforeBody(head, reader.Size(), *password, known);
    TContainerBytes bytes = IsStrongFile(head)
                                ? TContainerBytes(std::move(head), ReadStrongBody(reader, fileName, headSize))
                                : TContainerBytes(reader.ReadAll(MaxContainerFileSize(TFormatKind::Compatible)));
    if (identity)
        *identity = reader.Identity();
    return bytes;
}

} // namespace

TContainerBytes ReadContainerBytes(const QString &fileName, TFileIdentity *identity)
{
    TStrongKey derived;
    return ReadBytes(fileName, identity, nullptr, {}, derived);
}

TContainerBytes ReadContainerBytes(const QString &fileName, const TSecret &password, const TStrongKey &known,
                                   TStrongKey &derived)
{
    return ReadBytes(fileName, nullptr, &password, known, derived);
}

bool LoadFile(TCont &cont, const TSecret &password, const QString &fileName, TFileFormat *format)
{
    TVaultMeta meta;
    return LoadFile(cont, meta, password, fileName, format);
}

bool LoadFile(TCont &cont, TVaultMeta &meta, const TSecret &password, const QString &fileName, TFileFormat *format)
{
    // The key is derived between the header and the body.
    TStrongKey key;
    // With no known key, a strong file's key is normally derived here already, and the load below
    // opens the file with it instead of deriving a second time. If key comes back empty, the load
    // derives it or reports the error.
    TContainerBytes bytes = ReadContainerBytes(fileName, password, TStrongKey(), key);
    return LoadContainerBytes(cont, meta, password, std::move(bytes), fileName, format, key);
}

bool LoadContainerBytes(TCont &cont, const TSecret &password, const QByteArray &bytes, const QString &fileName,
                        TFileFormat *format)
{
    // The bytes are copied into a TContainerBytes, so the decryption in place uses up that copy
    // and the caller's array stays whole.
    return LoadContainerBytes(cont, password, TContainerBytes(bytes), fileName, format);
}

bool LoadContainerBytes(TCont &cont, const TSecret &password, TContainerBytes bytes, const QString &fileName,
                        TFileFormat *format)
{
    TStrongKey key;
    return LoadContainerBytes(cont, password, std::move(bytes), fileName, format, key);
}

bool LoadContainerBytes(TCont &cont, const TSecret &password, TContainerBytes bytes, const QString &fileName,
                        TFileFormat *format, TStrongKey &key)
{
    TVaultMeta meta;
    return LoadContainerBytes(cont, meta, password, std::move(bytes), fileName, format, key);
}

// The other overloads all end here. Everything is read into fresh objects and handed over at the
// end. A strong file takes one of three ways to its text: the given key, a call bound to fail on
// size, or a new derivation.
bool LoadContainerBytes(TCont &cont, TVaultMeta &meta, const TSecret &password, TContainerBytes bytes,
                        const QString &fileName, TFileFormat *format, TStrongKey &key)
{
    TCont fresh;
    TVaultMeta freshMeta;
    if (bytes.IsStrong()) {
        std::optional<TLockedBytes> sealed;
        TStrongKey derived;
        TStrongHeader header;
        try {
            header = ReadStrongHeader(bytes.Head());
            // Set as soon as the header is read and before any key is tried, which is how the
            // caller learns the format of a file that a wrong password did not open.
            if (format)
                *format = TFileFormat::Strong(header.Params);
            const int64_t fileSize = bytes.Head().size() + static_cast<int64_t>(bytes.Body().Size());
            if (key.Opens(password, header)) {
                sealed = DecryptStrongText(bytes.Head(), bytes.TakeBody(), key.Key());
            } else if (bytes.Body().Size() < StrongTagSize || fileSize > StrongFileSizeLimit(header)) {
                // Too short for the tag, or larger than any strong file of
                // its version: it fails before the costly key derivation.
                sealed = DecryptStrongText(bytes.Head(), bytes.TakeBody(), password);
            } else {
                derived = TStrongKey::Derive(password, header);
                sealed = DecryptStrongText(bytes.Head(), bytes.TakeBody(), derived.Key());
            }
        } catch (const TKestrovaError &e) {
            FailRead(fileName, e);
        }
        if (!sealed)
            return false;
        // A version 1 file holds the text alone, so freshMeta stays empty and the caller's meta is
        // emptied with it at the end.
        if (header.Version == StrongFormatVersion1) {
            ParseContainerText(TextOf(*sealed), fresh, fileName);
        } else {
            TUnpackedPayload payload;
            try {
                payload = UnpackStrongPayload(*sealed);
            } catch (const TKestrovaError &e) {
                FailRead(fileName, e);
            }
            // The packed clear text is let go before the parse builds yet another copy of the
            // contents. From here on payload has to stand on its own.
            sealed.reset();
            ParseContainerText(payload.Text(), fresh, fileName);
            freshMeta = std::move(payload.Meta);
            std::copy(header.VaultUuid.begin(), header.VaultUuid.end(), freshMeta.VaultUuid.Bytes.begin());
            // Can only run after the parse, since it compares the lists of the metadata with the
            // arrays of the finished container.
            try {
                CheckMetaFitsCont(freshMeta, fresh);
            } catch (const TKestrovaError &e) {
                FailRead(fileName, e);
            }
        }
        // The new key is handed over only now that the file has opened, parsed and passed its
        // checks, so a wrong password or a damaged file leaves the caller's key as it was. When
        // that key opened the file itself, derived is empty and key stays.
        if (!derived.IsEmpty())
            key = std::move(derived);
        // Done in both cases: a key that was reused may still carry the slots of an earlier read,
        // and this file's header can hold others.
        key.SetKeySlots(header.KeySlots);
    } else {
        if (format)
            *format = TFileFormat::Compatible();
        std::optional<QString> text;
        try {
            const TWipedString utf16(password.ToString());
            text = DecryptContainerText(bytes.Head(), utf16.Text);
        } catch (const TKestrovaError &e) {
            FailRead(fileName, e);
        }
        if (!text)
            return false;
        // The decrypted text moves into a holder that wipes it when the block ends, also when the
        // parse throws.
        const TWipedString wiped(std::move(*text));
        ParseContainerText(wiped.Text, fresh, fileName);
        // Comes after the parse, so a compatible file that fails to open does not cost the caller
        // the key of the strong file it had before.
        key.Clear();
    }
    // The first point at which the caller's cont and meta change; every return of false and every
    // throw lies above it.
    cont = std::move(fresh);
    meta = std::move(freshMeta);
    return true;
}

std::optional<TFileFormat> DetectFileFormat(const QByteArray &bytes)
{
    if (IsStrongFile(bytes))
        return TFileFormat::Strong(ReadStrongHeader(bytes).Params);
    // Only the header is compared, not the size as in MayBeContainer, so a file of these 16 bytes
    // alone still counts as compatible.
    if (bytes.startsWith(QByteArrayView(CompatibleHeader, sizeof CompatibleHeader)))
        return TFileFormat::Compatible();
    return std::nullopt;
}
