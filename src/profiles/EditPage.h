// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QWidget>

#include <array>

class QBoxLayout;
class QLineEdit;
class QPlainTextEdit;
class QScrollArea;
class TToolImage;
class TFlatPanel;
class TPlainSplitter;

// What SetEditMode prepares: the current profile for editing, or a new one.
enum class TEditMode { Edit, New };

// The controls of one editor row. Row 0 is the profile name, rows 1 to 15 the
// fields, row 100 the note; each control is named by its prefix and the row
// number (EditCap7, PanelInp100, ...).
struct TEditRow
{
    TFlatPanel *PanelCap = nullptr;  // caption column cell, 32 high when shown
    TFlatPanel *PanelCap_ = nullptr; // the caption's frame; Panel17 in row 0
    QLineEdit *EditCap = nullptr;
    TFlatPanel *PanelBut = nullptr;  // rows 1 to 15: the caption button's place
    TToolImage *ImCap = nullptr;     // rows 1 to 15
    TFlatPanel *PanelText = nullptr; // value column cell, 32 high (the note 150)
    TFlatPanel *PanelInp = nullptr;  // the value's frame
    QLineEdit *EditText = nullptr;   // rows 0 to 15; the note is TEditPage::EditText100
    QBoxLayout *CapBox = nullptr;    // holds EditCap; its margins are the caption's margins
};

// Page `Edit` of the notebook Main: the tool bar Panel3 (Image12 save,
// AddImage add row, Image10 save template, the row tool bar PanelAct with
// Image6, Image13, Image14, Image15, and Panel13 at its right end), and below
// a gap of 15 the scroll box ScrollBox1 with EditFormPanel: the caption column
// Panel14 and the value column Panel11 split by Splitter2, one cell per row in
// each, in the order 0, 1 ... 15, note.
//
// Every row exists from the start; a row is shown or hidden as a whole
// (SetRowShown), hidden rows take no room. At start row 0 is shown, rows 1 to
// 15 and the note are hidden, and the page has the edit look.
class TEditPage : public QWidget
{
    Q_OBJECT

public:
    static constexpr int FieldRows = 15;
    static constexpr int NoteRow = 100;
    static constexpr int RowHeight = 32;
    static constexpr int NoteHeight = 150;
    // Input limits of the boxes.
    static constexpr int MaxName = 256;
    static constexpr int MaxCaption = 64;
    static constexpr int MaxValue = 128;
    static constexpr int MaxNote = 10240;

    explicit TEditPage(QWidget *parent = nullptr);
    ~TEditPage() override;

    // Caption 17 in EditCap0, caption 18 in EditCap100, the hints of Image12,
    // AddImage, Image10, Image6, Image13, Image14, Image15 (captions 27 to 33),
    // and the accessible names that follow them. The hints of the text boxes
    // stay the same in every language.
    void SetLang(const QString &lang);

    // The row with that number (0 to 15, or 100), null for any other number.
    const TEditRow *Row(int row) const;

    // Shows or hides both cells of a row (0 to 15, 100); other numbers do nothing.
    void SetRowShown(int row, bool shown);
    bool RowShown(int row) const;

    // The view look (edit = false) or the edit look: tool bar Panel3 hidden or
    // shown; caption buttons PanelBut1..15 hidden or shown; caption frames
    // PanelCap_1..15 beige without frame or white with a frame; caption margins
    // 4 or 2; the name, the captions, the values and the note read-only or
    // editable. EditCap0 and EditCap100 are always read-only.
    void SetEditLook(bool edit);
    bool EditLook() const { return m_editLook; }

    // Colours the value side of a field row (PanelInp and EditText), as the
    // focus highlight does; rows other than 1 to 15 do nothing.
    void SetValueColor(int row, const QColor &colour);

    // The field row (1 to 15) whose caption box or value box has the keyboard
    // focus, 0 if none: the name, the note and every other control give 0.
    int FocusedRow() const;

    // The focus highlight: the value side of field row `row` light grey, every
    // other row white; 0 (or any number outside 1 to 15) highlights none. Only
    // the rows whose colour changes are touched.
    void HighlightRow(int row);
    int HighlightedRow() const { return m_highlightRow; }

    TFlatPanel *Panel3;
    TToolImage *Image12;
    TToolImage *AddImage;
    TToolImage *Image10;
    TFlatPanel *PanelAct;
    TToolImage *Image6;
    TToolImage *Image13;
    TToolImage *Image14;
    TToolImage *Image15;
    TFlatPanel *Panel13;
    QScrollArea *ScrollBox1;
    TFlatPanel *EditFormPanel;
    TFlatPanel *Panel14;
    TPlainSplitter *Splitter2;
    TFlatPanel *Panel11;
    QLineEdit *EditCap0;
    QLineEdit *EditText0;
    QLineEdit *EditCap100;
    QPlainTextEdit *EditText100;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void BuildRow(int row, QBoxLayout *capColumn, QBoxLayout *textColumn);
    TEditRow *MutableRow(int row);
    void UpdateValueName(int row);
    // The highlight and the row tool bar PanelAct (shown only while a field
    // row has the focus) follow every change of the application's focus.
    void FollowFocus();

    // Rows 0 to 15 at their numbers, the note last.
    std::array<TEditRow, FieldRows + 2> m_rows;
    bool m_editLook = true;
    int m_highlightRow = 0;
};
