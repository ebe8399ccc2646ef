// SPDX-License-Identifier: GPL-3.0-or-later
#include "EditPage.h"

#include "settings/Lang.h"
#include "ui/PanelWidget.h"
#include "ui/ToolIconWidget.h"
#include "ui/Ui.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QTextCursor>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The icons and PanelAct sit at y 16, and PanelAct is 16 high, so its lower edge falls exactly on
// this height (16 + 16 = 32). A change here needs the y values in the constructor changed too.
constexpr int ToolBarHeight = 32;
constexpr int ToolBarGap = 15;
constexpr int RowBarWidth = 262;
constexpr int Panel13Width = 284;
constexpr int CaptionColumnWidth = 158;
// Left margin inside Panel14. The splitter sees column and margin together, so it adds to both the
// preferred width (10 + 158 = 168) and the minimum width (10 + 40 = 50).
constexpr int CaptionColumnLeft = 10;
constexpr int ColumnSplitterWidth = 3;
constexpr int CaptionButtonWidth = 25;
constexpr int EditMargin = 2;
constexpr int ViewMargin = 4;

// The hints of the editor's text boxes; they are the same in both languages.
const QString NameHint = QStringLiteral("Название профиля");
const QString CaptionHint = QStringLiteral("Название поля");
// Serves twice: as the tooltip of the value boxes, and as their accessible name for as long as the
// row's caption is empty (see UpdateValueName).
const QString ValueHint = QStringLiteral("Значение поля");

// RowName("EditCap", 7) gives "EditCap7". The result is a temporary, so a view or pointer taken
// from it holds only until the end of the calling statement.
QByteArray RowName(const char *prefix, int row)
{
    return QByteArray(prefix) + QByteArray::number(row);
}

// The background of a text box and of the panel around it.
void SetBoxColor(QWidget *box, const QColor &colour)
{
    // Starts from the box's own palette so that the roles not set here keep their values. Text
    // boxes paint with Base, and the automatic background fill uses Window, so both get the
    // colour. Text is fixed to black because the background is fixed as well; a dark desktop theme
    // would otherwise put light text on it.
    QPalette palette = box->palette();
    palette.setColor(QPalette::Base, colour);
    palette.setColor(QPalette::Window, colour);
    palette.setColor(QPalette::Text, Qt::black);
    box->setPalette(palette);
    box->setAutoFillBackground(true);
}

// Builds the one-line box used for captions and values. It has no frame of its own, since the
// panel around it draws the bevel, and the colour passed in has to match that panel for the two to
// look like one field.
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

// The note: a plain-text box whose limit holds for what the user types or
// pastes, not for a text the program puts in (a note stored longer is kept).
class TNoteEdit : public QPlainTextEdit
{
public:
    // The limit is only stored here, not applied to the document, so setPlainText can load a
    // longer note. It is enforced in the three input handlers below, which share one pattern:
    // measure, let the base class insert, trim the surplus.
    TNoteEdit(int maxLength, QWidget *parent) : QPlainTextEdit(parent), m_maxLength(maxLength) {}

protected:
    // A pasting shortcut runs insertFromMimeData inside this call, so the trim happens twice. The
    // inner one has already cut the text to the limit, or back to its old length, and the outer
    // one then finds no excess.
    void keyPressEvent(QKeyEvent *event) override
    {
        const int before = Length();
        QPlainTextEdit::keyPressEvent(event);
        TrimInput(before);
    }

    // Text composed with an input method does not arrive as plain key presses, so it needs its own
    // check.
    void inputMethodEvent(QInputMethodEvent *event) override
    {
        const int before = Length();
        QPlainTextEdit::inputMethodEvent(event);
        TrimInput(before);
    }

    // Covers pastes and drops that do not come from the keyboard, such as those of the mouse or
    // the context menu.
    void insertFromMimeData(const QMimeData *source) override
    {
        const int before = Length();
        QPlainTextEdit::insertFromMimeData(source);
        TrimInput(before);
    }

private:
    // A text document always ends in a paragraph separator that characterCount() includes, so an
    // empty note counts 1 and gives 0 here. Line breaks count as one character each, in the same
    // units as cursor positions, which lets TrimInput mix the two.
    int Length() const { return document()->characterCount() - 1; }

    // Removes what the last input put beyond the limit: the end of the text
    // just inserted, which ends at the cursor.
    void TrimInput(int before)
    {
        const int after = Length();
        // The smaller of "over the limit" and "just added". With a limit of 10240, a paste of 5 at
        // length 10238 gives min(3, 5) = 3, so two characters stay. In a stored note of 10300,
        // typing one gives min(61, 1) = 1: the new character goes and the old text stays whole. A
        // deletion makes the second term negative, so nothing is trimmed even while the note is
        // still too long.
        const int excess = std::min(after - m_maxLength, after - before);
        if (excess <= 0)
            return;
        // textCursor() returns a copy. The removal through it changes the document, but the
        // visible cursor follows only with setTextCursor at the end.
        QTextCursor cursor = textCursor();
        const int end = cursor.position();
        // The first setPosition places the anchor at the start of the surplus, the second one with
        // KeepAnchor extends the selection to the old cursor position.
        cursor.setPosition(std::max(0, end - excess));
        cursor.setPosition(end, QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
        setTextCursor(cursor);
    }

    // Counted in UTF-16 units, so a character outside the basic plane uses up two.
    int m_maxLength;
};

} // namespace

// Builds the page in an order the later steps depend on: Panel14 and Panel11 before the rows,
// since BuildRow parents its cells to them; the rows before the shortcuts such as EditText0; the
// shortcuts before SetEditLook, which uses them; and the focus connection last, because
// FollowFocus reaches into all of this.
TEditPage::TEditPage(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Edit"));
    SetBackground(this, Qt::white);

    // Tool bar: the page's commands at the left, the row tool bar after them.
    Panel3 = new TFlatPanel(this, Qt::white);
    Panel3->setObjectName(QStringLiteral("Panel3"));
    Panel3->setFixedHeight(ToolBarHeight);
    Image12 = NewToolImage(Panel3, "Image12", TToolIcon::SaveAccount, 16, 16);
    AddImage = NewToolImage(Panel3, "AddImage", TToolIcon::AddRow, 48, 16);
    Image10 = NewToolImage(Panel3, "Image10", TToolIcon::SaveTemplate, 80, 16);
    PanelAct = new TFlatPanel(Panel3, Qt::white);
    PanelAct->setObjectName(QStringLiteral("PanelAct"));
    // Spans x 112 to 374, to the right of the three page icons. The icons inside use coordinates
    // relative to this panel, so Image13 at 32 appears at 144 in the tool bar.
    PanelAct->setGeometry(112, 16, RowBarWidth, 16);
    Image6 = NewToolImage(PanelAct, "Image6", TToolIcon::GeneratePassword, 0, 0);
    Image13 = NewToolImage(PanelAct, "Image13", TToolIcon::MoveUp, 32, 0);
    Image14 = NewToolImage(PanelAct, "Image14", TToolIcon::MoveDown, 64, 0);
    Image15 = NewToolImage(PanelAct, "Image15", TToolIcon::DeleteRow, 96, 0);
    PanelAct->hide();
    // Has no geometry yet and belongs to no layout; eventFilter places it whenever Panel3 is
    // resized.
    Panel13 = new TFlatPanel(Panel3, Qt::white);
    Panel13->setObjectName(QStringLiteral("Panel13"));
    Panel13->setFocusPolicy(Qt::NoFocus);
    // Installed after Panel13 is created, because the filter dereferences it on the first resize.
    Panel3->installEventFilter(this);

    // The rows: caption column and value column side by side.
    EditFormPanel = new TFlatPanel(nullptr, Qt::white);
    EditFormPanel->setObjectName(QStringLiteral("EditFormPanel"));
    Splitter2 = new TPlainSplitter(Qt::Horizontal, EditFormPanel);
    Splitter2->setObjectName(QStringLiteral("Splitter2"));
    Splitter2->setHandleWidth(ColumnSplitterWidth);
    Panel14 = new TFlatPanel(nullptr, Qt::white);
    Panel14->setObjectName(QStringLiteral("Panel14"));
    Panel14->SetHintSize(QSize(CaptionColumnLeft + CaptionColumnWidth, 0));
    Panel14->setMinimumWidth(CaptionColumnLeft + 40);
    Panel11 = new TFlatPanel(nullptr, Qt::white);
    Panel11->setObjectName(QStringLiteral("Panel11"));
    Panel11->setMinimumWidth(60);
    auto *capColumn = new QVBoxLayout(Panel14);
    // The top and bottom margins (0 and 10) must equal those of the value column. The two columns
    // are separate layouts, and the cells of a row line up only because margins, spacing and cell
    // heights agree.
    capColumn->setContentsMargins(CaptionColumnLeft, 0, 0, 10);
    capColumn->setSpacing(0);
    auto *textColumn = new QVBoxLayout(Panel11);
    textColumn->setContentsMargins(0, 0, 8, 10);
    textColumn->setSpacing(0);
    // Runs from 0 to 15 inclusive. The order of the calls is the order on screen, as BuildRow
    // appends to both columns.
    for (int row = 0; row <= FieldRows; ++row)
        BuildRow(row, capColumn, textColumn);
    BuildRow(NoteRow, capColumn, textColumn);
    // Takes up the spare height below the last cell. Without it in both columns the fixed-height
    // cells would be spread apart when the window is taller than the rows.
    capColumn->addStretch(1);
    textColumn->addStretch(1);
    Splitter2->addWidget(Panel14);
    Splitter2->addWidget(Panel11);
    // Extra width goes to the value column, while the caption column keeps the width the user gave
    // it.
    Splitter2->setStretchFactor(0, 0);
    Splitter2->setStretchFactor(1, 1);
    auto *formLayout = new QHBoxLayout(EditFormPanel);
    formLayout->setContentsMargins(0, 0, 0, 0);
    formLayout->addWidget(Splitter2);

    ScrollBox1 = new QScrollArea(this);
    ScrollBox1->setObjectName(QStringLiteral("ScrollBox1"));
    ScrollBox1->setFrameShape(QFrame::NoFrame);
    ScrollBox1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The form takes the width of the viewport, which is what makes it workable to have no
    // horizontal scroll bar. In height it can still outgrow the viewport and scroll.
    ScrollBox1->setWidgetResizable(true);
    ScrollBox1->setWidget(EditFormPanel);
    // The editor moves the focus itself; the scroll box is no stop of the Tab key.
    ScrollBox1->setFocusPolicy(Qt::NoFocus);
    SetBackground(ScrollBox1->viewport(), Qt::white);

    auto *pageLayout = new QVBoxLayout(this);
    pageLayout->setContentsMargins(0, 0, 0, 0);
    pageLayout->setSpacing(0);
    pageLayout->addWidget(Panel3);
    pageLayout->addSpacing(ToolBarGap);
    pageLayout->addWidget(ScrollBox1, 1);

    // The named members point at the same widgets as the row table, so a change through either is
    // seen through both. EditText100 is set in BuildRow, as the table has no slot of that type.
    const TEditRow &nameRow = m_rows[0];
    EditCap0 = nameRow.EditCap;
    EditText0 = nameRow.EditText;
    EditCap100 = m_rows[FieldRows + 1].EditCap;

    // Hides the fields and, after the loop, the note; row 0 is left alone and stays visible.
    for (int row = 1; row <= FieldRows; ++row)
        SetRowShown(row, false);
    SetRowShown(NoteRow, false);
    SetEditLook(true);

    connect(qApp, &QApplication::focusChanged, this, &TEditPage::FollowFocus);
}

// Child widgets are deleted by the QWidget base destructor, when m_rows is already gone. A focus
// change at that point would run FocusedRow on destroyed data, hence the explicit disconnect while
// the object is still whole.
TEditPage::~TEditPage()
{
    // The rows go before this object does, and each may hand the focus on as it goes.
    disconnect(qApp, &QApplication::focusChanged, this, &TEditPage::FollowFocus);
}

// Creates both cells of one row and appends them to the two columns. The row number must be 0 to
// 15 or 100, because the result of MutableRow is dereferenced unchecked. Some pointers stay null:
// PanelBut and ImCap in rows 0 and 100, and EditText in row 100. That is why loops over these
// members run from 1 to FieldRows.
void TEditPage::BuildRow(int row, QBoxLayout *capColumn, QBoxLayout *textColumn)
{
    TEditRow &r = *MutableRow(row);
    const bool field = row >= 1 && row <= FieldRows;
    const bool note = row == NoteRow;
    const QColor captionColour = field ? QColor(Qt::white) : PanelBeige;

    // Caption side.
    r.PanelCap = new TFlatPanel(Panel14, Qt::white);
    r.PanelCap->setObjectName(QLatin1StringView(RowName("PanelCap", row)));
    // The note's caption cell is 32 high too, beside a value cell of 150. This does not shift
    // anything, because the note is the last row.
    r.PanelCap->setFixedHeight(RowHeight);
    auto *capCell = new QVBoxLayout(r.PanelCap);
    // Top 2 and bottom 5 match the value cell, so both frames of a normal row are 32 - 2 - 5 = 25
    // high and level with each other.
    capCell->setContentsMargins(5, 2, 0, 5);
    r.PanelCap_ = new TFlatPanel(r.PanelCap, captionColour);
    r.PanelCap_->setObjectName(row == 0 ? QStringLiteral("Panel17") : QLatin1StringView(RowName("PanelCap_", row)));
    r.PanelCap_->SetBevel(field);
    capCell->addWidget(r.PanelCap_);
    auto *capLine = new QHBoxLayout(r.PanelCap_);
    capLine->setContentsMargins(0, 0, 0, 0);
    capLine->setSpacing(0);
    // Kept in the row because SetEditLook changes its margins later. It has no parent here;
    // addLayout hands it to capLine.
    r.CapBox = new QVBoxLayout;
    const int margin = field ? EditMargin : ViewMargin;
    r.CapBox->setContentsMargins(margin, margin, margin, margin);
    r.EditCap = NewRowEdit(r.PanelCap_, RowName("EditCap", row), MaxCaption, captionColour);
    r.CapBox->addWidget(r.EditCap);
    capLine->addLayout(r.CapBox, 1);
    if (field) {
        r.EditCap->setToolTip(CaptionHint);
        r.EditCap->setAccessibleName(CaptionHint);
        r.PanelBut = new TFlatPanel(r.PanelCap_, Qt::white);
        r.PanelBut->setObjectName(QLatin1StringView(RowName("PanelBut", row)));
        r.PanelBut->setFixedWidth(CaptionButtonWidth);
        r.ImCap = NewToolImage(r.PanelBut, RowName("ImCap", row).constData(), TToolIcon::RowMenu, 7, 3, 15);
        capLine->addWidget(r.PanelBut);
    } else {
        // The fixed captions of the name and the note.
        r.EditCap->setReadOnly(true);
        // Overrides the click focus that NewRowEdit has set, so these two captions cannot be
        // focused at all.
        r.EditCap->setFocusPolicy(Qt::NoFocus);
    }
    capColumn->addWidget(r.PanelCap);

    // Value side.
    r.PanelText = new TFlatPanel(Panel11, Qt::white);
    r.PanelText->setObjectName(QLatin1StringView(RowName("PanelText", row)));
    r.PanelText->setFixedHeight(note ? NoteHeight : RowHeight);
    auto *textCell = new QVBoxLayout(r.PanelText);
    textCell->setContentsMargins(0, 2, 5, 5);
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
        // Tab leaves the note instead of inserting a tab character.
        noteEdit->setTabChangesFocus(true);
        noteEdit->setFocusPolicy(Qt::ClickFocus);
        SetBoxColor(noteEdit, Qt::white);
        // The text is painted on the viewport, a widget of its own, so colouring the edit alone is
        // not enough.
        SetBoxColor(noteEdit->viewport(), Qt::white);
        inpBox->addWidget(noteEdit);
        // r.EditText stays null for the note. Code that walks the rows has to reach the note
        // through this member.
        EditText100 = noteEdit;
    } else {
        inpBox->setContentsMargins(EditMargin, EditMargin, EditMargin, EditMargin);
        r.EditText = NewRowEdit(r.PanelInp, RowName("EditText", row), row == 0 ? MaxName : MaxValue, Qt::white);
        r.EditText->setToolTip(row == 0 ? NameHint : ValueHint);
        r.EditText->setAccessibleName(row == 0 ? NameHint : ValueHint);
        inpBox->addWidget(r.EditText);
    }
    textColumn->addWidget(r.PanelText);

    // textChanged also fires when the program sets the text, so loading a profile renames the
    // value boxes as typing does. Rows 0 and 100 are left out because SetLang names them.
    if (field) {
        // A value box is announced by its row's caption once it has one.
        connect(r.EditCap, &QLineEdit::textChanged, this, [this, row] { UpdateValueName(row); });
    }
}

// Can be called again at any time to switch language. Until the first call EditCap0 and EditCap100
// are blank, since BuildRow gives them no text. Value boxes of the field rows are not touched:
// their names follow the captions the user entered.
void TEditPage::SetLang(const QString &lang)
{
    EditCap0->setText(getCap(lang, 17));
    EditCap100->setText(getCap(lang, 18));
    EditCap0->setAccessibleName(getCap(lang, 17));
    EditCap100->setAccessibleName(getCap(lang, 18));
    EditText0->setAccessibleName(getCap(lang, 17));
    EditText100->setAccessibleName(getCap(lang, 18));
    SetHint(Image12, getCap(lang, 27));
    SetHint(AddImage, getCap(lang, 28));
    SetHint(Image10, getCap(lang, 29));
    SetHint(Image6, getCap(lang, 30));
    SetHint(Image13, getCap(lang, 31));
    SetHint(Image14, getCap(lang, 32));
    SetHint(Image15, getCap(lang, 33));
    // The caption buttons have no hint of their own; a screen reader names
    // them by what they offer.
    for (int row = 1; row <= FieldRows; ++row)
        m_rows[row].ImCap->setAccessibleName(getMsg(lang, Msg::AddValueToName));
}

// Shares the lookup of MutableRow. The cast changes nothing by itself: the caller gets a pointer
// to a const row, whose pointers cannot be replaced, though the widgets behind them can still be
// modified.
const TEditRow *TEditPage::Row(int row) const
{
    return const_cast<TEditPage *>(this)->MutableRow(row);
}

TEditRow *TEditPage::MutableRow(int row)
{
    // Maps row numbers to table places: 0 to 15 stand at their own index, 100 at index 16. A
    // number such as 16 or 99 gives null, so the table index must not be used as a row number.
    if (row >= 0 && row <= FieldRows)
        return &m_rows[row];
    if (row == NoteRow)
        return &m_rows[FieldRows + 1];
    return nullptr;
}

void TEditPage::SetRowShown(int row, bool shown)
{
    // Both cells have to change together. The columns are independent layouts, and hiding one cell
    // alone would shift the rows below it on that side only.
    if (TEditRow *r = MutableRow(row)) {
        r->PanelCap->setVisible(shown);
        r->PanelText->setVisible(shown);
    }
}

bool TEditPage::RowShown(int row) const
{
    const TEditRow *r = Row(row);
    // isHidden() reports the row's own setting. isVisible() would also be false whenever the page
    // itself is not on screen, and each row would then seem hidden.
    return r && !r->PanelText->isHidden();
}

// Switches look and editability together, and may be called repeatedly. It leaves the texts, the
// shown rows and the focus highlight as they are. Hiding Panel3 frees its height of 32, but the
// gap of 15 below it is a layout spacer and remains.
void TEditPage::SetEditLook(bool edit)
{
    m_editLook = edit;
    Panel3->setVisible(edit);
    EditText0->setReadOnly(!edit);
    const QColor captionColour = edit ? QColor(Qt::white) : PanelBeige;
    const int margin = edit ? EditMargin : ViewMargin;
    for (int row = 1; row <= FieldRows; ++row) {
        TEditRow &r = m_rows[row];
        r.PanelBut->setVisible(edit);
        r.PanelBut->SetColor(captionColour);
        r.PanelCap_->SetBevel(edit);
        r.PanelCap_->SetColor(captionColour);
        // The caption box lies on the frame with a margin of 2 or 4, so it must get the same
        // colour or the frame would show as a border around it.
        SetBoxColor(r.EditCap, captionColour);
        r.CapBox->setContentsMargins(margin, margin, margin, margin);
        r.EditCap->setReadOnly(!edit);
        r.EditText->setReadOnly(!edit);
    }
    EditText100->setReadOnly(!edit);
}

void TEditPage::SetValueColor(int row, const QColor &colour)
{
    // This check also lets HighlightRow pass 0 for "no row" without a test of its own.
    if (row < 1 || row > FieldRows)
        return;
    m_rows[row].PanelInp->SetColor(colour);
    SetBoxColor(m_rows[row].EditText, colour);
}

// Asks the widgets themselves rather than keeping a record. A box with the focus counts even when
// it is read-only, so rows can be highlighted in the view look as well.
int TEditPage::FocusedRow() const
{
    for (int row = 1; row <= FieldRows; ++row) {
        if (m_rows[row].EditCap->hasFocus() || m_rows[row].EditText->hasFocus())
            return row;
    }
    return 0;
}

// Ignores the old and new widget the signal carries and reads the state afresh, so moving from a
// caption to the value of the same row leaves everything unchanged.
void TEditPage::FollowFocus()
{
    const int row = FocusedRow();
    PanelAct->setVisible(row > 0);
    HighlightRow(row);
}

void TEditPage::HighlightRow(int row)
{
    // Numbers outside 1 to 15 become 0 before the comparison, so m_highlightRow holds either 0 or
    // a valid field row.
    if (row < 1 || row > FieldRows)
        row = 0;
    if (row == m_highlightRow)
        return;
    // Going from row 3 to row 5 turns 3 white and 5 grey. Coming from 0, or going to 0, one of the
    // two calls does nothing.
    SetValueColor(m_highlightRow, Qt::white);
    SetValueColor(row, RowHighlight);
    m_highlightRow = row;
}

bool TEditPage::eventFilter(QObject *watched, QEvent *event)
{
    // Keeps Panel13 at the right edge: in a bar 800 wide it starts at 800 - 284 = 516. Panel3
    // already has its new size when the resize event arrives. The event is then passed on, so the
    // panel still handles it itself.
    if (watched == Panel3 && event->type() == QEvent::Resize)
        Panel13->setGeometry(Panel3->width() - Panel13Width, 0, Panel13Width, Panel3->height());
    return QWidget::eventFilter(watched, event);
}

void TEditPage::UpdateValueName(int row)
{
    // Indexes the table directly, so it must be called with a field row, 1 to 15.
    const TEditRow &r = m_rows[row];
    const QString caption = r.EditCap->text();
    r.EditText->setAccessibleName(caption.isEmpty() ? ValueHint : caption);
}
