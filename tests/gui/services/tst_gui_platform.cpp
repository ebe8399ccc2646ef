// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/services/DesktopPlatform.h"
#include "gui/services/HelpPages.h"
#include "gui/services/Platform.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QMimeData>
#include <QPointer>
#include <QTemporaryDir>
#include <QFont>
#include <QFontMetrics>
#include <QTest>
#include <QTimer>
#include <QUrl>

namespace {

// What happens to the message box once it is up.
enum class TBoxAction { ClickYes, ClickNo, ClickSave, ClickDiscard, ClickCancel, Escape, CloseBox, ProgramQuits };

// Filled by the callback in ActOnBox while the box is still up, because the box is gone once the
// modal call returns. The test reads these values afterwards, so the instance must outlive that
// modal call: the callback holds it by reference.
struct TSeenBox
{
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::Information;
    int buttons = 0;
    int width = 0;
    int titleWidth = 0; // of the title in a bold face
    QStringList captions; // of the buttons, in the order the box lays them out
};

// Waits for the modal box, notes how it looks and acts on it.
void ActOnBox(TBoxAction action, TSeenBox &seen)
{
    // A zero timer fires only when an event loop turns, and the next loop to turn is the one the
    // modal call runs. So ActOnBox must be called before Notice(), Question() or SaveQuestion();
    // after them it would be too late to act.
    QTimer::singleShot(0, [action, &seen] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        // The box is not the active modal widget yet: the same request is queued again and tried
        // on the next turn of the loop.
        if (!box) {
            ActOnBox(action, seen);
            return;
        }
        // Everything is noted before the switch, because the action below ends the box.
        seen.title = box->windowTitle();
        seen.text = box->text();
        seen.icon = box->icon();
        seen.buttons = int(box->buttons().size());
        seen.width = box->width();
        QFont bold = box->font();
        bold.setBold(true);
        seen.titleWidth = QFontMetrics(bold).horizontalAdvance(seen.title);
        for (const QAbstractButton *button : box->buttons())
            seen.captions << button->text();
        // Sorted by text, so a comparison does not depend on the order in which the desktop style
        // lays out the buttons.
        seen.captions.sort();
        switch (action) {
        // button() gives null for a standard button the box does not have, so a click action must
        // fit the question asked: ClickSave goes with SaveQuestion(), ClickYes with Question().
        case TBoxAction::ClickYes:
            box->button(QMessageBox::Yes)->click();
            break;
        case TBoxAction::ClickNo:
            box->button(QMessageBox::No)->click();
            break;
        case TBoxAction::ClickSave:
            box->button(QMessageBox::Save)->click();
            break;
        case TBoxAction::ClickDiscard:
            box->button(QMessageBox::Discard)->click();
            break;
        case TBoxAction::ClickCancel:
            box->button(QMessageBox::Cancel)->click();
            break;
        case TBoxAction::Escape:
            QTest::keyClick(box, Qt::Key_Escape);
            break;
        case TBoxAction::CloseBox:
            box->close();
            break;
        case TBoxAction::ProgramQuits:
            // As the activity watch does: every event loop ends, no window is closed.
            QCoreApplication::exit(0);
            break;
        }
    });
}

// After the program quit under a box, every later event loop would end at
// once: the quit request stays until the application's own loop has run.
void ForgetQuit(TBoxAction action)
{
    if (action != TBoxAction::ProgramQuits)
        return;
    // The quit is queued first and runs as soon as exec() turns the loop. Without it exec() would
    // not return.
    QTimer::singleShot(0, qApp, &QCoreApplication::quit);
    QCoreApplication::exec();
}

} // namespace

// Lets the enums be column types for addColumn() and QFETCH. The macro has to stand at global
// scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(TBoxAction)
Q_DECLARE_METATYPE(TPlatform::TSaveAnswer)

class TestPlatform : public QObject
{
    Q_OBJECT

private slots:
    void helpPageFile_data();
    void helpPageFile();
    void helpFoldersFindInstalledPages();
    void helpPageUrl_data();
    void helpPageUrl();
    void clipboardSecret();
    void notice();
    // Last: a quitting event loop leaves the test without further modal loops.
    void saveQuestion_data();
    void saveQuestion();
    void question_data();
    void question();
};

namespace {

// Two help folders, "installed" and "source"; spec lists what stands where:
// "installed:en" is a page, "installed:en/" a folder of the page's name.
struct THelpFolders
{
    // Removes itself with all its content when the struct goes out of scope, so each row starts
    // with empty folders.
    QTemporaryDir root;

    QString Folder(const QString &name) const { return root.filePath(name); }

    void Make(const QStringList &spec) const
    {
        for (const QString &item : spec) {
            // "installed:en/" gives the folder "installed" and the language "en/". The slash sets
            // asFolder and is then removed, so a directory named help_en.html is made inside
            // "installed".
            const QString folder = Folder(item.section(u':', 0, 0));
            QString lang = item.section(u':', 1);
            const bool asFolder = lang.endsWith(u'/');
            lang.remove(u'/');
            QVERIFY(QDir().mkpath(folder));
            const QString page = QDir(folder).filePath(QStringLiteral("help_%1.html").arg(lang));
            if (asFolder) {
                QVERIFY(QDir().mkpath(page));
            } else {
                // Opening for writing creates the page, and an empty one is enough: the lookup is
                // checked by the path it returns, not by content.
                QFile file(page);
                QVERIFY(file.open(QIODevice::WriteOnly));
            }
        }
    }
};

} // namespace

void TestPlatform::helpPageFile_data()
{
    QTest::addColumn<QStringList>("present");
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QString>("expected"); // folder:page, or empty for none

    // Both folders hold the page, so the order of the folder list decides.
    QTest::newRow("installed first") << QStringList{"installed:ru", "source:ru"} << "ru"
                                     << "installed:help_ru.html";
    QTest::newRow("source when not installed") << QStringList{"source:en"} << "en"
                                               << "source:help_en.html";
    // Russian does not fall back to the English page, while German in the next row does.
    QTest::newRow("only the other language") << QStringList{"installed:en"} << "ru"
                                             << "";
    QTest::newRow("other language reads English") << QStringList{"installed:en"} << "de"
                                                  << "installed:help_en.html";
    QTest::newRow("a folder is no page") << QStringList{"installed:en/", "source:en"} << "en"
                                         << "source:help_en.html";
    QTest::newRow("nothing anywhere") << QStringList{} << "en"
                                      << "";
}

void TestPlatform::helpPageFile()
{
    QFETCH(QStringList, present);
    QFETCH(QString, lang);
    QFETCH(QString, expected);

    THelpFolders folders;
    folders.Make(present);
    // The list starts with a null folder name. No row expects a result from it, so the lookup has
    // to pass over it and go on to the real folders.
    const QStringList order{QString(), folders.Folder(QStringLiteral("installed")),
                            folders.Folder(QStringLiteral("source"))};
    // "source:help_en.html" becomes the full path of help_en.html in the temporary "source"
    // folder. A row without an expected page wants an empty result.
    const QString want = expected.isEmpty()
                             ? QString()
                             : QDir(folders.Folder(expected.section(u':', 0, 0))).filePath(expected.section(u':', 1));
    QCOMPARE(HelpPageFile(lang, order), want);
}

void TestPlatform::helpFoldersFindInstalledPages()
{
    // The layout of an installation under any prefix: PREFIX/bin/kestrova
    // finds PREFIX/share/kestrova/help before the source tree's pages.
    QTemporaryDir prefix;
    QVERIFY(QDir(prefix.path()).mkpath(QStringLiteral("bin")));
    QVERIFY(QDir(prefix.path()).mkpath(QStringLiteral("share/kestrova/help")));
    const QString page = prefix.filePath(QStringLiteral("share/kestrova/help/help_ru.html"));
    QFile file(page);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();

    // The paths are compared as strings, so the result must already be in its short form: one that
    // still went through "bin/../share" would name the same file and fail here.
    QCOMPARE(HelpPageFile(QStringLiteral("ru"), HelpFolders(prefix.filePath(QStringLiteral("bin")))), page);
}

void TestPlatform::helpPageUrl_data()
{
    QTest::addColumn<QString>("path"); // relative to a folder holding page.html and folder/
    QTest::addColumn<bool>("opens");

    QTest::newRow("page") << "page.html" << true;
    QTest::newRow("missing") << "other.html" << false;
    QTest::newRow("folder") << "folder" << false;
    QTest::newRow("relative") << "" << false;
}

void TestPlatform::helpPageUrl()
{
    QFETCH(QString, path);
    QFETCH(bool, opens);

    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("folder")));
    QFile page(dir.filePath(QStringLiteral("page.html")));
    QVERIFY(page.open(QIODevice::WriteOnly));
    page.close();
    // A relative name that exists from the working folder still does not go out.
    const QString file = path.isEmpty() ? QStringLiteral("page.html") : dir.filePath(path);
    const QString previous = QDir::currentPath();
    // From inside this folder "page.html" names a file that exists. An empty URL for it therefore
    // shows that the relative name itself was turned down, not that the file was missing.
    QDir::setCurrent(dir.path());
    const QUrl url = HelpPageUrl(file);
    // Put back before the comparisons, since a failing QCOMPARE leaves the function at once and
    // later tests would run from a temporary folder that has been deleted.
    QDir::setCurrent(previous);

    QCOMPARE(!url.isEmpty(), opens);
    if (opens) {
        QCOMPARE(url.scheme(), QStringLiteral("file"));
        QCOMPARE(url.toLocalFile(), dir.filePath(path));
    }
}

void TestPlatform::clipboardSecret()
{
    TDesktopPlatform platform;
    platform.SetClipboardSecret(QStringLiteral("Pa55-wörd"));
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    QVERIFY(data);
    QCOMPARE(data->text(), QStringLiteral("Pa55-wörd"));
    // KDE's clipboard manager looks for this format; the value "secret" asks it to keep the text
    // out of its history. The plain text must be there as well, so that an ordinary paste works.
    QCOMPARE(data->data(QStringLiteral("x-kde-passwordManagerHint")), QByteArray("secret"));
    QCOMPARE(platform.ClipboardText(), QStringLiteral("Pa55-wörd"));
}

void TestPlatform::notice()
{
    TDesktopPlatform platform;
    TSeenBox seen;
    // Notice() blocks until its box is closed, so the action that closes it is queued first.
    ActOnBox(TBoxAction::Escape, seen);
    platform.Notice(QStringLiteral("File not found."));
    QCOMPARE(seen.title, QStringLiteral("Kestrova Password Manager"));
    // A short text leaves room for the whole title and the title bar's buttons.
    QVERIFY2(seen.width >= seen.titleWidth + 120, qPrintable(QString::number(seen.width)));
    QCOMPARE(seen.text, QStringLiteral("File not found."));
    QCOMPARE(seen.icon, QMessageBox::NoIcon);
    QCOMPARE(seen.buttons, 1);
}

void TestPlatform::question_data()
{
    QTest::addColumn<TBoxAction>("action");
    QTest::addColumn<bool>("yes");

    QTest::newRow("Yes") << TBoxAction::ClickYes << true;
    QTest::newRow("No") << TBoxAction::ClickNo << false;
    QTest::newRow("Escape") << TBoxAction::Escape << false;
    QTest::newRow("close box") << TBoxAction::CloseBox << false;
    // A program that ends under the question must not be taken to have agreed.
    QTest::newRow("program quits") << TBoxAction::ProgramQuits << false;
}

void TestPlatform::question()
{
    QFETCH(TBoxAction, action);
    QFETCH(bool, yes);

    TDesktopPlatform platform;
    TSeenBox seen;
    ActOnBox(action, seen);
    // The tables break the line with LF and CR; the box shows one line break.
    const auto answer = platform.Question(QStringLiteral("Line one.\n\rLine two?"));
    // Compared as "is it Yes", so one bool column covers the refusals: No, Escape, closing the box
    // and quitting all have to give something other than Yes.
    QCOMPARE(answer == TPlatform::TAnswer::Yes, yes);
    QCOMPARE(seen.title, QStringLiteral("Kestrova Password Manager"));
    QVERIFY2(seen.width >= seen.titleWidth + 120, qPrintable(QString::number(seen.width)));
    QCOMPARE(seen.text, QStringLiteral("Line one.\nLine two?"));
    QCOMPARE(seen.icon, QMessageBox::NoIcon);
    QCOMPARE(seen.buttons, 2);
    ForgetQuit(action);
}

void TestPlatform::saveQuestion_data()
{
    QTest::addColumn<TBoxAction>("action");
    QTest::addColumn<TPlatform::TSaveAnswer>("answer");

    QTest::newRow("Save") << TBoxAction::ClickSave << TPlatform::TSaveAnswer::Save;
    QTest::newRow("Discard") << TBoxAction::ClickDiscard << TPlatform::TSaveAnswer::Discard;
    QTest::newRow("Cancel") << TBoxAction::ClickCancel << TPlatform::TSaveAnswer::Cancel;
    // From here on the box goes away without a choice. Each of these ways must give Cancel, so
    // that nothing is saved or discarded unasked.
    QTest::newRow("Escape") << TBoxAction::Escape << TPlatform::TSaveAnswer::Cancel;
    QTest::newRow("close box") << TBoxAction::CloseBox << TPlatform::TSaveAnswer::Cancel;
    QTest::newRow("program quits") << TBoxAction::ProgramQuits << TPlatform::TSaveAnswer::Cancel;
}

void TestPlatform::saveQuestion()
{
    QFETCH(TBoxAction, action);
    QFETCH(TPlatform::TSaveAnswer, answer);

    TDesktopPlatform platform;
    TSeenBox seen;
    ActOnBox(action, seen);
    const auto given = platform.SaveQuestion(QStringLiteral("Keep it?\n\rReally?"),
                                             {QStringLiteral("Keep"), QStringLiteral("Drop"), QStringLiteral("Stay")});
    QCOMPARE(given, answer);
    QCOMPARE(seen.title, QStringLiteral("Kestrova Password Manager"));
    QCOMPARE(seen.text, QStringLiteral("Keep it?\nReally?"));
    QCOMPARE(seen.icon, QMessageBox::NoIcon);
    // In alphabetical order because ActOnBox sorts them. This shows that the given captions
    // replaced the standard ones, not which button carries which.
    QCOMPARE(seen.captions, (QStringList{"Drop", "Keep", "Stay"}));
    ForgetQuit(action);
}

// In a build with Qt Widgets this main makes a QApplication, which the message boxes need.
QTEST_MAIN(TestPlatform)
#include "tst_gui_platform.moc"
