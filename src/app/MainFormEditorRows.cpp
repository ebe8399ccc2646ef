// SPDX-License-Identifier: GPL-3.0-or-later
// The rows of the profile editor: showing, hiding, ordering, moving and
// deleting rows, the focused row, and the Tab key inside the editor. The focus
// highlight and the row tool bar follow the focus in TEditPage.

#include "MainForm.h"
#include "ui/Ui.h"

#include "profiles/EditPage.h"
#include "settings/CommonPage.h"
#include "ui/PanelWidget.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollArea>

#include <utility>

namespace {

constexpr int FieldRows = TEditPage::FieldRows;

// The caption and the value of a row.
std::pair<QString, QString> RowTexts(const TEditPage &page, int row)
{
    const TEditRow *r = page.Row(row);
    return {r->EditCap->text(), r->EditText->text()};
}

void SetRowTexts(const TEditPage &page, int row, const std::pair<QString, QString> &texts)
{
    const TEditRow *r = page.Row(row);
    SetBoxText(r->EditCap, texts.first);
    SetBoxText(r->EditText, texts.second);
}

} // namespace

void TMainForm::ShowEditRow(int row, const QString &str1, const QString &str2)
{
    if (row < 1 || row > FieldRows)
        return;
    SetRowTexts(*Edit, row, {str1, str2});
    Edit->SetRowShown(row, true);
}

void TMainForm::HideEditRow(int row)
{
    if (row < 1 || row > FieldRows)
        return;
    SetRowTexts(*Edit, row, {});
    Edit->SetRowShown(row, false);
}

void TMainForm::ClearEditRows()
{
    SetBoxText(Edit->EditText0, QString());
    for (int row = 1; row <= FieldRows; ++row)
        HideEditRow(row);
    Edit->SetRowShown(TEditPage::NoteRow, false);
    Edit->EditText100->clear();
}

void TMainForm::SortEditPanelRows()
{
    // The columns are layouts that hold the rows in the order of their numbers
    // from the start, the note last, and a hidden row takes no room: the rows
    // always stand in their places, and only the height is left to set.
    UpdateEditFormHeight();
}

void TMainForm::UpdateEditFormHeight()
{
    int height = (m_state.LastRow + 1) * TEditPage::RowHeight;
    if (Common->AlwaysShowNote())
        height += TEditPage::NoteHeight;
    Edit->EditFormPanel->setFixedHeight(height);
}

int TMainForm::GetRowFocusId() const
{
    return Edit->FocusedRow();
}

void TMainForm::UpEditRow(int row)
{
    if (row < 2 || row > FieldRows || !Edit->RowShown(row - 1))
        return;
    const auto moved = RowTexts(*Edit, row);
    SetRowTexts(*Edit, row, RowTexts(*Edit, row - 1));
    SetRowTexts(*Edit, row - 1, moved);
    Edit->Row(row - 1)->EditText->setFocus(Qt::OtherFocusReason);
}

void TMainForm::DownEditRow(int row)
{
    if (row < 1 || row >= m_state.LastRow - 1)
        return;
    const auto moved = RowTexts(*Edit, row);
    SetRowTexts(*Edit, row, RowTexts(*Edit, row + 1));
    SetRowTexts(*Edit, row + 1, moved);
    Edit->Row(row + 1)->EditText->setFocus(Qt::OtherFocusReason);
}

void TMainForm::DelEditRow(int row)
{
    if (m_state.LastRow > 1 && row >= 1 && row <= m_state.LastRow - 1) {
        for (int n = row; n <= m_state.LastRow - 2; ++n)
            SetRowTexts(*Edit, n, RowTexts(*Edit, n + 1));
        --m_state.LastRow;
        HideEditRow(m_state.LastRow);
        UpdateEditFormHeight();
    }
    // No row keeps the focus, so the row tool bar goes.
    Edit->Panel13->setFocus(Qt::OtherFocusReason);
}

void TMainForm::AddImageClick()
{
    if (m_state.LastRow > FieldRows)
        return;
    ShowEditRow(m_state.LastRow, QString(), QString());
    ++m_state.LastRow;
    SortEditPanelRows();
}

void TMainForm::Image13Click()
{
    UpEditRow(GetRowFocusId());
}

void TMainForm::Image14Click()
{
    DownEditRow(GetRowFocusId());
}

void TMainForm::Image15Click()
{
    DelEditRow(GetRowFocusId());
}

bool TMainForm::EditorTabKey(QWidget *box, bool forward)
{
    QWidget *target = nullptr;
    const int lastRow = m_state.LastRow;
    if (forward) {
        // name -> caption 1 -> value 1 -> caption 2 ...; the last value adds a
        // row while fewer than fifteen are shown, else goes round to caption 1.
        for (int n = 1; n <= lastRow - 1 && !target; ++n) {
            if (box == Edit->Row(n)->EditCap)
                target = Edit->Row(n)->EditText;
        }
        for (int n = 0; n <= lastRow - 1 && !target; ++n) {
            if (box != Edit->Row(n)->EditText)
                continue;
            if (n == lastRow - 1 && lastRow <= FieldRows) {
                ShowEditRow(m_state.LastRow, QString(), QString());
                ++m_state.LastRow;
                SortEditPanelRows();
            }
            const int next = n + 1 > m_state.LastRow - 1 ? 1 : n + 1;
            target = Edit->Row(next)->EditCap;
        }
    } else {
        // The same road backwards, without adding or wrapping: value n ->
        // caption n -> value n - 1 ... caption 1 -> name, which stays.
        for (int n = 1; n <= lastRow - 1 && !target; ++n) {
            if (box == Edit->Row(n)->EditText)
                target = Edit->Row(n)->EditCap;
            else if (box == Edit->Row(n)->EditCap)
                target = Edit->Row(n - 1)->EditText;
        }
    }
    if (!target)
        return false;
    target->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    // The whole row comes into view, not only the caret of its box.
    for (int n = 0; n <= FieldRows; ++n) {
        const TEditRow *r = Edit->Row(n);
        if (target == r->EditCap || target == r->EditText)
            Edit->ScrollBox1->ensureWidgetVisible(target == r->EditCap ? r->PanelCap : r->PanelText, 0, 0);
    }
    return true;
}
