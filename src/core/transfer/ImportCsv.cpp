// SPDX-License-Identifier: GPL-3.0-or-later
#include "Csv.h"
#include "Import.h"

#include "core/base/Errors.h"
#include "core/ops/GroupPath.h"
#include "core/texts/OwnTexts.h"

#include <QHash>

namespace {

// What a CSV column holds.
enum class TColumn {
    Group,
    Title,
    Login,
    Password,
    Url,
    Otp,
    Notes,
    CustomFields, // Bitwarden's "fields": "name: value" lines
    Ignored,      // bookkeeping of the source
    Field,        // anything else: a field captioned with the header
};

// Header names of the common managers (KeePassXC, Bitwarden, LastPass,
// 1Password, Chrome, Firefox, Kaspersky, our own export) in English and
// Russian, compared without case and surrounding blanks.
const QHash<QString, TColumn> &KnownHeaders()
{
    // untranslated-begin: header names of other programs' files, to match
    static const QHash<QString, TColumn> headers = {
        {QStringLiteral("group"), TColumn::Group},
        {QStringLiteral("folder"), TColumn::Group},
        {QStringLiteral("grouping"), TColumn::Group},
        {QStringLiteral("path"), TColumn::Group},
        {QStringLiteral("category"), TColumn::Group},
        {QStringLiteral("группа"), TColumn::Group},
        {QStringLiteral("папка"), TColumn::Group},
        {QStringLiteral("категория"), TColumn::Group},
        {QStringLiteral("путь"), TColumn::Group},
        {QStringLiteral("title"), TColumn::Title},
        {QStringLiteral("name"), TColumn::Title},
        {QStringLiteral("account"), TColumn::Title},
        {QStringLiteral("profile"), TColumn::Title},
        {QStringLiteral("entry"), TColumn::Title},
        {QStringLiteral("название"), TColumn::Title},
        {QStringLiteral("имя"), TColumn::Title},
        {QStringLiteral("заголовок"), TColumn::Title},
        {QStringLiteral("профиль"), TColumn::Title},
        {QStringLiteral("запись"), TColumn::Title},
        {QStringLiteral("username"), TColumn::Login},
        {QStringLiteral("user name"), TColumn::Login},
        {QStringLiteral("user"), TColumn::Login},
        {QStringLiteral("login"), TColumn::Login},
        {QStringLiteral("login_username"), TColumn::Login},
        {QStringLiteral("логин"), TColumn::Login},
        {QStringLiteral("имя пользователя"), TColumn::Login},
        {QStringLiteral("пользователь"), TColumn::Login},
        {QStringLiteral("password"), TColumn::Password},
        {QStringLiteral("login_password"), TColumn::Password},
        {QStringLiteral("пароль"), TColumn::Password},
        {QStringLiteral("url"), TColumn::Url},
        {QStringLiteral("uri"), TColumn::Url},
        {QStringLiteral("login_uri"), TColumn::Url},
        {QStringLiteral("website"), TColumn::Url},
        {QStringLiteral("web site"), TColumn::Url},
        {QStringLiteral("адрес"), TColumn::Url},
        {QStringLiteral("сайт"), TColumn::Url},
        {QStringLiteral("ссылка"), TColumn::Url},
        {QStringLiteral("totp"), TColumn::Otp},
        {QStringLiteral("login_totp"), TColumn::Otp},
        {QStringLiteral("otpauth"), TColumn::Otp},
        {QStringLiteral("otp"), TColumn::Otp},
        {QStringLiteral("notes"), TColumn::Notes},
        {QStringLiteral("note"), TColumn::Notes},
        {QStringLiteral("extra"), TColumn::Notes},
        {QStringLiteral("comment"), TColumn::Notes},
        {QStringLiteral("comments"), TColumn::Notes},
        {QStringLiteral("заметки"), TColumn::Notes},
        {QStringLiteral("заметка"), TColumn::Notes},
        {QStringLiteral("примечание"), TColumn::Notes},
        {QStringLiteral("примечания"), TColumn::Notes},
        {QStringLiteral("комментарий"), TColumn::Notes},
        {QStringLiteral("fields"), TColumn::CustomFields},
        {QStringLiteral("favorite"), TColumn::Ignored},
        {QStringLiteral("fav"), TColumn::Ignored},
        {QStringLiteral("type"), TColumn::Ignored},
        {QStringLiteral("reprompt"), TColumn::Ignored},
        {QStringLiteral("icon"), TColumn::Ignored},
        {QStringLiteral("archived"), TColumn::Ignored},
        {QStringLiteral("guid"), TColumn::Ignored},
        {QStringLiteral("httprealm"), TColumn::Ignored},
        {QStringLiteral("formactionorigin"), TColumn::Ignored},
        {QStringLiteral("timecreated"), TColumn::Ignored},
        {QStringLiteral("timelastused"), TColumn::Ignored},
        {QStringLiteral("timepasswordchanged"), TColumn::Ignored},
        {QStringLiteral("last modified"), TColumn::Ignored},
        {QStringLiteral("created"), TColumn::Ignored},
    };
    // untranslated-end
    return headers;
}

// The caption a standard column gives its field: the header itself when it is
// already one of the captions of either language (so our own export reads
// back unchanged), else the caption of the import's language.
QString StandardCaption(const QString &header, const QString &caption)
{
    const QString trimmed = header.trimmed();
    for (const QString &lang : {QStringLiteral("en"), QStringLiteral("ru")}) {
        const TImportCaptions known = ImportCaptionsFor(lang);
        for (const QString &c : {known.Login, known.Password, known.Url, known.Otp}) {
            if (trimmed == c)
                return trimmed;
        }
    }
    return caption;
}

// Bitwarden's custom fields: one "name: value" per line.
void AppendCustomFields(const QString &cell, QList<TImportField> &fields)
{
    for (const QString &line : cell.split(u'\n')) {
        QString text = line;
        if (text.endsWith(u'\r'))
            text.chop(1);
        if (text.isEmpty())
            continue;
        const qsizetype colon = text.indexOf(QStringLiteral(": "));
        if (colon < 0)
            fields.append({text, QString()});
        else
            fields.append({text.left(colon), text.mid(colon + 2)});
    }
}

// A group cell: "Work/Mail", "Work\Mail" (LastPass) or our "Work / Mail".
QStringList GroupNames(const QString &cell)
{
    QString path = cell;
    path.replace(u'\\', u'/');
    return SplitGroupPath(path);
}

// KeePassXC's header starts with these columns, and its group paths with the
// name of the database's root group, which its XML export leaves out.
bool IsKeePassXcHeader(const QStringList &header)
{
    static const QStringList start{QStringLiteral("Group"),    QStringLiteral("Title"), QStringLiteral("Username"),
                                   QStringLiteral("Password"), QStringLiteral("URL"),   QStringLiteral("Notes")};
    if (header.size() < start.size())
        return false;
    for (qsizetype i = 0; i < start.size(); ++i) {
        if (header[i].trimmed() != start[i])
            return false;
    }
    return true;
}

// Takes the first name off every group path when every entry's path starts
// with the same one, and gives that name; else leaves the paths and gives an
// empty name.
QString TakeOffSharedRoot(QList<TImportEntry> &entries)
{
    if (entries.isEmpty() || entries.front().GroupPath.isEmpty())
        return QString();
    const QString root = entries.front().GroupPath.front();
    for (const TImportEntry &entry : entries) {
        if (entry.GroupPath.isEmpty() || entry.GroupPath.front() != root)
            return QString();
    }
    for (TImportEntry &entry : entries)
        entry.GroupPath.removeFirst();
    return root;
}

} // namespace

TImportData ReadCsvImport(const QString &text, const QString &lang)
{
    const QList<QStringList> records = ReadCsv(text);
    if (records.isEmpty())
        throw TKestrovaError(getText(lang, TText::ImportNoHeader));

    const TImportCaptions captions = ImportCaptionsFor(lang);
    const QStringList &header = records.front();
    QList<TColumn> columns;
    QList<QString> fieldCaptions;
    TImportData data;
    bool hasTitle = false;
    for (const QString &name : header) {
        const TColumn column = KnownHeaders().value(name.trimmed().toLower(), TColumn::Field);
        columns << column;
        hasTitle = hasTitle || column == TColumn::Title;
        switch (column) {
        case TColumn::Login:
            fieldCaptions << StandardCaption(name, captions.Login);
            break;
        case TColumn::Password:
            fieldCaptions << StandardCaption(name, captions.Password);
            break;
        case TColumn::Url:
            fieldCaptions << StandardCaption(name, captions.Url);
            break;
        case TColumn::Otp:
            fieldCaptions << StandardCaption(name, captions.Otp);
            break;
        case TColumn::Field:
            fieldCaptions << name.trimmed();
            data.UnknownColumns << name.trimmed();
            break;
        case TColumn::Ignored:
            fieldCaptions << QString();
            data.IgnoredColumns << name.trimmed();
            break;
        default:
            fieldCaptions << QString();
        }
    }
    // Without a title column the file is no password list, or has no header.
    if (!hasTitle)
        throw TKestrovaError(getText(lang, TText::ImportNoHeader));

    for (qsizetype r = 1; r < records.size(); ++r) {
        const QStringList &record = records[r];
        TImportEntry entry;
        for (qsizetype c = 0; c < record.size(); ++c) {
            const QString &cell = record[c];
            // Cells beyond the header have no column to name them: they
            // become fields without caption rather than being lost.
            const TColumn column = c < columns.size() ? columns[c] : TColumn::Field;
            switch (column) {
            case TColumn::Group:
                entry.GroupPath = GroupNames(cell);
                break;
            case TColumn::Title:
                entry.Title = cell;
                break;
            case TColumn::Notes:
                entry.Note = entry.Note.isEmpty() ? cell : entry.Note + u'\n' + cell;
                break;
            case TColumn::CustomFields:
                AppendCustomFields(cell, entry.Fields);
                break;
            case TColumn::Ignored:
                break;
            default:
                // A CSV cell cannot tell an empty value from a missing one:
                // only values make fields.
                if (!cell.isEmpty())
                    entry.Fields.append({c < fieldCaptions.size() ? fieldCaptions[c] : QString(), cell});
            }
        }
        data.Entries << entry;
    }
    if (IsKeePassXcHeader(header))
        data.DroppedRoot = TakeOffSharedRoot(data.Entries);
    return data;
}
