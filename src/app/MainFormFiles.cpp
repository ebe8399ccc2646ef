// SPDX-License-Identifier: GPL-3.0-or-later
// Opening, creating, saving and re-keying containers; the export to text.
//
// The file of the open container (CurrentFile) and its password
// (CurrentPassword) change together, and only when a container was really
// read from or written to that file. The window holds that file's writer's
// lock (State().Vault) while it is open, and a save that finds the file
// changed on disk by another program asks before it writes. The open screen keeps the file it is
// about to open apart (TOpenFilePage::PendingFile), so choosing a file, a
// failed open or a cancelled create never sends a save anywhere else.

#include "MainForm.h"

#include "profiles/EditPage.h"
#include "settings/CommonPage.h"
#include "settings/IniFile.h"
#include "settings/Lang.h"
#include "settings/OwnTexts.h"
#include "storage/ContainerFile.h"
#include "storage/ExportFile.h"
#include "storage/ExportText.h"
#include "storage/NewFilePage.h"
#include "storage/OpenFilePage.h"
#include "storage/PasswordPage.h"
#include "storage/SystemPage.h"
#include "ui/HeaderPanel.h"
#include "ui/Ui.h"

#include <QCheckBox>
#include <QStackedWidget>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <functional>

#include <utility>

namespace {

// A master password shorter than this is accepted only after a question.
constexpr qsizetype ShortPasswordLength = 6;

QString ContainerFilter()
{
    return QStringLiteral("Kestrova Password Manager (*.kvf)");
}

// The wait cursor while a key is derived (about half a second for a strong
// file) and the file is written.
class TBusyCursor
{
public:
    TBusyCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~TBusyCursor() { QGuiApplication::restoreOverrideCursor(); }
    TBusyCursor(const TBusyCursor &) = delete;
    TBusyCursor &operator=(const TBusyCursor &) = delete;
};

QString FileNameOnly(const QString &path)
{
    return path.isEmpty() ? QString() : QFileInfo(path).fileName();
}

} // namespace

void TMainForm::ShowOpenFile()
{
    SetTitle(getCap(m_state.gLang, 5), TBackIcon::Hidden);
    OfferLastFile();
    OpenFile->Password->clear();
    ShowPage(OpenFilePage);
}

void TMainForm::OfferFile(const QString &path)
{
    if (isMinimized())
        showNormal();
    raise();
    activateWindow();
    // A profile being edited keeps its input: the user saves or leaves first.
    if (path.isEmpty() || (Main->currentIndex() == EditPage && Edit.Built() && Edit->EditLook()))
        return;
    ShowOpenFile();
    OpenFile->PendingFile = QFileInfo(path).absoluteFilePath();
    SetBoxText(OpenFile->FileNameEdit, FileNameOnly(OpenFile->PendingFile));
    OpenFile->Password->setFocus();
}

void TMainForm::SpeedButton8Click()
{
    const QString fileName = m_platform.GetOpenFileName(ContainerFilter());
    if (fileName.isEmpty())
        return;
    OpenFile->PendingFile = fileName;
    SetBoxText(OpenFile->FileNameEdit, FileNameOnly(fileName));
}

void TMainForm::SpeedButton14Click()
{
    const QString fileName = OpenFile->PendingFile;
    if (fileName.isEmpty()) {
        m_platform.Notice(getMsg(m_state.gLang, Msg::NoFileSelected));
        return;
    }
    // The typed text goes into locked memory at once; the edit field keeps
    // Qt's own copy only until it is cleared below.
    TSecret password(OpenFile->Password->text());
    if (password.IsEmpty()) {
        m_platform.Notice(getMsg(m_state.gLang, Msg::PasswordNotSet));
        return;
    }
    if (!PasswordWithinLimit(password.Length())) {
        OpenFile->Password->clear();
        return;
    }
    // What is there but no regular file (a folder, a pipe, a device) is
    // refused by the read with a text that says what it is.
    if (!QFileInfo::exists(fileName)) {
        m_platform.Notice(getMsg(m_state.gLang, Msg::FileNotFound));
        return;
    }

    // Read into a container of its own: a wrong password or an error leaves
    // the open container, its file, its lock and its password as they are.
    // The lock comes first: a file another program writes is not read.
    TVaultFile vault;
    vault.Lock(fileName, &m_state.Vault);
    TCont opened;
    TFileFormat format;
    bool loaded = false;
    {
        const TBusyCursor busy;
        loaded = vault.Load(opened, password, &format);
    }
    if (!loaded) {
        OpenFile->Password->clear();
        // A strong file cannot tell a wrong password from a changed byte.
        m_platform.Notice(format.IsStrong() ? getText(m_state.gLang, TText::WrongPasswordOrDamaged)
                                            : getMsg(m_state.gLang, Msg::IncorrectPassword));
        return;
    }
    m_state.Cont = std::move(opened);
    m_state.Vault = std::move(vault);
    m_state.CurrentFile = fileName;
    m_state.CurrentPassword = std::move(password);
    m_state.CurrentFormat = format;
    OpenFile->Password->clear();
    ShowOpenedContainer(fileName);
    SaveIni(fileName);
}

void TMainForm::ShowNewFile()
{
    if (m_platform.Question(getMsg(m_state.gLang, Msg::NewFileLosesData)) != TPlatform::TAnswer::Yes)
        return;
    m_state.CurrentFile.clear();
    m_state.CurrentPassword = TSecret();
    m_state.CurrentFormat = TFileFormat();
    m_state.Vault.Close();
    ShowFileFormat();
    ClearCont(m_state.Cont, getCap(m_state.gLang, 76));
    // A move begun in the container that is gone has nothing left to move.
    CancelMoveMode();
    // Nothing of the old container stays in the list or the trees.
    m_state.CurGroupId = 0;
    m_state.CurAccountId = 0;
    if (List.Built() && Add.Built())
        CreateGroupTree();
    if (System.Built())
        System->SetExportText(QString());
    // Only the text: the back icon and the margin stay as they are.
    Panel2->TitlePanel->setText(getCap(m_state.gLang, 58));
    NewFile->Password1->clear();
    NewFile->Password2->clear();
    NewFile->CompatibleCheck->setChecked(false);
    ShowPage(NewFilePage);
}

bool TMainForm::PasswordWithinLimit(qsizetype length)
{
    if (length <= MaxMasterPasswordLength)
        return true;
    m_platform.Notice(getText(m_state.gLang, TText::PasswordTooLong).arg(MaxMasterPasswordLength));
    return false;
}

bool TMainForm::AcceptNewPassword(const QString &password, const QString &confirmation,
                                  const std::function<void()> &clearFields)
{
    if (password.isEmpty() && confirmation.isEmpty()) {
        m_platform.Notice(getMsg(m_state.gLang, Msg::EnterBothPasswords));
        clearFields();
        return false;
    }
    if (password != confirmation) {
        m_platform.Notice(getMsg(m_state.gLang, Msg::PasswordsDiffer));
        clearFields();
        return false;
    }
    if (!PasswordWithinLimit(password.size())) {
        clearFields();
        return false;
    }
    // A short password is the user's choice; No keeps both fields as typed.
    return password.size() >= ShortPasswordLength ||
           m_platform.Question(getMsg(m_state.gLang, Msg::PasswordTooShort)) == TPlatform::TAnswer::Yes;
}

void TMainForm::SpeedButton15Click()
{
    QLineEdit *password1 = NewFile->Password1;
    QLineEdit *password2 = NewFile->Password2;
    auto clearFields = [&] {
        password1->clear();
        password2->clear();
    };
    if (!AcceptNewPassword(password1->text(), password2->text(), clearFields))
        return;

    TSecret password(password1->text());
    const QString fileName =
        m_platform.GetSaveFileName(ContainerFilter(), QStringLiteral("Passwords.kvf"), QStringLiteral("kvf"));
    if (fileName.isEmpty()) {
        clearFields();
        return;
    }
    const TFileFormat format =
        NewFile->CompatibleCheck->isChecked() ? TFileFormat::Compatible() : TFileFormat::Strong(m_state.NewFileKdf);
    // The new container becomes the open one only once its file is written; a
    // failed write leaves no file, password or caption behind. A file the
    // dialog was told to replace is replaced (a backup keeps it).
    TVaultFile vault;
    vault.Lock(fileName, &m_state.Vault);
    {
        const TBusyCursor busy;
        vault.Save(m_state.Cont, password, m_state.CurDateTime, format, Common->BackupCopies(), true);
    }
    m_state.Vault = std::move(vault);
    m_state.CurrentFile = fileName;
    m_state.CurrentPassword = std::move(password);
    m_state.CurrentFormat = format;
    clearFields();
    ShowOpenedContainer(fileName);
    SaveIni(fileName);
}

void TMainForm::ShowOpenedContainer(const QString &fileName)
{
    setWindowTitle(FileNameOnly(fileName) + QStringLiteral(" \u2013 ") + ProgramTitle());
    // Nothing of the previous container stays on the screens.
    CancelMoveMode();
    if (System.Built())
        System->SetExportText(QString());
    m_state.CurGroupId = 0;
    m_state.CurAccountId = 0;
    ShowFileFormat();
    EnableMenu();
    CreateGroupTree();
    ShowAccountList();
}

void TMainForm::SpeedButton19Click()
{
    QLineEdit *password21 = Password->Password21;
    QLineEdit *password22 = Password->Password22;
    auto clearFields = [&] {
        password21->clear();
        password22->clear();
        if (password21->isEnabled())
            password21->setFocus();
    };
    // A container begun anew has no file yet: its password is chosen when
    // it is first saved.
    if (m_state.CurrentFile.isEmpty() || m_state.CurrentPassword.IsEmpty()) {
        m_platform.Notice(getText(m_state.gLang, TText::NoFileToRekey));
        clearFields();
        return;
    }
    if (!AcceptNewPassword(password21->text(), password22->text(), clearFields))
        return;

    // The new password (and format) hold only once the file is written under
    // them: a failed or a cancelled write leaves the file and every later save
    // on the old ones.
    TSecret password(password21->text());
    TFileFormat format = m_state.CurrentFormat;
    if (!format.IsStrong() && Password->StrongCheck->isChecked())
        format = TFileFormat::Strong(m_state.NewFileKdf);
    BindVault();
    if (const TDiskAnswer answer = AskAboutDiskChange(); answer != TDiskAnswer::Write) {
        if (answer == TDiskAnswer::Reload)
            ReloadFromDisk();
        clearFields();
        return;
    }
    {
        const TBusyCursor busy;
        m_state.Vault.Save(m_state.Cont, password, m_state.CurDateTime, format, Common->BackupCopies(), true);
    }
    m_state.CurrentPassword = std::move(password);
    m_state.CurrentFormat = format;
    ShowFileFormat();
    m_platform.Notice(getMsg(m_state.gLang, Msg::PasswordChanged));
    clearFields();
}

bool TMainForm::SavePassFile()
{
    return SaveOpenContainer(false);
}

bool TMainForm::SaveOpenContainer(bool closing)
{
    if (m_state.CurrentPassword.IsEmpty() || m_state.CurrentFile.isEmpty())
        return true;
    BindVault();
    switch (AskAboutDiskChange()) {
    case TDiskAnswer::Cancel:
        return false;
    case TDiskAnswer::Reload:
        // At close the other program's file simply stays; nothing to show.
        if (closing)
            return true;
        ReloadFromDisk();
        return false;
    case TDiskAnswer::Write:
        break;
    }
    const TBusyCursor busy;
    m_state.Vault.Save(m_state.Cont, m_state.CurrentPassword, m_state.CurDateTime, m_state.CurrentFormat,
                       Common->BackupCopies(), true);
    return true;
}

void TMainForm::BindVault()
{
    // A container whose file was set without an open (as tests do) is bound
    // at its first save.
    if (m_state.Vault.FileName() != m_state.CurrentFile)
        m_state.Vault.Lock(m_state.CurrentFile);
}

TMainForm::TDiskAnswer TMainForm::AskAboutDiskChange()
{
    const TDiskState state = m_state.Vault.Check();
    if (state == TDiskState::Unchanged)
        return TDiskAnswer::Write;
    const QString &lang = m_state.gLang;
    if (state == TDiskState::Missing) {
        const int choice = m_platform.Choose(getText(lang, TText::FileGoneFromDisk).arg(m_state.CurrentFile),
                                             {getText(lang, TText::FileSaveAgain), getText(lang, TText::FileCancel)});
        return choice == 0 ? TDiskAnswer::Write : TDiskAnswer::Cancel;
    }
    const int choice = m_platform.Choose(
        getText(lang, TText::FileChangedOnDisk).arg(m_state.CurrentFile),
        {getText(lang, TText::FileReload), getText(lang, TText::FileSaveOver), getText(lang, TText::FileCancel)});
    return choice == 0 ? TDiskAnswer::Reload : choice == 1 ? TDiskAnswer::Write : TDiskAnswer::Cancel;
}

void TMainForm::ReloadFromDisk()
{
    TCont fresh;
    TFileFormat format;
    bool loaded = false;
    {
        const TBusyCursor busy;
        loaded = m_state.Vault.Load(fresh, m_state.CurrentPassword, &format);
    }
    // Re-keyed by the other program: this password no longer opens it. The
    // container stays as it is here; the open screen takes the new password.
    if (!loaded) {
        m_platform.Notice(format.IsStrong() ? getText(m_state.gLang, TText::WrongPasswordOrDamaged)
                                            : getMsg(m_state.gLang, 25));
        return;
    }
    m_state.Cont = std::move(fresh);
    m_state.CurrentFormat = format;
    ShowOpenedContainer(m_state.CurrentFile);
}

void TMainForm::ShowFileFormat()
{
    // The notice and the offer to convert stay while a compatible file is
    // open; the offer starts unticked for every file and after every re-key.
    const bool compatible = !m_state.CurrentFile.isEmpty() && !m_state.CurrentFormat.IsStrong();
    FormatNotice->setVisible(compatible);
    Password->StrongCheck->setVisible(compatible);
    Password->StrongCheck->setChecked(false);
}

void TMainForm::OfferLastFile()
{
    // The last file is the one the open screen offers; it becomes CurrentFile
    // only once it has been opened with its password.
    OpenFile->PendingFile = ReadLastPath();
    SetBoxText(OpenFile->FileNameEdit, FileNameOnly(OpenFile->PendingFile));
}

QString TMainForm::ReadLastPath() const
{
    return TIniFile(m_configPath).ReadString(QStringLiteral("Path"), QStringLiteral("FileName"), QString());
}

void TMainForm::SaveIni(const QString &passFileName)
{
    TIniFile(m_configPath).WriteString(QStringLiteral("Path"), QStringLiteral("FileName"), passFileName);
}

void TMainForm::Item14Click()
{
    System->SetExportText(ExportContText(m_state.Cont, getCap(m_state.gLang, 77), getCap(m_state.gLang, 78)));
    SetTitle(getCap(m_state.gLang, 74), TBackIcon::Hidden);
    ShowPage(SystemPage);
}

void TMainForm::SpeedButton16Click()
{
    if (m_platform.Question(getMsg(m_state.gLang, Msg::ExportToText)) != TPlatform::TAnswer::Yes)
        return;
    SaveExportFile();
}

void TMainForm::SaveExportFile()
{
    // The same filter text in both languages.
    const QString fileName = m_platform.GetSaveFileName(QStringLiteral("Текстовый файл (*.txt)"),
                                                        QStringLiteral("Passwords.txt"), QStringLiteral("txt"));
    if (fileName.isEmpty())
        return;
    WriteExportFile(fileName, System->ExportText());
}

void TMainForm::ConnectOpenFileHandlers()
{
    On(OpenFile->SpeedButton8, &QPushButton::clicked, [this] { SpeedButton8Click(); });
    On(OpenFile->SpeedButton14, &QPushButton::clicked, [this] { SpeedButton14Click(); });
}

void TMainForm::ConnectFileHandlers()
{
    On(Password->SpeedButton19, &QPushButton::clicked, [this] { SpeedButton19Click(); });
}

void TMainForm::ConnectNewFileHandlers()
{
    On(NewFile->SpeedButton15, &QPushButton::clicked, [this] { SpeedButton15Click(); });
}

void TMainForm::ConnectSystemHandlers()
{
    On(System->SpeedButton16, &QPushButton::clicked, [this] { SpeedButton16Click(); });
}
