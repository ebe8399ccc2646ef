// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/ops/HistoryBin.h"
#include "gui/services/Page.h"

#include <QList>

class QLabel;
class QPushButton;
class QTreeWidget;
class TFlatPanel;

// The recycle bin, reached from beside the group tree of the list: BinGrid
// lists the deleted profiles, the latest first, with the group each was in and
// the time of its delete; below it RestoreBinButton brings the picked one back
// (into its group, or under the root when that group is gone), PurgeBinButton
// deletes it for good and EmptyBinButton every one, both after a question.
// BinStatus says what the last command did; BinEmptyLabel stands in for the
// list while the bin is empty, and BinNotice tells that a file in the
// compatible format keeps no bin. Every change is saved at once.
class TBinPage : public TPage
{
    Q_OBJECT

public:
    explicit TBinPage(const TPageContext &context, QWidget *parent = nullptr);

    void SetLang(const QString &lang) override;

    // The page shown with the bin as it stands, titled, the focus in the list.
    void ShowBin();
    // The rows listed, in their order.
    const QList<TBinRow> &Rows() const { return m_rows; }

    // Handlers.
    void RestoreBinButtonClick();
    void PurgeBinButtonClick();
    void EmptyBinButtonClick();

    QLabel *BinNotice;
    QLabel *BinEmptyLabel;
    QTreeWidget *BinGrid;
    TFlatPanel *BinButtons;
    QPushButton *RestoreBinButton;
    QPushButton *PurgeBinButton;
    QPushButton *EmptyBinButton;
    QLabel *BinStatus;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void BuildControls();
    void ConnectHandlers();
    // The list filled from the vault, the row of uuid picked (or the one at
    // the place picked before).
    void FillGrid(const TUuid &pick = TUuid());
    // The row picked; null when none.
    const TBinRow *PickedRow() const;
    void ShowStatus(const QString &text);

    TPageContext m_context;
    QString m_lang; // of the rows' texts
    QList<TBinRow> m_rows;
};
