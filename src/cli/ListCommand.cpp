// SPDX-License-Identifier: GPL-3.0-or-later
// ls and search: lists of profiles.

#include "CliOutput.h"
#include "Commands.h"

#include "core/ops/GroupLookup.h"
#include "core/search/AccountList.h"
#include "core/search/ProfileFind.h"
#include "core/texts/OwnTexts.h"
#include "core/transfer/ExportData.h"

#include <QCommandLineOption>
#include <QHash>
#include <QCommandLineParser>
#include <QJsonArray>
#include <QJsonDocument>

namespace {

const QStringList ListFormats = {QStringLiteral("text"), QStringLiteral("json")};

// "name<TAB>group path" of each row's profile, escaped, or the JSON list.
void PrintRows(const TCliContext &context, const TCont &cont, const QList<TAccountRow> &rows)
{
    if (FormatOption(context, ListFormats) == u"json") {
        QList<int32_t> ids;
        ids.reserve(rows.size());
        for (const TAccountRow &row : rows)
            ids.append(row.Id);
        PrintJson(QJsonDocument(ProfileListJson(cont, ids)));
        return;
    }
    // The profiles of each id, in array order, and each group's path once.
    QHash<int32_t, QList<qsizetype>> byId;
    for (qsizetype i = 0; i < cont.Account.size(); ++i)
        byId[cont.Account[i].Id].append(i);
    const TGroupIndex groups(cont);
    QHash<int32_t, QString> paths;

    QString out;
    for (const TAccountRow &row : rows) {
        // The row text joins name and path with "|", which a name may hold
        // too: take both from the profile whose row it is.
        for (const qsizetype i : byId.value(row.Id)) {
            const TAccount &a = cont.Account[i];
            auto path = paths.constFind(a.GroupId);
            if (path == paths.cend())
                path = paths.insert(a.GroupId, groups.FullName(a.GroupId));
            if (a.Caption + u'|' + *path == row.Text) {
                out += EscapeText(a.Caption) + u'\t' + EscapeText(*path) + u'\n';
                break;
            }
        }
    }
    PrintOut(out);
}

} // namespace

QString TListCommand::Description(const QString &lang) const
{
    return getText(lang, TText::CliHelpList);
}

void TListCommand::AddOptions(QCommandLineParser &parser, const QString &lang) const
{
    AddFormatOption(parser, lang, ListFormats);
}

int TListCommand::Execute(const TCliContext &context, const QStringList &args) const
{
    FormatOption(context, ListFormats);
    TCont cont;
    OpenContainer(context, args[0], cont);
    PrintRows(context, cont, BuildAccountRows(cont, RootGroupId));
    return ExitOk;
}

QString TSearchCommand::Description(const QString &lang) const
{
    return getText(lang, TText::CliHelpSearch);
}

void TSearchCommand::AddOptions(QCommandLineParser &parser, const QString &lang) const
{
    parser.addOption(QCommandLineOption(QStringLiteral("values"), getText(lang, TText::CliHelpSearchValues)));
    parser.addOption(QCommandLineOption(GroupOption, getText(lang, TText::CliHelpSearchGroup), QStringLiteral("PATH")));
    AddFormatOption(parser, lang, ListFormats);
}

int TSearchCommand::Execute(const TCliContext &context, const QStringList &args) const
{
    FormatOption(context, ListFormats);
    TCont cont;
    OpenContainer(context, args[0], cont);
    const int32_t groupId =
        context.Options.isSet(GroupOption) ? PickGroup(context, cont, context.Options.value(GroupOption)) : RootGroupId;
    const TFindScope scope =
        context.Options.isSet(QStringLiteral("values")) ? TFindScope::NamesAndValues : TFindScope::Names;
    PrintRows(context, cont, FindAccountRows(cont, groupId, args[1], scope));
    return ExitOk;
}
