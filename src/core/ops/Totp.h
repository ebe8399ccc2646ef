// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/base/Secret.h"
#include "core/model/Records.h"
#include "core/texts/OwnTexts.h"

#include <QString>

#include <cstdint>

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

// Whether caption is one of the captions a one-time password field goes by,
// in either language (blanks around it and case aside).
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
