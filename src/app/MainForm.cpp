// SPDX-License-Identifier: GPL-3.0-or-later
// The window: its parts, the start-up sequence, closing, the language and the
// options. The menus and the navigation are in MainFormNav.cpp, the pages and
// how they meet in MainFormPages.cpp.

#include "MainForm.h"

#include "ActivityWatch.h"
#include "PageStack.h"
#include "ScreenLockSense.h"
#include "groups/AddPage.h"
#include "profiles/EditPage.h"
#include "profiles/ListPage.h"
#include "settings/CommonPage.h"
#include "settings/Lang.h"
#include "settings/OwnTexts.h"
#include "storage/OpenFilePage.h"
#include "storage/Session.h"
#include "ui/FlatButtons.h"
#include "ui/HeaderPanel.h"
#include "ui/Platform.h"
#include "ui/Ui.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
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
    : QMainWindow(parent), m_platform(platform), m_config(configPath),
      m_session(new TSession(this)), m_context{*m_session, platform, m_options, m_lang, *this}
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
    Panel2->TitlePanel->setText(QStringLiteral("Начало работы"));
    m_pages->setCurrentIndex(AboutPage);

    Guarded([this] { FormCreate(); });
    // Where the start-up stopped early, the design-time page is shown.
    m_pages->Show(m_pages->currentIndex());
}

TMainForm::~TMainForm()
{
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
    m_pages = new TPageStack(central);
    SetBackground(m_pages, Qt::white);

    column->addWidget(HeaderPanel);
    column->addWidget(Panel2);
    column->addWidget(FormatNotice);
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
        SetTitle(getCap(m_lang, 4), TBackIcon::Hidden);
        m_pages->Show(SelectPage);
    }
    m_session->SetCurDateTime(m_platform.Now().toString(QStringLiteral("dd.MM.yyyy hh:mm:ss")));
}

void TMainForm::closeEvent(QCloseEvent *event)
{
    // A closing save that fails, or that the user cancels, keeps the window
    // and the container in memory, so the user can save elsewhere or mend the
    // folder.
    bool saved = false;
    Guarded([this, &saved] { saved = FormClose(); });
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
    return m_context.SavePassFile(TSaveMoment::Closing);
}

void TMainForm::IdleTimeOver()
{
    if (!m_options.Set4Lock) {
        ClearOwnClipboard();
        m_platform.Quit();
        return;
    }
    LockContainer();
    // Locked or not (a failed save, nothing open), the idle time starts anew
    // rather than asking again every second.
    m_watch->NoteActivity();
}

void TMainForm::ScreenLocked()
{
    if (m_options.Set4 && m_options.Set4Lock)
        LockContainer();
}

void TMainForm::LockContainer()
{
    if (!m_session->HasFile())
        return;
    bool saved = false;
    Guarded([this, &saved] {
        FormClose();
        saved = true;
    });
    if (!saved)
        return;
    const QString file = m_session->CurrentFile();
    const int32_t groupId = m_session->CurGroupId();
    ClearOwnClipboard();
    m_session->Forget(getCap(m_lang, 76));
    m_lockedFile = file;
    m_lockedGroup = groupId;
    DisableMenu();
    setWindowTitle(ProgramTitle());
    Page<TOpenFilePage>(OpenFilePage)->OfferFile(file);
}

void TMainForm::ClearOwnClipboard()
{
    if (auto *edit = m_pages->Built<TEditPage>(EditPage))
        edit->ClearOwnClipboard();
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

    SetKeyLang(lang);
    HeaderPanel->SetLang(lang);
    Panel2->SetLang(lang);
    FormatNotice->setText(getText(lang, TText::CompatibleNotice)
                              .arg(getMenu(lang, 9), getMenu(lang, 11), getText(lang, TText::PasswordUseStrong)));
    for (TPage *page : m_pages->BuiltPages())
        page->SetLang(lang);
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
    if (auto *list = m_pages->Built<TListPage>(ListPage))
        list->ApplyTreeMode(m_applied.Set5);
}

void TMainForm::OptionsChanged(const TSettings &options)
{
    m_options = options;
    // The language is the window's, not the page's.
    m_options.Language = m_lang;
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
