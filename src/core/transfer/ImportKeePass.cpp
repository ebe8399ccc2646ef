// SPDX-License-Identifier: GPL-3.0-or-later
#include "Import.h"

#include "core/base/Errors.h"
#include "core/ops/GroupOps.h"
#include "core/texts/OwnTexts.h"

#include <QXmlStreamReader>

namespace {

// Bookkeeping elements are read for their text alone: what they hold beyond
// it is no reason to refuse the file.
constexpr auto TextOnly = QXmlStreamReader::SkipChildElements;

class TKeePassReader
{
public:
    TKeePassReader(const QByteArray &bytes, const QString &lang) : m_xml(bytes), m_lang(lang) {}

    TImportData Read()
    {
        if (!m_xml.readNextStartElement() || m_xml.name() != u"KeePassFile")
            Fail(QStringLiteral("KeePassFile"));
        while (m_xml.readNextStartElement()) {
            if (m_xml.name() == u"Meta")
                ReadMeta();
            else if (m_xml.name() == u"Root")
                ReadRoot();
            else
                m_xml.skipCurrentElement();
        }
        if (m_xml.hasError())
            Fail(QStringLiteral("%1 (%2:%3)")
                     .arg(m_xml.errorString())
                     .arg(m_xml.lineNumber())
                     .arg(m_xml.columnNumber()));
        LeaveOutRecycleBin();
        return m_data;
    }

private:
    [[noreturn]] void Fail(const QString &reason) const
    {
        throw TKestrovaError(getText(m_lang, TText::ImportUnreadable).arg(QStringLiteral("KeePass XML"), reason));  // untranslated: the name of a format
    }

    // The recycle bin is a group of the tree, named by its UUID; a bin that
    // is switched off names a group like any other.
    void ReadMeta()
    {
        while (m_xml.readNextStartElement()) {
            if (m_xml.name() == u"RecycleBinUUID")
                m_recycleBin = m_xml.readElementText(TextOnly).trimmed();
            else if (m_xml.name() == u"RecycleBinEnabled")
                m_recycleBinEnabled =
                    m_xml.readElementText(TextOnly).trimmed().compare(u"False", Qt::CaseInsensitive) != 0;
            else
                m_xml.skipCurrentElement();
        }
    }

    // Takes the groups and entries of the recycle bin, with all that lies
    // below it, out of what was read. Meta is read wherever it stands, so the
    // bin is known only now. A group's parent opened before it.
    void LeaveOutRecycleBin()
    {
        // The UUID of sixteen zero bytes names no group.
        const bool noBin = !m_recycleBinEnabled || m_recycleBin.isEmpty() ||
                           QByteArray::fromBase64(m_recycleBin.toLatin1()) == QByteArray(16, '\0');
        QList<bool> inBin(m_sourceGroups.size(), false);
        for (qsizetype g = 0; g < m_sourceGroups.size() && !noBin; ++g) {
            const TSourceGroup &group = m_sourceGroups[g];
            inBin[g] = group.Uuid == m_recycleBin || (group.Parent >= 0 && inBin[group.Parent]);
        }
        QList<TImportGroup> groups;
        for (qsizetype i = 0; i < m_data.Groups.size(); ++i) {
            if (!inBin[m_groupSource[i]])
                groups << m_data.Groups[i];
        }
        QList<TImportEntry> entries;
        for (qsizetype i = 0; i < m_data.Entries.size(); ++i) {
            if (inBin[m_entrySource[i]]) {
                ++m_data.RecycledEntries;
                continue;
            }
            entries << m_data.Entries[i];
            const TEntryExtras &extras = m_entryExtras[i];
            m_data.Attachments += extras.Attachments;
            m_data.Dropped.History += extras.History;
            m_data.Dropped.Tags += extras.Tags ? 1 : 0;
            m_data.Dropped.Expiry += extras.Expires ? 1 : 0;
            m_data.Dropped.Icons += extras.Icon ? 1 : 0;
        }
        m_data.Groups = groups;
        m_data.Entries = entries;
    }

    // The top group is the database itself: its name opens no path.
    void ReadRoot()
    {
        while (m_xml.readNextStartElement()) {
            if (m_xml.name() == u"Group")
                ReadGroup({}, true, -1);
            else
                m_xml.skipCurrentElement();
        }
    }

    void ReadGroup(const QStringList &parentPath, bool top, qsizetype parent)
    {
        // Deeper group trees than an import creates are refused here, before
        // the call stack grows with the file.
        if (parentPath.size() >= MaxGroupDepth)
            throw TKestrovaError(getText(m_lang, TText::ImportTooDeep).arg(MaxGroupDepth));
        const qsizetype self = m_sourceGroups.size();
        m_sourceGroups.append({QString(), parent});
        QStringList path = parentPath;
        bool named = top;
        while (m_xml.readNextStartElement()) {
            if (m_xml.name() == u"UUID") {
                m_sourceGroups[self].Uuid = m_xml.readElementText(TextOnly).trimmed();
            } else if (m_xml.name() == u"Name" && !named) {
                path << m_xml.readElementText();
                named = true;
                m_data.Groups.append({path, QString()});
                m_groupSource << self;
            } else if (m_xml.name() == u"Entry") {
                ReadEntry(path, self);
            } else if (m_xml.name() == u"Group") {
                ReadGroup(path, false, self);
            } else {
                m_xml.skipCurrentElement();
            }
        }
    }

    void ReadEntry(const QStringList &path, qsizetype group)
    {
        const TImportCaptions captions = ImportCaptionsFor(m_lang);
        TImportEntry entry;
        TEntryExtras extras;
        entry.GroupPath = path;
        QList<TImportField> custom;
        QString userName;
        QString password;
        QString url;
        while (m_xml.readNextStartElement()) {
            if (m_xml.name() == u"String") {
                QString key;
                QString value;
                ReadString(key, value);
                if (key == u"Title")
                    entry.Title = value;
                else if (key == u"UserName")
                    userName = value;
                else if (key == u"Password")
                    password = value;
                else if (key == u"URL")
                    url = value;
                else if (key == u"Notes")
                    entry.Note = value;
                else
                    custom.append({key, value});
            } else if (m_xml.name() == u"Binary") {
                ++extras.Attachments;
                m_xml.skipCurrentElement();
            } else if (m_xml.name() == u"History") {
                // Earlier versions of the entry, each an entry of its own.
                while (m_xml.readNextStartElement()) {
                    extras.History += m_xml.name() == u"Entry" ? 1 : 0;
                    m_xml.skipCurrentElement();
                }
            } else if (m_xml.name() == u"Tags") {
                extras.Tags = !m_xml.readElementText(TextOnly).trimmed().isEmpty();
            } else if (m_xml.name() == u"Times") {
                while (m_xml.readNextStartElement()) {
                    if (m_xml.name() == u"Expires")
                        extras.Expires =
                            m_xml.readElementText(TextOnly).trimmed().compare(u"True", Qt::CaseInsensitive) == 0;
                    else
                        m_xml.skipCurrentElement();
                }
            } else if (m_xml.name() == u"IconID") {
                // Icon 0, the key, is the one every entry starts with.
                const QString icon = m_xml.readElementText(TextOnly).trimmed();
                extras.Icon = extras.Icon || (!icon.isEmpty() && icon != u"0");
            } else if (m_xml.name() == u"CustomIconUUID") {
                extras.Icon = extras.Icon || !m_xml.readElementText(TextOnly).trimmed().isEmpty();
            } else {
                // Colours, auto-type and the other bookkeeping.
                m_xml.skipCurrentElement();
            }
        }
        // Every entry has the standard strings, often empty: the user name
        // and password stay as the entry's login, an empty URL is left out.
        entry.Fields.append({captions.Login, userName});
        entry.Fields.append({captions.Password, password});
        if (!url.isEmpty())
            entry.Fields.append({captions.Url, url});
        entry.Fields << custom;
        m_data.Entries << entry;
        m_entrySource << group;
        m_entryExtras << extras;
    }

    void ReadString(QString &key, QString &value)
    {
        while (m_xml.readNextStartElement()) {
            if (m_xml.name() == u"Key") {
                key = m_xml.readElementText();
            } else if (m_xml.name() == u"Value") {
                // A protected value is enciphered with the key of a database
                // file; an export written for other programs holds none.
                if (m_xml.attributes().value(QStringLiteral("Protected")) == u"True")
                    throw TKestrovaError(getText(m_lang, TText::ImportProtected));
                value = m_xml.readElementText();
            } else {
                m_xml.skipCurrentElement();
            }
        }
    }

    // A group of the source as read, its parent an index into the same list
    // (-1 for the top group).
    struct TSourceGroup
    {
        QString Uuid;
        qsizetype Parent = -1;
    };
    // What an entry holds that a profile cannot, counted once it is known
    // whether the entry lies in the recycle bin.
    struct TEntryExtras
    {
        int Attachments = 0;
        int History = 0;
        bool Tags = false;
        bool Expires = false;
        bool Icon = false;
    };

    QXmlStreamReader m_xml;
    QString m_lang;
    TImportData m_data;
    QString m_recycleBin;
    bool m_recycleBinEnabled = true; // as KeePass takes a file that does not say
    QList<TSourceGroup> m_sourceGroups;
    QList<qsizetype> m_groupSource; // per group of m_data, its source group
    QList<qsizetype> m_entrySource; // per entry of m_data, its source group
    QList<TEntryExtras> m_entryExtras;
};

} // namespace

TImportData ReadKeePassImport(const QByteArray &bytes, const QString &lang)
{
    return TKeePassReader(bytes, lang).Read();
}
