// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>

#include <optional>

// A small INI file: "[Section]" headers and "name=value" lines in UTF-8.
// Section and key names compare case-insensitively, as on Windows; values are
// stored as they stand (no quoting, no list syntax), so "Login;Password" and
// "Login,Password" come back unchanged. Lines the reader does not understand
// (comments, blank lines) and keys it does not know are kept, and the order of
// everything read is kept on write.
class TIniFile
{
public:
    TIniFile() = default;
    explicit TIniFile(const QString &fileName);

    // Reads the file; a missing or unreadable file reads as empty.
    void Load();
    // Writes the file safely (temporary file, then rename). Throws TKestrovaError
    // "Unable to write to <path>" with the reason.
    void Save();
    // Saves only when a value has changed since the file was read or last
    // saved, or when the file does not exist: an unchanged file is neither
    // rewritten nor synced to disk.
    void SaveChanges();

    std::optional<QString> Value(const QString &section, const QString &key) const;
    QString ReadString(const QString &section, const QString &key, const QString &def) const;
    // A whole number, or def for a missing key or a value that is not one.
    int ReadInteger(const QString &section, const QString &key, int def) const;
    // Non-zero whole number: true; zero: false; anything else: def.
    bool ReadBool(const QString &section, const QString &key, bool def) const;

    // Sets the value; a value equal to the one stored changes nothing.
    void SetValue(const QString &section, const QString &key, const QString &value);
    // Sets the value and saves the file at once when that changed it (SaveChanges).
    void WriteString(const QString &section, const QString &key, const QString &value);

    const QString &FileName() const { return m_fileName; }
    void Parse(const QString &text);
    QString ToText() const;

private:
    struct TLine
    {
        QString Key; // empty for a line that is kept as it stands
        QString Value;
        QString Raw;
    };
    struct TSection
    {
        QString Name; // empty for lines before the first header
        QList<TLine> Lines;
    };

    TSection *FindSection(const QString &name);
    const TSection *FindSection(const QString &name) const;

    QString m_fileName;
    QList<TSection> m_sections;
    bool m_changed = false; // a value differs from the file as read or saved
};

// Where config.ini lives: next to the executable when a config.ini already
// stands there (portable use), else $XDG_CONFIG_HOME/kestrova/config.ini
// (default ~/.config/kestrova/config.ini).
QString ConfigFilePath(const QString &appDir);
