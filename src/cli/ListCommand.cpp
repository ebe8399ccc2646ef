#include "Commands.h"

#include "groups/GroupLookup.h"
#include "profiles/AccountList.h"

QString TListCommand::Description(const QString &) const
{
    return QStringLiteral("List the profiles: name, a tab and the group path, sorted as in the window.");
}

int TListCommand::Execute(const TCliContext &context, const QStringList &args) const
{
    TCont cont;
    OpenContainer(context, args[0], cont);

    QString out;
    for (const TAccountRow &row : BuildAccountRows(cont, RootGroupId)) {
        // The row text joins name and path with "|", which a name may hold
        // too: take both from the profile whose row it is.
        for (const TAccount &a : cont.Account) {
            if (a.Id != row.Id)
                continue;
            const QString path = GetGroupFullName(cont, a.GroupId);
            if (a.Caption + u'|' + path == row.Text) {
                out += a.Caption + u'\t' + path + u'\n';
                break;
            }
        }
    }
    PrintOut(out);
    return ExitOk;
}
