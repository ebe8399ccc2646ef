// SPDX-License-Identifier: GPL-3.0-or-later
#include "IniFile.h"

#include "core/base/Errors.h"
#include "core/base/SafeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStringDecoder>

namespace {

QString DecodeText(const QByteArray &bytes)
{
    // UTF-8 with or without a byte-order mark; UTF-16 when it carries one.
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        // The two bytes of the mark pick the byte order and are then cut off, so they do not
        // become part of the first line.
        QStringDecoder decoder(bytes.startsWith("\xFF\xFE") ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE);
        return decoder(bytes.mid(2));
    }
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    return decoder(bytes.startsWith("\xEF\xBB\xBF") ? bytes.mid(3) : bytes);
}

// Takes off the outer blanks and then one pair of quotes: "a b" in quotes gives a b. A lone quote
// character is shorter than two and stays.
QString Unquote(QString value)
{
    value = value.trimmed();
    if (value.size() >= 2 && value.front() == u'"' && value.back() == u'"')
        value = value.mid(1, value.size() - 2);
    return value;
}

} // namespace

TIniFile::TIniFile(const QString &fileName) : m_fileName(fileName)
{
    Load();
}

void TIniFile::Load()
{
    // Clearing comes before the open, so a file that cannot be read leaves no sections and lookups
    // fall back to their defaults.
    m_sections.clear();
    m_changed = false;
    QFile file(m_fileName);
    if (m_fileName.isEmpty() || !file.open(QIODevice::ReadOnly))
        return;
    Parse(DecodeText(file.readAll()));
}

void TIniFile::Parse(const QString &text)
{
    m_sections.clear();
    // The nameless first section takes the lines before any header, and it makes m_sections.last()
    // valid from the first line on.
    m_sections.append(TSection{});
    QString normalized = text;
    normalized.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    const QStringList lines = normalized.split(u'\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString &raw = lines[i];
        // A text "a\nb\n" splits into "a", "b" and an empty piece. Since ToText ends each line
        // with a line feed, keeping that piece would add a blank line with every load and save.
        if (i == lines.size() - 1 && raw.isEmpty())
            break; // the final line end
        const QString trimmed = raw.trimmed();
        if (trimmed.startsWith(u'[') && trimmed.endsWith(u']')) {
            m_sections.append(TSection{trimmed.mid(1, trimmed.size() - 2).trimmed(), {}});
            continue;
        }
        const qsizetype eq = raw.indexOf(u'=');
        const bool comment = trimmed.startsWith(u';') || trimmed.startsWith(u'#');
        // eq is -1 without a "=" and 0 when the line starts with one. Such lines have no usable
        // name and are stored raw; their empty Key is what the lookups and ToText recognise them
        // by.
        if (eq <= 0 || comment || raw.left(eq).trimmed().isEmpty()) {
            m_sections.last().Lines.append(TLine{QString(), QString(), raw});
            continue;
        }
        // Only the first "=" divides the line, so "FileName=/a=b" gives the value "/a=b".
        m_sections.last().Lines.append(TLine{raw.left(eq).trimmed(), Unquote(raw.mid(eq + 1)), QString()});
    }
}

QString TIniFile::ToText() const
{
    QString out;
    for (const TSection &section : m_sections) {
        if (!section.Name.isEmpty())
            out += u'[' + section.Name + QStringLiteral("]\n");
        // Raw lines go out as read, but key lines are rebuilt: "Name = x" becomes "Name=x".
        for (const TLine &line : section.Lines)
            out += (line.Key.isEmpty() ? line.Raw : line.Key + u'=' + line.Value) + u'\n';
    }
    return out;
}

void TIniFile::Save()
{
    try {
        // The folder holds the last file's path and the options: the owner's only.
        MakeOwnerOnlyFolders(QFileInfo(m_fileName).absolutePath());
        WriteFileSafely(m_fileName, ToText().toUtf8());
    } catch (const TKestrovaError &e) {
        throw TKestrovaError(TText::IniCannotWrite, {m_fileName}, e);
    }
    // Reached only when the write did not throw; after a failure a pending change stays marked and
    // the next SaveChanges tries again.
    m_changed = false;
}

void TIniFile::SaveChanges()
{
    if (m_changed || !QFileInfo::exists(m_fileName))
        Save();
}

// The first section of that name wins, and the nameless one is not found even for an empty name.
// The pointer leads into m_sections, so it must not be kept across an append.
TIniFile::TSection *TIniFile::FindSection(const QString &name)
{
    for (TSection &s : m_sections) {
        if (!s.Name.isEmpty() && s.Name.compare(name, Qt::CaseInsensitive) == 0)
            return &s;
    }
    return nullptr;
}

const TIniFile::TSection *TIniFile::FindSection(const QString &name) const
{
    return const_cast<TIniFile *>(this)->FindSection(name);
}

std::optional<QString> TIniFile::Value(const QString &section, const QString &key) const
{
    if (const TSection *s = FindSection(section)) {
        for (const TLine &line : s->Lines) {
            if (!line.Key.isEmpty() && line.Key.compare(key, Qt::CaseInsensitive) == 0)
                return line.Value;
        }
    }
    return std::nullopt;
}

QString TIniFile::ReadString(const QString &section, const QString &key, const QString &def) const
{
    return Value(section, key).value_or(def);
}

int TIniFile::ReadInteger(const QString &section, const QString &key, int def) const
{
    const std::optional<QString> value = Value(section, key);
    if (!value)
        return def;
    // The whole text has to be a decimal number: "12" gives 12, while "12x" gives def.
    bool ok = false;
    const int result = value->toInt(&ok, 10);
    return ok ? result : def;
}

bool TIniFile::ReadBool(const QString &section, const QString &key, bool def) const
{
    return ReadInteger(section, key, def ? 1 : 0) != 0;
}

void TIniFile::SetValue(const QString &section, const QString &key, const QString &value)
{
    TSection *s = FindSection(section);
    if (!s) {
        if (m_sections.isEmpty())
            m_sections.append(TSection{});
        m_sections.append(TSection{section, {}});
        // The pointer is taken after both appends, because growing the list can move its sections.
        s = &m_sections.last();
    }
    for (TLine &line : s->Lines) {
        if (!line.Key.isEmpty() && line.Key.compare(key, Qt::CaseInsensitive) == 0) {
            if (line.Value != value) {
                line.Value = value;
                m_changed = true;
            }
            // Stops at the first matching key, the same one Value returns; a later duplicate keeps
            // its text.
            return;
        }
    }
    m_changed = true;
    // New keys go after the last key of the section, before trailing blank lines.
    qsizetype at = s->Lines.size();
    // With the lines "A=1", "", "" the index goes from 3 to 1, so the new key lands right under A
    // and the blank lines still part it from the next header. A comment line ends the walk.
    while (at > 0 && s->Lines[at - 1].Key.isEmpty() && s->Lines[at - 1].Raw.trimmed().isEmpty())
        --at;
    s->Lines.insert(at, TLine{key, value, QString()});
}

void TIniFile::WriteString(const QString &section, const QString &key, const QString &value)
{
    SetValue(section, key, value);
    SaveChanges();
}

QString ConfigFilePath(const QString &appDir)
{
    const QString portable = QDir(appDir).filePath(QStringLiteral("config.ini"));
    if (!appDir.isEmpty() && QFileInfo::exists(portable))
        return portable;
    QString base = qEnvironmentVariable("XDG_CONFIG_HOME");
    // The XDG rules have a relative path ignored, so it is treated like an unset variable.
    if (base.isEmpty() || !QDir::isAbsolutePath(base))
        base = QDir::home().filePath(QStringLiteral(".config"));
    return QDir(base).filePath(QStringLiteral("kestrova/config.ini"));
}
