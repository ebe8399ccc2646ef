// SPDX-License-Identifier: GPL-3.0-or-later
#include "Totp.h"

#include "AccountSave.h"
#include "FieldPick.h"
#include "core/format/LegacyCipher.h"

#include <QByteArray>
#include <QUrl>

#include <nettle/hmac.h>
#include <sodium.h>

#include <array>
#include <limits>
#include <optional>

namespace {

constexpr QLatin1StringView UriScheme("otpauth://");
// Holds 26 symbols, the number HotpCode divides by; the two have to change together.
constexpr char SteamAlphabet[] = "23456789BCDFGHJKMNPQRTVWXY";
constexpr int MinDigits = 6;
// The value behind a code is below 2147483648, so the tenth digit can only be 0, 1 or 2.
constexpr int MaxDigits = 10;
constexpr int SteamDigits = 5;

// The 5-bit value of a base32 letter, -1 for any other character.
int Base32Value(char16_t c)
{
    if (c >= u'A' && c <= u'Z')
        return c - u'A';
    if (c >= u'a' && c <= u'z')
        return c - u'a';
    // The digits follow the 26 letters: "2" is 26 and "7" is 31. The digits 0, 1, 8 and 9 are not
    // in the alphabet and fall through to -1.
    if (c >= u'2' && c <= u'7')
        return c - u'2' + 26;
    return -1;
}

// Other kinds of space, such as a no-break space, are not skipped, so CheckBase32 reports them as
// a bad character.
bool IsBlank(char16_t c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r';
}

// The inverse of Base32Value: the index of a character here is the value that function gives back
// for it.
constexpr char Base32Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ234567";

// Checks text as base32 and, when it is sound and out is given, decodes it
// straight into locked memory. Refused: a character outside the alphabet,
// padding with letters after it, and a length no whole number of bytes
// encodes to.
TOtpSecretCheck CheckBase32(QStringView text, TLockedBytes *out)
{
    // The text is read twice: this first pass only checks and counts, so out stays untouched on a
    // fault and the buffer can be given its exact size.
    TOtpSecretCheck check;
    qsizetype letters = 0;
    bool padding = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (IsBlank(c))
            continue;
        // How many "=" there are is not checked: "ME" and "ME=" both pass. A text of "=" alone
        // ends as Empty below.
        if (c == u'=') {
            padding = true;
            continue;
        }
        // The position counts blanks too, so it fits the text as typed: in "AB 1" the fault is at
        // 4.
        if (Base32Value(c) < 0) {
            check.Fault = TOtpSecretFault::BadCharacter;
            check.Character = text[i];
            check.Position = static_cast<int>(i + 1);
            return check;
        }
        if (padding) {
            check.Fault = TOtpSecretFault::PaddingInside;
            return check;
        }
        ++letters;
    }
    // 8 letters hold 5 bytes; a tail of 1, 3 or 6 letters holds no whole byte.
    const qsizetype tail = letters % 8;
    // Has to be caught on its own, as no letters also give a tail of 0, which the next test lets
    // through.
    if (letters == 0) {
        check.Fault = TOtpSecretFault::Empty;
        return check;
    }
    // With 26 letters the tail is 2: 130 bits make 16 bytes, and the 2 bits left over are dropped
    // without being looked at. So "MY" and "MZ" decode to the same byte.
    if (tail == 1 || tail == 3 || tail == 6) {
        check.Fault = TOtpSecretFault::NoWholeByte;
        return check;
    }
    if (!out)
        return check;
    // Rounded down, this is just the number of bytes the loop writes, so at never runs past the
    // end.
    TLockedBytes bytes(static_cast<std::size_t>(letters * 5 / 8));
    std::uint32_t buffer = 0;
    int bits = 0;
    std::size_t at = 0;
    for (const QChar ch : text) {
        const int v = Base32Value(ch.unicode());
        // After the first pass only blanks and "=" can still give a negative value here.
        if (v < 0)
            continue;
        // Fewer than 8 bits are pending before each letter, so 32 bits are ample; bits already
        // written move up and the cast to unsigned char cuts them off. For "ME", 12 and 4 make
        // 0110000100; shifted right by 2 that is the byte 0x61.
        buffer = (buffer << 5) | static_cast<std::uint32_t>(v);
        bits += 5;
        if (bits >= 8) {
            bits -= 8;
            bytes.Data()[at++] = static_cast<unsigned char>(buffer >> bits);
        }
    }
    // The last bits of the key leave no copy behind.
    sodium_memzero(&buffer, sizeof buffer);
    *out = std::move(bytes);
    return check;
}

bool DecodeBase32(QStringView text, TLockedBytes &out)
{
    return CheckBase32(text, &out).Fault == TOtpSecretFault::None;
}

// The key in base32 without padding.
QString EncodeBase32(const TLockedBytes &key)
{
    QString text;
    // Bits divided by 5, rounded up: 1 byte needs 2 letters, 10 bytes need 16. With the full
    // length reserved, append does not reallocate and leave parts of the secret in freed memory.
    text.reserve(static_cast<qsizetype>((key.Size() * 8 + 4) / 5));
    std::uint32_t buffer = 0;
    int bits = 0;
    for (std::size_t i = 0; i < key.Size(); ++i) {
        buffer = (buffer << 8) | key.Data()[i];
        bits += 8;
        while (bits >= 5) {
            bits -= 5;
            text.append(QLatin1Char(Base32Alphabet[(buffer >> bits) & 0x1F]));
        }
    }
    // The 1 to 4 bits left are filled up with zeros on the right. For the byte 0x61, "M" takes
    // 01100, and the remaining 001 becomes 00100, which is "E".
    if (bits > 0)
        text.append(QLatin1Char(Base32Alphabet[(buffer << (5 - bits)) & 0x1F]));
    sodium_memzero(&buffer, sizeof buffer);
    return text;
}

// A label part or a parameter value percent-encoded: everything but the
// unreserved characters of RFC 3986 (and "@" in the label, as peers write an
// e-mail address); blanks as %20, never "+".
QString Encoded(const QString &text, const QByteArray &keep = QByteArray())
{
    return QString::fromLatin1(text.toUtf8().toPercentEncoding(keep));
}

QString HashParameter(TOtpHash hash)
{
    switch (hash) {
    // Leaves the switch for the return at the end, so the function also has a result for a value
    // outside the enum.
    case TOtpHash::Sha1:
        break;
    case TOtpHash::Sha256:
        return QStringLiteral("SHA256");
    case TOtpHash::Sha512:
        return QStringLiteral("SHA512");
    }
    return QStringLiteral("SHA1");
}

TOtpField Malformed(TText error, const QString &detail = QString())
{
    // A new field is built instead of returning the half-filled one, so a failure late in ReadUri
    // hands out no key or label read before it.
    TOtpField field;
    field.Kind = TOtpKind::Malformed;
    field.Error = error;
    field.Detail = detail;
    return field;
}

// A whole number in [min, max] or nothing: no sign, no blanks.
std::optional<std::int64_t> WholeNumber(const QString &text, std::int64_t min, std::int64_t max)
{
    // Twelve digits stay far below the limit of 64 bits, so the sum cannot overflow. Leading zeros
    // count towards the length.
    if (text.isEmpty() || text.size() > 12)
        return std::nullopt;
    std::int64_t n = 0;
    for (const QChar c : text) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        n = n * 10 + (c.unicode() - u'0');
    }
    if (n < min || n > max)
        return std::nullopt;
    return n;
}

QString Decoded(QStringView part)
{
    // A "+" stays a "+" and only %20 becomes a blank, which matches what Encoded writes.
    return QUrl::fromPercentEncoding(part.toUtf8());
}

TOtpField ReadUri(QStringView uri)
{
    // Cuts by length alone, so the caller must have checked that uri starts with the scheme.
    const QStringView rest = uri.mid(UriScheme.size());
    const qsizetype slash = rest.indexOf(u'/');
    const QStringView type = slash < 0 ? rest : rest.left(slash);
    if (type.compare(u"hotp", Qt::CaseInsensitive) == 0)
        return Malformed(TText::OtpNotTime);
    if (slash < 0 || type.compare(u"totp", Qt::CaseInsensitive) != 0)
        return Malformed(TText::OtpBadUri);
    const QStringView afterType = rest.mid(slash + 1);
    const qsizetype question = afterType.indexOf(u'?');
    if (question < 0)
        return Malformed(TText::OtpNoSecret);

    TOtpField field;
    field.Kind = TOtpKind::Valid;
    TOtpParams &p = field.Params;
    const QString label = Decoded(afterType.left(question));
    // The label is split after decoding, so an escaped "%3A" separates as well. "ACME:bob" gives
    // the issuer ACME and the account bob; in "a:b:c" the account is "b:c".
    const qsizetype colon = label.indexOf(u':');
    p.Account = (colon < 0 ? label : label.mid(colon + 1)).trimmed();
    if (colon >= 0)
        p.Issuer = label.left(colon).trimmed();

    bool haveSecret = false;
    // Kept as text until the loop is over, because encoder=steam may come after digits and decides
    // whether they matter. A null string means there were none.
    QString digits;
    for (const QStringView pair : afterType.mid(question + 1).split(u'&')) {
        // Only the first "=" separates, so the padding of a secret such as "secret=ME======" stays
        // part of its value.
        const qsizetype eq = pair.indexOf(u'=');
        if (eq < 0)
            continue;
        const QStringView key = pair.left(eq);
        const QStringView raw = pair.mid(eq + 1);
        if (key.compare(u"secret", Qt::CaseInsensitive) == 0) {
            // Read in place; only an escaped secret is copied, and wiped.
            bool ok = false;
            if (raw.contains(u'%')) {
                QByteArray escaped = raw.toUtf8();
                QByteArray bytes = QByteArray::fromPercentEncoding(escaped);
                QString secret = QString::fromUtf8(bytes);
                ok = DecodeBase32(secret, p.Key);
                WipeString(secret);
                WipeBytes(bytes);
                WipeBytes(escaped);
            } else {
                ok = DecodeBase32(raw, p.Key);
            }
            // Tested only after the wipes, so the copies of a refused secret are wiped too.
            if (!ok)
                return Malformed(TText::OtpBadSecret);
            haveSecret = true;
            continue;
        }
        // Decoded only after the branch for the secret, which would otherwise leave a plain copy
        // in value.
        const QString value = Decoded(raw);
        if (key.compare(u"issuer", Qt::CaseInsensitive) == 0) {
            // Replaces the issuer taken from the label, wherever the parameter stands.
            p.Issuer = value.trimmed();
        } else if (key.compare(u"algorithm", Qt::CaseInsensitive) == 0) {
            if (value.compare(u"SHA1", Qt::CaseInsensitive) == 0)
                p.Hash = TOtpHash::Sha1;
            else if (value.compare(u"SHA256", Qt::CaseInsensitive) == 0)
                p.Hash = TOtpHash::Sha256;
            else if (value.compare(u"SHA512", Qt::CaseInsensitive) == 0)
                p.Hash = TOtpHash::Sha512;
            else
                return Malformed(TText::OtpBadParameter, QStringLiteral("algorithm"));
        } else if (key.compare(u"digits", Qt::CaseInsensitive) == 0) {
            digits = value;
        } else if (key.compare(u"period", Qt::CaseInsensitive) == 0) {
            // The upper limit keeps SecondsLeft, an int that can be as large as the period, in
            // range in OtpCodeAt.
            const auto period = WholeNumber(value, 1, std::numeric_limits<std::int32_t>::max());
            if (!period)
                return Malformed(TText::OtpBadParameter, QStringLiteral("period"));
            p.Period = *period;
        } else if (key.compare(u"encoder", Qt::CaseInsensitive) == 0) {
            // Steam is the one encoder known here, and another would give wrong codes, so it is
            // refused. A parameter with an unknown name is skipped instead.
            if (value.compare(u"steam", Qt::CaseInsensitive) != 0)
                return Malformed(TText::OtpBadParameter, QStringLiteral("encoder"));
            p.Steam = true;
        }
    }
    if (!haveSecret)
        return Malformed(TText::OtpNoSecret);
    // A Steam code has five letters whatever the digits say (peers write 5).
    if (p.Steam) {
        p.Digits = SteamDigits;
    } else if (!digits.isNull()) {
        // Reached only without Steam, so "digits=5" is refused here but passes beside
        // "encoder=steam".
        const auto n = WholeNumber(digits, MinDigits, MaxDigits);
        if (!n)
            return Malformed(TText::OtpBadParameter, QStringLiteral("digits"));
        p.Digits = static_cast<int>(*n);
    }
    return field;
}

template <typename Ctx, std::size_t DigestSize>
std::array<unsigned char, DigestSize> Hmac(void (*setKey)(Ctx *, std::size_t, const std::uint8_t *),
                                           void (*update)(Ctx *, std::size_t, const std::uint8_t *),
                                           void (*digest)(Ctx *, std::size_t, std::uint8_t *), const TLockedBytes &key,
                                           const std::array<unsigned char, 8> &message)
{
    // Ctx and DigestSize must belong to the three functions passed in, as the compiler cannot
    // check the size against them.
    Ctx ctx;
    std::array<unsigned char, DigestSize> mac{};
    setKey(&ctx, key.Size(), key.Data());
    update(&ctx, message.size(), message.data());
    digest(&ctx, mac.size(), mac.data());
    // The context holds the key's inner and outer pads.
    sodium_memzero(&ctx, sizeof ctx);
    return mac;
}

// The dynamic truncation of RFC 4226: 31 bits from the place the last
// nibble of the MAC names.
template <std::size_t N> std::uint32_t Truncate(std::array<unsigned char, N> &mac)
{
    // The offset is 0 to 15, so the last byte read is at most number 18, which fits the shortest
    // MAC of 20 bytes. A last byte of 0x5A gives offset 10, and the value comes from bytes 10 to
    // 13.
    const unsigned offset = mac[N - 1] & 0x0F;
    const std::uint32_t value = (static_cast<std::uint32_t>(mac[offset] & 0x7F) << 24) |
                                (static_cast<std::uint32_t>(mac[offset + 1]) << 16) |
                                (static_cast<std::uint32_t>(mac[offset + 2]) << 8) | mac[offset + 3];
    // Wipes the caller's array, which is why mac is taken by reference and cannot be used
    // afterwards.
    sodium_memzero(mac.data(), mac.size());
    return value;
}

} // namespace

bool IsOtpCaption(const QString &caption)
{
    return FieldRoleOf(caption) == TFieldRole::Otp;
}

TOtpField ReadOtpField(const QString &caption, const QString &value)
{
    // A view: no copy of the secret is made.
    const QStringView v = QStringView(value).trimmed();
    if (v.startsWith(UriScheme, Qt::CaseInsensitive))
        return ReadUri(v);
    if (v.isEmpty() || !IsOtpCaption(caption))
        return {};
    // A bare secret says nothing about its options, so the defaults of TOtpParams hold: SHA-1, 6
    // digits, 30 seconds.
    TOtpField field;
    if (!DecodeBase32(v, field.Params.Key))
        return Malformed(TText::OtpBadSecret);
    field.Kind = TOtpKind::Valid;
    return field;
}

TOtpField OtpFieldOfAccount(const TCont &cont, std::int32_t accountId, std::int32_t *fieldId)
{
    TOtpField malformed;
    std::int32_t malformedId = 0;
    // Set before the first return, so the caller never reads an id left from an earlier call.
    if (fieldId)
        *fieldId = 0;
    if (accountId <= 0)
        return {};
    for (const TAccountData &d : cont.AccountData) {
        if (!IsFieldOf(d, accountId))
            continue;
        TOtpField field = ReadOtpField(d.Caption, d.Text);
        if (field.Kind == TOtpKind::Valid) {
            if (fieldId)
                *fieldId = d.Id;
            return field;
        }
        // Only the first malformed field is remembered, and the search goes on. With malformed
        // rows 4 and 7 and a valid row 9 the result is 9; without row 9 it is 4.
        if (field.Kind == TOtpKind::Malformed && malformed.Kind == TOtpKind::None) {
            malformed = std::move(field);
            malformedId = d.Id;
        }
    }
    if (fieldId)
        *fieldId = malformedId;
    return malformed;
}

QString OtpErrorText(const QString &lang, const TOtpField &field)
{
    const QString text = getText(lang, field.Error);
    return field.Error == TText::OtpBadParameter ? text.arg(field.Detail) : text;
}

QString HotpCode(const TLockedBytes &key, TOtpHash hash, std::uint64_t counter, int digits, bool steam)
{
    // The counter goes in as 8 bytes, highest first: counter 258 ends in the bytes 1 and 2.
    std::array<unsigned char, 8> message{};
    for (int i = 7; i >= 0; --i) {
        message[static_cast<std::size_t>(i)] = static_cast<unsigned char>(counter & 0xFF);
        counter >>= 8;
    }
    std::uint32_t value = 0;
    switch (hash) {
    case TOtpHash::Sha1: {
        auto mac =
            Hmac<hmac_sha1_ctx, SHA1_DIGEST_SIZE>(hmac_sha1_set_key, hmac_sha1_update, hmac_sha1_digest, key, message);
        value = Truncate(mac);
        break;
    }
    case TOtpHash::Sha256: {
        auto mac = Hmac<hmac_sha256_ctx, SHA256_DIGEST_SIZE>(hmac_sha256_set_key, hmac_sha256_update,
                                                             hmac_sha256_digest, key, message);
        value = Truncate(mac);
        break;
    }
    case TOtpHash::Sha512: {
        auto mac = Hmac<hmac_sha512_ctx, SHA512_DIGEST_SIZE>(hmac_sha512_set_key, hmac_sha512_update,
                                                             hmac_sha512_digest, key, message);
        value = Truncate(mac);
        break;
    }
    }
    QString code;
    if (steam) {
        // The lowest place comes first, unlike in decimal. A value of 1000 gives the places 12,
        // 12, 1, 0, 0 and so the code "GG322".
        for (int i = 0; i < SteamDigits; ++i) {
            code.append(QLatin1Char(SteamAlphabet[value % 26]));
            value /= 26;
        }
        return code;
    }
    // Needs 64 bits, as 10 digits make 10000000000.
    std::uint64_t modulus = 1;
    for (int i = 0; i < digits; ++i)
        modulus *= 10;
    // Filled with zeros on the left, so a remainder of 4821 with 6 digits reads "004821".
    return QStringLiteral("%1").arg(static_cast<qulonglong>(value % modulus), digits, 10, QLatin1Char('0'));
}

TOtpCode OtpCodeAt(const TOtpParams &params, std::int64_t unixTime)
{
    // A negative time would turn into a huge counter in the cast below.
    const std::int64_t t = unixTime < 0 ? 0 : unixTime;
    const std::int64_t period = params.Period < 1 ? 1 : params.Period;
    TOtpCode code;
    code.Code = HotpCode(params.Key, params.Hash, static_cast<std::uint64_t>(t / period), params.Digits, params.Steam);
    // With a period of 30, time 59 is counter 1 with 1 second left, and time 60 is counter 2 with
    // 30 left.
    code.SecondsLeft = static_cast<int>(period - t % period);
    return code;
}

TOtpSecretCheck CheckOtpSecret(QStringView typed, TLockedBytes *key)
{
    return CheckBase32(typed, key);
}

QString OtpSecretFaultText(const QString &lang, const TOtpSecretCheck &check)
{
    switch (check.Fault) {
    case TOtpSecretFault::None:
        break;
    case TOtpSecretFault::Empty:
        return getText(lang, TText::OtpSecretEmpty);
    case TOtpSecretFault::BadCharacter:
        return getText(lang, TText::OtpSecretBadCharacter).arg(check.Character).arg(check.Position);
    case TOtpSecretFault::PaddingInside:
        return getText(lang, TText::OtpSecretPaddingInside);
    case TOtpSecretFault::NoWholeByte:
        return getText(lang, TText::OtpSecretNoWholeByte);
    }
    return {};
}

QString OtpUri(const TOtpParams &params)
{
    if (params.Key.IsEmpty() || params.Period < 1 || params.Period > std::numeric_limits<std::int32_t>::max())
        return {};
    if (!params.Steam && (params.Digits < MinDigits || params.Digits > MaxDigits))
        return {};
    const QString issuer = params.Issuer.trimmed();
    const QString account = params.Account.trimmed();
    const QByteArray keepInLabel("@");
    // The reader splits the label at its first ":" after decoding it, so an
    // issuer with a ":" of its own stays out of the label (the issuer
    // parameter carries it), and an account with one gets an empty issuer
    // before it.
    QString label;
    // "ACME" and "bob" give "ACME:bob". Without an issuer, the account "a:b" is written ":a%3Ab",
    // which reads back as an empty issuer and "a:b".
    if (!issuer.isEmpty() && !issuer.contains(u':'))
        label = Encoded(issuer, keepInLabel) + u':';
    else if (account.contains(u':'))
        label = QStringLiteral(":");
    label += Encoded(account, keepInLabel);

    QString secret = EncodeBase32(params.Key);
    QString uri = QStringLiteral("otpauth://totp/") + label + QStringLiteral("?secret=") + secret;
    // The URI returned still contains the secret, so the caller has to handle it as one.
    WipeString(secret);
    if (!issuer.isEmpty())
        uri += QStringLiteral("&issuer=") + Encoded(issuer);
    uri += QStringLiteral("&algorithm=") + HashParameter(params.Hash);
    uri += QStringLiteral("&digits=%1").arg(params.Steam ? SteamDigits : params.Digits);
    uri += QStringLiteral("&period=%1").arg(params.Period);
    if (params.Steam)
        uri += QStringLiteral("&encoder=steam");
    return uri;
}

bool LooksLikeOtpUri(QStringView text)
{
    return text.trimmed().startsWith(UriScheme, Qt::CaseInsensitive);
}

TOtpSetupResult SetUpOtp(const QString &lang, const TOtpSetup &setup)
{
    TOtpSetupResult result;
    if (LooksLikeOtpUri(setup.Text)) {
        const TOtpField field = ReadOtpField(QString(), setup.Text);
        // The text is kept as pasted rather than rebuilt, so parameters that ReadUri skips are not
        // lost.
        if (field.Kind == TOtpKind::Valid)
            result.Uri = setup.Text.trimmed();
        else
            result.Error = OtpErrorText(lang, field);
        return result;
    }
    TOtpParams params;
    const TOtpSecretCheck check = CheckOtpSecret(setup.Text, &params.Key);
    if (check.Fault != TOtpSecretFault::None) {
        result.Error = OtpSecretFaultText(lang, check);
        return result;
    }
    params.Issuer = setup.Issuer;
    params.Account = setup.Account;
    params.Hash = setup.Hash;
    params.Digits = setup.Digits;
    params.Period = setup.Period;
    params.Steam = setup.Steam;
    result.Uri = OtpUri(params);
    // The secret has passed its check and gives at least one byte, so an empty URI can only mean
    // digits or a period out of range.
    if (result.Uri.isEmpty())
        result.Error = getText(lang, TText::OtpSetupBadOptions);
    return result;
}

qsizetype OtpRowIndex(const QList<TFieldRow> &rows)
{
    for (qsizetype i = 0; i < rows.size(); ++i) {
        // The caption is tested by itself because ReadOtpField gives None for an empty value, and
        // an empty row with such a caption is still the right place.
        if (IsOtpCaption(rows[i].Caption) || ReadOtpField(rows[i].Caption, rows[i].Text).Kind != TOtpKind::None)
            return i;
    }
    return -1;
}
