// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/search/AccountList.h"
#include "core/search/ProfileFind.h"
#include "gui/services/Page.h"

#include <QList>

#include <cstdint>
#include <memory>

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPoint;
class QPushButton;
class QTimer;
class QTreeWidgetItem;
class TToolImage;
class TAccountGrid;
class TFlatPanel;
class TGroupTree;
class TPlainSplitter;
class TProfileIndex;

// Whether the list is moving profiles: then the next group picked in
// TreeView1 is their target.
enum class TListMode { Normal, Moving };

// Page `List` of the notebook Main: the group tree on the left (Panel4: the
// tree TreeView1 in Panel6, below it BinButton, the way to the recycle bin
// with the number of profiles in it, and GroupLabel in the strip Panel5),
// Splitter1, and on the right AccountPanel with the icons Image7 to Image9 in
// AccountActionPanel above the profile list AccountGrid and its context menu
// PopupMenu1 (N15, N14).
//
// The page shows the groups and profiles of the session's container, keeps
// the profile id of every row (GridRow) and moves profiles: N14 starts the
// move mode (the ids in MoveList, the hint in GroupLabel blinking by Timer3),
// and the next group picked in TreeView1 takes them after a question.
//
// Above the list the find box FindEdit narrows the rows to the profiles that
// hold its text (FindValues: in their values and note too) as the user types,
// in the current group or in every group as FindReach says; while it is
// empty the list is the whole current group. The find bar and the icons stay
// at the top of the side while the list is empty; then the list itself hides
// and the edit and delete icons are disabled.
class TListPage : public TPage
{
    Q_OBJECT

public:
    static constexpr int BlinkInterval = 300; // ms, the hint of the move mode

    explicit TListPage(const TPageContext &context, QWidget *parent = nullptr);
    ~TListPage() override;

    // Hints of Image7, Image8, Image9 (captions 19, 20, 21) and the items of
    // PopupMenu1 (captions 44, 45).
    void SetLang(const QString &lang) override;

    // Fills AccountGrid with rows, in their order, and GridRow with their ids;
    // an empty list is hidden.
    void SetRows(const QList<TAccountRow> &rows);

    // The part of CreateGroupTree for TreeView1: the tree built anew from the
    // container, its first node selected (which fills the list), the whole
    // tree expanded when the options say so, scrolled to the top.
    void FillTree();
    // Single-expand mode of TreeView1 exactly when the tree is not always
    // expanded (applied options).
    void ApplyTreeMode(bool alwaysExpanded);
    // The groups that TreeView1 leaves out as it was built last: those
    // nested deeper than MaxGroupDepth.
    qsizetype HiddenGroups() const { return m_hiddenGroups; }

    // ShowAccountGrid: the profiles of group selId and below into the list,
    // the first one current (CurAccountId), or the list hidden when there is
    // none.
    void ShowAccountGrid(int32_t selId);
    // ShowAccountList: the page with the list of the current group, the node
    // of that group selected in TreeView1, its name as the title.
    void ShowAccountList();
    // BackToList: the page as it was left, without refilling the list.
    void BackToList();
    // After a profile was saved: the list of its group, refilled, the saved
    // profile (CurAccountId) current when the list shows it.
    void ShowSavedAccount();

    // The page shown, the focus in the find box with its text selected.
    void FocusFind();
    // Escape in the find box: an empty box, the whole group in the list.
    void ClearFind();
    // The list of the current group refilled through the find box, the focus
    // where it is.
    void FindChange();
    // Where the find box looks, as the options hold it: FindReach set, the
    // list refilled, no findReachChanged.
    void SetFindReach(TFindReach reach);
    TFindReach Reach() const;

    // Handlers.
    void TreeView1Change(QTreeWidgetItem *node);
    // Return or Space on a group of TreeView1: in move mode, the question
    // whether to move the profiles there.
    void TreeView1Pick();
    void TreeView1MouseDown();
    void AccountGridSelectCell(int aRow);
    void AccountGridClick();
    void AccountGridDblClick();
    void Image7Click();
    void Image8Click();
    void Image9Click();
    void N14Click();
    void N15Click();
    void StartMoveMode();
    void CancelMoveMode();
    void Timer3Timer();
    void BinButtonClick();

    TListMode Mode() const { return m_mode; }
    const QList<int32_t> &MoveList() const { return m_moveList; }
    // Whether folded copies of the profiles' values and notes are kept for
    // the find box: only while it looks at values, never past a lock.
    bool HoldsFoldedValues() const;
    // The profile id of each row of the list.
    const QList<int32_t> &GridRow() const { return m_gridRow; }

    TFlatPanel *Panel4;
    TFlatPanel *Panel6;
    TGroupTree *TreeView1;
    QPushButton *BinButton;
    TFlatPanel *Panel5;
    QLabel *GroupLabel;
    TPlainSplitter *Splitter1;
    TFlatPanel *AccountPanel;
    TFlatPanel *AccountActionPanel;
    TToolImage *Image7; // a new profile: the page Add
    TToolImage *Image8; // the current profile in edit mode
    TToolImage *Image9; // deletes the current profile
    QLineEdit *FindEdit;   // the find box
    QCheckBox *FindValues; // the find box looks in the values and the note too
    QComboBox *FindReach;  // the find box looks in the selected group or everywhere
    TAccountGrid *AccountGrid;
    QMenu *PopupMenu1;
    QAction *N15; // the current profile in edit mode
    QAction *N14; // starts moving the marked profiles
    QTimer *Timer3;

signals:
    // Image7: a new profile, on the page Add.
    void newAccountRequested();
    // Image8 or N15: the current profile in the editor, in edit mode.
    void editRequested();
    // A double click on a profile: the profile in the editor, in view mode.
    void viewRequested();
    // The user chose where the find box looks.
    void findReachChanged(TFindReach reach);
    // BinButton: the recycle bin.
    void binRequested();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void BuildControls();
    void ConnectHandlers();
    void ShowPopupMenu(const QPoint &pos);
    int32_t CurrentGridAccount() const;
    // What the find box looks at: the names, or the values and notes too.
    TFindScope FindScope() const;
    // The rows of group selId that the find box lets through.
    QList<TAccountRow> ListRows(int32_t selId);
    // The index of the session's container as it stands: built anew when the
    // container changed since the last one was built.
    TProfileIndex &Index();
    // Drops the index, its folded texts wiped.
    void DropIndex();
    // The rows of group selId in the list, the first one current; focus
    // says whether the list takes the focus.
    void FillAccountGrid(int32_t selId, bool focus);
    // AccountGrid shown, and Image8 and Image9 enabled, while the list has rows.
    void ShowListState();
    // Makes the row of profile id current; false when the list does not show it.
    bool SelectAccount(int32_t id);
    void FocusAccountGrid();
    QString SelectedGroupCaption() const;
    // BinButton's text in lang: the number of profiles in the bin.
    void UpdateBinButton(const QString &lang);

    TPageContext m_context;
    TListMode m_mode = TListMode::Normal;
    QList<int32_t> m_moveList;
    QList<int32_t> m_gridRow;
    qsizetype m_hiddenGroups = 0;
    bool m_reselecting = false; // ShowAccountList selects the current group in TreeView1
    // The rows and find texts of the container, kept between refills; built
    // at session revision m_indexRevision over a container of the sizes below
    // (a check beside the revision: the index reads the container's records
    // by position).
    std::unique_ptr<TProfileIndex> m_index;
    uint64_t m_indexRevision = 0;
    qsizetype m_indexAccounts = 0;
    qsizetype m_indexFields = 0;
    qsizetype m_indexGroups = 0;
};
