// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/ops/HistoryBin.h"
#include "gui/kit/PanelWidget.h"
#include "gui/services/Page.h"

#include <QList>

#include <cstdint>

class QLabel;
class QListWidget;
class QPushButton;
class QScrollArea;
class TEditRows;

// The editor's history of a profile: on the left HistoryList with its earlier
// versions, the newest first, each with its time and the name it had; on the
// right the version picked, read-only in rows like the editor's view
// (HistoryForm: secret values as dots behind their eye buttons, the note
// always shown); below RestoreVersionButton and HistoryBackButton. A profile
// without earlier versions shows HistoryEmpty instead. While a file in the
// compatible format is open, HistoryNotice says that none of it is kept.
//
// The view lists and shows; the editor page that holds it restores.
class THistoryView : public TFlatPanel
{
    Q_OBJECT

public:
    explicit THistoryView(const TPageContext &context, QWidget *parent = nullptr);

    void SetLang(const QString &lang);

    // The earlier versions of the profile accountId, the newest one picked.
    void ShowProfile(int32_t accountId);
    // Nothing of any profile left in the view.
    void Clear();
    int32_t AccountId() const { return m_accountId; }
    // The place in the profile's history of the version picked; -1 for none.
    qsizetype ShownVersion() const;
    // The rows listed, the newest first.
    const QList<THistoryRow> &Rows() const { return m_rows; }
    // The reveal key in the view: the secret value of the focused row, or of
    // the first secret row, shown or hidden again.
    void RevealClick();

    QLabel *HistoryLabel;
    QListWidget *HistoryList;
    QLabel *HistoryEmpty;
    QLabel *HistoryNotice;
    QScrollArea *HistoryScroll;
    TEditRows *HistoryForm;
    QPushButton *RestoreVersionButton;
    QPushButton *HistoryBackButton;

signals:
    // RestoreVersionButton, for the version picked.
    void restoreRequested(qsizetype version);
    void backRequested();

private:
    // Fills the list from m_rows in the language of the page.
    void FillList();
    void ShowVersion(int row);

    TPageContext m_context;
    // The rows' options: the note row is always part of a version.
    TSettings m_formOptions;
    QString m_lang; // of the rows' texts
    int32_t m_accountId = 0;
    QList<THistoryRow> m_rows;
};
