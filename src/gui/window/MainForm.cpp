// SPDX-License-Identifier: GPL-3.0-or-later
// The window: its parts, the start-up sequence, closing, the language and the
// options. The menus and the navigation are in MainFormNav.cpp, the pages and
// how they meet in MainFormPages.cpp.

#include "MainForm.h"

#include "gui/services/SecretClipboard.h"

#include "gui/services/ActivityWatch.h"
#include "PageStack.h"
#include "core/session/Session.h"
#include "core/texts/Lang.h"
#include "core/texts/OwnTexts.h"
#include "gui/kit/FlatButtons.h"
#include "gui/kit/HeaderPanel.h"
#include "gui/kit/Ui.h"
#include "gui/pages/editor/EditPage.h"
#include "gui/pages/groups/AddPage.h"
#include "gui/pages/list/ListPage.h"
#include "gui/pages/open/OpenFilePage.h"
#include "gui/pages/settings/CommonPage.h"
#include "gui/services/Platform.h"
#include "gui/services/SaveFlow.h"
#include "gui/services/SecretService.h"
#include "gui/services/ScreenLockSense.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>
#include <utility>

namespace {

constexpr int MinWidth = 800;
constexpr int MinHeight = 553;

// text with a mnemonic (Alt and the letter) before its first letter or digit
// that taken does not hold yet, in either case; that letter is added to
// taken. A text whose letters are all taken stays without one. An "&" of
// the text itself is kept as text.
QString WithMnemonic(const QString &text, QString &taken)
{
    QString result;
    result.reserve(text.size() + 1);
    bool marked = false;
    for (const QChar c : text) {
        if (c == u'&') {
            result += QStringLiteral("&&");
            continue;
        }
        if (!marked && c.isLetterOrNumber() && !taken.contains(c.toLower())) {
            result += u'&';
            taken += c.toLower();
            marked = true;
        }
        result += c;
    }
    return result;
}

} // namespace

TMainForm::TMainForm(TPlatform &platform, const QString &configPath, QWidget *parent)
    : QMainWindow(parent), m_platform(platform), m_config(configPath), m_session(new TSession(this)),
      m_clipboard(new TSecretClipboard(platform, this)), m_context{*m_session, platform, m_options,
                                                                   m_lang,     *this,    *m_clipboard}
{
    setObjectName(QStringLiteral("MainForm"));
    setFont(DefaultFont());
    SetBackground(this, Qt::white);
    m_platform.SetOwner(this);

    new TReturnPress(this);
    CreateMenus();
    CreatePages();
    RegisterPages();
    ConnectHandlers();

    // As the window stands before its start-up sequence has run.
    Panel2->TitlePanel->setText(QStringLiteral("Начало работы"));  // untranslated: the design-time title, until the language is set
    m_pages->setCurrentIndex(AboutPage);

    Guarded([this] { FormCreate(); });
    // Where the start-up stopped early, the design-time page is shown.
    m_pages->Show(m_pages->currentIndex());
}

TMainForm::~TMainForm()
{
    // The service lets its name go before the window it asks goes.
    delete m_secrets;
    m_secrets = nullptr;
    if (qApp)
        qApp->removeEventFilter(this);
    m_platform.SetOwner(nullptr);
}

void TMainForm::CreatePages()
{
    auto *central = new QWidget(this);
    central->setObjectName(QStringLiteral("Client"));
    auto *column = new QVBoxLayout(central);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    HeaderPanel = new THeaderPanel(central);
    Panel2 = new TTitleBar(central);
    FormatNotice = new QLabel(central);
    FormatNotice->setObjectName(QStringLiteral("FormatNotice"));
    FormatNotice->setWordWrap(true);
    FormatNotice->setContentsMargins(12, 6, 12, 6);
    SetBackground(FormatNotice, QColor(0xFF, 0xF4, 0xCE));
    SetTextColour(FormatNotice, QColor(0x4A, 0x3B, 0x00));
    FormatNotice->setVisible(false);
    LockNotice = new QLabel(central);
    LockNotice->setObjectName(QStringLiteral("LockNotice"));
    LockNotice->setWordWrap(true);
    LockNotice->setContentsMargins(12, 6, 12, 6);
    SetBackground(LockNotice, QColor(0xFF, 0xF4, 0xCE));
    SetTextColour(LockNotice, QColor(0x4A, 0x3B, 0x00));
    LockNotice->setVisible(false);
    m_pages = new TPageStack(central);
    SetBackground(m_pages, Qt::white);

    column->addWidget(HeaderPanel);
    column->addWidget(Panel2);
    column->addWidget(FormatNotice);
    column->addWidget(LockNotice);
    column->addWidget(m_pages, 1);
    setCentralWidget(central);
}

void TMainForm::FormCreate()
{
    setWindowTitle(ProgramTitle());

    // The activity watch: one timer for the moment the idle limit passes;
    // device movement from the desktop where it tells (X11), else a light
    // pointer sample; key presses and pointer movement over our own windows.
    m_watch = new TActivityWatch(TActivityWatch::TSources{[this] { return m_platform.PointerPos(); },
                                                          m_platform.PointerSense(),
                                                          [this] { return m_platform.MonotonicMs(); }},
                                 this);
    connect(m_watch, &TActivityWatch::quitRequested, this, &TMainForm::IdleTimeOver);
    m_watch->WatchInput(qApp);
    m_watch->SetLimit(m_options.Set4, MinutesFromText(m_options.Set4Edit1));
    m_watch->Start();

    setMinimumSize(MinWidth, MinHeight);
    resize(MinWidth, MinHeight);
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    DisableMenu();
    // The language is not known yet: the root group of this empty container has
    // no name. The group pages fill their trees from the container when they
    // are built; until then the root group is the current one, with no profile.
    m_session->Clear();

    LoadSetting();
    SetLang(m_lang);
    SaveLang();

    if (m_options.Set1) {
        auto *open = Page<TOpenFilePage>(OpenFilePage);
        open->ShowOpenFile();
        // The last file waits for its password: the keyboard starts there.
        open->FocusPassword();
    } else {
        SetTitle(getCap(m_lang, Cap::Welcome), TBackIcon::Hidden);
        m_pages->Show(SelectPage);
    }
    m_session->SetCurDateTime(m_platform.Now().toString(QStringLiteral("dd.MM.yyyy hh:mm:ss")));  // untranslated: a date format
}

void TMainForm::closeEvent(QCloseEvent *event)
{
    // A closing save that fails, or that the user cancels, keeps the window
    // and the container in memory, so the user can save elsewhere or mend the
    // folder.
    // A profile being edited is asked about first; Save puts it into the
    // container, which the closing save then writes.
    bool saved = false;
    Guarded([this, &saved] { saved = LeaveEditor(TEditorSave::IntoContainer) && FormClose(); });
    if (!saved) {
        event->ignore();
        return;
    }
    // The file is free for other programs once the window is gone.
    m_session->CloseFile();
    ClearOwnClipboard();
    QMainWindow::closeEvent(event);
}

bool TMainForm::FormClose()
{
    return SavePassFile(m_context, TSaveMoment::Closing);
}

bool TMainForm::LeaveEditor(TEditorSave save)
{
    auto *edit = m_pages->Built<TEditPage>(EditPage);
    if (!edit || !edit->HasUnsavedChanges())
        return true;
    const TPlatform::TSaveAnswer answer =
        m_platform.SaveQuestion(getText(m_lang, TText::EditorUnsavedQuestion),
                                {getText(m_lang, TText::EditorSaveButton), getText(m_lang, TText::EditorDiscardButton),
                                 getText(m_lang, TText::EditorCancelButton)});
    // The idle time may have locked the container while the question waited:
    // nothing goes on from a page that is gone.
    if (!IsShown(edit) || !edit->EditLook())
        return false;
    switch (answer) {
    case TPlatform::TSaveAnswer::Save:
        return save == TEditorSave::WithFile ? edit->SaveAccountData() : edit->KeepInContainer(true);
    case TPlatform::TSaveAnswer::Discard:
        return true;
    case TPlatform::TSaveAnswer::Cancel:
        break;
    }
    return false;
}

TMainForm::TEditorKeep TMainForm::KeepEditorInput(QString &name)
{
    auto *edit = m_pages->Built<TEditPage>(EditPage);
    if (!edit || !edit->HasUnsavedChanges())
        return TEditorKeep::Nothing;
    name = edit->EditText0->text();
    return edit->KeepInContainer(false) ? TEditorKeep::Kept : TEditorKeep::Lost;
}

void TMainForm::IdleTimeOver()
{
    if (!m_options.Set4Lock) {
        // The program ends without its closing save: a profile being edited
        // is saved with the file first. One that cannot be saved is not lost
        // unseen: the container locks instead, and the open screen says so.
        QString name;
        TEditorKeep keep = TEditorKeep::Nothing;
        bool saved = true;
        Guarded([&] {
            saved = false;
            keep = KeepEditorInput(name);
            saved = keep != TEditorKeep::Kept || SavePassFile(m_context, TSaveMoment::Closing);
        });
        if (keep == TEditorKeep::Lost && m_session->HasFile()) {
            LockUnattendedKept(keep, name, TText::EditorLostAtIdleClose);
            m_watch->NoteActivity();
            return;
        }
        if (!saved) {
            // A failed save keeps the program open, as a failed lock does.
            m_watch->NoteActivity();
            return;
        }
        ClearOwnClipboard();
        m_platform.Quit();
        return;
    }
    LockUnattended(TText::EditorLostAtLock);
    // Locked or not (a failed save, nothing open), the idle time starts anew
    // rather than asking again every second.
    m_watch->NoteActivity();
}

void TMainForm::ScreenLocked()
{
    if (m_options.Set4 && m_options.Set4Lock)
        LockUnattended(TText::EditorLostAtLock);
}

void TMainForm::LockContainer()
{
    if (!m_session->HasFile())
        return;
    // Save puts the profile into the container, which the lock's save writes.
    bool free = false;
    Guarded([this, &free] { free = LeaveEditor(TEditorSave::IntoContainer); });
    if (free)
        LockNow();
}

void TMainForm::LockUnattended(TText lost)
{
    if (!m_session->HasFile())
        return;
    QString name;
    TEditorKeep keep = TEditorKeep::Nothing;
    Guarded([&] {
        // An error on the way keeps nothing of the input: the lock says so.
        keep = TEditorKeep::Lost;
        keep = KeepEditorInput(name);
    });
    LockUnattendedKept(keep, name, lost);
}

void TMainForm::LockUnattendedKept(TEditorKeep keep, const QString &name, TText lost)
{
    if (!LockNow())
        return;
    if (keep == TEditorKeep::Kept)
        ShowLockNotice(getText(m_lang, TText::EditorKeptAtLock).arg(name));
    else if (keep == TEditorKeep::Lost)
        ShowLockNotice(getText(m_lang, lost));
}

void TMainForm::ShowLockNotice(const QString &text)
{
    LockNotice->setText(text);
    LockNotice->setVisible(true);
}

bool TMainForm::LockNow()
{
    if (!m_session->HasFile())
        return false;
    bool saved = false;
    Guarded([this, &saved] {
        FormClose();
        saved = true;
    });
    if (!saved)
        return false;
    const QString file = m_session->CurrentFile();
    const int32_t groupId = m_session->CurGroupId();
    ClearOwnClipboard();
    m_session->Forget(getCap(m_lang, Cap::AllGroups));
    m_lockedFile = file;
    m_lockedGroup = groupId;
    DisableMenu();
    setWindowTitle(ProgramTitle());
    Page<TOpenFilePage>(OpenFilePage)->OfferFile(file);
    SecretLockChanged();
    return true;
}

void TMainForm::ClearOwnClipboard()
{
    m_clipboard->ClearOwn();
}

void TMainForm::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    if (m_shownBefore)
        return;
    m_shownBefore = true;
    // The first expose paints the window; what can wait follows in the
    // loop's next turn (painted()).
    if (QWindow *window = windowHandle())
        window->installEventFilter(this);
}

void TMainForm::BuildAllPages()
{
    m_pages->BuildAll();
}

bool TMainForm::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Expose && watched == windowHandle()) {
        watched->removeEventFilter(this);
        QTimer::singleShot(0, this, [this] {
            // The screen lock is heard from D-Bus, whose connection would
            // delay the first paint.
            Guarded([this] {
                if (TScreenLockSense *screenLock = m_platform.ScreenLockSense())
                    connect(screenLock, &TScreenLockSense::locked, this, &TMainForm::ScreenLocked);
            });
            emit painted();
        });
    }
    return QMainWindow::eventFilter(watched, event);
}

void TMainForm::SetLang(const QString &lang)
{
    m_lang = lang;
    m_qtTranslation.SetLang(lang);
    const std::pair<QAction *, int> menuTexts[] = {{Menu1->menuAction(), 0},
                                                   {Item11, 1},
                                                   {Item12, 2},
                                                   {Item13, 3},
                                                   {Item14, 4},
                                                   {Menu2->menuAction(), 5},
                                                   {Item21, 6},
                                                   {Item22, 7},
                                                   {Item23, 8},
                                                   {Menu3->menuAction(), 9},
                                                   {Item31, 10},
                                                   {Item32, 11},
                                                   {Item34->menuAction(), 13},
                                                   {Menu4->menuAction(), 14},
                                                   {Item41, 15},
                                                   {Item42, 16}};
    for (const auto &[item, id] : menuTexts)
        item->setText(getMenu(lang, id));
    // The menus of the bar keep the texts of the table, each opened by Alt
    // and a letter of its own.
    QString taken;
    for (QMenu *menu : {Menu1, Menu2, Menu3, Menu4})
        menu->menuAction()->setText(WithMnemonic(menu->menuAction()->text(), taken));
    ImportMenuItem->setText(getText(lang, TText::MenuImport));
    ExportDataMenuItem->setText(getText(lang, TText::MenuExportData));
    LockMenuItem->setText(getText(lang, TText::MenuLock));
    QuitMenuItem->setText(getText(lang, TText::MenuQuit));
    ReportMenuItem->setText(getText(lang, TText::MenuHealthReport));

    SetKeyLang(lang);
    HeaderPanel->SetLang(lang);
    Panel2->SetLang(lang);
    FormatNotice->setText(getText(lang, TText::CompatibleNotice)
                              .arg(getMenu(lang, 9), getMenu(lang, 11), getText(lang, TText::PasswordUseStrong)));
    for (TPage *page : m_pages->BuiltPages())
        page->SetLang(lang);
    if (auto *setting = m_pages->Built<TSettingPage>(SettingPage))
        setting->Common()->SetSecretState(SecretStateText());
}

QString TMainForm::GetWindowsLang() const
{
    return m_platform.SystemLanguage();
}

void TMainForm::SaveLang()
{
    m_config.SaveLanguage(m_lang);
}

void TMainForm::LoadSetting()
{
    const TSettings settings = m_config.Load(GetWindowsLang());
    m_lang = settings.Language;
    m_options.FindEverywhere = settings.FindEverywhere;
    m_options.SecretGroup = settings.SecretGroup;
    // What a vault keeps of earlier versions, and the id its changes are stamped with.
    m_session->SetHistoryLimits(settings.HistoryVersions, settings.HistoryUnits);
    m_session->SetDeviceId(settings.DeviceId != 0 ? settings.DeviceId : m_config.DeviceId());
    OptionsChanged(settings);
    // The options page shows them once it is built.
    if (auto *setting = m_pages->Built<TSettingPage>(SettingPage))
        setting->Common()->LoadFrom(settings);
    ApplySetting();
}

void TMainForm::SaveSetting(TSavedNotice notice)
{
    m_config.SaveOptions(m_options);
    ApplySetting();
    if (notice == TSavedNotice::Shown)
        m_platform.Notice(getMsg(m_lang, Msg::SettingsSaved));
}

void TMainForm::ApplySetting()
{
    m_applied = m_options;
    SetStayOnTop(m_applied.Set2);
    UpdateSecretService();
    if (auto *list = m_pages->Built<TListPage>(ListPage)) {
        list->ApplyTreeMode(m_applied.Set5);
        list->SetFindReach(m_applied.FindEverywhere ? TFindReach::Everywhere : TFindReach::ThisGroup);
    }
}

void TMainForm::FindReachChanged(TFindReach reach)
{
    // Saved at once and alone: options changed on the options page wait for Apply.
    m_options.FindEverywhere = m_applied.FindEverywhere = reach == TFindReach::Everywhere;
    m_config.SaveFindEverywhere(m_options.FindEverywhere);
}

void TMainForm::OptionsChanged(const TSettings &options)
{
    // The language and where the list's find box looks are the window's, not
    // the options page's.
    const bool findEverywhere = m_options.FindEverywhere;
    const QString secretGroup = m_options.SecretGroup;
    m_options = options;
    m_options.Language = m_lang;
    m_options.FindEverywhere = findEverywhere;
    m_options.SecretGroup = secretGroup;
    m_session->SetBackupCopies(BackupCopiesFromText(m_options.Set8Edit1));
    if (m_watch)
        m_watch->SetLimit(m_options.Set4, MinutesFromText(m_options.Set4Edit1));
}

void TMainForm::SetStayOnTop(bool on)
{
    if (windowFlags().testFlag(Qt::WindowStaysOnTopHint) == on)
        return;
    const bool visible = isVisible();
    setWindowFlag(Qt::WindowStaysOnTopHint, on);
    // Changing the flags of a shown window hides it.
    if (visible)
        show();
}

void TMainForm::EnglishMenuItemClick()
{
    EnglishMenuItem->setChecked(true);
    RussianMenuItem->setChecked(false);
    SetLang(QStringLiteral("en"));
}

void TMainForm::RussianMenuItemClick()
{
    RussianMenuItem->setChecked(true);
    EnglishMenuItem->setChecked(false);
    SetLang(QStringLiteral("ru"));
}
