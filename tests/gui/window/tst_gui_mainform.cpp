// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/model/Records.h"
#include "core/ops/PasswordGenerator.h"
#include "core/session/Session.h"
#include "core/texts/Lang.h"
#include "core/vaultfile/ContainerFile.h"
#include "gui/kit/GroupTreeWidget.h"
#include "gui/kit/ToolIconWidget.h"
#include "gui/pages/about/AboutPage.h"
#include "gui/pages/bin/BinPage.h"
#include "gui/pages/editor/EditPage.h"
#include "gui/pages/groups/AddPage.h"
#include "gui/pages/list/ListPage.h"
#include "gui/pages/newfile/NewFilePage.h"
#include "gui/pages/open/OpenFilePage.h"
#include "gui/pages/report/ReportPage.h"
#include "gui/pages/system/SystemPage.h"
#include "gui/services/ActivityWatch.h"
#include "gui/window/MainForm.h"
#include "support/ScriptedWatch.h"
#include "support/WindowFixture.h"

#include <QAbstractEventDispatcher>
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QEnterEvent>
#include <QFile>
#include <QFileInfo>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QUrl>

#include <memory>

using TReply = TScriptedPlatform::TReply;
// The reply type is a column type of newFileQuestion_data, and QTest::addColumn refuses a type
// that Qt's meta-type system does not know. The macro specialises a Qt template, so it has to
// stand at global scope, outside the anonymous namespace below, and before the first use of the
// column.
Q_DECLARE_METATYPE(TScriptedPlatform::TReply)

namespace {

// Runs a menu command the way a user can: only when it is shown and enabled.
void Trigger(QAction *item)
{
    // A failed QVERIFY returns from this helper only. The test that called it goes on, already
    // marked as failed, so later messages of the same test may be consequences of this one.
    QVERIFY(item);
    // QAction::trigger() does not ask whether the user can see the item, so the condition is
    // checked first. The object name is printed because many tests come through here with
    // different items.
    QVERIFY2(item->isVisible() && item->isEnabled(), qPrintable(item->objectName()));
    item->trigger();
}

// Clicks a control by name: a menu item (through Trigger) or a widget.
void Activate(TWindowFixture &f, const QString &name)
{
    // Actions are looked up first, and a name that belongs to no action falls through to the
    // widgets. Tables such as transitions_data can thus mix menu items and header buttons in one
    // column.
    if (auto *item = f.Find<QAction>(name)) {
        Trigger(item);
        return;
    }
    // A widget gets a press and a release at its centre instead of a direct call of its handler. A
    // disabled or covered control therefore does not act merely because the test named it.
    auto *widget = f.Find<QWidget>(name);
    QVERIFY2(widget, qPrintable(name));
    QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
}

// The English title of the start screen, shared by the firstScreen rows and by the check that a
// disabled header leads nowhere.
const QString Welcome = QStringLiteral("Welcome");

} // namespace

// Drives the whole main window through its menus, buttons and pages against a scripted platform
// that records notices, errors, questions, opened addresses and quit requests. Every test makes
// its own TWindowFixture, so files, session and window start anew; only application-wide state,
// such as Qt's installed translations, could pass from one test to the next. Questions are
// answered from a queue of replies, which must be filled before the command that asks. Where a
// container only has to count as open, the session is filled with its signals blocked, so that the
// screen stays where the test put it.
class TestMainForm : public QObject
{
    Q_OBJECT

private slots:
    // QTest pairs a slot with its table by name: firstScreen runs once for each row that
    // firstScreen_data adds. Renaming one without the other leaves the test without its rows, and
    // QFETCH then fails.
    void firstScreen_data();
    void firstScreen();
    void startWritesLanguage_data();
    void startWritesLanguage();
    void startStopsWhenConfigCannotBeWritten();
    void pagesBuiltOnFirstUse();
    void commandsBeforeContainerIsOpen();
    void transitions_data();
    void transitions();
    void showSetOtherPage();
    void newFileQuestion_data();
    void newFileQuestion();
    void setLang_data();
    void setLang();
    void qtTextsFollowLanguage();
    void applyOptions_data();
    void applyOptions();
    void optionActsBeforeApply_data();
    void optionActsBeforeApply();
    void inputFields_data();
    void inputFields();
    void helpCommand_data();
    void helpCommand();
    void aboutLicence_data();
    void aboutLicence();
    void selectPanelsHover();
    void closeSavesOnlyAnOpenContainer_data();
    void closeSavesOnlyAnOpenContainer();
    void menuBarMnemonics_data();
    void menuBarMnemonics();
    void errorOfAHandlerIsShown();
    void windowGeometry();
    void timers();
    void activityWatchEndsProgram_data();
    void activityWatchEndsProgram();
};

// Key 1 of [Setting] decides between the start screen and the open screen, while FileName only
// fills the box. With 1=0 and /home/u/Old.kvf the window stays on Select, yet the box of the open
// page reads Old.kvf.
void TestMainForm::firstScreen_data()
{
    QTest::addColumn<QString>("config");
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("fileName");

    QTest::newRow("no config.ini") << QString() << "Select" << Welcome << QString();
    QTest::newRow("open at start off, last file") << "[Setting]\n1=0\n[Path]\nFileName=/home/u/Old.kvf\n"
                                                  << "Select" << Welcome << "Old.kvf";
    QTest::newRow("open at start") << "[Setting]\n1=1\n[Path]\nFileName=/home/u/vaults/Work.kvf\n"
                                   << "OpenFile"
                                   << "Open the container file"
                                   << "Work.kvf";
    // A missing last file does not send the user back to the start screen: the open screen still
    // comes first, with an empty box.
    QTest::newRow("open at start, no last file") << "[Setting]\n1=1\n"
                                                 << "OpenFile"
                                                 << "Open the container file" << QString();
    QTest::newRow("open at start, Russian") << "[Setting]\n1=1\n[Interface]\nLanguage=ru\n"
                                            << "OpenFile"
                                            << "Открыть файл-контейнер" << QString();
    QTest::newRow("Russian") << "[Interface]\nLanguage=ru\n"
                             << "Select"
                             << "Начало работы" << QString();
}

// Compares what is visible right after the start, then builds the remaining pages to read boxes
// that the first screen may not contain. The page and title checks come before BuildAllPages, so
// they see the window as the start left it.
void TestMainForm::firstScreen()
{
    QFETCH(QString, config);
    QFETCH(QString, page);
    QFETCH(QString, title);
    QFETCH(QString, fileName);

    TWindowFixture f;
    TMainForm &form = f.Start(config);
    QCOMPARE(f.Page(), page);
    QCOMPARE(f.Title(), title);
    QVERIFY(!f.BackIconShown());
    // 16 is the margin without the back icon; transitions expects 50 when the icon is shown. The
    // margin and the icon have to change together.
    QCOMPARE(f.TitleMargin(), 16);
    // The open screen, whenever it is first shown, offers the last file.
    form.BuildAllPages();
    QCOMPARE(f.Find<QLineEdit>(QStringLiteral("FileNameEdit"))->text(), fileName);
    QVERIFY(f.Find<QLineEdit>(QStringLiteral("Password"))->text().isEmpty());
    QCOMPARE(form.windowTitle(), QStringLiteral("Kestrova Password Manager"));
    // The session gets its time late in the start-up sequence: startStopsWhenConfigCannotBeWritten
    // expects it to be still empty after a failed write. A filled value here therefore also shows
    // that the sequence got past that write.
    QCOMPARE(form.Session().CurDateTime(), QStringLiteral("05.03.2024 07:08:09"));
    QVERIFY(form.Session().CurrentPassword().IsEmpty());
    // An empty container is not a container without groups: the root group is there from the
    // start, and the trees build on it.
    QCOMPARE(form.Session().Cont().Group.size(), 1);
    QVERIFY(f.platform.Errors.isEmpty());
}

// The rows fix the order in which a language is chosen. A supported language in the file wins over
// the system's, and the system's is taken only when the file names none. An unsupported one gives
// English, not the system language: "de" on a Russian system ends as "en".
void TestMainForm::startWritesLanguage_data()
{
    QTest::addColumn<QString>("config");
    QTest::addColumn<QString>("system");
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QString>("menu1");

    QTest::newRow("no file, English system") << QString() << "en"
                                             << "en"
                                             << "File";
    QTest::newRow("no file, Russian system") << QString() << "ru"
                                             << "ru"
                                             << "Файл";
    QTest::newRow("ru in the file, English system") << "[Interface]\nLanguage=ru\n"
                                                    << "en"
                                                    << "ru"
                                                    << "Файл";
    QTest::newRow("de in the file") << "[Interface]\nLanguage=de\n"
                                    << "ru"
                                    << "en"
                                    << "File";
}

void TestMainForm::startWritesLanguage()
{
    QFETCH(QString, config);
    QFETCH(QString, system);
    QFETCH(QString, lang);
    QFETCH(QString, menu1);

    TWindowFixture f;
    // Set before Start, because the language is chosen and written to config.ini while the window
    // is being started.
    f.platform.Language = system;
    TMainForm &form = f.Start(config);
    QCOMPARE(form.Lang(), lang);
    // The mnemonic sign is taken out before comparing, so "&File" matches "File". Which letter
    // carries it is the matter of menuBarMnemonics.
    QCOMPARE(f.Find<QMenu>(QStringLiteral("Menu1"))->title().remove(u'&'), menu1);
    QVERIFY2(f.ReadConfig().contains(QStringLiteral("Language=") + lang), qPrintable(f.ReadConfig()));
    // Matters for the row that starts with "de": the unsupported value has to be replaced in the
    // file, not left beside the new one.
    QVERIFY(!f.ReadConfig().contains(QStringLiteral("Language=de")));
}

// Makes the first write of config.ini fail and looks at how far the start got. The window is
// created directly, not through Start, because it needs a path of its own; it still uses the
// fixture's platform, so the error lands in f.platform.Errors.
void TestMainForm::startStopsWhenConfigCannotBeWritten()
{
    TWindowFixture f;
    // A config.ini whose folder is a plain file cannot be written, also by root.
    const QString blocker = f.dir.filePath(QStringLiteral("blocker"));
    // The file only has to exist. With a plain file in the place of a folder, the path
    // blocker/config.ini cannot be created by any user, whereas removed write permission would not
    // stop root.
    QFile file(blocker);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    TMainForm form(f.platform, blocker + QStringLiteral("/config.ini"));
    // The window under test is the local one, so the fixture is left without any. Being declared
    // after f, the local form is also destroyed before it, while f.platform still exists.
    f.form.reset();

    QCOMPARE(f.platform.Errors.size(), 1);
    QVERIFY2(f.platform.Errors.constFirst().contains(QStringLiteral("Unable to write to")),
             qPrintable(f.platform.Errors.constFirst()));
    // The rest of the start-up sequence did not run.
    QCOMPARE(form.Pages().currentWidget()->objectName(), QStringLiteral("About"));
    // The title still has its Russian text although the About page already speaks English, as
    // checked below. The title is set by a later step of the start, which the failed write kept
    // from running.
    QCOMPARE(form.findChild<QLabel *>(QStringLiteral("TitlePanel"))->text(), QStringLiteral("Начало работы"));
    QVERIFY(form.Session().CurDateTime().isEmpty());
    // The language had been set before the write failed.
    QCOMPARE(form.findChild<QLabel *>(QStringLiteral("VersionLabel"))->text(), QStringLiteral("Version 1.0"));
}

// Follows the page stack from a start with one built page through several first uses. findChild by
// page type finds nothing until that page is built, which is how the test tells a reserved place
// from a real page.
void TestMainForm::pagesBuiltOnFirstUse()
{
    TWindowFixture f;
    TMainForm &form = f.Start(QStringLiteral("[Interface]\nLanguage=en\n"));
    // The start screen shows without the pages a session may never visit.
    QCOMPARE(form.Pages().currentIndex(), int(TMainForm::SelectPage));
    QVERIFY(!form.findChild<TOpenFilePage *>());
    QVERIFY(!form.findChild<TListPage *>());
    QVERIFY(!form.findChild<TAddPage *>());
    QVERIFY(!form.findChild<TAboutPage *>());
    QVERIFY(!form.findChild<TNewFilePage *>());
    QVERIFY(!form.findChild<TEditPage *>());
    QVERIFY(!form.findChild<TSystemPage *>());
    QVERIFY(!form.findChild<TSettingPage *>());
    QVERIFY(!form.findChild<TReportPage *>());
    QVERIFY(!form.findChild<TBinPage *>());
    // Eleven places exist from the start: the Select page and the ten types looked up above.
    // Building a page must replace the content of its place without adding one, or the page
    // indexes of TMainForm would shift; the count is checked again after later builds.
    QCOMPARE(form.Pages().count(), 11);
    // Nor once it has been shown and painted: no page is built behind it.
    QSignalSpy painted(&form, &TMainForm::painted);
    form.show();
    // Building might be put off until the window is on the screen, so the count of built pages is
    // taken only after the first paint has been announced.
    QVERIFY(painted.wait());
    QCOMPARE(form.Pages().BuiltPages().size(), 1);

    // The first use builds the page in its place, in the language of the
    // window, and tells so once.
    QSignalSpy built(&form.Pages(), &TPageStack::built);
    // The spy is attached before this first use, so it sees the build. The second trigger of the
    // same item below must find the page ready and leave the count at 1.
    Activate(f, QStringLiteral("Item42"));
    QCOMPARE(form.Pages().currentIndex(), int(TMainForm::AboutPage));
    QCOMPARE(form.Pages().currentWidget()->objectName(), QStringLiteral("About"));
    QCOMPARE(f.Find<QLabel>(QStringLiteral("VersionLabel"))->text(), QStringLiteral("Version 1.0"));
    QCOMPARE(built.count(), 1);
    QCOMPARE(built.constFirst().at(0).toInt(), int(TMainForm::AboutPage));
    Activate(f, QStringLiteral("Item42"));
    QCOMPARE(built.count(), 1);
    // A page asked for by its index and the type it is comes back; by the
    // index of another type, a null, built or not, never a cast to a wrong type.
    QVERIFY(form.Page<TAboutPage>(TMainForm::AboutPage));
    QCOMPARE(form.Page<TEditPage>(TMainForm::AboutPage), nullptr);
    QCOMPARE(form.Pages().Built<TListPage>(TMainForm::AboutPage), nullptr);

    // With nothing open, the new file asks nothing.
    Activate(f, QStringLiteral("Item11"));
    // No reply has been queued, and none is needed: without an open container there is nothing to
    // lose. The rows "nothing open" of newFileQuestion check the same rule with a reply waiting.
    QCOMPARE(f.platform.Questions, QStringList());
    QCOMPARE(form.Pages().currentIndex(), int(TMainForm::NewFilePage));
    QCOMPARE(form.Pages().currentWidget(), form.Pages().Built<QWidget>(TMainForm::NewFilePage));
    QCOMPARE(f.Find<QPushButton>(QStringLiteral("SpeedButton15"))->text(), getCap(QStringLiteral("en"), Cap::SaveFile));
    QCOMPARE(form.Pages().count(), 11);
    QVERIFY(!form.findChild<TEditPage *>());

    // A group page is built alone, on its own first use, from the container
    // as it stands: the root group selected, nothing of the session changed,
    // and the page shown stays as it is.
    QWidget *shown = form.Pages().currentWidget();
    // The id is read before and after the two group pages are built. Each new tree makes its root
    // item current, and that first selection must not be taken for a choice of the user and
    // written to the session.
    QCOMPARE(form.Session().CurGroupId(), 0);
    TListPage *list = f.ListPage();
    // Asking for the list must not build the add page as well, although both show the group tree.
    // The order counts: f.AddPage() below builds it.
    QVERIFY(!form.findChild<TAddPage *>());
    QCOMPARE(list->TreeView1->topLevelItemCount(), 1);
    QCOMPARE(list->TreeView1->currentItem(), list->TreeView1->topLevelItem(0));
    TAddPage *add = f.AddPage();
    QCOMPARE(add->TreeView3->topLevelItemCount(), 1);
    QCOMPARE(add->TreeView3->currentItem(), add->TreeView3->topLevelItem(0));
    QCOMPARE(form.Session().CurGroupId(), 0);
    QCOMPARE(form.Pages().currentWidget(), shown);
    // isVisible() is false for every child of a hidden window, so the page is required to be
    // visible only while the window itself is.
    QVERIFY(shown->isVisible() || !form.isVisible());
    QVERIFY(!list->isVisible());
    // The list and the add page were built after the About and new-file pages, yet each sits at
    // its own index: the place depends on the page, not on the order of building.
    QCOMPARE(form.Pages().indexOf(list), int(TMainForm::ListPage));
    QCOMPARE(form.Pages().indexOf(add), int(TMainForm::AddPage));
    QCOMPARE(form.Pages().count(), 11);
}

// Checks the same controls in two rounds, first as started and then after EnableMenu. Menu entries
// that need a container are hidden until then, whereas the header controls stay in place and are
// only disabled.
void TestMainForm::commandsBeforeContainerIsOpen()
{
    TWindowFixture f;
    TMainForm &form = f.StartShown();

    // A menu in the bar is shown or hidden through its action, which is why Menu1Action and its
    // like are listed and not the menus themselves.
    const QStringList alwaysShown = {QStringLiteral("Item11"),      QStringLiteral("Item12"),
                                     QStringLiteral("Item41"),      QStringLiteral("Item42"),
                                     QStringLiteral("Menu1Action"), QStringLiteral("Menu4Action")};
    const QStringList needContainer = {QStringLiteral("Item13"), QStringLiteral("Item14"),
                                       QStringLiteral("Menu2Action"), QStringLiteral("Menu3Action")};
    const QStringList neverShown = {QStringLiteral("N5"), QStringLiteral("Item34Action")};
    const QStringList headerControls = {QStringLiteral("Image23"),    QStringLiteral("AccListMainButton"),
                                        QStringLiteral("Image24"),    QStringLiteral("NewAccMainButton"),
                                        QStringLiteral("Image25"),    QStringLiteral("SettingMainButton"),
                                        QStringLiteral("Image26"),    QStringLiteral("AboutMainButton"),
                                        QStringLiteral("SetButton1"), QStringLiteral("SetButton2")};

    // Round 0 has to come first, since EnableMenu is called at the start of round 1 and nothing
    // here takes it back. Comparing with "open" checks both directions: hidden or disabled in
    // round 0, shown or enabled in round 1.
    for (int round = 0; round < 2; ++round) {
        const bool open = round == 1;
        if (open)
            form.EnableMenu();
        for (const QString &name : alwaysShown)
            QVERIFY2(f.Find<QAction>(name)->isVisible(), qPrintable(name));
        for (const QString &name : needContainer)
            QVERIFY2(f.Find<QAction>(name)->isVisible() == open, qPrintable(name));
        for (const QString &name : neverShown)
            QVERIFY2(!f.Find<QAction>(name)->isVisible(), qPrintable(name));
        for (const QString &name : headerControls)
            QVERIFY2(f.Find<QWidget>(name)->isEnabled() == open, qPrintable(name));
        QCOMPARE(f.Find<QWidget>(QStringLiteral("HeaderPanel"))->isEnabled(), open);
    }

    // Clicks on a disabled header do nothing.
    TWindowFixture closed;
    // A second window is needed because the first one has its header enabled by now. The clicks go
    // directly to the widgets, and after each one the page and title must still be those of the
    // start screen.
    closed.StartShown();
    for (const QString &name : headerControls) {
        QTest::mouseClick(closed.Find<QWidget>(name), Qt::LeftButton);
        QCOMPARE(closed.Page(), QStringLiteral("Select"));
        QCOMPARE(closed.Title(), Welcome);
    }
}

// One row for each way to change the screen. Several controls lead to the same place, such as a
// header button and the icon beside it, and each has its own row so that a single lost connection
// shows up by name.
void TestMainForm::transitions_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<int>("accountId");
    QTest::addColumn<QString>("page");
    QTest::addColumn<int>("settingPage"); // -1: not the settings screen
    QTest::addColumn<QString>("title");
    QTest::addColumn<bool>("backIcon");
    QTest::addColumn<QString>("notice");

    // Every row starts on the editor in edit mode (back icon shown), but the one
    // that opens the editor: it starts on About (hidden).
    const QString editing = QStringLiteral("Editing account");
    const QString options = QStringLiteral("Setting : Options");
    const QString password = QStringLiteral("Setting : Change password");
    const QString about = QStringLiteral("About program");
    const QString selectGroup = QStringLiteral("New account : Select group");

    QTest::newRow("Item12") << "Item12" << 0 << "OpenFile" << -1 << "Open the container file" << false << "";
    // Item13 saves and does not move: the row expects the editor, its title and its back icon just
    // as they were at the beginning.
    QTest::newRow("Item13") << "Item13" << 0 << "Edit" << -1 << editing << true << "";
    QTest::newRow("Item14") << "Item14" << 0 << "System" << -1 << "Exporting data to text file" << false << "";
    QTest::newRow("Item21") << "Item21" << 0 << "Add" << -1 << selectGroup << false << "";
    // Without a profile the command only gives a notice and the editor, where the row began,
    // stays. Because "Edit" would then prove nothing for the successful case, the row with profile
    // 5 begins on About, so reaching the editor is the work of the command.
    QTest::newRow("Item22 without profile")
        << "Item22" << 0 << "Edit" << -1 << editing << true << "No account selected.";
    QTest::newRow("Item22 with profile") << "Item22" << 5 << "Edit" << -1 << editing << true << "";
    QTest::newRow("Item23") << "Item23" << 0 << "List" << -1 << "" << false << "";
    QTest::newRow("Item31") << "Item31" << 0 << "Setting" << 0 << options << false << "";
    QTest::newRow("Item32") << "Item32" << 0 << "Setting" << 1 << password << false << "";
    QTest::newRow("Item42") << "Item42" << 0 << "About" << -1 << about << false << "";
    QTest::newRow("AccListMainButton") << "AccListMainButton" << 0 << "List" << -1 << "" << false << "";
    QTest::newRow("Image23") << "Image23" << 0 << "List" << -1 << "" << false << "";
    QTest::newRow("NewAccMainButton") << "NewAccMainButton" << 0 << "Add" << -1 << selectGroup << false << "";
    QTest::newRow("Image24") << "Image24" << 0 << "Add" << -1 << selectGroup << false << "";
    QTest::newRow("SettingMainButton") << "SettingMainButton" << 0 << "Setting" << 0 << options << false << "";
    QTest::newRow("Image25") << "Image25" << 0 << "Setting" << 0 << options << false << "";
    QTest::newRow("AboutMainButton") << "AboutMainButton" << 0 << "About" << -1 << about << false << "";
    QTest::newRow("Image26") << "Image26" << 0 << "About" << -1 << about << false << "";
    QTest::newRow("SetButton1") << "SetButton1" << 0 << "Setting" << 0 << options << false << "";
    QTest::newRow("SetButton2") << "SetButton2" << 0 << "Setting" << 1 << password << false << "";
    QTest::newRow("TitleImage") << "TitleImage" << 0 << "List" << -1 << "" << false << "";
}

// Puts the window into a known state that differs from the expected one, runs one control and
// compares everything the user sees. For a row that expects settings page 0, the password sheet is
// preselected, for the others the common one, so a command that forgets to choose its sheet is
// caught.
void TestMainForm::transitions()
{
    QFETCH(QString, control);
    QFETCH(int, accountId);
    QFETCH(QString, page);
    QFETCH(int, settingPage);
    QFETCH(QString, title);
    QFETCH(bool, backIcon);
    QFETCH(QString, notice);

    TWindowFixture f;
    TMainForm &form = f.StartShown();
    form.EnableMenu();
    // The other settings page first, so that the row shows which one it opens.
    form.ShowSet(settingPage == 0 ? TSettingSheet::Password : TSettingSheet::Common);
    // The accountId column has two uses: 0 means no profile is selected, and it also picks the
    // editor as the starting screen. A new row with a profile therefore starts on About.
    const bool startEditing = accountId == 0;
    if (startEditing)
        f.EditPage()->SetEditMode(TEditMode::Edit);
    else
        form.SetAboutMode();
    QCOMPARE(f.BackIconShown(), startEditing);
    form.Session().SetCurAccountId(accountId);
    // The export asks before it shows the passwords; the other commands ask nothing.
    const bool asks = control == u"Item14";
    // The reply must be waiting before the command runs, because the question is asked and
    // answered within Activate. The count of questions below shows that the other commands ask
    // none.
    if (asks)
        f.platform.Replies.enqueue(TScriptedPlatform::TReply::Yes);

    Activate(f, control);

    QCOMPARE(f.Page(), page);
    QCOMPARE(f.Title(), title);
    QCOMPARE(f.BackIconShown(), backIcon);
    QCOMPARE(f.TitleMargin(), backIcon ? 50 : 16);
    if (settingPage >= 0)
        QCOMPARE(f.SettingPage(), settingPage);
    // The whole list is compared, so a second or unexpected notice fails the row as well as a
    // missing one.
    QCOMPARE(f.platform.Notices, notice.isEmpty() ? QStringList() : QStringList{notice});
    QCOMPARE(f.platform.Questions.size(), asks ? 1 : 0);
    QVERIFY(f.platform.Errors.isEmpty());
}

// ShowSet must ignore values that are no sheet. The values are not page indexes: 0 is refused
// here, although the options page has index 0 in transitions_data. Nothing may change on refusal,
// neither the screen, nor the title, nor the sheet chosen before.
void TestMainForm::showSetOtherPage()
{
    TWindowFixture f;
    TMainForm &form = f.Start();
    form.EnableMenu();
    form.ShowSet(TSettingSheet::Password);
    // Moves to the editor after the password sheet was chosen. A refused call then has two things
    // to leave alone: the editor on the screen and index 1 on the settings page behind it.
    f.EditPage()->SetEditMode(TEditMode::Edit);
    for (int page : {0, 3, -1, 100}) {
        form.ShowSet(TSettingSheet(page));
        QCOMPARE(f.Page(), QStringLiteral("Edit"));
        QCOMPARE(f.Title(), QStringLiteral("Editing account"));
        QVERIFY(f.BackIconShown());
        QCOMPARE(f.SettingPage(), 1);
    }
}

// Two entrances lead to the same question: the menu item, tried from the editor, and the button of
// the start screen. Between them the back icon is shown in one case and hidden in the other, so
// "keeps its state" is checked for both values.
void TestMainForm::newFileQuestion_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<bool>("fromEditor");
    QTest::addColumn<bool>("open"); // a container is open
    QTest::addColumn<TReply>("reply");

    QTest::newRow("Item11, Yes") << "Item11" << true << true << TReply::Yes;
    QTest::newRow("Item11, No") << "Item11" << true << true << TReply::No;
    QTest::newRow("Item11, no answer") << "Item11" << true << true << TReply::NoAnswer;
    QTest::newRow("CreateFileButton, Yes") << "CreateFileButton" << false << true << TReply::Yes;
    QTest::newRow("CreateFileButton, No") << "CreateFileButton" << false << true << TReply::No;
    QTest::newRow("CreateFileButton, no answer") << "CreateFileButton" << false << true << TReply::NoAnswer;
    // Nothing to lose: no question, and a No waiting in the script is not taken.
    QTest::newRow("Item11, nothing open") << "Item11" << false << false << TReply::No;
    QTest::newRow("CreateFileButton, nothing open") << "CreateFileButton" << false << false << TReply::No;
}

// Creating a new file drops the open container, so the command asks first, and only Yes may change
// anything. The test takes a picture of page, title, margin, container and typed text, runs the
// command and compares afterwards.
void TestMainForm::newFileQuestion()
{
    QFETCH(QString, control);
    QFETCH(bool, fromEditor);
    QFETCH(bool, open);
    QFETCH(TReply, reply);

    TWindowFixture f;
    TMainForm &form = f.StartShown();
    TSession &state = form.Session();
    if (fromEditor) {
        form.EnableMenu();
        f.EditPage()->SetEditMode(TEditMode::Edit);
    }
    if (!open) {
        f.platform.Replies.enqueue(reply);
        Activate(f, control);
        QVERIFY(f.platform.Questions.isEmpty());
        // The reply is still in the queue, so no question was asked and answered behind the test's
        // back; an empty list of questions alone would not show that.
        QCOMPARE(f.platform.Replies.size(), 1);
        QCOMPARE(f.Page(), QStringLiteral("NewFile"));
        QCOMPARE(f.Title(), QStringLiteral("New container file"));
        return;
    }
    {
        // A container open as far as the commands see it; the screen stays.
        const QSignalBlocker quiet(state);
        TCont cont = state.Cont();
        cont.Group.append(TGroup{2, 1, QStringLiteral("Mail"), QString(), false});
        state.Open(cont, f.dir.filePath(QStringLiteral("Work.kvf")), TSecret(QStringLiteral("secret")),
                   TFileFormat::Strong(MinKdfParams));
    }
    // Text left in the password box of the new-file page. After Yes it must be gone, so that the
    // new file does not begin with an old entry; after any other answer it must still be there.
    f.Find<QLineEdit>(QStringLiteral("Password1"))->setText(QStringLiteral("typed"));
    const QString pageBefore = f.Page();
    const QString titleBefore = f.Title();
    const int marginBefore = f.TitleMargin();
    const TCont contBefore = state.Cont();
    f.platform.Replies.enqueue(reply);

    Activate(f, control);

    // Compared as a whole, including the line end, which is \n\r in this order.
    QCOMPARE(f.platform.Questions,
             QStringList{QStringLiteral("When you create a new file, the current data will be lost.\n\r"
                                        "Do you want to continue creating the container file?")});
    // The back icon and the margin keep their state whatever the answer.
    QCOMPARE(f.BackIconShown(), fromEditor);
    QCOMPARE(f.TitleMargin(), marginBefore);
    // Only Yes goes ahead. A closed question without an answer takes the same branch as No,
    // because losing the container has to be an explicit choice.
    if (reply == TReply::Yes) {
        QCOMPARE(f.Page(), QStringLiteral("NewFile"));
        QCOMPARE(f.Title(), QStringLiteral("New container file"));
        QVERIFY(state.CurrentFile().isEmpty());
        QVERIFY(state.CurrentPassword().IsEmpty());
        // The container had two groups, the root and "Mail". One remaining group, with the root's
        // name, shows that the session was reset to an empty container.
        QCOMPARE(state.Cont().Group.size(), 1);
        QCOMPARE(state.Cont().Group.constFirst().Name, QStringLiteral("All groups"));
        QVERIFY(f.Find<QLineEdit>(QStringLiteral("Password1"))->text().isEmpty());
    } else {
        QCOMPARE(f.Page(), pageBefore);
        QCOMPARE(f.Title(), titleBefore);
        QCOMPARE(state.CurrentFile(), f.dir.filePath(QStringLiteral("Work.kvf")));
        QCOMPARE(state.CurrentPassword().ToString(), QStringLiteral("secret"));
        QCOMPARE(state.Cont(), contBefore);
        QCOMPARE(f.Find<QLineEdit>(QStringLiteral("Password1"))->text(), QStringLiteral("typed"));
    }
}

// Lists objects together with the Qt property that carries their text, so menu titles, captions,
// tooltips and screen-reader names go through one test. A new text to translate needs only a new
// line in the table.
void TestMainForm::setLang_data()
{
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QString>("control");
    QTest::addColumn<QByteArray>("property");
    QTest::addColumn<QString>("expected");

    struct TRow
    {
        // The object name, looked up with findChild over the whole window; a name used twice would
        // find only one of the objects.
        const char *control;
        // The exact name of the Qt property: "title" for a menu, "text" for an action, button or
        // label. An unknown name reads as an empty string.
        const char *property;
        const char *en;
        const char *ru;
    };
    const TRow rows[] = {
        {"Menu1", "title", "&File", "&Файл"},
        {"Item14", "text", "Export", "Экспорт в текстовый файл"},
        {"Menu3", "title", "&Setting", "&Настройки"},
        {"QuitMenuItem", "text", "&Quit", "&Выход"},
        {"Item32", "text", "Change Password", "Смена пароля"},
        {"Item34", "title", "Language", "Язык интерфейса"},
        {"Item41", "text", "FAQ", "Помощь"},
        {"Item42", "text", "About", "О программе"},
        {"AccListMainButton", "text", "My Accounts", "Мои профили"},
        {"SettingMainButton", "text", "Options", "Настройки"},
        {"Image26", "toolTip", "About", "О программе"},
        {"Image23", "toolTip", "My Accounts", "Мои профили"},
        // The button beside the icon carries the name for a screen reader.
        {"Image23", "accessibleName", "", ""},
        {"SetButton2", "text", "Change password", "Смена пароля"},
        {"StaticText4", "text", "Close the program after", "Закрывать программу при отсутствии активности через"},
        {"SpeedButton9", "text", "Apply", "Применить"},
        {"Label9", "text", "New password", "Новый пароль"},
        {"Password22", "accessibleName", "Confirm new password", "Повторите пароль"},
        {"SpeedButton19", "text", "Set Password", "Сменить пароль"},
        {"Label5", "text", "Select container file", "Выберите файл"},
        {"FileNameEdit", "accessibleName", "Select container file", "Выберите файл"},
        {"SpeedButton8", "text", "Choose File", "Выбрать"},
        {"SpeedButton14", "text", "Open File", "Открыть файл"},
        {"VersionLabel", "text", "Version 1.0", "Версия 1.0"},
        {"Label7", "text", "Password", "Пароль"},
        {"Password1", "accessibleName", "Password", "Пароль"},
        {"Password2", "accessibleName", "Confirm password", "Повторите пароль"},
        {"SpeedButton15", "text", "Save File", "Сохранить файл"},
        {"OpenFileButton", "text", "Open the password file", "Открыть файл с паролями"},
        {"CreateFileButton", "text", "Create a password file", "Создать файл с паролями"},
        {"Image8", "toolTip", "Edit account", "Редактировать профиль"},
        {"SpeedButton18", "text", "Create account", "Создать профиль"},
        {"Image28", "toolTip", "Move up", "Переместить вверх"},
        {"EditCap0", "text", "Account name", "Название профиля"},
        {"EditText0", "toolTip", "Profile name", "Название профиля"},
        {"EditCap1", "toolTip", "Field name", "Название поля"},
        {"EditCap15", "toolTip", "Field name", "Название поля"},
        {"EditText1", "toolTip", "Field value", "Значение поля"},
        {"EditText15", "toolTip", "Field value", "Значение поля"},
        {"Image15", "toolTip", "Delete row", "Удалить строку"},
        {"N14", "text", "Move accounts to other group", "Переместить"},
        {"SpeedButton16", "text", "Save As Text", "Сохранить как текст"},
        {"CompatibleCheck", "text", "Compatible with older versions (weaker protection)",
         "Совместимость со старыми версиями (слабая защита)"},
        {"StrongCheck", "text", "Use strong protection", "Использовать сильную защиту"},
        {"FormatNotice", "text",
         "This file uses the older, weaker protection. To convert it, set a new password in "
         "\u201cSetting \u2192 Change Password\u201d with \u201cUse strong protection\u201d checked.",
         "Этот файл защищён по-старому, слабее. Чтобы перевести его на сильную защиту, задайте новый пароль в "
         "«Настройки → Смена пароля» с отметкой «Использовать сильную защиту»."},
    };
    for (const char *lang : {"en", "ru"}) {
        for (const TRow &row : rows) {
            // The language, control and property together make the row name unique, as in "ru
            // Image23 toolTip". The comparison with a QByteArrayView compares characters;
            // comparing two const char pointers would compare addresses. The texts need fromUtf8
            // because of the Russian column.
            QTest::addRow("%s %s %s", lang, row.control, row.property)
                << QString::fromLatin1(lang) << QString::fromLatin1(row.control) << QByteArray(row.property)
                << QString::fromUtf8(lang == QByteArrayView("en") ? row.en : row.ru);
        }
    }
}

void TestMainForm::setLang()
{
    QFETCH(QString, lang);
    QFETCH(QString, control);
    QFETCH(QByteArray, property);
    QFETCH(QString, expected);

    // Started in the other language, then switched: every text is replaced,
    // on the pages built before the switch and on those built after it.
    for (const bool builtBefore : {true, false}) {
        TWindowFixture f;
        // Starting in the other language makes every text that the switch misses visible, as it
        // keeps the wrong wording. Started in the target language, the test would pass without
        // SetLang doing anything.
        const QString other = lang == u"en" ? QStringLiteral("ru") : QStringLiteral("en");
        TMainForm &form = f.Start(QStringLiteral("[Interface]\nLanguage=") + other + u'\n');
        if (builtBefore)
            form.BuildAllPages();
        form.SetLang(lang);
        QCOMPARE(form.Lang(), lang);
        // In the pass with builtBefore false the pages come into being only here and must take the
        // new language as they are built. In the other pass they exist already and were reworded
        // by SetLang.
        form.BuildAllPages();
        QObject *object = form.findChild<QObject *>(control);
        QVERIFY2(object, qPrintable(control));
        QCOMPARE(object->property(property.constData()).toString(), expected);
    }
}

// The standard Yes button and the file dialog's Open button as Qt words them now.
QStringList QtTexts()
{
    // The box and the dialog are created on each call, so their buttons take their wording from
    // the translations installed at that moment. Neither is ever shown.
    QMessageBox box;
    box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
    QFileDialog dialog;
    // A native dialog gets its button text from the desktop, not from Qt's translations, and would
    // tell nothing about the program's language.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    return {box.button(QMessageBox::Yes)->text(), dialog.labelText(QFileDialog::Accept)};
}

// Qt's own texts come from translators installed in the application, not in a window. The test
// checks that a switch to English takes the Russian one out again, that it can return, and that it
// does not outlive the window.
void TestMainForm::qtTextsFollowLanguage()
{
    const QStringList english{QStringLiteral("&Yes"), QStringLiteral("&Open")};
    const QStringList russian{QStringLiteral("&Да"), QStringLiteral("&Открыть")};
    QCOMPARE(QtTexts(), english);
    {
        // The inner scope matters: the fixture and its window are destroyed at its end, before the
        // last comparison looks at what they left behind in the application.
        TWindowFixture f;
        TMainForm &form = f.Start(QStringLiteral("[Interface]\nLanguage=ru\n"));
        QCOMPARE(QtTexts(), russian);
        form.SetLang(QStringLiteral("en"));
        QCOMPARE(QtTexts(), english);
        form.SetLang(QStringLiteral("ru"));
        QCOMPARE(QtTexts(), russian);
    }
    // The window takes Qt's Russian with it when it goes.
    QCOMPARE(QtTexts(), english);
}

// The same steps run with a config.ini that can be written and with one that cannot, as the
// options must be stored and put into force together or not at all.
void TestMainForm::applyOptions_data()
{
    QTest::addColumn<bool>("writable");
    QTest::newRow("written") << true;
    QTest::newRow("config.ini cannot be written") << false;
}

// Ticks two options, presses Apply and compares the window, the tree and the file. With a failing
// write the old options have to stay in force, and the user gets an error in place of the notice.
void TestMainForm::applyOptions()
{
    QFETCH(bool, writable);

    TWindowFixture f;
    TMainForm &form = f.StartShown(QStringLiteral("[Setting]\n2=0\n5=0\n"));
    form.SetSettingMode();
    QVERIFY(!form.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    // Set5 works in the opposite sense to the tree's property: with 5=0 the tree expands one
    // branch at a time, and ticking the box turns SingleExpand off.
    QVERIFY(f.ListPage()->TreeView1->SingleExpand());
    const QString configBefore = f.ReadConfig();
    if (!writable) {
        // A folder where the file goes: no write replaces it, also not by root.
        QVERIFY(QFile::remove(f.ConfigPath()));
        QVERIFY(QDir().mkdir(f.ConfigPath()));
    }

    // Stay on top and the always expanded tree ticked, then Apply.
    for (const char *name : {"Set2", "Set5"}) {
        auto *box = f.Find<QCheckBox>(QLatin1StringView(name));
        QVERIFY(box && box->isVisible());
        // The click goes to the left end of the box, where the indicator is. The centre of a wide
        // check box may lie to the right of its text, where a click does not toggle it.
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
        QVERIFY(box->isChecked());
    }
    // Nothing is applied before Apply.
    QVERIFY(!form.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    QTest::mouseClick(f.Find<QPushButton>(QStringLiteral("SpeedButton9")), Qt::LeftButton);

    // The expected flag equals "writable": after a failed write the window must not stay on top,
    // or it would behave differently now than after the next start.
    QCOMPARE(form.windowFlags().testFlag(Qt::WindowStaysOnTopHint), writable);
    QCOMPARE(f.ListPage()->TreeView1->SingleExpand(), !writable);
    if (writable) {
        QCOMPARE(f.platform.Notices, QStringList{QStringLiteral("The program settings have been saved.")});
        QVERIFY(f.platform.Errors.isEmpty());
        // Changing the window flags makes Qt hide a window, so it has to be shown again after the
        // change. Without that the window would vanish on Apply.
        QVERIFY(form.isVisible());
        QVERIFY2(f.ReadConfig() != configBefore, qPrintable(f.ReadConfig()));
    } else {
        QVERIFY(f.platform.Notices.isEmpty());
        QCOMPARE(f.platform.Errors.size(), 1);
        QVERIFY2(f.platform.Errors.constFirst().startsWith(QStringLiteral("Unable to write to ")),
                 qPrintable(f.platform.Errors.constFirst()));
    }
}

// Each row changes one control and names the place where the change must show at once. The numbers
// follow from the first values: 5 minutes raised by one give 6 × 60 = 360 seconds, lowered by one
// 4 × 60 = 240, and 8 characters become 9.
void TestMainForm::optionActsBeforeApply_data()
{
    QTest::addColumn<QString>("control"); // clicked on the options page; "name=text" types into a box
    QTest::addColumn<QString>("effect");  // where the change shows
    QTest::addColumn<QString>("expected");

    // The options of a first start: Set3 ticked with Login;Password, Set4
    // with 5 minutes, Set6 ticked, passwords of 8 letters and digits, one
    // backup copy.
    QTest::newRow("Set3 unticked") << "Set3" << "new profile" << "";
    QTest::newRow("Set3Edit1 typed") << "Set3Edit1=Name;PIN" << "new profile" << "Name;PIN";
    QTest::newRow("Set4 unticked") << "Set4" << "idle limit" << "none";
    QTest::newRow("Set4Edit1 up") << "Image11" << "idle limit" << "360";
    QTest::newRow("Set4Edit1 down") << "Image31" << "idle limit" << "240";
    QTest::newRow("Set6 unticked") << "Set6" << "note row" << "hidden";
    QTest::newRow("Set7Edit1 up") << "Image37" << "generated" << "9 plain";
    QTest::newRow("Set7Check1 ticked") << "Set7Check1" << "generated" << "8 special";
    QTest::newRow("Set8Edit1 down to none") << "Set8Down" << "backup" << "none";
}

// Changes an option without Apply, then goes to the place where the option works and turns what it
// finds into a short text to compare with the row. The file is compared right after the change and
// again at the end, since the use of an option must not store it either.
void TestMainForm::optionActsBeforeApply()
{
    QFETCH(QString, control);
    QFETCH(QString, effect);
    QFETCH(QString, expected);

    TWindowFixture f;
    TMainForm &form = f.StartActive(QStringLiteral("[Setting]\n2=0\n"));
    TCont cont;
    ClearCont(cont, QStringLiteral("All groups"));
    // One profile serves several effects: its note gives the note row something to show, and its
    // field gives the generator a value to replace. Rows that do not need it simply leave it
    // alone.
    cont.Account.append(TAccount{1, 0, QStringLiteral("Mail"), QStringLiteral("a note\r\n")});
    cont.AccountData.append(TAccountData{1, 1, QStringLiteral("Password"), QStringLiteral("old")});
    // The container goes through a real file, because the backup row saves it and then looks for
    // the copy beside that file.
    f.LoadCont(f.WriteVault(cont));
    // Taken after the container is loaded, so that anything written to config.ini during the
    // opening is already part of the comparison.
    const QString configBefore = f.ReadConfig();

    // The change on the options page, without Apply.
    form.SetSettingMode();
    // Splits at the first equals sign: "Set3Edit1=Name;PIN" gives the box Set3Edit1 and the text
    // Name;PIN. Names without the sign are tried as a check box next, and whatever is left, such
    // as the up and down controls, is clicked at its centre.
    if (control.contains(u'=')) {
        auto *box = f.Find<QLineEdit>(control.section(u'=', 0, 0));
        box->clear();
        QTest::keyClicks(box, control.section(u'=', 1));
    } else if (auto *check = f.Find<QCheckBox>(control)) {
        QTest::mouseClick(check, Qt::LeftButton, {}, QPoint(6, check->height() / 2));
    } else {
        Activate(f, control);
    }
    QCOMPARE(f.ReadConfig(), configBefore);

    QString shown;
    if (effect == u"new profile") {
        // Goes the way of the user, from the choice of the group to the button that creates the
        // profile, because the captions are put into the form on that way. Joined with semicolons
        // they have the same form as the option itself; with Set3 unticked no row is made and the
        // text is empty.
        TAddPage *add = f.AddPage();
        add->ShowSelectGroup();
        QTest::mouseClick(add->SpeedButton18, Qt::LeftButton);
        const TAccountForm page = f.EditPage()->Form()->ReadForm();
        QStringList captions;
        for (const TFieldRow &row : page.Rows)
            captions << row.Caption;
        shown = captions.join(u';');
    } else if (effect == u"idle limit") {
        // The scripted clock stands at 0: the limit is the moment the timer waits for.
        const std::optional<int64_t> wakeAt = form.Watch()->WakeAt();
        // WakeAt is in milliseconds, so 360000 becomes "360". Without a value the watch waits for
        // nothing, which is what unticking Set4 must bring about.
        shown = wakeAt ? QString::number(*wakeAt / 1000) : QStringLiteral("none");
    } else if (effect == u"note row") {
        // The profile selected here has a note, so a hidden row is the result of the option and
        // not of an empty note.
        form.Session().SetCurAccountId(1);
        f.EditPage()->SetEditMode(TEditMode::Edit);
        shown = f.EditPage()->RowShown(TEditPage::NoteRow) ? QStringLiteral("shown") : QStringLiteral("hidden");
    } else if (effect == u"generated") {
        form.Session().SetCurAccountId(1);
        TEditPage *edit = f.EditPage();
        edit->SetEditMode(TEditMode::Edit);
        // Row 1 is the first field of the profile, with the value "old"; row 0 belongs to the
        // profile's name.
        QLineEdit *value = edit->Row(1)->EditText;
        // Twenty passwords: a special character shows in one of them unless
        // the alphabet has none.
        const QString plain = QString::fromUtf16(Sym1);
        bool special = false;
        qsizetype length = 0;
        for (int i = 0; i < 20; ++i) {
            // The generator writes into the row that has the focus, and the click on its button
            // must find row 1 there. The focus may arrive only through the event loop, hence the
            // repeated comparison.
            value->setFocus();
            QTRY_COMPARE(edit->GetRowFocusId(), 1);
            // One Yes is queued for each pass, because the field always has a value that is about
            // to be replaced: "old" at first, then the password of the pass before.
            f.platform.Replies.enqueue(TReply::Yes);
            QTest::mouseClick(edit->Image6, Qt::LeftButton);
            length = value->text().size();
            for (const QChar c : value->text())
                special = special || !plain.contains(c);
        }
        // Gives texts such as "9 plain" or "8 special". The length is that of the last password,
        // while a special character in any of the twenty is enough.
        shown = QString::number(length) + (special ? QStringLiteral(" special") : QStringLiteral(" plain"));
    } else if (effect == u"backup") {
        // Saving over the existing vault is the moment when a backup copy would be made. With the
        // number of copies lowered from 1 to 0, no .bak file may appear.
        f.Activate(QStringLiteral("Item13"));
        shown = QFile::exists(f.VaultPath() + QStringLiteral(".bak")) ? QStringLiteral("kept") : QStringLiteral("none");
    }
    QCOMPARE(shown, expected);
    QVERIFY(f.platform.Errors.isEmpty());
    // Still not stored.
    QCOMPARE(f.ReadConfig(), configBefore);
}

void TestMainForm::inputFields_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("hidden");
    QTest::addColumn<bool>("readOnly");

    QTest::newRow("Password") << "Password" << true << false;
    QTest::newRow("Password1") << "Password1" << true << false;
    QTest::newRow("Password2") << "Password2" << true << false;
    QTest::newRow("Password21") << "Password21" << true << false;
    QTest::newRow("Password22") << "Password22" << true << false;
    QTest::newRow("FileNameEdit") << "FileNameEdit" << false << true;
}

// Checks each box in three ways: as the user sees it, as a screen reader announces it, and by how
// much text it takes. The only read-only one is filled from config.ini, as nothing can be typed
// into it.
void TestMainForm::inputFields()
{
    QFETCH(QString, name);
    QFETCH(bool, hidden);
    QFETCH(bool, readOnly);

    // Longer than the 64 characters of a master password or of the file name
    // box: a pasted password or a chosen file is never cut silently.
    const QString longName = QString(96, u'f') + QStringLiteral(".kvf");
    TWindowFixture f;
    // The name has 96 + 4 = 100 characters. Every page is built because the boxes are spread over
    // several of them and the start screen contains none.
    f.Start(QStringLiteral("[Path]\nFileName=/tmp/") + longName + u'\n').BuildAllPages();
    auto *edit = f.Find<QLineEdit>(name);
    QVERIFY(edit);
    QCOMPARE(edit->echoMode() == QLineEdit::Password, hidden);
    QCOMPARE(edit->isReadOnly(), readOnly);
    // A box that takes no input looks unlike one that does, and says so to a
    // screen reader.
    const QColor input = f.Find<QLineEdit>(QStringLiteral("Password"))->palette().color(QPalette::Base);
    QCOMPARE(edit->palette().color(QPalette::Base) != input, readOnly);
    // The interface belongs to Qt's accessibility cache, so the test must not delete it.
    QAccessibleInterface *reader = QAccessible::queryAccessibleInterface(edit);
    QVERIFY(reader);
    // The state flags are bit-fields of an integer type; the conversion to bool lets QCOMPARE
    // compare them with the column.
    QCOMPARE(bool(reader->state().readOnly), readOnly);
    QCOMPARE(bool(reader->state().editable), !readOnly);
    if (readOnly) {
        QVERIFY(reader->textInterface());
        // Marking the box as read-only must not hide its content: a screen reader has to get the
        // complete file name, the same text as on the screen.
        QCOMPARE(reader->textInterface()->text(0, reader->textInterface()->characterCount()), edit->text());
    }
    if (readOnly) {
        QCOMPARE(edit->text(), longName);
    } else {
        const QString pasted(100, u'p');
        // insert() obeys the length limit of the box, as pasting does. With a limit of 64 only 64
        // of the 100 characters would arrive and the comparison would fail.
        edit->insert(pasted);
        QCOMPARE(edit->text(), pasted);
    }
}

void TestMainForm::helpCommand_data()
{
    QTest::addColumn<QString>("lang");
    QTest::newRow("en") << "en";
    QTest::newRow("ru") << "ru";
}

// Starts with the window staying on top, so that the command has something to switch off, and on
// the About page, so that an unwanted change of screen would show.
void TestMainForm::helpCommand()
{
    QFETCH(QString, lang);

    TWindowFixture f;
    TMainForm &form = f.Start(QStringLiteral("[Setting]\n2=1\n[Interface]\nLanguage=") + lang + u'\n');
    QVERIFY(form.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    form.SetAboutMode();

    Trigger(f.Find<QAction>(QStringLiteral("Item41")));

    // The page of the interface language, from the source tree in a build tree.
    QCOMPARE(f.platform.Notices, QStringList{});
    QCOMPARE(f.platform.OpenedUrls.size(), 1);
    // The address is only recorded by the scripted platform, so no browser starts. It is turned
    // back into a local path below to prove that the page really exists.
    const QUrl url(f.platform.OpenedUrls.constFirst());
    QCOMPARE(url.scheme(), QStringLiteral("file"));
    QFile page(url.toLocalFile());
    QCOMPARE(QFileInfo(page).fileName(), QStringLiteral("help_") + lang + QStringLiteral(".html"));
    QVERIFY(page.open(QIODevice::ReadOnly));
    // The name alone would not reveal a page with the wrong content, so the language declared in
    // the HTML is checked too.
    QVERIFY(page.readAll().contains("<html lang=\"" + lang.toLatin1() + '"'));
    // The browser may come in front: the window no longer stays on top.
    QVERIFY(!form.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    QCOMPARE(f.Page(), QStringLiteral("About"));
}

void TestMainForm::aboutLicence_data()
{
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QString>("licence");
    QTest::newRow("en") << "en"
                        << "GNU General Public License as published by the Free Software Foundation, either "
                           "version 3";
    QTest::newRow("ru") << "ru"
                        << "Стандартной общественной лицензии GNU (GNU GPL) версии 3";
}

// Checks the wording in both languages and, at the smallest window, the space it gets. Both
// languages are needed for the second part as well, since texts of different length wrap into
// different numbers of lines.
void TestMainForm::aboutLicence()
{
    QFETCH(QString, lang);
    QFETCH(QString, licence);

    TWindowFixture f;
    TMainForm &form = f.StartShown(QStringLiteral("[Interface]\nLanguage=") + lang + u'\n');
    form.resize(form.minimumSize());
    form.SetAboutMode();
    // Lets pending events run, so that the layout has settled after the resize and the change of
    // page. Positions read earlier could still be the old ones.
    QTest::qWait(0);

    const auto *label = f.Find<QLabel>(QStringLiteral("LicenceLabel"));
    QVERIFY(label && label->isVisible());
    QVERIFY2(label->text().contains(licence), qPrintable(label->text()));
    // Below the picture, and the whole text fits on the page at the smallest window.
    QVERIFY(label->y() > f.Find<QLabel>(QStringLiteral("AboutImage"))->geometry().bottom());
    // A wrapped text needs more height the narrower the label is. heightForWidth tells the height
    // for the present width, and a smaller label would cut off the last lines.
    QVERIFY(label->height() >= label->heightForWidth(label->width()));
    // QRect::bottom() is the last row of pixels inside the rectangle, so it has to be less than
    // the height: on a page 400 high the label may reach row 399. The message gives both numbers.
    QVERIFY2(
        label->geometry().bottom() < label->parentWidget()->height(),
        qPrintable(QStringLiteral("%1 of %2").arg(label->geometry().bottom()).arg(label->parentWidget()->height())));
}

// Tests the hover colour of both start buttons twice, first with events sent straight to the panel
// and then with a moving pointer. The first part shows that the panel reacts, the second that the
// events really reach it.
void TestMainForm::selectPanelsHover()
{
    const QColor normal(0xDE, 0xDE, 0xDE);
    const QColor hover(0xCD, 0xCD, 0xCD);
    TWindowFixture f;
    f.StartShown();
    // The colour is read from the Button role of the palette, so the hover effect has to be made
    // there; one painted by other means would not be seen by this test.
    auto colour = [](QWidget *w) { return w->palette().color(QPalette::Button); };

    for (const QString &name : {QStringLiteral("OpenFileButton"), QStringLiteral("CreateFileButton")}) {
        auto *panel = f.Find<QPushButton>(name);
        QVERIFY(panel);
        QCOMPARE(panel->size(), QSize(400, 50));
        QCOMPARE(colour(panel), normal);

        QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), panel->mapToGlobal(QPointF(5, 5)));
        QApplication::sendEvent(panel, &enter);
        QCOMPARE(colour(panel), hover);
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(panel, &leave);
        QCOMPARE(colour(panel), normal);

        // The pointer moving onto the panel and away again.
        QTest::mouseMove(panel, QPoint(200, 25));
        QTRY_COMPARE(colour(panel), hover);
        // A point inside the window of 800 by 553 but away from the panel, so the pointer leaves
        // it without leaving the window.
        QTest::mouseMove(f.form.get(), QPoint(700, 500));
        QTRY_COMPARE(colour(panel), normal);
    }
}

// Only a file together with a password makes an open container. The two half cases guard against
// writing a file without a password and against saving to an empty path. The ways of ending are
// mixed in, since each of them must pass through the same saving.
void TestMainForm::closeSavesOnlyAnOpenContainer_data()
{
    QTest::addColumn<bool>("withFile");
    QTest::addColumn<bool>("withPassword");
    QTest::addColumn<QString>("how"); // the window's close, File -> Quit, or its keys

    QTest::newRow("nothing open") << false << false << "close";
    QTest::newRow("last path, no password") << true << false << "close";
    QTest::newRow("password, no file") << false << true << "close";
    QTest::newRow("container open") << true << true << "close";
    QTest::newRow("nothing open, Ctrl+Q") << false << false << "Ctrl+Q";
    QTest::newRow("last path, no password, Quit") << true << false << "QuitMenuItem";
    QTest::newRow("container open, Quit") << true << true << "QuitMenuItem";
    QTest::newRow("container open, Ctrl+Q") << true << true << "Ctrl+Q";
}

// The vault file is never created by the test itself, so whether it exists after the end tells
// directly whether the program saved.
void TestMainForm::closeSavesOnlyAnOpenContainer()
{
    QFETCH(bool, withFile);
    QFETCH(bool, withPassword);
    QFETCH(QString, how);

    TWindowFixture f;
    const QString path = f.dir.filePath(QStringLiteral("Vault.kvf"));
    TMainForm &form = f.StartActive(QStringLiteral("[Path]\nFileName=") + (withFile ? path : QString()) + u'\n');
    TSession &state = form.Session();
    // The last path is only offered for opening; it is no open container.
    QCOMPARE(f.OpenFilePage()->PendingFile(), withFile ? path : QString());
    QVERIFY(state.CurrentFile().isEmpty());
    TCont cont = state.Cont();
    cont.Group.append(TGroup{2, 1, QStringLiteral("Mail"), QString(), false});
    {
        // As far as the closing save sees it.
        const QSignalBlocker quiet(state);
        // Open is used whenever there is a password, with an empty path if the row has no file.
        // Otherwise the container is only put into the session, with neither file nor password, so
        // that closing finds data it must not save.
        if (withPassword) // with the file as a successful open leaves it, or none
            state.Open(cont, withFile ? path : QString(), TSecret(QStringLiteral("secret7")),
                       TFileFormat::Strong(MinKdfParams));
        else
            state.Vault().Adopt(cont);
    }

    if (how == u"close") {
        // close() returns true only if the window accepted the closing. The other two ways give no
        // such answer, so the test looks at whether the window is gone.
        QVERIFY(form.close());
    } else if (how == u"Ctrl+Q") {
        QTest::keyClick(&form, Qt::Key_Q, Qt::ControlModifier);
        QVERIFY(!form.isVisible());
    } else {
        Activate(f, how);
        QVERIFY(!form.isVisible());
    }

    QCOMPARE(QFile::exists(path), withFile && withPassword);
    if (withFile && withPassword) {
        TCont read;
        // Reading the file back with the same password shows that the saving was complete. The
        // added group must be in it, and the file carries the time held by the session.
        QVERIFY(LoadFile(read, TSecret(QStringLiteral("secret7")), path));
        QCOMPARE(read.Group, state.Cont().Group);
        QCOMPARE(read.DateTime, state.CurDateTime());
    }
    QVERIFY(f.platform.Errors.isEmpty());
}

void TestMainForm::menuBarMnemonics_data()
{
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QStringList>("texts"); // the menus of the bar as the tables word them

    QTest::newRow("en") << "en" << QStringList{"File", "Accounts", "Setting", "Help"};
    QTest::newRow("ru") << "ru" << QStringList{"Файл", "Профили", "Настройки", "Справка"};
}

void TestMainForm::menuBarMnemonics()
{
    QFETCH(QString, lang);
    QFETCH(QStringList, texts);

    // Each menu of the bar opens with Alt and a letter no other menu of the
    // bar takes; the text shown is the table's.
    TWindowFixture f;
    TMainForm &form = f.StartShown(QStringLiteral("[Interface]\nLanguage=") + lang + u'\n');
    // Without this call the menus that need a container are hidden, and a user could not reach
    // them with Alt.
    form.EnableMenu();
    QStringList shown;
    QString letters;
    for (QAction *menu : form.menuBar()->actions()) {
        const QString text = menu->text();
        // Exactly one mnemonic sign is allowed; a second would leave it open which letter is
        // meant.
        QCOMPARE(text.count(u'&'), 1);
        const qsizetype at = text.indexOf(u'&');
        // The bounds are checked before the letter is read, as the sign could be the last
        // character and have nothing after it.
        QVERIFY2(at + 1 < text.size() && text[at + 1].isLetterOrNumber(), qPrintable(text));
        // Alt does not tell capital from small letters, so "F" and "f" count as the same. For
        // "&File" the letter is f and the text shown is "File".
        const QChar letter = text[at + 1].toLower();
        QVERIFY2(!letters.contains(letter), qPrintable(text));
        letters += letter;
        // remove() changes the string it is called on, so it works on a copy.
        shown << QString(text).remove(u'&');
    }
    QCOMPARE(shown, texts);
}

// An error raised while a command runs must reach the user as a message and leave the program
// usable. The command is a save into a folder that does not exist; afterwards the page is
// unchanged and another button still works.
void TestMainForm::errorOfAHandlerIsShown()
{
    TWindowFixture f;
    TMainForm &form = f.StartShown();
    form.EnableMenu();
    form.SetAboutMode();
    // The folder "gone" is never created, so writing the vault there fails for any user.
    const QString missingFolder = f.dir.filePath(QStringLiteral("gone/Vault.kvf"));
    {
        const QSignalBlocker quiet(form.Session());
        form.Session().Open(form.Session().Cont(), missingFolder, TSecret(QStringLiteral("secret7")),
                            TFileFormat::Strong(MinKdfParams));
    }

    Trigger(f.Find<QAction>(QStringLiteral("Item13")));

    QCOMPARE(f.platform.Errors.size(), 1);
    QVERIFY2(f.platform.Errors.constFirst().contains(missingFolder), qPrintable(f.platform.Errors.constFirst()));
    QCOMPARE(f.Page(), QStringLiteral("About"));
    // The program goes on.
    Activate(f, QStringLiteral("SettingMainButton"));
    QCOMPARE(f.Page(), QStringLiteral("Setting"));
}

// Checks the smallest size and how the header behaves when the window grows: the left controls
// stay at their place, while the About pair moves with the right edge.
void TestMainForm::windowGeometry()
{
    TWindowFixture f;
    TMainForm &form = f.StartShown();
    QCOMPARE(form.minimumSize(), QSize(800, 553));
    QCOMPARE(form.size(), QSize(800, 553));
    // A request below the minimum is raised to it by Qt, so the size does not change.
    form.resize(500, 300);
    QCOMPARE(form.size(), QSize(800, 553));

    // The About pair keeps its distance from the right edge.
    auto *about = f.Find<QWidget>(QStringLiteral("AboutMainButton"));
    auto *header = f.Find<QWidget>(QStringLiteral("HeaderPanel"));
    QCOMPARE(header->height(), 56);
    QCOMPARE(f.Find<QWidget>(QStringLiteral("Panel2"))->height(), 32);
    // Measured at the smallest width and compared after widening. The comparison is repeated for a
    // while, since the layout may follow the resize only through the event loop.
    const int distance = header->width() - about->x();
    form.resize(1100, 700);
    QTRY_COMPARE(header->width() - about->x(), distance);
    QCOMPARE(f.Find<QWidget>(QStringLiteral("Image26"))->x(), about->x() - 29);
    QCOMPARE(f.Find<QWidget>(QStringLiteral("AccListMainButton"))->x(), 45);
}

void TestMainForm::timers()
{
    // A window left alone with the activity watch on, where the desktop
    // reports device movement: one single-shot timer, for the moment the idle
    // limit passes, and nothing else that could wake the program.
    TWindowFixture f;
    // The sense is handed to the platform before the window starts, so that the activity watch
    // finds it there and need not sample the pointer by a timer of its own.
    TScriptedSense sense(f.platform.Pointer);
    f.platform.Sense = &sense;
    TMainForm &form = f.StartShown(QStringLiteral("[Setting]\n4=1\n4_1=3\n"));
    // Gives the first paint and any short work of the start time to finish, so that only timers
    // that stay are counted.
    QTest::qWait(50);
    QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance();
    QStringList running;
    // The dispatcher lists timers by owner, so every object below the window is asked, and the
    // window and the application as well. Timers started with startTimer are found this way too,
    // not only QTimer objects.
    QList<QObject *> objects = form.findChildren<QObject *>();
    objects << &form << qApp;
    for (QObject *object : objects) {
        for (const QAbstractEventDispatcher::TimerInfo &timer : dispatcher->registeredTimers(object))
            running << QStringLiteral("%1 %2 ms").arg(object->objectName()).arg(timer.interval);
    }
    // Three minutes are 3 × 60 × 1000 = 180000 ms. The owner's name is part of the text, so a
    // failure shows who started an extra timer.
    QCOMPARE(running, QStringList{QStringLiteral("Timer5 180000 ms")});
    QVERIFY(form.findChild<QTimer *>(QStringLiteral("Timer5"))->isSingleShot());
    QVERIFY(sense.armed);

    // The blink of the move mode runs only in the move mode.
    auto *timer3 = form.findChild<QTimer *>(QStringLiteral("Timer3"));
    QVERIFY(timer3 && !timer3->isActive());
    QCOMPARE(timer3->interval(), 300);
    auto *label = f.Find<QLabel>(QStringLiteral("GroupLabel"));
    QVERIFY(label);
    // The list page is not on the screen here, so isVisible() would be false throughout.
    // isHidden() tells only whether the label itself was hidden, and that is what the blinking
    // changes.
    const bool hidden = label->isHidden();
    f.ListPage()->Timer3Timer();
    QCOMPARE(label->isHidden(), !hidden);
    f.ListPage()->Timer3Timer();
    QCOMPARE(label->isHidden(), hidden);
}

// The action comes at second 50 of a limit of 60. Pointer movement and typing start the time
// again, so the end comes at 50 + 60 = 110.
void TestMainForm::activityWatchEndsProgram_data()
{
    QTest::addColumn<QString>("config");
    QTest::addColumn<QString>("action"); // done after 50 seconds
    QTest::addColumn<int>("quitAt");     // second that asks to quit, -1: none within 200

    const QString oneMinute = QStringLiteral("[Setting]\n4=1\n4_1=1\n");
    QTest::newRow("1 minute") << oneMinute << "" << 60;
    QTest::newRow("pointer moved") << oneMinute << "move" << 110;
    QTest::newRow("typing") << oneMinute << "type" << 110;
    QTest::newRow("2 minutes") << "[Setting]\n4=1\n4_1=2\n"
                               << "" << 120;
    // Raising the limit moves the end but is no activity: 3 minutes count from the start and give
    // 180, not 50 + 180.
    QTest::newRow("minutes raised on the page") << oneMinute << "raise" << 180;
    QTest::newRow("unticked on the page") << oneMinute << "untick" << -1;
    QTest::newRow("option off") << "[Setting]\n4=0\n4_1=1\n"
                                << "" << -1;
}

// Runs up to 200 seconds on the scripted clock, one second a step, and notes the first second in
// which the program asks to quit. The small steps make that second exact.
void TestMainForm::activityWatchEndsProgram()
{
    QFETCH(QString, config);
    QFETCH(QString, action);
    QFETCH(int, quitAt);

    TWindowFixture f;
    TMainForm &form = f.Start(config);
    // The options page stands, as in a window that has been painted.
    form.BuildAllPages();
    TActivityWatch *watch = form.Watch();
    QVERIFY(watch);
    int quitSecond = -1;
    for (int second = 1; second <= 200 && quitSecond < 0; ++second) {
        RunClock(*watch, f.platform.Monotonic, 1000);
        if (f.platform.QuitRequests > 0)
            quitSecond = second;
        // The action follows the clock step of second 50, so the idle time begins again exactly
        // there.
        if (second != 50)
            continue;
        if (action == u"move") {
            f.platform.Pointer += QPoint(3, 1);
            // The watch notices movement by comparing positions, so the new one is sampled at
            // once; left to a later sample, the time would start again later than second 50.
            watch->SamplePointer();
        } else if (action == u"type") {
            // Keys in the editor keep the program open; no pointer moves.
            for (const char c : {'a', 'b', 'c'})
                QTest::keyClick(&form, c);
        } else if (action == u"raise") {
            // Sets the text of the box without key events, so the typing itself does not count as
            // activity. The new limit has to work from the options page without Apply.
            f.Find<QLineEdit>(QStringLiteral("Set4Edit1"))->setText(QStringLiteral("3"));
        } else if (action == u"untick") {
            f.Find<QCheckBox>(QStringLiteral("Set4"))->setChecked(false);
        }
    }
    QCOMPARE(quitSecond, quitAt);
}

// QTEST_MAIN creates the application object before any test runs. The moc file is included after
// it because a class with Q_OBJECT defined in a source file needs its generated code compiled in
// the same place, after the class.
QTEST_MAIN(TestMainForm)
#include "tst_gui_mainform.moc"
