// The profile editor: rows, view, edit and new profiles, saving, field actions.

#include "MainForm.h"

#include "settings/Lang.h"

void TMainForm::ShowSelectGroup()
{
    SetTitle(getCap(m_state.gLang, 8), false);
    ShowPage(AddPage);
}

void TMainForm::SetEditMode(bool flag)
{
    if (flag)
        SetTitle(getCap(m_state.gLang, 79), true);
    ShowPage(EditPage);
}

void TMainForm::SetViewMode()
{
    // Filled in with the profile editor.
    ShowPage(EditPage);
}

void TMainForm::ConnectEditorHandlers()
{
}
