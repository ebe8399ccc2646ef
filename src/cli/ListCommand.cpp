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

#include <algorithm>
#include <utility>
#include <vector>

namespace {

// Lists profiles of a container, either the whole tree or those that match a search. Both commands
// open the container, build a list of TAccountRow with a library call, and hand it to PrintRows,
// which alone decides between text and JSON. The container must stay alive until PrintRows
// returns, since rows carry only an id and a joined text, and the names are looked up again in it.
const QStringList ListFormats = {QStringLiteral("text"), QStringLiteral("json")};

// The text lines "name<TAB>group path" of listed profiles, escaped.
class TRowLines
{
public:
    explicit TRowLines(const TCont &cont) : m_cont(cont), m_groups(cont)
    {
        // Every record by id, in array order within an id.
        m_byId.reserve(static_cast<size_t>(cont.Account.size()));
        for (qsizetype i = 0; i < cont.Account.size(); ++i)
            m_byId.push_back({cont.Account[i].Id, i});
        std::sort(m_byId.begin(), m_byId.end());
        m_repeated.assign(m_byId.size(), 0);
        for (size_t k = 1; k < m_byId.size(); ++k) {
            if (m_byId[k].first == m_byId[k - 1].first)
                m_repeated[static_cast<size_t>(m_byId[k].second)] =
                    m_repeated[static_cast<size_t>(m_byId[k - 1].second)] = 1;
        }
    }

    // The first record of id, in array order, whose row text "name|path"
    // is text; -1 if there is none. The row text joins name and path with
    // "|", which a name may hold too: name and path are taken from the
    // profile whose row it is.
    qsizetype RecordOf(int32_t id, QStringView text)
    {
        for (auto at = std::lower_bound(m_byId.cbegin(), m_byId.cend(), std::pair<int32_t, qsizetype>(id, -1));
             at != m_byId.cend() && at->first == id; ++at) {
            const TAccount &a = m_cont.Account[at->second];
            const QString &path = Path(a.GroupId);
            if (text.size() == a.Caption.size() + 1 + path.size() && text.startsWith(a.Caption) &&
                text[a.Caption.size()] == u'|' && text.sliced(a.Caption.size() + 1) == path)
                return at->second;
        }
        return -1;
    }

    // The record that prints the row of record i: the first record of its
    // id with the same row text, which is i itself unless its id repeats.
    qsizetype PrintedFor(qsizetype i)
    {
        if (!m_repeated[static_cast<size_t>(i)])
            return i;
        const TAccount &a = m_cont.Account[i];
        return RecordOf(a.Id, a.Caption + u'|' + Path(a.GroupId));
    }

    void Add(qsizetype i)
    {
        const TAccount &a = m_cont.Account[i];
        auto escaped = m_escapedPaths.constFind(a.GroupId);
        if (escaped == m_escapedPaths.cend())
            escaped = m_escapedPaths.insert(a.GroupId, EscapeText(Path(a.GroupId)));
        AppendEscaped(m_out, a.Caption);
        m_out += u'\t';
        m_out += *escaped;
        m_out += u'\n';
    }

    void Print() const { PrintOut(m_out); }

private:
    const QString &Path(int32_t groupId)
    {
        auto path = m_paths.constFind(groupId);
        if (path == m_paths.cend())
            path = m_paths.insert(groupId, m_groups.FullName(groupId));
        return *path;
    }

    const TCont &m_cont;
    const TGroupIndex m_groups;
    std::vector<std::pair<int32_t, qsizetype>> m_byId;
    std::vector<char> m_repeated; // of each record: whether another has its id
    QHash<int32_t, QString> m_paths;
    QHash<int32_t, QString> m_escapedPaths;
    QString m_out;
};

bool PrintsJson(const TCliContext &context)
{
    return FormatOption(context, ListFormats) == u"json";
}

// The JSON list of the profiles, each with its identity.
void PrintJsonRows(const TVault &vault, const QList<int32_t> &ids)
{
    QJsonArray rows = ProfileListJson(vault.Cont(), ids);
    for (qsizetype i = 0; i < rows.size(); ++i) {
        QJsonObject row = rows[i].toObject();
        AddIdentityJson(row, vault, ids[i]);
        rows[i] = row;
    }
    PrintJson(QJsonDocument(rows));
}

// The vault of a file read to be listed.
TVault ReadVault(const TCliContext &context, const QString &fileName)
{
    TCont cont;
    OpenContainer(context, fileName, cont);
    TVault vault;
    vault.Adopt(std::move(cont));
    return vault;
}

// The rows of a find, as text lines or the JSON list.
void PrintRows(const TCliContext &context, const TVault &vault, const QList<TAccountRow> &rows)
{
    const TCont &cont = vault.Cont();
    if (PrintsJson(context)) {
        QList<int32_t> ids;
        ids.reserve(rows.size());
        for (const TAccountRow &row : rows)
            ids.append(row.Id);
        PrintJsonRows(vault, ids);
        return;
    }
    TRowLines lines(cont);
    for (const TAccountRow &row : rows) {
        const qsizetype i = lines.RecordOf(row.Id, row.Text);
        if (i >= 0)
            lines.Add(i);
    }
    lines.Print();
}

// The list of every profile, printed as PrintRows prints the same rows,
// without their row texts.
void PrintListing(const TCliContext &context, const TVault &vault, const TAccountListing &listing)
{
    const TCont &cont = vault.Cont();
    if (PrintsJson(context)) {
        QList<int32_t> ids;
        ids.reserve(qsizetype(listing.Records.size()));
        for (const qsizetype i : listing.Records)
            ids.append(cont.Account[i].Id);
        PrintJsonRows(vault, ids);
        return;
    }
    TRowLines lines(cont);
    const std::vector<qsizetype> &records = listing.Records;
    constexpr size_t ahead = 8;
    for (size_t k = 0; k < records.size(); ++k) {
        // The names lie all over memory in list order: ask for the records
        // ahead, then for the names of the nearer ones.
        if (k + 2 * ahead < records.size())
            __builtin_prefetch(&cont.Account[records[k + 2 * ahead]]);
        if (k + ahead < records.size())
            __builtin_prefetch(cont.Account[records[k + ahead]].Caption.constData());
        const qsizetype i = records[k];
        const qsizetype printed = lines.PrintedFor(i);
        if (printed >= 0)
            lines.Add(printed);
    }
    lines.Print();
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
    const TVault vault = ReadVault(context, args[0]);
    PrintListing(context, vault, ListAccountRecords(vault.Cont(), RootGroupId));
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
    const TVault vault = ReadVault(context, args[0]);
    const TCont &cont = vault.Cont();
    const int32_t groupId =
        context.Options.isSet(GroupOption) ? PickGroup(context, cont, context.Options.value(GroupOption)) : RootGroupId;
    const TFindScope scope =
        context.Options.isSet(QStringLiteral("values")) ? TFindScope::NamesAndValues : TFindScope::Names;
    PrintRows(context, vault, FindAccountRows(cont, groupId, args[1], scope));
    return ExitOk;
}
