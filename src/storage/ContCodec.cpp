#include "ContCodec.h"

#include "model/Errors.h"
#include "model/TextHelpers.h"

#include <QCoreApplication>

namespace {

void AppendText(QString &out, const QString &text)
{
    if (HasSeparatorChars(text))
        out += StripSeparatorChars(text);
    else
        out += text;
}

void AppendRecord(QString &out, int32_t id, int32_t link, const QString &first, const QString &second)
{
    out += RecordSep;
    out += QString::number(id);
    out += FieldSep;
    out += QString::number(link);
    out += FieldSep;
    AppendText(out, first);
    out += FieldSep;
    AppendText(out, second);
}

// Pieces longer than this are cut in error messages.
constexpr qsizetype MaxQuotedPiece = 40;

QString Quote(QStringView piece)
{
    QString shown = piece.left(MaxQuotedPiece).toString();
    if (piece.size() > MaxQuotedPiece)
        shown += QStringLiteral("…");
    return QStringLiteral("'%1'").arg(shown);
}

int32_t ToInt(QStringView piece)
{
    bool ok = false;
    // Decimal with an optional sign; toInt rejects blanks, other bases and
    // anything outside the 32-bit range.
    const int value = piece.toInt(&ok, 10);
    if (!ok || piece.isEmpty() || piece.front().isSpace() || piece.back().isSpace())
        throw TKestrovaError(QStringLiteral("%1 is not a valid integer value.").arg(Quote(piece)));
    return value;
}

struct TRecordFields
{
    int32_t Id;
    int32_t Link;
    QString First;
    QString Second;
};

TRecordFields ReadRecord(const QString &record)
{
    const TStrArr fields = ExplodeStr(record, FieldSep);
    if (fields.size() < 4)
        throw TKestrovaError(
            QStringLiteral("The container text is unreadable: record %1 has fewer than four fields.").arg(Quote(record)));
    return {ToInt(fields[0]), ToInt(fields[1]), fields[2], fields[3]};
}

} // namespace

QString ContToString(const TCont &cont)
{
    QString out;
    AppendText(out, cont.DateTime);
    for (const TGroup &g : cont.Group)
        AppendRecord(out, g.Id, g.ParentId, g.Name, g.Template);
    out += SectionSep;
    out += QString::number(cont.AccountId);
    for (const TAccount &a : cont.Account)
        AppendRecord(out, a.Id, a.GroupId, a.Caption, a.Note);
    out += SectionSep;
    out += QString::number(cont.AccountDataId);
    for (const TAccountData &d : cont.AccountData)
        AppendRecord(out, d.Id, d.AccountId, d.Caption, d.Text);
    return out;
}

void StringToCont(const QString &text, TCont &cont)
{
    ClearCont(cont);
    const TStrArr sections = ExplodeStr(text, SectionSep);
    if (sections.size() < 3)
        throw TKestrovaError(QStringLiteral("The container text is unreadable: it has fewer than three sections."));

    const TStrArr groups = ExplodeStr(sections[0], RecordSep);
    cont.DateTime = groups[0];
    cont.Group.resize(groups.size() - 1);
    for (qsizetype i = 1; i < groups.size(); ++i) {
        const TRecordFields r = ReadRecord(groups[i]);
        cont.Group[i - 1] = TGroup{r.Id, r.Link, r.First, r.Second, false};
    }

    // The first piece of the profile and field sections is a counter that is
    // written but never read.
    const TStrArr accounts = ExplodeStr(sections[1], RecordSep);
    cont.Account.reserve(accounts.size() - 1);
    for (qsizetype i = 1; i < accounts.size(); ++i) {
        const TRecordFields r = ReadRecord(accounts[i]);
        cont.Account.append(TAccount{r.Id, r.Link, r.First, r.Second});
    }

    const TStrArr fields = ExplodeStr(sections[2], RecordSep);
    cont.AccountData.reserve(fields.size() - 1);
    for (qsizetype i = 1; i < fields.size(); ++i) {
        const TRecordFields r = ReadRecord(fields[i]);
        cont.AccountData.append(TAccountData{r.Id, r.Link, r.First, r.Second});
    }
}
