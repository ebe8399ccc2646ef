// SPDX-License-Identifier: GPL-3.0-or-later
// The field actions of the profile editor: copying and opening a value, adding
// a value to the name, generating a password into a field.

#include "MainForm.h"
#include "ui/Ui.h"

#include "model/TextHelpers.h"
#include "profiles/EditPage.h"
#include "profiles/PasswordGenerator.h"
#include "settings/CommonPage.h"
#include "settings/Lang.h"

#include <QLineEdit>
#include <QTimer>

void TMainForm::EditTextAction(int id)
{
    const TEditRow *row = Edit->Row(id);
    if (id < 1 || id > TEditPage::FieldRows || !row)
        return;
    row->EditText->selectAll();
    const QString value = row->EditText->text();
    m_platform.SetClipboardSecret(value);
    m_clipboardCopy = value;
    if (value.isEmpty())
        ClipboardTimer->stop();
    else
        ClipboardTimer->start();

    // The platform lets only a valid http or https address reach the desktop;
    // the window stays on top only when one did.
    if (value.contains(QStringLiteral("http"), Qt::CaseSensitive) && OpenUrl(value))
        SetStayOnTop(true);
}

void TMainForm::ClipboardTimerTimer()
{
    ClearOwnClipboard();
}

void TMainForm::ClearOwnClipboard()
{
    ClipboardTimer->stop();
    // A clipboard that holds something else by now is the user's: it stays.
    if (!m_clipboardCopy.isEmpty() && m_platform.ClipboardText() == m_clipboardCopy)
        m_platform.ClearClipboard();
    m_clipboardCopy.clear();
}

void TMainForm::ShowRowMenu(int row)
{
    const TEditRow *r = Edit->Row(row);
    if (row < 1 || row > TEditPage::FieldRows || !r)
        return;
    const QString value = r->EditText->text();
    if (value.isEmpty()) {
        m_platform.Notice(getMsg(m_state.gLang, Msg::EnterFieldValue));
        return;
    }
    if (m_platform.Question(getMsg(m_state.gLang, Msg::AddValueToName)) != TPlatform::TAnswer::Yes)
        return;
    SetBoxText(Edit->EditText0, ClearStr(Edit->EditText0->text() + u' ' + value));
}

void TMainForm::Image6Click()
{
    const int row = GetRowFocusId();
    if (row == 0)
        return;
    if (m_platform.Question(getMsg(m_state.gLang, Msg::GeneratePassword)) != TPlatform::TAnswer::Yes)
        return;
    // The options as they stand at this moment, applied or not.
    const TSettings options = Common->Current();
    SetBoxText(Edit->Row(row)->EditText, GetPassword(options.Set7Edit1, options.Set7Check1));
}
