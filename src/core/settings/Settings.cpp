// SPDX-License-Identifier: GPL-3.0-or-later
#include "Settings.h"

#include "core/settings/IniFile.h"
#include "core/texts/OwnTexts.h"

#include <QStringView>

#include <algorithm>
#include <optional>

namespace {

const QString SettingSection = QStringLiteral("Setting");
const QString InterfaceSection = QStringLiteral("Interface");
// Shared by LoadSettings and SetFindEverywhere, so that the value saved is the one read back.
const QString FindEverywhereKey = QStringLiteral("FindEverywhere");
const QString SecretSection = QStringLiteral("SecretService");
const QString VaultSection = QStringLiteral("Vault");

// Far beyond every range used here, small enough that a step never overflows.
constexpr qint64 NumberLimit = 1'000'000'000;

// A whole number in decimal digits with an optional sign and blanks around it.
// Longer numbers are cut at NumberLimit, which keeps their side of any range.
std::optional<qint64> ParseWholeNumber(const QString &text)
{
    QStringView view = QStringView(text).trimmed();
    bool negative = false;
    // One sign at most is taken off: "-5" gives -5, while "--5" and "- 5" fail at the digit test
    // below.
    if (!view.isEmpty() && (view.front() == u'+' || view.front() == u'-')) {
        negative = view.front() == u'-';
        view = view.mid(1);
    }
    // An empty text or a bare sign is no number, rather than 0, so callers can use their default.
    if (view.isEmpty())
        return std::nullopt;
    qint64 value = 0;
    for (QChar c : view) {
        // Only the digits 0 to 9 pass; the subtraction below would give wrong values for the
        // digits of other scripts.
        if (c < u'0' || c > u'9')
            return std::nullopt;
        // Cutting after each digit keeps value at 1,000,000,000 or less, so the next step reaches
        // 10,000,000,009 at most and fits in qint64 however long the text is.
        value = std::min(value * 10 + (c.unicode() - u'0'), NumberLimit);
    }
    return negative ? -value : value;
}

// With the range 1 to 999 and the default 5, "0" gives 1, "5000" gives 999 and "abc" gives 5. The
// default is returned without a range check, so callers must pass one that lies in the range.
int NumberInRange(const QString &text, int lo, int hi, int def)
{
    const std::optional<qint64> value = ParseWholeNumber(text);
    if (!value)
        return def;
    // The clamp works on the 64-bit value, so the cast to int gets a number between lo and hi.
    return static_cast<int>(std::clamp<qint64>(*value, lo, hi));
}

QString BoolText(bool value)
{
    return value ? QStringLiteral("1") : QStringLiteral("0");
}

} // namespace

TSettings LoadSettings(const TIniFile &ini, const QString &systemLang)
{
    const TSettings def;
    TSettings s;
    s.Set1 = ini.ReadBool(SettingSection, QStringLiteral("1"), def.Set1);
    s.Set2 = ini.ReadBool(SettingSection, QStringLiteral("2"), def.Set2);
    s.Set3 = ini.ReadBool(SettingSection, QStringLiteral("3"), def.Set3);
    s.Set4 = ini.ReadBool(SettingSection, QStringLiteral("4"), def.Set4);
    // Going through a number and back tidies the text as well: " 07 " comes back as "7".
    s.Set4Edit1 =
        QString::number(MinutesFromText(ini.ReadString(SettingSection, QStringLiteral("4_1"), def.Set4Edit1)));
    s.Set4Lock = ini.ReadBool(SettingSection, QStringLiteral("4_2"), def.Set4Lock);
    s.Set5 = ini.ReadBool(SettingSection, QStringLiteral("5"), def.Set5);
    s.Set6 = ini.ReadBool(SettingSection, QStringLiteral("6"), def.Set6);
    s.Set7Edit1 =
        QString::number(PasswordLengthFromText(ini.ReadString(SettingSection, QStringLiteral("7_1"), def.Set7Edit1)));
    s.Set7Check1 = ini.ReadBool(SettingSection, QStringLiteral("7_2"), def.Set7Check1);
    s.Set8Edit1 =
        QString::number(BackupCopiesFromText(ini.ReadString(SettingSection, QStringLiteral("8"), def.Set8Edit1)));
    s.FindEverywhere = ini.ReadBool(SettingSection, FindEverywhereKey, def.FindEverywhere);

    s.Language = ini.ReadString(InterfaceSection, QStringLiteral("Language"), systemLang);
    // The comparison is exact and also covers systemLang when the key is missing: "RU" or "ru_RU"
    // ends up as "en".
    if (s.Language != u"ru" && s.Language != u"en")
        s.Language = QStringLiteral("en");

    // Read after the language, so that its default follows it.
    s.Set3Edit1 = ini.ReadString(SettingSection, QStringLiteral("3_1"), DefaultCaptionsFor(s.Language));

    // Only reads the id; 0 stays 0 here, and TConfig::DeviceId is what creates one.
    s.DeviceId = DeviceIdFromText(ini.ReadString(VaultSection, QStringLiteral("DeviceId"), QString()));
    s.HistoryVersions = NumberInRange(ini.ReadString(VaultSection, QStringLiteral("HistoryVersions"), QString()), 0,
                                      MaxHistoryVersions, def.HistoryVersions);
    // The file counts in units of 2^20 and the struct in single code units. The default of
    // 8,388,608 is shifted down to 8 for the range check, and the result is shifted back up below.
    const int mebiUnits = NumberInRange(ini.ReadString(VaultSection, QStringLiteral("HistoryTotal"), QString()), 0,
                                        MaxHistoryMebiUnits, int(def.HistoryUnits >> 20));
    // The conversion to qsizetype comes before the shift; the upper bound of 1024 gives
    // 1,073,741,824.
    s.HistoryUnits = qsizetype(mebiUnits) << 20;

    s.SecretServe = ini.ReadBool(SecretSection, QStringLiteral("Serve"), def.SecretServe);
    s.SecretAsk = ini.ReadBool(SecretSection, QStringLiteral("Ask"), def.SecretAsk);
    s.SecretGroup = ini.ReadString(SecretSection, QStringLiteral("Group"), def.SecretGroup).trimmed();
    // A group of blanks alone counts as missing, so the name is not empty after loading.
    if (s.SecretGroup.isEmpty())
        s.SecretGroup = def.SecretGroup;
    return s;
}

// Texts such as Set4Edit1 are stored unchecked, as their ranges are applied on loading. Besides
// the section Setting this writes Serve and Ask of SecretService; Group and the Vault keys are
// left out, so values entered in the file by hand remain.
void SaveSettings(TIniFile &ini, const TSettings &settings)
{
    ini.SetValue(SettingSection, QStringLiteral("1"), BoolText(settings.Set1));
    ini.SetValue(SettingSection, QStringLiteral("2"), BoolText(settings.Set2));
    ini.SetValue(SettingSection, QStringLiteral("3"), BoolText(settings.Set3));
    ini.SetValue(SettingSection, QStringLiteral("3_1"), settings.Set3Edit1);
    ini.SetValue(SettingSection, QStringLiteral("4"), BoolText(settings.Set4));
    ini.SetValue(SettingSection, QStringLiteral("4_1"), settings.Set4Edit1);
    ini.SetValue(SettingSection, QStringLiteral("4_2"), BoolText(settings.Set4Lock));
    ini.SetValue(SettingSection, QStringLiteral("5"), BoolText(settings.Set5));
    ini.SetValue(SettingSection, QStringLiteral("6"), BoolText(settings.Set6));
    ini.SetValue(SettingSection, QStringLiteral("7_1"), settings.Set7Edit1);
    ini.SetValue(SettingSection, QStringLiteral("7_2"), BoolText(settings.Set7Check1));
    ini.SetValue(SettingSection, QStringLiteral("8"), settings.Set8Edit1);
    SetFindEverywhere(ini, settings.FindEverywhere);
    ini.SetValue(SecretSection, QStringLiteral("Serve"), BoolText(settings.SecretServe));
    ini.SetValue(SecretSection, QStringLiteral("Ask"), BoolText(settings.SecretAsk));
    // One save after all the keys, so the file is written at most once for the whole set.
    ini.SaveChanges();
}

void SetFindEverywhere(TIniFile &ini, bool everywhere)
{
    ini.SetValue(SettingSection, FindEverywhereKey, BoolText(everywhere));
}

uint64_t DeviceIdFromText(const QString &text)
{
    // toULongLong would also take shorter texts; the length test turns "1F" into 0 instead of 31.
    if (text.size() != 16)
        return 0;
    bool ok = false;
    const uint64_t id = text.toULongLong(&ok, 16);
    return ok ? id : 0;
}

QString DeviceIdText(uint64_t id)
{
    // Padded with zeros to 16 digits: 255 becomes "00000000000000ff". Without the padding an id
    // with leading zeros would fail the length test of DeviceIdFromText and read back as 0.
    return QStringLiteral("%1").arg(id, 16, 16, QLatin1Char('0'));
}

int MinutesFromText(const QString &text)
{
    return NumberInRange(text, MinIdleMinutes, MaxIdleMinutes, DefaultIdleMinutes);
}

int PasswordLengthFromText(const QString &text)
{
    return NumberInRange(text, MinPasswordLength, MaxPasswordLength, DefaultPasswordLength);
}

int BackupCopiesFromText(const QString &text)
{
    return NumberInRange(text, MinBackupCopies, MaxBackupCopies, DefaultBackupCopies);
}

QString SpinUp(const QString &text, int lo, int hi)
{
    const std::optional<qint64> value = ParseWholeNumber(text);
    if (!value)
        return QString::number(lo);
    // ParseWholeNumber limits the size, so adding one cannot overflow. In the range 1 to 999, "5"
    // gives 6, "999" wraps to 1, and "-4" gives -3, which is brought to 1.
    const qint64 next = *value + 1;
    return QString::number(next > hi || next < lo ? lo : next);
}

QString SpinDown(const QString &text, int lo, int hi)
{
    const std::optional<qint64> value = ParseWholeNumber(text);
    if (!value)
        return QString::number(hi);
    // The mirror of SpinUp: in the range 1 to 999, "1" gives 0 and wraps to 999, and "5000" gives
    // 4999, which is brought to 999.
    const qint64 next = *value - 1;
    return QString::number(next < lo || next > hi ? hi : next);
}
