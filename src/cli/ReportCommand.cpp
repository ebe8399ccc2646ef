// SPDX-License-Identifier: GPL-3.0-or-later
// report: the health of the container's passwords.

#include "CliOutput.h"
#include "Commands.h"

#include "core/ops/BreachList.h"
#include "core/ops/HealthReport.h"
#include "core/texts/OwnTexts.h"
#include "core/transfer/ExportData.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>

#include <memory>
#include <utility>

namespace {

// Execute tests only for "json" and prints the text form for whatever else FormatOption returns,
// so a format added here needs its own branch there.
const QStringList ReportFormats = {QStringLiteral("text"), QStringLiteral("json")};
const QString BreachedOption = QStringLiteral("breached");

// The keys of the weaknesses in the JSON form, in the order of AllWeaknesses.
const std::pair<TWeakness, QString> WeaknessKeys[] = {
    {WeaknessShort, QStringLiteral("short")},       {WeaknessWord, QStringLiteral("word")},
    {WeaknessLeet, QStringLiteral("leet")},         {WeaknessRepeat, QStringLiteral("repeat")},
    {WeaknessSequence, QStringLiteral("sequence")}, {WeaknessKeyboard, QStringLiteral("keyboard")},
    {WeaknessDate, QStringLiteral("date")}};

// The name and group path of every profile the report names, looked up once.
class TProfileNames
{
public:
    // Gathers the profile ids from all five parts of the report, each id once, and looks them up
    // in a single call. With weak passwords in profiles 7, 3 and 7 and no password in profile 9,
    // ids becomes 7, 3, 9 and m_at maps them to 0, 1 and 2.
    TProfileNames(const TCont &cont, const THealthReport &report)
    {
        QList<int32_t> ids;
        auto add = [&](int32_t id) {
            if (!m_at.contains(id)) {
                // The size is taken before the append, so it is the position the id is about to
                // get; the other way round every entry would point one too far.
                m_at.insert(id, ids.size());
                ids.append(id);
            }
        };
        for (const TWeakPassword &w : report.Weak)
            add(w.Ref.AccountId);
        for (const TReusedPassword &r : report.Reused) {
            for (const TPasswordRef &ref : r.Fields)
                add(ref.AccountId);
        }
        for (const TOldPassword &o : report.Old)
            add(o.Ref.AccountId);
        for (const TBreachedPassword &b : report.Breached)
            add(b.Ref.AccountId);
        for (const int32_t id : report.NoPassword)
            add(id);
        // Of relies on the array holding one entry for each id, in the order of ids.
        m_list = ProfileListJson(cont, ids);
    }

    // {"name", "group"} of profile id.
    QJsonObject Of(int32_t id) const { return m_list.at(m_at.value(id)).toObject(); }

private:
    // Profile id to its position in m_list. Of must be asked only for ids collected by the
    // constructor: value() gives 0 for an unknown id, which is the position of the first profile.
    QHash<int32_t, qsizetype> m_at;
    QJsonArray m_list;
};

// In UTC and ISO form, so the output does not depend on the local time zone: 0 milliseconds reads
// as 1970-01-01T00:00:00Z.
QString ChangedDate(const TStamp &stamp)
{
    return QDateTime::fromMSecsSinceEpoch(stamp.Millis(), Qt::UTC).toString(Qt::ISODate);
}

// Starts from a copy of the profile's name and group and adds the caption. ref.Field is an index
// into AccountData, so cont must be the container the report was built from, with its fields still
// in the same order.
QJsonObject FieldJson(const TCont &cont, const TProfileNames &names, const TPasswordRef &ref)
{
    QJsonObject o = names.Of(ref.AccountId);
    o.insert(QStringLiteral("field"), cont.AccountData[ref.Field].Caption);
    return o;
}

// All five keys are present whatever was found. For "old" and "breached" an empty array means that
// the check ran and found nothing, while null means that it could not run or was not asked for.
QJsonDocument ReportJson(const TCont &cont, const THealthReport &report)
{
    const TProfileNames names(cont, report);
    QJsonArray weak;
    for (const TWeakPassword &w : report.Weak) {
        QJsonObject o = FieldJson(cont, names, w.Ref);
        o.insert(QStringLiteral("score"), w.Strength.Score);
        o.insert(QStringLiteral("entropy"), w.Strength.Entropy);
        QJsonArray why;
        // Weaknesses is a set of bits, and each row whose bit is set adds its key in table order:
        // WeaknessShort and WeaknessDate together give ["short", "date"]. A bit without a row in
        // WeaknessKeys is left out without notice.
        for (const auto &[bit, key] : WeaknessKeys) {
            if (w.Strength.Weaknesses & bit)
                why.append(key);
        }
        o.insert(QStringLiteral("weaknesses"), why);
        weak.append(o);
    }
    // An array of arrays: each inner one holds the fields that share one password.
    QJsonArray reused;
    for (const TReusedPassword &r : report.Reused) {
        QJsonArray holders;
        for (const TPasswordRef &ref : r.Fields)
            holders.append(FieldJson(cont, names, ref));
        reused.append(holders);
    }
    // Stays null unless the ages are known.
    QJsonValue old = QJsonValue::Null;
    if (report.AgesKnown) {
        QJsonArray list;
        for (const TOldPassword &o : report.Old) {
            QJsonObject item = FieldJson(cont, names, o.Ref);
            item.insert(QStringLiteral("changed"), ChangedDate(o.Changed));
            list.append(item);
        }
        old = list;
    }
    QJsonValue breached = QJsonValue::Null;
    if (report.BreachChecked) {
        QJsonArray list;
        for (const TBreachedPassword &b : report.Breached) {
            QJsonObject item = FieldJson(cont, names, b.Ref);
            // The cast selects QJsonValue's 64-bit integer constructor.
            item.insert(QStringLiteral("count"), static_cast<qint64>(b.Count));
            list.append(item);
        }
        breached = list;
    }
    QJsonArray none;
    for (const int32_t id : report.NoPassword)
        none.append(names.Of(id));
    return QJsonDocument(QJsonObject{{QStringLiteral("weak"), weak},
                                     {QStringLiteral("reused"), reused},
                                     {QStringLiteral("old"), old},
                                     {QStringLiteral("breached"), breached},
                                     {QStringLiteral("noPassword"), none}});
}

// The report as text: a heading for each part, then one line for each
// finding, its parts separated by tabs and escaped; an empty line between
// the parts.
QString ReportText(const QString &lang, const TCont &cont, const THealthReport &report)
{
    const TProfileNames names(cont, report);
    QString out;
    // The empty line goes before a heading rather than after a part, so the report neither starts
    // nor ends with one.
    auto heading = [&](TText text, qsizetype count) {
        if (!out.isEmpty())
            out += u'\n';
        out += getText(lang, text).arg(count) + u'\n';
    };
    // The tab is added outside AppendEscaped, so it stays a real separator while the text of each
    // part is escaped.
    auto line = [&](const QStringList &parts) {
        for (qsizetype i = 0; i < parts.size(); ++i) {
            if (i > 0)
                out += u'\t';
            AppendEscaped(out, parts[i]);
        }
        out += u'\n';
    };
    auto profile = [&](int32_t id) {
        const QJsonObject o = names.Of(id);
        return QStringList{o.value(QStringLiteral("name")).toString(), o.value(QStringLiteral("group")).toString()};
    };
    // The lambda returns by value: its deduced type drops the reference that << gives, so the
    // caller gets a list of its own and can go on appending columns.
    auto field = [&](const TPasswordRef &ref) { return profile(ref.AccountId) << cont.AccountData[ref.Field].Caption; };

    heading(TText::ReportWeak, report.Weak.size());
    for (const TWeakPassword &w : report.Weak) {
        line(field(w.Ref) << getText(lang, TText::ReportScore).arg(w.Strength.Score)
                          << WeaknessTexts(lang, w.Strength.Weaknesses).join(QStringLiteral(", ")));
    }
    heading(TText::ReportReused, report.Reused.size());
    // The first column numbers the shared passwords from 1. Two of them, used in two and three
    // fields, print lines starting 1, 1, 2, 2, 2 under a heading that counts 2.
    for (qsizetype i = 0; i < report.Reused.size(); ++i) {
        for (const TPasswordRef &ref : report.Reused[i].Fields)
            line(QStringList{QString::number(i + 1)} << field(ref));
    }
    heading(TText::ReportOld, report.Old.size());
    // Says that the ages are unknown, so that the count in the heading is not taken as a result.
    if (!report.AgesKnown)
        out += getText(lang, TText::ReportOldUnknown) + u'\n';
    for (const TOldPassword &o : report.Old)
        line(field(o.Ref) << getText(lang, TText::ReportChanged).arg(ChangedDate(o.Changed)));
    // Without a breach check the whole part is missing here, heading included, where the JSON form
    // has null.
    if (report.BreachChecked) {
        heading(TText::ReportBreached, report.Breached.size());
        for (const TBreachedPassword &b : report.Breached)
            line(field(b.Ref) << getText(lang, TText::ReportBreachCount).arg(b.Count));
    }
    heading(TText::ReportNoPassword, report.NoPassword.size());
    for (const int32_t id : report.NoPassword)
        line(profile(id));
    return out;
}

} // namespace

QString TReportCommand::Description(const QString &lang) const
{
    return getText(lang, TText::CliHelpReport);
}

void TReportCommand::AddOptions(QCommandLineParser &parser, const QString &lang) const
{
    AddFormatOption(parser, lang, ReportFormats);
    parser.addOption(
        QCommandLineOption(BreachedOption, getText(lang, TText::CliHelpReportBreached), QStringLiteral("PATH")));
}

// Settles the options, opens the container, builds one report and hands it to one of the two
// writers. The same cont goes to BuildHealthReport and to the writer, because the report refers to
// fields by index.
int TReportCommand::Execute(const TCliContext &context, const QStringList &args) const
{
    const QString output = FormatOption(context, ReportFormats);
    // The list is opened before the password is asked: a wrong path ends the
    // command at once.
    std::unique_ptr<TBreachList> breaches;
    if (context.Options.isSet(BreachedOption))
        breaches = std::make_unique<TBreachList>(context.Options.value(BreachedOption));

    TCont cont;
    TVaultMeta meta;
    TFileFormat format;
    OpenContainer(context, args[0], cont, nullptr, &format, nullptr, &meta);
    // Holds plain pointers to meta.Fields and to the breach list; both are locals of this method
    // and outlive the call that uses them.
    THealthInput input;
    // Only a strong file knows when its fields changed.
    if (format.IsStrong())
        input.FieldStamps = &meta.Fields;
    input.NowMillis = QDateTime::currentMSecsSinceEpoch();
    // Null when the option was not given.
    input.Breaches = breaches.get();
    const THealthReport report = BuildHealthReport(cont, input);
    if (output == u"json")
        PrintJson(ReportJson(cont, report));
    else
        PrintOut(ReportText(context.Lang, cont, report));
    return ExitOk;
}
