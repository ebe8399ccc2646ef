// SPDX-License-Identifier: GPL-3.0-or-later
#include "Import.h"

#include "core/base/Errors.h"
#include "core/ops/GroupOps.h"
#include "core/ops/GroupPath.h"
#include "core/texts/OwnTexts.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>

namespace {

// Throws for broken JSON, giving the parser's message and offset, and also for sound JSON whose
// top value is not an object, such as [1].
QJsonObject ParseObject(const QByteArray &bytes, const QString &lang, const QString &formatName)
{
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) {
        const QString reason = error.error != QJsonParseError::NoError
                                   ? QStringLiteral("%1 (%2)").arg(error.errorString()).arg(error.offset)
                                   : getText(lang, TText::ImportNotAnObject);
        // Both texts go into one arg call, so a "%1" inside the reason is not taken for a place
        // marker.
        throw TKestrovaError(getText(lang, TText::ImportUnreadable).arg(formatName, reason));
    }
    return document.object();
}

// A JSON value as field text: strings as they are, numbers and Booleans
// written out; null and anything else is no value.
bool ValueText(const QJsonValue &value, QString &text)
{
    // On false, text keeps its former content, so callers test the result or start from an empty
    // string. An empty string is a value and gives true. Numbers get up to 17 significant digits,
    // enough to restore a double exactly: 2027 becomes "2027", while 0.1 becomes
    // "0.10000000000000001".
    if (value.isString())
        text = value.toString();
    else if (value.isDouble())
        text = QString::number(value.toDouble(), 'g', 17);
    else if (value.isBool())
        text = value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    else
        return false;
    return true;
}

// "cardholderName" as "Cardholder name".
QString WordsOfKey(const QString &key)
{
    QString words;
    for (const QChar c : key) {
        // Each capital after the first character starts a word, so "expMonth" becomes "Exp month"
        // and "SSN" becomes "S s n". The test for empty words keeps a leading capital from putting
        // a blank in front.
        if (c.isUpper() && !words.isEmpty()) {
            words += u' ';
            words += c.toLower();
        } else {
            words += c;
        }
    }
    // An empty key gives empty words, which have no first character to raise.
    if (!words.isEmpty())
        words[0] = words[0].toUpper();
    return words;
}

// Every key of a card or identity object with a value, in the order of the file.
void AppendObjectFields(const QJsonObject &object, const QStringList &order, QList<TImportField> &fields)
{
    // The keys in order come first, in that sequence; those the object lacks are passed over.
    for (const QString &key : order) {
        QString text;
        if (object.contains(key) && ValueText(object.value(key), text))
            fields.append({WordsOfKey(key), text});
    }
    // The second pass adds the keys that order does not name, so unexpected ones are not lost.
    // QJsonObject walks its keys sorted, not as the file has them, so any other sequence has to
    // come from order.
    for (auto it = object.begin(); it != object.end(); ++it) {
        QString text;
        if (!order.contains(it.key()) && ValueText(it.value(), text))
            fields.append({WordsOfKey(it.key()), text});
    }
}

} // namespace

TImportData ReadBitwardenImport(const QByteArray &bytes, const QString &lang)
{
    const QString formatName = QStringLiteral("Bitwarden JSON");  // untranslated: the name of a format
    const QJsonObject root = ParseObject(bytes, lang, formatName);
    // Tested before the items, so that an encrypted export gets its own message instead of a
    // complaint about its structure. A missing key reads as false.
    if (root.value(u"encrypted").toBool())
        throw TKestrovaError(getText(lang, TText::ImportEncrypted));
    // An empty array passes and gives an import without entries; a missing or differently typed
    // one is refused.
    if (!root.value(u"items").isArray())
        throw TKestrovaError(getText(lang, TText::ImportUnreadable).arg(formatName, QStringLiteral("items")));

    const TImportCaptions captions = ImportCaptionsFor(lang);
    TImportData data;
    // Nested folders are named by their whole path, "Work/Mail".
    QHash<QString, QStringList> folders;
    for (const QJsonValue &value : root.value(u"folders").toArray()) {
        const QJsonObject folder = value.toObject();
        const QStringList path = SplitGroupPath(folder.value(u"name").toString());
        // The folders must be in this table before the items are read, as items refer to them by
        // id alone. A folder with an empty path is stored but makes no group.
        folders.insert(folder.value(u"id").toString(), path);
        if (!path.isEmpty())
            data.Groups.append({path, QString()});
    }

    for (const QJsonValue &value : root.value(u"items").toArray()) {
        const QJsonObject item = value.toObject();
        TImportEntry entry;
        entry.Title = item.value(u"name").toString();
        entry.Note = item.value(u"notes").toString();
        // An id that is not in the table gives an empty path; a null or missing folderId is looked
        // up as the empty string.
        entry.GroupPath = folders.value(item.value(u"folderId").toString());

        // An item without a login gives an empty object here, so none of the login fields below
        // are made for it.
        const QJsonObject login = item.value(u"login").toObject();
        QString text;
        // A login keeps its user name and password even when they are empty
        // strings: the entry names them. null names nothing.
        if (ValueText(login.value(u"username"), text))
            entry.Fields.append({captions.Login, text});
        if (ValueText(login.value(u"password"), text))
            entry.Fields.append({captions.Password, text});
        // Each address becomes a field of its own under the same caption, in the order of the
        // array.
        for (const QJsonValue &uri : login.value(u"uris").toArray()) {
            if (ValueText(uri.toObject().value(u"uri"), text) && !text.isEmpty())
                entry.Fields.append({captions.Url, text});
        }
        if (ValueText(login.value(u"totp"), text) && !text.isEmpty())
            entry.Fields.append({captions.Otp, text});
        AppendObjectFields(item.value(u"card").toObject(),
                           {QStringLiteral("cardholderName"), QStringLiteral("brand"), QStringLiteral("number"),
                            QStringLiteral("expMonth"), QStringLiteral("expYear"), QStringLiteral("code")},
                           entry.Fields);
        // No order is given for an identity, so its fields come out sorted by key.
        AppendObjectFields(item.value(u"identity").toObject(), {}, entry.Fields);
        for (const QJsonValue &field : item.value(u"fields").toArray()) {
            const QJsonObject f = field.toObject();
            QString fieldValue;
            // The result can be ignored because fieldValue starts empty for each field: a null
            // value leaves the field with its name and no value.
            ValueText(f.value(u"value"), fieldValue);
            entry.Fields.append({f.value(u"name").toString(), fieldValue});
        }
        // Bookkeeping a profile has no place for, counted for the summary.
        data.Dropped.PasswordHistory += int(item.value(u"passwordHistory").toArray().size());
        data.Dropped.Favourites += item.value(u"favorite").toBool() ? 1 : 0;
        // Anything but a number reads as 0 here, which counts as no reprompt.
        data.Dropped.Reprompts += item.value(u"reprompt").toInt() != 0 ? 1 : 0;
        data.Entries << entry;
    }
    return data;
}

TImportData ReadKestrovaImport(const QByteArray &bytes, const QString &lang)
{
    const QString formatName = QStringLiteral("Kestrova JSON");  // untranslated: the name of a format
    const QJsonObject root = ParseObject(bytes, lang, formatName);
    // ReadImport merely finds the marker somewhere in the bytes; here it has to be the value of
    // "format" at the top level.
    if (root.value(u"format").toString() != u"kestrova-export" || !root.value(u"profiles").isArray())
        throw TKestrovaError(getText(lang, TText::ImportUnreadable).arg(formatName, QStringLiteral("format")));

    // Each array element is one name and is not split, so a name with a slash in it stays whole.
    // Anything but an array gives an empty path.
    const auto path = [](const QJsonValue &names) {
        QStringList list;
        for (const QJsonValue &name : names.toArray())
            list << name.toString();
        return list;
    };
    TImportData data;
    // Version 1 gives each group its path; later ones its name and the place
    // of its parent in the list, always before it. The paths are made no
    // deeper than an import makes groups.
    for (const QJsonValue &value : root.value(u"groups").toArray()) {
        const QJsonObject group = value.toObject();
        QStringList groupPath;
        // A path given in full is taken as it stands; its depth is checked later, in ApplyImport.
        if (group.contains(u"path")) {
            groupPath = path(group.value(u"path"));
        } else {
            const QJsonValue parentValue = group.value(u"parent");
            // The default of -2 marks a parent that is missing or no whole number, such as 1.5,
            // and falls to the test below; -1 means the top level. A parent must already be read:
            // the third group may name -1, 0 or 1, so no cycle can arise.
            const qint64 parent = parentValue.toInteger(-2);
            if (!parentValue.isDouble() || parent < -1 || parent >= data.Groups.size())
                throw TKestrovaError(getText(lang, TText::ImportUnreadable).arg(formatName, QStringLiteral("parent")));
            if (parent >= 0)
                groupPath = data.Groups[parent].Path;
            // Tested before the name is added, so a parent at MaxGroupDepth - 1 can still have
            // children and one at MaxGroupDepth cannot. This also stops a long chain of parents
            // from building ever longer paths.
            if (groupPath.size() >= MaxGroupDepth)
                throw TKestrovaError(getText(lang, TText::ImportTooDeep).arg(MaxGroupDepth));
            groupPath << group.value(u"name").toString();
        }
        // Every group read must be appended, even one with an empty name, because parents are
        // indexes into this list and a gap would shift them.
        data.Groups.append({groupPath, group.value(u"template").toString()});
    }
    for (const QJsonValue &value : root.value(u"profiles").toArray()) {
        const QJsonObject profile = value.toObject();
        TImportEntry entry;
        entry.Title = profile.value(u"name").toString();
        // A profile names its group by the full path, not by an index, so it does not depend on
        // the list of groups.
        entry.GroupPath = path(profile.value(u"groupPath"));
        entry.Note = profile.value(u"note").toString();
        for (const QJsonValue &field : profile.value(u"fields").toArray()) {
            const QJsonObject f = field.toObject();
            // Caption and value are read as strings only; unlike ValueText, a number here gives an
            // empty text. Fields with empty values are kept.
            entry.Fields.append({f.value(u"caption").toString(), f.value(u"value").toString()});
        }
        data.Entries << entry;
    }
    return data;
}
