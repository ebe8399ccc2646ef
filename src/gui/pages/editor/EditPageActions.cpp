// SPDX-License-Identifier: GPL-3.0-or-later
// The field actions of the profile editor: copying and opening a value, adding
// a value to the name, generating a password into a field.

#include "EditPage.h"

#include "gui/services/SecretClipboard.h"

#include "core/model/TextHelpers.h"
#include "core/ops/PasswordGenerator.h"
#include "core/texts/Lang.h"
#include "gui/kit/Ui.h"

#include <QLineEdit>
#include <QTimer>

void TEditPage::EditTextAction(int id)
{
    const TEditRow *row = Row(id);
    if (id < 1 || id > FieldRows || !row)
        return;
    row->EditText->selectAll();
    const QString value = row->EditText->text();
    m_context.Clipboard.Copy(value);

    // The platform lets only a valid http or https address reach the desktop;
    // the window stays on top only when one did.
    if (value.contains(QStringLiteral("http"), Qt::CaseSensitive) && m_context.Platform.OpenUrl(value))
        m_context.Host.SetStayOnTop(true);
}

void TEditPage::ShowRowMenu(int row)
{
    const TEditRow *r = Row(row);
    if (row < 1 || row > FieldRows || !r)
        return;
    const QString value = r->EditText->text();
    if (value.isEmpty()) {
        m_context.Platform.Notice(getMsg(m_context.Lang, Msg::EnterFieldValue));
        return;
    }
    if (m_context.Platform.Question(getMsg(m_context.Lang, Msg::AddValueToName)) != TPlatform::TAnswer::Yes)
        return;
    SetBoxText(EditText0, ClearStr(EditText0->text() + u' ' + value));
}

void TEditPage::Image6Click()
{
    const int row = GetRowFocusId();
    if (row == 0)
        return;
    if (m_context.Platform.Question(getMsg(m_context.Lang, Msg::GeneratePassword)) != TPlatform::TAnswer::Yes)
        return;
    // The options as they stand at this moment, applied or not.
    const TSettings &options = m_context.Options;
    SetBoxText(Row(row)->EditText, GetPassword(options.Set7Edit1, options.Set7Check1));
}
