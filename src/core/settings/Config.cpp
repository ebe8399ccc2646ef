// SPDX-License-Identifier: GPL-3.0-or-later
#include "Config.h"

#include "core/base/Errors.h"
#include "core/settings/IniFile.h"

#include <QRandomGenerator>

namespace {
// LastFile and SaveLastFile, and likewise LoadSettings and SaveLanguage, meet on these names; a
// changed spelling would leave the values already saved unread.
const QString InterfaceSection = QStringLiteral("Interface");
const QString PathSection = QStringLiteral("Path");
} // namespace

TConfig::TConfig(const QString &path) : m_path(path) {}

TSettings TConfig::Load(const QString &systemLang) const
{
    return LoadSettings(TIniFile(m_path), systemLang);
}

void TConfig::SaveOptions(const TSettings &options) const
{
    // Reading the file afresh lets the options be laid over what it holds now; SaveSettings does
    // the writing.
    TIniFile ini(m_path);
    SaveSettings(ini, options);
}

void TConfig::SaveFindEverywhere(bool everywhere) const
{
    TIniFile ini(m_path);
    SetFindEverywhere(ini, everywhere);
    // SetFindEverywhere changes the value in memory alone, so without this call it would be lost
    // with ini.
    ini.SaveChanges();
}

void TConfig::SaveLanguage(const QString &lang) const
{
    TIniFile(m_path).WriteString(InterfaceSection, QStringLiteral("Language"), lang);
}

QString TConfig::LastFile() const
{
    return TIniFile(m_path).ReadString(PathSection, QStringLiteral("FileName"), QString());
}

void TConfig::SaveLastFile(const QString &path) const
{
    TIniFile(m_path).WriteString(PathSection, QStringLiteral("FileName"), path);
}

uint64_t TConfig::DeviceId() const
{
    const QString section = QStringLiteral("Vault");
    const QString key = QStringLiteral("DeviceId");
    TIniFile ini(m_path);
    // A missing key, a text of another length or one that is not hex gives 0 here and leads to a
    // new id, written over the old text.
    uint64_t id = DeviceIdFromText(ini.ReadString(section, key, QString()));
    if (id != 0)
        return id;
    // Zero means "no id", so a zero that happens to be drawn is drawn again.
    while (id == 0)
        id = QRandomGenerator::system()->generate64();
    try {
        ini.WriteString(section, key, DeviceIdText(id));
    } catch (const TKestrovaError &) {
        // A folder that cannot be written: the id serves this run.
    }
    return id;
}
