// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "profiles/AccountList.h"

#include <QList>
#include <QWidget>

class QAction;
class QLabel;
class QMenu;
class QPoint;
class TToolImage;
class TAccountGrid;
class TFlatPanel;
class TGroupTree;
class TPlainSplitter;

// Page `List` of the notebook Main: the group tree on the left (Panel4: the
// tree TreeView1 in Panel6, GroupLabel in the strip Panel5), Splitter1, and on
// the right AccountPanel with the icons Image7 to Image9 in AccountActionPanel
// above the profile list AccountGrid and its context menu PopupMenu1 (N15, N14).
// The page holds the controls only; the window connects their signals.
class TListPage : public QWidget
{
    Q_OBJECT

public:
    explicit TListPage(QWidget *parent = nullptr);

    // Hints of Image7, Image8, Image9 (captions 19, 20, 21) and the items of
    // PopupMenu1 (captions 44, 45).
    void SetLang(const QString &lang);

    // Fills AccountGrid with rows, in their order.
    void SetRows(const QList<TAccountRow> &rows);

    TFlatPanel *Panel4;
    TFlatPanel *Panel6;
    TGroupTree *TreeView1;
    TFlatPanel *Panel5;
    QLabel *GroupLabel;
    TPlainSplitter *Splitter1;
    TFlatPanel *AccountPanel;
    TFlatPanel *AccountActionPanel;
    TToolImage *Image7;
    TToolImage *Image8;
    TToolImage *Image9;
    TAccountGrid *AccountGrid;
    QMenu *PopupMenu1;
    QAction *N15;
    QAction *N14;

private:
    void ShowPopupMenu(const QPoint &pos);
};
