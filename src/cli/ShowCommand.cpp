#include "Commands.h"

QString TShowCommand::Description(const QString &) const
{
    return QStringLiteral("Show the fields of the profile NAME, one \"caption<TAB>value\" line each,\n"
                          "then an empty line and its note (when it has one).");
}

int TShowCommand::Execute(const TCliContext &context, const QStringList &args) const
{
    const QString &fileName = args[0];
    const QString &name = args[1];
    TCont cont;
    OpenContainer(context, fileName, cont);

    const TAccount *account = nullptr;
    for (const TAccount &a : cont.Account) {
        if (a.Id > 0 && a.Caption == name) {
            account = &a;
            break;
        }
    }
    if (!account)
        throw TCliFailure(ExitError, QStringLiteral("No profile named \"%1\" in %2.").arg(name, fileName));

    QString out;
    for (const TAccountData &d : cont.AccountData) {
        if (d.AccountId == account->Id)
            out += d.Caption + u'\t' + d.Text + u'\n';
    }
    // Field lines always hold a tab, so the empty line cannot be mistaken for one.
    if (!account->Note.isEmpty()) {
        out += u'\n' + account->Note;
        if (!out.endsWith(u'\n'))
            out += u'\n';
    }
    PrintOut(out);
    return ExitOk;
}
