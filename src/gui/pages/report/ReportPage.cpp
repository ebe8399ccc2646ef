// SPDX-License-Identifier: GPL-3.0-or-later
#include "ReportPage.h"

#include "core/ops/BreachList.h"
#include "core/ops/GroupLookup.h"
#include "core/session/Session.h"
#include "core/texts/OwnTexts.h"
#include "gui/kit/Ui.h"
#include "gui/services/Platform.h"

#include <QDateTime>
#include <QHash>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>
#include <utility>

namespace {

// Builds a health report of the open container's passwords and shows it as a tree of sections.
// Build gathers the input, stores the result in m_report and calls Fill, which writes the tree
// again from m_report and from the names in the live container. Lines carry a profile id under
// AccountRole, or 0 when they lead nowhere, and OpenItem reads that id back when a line is
// activated. m_shown tells SetLang whether there is a report to write again, and it goes back to
// false when the session replaces its container.
const QString Separator = QStringLiteral(" \u00B7 ");

// The names of the profiles and groups the lines show, looked up once each.
class TNames
{
public:
    // The hash points into cont and copies no account, so a TNames must not outlive the container
    // or a change to its account list. Fill keeps one for a single pass only.
    explicit TNames(const TCont &cont) : m_cont(cont), m_groups(cont)
    {
        // The first live account with an id wins; a later one with the same id is passed over, so
        // the line always names the earlier.
        for (const TAccount &a : cont.Account) {
            if (TVault::IsLive(a) && !m_accounts.contains(a.Id))
                m_accounts.insert(a.Id, &a);
        }
    }

    // "name · group path" of profile id.
    QString Profile(int32_t id) const
    {
        // value() gives null for an id that is not in the hash, and the result is then an empty
        // name.
        const TAccount *a = m_accounts.value(id);
        return a ? a->Caption + Separator + m_groups.FullName(a->GroupId) : QString();
    }
    // "name · group path · field caption", and " · detail" when there is one.
    QString Field(const TPasswordRef &ref, const QString &detail) const
    {
        // The caption is added only for an index inside AccountData: with three fields, 0 to 2
        // pass, while -1 or 3 leaves just the profile and the detail.
        QString text = Profile(ref.AccountId);
        if (ref.Field >= 0 && ref.Field < m_cont.AccountData.size())
            text += Separator + m_cont.AccountData[ref.Field].Caption;
        if (!detail.isEmpty())
            text += Separator + detail;
        return text;
    }

private:
    const TCont &m_cont;
    const TGroupIndex m_groups;
    QHash<int32_t, const TAccount *> m_accounts;
};

} // namespace

TReportPage::TReportPage(const TPageContext &context, QWidget *parent) : TPage(parent), m_context(context)
{
    setObjectName(QStringLiteral("Report"));

    ReportBar = new QWidget(this);
    ReportBar->setObjectName(QStringLiteral("ReportBar"));
    ReportBar->setFixedHeight(41);
    SetBackground(ReportBar, QColor(0xF4, 0xF4, 0xF4));
    CheckBreachesButton = new QPushButton(ReportBar);
    CheckBreachesButton->setObjectName(QStringLiteral("CheckBreachesButton"));
    CheckBreachesButton->setCursor(Qt::PointingHandCursor);
    CheckBreachesButton->setFont(DefaultFont());
    ReportHint = new QLabel(ReportBar);
    ReportHint->setObjectName(QStringLiteral("ReportHint"));
    ReportHint->setFont(DefaultFont());
    auto *bar = new QHBoxLayout(ReportBar);
    bar->setContentsMargins(16, 5, 16, 6);
    bar->addWidget(CheckBreachesButton);
    bar->addSpacing(16);
    bar->addWidget(ReportHint, 1);

    ReportTree = new QTreeWidget(this);
    ReportTree->setObjectName(QStringLiteral("ReportTree"));
    ReportTree->setHeaderHidden(true);
    ReportTree->setColumnCount(1);
    ReportTree->setFrameShape(QFrame::NoFrame);
    // This lets the view measure one row and use its height for all, so every line has to stay a
    // single line of text.
    ReportTree->setUniformRowHeights(true);
    ReportTree->setFont(ArialFont(13));

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(ReportBar);
    auto *line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Plain);
    line->setStyleSheet(QStringLiteral("color: #D8D8D8;"));
    column->addWidget(line);
    column->addWidget(ReportTree, 1);

    m_context.On(this, CheckBreachesButton, &QPushButton::clicked, [this] { CheckBreaches(); });
    // Double click and Enter alike.
    connect(ReportTree, &QTreeWidget::itemActivated, this,
            [this](QTreeWidgetItem *item) { m_context.Guarded([&] { OpenItem(item); }); });
    // A report of a container that is gone is not kept.
    connect(&m_context.Session, &TSession::replaced, this, [this] {
        // The old lines and ids belong to the container that was replaced. With m_shown off, a
        // change of language does not fill the tree from the emptied report.
        m_report = THealthReport();
        m_shown = false;
        ReportTree->clear();
    });
}

void TReportPage::SetLang(const QString &lang)
{
    CheckBreachesButton->setText(getText(lang, TText::ReportCheckBreaches));
    ReportHint->setText(getText(lang, TText::ReportOpenHint));
    ReportTree->setAccessibleName(getText(lang, TText::ReportTitle));
    // The lines hold finished text, so a new language means writing them again, though not
    // building the report again. Fill reads m_context.Lang and not lang, so the context must
    // already hold the new language here.
    if (m_shown)
        Fill();
}

void TReportPage::ShowReport()
{
    // The empty path means no breach list, so showing the page again drops the breach results of
    // an earlier check.
    Build(QString());
    m_context.Host.SetTitle(getText(m_context.Lang, TText::ReportTitle), TBackIcon::Hidden);
    m_context.Host.ShowPage(this);
    ReportTree->setFocus();
}

void TReportPage::CheckBreaches()
{
    const QString file = m_context.Platform.GetOpenFileName(getText(m_context.Lang, TText::ReportBreachFilter));
    // A cancelled dialog returns an empty name. Leaving here keeps the report on the page as it
    // was; going on would rebuild it without a list.
    if (file.isEmpty())
        return;
    Build(file);
}

void TReportPage::Build(const QString &breachFile)
{
    // Stays null when no file is given. The input only borrows the raw pointer, so the list has to
    // live until BuildHealthReport has returned.
    std::unique_ptr<TBreachList> breaches;
    if (!breachFile.isEmpty())
        breaches = std::make_unique<TBreachList>(breachFile);
    const TSession &session = m_context.Session;
    THealthInput input;
    // Only a strong file knows when its fields changed.
    if (session.HasFile() && session.CurrentFormat().IsStrong())
        input.FieldStamps = &session.Vault().Meta().Fields;
    input.NowMillis = m_context.Platform.Now().toMSecsSinceEpoch();
    input.Breaches = breaches.get();
    m_report = BuildHealthReport(session.Cont(), input);
    m_shown = true;
    Fill();
}

// clear() deletes the items, so no pointer to an earlier line may be kept across a call; the
// selection goes with them.
void TReportPage::Fill()
{
    const QString &lang = m_context.Lang;
    const TNames names(m_context.Session.Cont());
    ReportTree->clear();
    auto section = [&](TText heading, qsizetype count) {
        auto *item = new QTreeWidgetItem(ReportTree, QStringList{getText(lang, heading).arg(count)});
        QFont bold = item->font(0);
        bold.setBold(true);
        item->setFont(0, bold);
        item->setData(0, AccountRole, 0);
        item->setExpanded(true);
        return item;
    };
    auto entry = [](QTreeWidgetItem *parent, int32_t accountId, const QString &text) {
        auto *item = new QTreeWidgetItem(parent, QStringList{text});
        item->setData(0, AccountRole, accountId);
        return item;
    };
    auto note = [](QTreeWidgetItem *parent, const QString &text) {
        auto *item = new QTreeWidgetItem(parent, QStringList{text});
        item->setData(0, AccountRole, 0);
        item->setFlags(Qt::ItemIsEnabled);
    };

    QTreeWidgetItem *weak = section(TText::ReportWeak, m_report.Weak.size());
    for (const TWeakPassword &w : m_report.Weak) {
        // The score comes first and the weaknesses follow, joined by commas, so two weaknesses
        // give a detail of the form "score, first, second" after the field's name.
        QStringList detail{getText(lang, TText::ReportScore).arg(w.Strength.Score)};
        detail += WeaknessTexts(lang, w.Strength.Weaknesses);
        entry(weak, w.Ref.AccountId, names.Field(w.Ref, detail.join(QStringLiteral(", "))));
    }

    // The heading counts groups, not fields: one password in three fields and another in two give
    // 2 here, and 3 and 2 on the group lines.
    QTreeWidgetItem *reused = section(TText::ReportReused, m_report.Reused.size());
    for (const TReusedPassword &r : m_report.Reused) {
        auto *group =
            new QTreeWidgetItem(reused, QStringList{getText(lang, TText::ReportReusedGroup).arg(r.Fields.size())});
        group->setData(0, AccountRole, 0);
        group->setExpanded(true);
        for (const TPasswordRef &ref : r.Fields)
            entry(group, ref.AccountId, names.Field(ref, QString()));
    }

    QTreeWidgetItem *old = section(TText::ReportOld, m_report.Old.size());
    // The note tells a list that is empty for want of dates from one that is empty because nothing
    // is old.
    if (!m_report.AgesKnown)
        note(old, getText(lang, TText::ReportOldUnknown));
    for (const TOldPassword &o : m_report.Old) {
        // The stamp is turned into local time before the day is taken, so the date shown is the
        // user's own calendar day.
        const QDate changed = QDateTime::fromMSecsSinceEpoch(o.Changed.Millis()).date();
        const QString date =
            QLocale(lang == u"ru" ? QLocale::Russian : QLocale::English).toString(changed, QLocale::ShortFormat);
        entry(old, o.Ref.AccountId, names.Field(o.Ref, getText(lang, TText::ReportChanged).arg(date)));
    }

    QTreeWidgetItem *breached = section(TText::ReportBreached, m_report.Breached.size());
    if (!m_report.BreachChecked)
        note(breached, getText(lang, TText::ReportBreachNotChecked));
    for (const TBreachedPassword &b : m_report.Breached)
        entry(breached, b.Ref.AccountId, names.Field(b.Ref, getText(lang, TText::ReportBreachCount).arg(b.Count)));

    QTreeWidgetItem *none = section(TText::ReportNoPassword, m_report.NoPassword.size());
    for (const int32_t id : m_report.NoPassword)
        entry(none, id, names.Profile(id));
    // Runs last, when the lines exist, and opens the nested groups of reused passwords as well.
    ReportTree->expandAll();
}

void TReportPage::OpenItem(QTreeWidgetItem *item)
{
    // A null item counts as 0, the same value the headings and notes hold, so one check below
    // covers them all.
    const int32_t id = item ? item->data(0, AccountRole).toInt() : 0;
    // The profile may have gone since the report was made.
    if (!m_context.Session.Vault().IsLiveProfile(id))
        return;
    // The id goes into the session before the signal, because viewRequested carries no argument
    // and means the current profile.
    m_context.Session.SetCurAccountId(id);
    emit viewRequested();
}
