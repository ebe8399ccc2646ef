// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/ops/DefaultCaptions.h"

#include <QString>
#include <QStringList>

#include <cstdint>

class TIniFile;

// The user's options as they stand on the options page, and the interface
// language. The members carry the defaults of a first start; the default
// captions follow the language, see DefaultCaptionsFor().
// Each check box stands beside the text it governs, as the options page
// shows them; the padding that costs in this one object is of no account.
// NOLINTNEXTLINE(clang-analyzer-optin.performance.Padding)
struct TSettings
{
    bool Set1 = false;                                    // open the container at start
    bool Set2 = true;                                     // keep the window above other windows
    bool Set3 = true;                                     // new profiles take the default field captions
    QString Set3Edit1 = QStringLiteral("Login;Password"); // those captions, separated by ";"
    bool Set4 = true;                                     // close the program after a time without activity
    QString Set4Edit1 = QStringLiteral("5");              // that time in minutes, 1 to 999
    bool Set4Lock = false;                                // after that time lock the container instead of closing
    bool Set5 = true;                                     // the group tree is always fully expanded
    bool Set6 = true;                                     // the editor always shows the note field
    QString Set7Edit1 = QStringLiteral("8");              // length of generated passwords, 6 to 32
    bool Set7Check1 = false;                              // generated passwords include special characters
    QString Set8Edit1 = QStringLiteral("1");              // copies of the container file kept by a save, 0 to 99
    bool FindEverywhere = true;              // the list's find box looks through every group, not only the selected one
    QString Language = QStringLiteral("en"); // "ru" or "en"
    // Section Vault, read only here (no page sets them): this device's id
    // in the stamps of every change (16 hex digits; 0 while there is none,
    // see TConfig::DeviceId), and what a vault keeps of earlier versions.
    uint64_t DeviceId = 0;
    int HistoryVersions = 10;                    // per profile, 0 to 1000
    qsizetype HistoryUnits = qsizetype(8) << 20; // of history text in all, UTF-16 code units
    // Section SecretService: whether the open vault serves other programs as
    // the desktop's Secret Service, whether the user is asked before each
    // read of a password, and the group served (Group: no page sets it).
    bool SecretServe = false;
    bool SecretAsk = true;
    QString SecretGroup =
        QStringLiteral("Secret Service"); // untranslated: the protocol's name, the same in every language

    bool operator==(const TSettings &) const = default;
};

inline constexpr int MinIdleMinutes = 1;
inline constexpr int MaxIdleMinutes = 999;
inline constexpr int DefaultIdleMinutes = 5;
inline constexpr int MinPasswordLength = 6;
inline constexpr int MaxPasswordLength = 32;
inline constexpr int DefaultPasswordLength = 8;
inline constexpr int MinBackupCopies = 0;
inline constexpr int MaxBackupCopies = 99;
inline constexpr int DefaultBackupCopies = 1;
inline constexpr int MaxHistoryVersions = 1000;
// The history text of a vault in Mi code units (key HistoryTotal).
inline constexpr int MaxHistoryMebiUnits = 1024;

// Reads the options from the sections Setting and Interface, with the default
// of every missing key or unreadable value. systemLang is the default of the
// language; a language other than "ru" and "en" becomes "en", and the default
// captions follow the language. The minutes and the password length come back
// as decimal digits within their ranges: a value that is not a whole number
// gives the default, one outside the range is brought to the nearer bound; so
// does the number of backup copies (key 8, not read by older programs).
TSettings LoadSettings(const TIniFile &ini, const QString &systemLang);

// Writes the thirteen keys of the section Setting (Booleans as "0" or "1", texts as
// they stand; FindEverywhere, which the list sets, last) and saves the file when that changed a value or the file is
// missing; the other sections and unknown keys stay as
// they are. The language is not written here. Throws TKestrovaError
// "Unable to write to <path>" when the file cannot be written.
void SaveSettings(TIniFile &ini, const TSettings &settings);
// Sets the key of FindEverywhere alone, without saving the file.
void SetFindEverywhere(TIniFile &ini, bool everywhere);

// A device id as the key Vault/DeviceId holds it: 16 hex digits; 0 for any
// other text.
uint64_t DeviceIdFromText(const QString &text);
QString DeviceIdText(uint64_t id);

// The idle time in minutes that a text of Set4Edit1 stands for: the default 5
// for a text that is not a whole number, else the number brought into 1..999.
int MinutesFromText(const QString &text);
// The password length that a text of Set7Edit1 stands for: the default 8 for a
// text that is not a whole number, else the number brought into 6..32.
int PasswordLengthFromText(const QString &text);

// The number of backup copies that a text of Set8Edit1 stands for: the
// default 1 for a text that is not a whole number, else the number brought
// into 0..99.
int BackupCopiesFromText(const QString &text);

// The spinner steps over a number held as text. SpinUp adds one and turns a
// result above hi into lo; SpinDown subtracts one and turns a result below lo
// into hi. A result beyond the other bound (from a value that was already out
// of range) is brought to that bound, and a text that is not a whole number
// gives lo going up and hi going down.
QString SpinUp(const QString &text, int lo, int hi);
QString SpinDown(const QString &text, int lo, int hi);
