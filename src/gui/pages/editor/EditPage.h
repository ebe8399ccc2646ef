// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "gui/pages/editor/EditRows.h"
#include "gui/services/Page.h"

#include <cstdint>

class QEvent;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QScrollArea;
class QTimer;
class TToolImage;
class TFlatPanel;
class TOtpBadge;
class THistoryView;
class TOtpQrView;

// What SetEditMode prepares: the current profile for editing, or a new one.
enum class TEditMode { Edit, New };

// Page `Edit` of the notebook Main: the tool bar Panel3 (Image12 save,
// AddImage add row, Image10 save template, the row tool bar PanelAct with
// Image6, Image13, Image14, Image15, and Panel13 at its right end), and below
// a gap of 15 the scroll box ScrollBox1 with the rows EditFormPanel (Form()).
//
// The page views a profile read-only (SetViewMode), edits it or a new one
// (SetEditMode), saves it, saves its captions as the group template, and runs
// the field actions: a double click on a value copies it (and opens a web
// address), the caption button adds the value to the name, Image6 generates
// a password. A value it copies goes through the window's TSecretClipboard,
// which takes it off the clipboard later.
//
// Below the rows, HistoryButton in the strip HistoryBar (shown for a profile
// the container holds, in both looks) puts the profile's history
// (HistoryPanel) in the place of the tool bar and the rows; the rows keep what
// they hold meanwhile. A version restored from there becomes the profile's
// current one, and the page views it.
class TEditPage : public TPage
{
    Q_OBJECT

public:
    static constexpr int FieldRows = TEditRows::FieldRows;
    static constexpr int NoteRow = TEditRows::NoteRow;
    static constexpr int RowHeight = TEditRows::RowHeight;
    static constexpr int NoteHeight = TEditRows::NoteHeight;
    static constexpr int MaxName = TEditRows::MaxName;
    static constexpr int MaxCaption = TEditRows::MaxCaption;
    static constexpr int MaxValue = TEditRows::MaxValue;
    static constexpr int MaxNote = TEditRows::MaxNote;

    explicit TEditPage(const TPageContext &context, QWidget *parent = nullptr);

    // Caption 17 in EditCap0, caption 18 in EditCap100, the hints of Image12,
    // AddImage, Image10, Image6, Image13, Image14, Image15 (captions 27 to 33),
    // the hints of the text boxes, and the accessible names that follow them.
    void SetLang(const QString &lang) override;

    // The rows of the page.
    TEditRows *Form() const { return EditFormPanel; }
    const TEditRow *Row(int row) const { return EditFormPanel->Row(row); }
    bool RowShown(int row) const { return EditFormPanel->RowShown(row); }
    // The view look (edit = false) or the edit look: the tool bar Panel3
    // hidden or shown, and the rows' look (TEditRows::SetEditLook).
    void SetEditLook(bool edit);
    bool EditLook() const { return EditFormPanel->EditLook(); }
    // GetRowFocusId: the field row that has the focus, 0 if none.
    int GetRowFocusId() const { return EditFormPanel->FocusedRow(); }

    // ShowAccountData: the profile accountId on the page, the note row as the
    // options say.
    void ShowAccountData(int32_t accountId);
    // SetViewMode: the current profile read-only, its group's full name as
    // the title with the back icon, the focus on the title.
    void SetViewMode();
    // SetEditMode: the current profile (Edit) or a new one in the chosen
    // group (New: the group's template, else the default captions) in the
    // edit look; the focus in the name.
    void SetEditMode(TEditMode mode);
    // ShowNewAccount: a new profile in the chosen group, which groupCaption
    // names in the title.
    void ShowNewAccount(const QString &groupCaption);

    // Whether the page edits a profile (shown, in the edit look) with input
    // that leaving would lose: a save would store something the container
    // does not hold (AccountFormChanged). An added empty row, or a text typed
    // and taken back, is no change.
    bool HasUnsavedChanges() const;
    // Writes the page into the container as SaveAccountData does, without
    // writing the file and without leaving the page: for a closing or a lock
    // that write the file themselves. False when the save is refused (an
    // empty name); the refusal (message 4) is shown when showRefusal is set.
    bool KeepInContainer(bool showRefusal);

    // Handlers.
    void Image12Click();
    // True when the profile was saved (the list is shown then); false when
    // the save was refused (an empty name) and the page stays.
    bool SaveAccountData();
    void Image10Click();
    void SaveProfileTemplate();
    void AddImageClick();
    void Image13Click();
    void Image14Click();
    void Image15Click();
    void Image6Click();
    // OtpSetupButton: the form that sets up a one-time password (RunOtpSetup).
    void OtpSetupClick();
    void EditTextAction(int id);
    void ShowRowMenu(int row);
    // The caption button of the focused row, from the keyboard.
    void ValueToNameClick() { ShowRowMenu(GetRowFocusId()); }
    // The reveal key: shows the secret value of the focused row, or of the
    // first secret row when the focused row holds none; hides it again when
    // it is shown.
    void RevealClick();
    // HistoryButton and the history key: the history of the profile on the
    // page; nothing while the page makes a new profile.
    void HistoryClick();
    // Back from the history to the rows as they were left.
    void HideHistory();
    bool HistoryShown() const;
    // Restores version (its place in the history) of the profile on the page
    // after a question: a new version, saved with the file as a save of the
    // page is; then the page views the profile.
    void RestoreVersion(qsizetype version);

    TFlatPanel *Panel3;
    TToolImage *Image12;  // saves the profile
    TToolImage *AddImage; // adds a row
    TToolImage *Image10;  // saves the captions as the group template
    TFlatPanel *PanelAct; // the row tool bar, shown while a field row has the focus
    TToolImage *Image6;   // generates a password into the row
    TToolImage *Image13;  // moves the row up
    TToolImage *Image14;  // moves the row down
    TToolImage *Image15;  // deletes the row
    TFlatPanel *Panel13;
    QScrollArea *ScrollBox1;
    TEditRows *EditFormPanel;
    QLineEdit *EditCap0;
    QLineEdit *EditText0;
    QLineEdit *EditCap100;
    QPlainTextEdit *EditText100;
    // In view mode, the one-time password of the profile beside its field;
    // its copy button copies as a double click on a value does.
    TOtpBadge *OtpBadge;
    TFlatPanel *HistoryBar;
    QPushButton *HistoryButton;
    THistoryView *HistoryPanel;
    // In edit mode, sets up a one-time password; in view mode, the QR code of
    // the badge's one-time password, behind the reveal of its field.
    TToolImage *OtpSetupButton;
    TOtpQrView *OtpQrView;

signals:
    // The profile was saved: the list of its group is shown.
    void accountSaved();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void BuildControls();
    void ConnectHandlers();
    // Tab and double clicks in the editor's boxes and on the title.
    bool FilterEditorEvent(QObject *watched, QEvent *event);
    // The form as the save and the template commands read it.
    TAccountForm ReadAccountForm() const;
    // The tool bar (in the edit look), the rows and the history strip, or
    // the history in their place.
    void ShowFace(bool history);
    // HistoryButton is there while the page shows a profile the container holds.
    void UpdateHistoryButton();
    // The title of the look the page is in.
    void SetLookTitle();

    TPageContext m_context;
    // The captions a new profile started with: its page as nothing was typed.
    QStringList m_newCaptions;
};
