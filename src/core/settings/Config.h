// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/settings/Settings.h"

#include <QString>

// config.ini, the one door to it for the window and for kestrova-cli: the
// options and the interface language (sections Setting and Interface) and the
// last container used (section Path). Every call reads the file as it stands
// and every write saves it at once, as the program always did; keys the
// program does not know stay as they are. A write throws TKestrovaError
// "Unable to write to <path>" when the file cannot be written.
class TConfig
{
public:
    explicit TConfig(const QString &path);

    const QString &Path() const { return m_path; }

    // LoadSetting: the options and the language, with the defaults of a first
    // start; systemLang is the default of the language (see LoadSettings).
    TSettings Load(const QString &systemLang) const;
    // SaveSetting: the keys of the section Setting; the language and the
    // last path are not touched.
    void SaveOptions(const TSettings &options) const;
    // Setting/FindEverywhere alone, as the list changes it: the other options
    // stay as they were saved last.
    void SaveFindEverywhere(bool everywhere) const;
    // SaveLang: Interface/Language.
    void SaveLanguage(const QString &lang) const;
    // ReadLastPath and SaveIni: Path/FileName, the full path of the last
    // container opened or created.
    QString LastFile() const;
    void SaveLastFile(const QString &path) const;
    // Vault/DeviceId: the random id of this device in the stamps of every
    // change of a vault, made and saved the first time it is asked for. When
    // the file cannot be written the new id serves this run alone.
    uint64_t DeviceId() const;

private:
    QString m_path;
};
