// SPDX-License-Identifier: GPL-3.0-or-later
#include "MainForm.h"

#include "AboutPage.h"
#include "ActivityWatch.h"
#include "SelectPage.h"
#include "SettingPage.h"
#include "groups/AddPage.h"
#include "groups/GroupTreeWidget.h"
#include "model/Errors.h"
#include "profiles/EditPage.h"
#include "profiles/ListPage.h"
#include "settings/CommonPage.h"
#include "settings/IniFile.h"
#include "settings/Lang.h"
#include "settings/OwnTexts.h"
#include "settings/Settings.h"
#include "storage/ContainerFile.h"
#include "storage/NewFilePage.h"
#include "storage/OpenFilePage.h"
#include "storage/PasswordPage.h"
#include "storage/SystemPage.h"
#include "ui/HeaderPanel.h"
#include "ui/Ui.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPalette>
#include <QPushButton>
#include <QScreen>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWindow>

namespace {

constexpr int MinWidth = 800;
constexpr int MinHeight = 553;
constexpr int BlinkInterval = 300; // ms, the hint of the move mode

} // namespace

TMainForm::TMainForm(TPlatform &platform, const QString &configPath, QWidget *parent)
    : QMainWindow(parent), m_platform(platform), m_configPath(configPath)
{
    setObjectName(QStringLiteral("MainForm"));
    setFont(DefaultFont());
    SetBackground(this, Qt::white);
    m_platform.SetOwner(this);

    CreateMenus();
    CreatePages();
    ConnectHandlers();

    // As the window stands before its start-up sequence has run.
    Panel2->TitlePanel->setText(QStringLiteral("Начало работы"));
    Main->setCurrentIndex(AboutPage);

    Timer3 = new QTimer(this);
    Timer3->setObjectName(QStringLiteral("Timer3"));
    Timer3->setInterval(BlinkInterval);
    connect(Timer3, &QTimer::timeout, this, [this] { Guarded([this] { Timer3Timer(); }); });

    Guarded([this] { FormCreate(); });
    // Where the start-up stopped early, the design-time page is shown.
    EnsurePage(TPage(Main->currentIndex()));
}

TMainForm::~TMainForm()
{
    if (qApp)
        qApp->removeEventFilter(this);
    m_platform.SetOwner(nullptr);
}

void TMainForm::CreateMenus()
{
    MainMenu1 = menuBar();
    MainMenu1->setObjectName(QStringLiteral("MainMenu1"));
    auto action = [this](QMenu *menu, const char *name) {
        QAction *a = menu->addAction(QString());
        a->setObjectName(QLatin1StringView(name));
        return a;
    };
    auto separator = [](QMenu *menu, const char *name) {
        QAction *a = menu->addSeparator();
        a->setObjectName(QLatin1StringView(name));
        return a;
    };
    auto submenu = [](QWidget *owner, const char *name) {
        auto *menu = new QMenu(owner);
        menu->setObjectName(QLatin1StringView(name));
        menu->menuAction()->setObjectName(QLatin1StringView(name) + QStringLiteral("Action"));
        return menu;
    };

    Menu1 = submenu(this, "Menu1");
    Item11 = action(Menu1, "Item11");
    Item12 = action(Menu1, "Item12");
    Item13 = action(Menu1, "Item13");
    N3 = separator(Menu1, "N3");
    Item14 = action(Menu1, "Item14");

    Menu2 = submenu(this, "Menu2");
    Item21 = action(Menu2, "Item21");
    Item22 = action(Menu2, "Item22");
    Item23 = action(Menu2, "Item23");

    Menu3 = submenu(this, "Menu3");
    Item31 = action(Menu3, "Item31");
    Item32 = action(Menu3, "Item32");
    N5 = separator(Menu3, "N5");
    Item34 = submenu(Menu3, "Item34");
    Menu3->addMenu(Item34);
    EnglishMenuItem = action(Item34, "EnglishMenuItem");
    EnglishMenuItem->setText(QStringLiteral("English"));
    EnglishMenuItem->setCheckable(true);
    RussianMenuItem = action(Item34, "RussianMenuItem");
    RussianMenuItem->setText(QStringLiteral("Русский"));
    RussianMenuItem->setCheckable(true);
    RussianMenuItem->setChecked(true);
    // The language follows the settings file; these items are never shown.
    N5->setVisible(false);
    Item34->menuAction()->setVisible(false);

    Menu4 = submenu(this, "Menu4");
    Item41 = action(Menu4, "Item41");
    Item42 = action(Menu4, "Item42");

    for (QMenu *menu : {Menu1, Menu2, Menu3, Menu4})
        MainMenu1->addMenu(menu);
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
    FormatNotice->setStyleSheet(QStringLiteral("QLabel { background: #FFF4CE; color: #4A3B00; }"));
    FormatNotice->setVisible(false);
    Main = new QStackedWidget(central);
    Main->setObjectName(QStringLiteral("Main"));
    SetBackground(Main, Qt::white);

    Common = new TCommonPage;
    Password = new TPasswordPage;
    Setting = new TSettingPage(Common, Password);
    Select = new TSelectPage;
    // In the order of their indices (TPage); the pages built on first use
    // stand as empty placeholders until then.
    const QList<QWidget *> pages = {nullptr, nullptr, nullptr, nullptr, Setting, nullptr, nullptr, Select, nullptr};
    for (QWidget *page : pages)
        Main->addWidget(page ? page : new QWidget);

    OpenFile.SetBuilder([] { return new TOpenFilePage; },
                        [this] {
                            SetUpPage(OpenFilePage, OpenFile);
                            ConnectOpenFileHandlers();
                            OfferLastFile();
                        });
    List.SetBuilder([] { return new TListPage; },
                    [this] {
                        SetUpPage(ListPage, List);
                        ConnectListHandlers();
                        ApplyTreeMode();
                        FillGroupPages();
                    });
    Add.SetBuilder([] { return new TAddPage; },
                   [this] {
                       SetUpPage(AddPage, Add);
                       ConnectAddHandlers();
                       FillGroupPages();
                   });
    Edit.SetBuilder([] { return new TEditPage; },
                    [this] {
                        SetUpPage(EditPage, Edit);
                        ConnectEditorHandlers();
                    });
    About.SetBuilder([] { return new TAboutPage; }, [this] { SetUpPage(AboutPage, About); });
    NewFile.SetBuilder([] { return new TNewFilePage; },
                       [this] {
                           SetUpPage(NewFilePage, NewFile);
                           ConnectNewFileHandlers();
                       });
    System.SetBuilder([] { return new TSystemPage; },
                      [this] {
                          SetUpPage(SystemPage, System);
                          ConnectSystemHandlers();
                      });

    column->addWidget(HeaderPanel);
    column->addWidget(Panel2);
    column->addWidget(FormatNotice);
    column->addWidget(Main, 1);
    setCentralWidget(central);
}

template <class TPageType> void TMainForm::SetUpPage(TPage index, const TLazyPage<TPageType> &page)
{
    QWidget *placeholder = Main->widget(index);
    const bool current = Main->currentIndex() == index;
    Main->insertWidget(index, page.Get());
    Main->removeWidget(placeholder);
    delete placeholder;
    if (current)
        Main->setCurrentIndex(index);
    // Before the settings are read the page keeps its design-time texts.
    if (!m_state.gLang.isEmpty())
        page->SetLang(m_state.gLang);
}

void TMainForm::ConnectHandlers()
{
    On(Item11, &QAction::triggered, [this] { ShowNewFile(); });
    On(Item12, &QAction::triggered, [this] { ShowOpenFile(); });
    On(Item13, &QAction::triggered, [this] { SavePassFile(); });
    On(Item14, &QAction::triggered, [this] { Item14Click(); });
    On(Item21, &QAction::triggered, [this] { ShowSelectGroup(); });
    On(Item22, &QAction::triggered, [this] { Item22Click(); });
    On(Item23, &QAction::triggered, [this] { ShowAccountList(); });
    On(Item31, &QAction::triggered, [this] { ShowSet(TSettingSheet::Common); });
    On(Item32, &QAction::triggered, [this] { ShowSet(TSettingSheet::Password); });
    On(EnglishMenuItem, &QAction::triggered, [this] { EnglishMenuItemClick(); });
    On(RussianMenuItem, &QAction::triggered, [this] { RussianMenuItemClick(); });
    On(Item41, &QAction::triggered, [this] { Item41Click(); });
    On(Item42, &QAction::triggered, [this] { SetAboutMode(); });

    // Each header button and the icon to its left do the same.
    On(HeaderPanel->AccListMainButton, &QPushButton::clicked, [this] { ShowAccountList(); });
    On(HeaderPanel->Image23, &QToolButton::clicked, [this] { ShowAccountList(); });
    On(HeaderPanel->NewAccMainButton, &QPushButton::clicked, [this] { ShowSelectGroup(); });
    On(HeaderPanel->Image24, &QToolButton::clicked, [this] { ShowSelectGroup(); });
    On(HeaderPanel->SettingMainButton, &QPushButton::clicked, [this] { SetSettingMode(); });
    On(HeaderPanel->Image25, &QToolButton::clicked, [this] { SetSettingMode(); });
    On(HeaderPanel->AboutMainButton, &QPushButton::clicked, [this] { SetAboutMode(); });
    On(HeaderPanel->Image26, &QToolButton::clicked, [this] { SetAboutMode(); });
    On(Panel2->TitleImage, &QToolButton::clicked, [this] { TitleImageClick(); });

    On(Setting->SetButton1, &QPushButton::clicked, [this] { ShowSet(TSettingSheet::Common); });
    On(Setting->SetButton2, &QPushButton::clicked, [this] { ShowSet(TSettingSheet::Password); });
    On(Select->OpenFileButton, &QPushButton::clicked, [this] { OpenFileButtonClick(); });
    On(Select->CreateFileButton, &QPushButton::clicked, [this] { CreateFileButtonClick(); });
    On(Common, &TCommonPage::applyRequested, [this] { SaveSetting(TSavedNotice::Shown); });

    ConnectFileHandlers();
    ConnectClipboardTimer();
}

void TMainForm::FormCreate()
{
    setWindowTitle(ProgramTitle());

    // The activity watch: one timer for the moment the idle limit passes;
    // device movement from the desktop where it tells (X11), else a light
    // pointer sample; key presses and pointer movement over our own windows.
    m_watch = new TActivityWatch(
        TActivityWatch::TSources{[this] { return m_platform.PointerPos(); }, [this] { return Common->CloseWhenIdle(); },
                                 [this] { return Common->IdleMinutes(); }, m_platform.PointerSense(),
                                 [this] { return m_platform.MonotonicMs(); }},
        this);
    connect(m_watch, &TActivityWatch::quitRequested, this, [this] {
        ClearOwnClipboard();
        m_platform.Quit();
    });
    connect(Common, &TCommonPage::idleOptionsChanged, m_watch, &TActivityWatch::OptionsChanged);
    m_watch->WatchInput(qApp);
    m_watch->Start();

    setMinimumSize(MinWidth, MinHeight);
    resize(MinWidth, MinHeight);
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    DisableMenu();
    m_state.Mode = 0;
    // The language is not known yet: the root group of this empty container has
    // no name. The group pages fill their trees from the container when they
    // are built; until then the root group is the current one, with no profile.
    ClearCont(m_state.Cont);
    m_state.CurGroupId = RootGroupId;
    m_state.CurAccountId = 0;
    m_state.GridRow.fill(0, m_state.Cont.Account.size());

    LoadSetting();
    SetLang(m_state.gLang);
    SaveLang();

    if (Common->OpenAtStart()) {
        ShowOpenFile();
    } else {
        SetTitle(getCap(m_state.gLang, 4), TBackIcon::Hidden);
        ShowPage(SelectPage);
    }
    m_state.CurDateTime = m_platform.Now().toString(QStringLiteral("dd.MM.yyyy hh:mm:ss"));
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
    m_state.Vault.Close();
    ClearOwnClipboard();
    QMainWindow::closeEvent(event);
}

bool TMainForm::FormClose()
{
    return SaveOpenContainer(true);
}

void TMainForm::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    if (m_shownBefore)
        return;
    m_shownBefore = true;
    // The first expose paints the window; the rest of the pages follow in the
    // loop's next turn.
    if (QWindow *window = windowHandle())
        window->installEventFilter(this);
}

void TMainForm::BuildAllPages()
{
    for (int page = 0; page < Main->count(); ++page)
        EnsurePage(TPage(page));
}

bool TMainForm::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Expose && watched == windowHandle()) {
        watched->removeEventFilter(this);
        QTimer::singleShot(0, this, [this] {
            Guarded([this] { BuildAllPages(); });
            emit painted();
        });
    }
    if (FilterGroupEvent(watched, event))
        return true;
    return QMainWindow::eventFilter(watched, event);
}

void TMainForm::SetLang(const QString &lang)
{
    m_state.gLang = lang;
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

    HeaderPanel->SetLang(lang);
    Panel2->SetLang(lang);
    Setting->SetLang(lang);
    Common->SetLang(lang);
    Password->SetLang(lang);
    FormatNotice->setText(getText(lang, TText::CompatibleNotice)
                              .arg(getMenu(lang, 9), getMenu(lang, 11), getText(lang, TText::PasswordUseStrong)));
    if (OpenFile.Built())
        OpenFile->SetLang(lang);
    if (About.Built())
        About->SetLang(lang);
    if (NewFile.Built())
        NewFile->SetLang(lang);
    Select->SetLang(lang);
    if (Add.Built())
        Add->SetLang(lang);
    if (List.Built())
        List->SetLang(lang);
    if (Edit.Built())
        Edit->SetLang(lang);
    if (System.Built())
        System->SetLang(lang);
}

QString TMainForm::GetWindowsLang() const
{
    return m_platform.SystemLanguage();
}

void TMainForm::SaveLang()
{
    TIniFile ini(m_configPath);
    ini.WriteString(QStringLiteral("Interface"), QStringLiteral("Language"), m_state.gLang);
}

void TMainForm::LoadSetting()
{
    const TIniFile ini(m_configPath);
    const TSettings settings = LoadSettings(ini, GetWindowsLang());
    m_state.gLang = settings.Language;
    Common->LoadFrom(settings);
    ApplySetting();
}

void TMainForm::SaveSetting(TSavedNotice notice)
{
    TIniFile ini(m_configPath);
    Common->SaveTo(ini);
    ApplySetting();
    if (notice == TSavedNotice::Shown)
        m_platform.Notice(getMsg(m_state.gLang, Msg::SettingsSaved));
}

void TMainForm::ApplySetting()
{
    SetStayOnTop(Common->StayOnTop());
    if (List.Built())
        ApplyTreeMode();
}

void TMainForm::ApplyTreeMode()
{
    List->TreeView1->SetSingleExpand(!Common->TreeAlwaysExpanded());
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
