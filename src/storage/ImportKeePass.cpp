// SPDX-License-Identifier: GPL-3.0-or-later
#include "Import.h"

#include "groups/GroupOps.h"
#include "model/Errors.h"
#include "settings/OwnTexts.h"

#include <QXmlStreamReader>

namespace {

class TKeePassReader
{
public:
    TKeePassReader(const QByteArray &bytes, const QString &lang) : m_xml(bytes), m_lang(lang) {}

    TImportData Read()
    {
        if (!m_xml.readNextStartElement() || m_xml.name() != u"KeePassFile")
            Fail(QStringLiteral("KeePassFile"));
        while (m_xml.readNextStartElement()) {
            if (m_xml.name() == u"Root")
                ReadRoot();
            else
                m_xml.skipCurrentElement();
        }
        if (m_xml.hasError())
            Fail(QStringLiteral("%1 (%2:%3)")
                     .arg(m_xml.errorString())
                     .arg(m_xml.lineNumber())
                     .arg(m_xml.columnNumber()));
        return m_data;
    }

private:
    [[noreturn]] void Fail(const QString &reason) const
    {
        throw TKestrovaError(getText(m_lang, TText::ImportUnreadable).arg(QStringLiteral("KeePass XML"), reason));
    }

    // The top group is the database itself: its name opens no path.
    void ReadRoot()
    {
        while (m_xml.readNextStartElement()) {
            if (m_xml.name() == u"Group")
                ReadGroup({}, true);
            else
                m_xml.skipCurrentElement();
        }
    }

    void ReadGroup(const QStringList &parentPath, bool top)
    {
        // Deeper group trees than an import creates are refused here, before
        // the call stack grows with the file.
        if (parentPath.size() >= MaxGroupDepth)
            throw TKestrovaError(getText(m_lang, TText::ImportTooDeep).arg(MaxGroupDepth));
        QStringList path = parentPath;
        bool named = top;
        while (m_xml.readNextStartElement()) {
            if (m_xml.name() == u"Name" && !named) {
                path << m_xml.readElementText();
                named = true;
                m_data.Groups.append({path, QString()});
            } else if (m_xml.name() == u"Entry") {
                ReadEntry(path);
            } else if (m_xml.name() == u"Group") {
                ReadGroup(path, false);
            } else {
                m_xml.skipCurrentElement();
            }
        }
    }

    void ReadEntry(const QStringList &path)
    {
        const TImportCaptions captions = ImportCaptionsFor(m_lang);
        TImportEntry entry;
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
                ++m_data.Attachments;
                m_xml.skipCurrentElement();
            } else {
                // History holds earlier versions of the entry; the times,
                // icons and tags are bookkeeping.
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

    QXmlStreamReader m_xml;
    QString m_lang;
    TImportData m_data;
};

} // namespace

TImportData ReadKeePassImport(const QByteArray &bytes, const QString &lang)
{
    return TKeePassReader(bytes, lang).Read();
}
