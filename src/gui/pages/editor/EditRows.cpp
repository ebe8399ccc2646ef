// SPDX-License-Identifier: GPL-3.0-or-later
// The rows of the profile editor: building them, showing, hiding, ordering,
// moving and deleting rows, the focused row and its highlight, and the Tab
// key inside the editor.

#include "EditRows.h"

#include "core/ops/SecretField.h"
#include "core/texts/OwnTexts.h"
#include "gui/kit/ToolIconWidget.h"
#include "gui/kit/Ui.h"
#include "gui/pages/editor/NoteEdit.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPainter>
#include <QPixmap>
#include <QScrollArea>
#include <QTextCursor>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Builds one fixed set of rows up front (the name, the field rows, the note) and afterwards only
// shows, hides and refills them, so a box keeps its row number for life and moving a row means
// moving texts between boxes. The field rows in use are 1 to m_lastRow - 1, which makes m_lastRow
// the next free row and FieldRows + 1 the sign of a full form. ShowForm or ShowCaptions fills the
// rows and sets that count, the row commands keep it, and ReadForm reads back by it. A change to a
// caption or value leads to UpdateValueName, which decides from the texts and m_revealed whether
// the value is masked. Focus changes come from the application and end in the row highlight and
// focusMoved.
constexpr int CaptionColumnWidth = 158;
constexpr int CaptionColumnLeft = 10;
constexpr int ColumnSplitterWidth = 3;
constexpr int CaptionButtonWidth = 25;
constexpr int EditMargin = 2;
constexpr int ViewMargin = 4;

// The number is appended in decimal, so "EyeButton" and 3 give EyeButton3.
QByteArray RowName(const char *prefix, int row)
{
    return QByteArray(prefix) + QByteArray::number(row);
}

// The background of a text box and of the panel around it.
void SetBoxColor(QWidget *box, const QColor &colour)
{
    // Base fills the inside of a text box and Window the background of a plain widget, so setting
    // both lets one function serve either kind. The text is forced to black because the
    // backgrounds are fixed and a dark desktop theme would otherwise put light text on them.
    QPalette palette = box->palette();
    palette.setColor(QPalette::Base, colour);
    palette.setColor(QPalette::Window, colour);
    palette.setColor(QPalette::Text, Qt::black);
    box->setPalette(palette);
    box->setAutoFillBackground(true);
}

// The box has no frame of its own; the panel around it draws the border. The parent owns the box.
QLineEdit *NewRowEdit(QWidget *parent, const QByteArray &name, int maxLength, const QColor &colour)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1StringView(name));
    edit->setFrame(false);
    edit->setFont(ArialFont(13));
    SetInputLimit(edit, maxLength);
    // The editor moves the focus itself; its boxes are not in the tab order.
    edit->setFocusPolicy(Qt::ClickFocus);
    SetBoxColor(edit, colour);
    return edit;
}

constexpr int EyeButtonSize = 22;

// The eye drawn on the button beside a secret value.
QIcon EyeIcon()
{
    // Both ellipses are centred on (8, 8): 1.5 + 13 / 2 and 4.5 + 7 / 2 for the outline, 5.5 + 5 /
    // 2 for the pupil. With half the pen, 0.7, the outline reaches from 0.8 to 15.2 and so stays
    // inside the 16 pixels.
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0x50, 0x50, 0x50), 1.4));
    painter.drawEllipse(QRectF(1.5, 4.5, 13, 7));
    painter.setBrush(QColor(0x50, 0x50, 0x50));
    painter.drawEllipse(QRectF(5.5, 5.5, 5, 5));
    return QIcon(pixmap);
}

} // namespace

// The order matters: the rows must exist before the box pointers are taken from them, and
// SetEditLook uses EditText0 and EditText100, so it comes after both are set.
TEditRows::TEditRows(const TSettings &options, QWidget *parent) : TFlatPanel(parent, Qt::white), m_options(options)
{
    setObjectName(QStringLiteral("EditFormPanel"));
    Splitter2 = new TPlainSplitter(Qt::Horizontal, this);
    Splitter2->setObjectName(QStringLiteral("Splitter2"));
    Splitter2->setHandleWidth(ColumnSplitterWidth);
    // The two column panels start without a parent; the splitter takes them over when they are
    // added to it below.
    Panel14 = new TFlatPanel(nullptr, Qt::white);
    Panel14->setObjectName(QStringLiteral("Panel14"));
    // The column asks for 10 + 158 = 168 pixels at first and can be dragged down to 50.
    Panel14->SetHintSize(QSize(CaptionColumnLeft + CaptionColumnWidth, 0));
    Panel14->setMinimumWidth(CaptionColumnLeft + 40);
    Panel11 = new TFlatPanel(nullptr, Qt::white);
    Panel11->setObjectName(QStringLiteral("Panel11"));
    Panel11->setMinimumWidth(60);
    // The caption and the value of a row sit in separate layouts, joined by nothing but equal
    // heights. Both columns therefore need the same top margin, spacing and row height, or the
    // captions drift away from their values.
    auto *capColumn = new QVBoxLayout(Panel14);
    capColumn->setContentsMargins(CaptionColumnLeft, 0, 0, 10);
    capColumn->setSpacing(0);
    auto *textColumn = new QVBoxLayout(Panel11);
    textColumn->setContentsMargins(0, 0, 8, 10);
    textColumn->setSpacing(0);
    for (int row = 0; row <= FieldRows; ++row)
        BuildRow(row, capColumn, textColumn);
    BuildRow(NoteRow, capColumn, textColumn);
    // The stretch at the end takes up spare height, which keeps the rows packed at the top.
    capColumn->addStretch(1);
    textColumn->addStretch(1);
    Splitter2->addWidget(Panel14);
    Splitter2->addWidget(Panel11);
    // Extra width goes to the values; the caption column keeps its width when the window grows.
    Splitter2->setStretchFactor(0, 0);
    Splitter2->setStretchFactor(1, 1);
    auto *formLayout = new QHBoxLayout(this);
    formLayout->setContentsMargins(0, 0, 0, 0);
    formLayout->addWidget(Splitter2);

    const TEditRow &nameRow = m_rows[0];
    EditCap0 = nameRow.EditCap;
    EditText0 = nameRow.EditText;
    EditCap100 = m_rows[FieldRows + 1].EditCap;

    for (int row = 1; row <= FieldRows; ++row)
        SetRowShown(row, false);
    SetRowShown(NoteRow, false);
    SetEditLook(true);

    // This signal comes for focus changes anywhere in the application, so FollowFocus ignores its
    // arguments and asks the rows themselves.
    connect(qApp, &QApplication::focusChanged, this, &TEditRows::FollowFocus);
}

// Qt would drop the connection by itself only in the QObject destructor, which runs after the
// child widgets are deleted and the members of this class are gone.
TEditRows::~TEditRows()
{
    // The rows go before this object does, and each may hand the focus on as it goes.
    disconnect(qApp, &QApplication::focusChanged, this, &TEditRows::FollowFocus);
}

// Makes the widgets of one row and appends them to both columns, so the calls must come in display
// order. A field row also gets the menu button, the eye and the signals that keep its masking
// current. The note row gets no EditText: its text box is EditText100. The row number must be one
// that MutableRow knows, as the result is used unchecked.
void TEditRows::BuildRow(int row, QBoxLayout *capColumn, QBoxLayout *textColumn)
{
    TEditRow &r = *MutableRow(row);
    const bool field = row >= 1 && row <= FieldRows;
    const bool note = row == NoteRow;
    const QColor captionColour = field ? QColor(Qt::white) : PanelBeige;

    // Caption side.
    r.PanelCap = new TFlatPanel(Panel14, Qt::white);
    r.PanelCap->setObjectName(QLatin1StringView(RowName("PanelCap", row)));
    r.PanelCap->setFixedHeight(RowHeight);
    auto *capCell = new QVBoxLayout(r.PanelCap);
    capCell->setContentsMargins(5, 2, 0, 5);
    r.PanelCap_ = new TFlatPanel(r.PanelCap, captionColour);
    r.PanelCap_->setObjectName(row == 0 ? QStringLiteral("Panel17") : QLatin1StringView(RowName("PanelCap_", row)));
    r.PanelCap_->SetBevel(field);
    capCell->addWidget(r.PanelCap_);
    auto *capLine = new QHBoxLayout(r.PanelCap_);
    capLine->setContentsMargins(0, 0, 0, 0);
    capLine->setSpacing(0);
    r.CapBox = new QVBoxLayout;
    // For field rows this is a starting value that SetEditLook replaces; the name and the note
    // keep the wider margin in both looks.
    const int margin = field ? EditMargin : ViewMargin;
    r.CapBox->setContentsMargins(margin, margin, margin, margin);
    r.EditCap = NewRowEdit(r.PanelCap_, RowName("EditCap", row), MaxCaption, captionColour);
    r.CapBox->addWidget(r.EditCap);
    capLine->addLayout(r.CapBox, 1);
    if (field) {
        r.PanelBut = new TFlatPanel(r.PanelCap_, Qt::white);
        r.PanelBut->setObjectName(QLatin1StringView(RowName("PanelBut", row)));
        r.PanelBut->setFixedWidth(CaptionButtonWidth);
        r.ImCap = NewToolImage(r.PanelBut, RowName("ImCap", row).constData(), TToolIcon::RowMenu, 7, 3, 15);
        capLine->addWidget(r.PanelBut);
    } else {
        // The fixed captions of the name and the note.
        r.EditCap->setReadOnly(true);
        r.EditCap->setFocusPolicy(Qt::NoFocus);
    }
    capColumn->addWidget(r.PanelCap);

    // Value side.
    r.PanelText = new TFlatPanel(Panel11, Qt::white);
    r.PanelText->setObjectName(QLatin1StringView(RowName("PanelText", row)));
    // The note's caption panel stays at RowHeight while its value is taller. That does not upset
    // the alignment of the columns, because the note is the last row.
    r.PanelText->setFixedHeight(note ? NoteHeight : RowHeight);
    auto *textCell = new QHBoxLayout(r.PanelText);
    textCell->setContentsMargins(0, 2, 5, 5);
    textCell->setSpacing(2);
    r.PanelInp = new TFlatPanel(r.PanelText, Qt::white);
    r.PanelInp->setObjectName(QLatin1StringView(RowName("PanelInp", row)));
    r.PanelInp->SetBevel(true);
    textCell->addWidget(r.PanelInp);
    auto *inpBox = new QVBoxLayout(r.PanelInp);
    if (note) {
        inpBox->setContentsMargins(5, 5, 5, 5);
        auto *noteEdit = new TNoteEdit(MaxNote, r.PanelInp);
        noteEdit->setObjectName(QStringLiteral("EditText100"));
        noteEdit->setFrameShape(QFrame::NoFrame);
        noteEdit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        noteEdit->setFont(NamedFont({QStringLiteral("Tahoma"), QStringLiteral("DejaVu Sans")}, 11));
        noteEdit->setTabChangesFocus(true);
        noteEdit->setFocusPolicy(Qt::ClickFocus);
        SetBoxColor(noteEdit, Qt::white);
        SetBoxColor(noteEdit->viewport(), Qt::white);
        inpBox->addWidget(noteEdit);
        EditText100 = noteEdit;
    } else {
        inpBox->setContentsMargins(EditMargin, EditMargin, EditMargin, EditMargin);
        r.EditText = NewRowEdit(r.PanelInp, RowName("EditText", row), row == 0 ? MaxName : MaxValue, Qt::white);
        inpBox->addWidget(r.EditText);
    }
    if (field) {
        r.EyeButton = new QToolButton(r.PanelText);
        r.EyeButton->setObjectName(QLatin1StringView(RowName("EyeButton", row)));
        r.EyeButton->setIcon(EyeIcon());
        r.EyeButton->setAutoRaise(true);
        r.EyeButton->setCheckable(true);
        r.EyeButton->setFixedSize(EyeButtonSize, EyeButtonSize);
        // The focus stays in the row while its value is shown or hidden.
        r.EyeButton->setFocusPolicy(Qt::NoFocus);
        r.EyeButton->hide();
        textCell->addWidget(r.EyeButton, 0, Qt::AlignVCenter);
        // The button has already toggled when clicked arrives, so the argument is the wanted
        // state. UpdateValueName later sets the check mark from code, which does not emit clicked,
        // so there is no loop.
        connect(r.EyeButton, &QToolButton::clicked, this, [this, row](bool shown) { SetRevealed(row, shown); });
    }
    textColumn->addWidget(r.PanelText);

    if (field) {
        // A value box is announced by its row's caption once it has one, and
        // its caption and value say whether it is a secret.
        connect(r.EditCap, &QLineEdit::textChanged, this, [this, row] { UpdateValueName(row); });
        connect(r.EditText, &QLineEdit::textChanged, this, [this, row] { UpdateValueName(row); });
    }
}

// The cast lets both lookups share one mapping; MutableRow changes nothing itself.
const TEditRow *TEditRows::Row(int row) const
{
    return const_cast<TEditRows *>(this)->MutableRow(row);
}

// Rows 0 to FieldRows are their own index, and NoteRow is mapped to the slot right after them,
// FieldRows + 1. Other numbers give null.
TEditRow *TEditRows::MutableRow(int row)
{
    if (row >= 0 && row <= FieldRows)
        return &m_rows[row];
    if (row == NoteRow)
        return &m_rows[FieldRows + 1];
    return nullptr;
}

void TEditRows::SetRowShown(int row, bool shown)
{
    if (TEditRow *r = MutableRow(row)) {
        r->PanelCap->setVisible(shown);
        r->PanelText->setVisible(shown);
    }
}

// Asks isHidden, not isVisible: a row counts as shown even while the page around it is out of
// sight.
bool TEditRows::RowShown(int row) const
{
    const TEditRow *r = Row(row);
    return r && !r->PanelText->isHidden();
}

// Leaves alone which rows are shown, and the colour of the value boxes, which belongs to the
// highlight. The captions of the name and the note are read-only in both looks.
void TEditRows::SetEditLook(bool edit)
{
    m_editLook = edit;
    EditText0->setReadOnly(!edit);
    const QColor captionColour = edit ? QColor(Qt::white) : PanelBeige;
    const int margin = edit ? EditMargin : ViewMargin;
    for (int row = 1; row <= FieldRows; ++row) {
        TEditRow &r = m_rows[row];
        r.PanelBut->setVisible(edit);
        r.PanelBut->SetColor(captionColour);
        r.PanelCap_->SetBevel(edit);
        r.PanelCap_->SetColor(captionColour);
        SetBoxColor(r.EditCap, captionColour);
        r.CapBox->setContentsMargins(margin, margin, margin, margin);
        r.EditCap->setReadOnly(!edit);
        r.EditText->setReadOnly(!edit);
    }
    EditText100->setReadOnly(!edit);
}

// Numbers outside the field rows are ignored, and HighlightRow relies on that when it passes 0 for
// no row.
void TEditRows::SetValueColor(int row, const QColor &colour)
{
    if (row < 1 || row > FieldRows)
        return;
    m_rows[row].PanelInp->SetColor(colour);
    SetBoxColor(m_rows[row].EditText, colour);
}

// The name and the note give 0, the same as a focus outside the form.
int TEditRows::FocusedRow() const
{
    for (int row = 1; row <= FieldRows; ++row) {
        if (m_rows[row].EditCap->hasFocus() || m_rows[row].EditText->hasFocus())
            return row;
    }
    return 0;
}

// The signal goes out even when the row is the same, for example when the focus goes from a
// caption to its own value.
void TEditRows::FollowFocus()
{
    const int row = FocusedRow();
    HighlightRow(row);
    emit focusMoved(row);
}

// When the focus goes from row 2 to row 5, row 2 turns white, row 5 gets the highlight and 5 is
// remembered. When it leaves the fields, row 5 turns white and 0 is stored.
void TEditRows::HighlightRow(int row)
{
    if (row < 1 || row > FieldRows)
        row = 0;
    if (row == m_highlightRow)
        return;
    SetValueColor(m_highlightRow, Qt::white);
    SetValueColor(row, RowHighlight);
    m_highlightRow = row;
}

// Runs on each change of the row's texts, so a value can become masked while its caption is being
// typed. The row must be 1 to FieldRows, as it is used as an index unchecked. revealChanged is
// emitted on each call, whether or not anything changed.
void TEditRows::UpdateValueName(int row)
{
    const TEditRow &r = m_rows[row];
    const QString caption = r.EditCap->text();
    const bool secret = IsSecretRow(row);
    const bool hidden = secret && !m_revealed[row];
    r.EditText->setEchoMode(hidden ? QLineEdit::Password : QLineEdit::Normal);
    r.EyeButton->setVisible(secret);
    r.EyeButton->setChecked(secret && m_revealed[row]);
    // The hint names what a click would do, not the present state: a masked value offers to
    // reveal.
    const QString tip = getText(m_lang, hidden ? TText::SecretReveal : TText::SecretHide);
    r.EyeButton->setToolTip(tip);
    r.EyeButton->setAccessibleName(tip);
    const QString name = caption.isEmpty() ? getText(m_lang, TText::AccessFieldValue).arg(row) : caption;
    r.EditText->setAccessibleName(hidden ? getText(m_lang, TText::SecretHiddenAccess).arg(name) : name);
    emit revealChanged(row);
}

bool TEditRows::IsSecretRow(int row) const
{
    if (row < 1 || row > FieldRows)
        return false;
    const TEditRow &r = m_rows[row];
    return IsSecretField(r.EditCap->text(), r.EditText->text());
}

// The flag can outlast the secret, as when the caption is edited until the row no longer counts as
// one, so both are asked.
bool TEditRows::Revealed(int row) const
{
    return IsSecretRow(row) && m_revealed[row];
}

void TEditRows::SetRevealed(int row, bool reveal)
{
    if (!IsSecretRow(row))
        return;
    m_revealed[row] = reveal;
    UpdateValueName(row);
}

// Looks at the rows in use, from the top, and gives 0 when none is secret.
int TEditRows::FirstSecretRow() const
{
    for (int row = 1; row < m_lastRow && row <= FieldRows; ++row) {
        if (RowShown(row) && IsSecretRow(row))
            return row;
    }
    return 0;
}

// Rows not revealed are skipped, so revealChanged is not emitted for them.
void TEditRows::HideSecrets()
{
    for (int row = 1; row <= FieldRows; ++row) {
        if (m_revealed[row]) {
            m_revealed[row] = false;
            UpdateValueName(row);
        }
    }
}

// Values revealed before the form went out of sight are masked when it comes back.
void TEditRows::hideEvent(QHideEvent *event)
{
    HideSecrets();
    TFlatPanel::hideEvent(event);
}

void TEditRows::SetLang(const QString &lang)
{
    // Stored before the loop because UpdateValueName takes its texts from m_lang.
    m_lang = lang;
    EditText0->setToolTip(getText(lang, TText::HintProfileName));
    for (int row = 1; row <= FieldRows; ++row) {
        m_rows[row].EditCap->setToolTip(getText(lang, TText::HintFieldCaption));
        m_rows[row].EditText->setToolTip(getText(lang, TText::HintFieldValue));
        m_rows[row].EditCap->setAccessibleName(getText(lang, TText::AccessFieldCaption).arg(row));
        UpdateValueName(row);
    }
}

// Serves the name and the field rows; the note has no EditText and is read from EditText100 by
// ReadForm. Source is -1 for a row that is not a field.
TFieldRow TEditRows::RowTexts(int row) const
{
    const TEditRow *r = Row(row);
    return {r->EditCap->text(), r->EditText->text(), row >= 1 && row <= FieldRows ? m_source[row] : -1};
}

// The reveal flag is cleared before the texts go in, so that a new value is not shown under the
// old row's flag. The call at the end is needed because a line edit given the text it already
// holds reports no change, and the mask would then stay as it was.
void TEditRows::SetRowTexts(int row, const TFieldRow &texts)
{
    const TEditRow *r = Row(row);
    if (row >= 1 && row <= FieldRows) {
        // A value shown stays shown only where it was revealed.
        m_revealed[row] = false;
        m_source[row] = texts.Source;
    }
    SetBoxText(r->EditCap, texts.Caption);
    SetBoxText(r->EditText, texts.Text);
    if (row >= 1 && row <= FieldRows)
        UpdateValueName(row);
}

void TEditRows::ShowEditRow(int row, const QString &str1, const QString &str2)
{
    if (row < 1 || row > FieldRows)
        return;
    SetRowTexts(row, {str1, str2});
    SetRowShown(row, true);
}

void TEditRows::HideEditRow(int row)
{
    if (row < 1 || row > FieldRows)
        return;
    SetRowTexts(row, {});
    SetRowShown(row, false);
}

// Leaves the note row hidden and m_lastRow as it was: callers reset the count themselves, and the
// note has to be shown again separately.
void TEditRows::ClearEditRows()
{
    SetBoxText(EditText0, QString());
    for (int row = 1; row <= FieldRows; ++row)
        HideEditRow(row);
    SetRowShown(NoteRow, false);
    EditText100->clear();
}

void TEditRows::ShowForm(const TAccountForm &form)
{
    ClearEditRows();
    SetBoxText(EditText0, form.Name);
    // Every stored line followed by a line break, so that reading the box
    // back gives the same lines.
    QString note;
    for (const QString &line : form.NoteLines)
        note += line + u'\n';
    EditText100->setPlainText(note);
    // The caret goes to the top so that a long note opens at its first line.
    EditText100->moveCursor(QTextCursor::Start);
    // Counts up with the rows: a form of three rows ends with 4. Rows beyond FieldRows are not put
    // on the page.
    m_lastRow = 1;
    for (const TFieldRow &row : form.Rows) {
        if (m_lastRow > FieldRows)
            break;
        ShowEditRow(m_lastRow, row.Caption, row.Text);
        // Must follow ShowEditRow, which passes on just the two texts and so overwrites the
        // source.
        m_source[m_lastRow] = row.Source;
        ++m_lastRow;
    }
}

void TEditRows::ShowCaptions(const QStringList &captions)
{
    ClearEditRows();
    m_lastRow = 1;
    for (const QString &caption : captions) {
        if (m_lastRow > FieldRows)
            break;
        ShowEditRow(m_lastRow, caption, QString());
        ++m_lastRow;
    }
}

// Takes the rows in use, empty ones included; with m_lastRow at 4 these are rows 1 to 3.
TAccountForm TEditRows::ReadForm() const
{
    TAccountForm form;
    form.Name = EditText0->text();
    for (int row = 1; row <= m_lastRow - 1 && row <= FieldRows; ++row)
        form.Rows.append(RowTexts(row));
    form.NoteLines = NoteLinesFromText(EditText100->toPlainText());
    return form;
}

void TEditRows::SortEditPanelRows()
{
    // The columns are layouts that hold the rows in the order of their numbers
    // from the start, the note last, and a hidden row takes no room: the rows
    // always stand in their places, and only the height is left to set.
    UpdateEditFormHeight();
}

void TEditRows::UpdateEditFormHeight()
{
    // With three fields m_lastRow is 4 and the height is five rows: the name, the fields and one
    // row of room below. The note's share follows the option Set6, not whether the note row is
    // shown at the moment.
    int height = (m_lastRow + 1) * RowHeight;
    if (m_options.Set6)
        height += NoteHeight;
    setFixedHeight(height);
}

// Does nothing once all field rows are in use.
void TEditRows::AddRow()
{
    if (m_lastRow > FieldRows)
        return;
    ShowEditRow(m_lastRow, QString(), QString());
    ++m_lastRow;
    SortEditPanelRows();
}

// Swaps the texts and sources of two neighbours, and the focus follows the moved value. Row 1
// cannot go up, since the name stands above it. Both values come out masked if they are secret,
// because SetRowTexts clears the reveal flags.
void TEditRows::UpEditRow(int row)
{
    if (row < 2 || row > FieldRows || !RowShown(row - 1))
        return;
    const auto moved = RowTexts(row);
    SetRowTexts(row, RowTexts(row - 1));
    SetRowTexts(row - 1, moved);
    m_rows[row - 1].EditText->setFocus(Qt::OtherFocusReason);
}

void TEditRows::DownEditRow(int row)
{
    // The last row in use has nothing below it: with m_lastRow at 5, row 4 is refused.
    if (row < 1 || row >= m_lastRow - 1)
        return;
    const auto moved = RowTexts(row);
    SetRowTexts(row, RowTexts(row + 1));
    SetRowTexts(row + 1, moved);
    m_rows[row + 1].EditText->setFocus(Qt::OtherFocusReason);
}

// Closes the gap by copying each later row up one place, then hides the last. With m_lastRow at 5,
// deleting row 2 copies 3 to 2 and 4 to 3, sets m_lastRow to 4 and clears row 4. For the last row
// the loop does not run.
void TEditRows::DelEditRow(int row)
{
    if (m_lastRow > 1 && row >= 1 && row <= m_lastRow - 1) {
        for (int n = row; n <= m_lastRow - 2; ++n)
            SetRowTexts(n, RowTexts(n + 1));
        --m_lastRow;
        HideEditRow(m_lastRow);
        UpdateEditFormHeight();
    }
}

// Gives the box that received the focus, or null at either end of the chain or for a box it does
// not know; the focus then stays put. With the note hidden, the last shown value is the end going
// forward.
QWidget *TEditRows::EditorTabKey(QWidget *box, bool forward)
{
    QWidget *target = nullptr;
    const int lastShown = m_lastRow - 1; // the last shown field row; 0 (the name) when none is shown
    QWidget *note = RowShown(NoteRow) ? static_cast<QWidget *>(EditText100) : nullptr;
    if (forward) {
        // name -> value 1 -> value 2 ... -> the last shown value -> the note,
        // which is the end; a caption goes on to its own value.
        for (int n = 0; n <= lastShown && !target; ++n) {
            if (n > 0 && box == m_rows[n].EditCap)
                target = m_rows[n].EditText;
            else if (box == m_rows[n].EditText)
                target = n < lastShown ? m_rows[n + 1].EditText : note;
        }
    } else {
        // Backwards the captions come in: value n -> caption n -> value n - 1
        // ... caption 1 -> the name, which is the end; the note goes back to
        // the last shown value.
        if (box == EditText100)
            target = m_rows[lastShown].EditText;
        for (int n = 1; n <= lastShown && !target; ++n) {
            if (box == m_rows[n].EditText)
                target = m_rows[n].EditCap;
            else if (box == m_rows[n].EditCap)
                target = m_rows[n - 1].EditText;
        }
    }
    // With these two reasons a line edit selects its whole text on getting the focus, so typing
    // replaces the value.
    if (target)
        target->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return target;
}

void TEditRows::EnsureRowVisible(QScrollArea *scrollBox, QWidget *box) const
{
    // The whole row comes into view, not only the caret of its box.
    if (box == EditText100)
        scrollBox->ensureWidgetVisible(m_rows[FieldRows + 1].PanelText, 0, 0);
    // The note is handled above because its slot lies past this loop. A box that belongs to no row
    // leaves the scroll position alone.
    for (int n = 0; n <= FieldRows; ++n) {
        const TEditRow &r = m_rows[n];
        if (box == r.EditCap || box == r.EditText)
            scrollBox->ensureWidgetVisible(box == r.EditCap ? r.PanelCap : r.PanelText, 0, 0);
    }
}
