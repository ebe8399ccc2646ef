// SPDX-License-Identifier: GPL-3.0-or-later
#include "HistoryView.h"

#include "core/session/Session.h"
#include "core/texts/Lang.h"
#include "core/texts/OwnTexts.h"
#include "gui/kit/ToolIconWidget.h"
#include "gui/kit/Ui.h"
#include "gui/pages/editor/EditRows.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace {

constexpr int ListWidth = 280;

// Hands back the pointer it was given, with its own type, so a widget can be created, named and
// stored in one statement.
template <typename T> T *Named(T *widget, const QString &name)
{
    widget->setObjectName(name);
    return widget;
}

QLabel *NewLabel(QWidget *parent, const char *name)
{
    auto *label = Named(new QLabel(parent), QLatin1StringView(name));
    label->setFont(DefaultFont());
    label->setWordWrap(true);
    SetTextColour(label, Qt::black);
    return label;
}

} // namespace

// Builds the list and the form side by side, connects them and ends in Clear, so the view starts
// out with no profile. m_formOptions is a copy of the page's options; HistoryForm keeps a
// reference to it, so ticking Set6 here counts the note in the form's height whatever the user
// chose, and leaves the page's options alone.
THistoryView::THistoryView(const TPageContext &context, QWidget *parent)
    : TFlatPanel(parent, Qt::white), m_context(context), m_formOptions(context.Options)
{
    setObjectName(QStringLiteral("HistoryView"));
    m_formOptions.Set6 = true;

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(15, 0, 15, 12);
    column->setSpacing(8);
    HistoryNotice = NewLabel(this, "HistoryNotice");
    HistoryNotice->hide();
    column->addWidget(HistoryNotice);

    auto *sides = new QHBoxLayout;
    sides->setSpacing(12);
    auto *left = new QVBoxLayout;
    left->setSpacing(6);
    HistoryLabel = NewLabel(this, "HistoryLabel");
    left->addWidget(HistoryLabel);
    HistoryList = Named(new QListWidget(this), QStringLiteral("HistoryList"));
    HistoryList->setFont(DefaultFont());
    HistoryList->setFixedWidth(ListWidth);
    left->addWidget(HistoryList, 1);
    sides->addLayout(left);

    HistoryForm = new TEditRows(m_formOptions);
    // The rows' controls carry the editor's names; here they go by names of
    // their own, so that a name still finds one control of the page.
    HistoryForm->setObjectName(QStringLiteral("History") + HistoryForm->objectName());
    // findChildren also goes down into nested children, so EditCap7 inside a panel becomes
    // HistoryEditCap7. It does not return the form itself, which is why that is renamed above. Run
    // this once only, after the form has built its rows: a second pass would add the prefix again.
    for (QObject *child : HistoryForm->findChildren<QObject *>()) {
        if (!child->objectName().isEmpty())
            child->setObjectName(QStringLiteral("History") + child->objectName());
    }
    HistoryForm->SetEditLook(false);
    // The name row is shown once here and stays shown: ShowVersion switches only the field rows
    // and the note.
    HistoryForm->SetRowShown(0, true);
    HistoryScroll = Named(new QScrollArea(this), QStringLiteral("HistoryScroll"));
    HistoryScroll->setFrameShape(QFrame::NoFrame);
    HistoryScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    HistoryScroll->setWidgetResizable(true);
    // The form was created without a parent; the scroll area takes ownership of it here.
    HistoryScroll->setWidget(HistoryForm);
    SetBackground(HistoryScroll->viewport(), Qt::white);
    sides->addWidget(HistoryScroll, 1);

    HistoryEmpty = NewLabel(this, "HistoryEmpty");
    HistoryEmpty->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Shares the stretch with HistoryScroll. FillList shows exactly one of the two, so the visible
    // one gets all the room beside the list.
    sides->addWidget(HistoryEmpty, 1);
    column->addLayout(sides, 1);

    auto *buttons = new QHBoxLayout;
    RestoreVersionButton = Named(new QPushButton(this), QStringLiteral("RestoreVersionButton"));
    HistoryBackButton = Named(new QPushButton(this), QStringLiteral("HistoryBackButton"));
    for (QPushButton *button : {RestoreVersionButton, HistoryBackButton}) {
        button->setFont(DefaultFont());
        button->setCursor(Qt::PointingHandCursor);
        button->setMinimumHeight(30);
    }
    buttons->addWidget(RestoreVersionButton);
    buttons->addWidget(HistoryBackButton);
    buttons->addStretch(1);
    column->addLayout(buttons);

    const TPageContext &c = m_context;
    c.On(this, HistoryList, &QListWidget::currentRowChanged, [this] { ShowVersion(HistoryList->currentRow()); });
    c.On(this, RestoreVersionButton, &QPushButton::clicked, [this] {
        // Sends the version's place in the profile's history, not the row of the list; with
        // nothing picked ShownVersion gives -1 and no signal goes out.
        if (const qsizetype version = ShownVersion(); version >= 0)
            emit restoreRequested(version);
    });
    c.On(this, HistoryBackButton, &QPushButton::clicked, [this] { emit backRequested(); });
    // Nothing of a container that went stays in the view.
    connect(&m_context.Session, &TSession::replaced, this, [this] { Clear(); });

    Clear();
}

// Stores the language first, because FillList at the end reads m_lang to build the list's texts
// anew. The version picked stays picked.
void THistoryView::SetLang(const QString &lang)
{
    m_lang = lang;
    HistoryLabel->setText(getText(lang, TText::HistoryListLabel));
    HistoryList->setAccessibleName(getText(lang, TText::HistoryAccess));
    HistoryEmpty->setText(getText(lang, TText::HistoryEmpty));
    HistoryNotice->setText(getText(lang, TText::MemoryOnlyNotice));
    RestoreVersionButton->setText(getText(lang, TText::HistoryRestore));
    HistoryBackButton->setText(getText(lang, TText::HistoryBack));
    HistoryForm->SetLang(lang);
    // The fixed captions and names of the rows, as the editor's.
    for (QWidget *name :
         {static_cast<QWidget *>(HistoryForm->EditCap0), static_cast<QWidget *>(HistoryForm->EditText0)})
        name->setAccessibleName(getCap(lang, Cap::AccountName));
    for (QWidget *note :
         {static_cast<QWidget *>(HistoryForm->EditCap100), static_cast<QWidget *>(HistoryForm->EditText100)})
        note->setAccessibleName(getCap(lang, Cap::Notes));
    HistoryForm->EditCap0->setText(getCap(lang, Cap::AccountName));
    HistoryForm->EditCap100->setText(getCap(lang, Cap::Notes));
    // Starts at 1 because ImCap exists only in the field rows; in row 0 and the note row it is
    // null.
    for (int row = 1; row <= TEditRows::FieldRows; ++row)
        HistoryForm->Row(row)->ImCap->setAccessibleName(getText(lang, TText::AccessAddValueToName));
    // The times and the words of the rows are the language's.
    FillList();
}

// Reads the list of versions once. A later change to the profile's history appears here only after
// another call.
void THistoryView::ShowProfile(int32_t accountId)
{
    const TSession &session = m_context.Session;
    m_accountId = accountId;
    m_rows = ProfileHistoryRows(session.Vault(), accountId);
    {
        // A profile shown anew starts at its newest version.
        const QSignalBlocker blocker(HistoryList);
        // Emptying the list sets its current row to -1, which FillList turns into row 0. Without
        // this the row picked for the previous profile would carry over. The blocker keeps
        // ShowVersion from running in between.
        HistoryList->clear();
    }
    HistoryNotice->setVisible(session.HasFile() && !session.CurrentFormat().IsStrong());
    FillList();
}

// The rows must be empty before FillList runs: it then hides the list, the form and the restore
// button, and its call of ShowVersion empties the form, so no text of the old profile stays behind
// in hidden boxes.
void THistoryView::Clear()
{
    m_accountId = 0;
    m_rows.clear();
    FillList();
}

qsizetype THistoryView::ShownVersion() const
{
    const int row = HistoryList->currentRow();
    return row >= 0 && row < m_rows.size() ? m_rows[row].Version : -1;
}

// Works on the focused row if that is a secret, otherwise on the first secret row. With the focus
// in plain row 2 and a secret in row 4, row 4 is switched. Without any secret, row becomes 0 and
// SetRevealed leaves everything as it is.
void THistoryView::RevealClick()
{
    int row = HistoryForm->FocusedRow();
    if (!HistoryForm->IsSecretRow(row))
        row = HistoryForm->FirstSecretRow();
    HistoryForm->SetRevealed(row, !HistoryForm->Revealed(row));
}

void THistoryView::FillList()
{
    const QString &lang = m_lang;
    // Must be read before the list is cleared. No current row (-1) counts as 0, the newest
    // version.
    const int picked = std::max(HistoryList->currentRow(), 0);
    {
        // Clearing and filling can move the current row, and each move would call ShowVersion. The
        // blocker ends with this block, so the selection made below is signalled again.
        const QSignalBlocker blocker(HistoryList);
        HistoryList->clear();
        for (const THistoryRow &row : std::as_const(m_rows)) {
            const TText text = row.Conflict ? TText::HistoryConflictRow : TText::HistoryRow;
            // Both texts go in through one call of arg, so a caption that itself contains %1 or %2
            // is shown as it is and not filled in.
            HistoryList->addItem(getText(lang, text).arg(StampText(row.Modified, lang), row.Caption));
        }
    }
    const bool any = !m_rows.isEmpty();
    HistoryLabel->setVisible(any);
    HistoryList->setVisible(any);
    HistoryScroll->setVisible(any);
    RestoreVersionButton->setVisible(any);
    HistoryEmpty->setVisible(!any);
    // Keeps the pick within the new list: with row 5 picked and 3 rows left, min(5, 2) selects row
    // 2, the last.
    if (any)
        HistoryList->setCurrentRow(std::min(picked, int(m_rows.size()) - 1));
    // Needed for an empty list, where no row is selected and so no signal comes: the call with -1
    // empties the form and disables the restore button.
    ShowVersion(HistoryList->currentRow());
}

// Turns a list row into a stored version and loads it. A row outside m_rows, or a version the
// vault does not return, gives null and ends in an empty form with the restore button disabled.
void THistoryView::ShowVersion(int row)
{
    const TProfileVersion *version = row >= 0 && row < m_rows.size()
                                         ? ProfileVersionAt(m_context.Session.Vault(), m_accountId, m_rows[row].Version)
                                         : nullptr;
    // Hidden while the rows change, so that half-filled states are not painted.
    HistoryForm->hide();
    if (!version) {
        HistoryForm->ClearEditRows();
    } else {
        HistoryForm->ShowForm(VersionForm(*version));
        HistoryForm->SetRowShown(TEditRows::NoteRow, true);
    }
    // The height depends on LastRow, so this has to follow ShowForm or ClearEditRows, which set
    // it.
    HistoryForm->UpdateEditFormHeight();
    HistoryForm->show();
    RestoreVersionButton->setEnabled(version != nullptr);
}
