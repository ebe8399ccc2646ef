// Opening, creating, saving and re-keying containers; the export to text.

#include "MainForm.h"

#include "HeaderPanel.h"
#include "settings/IniFile.h"
#include "settings/Lang.h"
#include "storage/ContainerFile.h"
#include "storage/NewFilePage.h"
#include "storage/OpenFilePage.h"

#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>

void TMainForm::ShowOpenFile()
{
    SetTitle(getCap(m_state.gLang, 5), false);
    const QString lastPath = ReadLastPath();
    OpenFile->FileNameEdit->setText(lastPath.isEmpty() ? QString() : QFileInfo(lastPath).fileName());
    OpenFile->Password->clear();
    ShowPage(OpenFilePage);
}

void TMainForm::ShowNewFile()
{
    if (m_platform.Question(getMsg(m_state.gLang, 16)) != TPlatform::TAnswer::Yes)
        return;
    m_state.CurrentFile.clear();
    m_state.CurrentPassword.clear();
    ClearCont(m_state.Cont, getCap(m_state.gLang, 76));
    // Only the text: the back icon and the margin stay as they are.
    Panel2->TitlePanel->setText(getCap(m_state.gLang, 58));
    NewFile->Password1->clear();
    NewFile->Password2->clear();
    ShowPage(NewFilePage);
}

void TMainForm::SavePassFile()
{
    if (m_state.CurrentPassword.isEmpty() || m_state.CurrentFile.isEmpty())
        return;
    SaveFile(m_state.Cont, m_state.CurrentPassword, m_state.CurrentFile, m_state.CurDateTime);
}

QString TMainForm::ReadLastPath() const
{
    return TIniFile(m_configPath).ReadString(QStringLiteral("Path"), QStringLiteral("FileName"), QString());
}

void TMainForm::Item14Click()
{
    // The export text itself is filled by the export screen.
    SetTitle(getCap(m_state.gLang, 74), false);
    ShowPage(SystemPage);
}

void TMainForm::ConnectFileHandlers()
{
}
