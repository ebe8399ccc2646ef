#include "Commands.h"

#include "groups/GroupLookup.h"
#include "profiles/AccountList.h"

#include <QHash>

QString TListCommand::Description(const QString &) const
{
    return QStringLiteral("List the profiles: name, a tab and the group path, sorted as in the window.");
}

int TListCommand::Execute(const TCliContext &context, const QStringList &args) const
{
    TCont cont;
    OpenContainer(context, args[0], cont);

    // The profiles of each id, in array order, and each group's path once.
    QHash<int32_t, QList<qsizetype>> byId;
    for (qsizetype i = 0; i < cont.Account.size(); ++i)
        byId[cont.Account[i].Id].append(i);
    const TGroupIndex groups(cont);
    QHash<int32_t, QString> paths;

    QString out;
    for (const TAccountRow &row : BuildAccountRows(cont, RootGroupId)) {
        // The row text joins name and path with "|", which a name may hold
        // too: take both from the profile whose row it is.
        for (const qsizetype i : byId.value(row.Id)) {
            const TAccount &a = cont.Account[i];
            auto path = paths.constFind(a.GroupId);
            if (path == paths.cend())
                path = paths.insert(a.GroupId, groups.FullName(a.GroupId));
            if (a.Caption + u'|' + *path == row.Text) {
                out += a.Caption + u'\t' + *path + u'\n';
                break;
            }
        }
    }
    PrintOut(out);
    return ExitOk;
}
