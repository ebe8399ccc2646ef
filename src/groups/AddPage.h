// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;
class TToolImage;
class TFlatPanel;
class TGroupTree;
class TPlainSplitter;

// Page `Add` of the notebook Main: on the left Panel18 with the group tools
// (Panel1: Image21 add, Image27 edit, Image28 up, Image29 down, Image30
// delete) above the always expanded tree TreeView3; Splitter3; on the right
// the chosen group of a new profile (SelectGroupLabel, red) with SpeedButton18
// that creates the profile, and below them the group form EditGroupPanel
// (EditLabel1/Edit1 for the name, EditLabel2/Edit2 for the place or the
// template, SaveGroupButton), hidden until a group command opens it.
// The page holds the controls only; the window connects their signals.
class TAddPage : public QWidget
{
    Q_OBJECT

public:
    // Input limits of the group form: a group name, a template as typed.
    static constexpr int MaxGroupName = 128;
    static constexpr int MaxGroupTemplate = 2048;

    explicit TAddPage(QWidget *parent = nullptr);

    // Caption 19 on SpeedButton18, hints of Image21, Image27, Image28,
    // Image29, Image30 (captions 22, 23, 25, 26, 24). The form starts in the
    // words of a new group (captions 68, 69, 67); the group commands set its
    // words again when they open it (use SetLabelText, so the edits keep the
    // label as their accessible name).
    void SetLang(const QString &lang);

    TFlatPanel *Panel18;
    TFlatPanel *Panel1;
    TToolImage *Image21;
    TToolImage *Image27;
    TToolImage *Image28;
    TToolImage *Image29;
    TToolImage *Image30;
    TGroupTree *TreeView3;
    TPlainSplitter *Splitter3;
    TFlatPanel *SelectGroupPanel; // the strip above the form, 89 px high
    QLabel *SelectGroupLabel;
    QPushButton *SpeedButton18;
    TFlatPanel *EditGroupPanel;
    QLabel *EditLabel1;
    QLineEdit *Edit1;
    QLabel *EditLabel2;
    QLineEdit *Edit2;
    QPushButton *SaveGroupButton;
};
