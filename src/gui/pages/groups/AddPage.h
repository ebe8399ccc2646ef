// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/ops/GroupOps.h"
#include "core/texts/Lang.h"
#include "gui/services/Page.h"

#include <cstdint>
#include <optional>

class QLabel;
class QTreeWidgetItem;
class QLineEdit;
class QPushButton;
class TToolImage;
class TFlatPanel;
class TGroupTree;
class TPlainSplitter;

// The message the page shows for a refusal of a group command (9, 10 or 11);
// none for Ok and Stop.
std::optional<Msg> GroupCheckMessage(TGroupCheck check);

// A step of a group among its siblings.
enum class TGroupStep { Up, Down };

// Page `Add` of the notebook Main: on the left Panel18 with the group tools
// (Panel1: Image21 add, Image27 edit, Image28 up, Image29 down, Image30
// delete) above the always expanded tree TreeView3; Splitter3; on the right
// the chosen group of a new profile (SelectGroupLabel, red) with SpeedButton18
// that creates the profile, and below them the group form EditGroupPanel
// (EditLabel1/Edit1 for the name, EditLabel2/Edit2 for the place or the
// template, SaveGroupButton), hidden until a group command opens it.
//
// The page picks the group of a new profile and runs the group commands:
// every change is saved at once and rebuilds the group trees of the window.
class TAddPage : public TPage
{
    Q_OBJECT

public:
    // Input limits of the group form: a group name, a template as typed.
    static constexpr int MaxGroupName = 128;
    static constexpr int MaxGroupTemplate = 2048;

    explicit TAddPage(const TPageContext &context, QWidget *parent = nullptr);

    // Caption 19 on SpeedButton18, hints of Image21, Image27, Image28,
    // Image29, Image30 (captions 22, 23, 25, 26, 24). The form starts in the
    // words of a new group (captions 68, 69, 67); the group commands set its
    // words again when they open it (use SetLabelText, so the edits keep the
    // label as their accessible name).
    void SetLang(const QString &lang) override;

    // The part of CreateGroupTree for TreeView3: the tree built anew and
    // expanded, its first node selected, scrolled to the top.
    void FillTree();
    // SelectNode: selects the node of group selIndex in TreeView3 (the root
    // for 0), when there is one.
    void SelectNode(int32_t selIndex);
    // ShowSelectGroup: the page with the current group selected for a new
    // profile; no profile is current.
    void ShowSelectGroup();

    // Handlers.
    void TreeView3Change(QTreeWidgetItem *node);
    void SpeedButton18Click();
    void Image21Click();
    void Image27Click();
    void Image28Click();
    void Image29Click();
    void Image30Click();
    void SetNewGroupMode();
    void SetEditGroupMode();
    void SaveGroupButtonClick();
    void AddGroup();
    void EditGroup();

    TFlatPanel *Panel18;
    TFlatPanel *Panel1;
    TToolImage *Image21; // the form for a new group below the selected one
    TToolImage *Image27; // the form for the selected group's name and template
    TToolImage *Image28; // moves the selected group up among its siblings
    TToolImage *Image29; // moves it down
    TToolImage *Image30; // deletes it with its subgroups
    TGroupTree *TreeView3;
    TPlainSplitter *Splitter3;
    TFlatPanel *SelectGroupPanel; // the strip above the form, 89 px high
    QLabel *SelectGroupLabel;
    QPushButton *SpeedButton18; // a new profile in the selected group
    TFlatPanel *EditGroupPanel;
    QLabel *EditLabel1;
    QLineEdit *Edit1;
    QLabel *EditLabel2;
    QLineEdit *Edit2;
    QPushButton *SaveGroupButton;

signals:
    // SpeedButton18: a new profile in the group groupCaption names (the red label).
    void newAccountRequested(const QString &groupCaption);

private:
    void BuildControls();
    void ConnectHandlers();
    // MoveGroupStep: asks message 2 (up) or 3 (down), then moves the selected
    // group among its siblings.
    void MoveGroupStep(TGroupStep step);
    int32_t SelectedGroup3() const;

    TPageContext m_context;
};
