// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/base/Secret.h"
#include "core/model/Records.h"
#include "core/texts/OwnTexts.h"

#include <QList>
#include <QString>

#include <cstdint>

struct TFieldRow;

// One-time passwords: time-based codes (RFC 6238) over the counter-based
// HOTP (RFC 4226), read from a field that holds an otpauth://totp/ URI or,
// under a caption such as "TOTP", a bare base32 secret.

enum class TOtpHash { Sha1, Sha256, Sha512 };

// What a code is computed from. The key sits in locked memory; the rest is
// no secret. Move-only, as the key is.
struct TOtpParams
{
    TLockedBytes Key;
    TOtpHash Hash = TOtpHash::Sha1;
    int Digits = 6;           // 6 to 10; 5 letters for Steam
    std::int64_t Period = 30; // seconds, from 1
    bool Steam = false;       // letters from the Steam alphabet instead of digits
    QString Issuer;           // from the URI's issuer, else from its label
    QString Account;          // the label without the issuer
};

enum class TOtpKind {
    None,      // the field holds no one-time password
    Valid,     // Params hold what the field says
    Malformed, // the field is meant to hold one, but what it holds is wrong
};

struct TOtpField
{
    TOtpKind Kind = TOtpKind::None;
    TOtpParams Params;              // when Valid
    TText Error = TText::OtpBadUri; // when Malformed
    QString Detail;                 // when Malformed: the parameter at fault, for OtpBadParameter
};

struct TOtpCode
{
    QString Code;
    int SecondsLeft = 0; // until the next code, 1 to the period
};

// Whether caption gives a field the role Otp (FieldRoleOf).
bool IsOtpCaption(const QString &caption);

// Reads a field: a value that starts with "otpauth://" is a one-time
// password field whatever its caption; a value under an OTP caption is one
// too and holds either such a URI or a base32 secret (blanks and case aside,
// "=" padding optional). Any other field, and an empty value, is None.
TOtpField ReadOtpField(const QString &caption, const QString &value);

// The first one-time password field of profile accountId that reads as
// valid, in the order of its rows; else the first malformed one; else None.
// The fields are those of IsFieldOf, records without an id of their own
// included. fieldId, when given, gets the Id of the field read (0 for None,
// and for such a record).
TOtpField OtpFieldOfAccount(const TCont &cont, std::int32_t accountId, std::int32_t *fieldId = nullptr);

// The error of a malformed field in lang.
QString OtpErrorText(const QString &lang, const TOtpField &field);

// The HOTP value of key at counter: digits decimal digits, or with steam
// five letters of the Steam alphabet.
QString HotpCode(const TLockedBytes &key, TOtpHash hash, std::uint64_t counter, int digits, bool steam = false);

// The code valid at unixTime (seconds since 1970; earlier times count as 0)
// and the seconds it stays valid.
TOtpCode OtpCodeAt(const TOtpParams &params, std::int64_t unixTime);

// Setting one up. What is wrong with a typed base32 secret, if anything.
enum class TOtpSecretFault {
    None,
    Empty,         // no letter at all
    BadCharacter,  // a character outside the alphabet
    PaddingInside, // "=" with letters after it
    NoWholeByte,   // a length that encodes no whole number of bytes
};

struct TOtpSecretCheck
{
    TOtpSecretFault Fault = TOtpSecretFault::None;
    QChar Character;  // BadCharacter: the first character at fault
    int Position = 0; // BadCharacter: its place in the text typed, from 1
};

// Checks a typed base32 secret: blanks anywhere and lower case are allowed,
// "=" padding only at the end. When it is sound and key is given, the key
// goes into key.
TOtpSecretCheck CheckOtpSecret(QStringView typed, TLockedBytes *key = nullptr);
// The reason a secret was refused, in lang; empty for a sound one.
QString OtpSecretFaultText(const QString &lang, const TOtpSecretCheck &check);

// The otpauth://totp/ URI of params as peers write it: the label
// "issuer:account", the key in base32 without padding, then issuer,
// algorithm, digits and period, and encoder=steam for a Steam code (five
// letters of SHA-1). Label and values are percent-encoded so that
// ReadOtpField gives back params (issuer and account without the blanks
// around them). Empty when params cannot be written: no key, digits outside
// 6 to 10 (unless Steam), a period below 1.
QString OtpUri(const TOtpParams &params);

// What the set-up form holds: a pasted otpauth:// URI, or a typed secret and
// the options it is used with.
struct TOtpSetup
{
    QString Text; // the URI or the secret
    QString Issuer;
    QString Account;
    TOtpHash Hash = TOtpHash::Sha1;
    int Digits = 6;
    std::int64_t Period = 30;
    bool Steam = false;
};

struct TOtpSetupResult
{
    QString Uri;   // what the field is to hold; empty when refused
    QString Error; // when refused: why, in the language asked
};

// A text that starts with otpauth:// (blanks aside) is taken as it is when
// ReadOtpField reads it as valid, else refused with its reason; any other text
// is a secret, checked by CheckOtpSecret and written with the options by
// OtpUri.
TOtpSetupResult SetUpOtp(const QString &lang, const TOtpSetup &setup);

// Whether a text is meant as an otpauth:// URI rather than a secret.
bool LooksLikeOtpUri(QStringView text);

// The row a set-up one-time password goes into: the first whose caption has
// the role Otp or whose value reads as a one-time password (valid or not);
// -1 when there is none.
qsizetype OtpRowIndex(const QList<TFieldRow> &rows);
