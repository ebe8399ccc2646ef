// SPDX-License-Identifier: GPL-3.0-or-later
#include "OpenFilePage.h"

#include "core/session/Session.h"
#include "core/settings/Config.h"
#include "core/texts/Lang.h"
#include "core/texts/OwnTexts.h"
#include "core/vaultfile/ContainerFile.h"
#include "gui/kit/FlatButtons.h"
#include "gui/kit/PasswordField.h"
#include "gui/kit/ReadOnlyBox.h"
#include "gui/kit/Ui.h"
#include "core/base/Errors.h"
#include "core/settings/Config.h"
#include "core/texts/Lang.h"
#include "core/texts/OwnTexts.h"
#include "core/vaultfile/ContainerFile.h"
#include "core/session/Session.h"
#include "gui/kit/FlatButtons.h"
#include "gui/kit/PasswordField.h"
#include "gui/kit/ReadOnlyBox.h"
#include "gui/kit/Ui.h"

#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

#include <memory>
#include <optional>

namespace {

// The window's way to another program's data: File → Import.
QString ImportWay(const QString &lang)
{
    return QStringLiteral("%1 \u2192 %2").arg(getMenu(lang, 0), getText(lang, TText::MenuImport).remove(u'&'));
}

} // namespace

TOpenFilePage::TOpenFilePage(const TPageContext &context, TConfig &config, QWidget *parent)
    : TPage(parent), m_context(context), m_config(config)
{
    setObjectName(QStringLiteral("OpenFile"));

    Label5 = new QLabel(this);
    Label5->setObjectName(QStringLiteral("Label5"));
    // Only the name of the file shows, without its folder: the file is
    // chosen with SpeedButton8 or named at start, never typed here.
    FileNameEdit = new TReadOnlyBox(this);
    FileNameEdit->setObjectName(QStringLiteral("FileNameEdit"));
    SetInputLimit(FileNameEdit, 64);
    FileNameEdit->setFixedWidth(300);
    Label5->setBuddy(FileNameEdit);

    TLinkButton::TLook link;
    link.Colour = QColor(0x00, 0x72, 0xBC);
    link.Padding = 6;
    link.Align = Qt::AlignHCenter;
    SpeedButton8 = new TLinkButton(link, this);
    SpeedButton8->setObjectName(QStringLiteral("SpeedButton8"));
    SpeedButton8->setCursor(Qt::PointingHandCursor);

    auto *passwordField = new TPasswordField("Label6", "Password", this);
    Label6 = passwordField->Label();
    Password = passwordField->Edit();

    SpeedButton14 = new QPushButton(this);
    SpeedButton14->setObjectName(QStringLiteral("SpeedButton14"));
    SpeedButton14->setMinimumSize(120, 30);
    SpeedButton14->setCursor(Qt::PointingHandCursor);
    SpeedButton14->setDefault(true);

    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(24, 20, 24, 20);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(6);
    grid->addWidget(Label5, 0, 0);
    grid->addWidget(FileNameEdit, 1, 0);
    grid->addWidget(SpeedButton8, 1, 1, Qt::AlignLeft);
    grid->setRowMinimumHeight(2, 10);
    grid->addWidget(passwordField, 3, 0, 2, 1);
    grid->setRowMinimumHeight(5, 14);
    grid->addWidget(SpeedButton14, 6, 0, Qt::AlignLeft);
    grid->setColumnStretch(2, 1);
    grid->setRowStretch(7, 1);

    connect(Password, &QLineEdit::returnPressed, SpeedButton14, &QPushButton::click);
    m_context.On(this, SpeedButton8, &QPushButton::clicked, [this] { SpeedButton8Click(); });
    m_context.On(this, SpeedButton14, &QPushButton::clicked, [this] { SpeedButton14Click(); });
    // Busy while a key is derived: the page cannot be used twice.
    connect(&m_context.Session.KeyWorker(), &TKeyWorker::busyChanged, this, &TOpenFilePage::ShowBusy);
    OfferLastFile();
}

void TOpenFilePage::SetLang(const QString &lang)
{
    SetLabelText(Label5, getCap(lang, Cap::SelectContainerFile));
    SetLabelText(Label6, getCap(lang, Cap::Password));
    SpeedButton8->setText(getCap(lang, Cap::ChooseFile));
    ShowBusy(!SpeedButton14->isEnabled());
}

void TOpenFilePage::SetPendingFile(const QString &path)
{
    m_pendingFile = path;
    SetBoxText(FileNameEdit, FileNameOnly(path));
}

void TOpenFilePage::OfferLastFile()
{
    // The last file is the one the page offers; it becomes CurrentFile only
    // once it has been opened with its password.
    SetPendingFile(m_config.LastFile());
}

void TOpenFilePage::ShowOpenFile()
{
    m_context.Host.SetTitle(getCap(m_context.Lang, Cap::OpenContainerTitle), TBackIcon::Hidden);
    OfferLastFile();
    Password->clear();
    m_context.Host.ShowPage(this);
}

void TOpenFilePage::OfferFile(const QString &path)
{
    ShowOpenFile();
    SetPendingFile(QFileInfo(path).absoluteFilePath());
    Password->setFocus();
}

void TOpenFilePage::FocusPassword()
{
    if (Password->isEnabled())
        Password->setFocus();
}

void TOpenFilePage::SpeedButton8Click()
{
    const QString fileName = m_context.Platform.GetOpenFileName(ContainerFilter());
    if (fileName.isEmpty())
        return;
    SetPendingFile(fileName);
}

void TOpenFilePage::SpeedButton14Click()
{
    if (m_context.Session.KeyWorker().IsBusy())
        return;
    const QString fileName = m_pendingFile;
    TPlatform &platform = m_context.Platform;
    const QString &lang = m_context.Lang;
    if (fileName.isEmpty()) {
        platform.Notice(getMsg(lang, Msg::NoFileSelected));
        return;
    }
    // The typed text goes into locked memory at once; the edit field keeps
    // Qt's own copy only until it is cleared below.
    TSecret password(Password->text());
    if (password.IsEmpty()) {
        platform.Notice(getMsg(lang, Msg::PasswordNotSet));
        return;
    }
    // What is there but no regular file (a folder, a pipe, a device) is
    // refused by the read with a text that says what it is.
    if (!QFileInfo::exists(fileName)) {
        platform.Notice(getMsg(lang, Msg::FileNotFound));
        return;
    }
    // A file no password opens is said to be what it is at once.
    const TFileLook look = LookAtFile(fileName);
    if (!look.MayBeContainer()) {
        platform.Notice(NotOpenedText(look.WhyNotOpened(), fileName, lang, ImportWay(lang)));
        return;
    }
    // A password longer than the file's format takes cannot have been set
    // for it; it is refused rather than tried.
    const qsizetype limit = MaxMasterPasswordLength(look.Kind());
    if (password.Length() > limit) {
        platform.Notice(getText(lang, TText::PasswordTooLong).arg(limit));
        Password->clear();
        return;
    }

    // A strong file's key is derived on another thread while the window goes
    // on; the page is busy meanwhile. A header that cannot be read is left
    // to the open below, which says why.
    if (look.Kind() == TFormatKind::Strong) {
        std::optional<TStrongHeader> header;
        try {
            header = ReadStrongHeader(look.Head);
        } catch (const TKestrovaError &) {
        }
        if (header) {
            Password->clear();
            auto typed = std::make_shared<TSecret>(std::move(password));
            QPointer<TOpenFilePage> self(this);
            m_context.Session.KeyWorker().Start(*typed, *header, [self, fileName, look, typed](TKeyWorker::TResult r) {
                if (self)
                    self->m_context.Guarded([&] { self->FinishOpen(fileName, look, std::move(*typed), std::move(r)); });
            });
            return;
        }
    }
    FinishOpen(fileName, look, std::move(password), TKeyWorker::TResult());
}

void TOpenFilePage::FinishOpen(const QString &fileName, const TFileLook &look, TSecret password,
                               TKeyWorker::TResult derived)
{
    TPlatform &platform = m_context.Platform;
    const QString &lang = m_context.Lang;
    if (derived.Error) {
        Password->clear();
        try {
            std::rethrow_exception(derived.Error);
        } catch (const TKestrovaError &e) {
            throw TKestrovaError(TText::FileCannotRead, {fileName}, e);
        }
    }
    // The session reads the file into a container of its own, after taking
    // its lock: a wrong password or an error leaves the open container, its
    // file, its lock and its password as they are.
    TFileFormat format;
    bool loaded = false;
    {
        const TBusyCursor busy;
        loaded = m_context.Session.OpenFile(fileName, std::move(password), &format, std::move(derived.Key));
    }
    Password->clear();
    if (!loaded) {
        // A strong file cannot tell a wrong password from a changed byte; a
        // compatible one is told from another program's file by its start.
        const TNotOpened why = format.IsStrong() ? TNotOpened::WrongPassword : look.WhyNotOpened();
        if (format.IsStrong())
            platform.Notice(getText(lang, TText::WrongPasswordOrDamaged));
        else if (why == TNotOpened::WrongPassword)
            platform.Notice(getMsg(lang, Msg::IncorrectPassword));
        else
            platform.Notice(NotOpenedText(why, fileName, lang, ImportWay(lang)));
        FocusPassword();
        return;
    }
    // SaveIni: the file opened is the one offered at the next start.
    m_config.SaveLastFile(fileName);
}

void TOpenFilePage::ShowBusy(bool busy)
{
    Password->setEnabled(!busy);
    SpeedButton8->setEnabled(!busy);
    SpeedButton14->setEnabled(!busy);
    SpeedButton14->setText(busy ? getText(m_context.Lang, TText::OpeningBusy) : getCap(m_context.Lang, Cap::OpenFile));
}
