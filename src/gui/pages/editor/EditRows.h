// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/ops/AccountSave.h"
#include "core/settings/Settings.h"
#include "gui/kit/PanelWidget.h"

#include <QColor>

#include <array>

class QBoxLayout;
class QLineEdit;
class QPlainTextEdit;
class QScrollArea;
class QToolButton;
class TToolImage;

// The controls of one editor row. Row 0 is the profile name, rows 1 to 15 the
// fields, row 100 the note; each control is named by its prefix and the row
// number (EditCap7, PanelInp100, ...).
struct TEditRow
{
    TFlatPanel *PanelCap = nullptr;  // caption column cell, 32 high when shown
    TFlatPanel *PanelCap_ = nullptr; // the caption's frame; Panel17 in row 0
    QLineEdit *EditCap = nullptr;
    TFlatPanel *PanelBut = nullptr;  // rows 1 to 15: the caption button's place
    TToolImage *ImCap = nullptr;     // rows 1 to 15: adds the row's value to the name
    TFlatPanel *PanelText = nullptr; // value column cell, 32 high (the note 150)
    TFlatPanel *PanelInp = nullptr;  // the value's frame
    QLineEdit *EditText = nullptr;   // rows 0 to 15; the note is TEditRows::EditText100
    QBoxLayout *CapBox = nullptr;    // holds EditCap; its margins are the caption's margins
    QToolButton *EyeButton = nullptr; // rows 1 to 15: shows or hides a secret value, beside its frame
};

// EditFormPanel, the rows of the profile editor: the caption column Panel14
// and the value column Panel11 split by Splitter2, one cell per row in each,
// in the order 0, 1 ... 15, note.
//
// Every row exists from the start; a row is shown or hidden as a whole
// (SetRowShown), hidden rows take no room. LastRow counts the field rows
// shown: rows 1 to LastRow - 1 are shown, rows LastRow to 15 are hidden and
// empty. The row commands (add, up, down, delete) and the Tab key keep that
// order. The value side of the row that has the focus is highlighted.
class TEditRows : public TFlatPanel
{
    Q_OBJECT

public:
    static constexpr int FieldRows = MaxFieldRows;
    static constexpr int NoteRow = 100;
    static constexpr int RowHeight = 32;
    static constexpr int NoteHeight = 150;
    // Input limits of the boxes.
    static constexpr int MaxName = 256;
    static constexpr int MaxCaption = 64;
    static constexpr int MaxValue = 128;
    static constexpr int MaxNote = 10240;

    // options: the options as they stand; the note's place in the height
    // follows Set6 at every change of the rows.
    explicit TEditRows(const TSettings &options, QWidget *parent = nullptr);
    ~TEditRows() override;

    // The row with that number (0 to 15, or 100), null for any other number.
    const TEditRow *Row(int row) const;
    // Shows or hides both cells of a row (0 to 15, 100); other numbers do nothing.
    void SetRowShown(int row, bool shown);
    bool RowShown(int row) const;

    // The view look (edit = false) or the edit look of the rows: caption
    // buttons PanelBut1..15 hidden or shown; caption frames PanelCap_1..15
    // beige without frame or white with a frame; caption margins 4 or 2; the
    // name, the captions, the values and the note read-only or editable.
    // EditCap0 and EditCap100 are always read-only.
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

    int LastRow() const { return m_lastRow; }

    // Secret rows: a field row whose caption and value make a secret
    // (IsSecretField) shows its value as dots, with the eye button EyeButtonN
    // beside it, until it is revealed. Its value box is then announced as
    // "<caption>, hidden" and gives no text to a screen reader. The box keeps
    // the real value: copying, saving and reading the form see it.
    bool IsSecretRow(int row) const;
    bool Revealed(int row) const;
    // Shows (reveal = true) or hides the value of a secret row; rows that are
    // no secret stay as they are.
    void SetRevealed(int row, bool reveal);
    // The first shown secret row, 0 when there is none.
    int FirstSecretRow() const;
    // Every secret row hidden again: when another profile is shown, when a
    // row's texts change places, and when the rows are hidden (another page,
    // a lock).
    void HideSecrets();

    // ShowEditRow, HideEditRow: a field row with its texts, shown; hidden and
    // emptied. Numbers outside 1 to 15 do nothing.
    void ShowEditRow(int row, const QString &str1, const QString &str2);
    void HideEditRow(int row);
    // ClearEditRows: the name empty, every field row hidden and empty, the
    // note hidden and empty.
    void ClearEditRows();
    // The name, the note and the field rows of form from the top (at most
    // fifteen); LastRow follows them.
    void ShowForm(const TAccountForm &form);
    // Field rows captioned by captions (at most fifteen), with empty values.
    void ShowCaptions(const QStringList &captions);
    // The name, the shown field rows and the lines of the note box (also
    // while the note row is hidden: the box still holds the note).
    TAccountForm ReadForm() const;

    // SortEditPanelRows: the rows always stand in their places; only the
    // height follows (UpdateEditFormHeight).
    void SortEditPanelRows();
    // The height of the form: one row more than LastRow, and the note when
    // Set6 is ticked.
    void UpdateEditFormHeight();

    // The row commands: a new empty row at the end (none beyond fifteen); the
    // texts of a row swapped with the row above or below, the focus following
    // them; a row deleted, the rows below moving up.
    void AddRow();
    void UpEditRow(int row);
    void DownEditRow(int row);
    void DelEditRow(int row);

    // The Tab key (forward) or Shift+Tab in box. Tab walks the name, the
    // shown values from the top and then the note while it is shown, and a
    // caption goes on to its own value; Shift+Tab walks back and reaches the
    // captions: value n, caption n, value n - 1 ... caption 1, the name, and
    // from the note the last shown value. The name and the note (or the last
    // value without it) are the ends; no row is ever added. Returns the box
    // that took the focus; null when the focus stays.
    QWidget *EditorTabKey(QWidget *box, bool forward);
    // Brings a box of the form into view in scrollBox with its whole row.
    void EnsureRowVisible(QScrollArea *scrollBox, QWidget *box) const;

    TFlatPanel *Panel14;
    TPlainSplitter *Splitter2;
    TFlatPanel *Panel11;
    QLineEdit *EditCap0;
    QLineEdit *EditText0;
    QLineEdit *EditCap100;
    QPlainTextEdit *EditText100;

signals:
    // The application's focus moved; row is the field row that has it now (0: none).
    void focusMoved(int row);
    // Whether field row `row` is a secret, or its secret is shown, may have
    // changed (Revealed).
    void revealChanged(int row);

protected:
    void hideEvent(QHideEvent *event) override;

private:
    void BuildRow(int row, QBoxLayout *capColumn, QBoxLayout *textColumn);
    TEditRow *MutableRow(int row);
    // The echo mode, the eye button and the accessible name of a field row
    // as its caption, its value and its revealed state say.
    void UpdateValueName(int row);
public:
    // The hints of the name, caption and value boxes in lang, and the
    // accessible names of the field rows: a caption box is named by its row
    // ("Field 3 caption"), a value box by its row's caption, or by its row
    // while the caption is empty.
    void SetLang(const QString &lang);

private:
    // The highlight follows every change of the application's focus.
    void FollowFocus();
    // A row's caption, value and the record it was shown from.
    TFieldRow RowTexts(int row) const;
    void SetRowTexts(int row, const TFieldRow &texts);

    const TSettings &m_options;
    // Rows 0 to 15 at their numbers, the note last.
    std::array<TEditRow, FieldRows + 2> m_rows;
    bool m_editLook = true;
    int m_highlightRow = 0;
    QString m_lang;
    int m_lastRow = 0;
    // Per field row, where it was shown from (TFieldRow::Source).
    std::array<int, MaxFieldRows + 1> m_source{};
    // Per field row, whether its secret value is shown.
    std::array<bool, MaxFieldRows + 1> m_revealed{};
};
