// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/ops/HealthReport.h"
#include "gui/services/Page.h"

#include <QString>

#include <cstdint>

class QLabel;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

// Page Report: the health report of the open container's passwords. ReportTree
// lists it in sections (weak, reused, old, breached, profiles without a
// password), each under a heading with its count; a line of a profile leads
// to it: a double click or Enter opens it in the editor's view, as a row of
// the list does. CheckBreaches looks every password up in a breach list the
// user picks; nothing leaves the machine.
class TReportPage : public TPage
{
    Q_OBJECT

public:
    // What a line of ReportTree holds besides its text: the profile it
    // leads to (0 for a heading).
    static constexpr int AccountRole = Qt::UserRole;

    explicit TReportPage(const TPageContext &context, QWidget *parent = nullptr);

    void SetLang(const QString &lang) override;

    // The report of the container as it stands now, on the page, which is shown.
    void ShowReport();
    // CheckBreachesButton: the report again, with every password looked up in
    // the list the user picks (nothing when the dialog is cancelled).
    void CheckBreaches();
    // The line item, when it names a profile: that profile in the editor's view.
    void OpenItem(QTreeWidgetItem *item);

    const THealthReport &Report() const { return m_report; }

    QWidget *ReportBar;
    QPushButton *CheckBreachesButton;
    QLabel *ReportHint;
    QTreeWidget *ReportTree;

signals:
    // The current profile (CurAccountId) in the editor, in view mode.
    void viewRequested();

private:
    // The report of the container, with the list at breachFile when given.
    void Build(const QString &breachFile);
    // ReportTree filled from m_report in the language of the page.
    void Fill();

    TPageContext m_context;
    THealthReport m_report;
    bool m_shown = false; // whether m_report belongs to the container open now
};
