// SPDX-License-Identifier: GPL-3.0-or-later
#include "CliOutput.h"
#include "Commands.h"

#include "core/ops/AccountSave.h"
#include "core/texts/OwnTexts.h"
#include "core/transfer/ExportData.h"

#include <QCommandLineParser>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// Used both to declare the option and to read it, so the two agree on the names.
const QStringList ShowFormats = {QStringLiteral("text"), QStringLiteral("json")};

} // namespace

QString TShowCommand::Description(const QString &lang) const
{
    return getText(lang, TText::CliHelpShow);
}

void TShowCommand::AddOptions(QCommandLineParser &parser, const QString &lang) const
{
    AddPickProfileOptions(parser, lang);
    AddFormatOption(parser, lang, ShowFormats);
}

int TShowCommand::Execute(const TCliContext &context, const QStringList &args) const
{
    const QString format = FormatOption(context, ShowFormats);
    TCont read;
    OpenContainer(context, args[0], read);
    // AddIdentityJson needs a TVault, not just the container, so the container is moved into one.
    // From here on read is empty of meaning; use cont, which refers to the vault's own.
    TVault vault;
    vault.Adopt(std::move(read));
    const TCont &cont = vault.Cont();
    const int32_t id = PickProfile(context, cont, args[1], args[0]);
    if (format == u"json") {
        QJsonObject profile = ProfileJson(cont, id);
        AddIdentityJson(profile, vault, id);
        PrintJson(QJsonDocument(profile));
        return ExitOk;
    }

    QString out;
    // The fields of all profiles share one list, so it is filtered by id and the lines keep the
    // container's order.
    for (const TAccountData &d : cont.AccountData) {
        if (IsFieldOf(d, id))
            out += EscapeText(d.Caption) + u'\t' + EscapeText(d.Text) + u'\n';
    }
    // Field lines always hold a tab, so the empty line cannot be mistaken
    // for one; the note keeps its lines, each escaped on its own.
    const TAccount account = [&] {
        // Returns a copy of the matching profile, or an empty one if the id is not found, in which
        // case no note is printed.
        for (const TAccount &a : cont.Account) {
            if (a.Id == id)
                return a;
        }
        return TAccount{};
    }();
    // A profile without a note gets no trailing empty line.
    if (!account.Note.isEmpty()) {
        out += u'\n';
        for (const QString &line : NoteLinesFromText(account.Note))
            out += EscapeText(line) + u'\n';
    }
    PrintOut(out);
    return ExitOk;
}
