// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/kit/GroupTreeWidget.h"
#include "gui/kit/PanelWidget.h"
#include "gui/kit/ToolIconWidget.h"
#include "gui/pages/editor/EditPage.h"
#include "gui/pages/groups/AddPage.h"
#include "gui/pages/list/AccountGridWidget.h"
#include "gui/pages/list/ListPage.h"
#include "support/PageBench.h"

#include <QAction>
#include <QApplication>
#include <QHelpEvent>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QTest>
#include <QTextCursor>
#include <QToolTip>

#include <memory>

namespace {

// The pages here stand alone, on an empty session.
TPageBench &Bench()
{
    // Built on the first call, when QTEST_MAIN has already made the application object that
    // widgets need, and then shared by all tests of the run.
    static TPageBench bench;
    return bench;
}

// Builds a fresh page that the caller owns. The language is set before the page is handed out, so
// its texts are filled in at once.
std::unique_ptr<QWidget> MakePage(const QString &page, const QString &lang = QStringLiteral("en"))
{
    std::unique_ptr<QWidget> widget;
    if (page == u"List") {
        auto *p = new TListPage(Bench().Context());
        p->SetLang(lang);
        widget.reset(p);
    } else if (page == u"Add") {
        auto *p = new TAddPage(Bench().Context());
        p->SetLang(lang);
        widget.reset(p);
    } else {
        // Any name other than List and Add ends up here, so a misspelt page name gives the editor
        // and not an error.
        auto *p = new TEditPage(Bench().Context());
        p->SetLang(lang);
        widget.reset(p);
    }
    // The same size as the layout tests use. The page is not shown here; a test that needs drawing
    // or focus shows its page itself.
    widget->resize(784, 441);
    return widget;
}

// Tries the control types in turn and takes the text from the first that fits. QAbstractButton
// covers push buttons and tool buttons alike.
QString TextOf(QObject *object)
{
    if (auto *label = qobject_cast<QLabel *>(object))
        return label->text();
    if (auto *edit = qobject_cast<QLineEdit *>(object))
        return edit->text();
    if (auto *button = qobject_cast<QAbstractButton *>(object))
        return button->text();
    if (auto *action = qobject_cast<QAction *>(object))
        return action->text();
    // A visible marker and not an empty string, so that a control of an unexpected type cannot
    // pass for one with an empty text.
    return QStringLiteral("<no text>");
}

// Shows the page in an active window, so focus and drawing work as on screen.
void ShowActive(QWidget *page)
{
    page->show();
    page->activateWindow();
    // Focus checks need an active window. A failure here returns from this helper alone, though
    // the running test is marked as failed.
    QVERIFY(QTest::qWaitForWindowActive(page));
}

// Non-white pixels of the image in the column range [x0, x1) of the given rows.
QList<QRgb> InkIn(const QImage &image, int x0, int x1, int y0, int y1)
{
    // Columns are clamped to the image, so a caller may reach past its edges; rows are not, and
    // must lie inside it. Any pixel that is not pure white counts, including the pale edges of
    // smoothed letters.
    QList<QRgb> ink;
    for (int y = y0; y < y1; ++y) {
        for (int x = std::max(0, x0); x < std::min(x1, image.width()); ++x) {
            const QRgb pixel = image.pixel(x, y);
            if (pixel != qRgb(255, 255, 255))
                ink.append(pixel);
        }
    }
    return ink;
}

} // namespace

// Every test builds its own widgets, so only the bench's session is shared between them. The
// layout and drawing tests read pixel positions and colours directly: a change of margin, row
// height or colour in the pages has to be matched here.
class TestGuiPages : public QObject
{
    Q_OBJECT

private slots:
    void controlNames_data();
    void controlNames();
    void texts_data();
    void texts();
    void iconControls_data();
    void iconControls();
    void inputsHaveAccessibleNames_data();
    void inputsHaveAccessibleNames();
    void valueBoxNamedByCaption();
    void maxLengths_data();
    void maxLengths();
    void noteLimitHoldsForInputOnly();
    void gridDrawsNameAndPath_data();
    void gridDrawsNameAndPath();
    void gridElidesLongNames_data();
    void gridElidesLongNames();
    void gridSelectionFollowsFocus();
    void gridManyRows();
    void gridColumnSpansGrid();
    void gridRightClickKeepsSelection();
    void listColumnsAtStart();
    void editRowsLayout();
    void editLooks_data();
    void editLooks();
    void treeSingleExpand();
    void treeSelectionWithoutFocus();
};

void TestGuiPages::controlNames_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("className");

    // The page and control name together form the row's tag, which keeps the tags unique although
    // the pages are listed in one table.
    auto add = [](const char *page, const QString &name, const char *className) {
        QTest::addRow("%s %s", page, qPrintable(name))
            << QString::fromLatin1(page) << name << QString::fromLatin1(className);
    };
    const char *panel = "TFlatPanel";
    const char *image = "TToolImage";
    for (const char *name : {"Panel4", "Panel6", "Panel5", "AccountPanel", "AccountActionPanel"})
        add("List", QString::fromLatin1(name), panel);
    add("List", QStringLiteral("TreeView1"), "QTreeWidget");
    add("List", QStringLiteral("GroupLabel"), "QLabel");
    add("List", QStringLiteral("Splitter1"), "QSplitter");
    for (const char *name : {"Image7", "Image8", "Image9"})
        add("List", QString::fromLatin1(name), image);
    // The class given may be a base class, since the test asks with inherits(); here any item view
    // will do.
    add("List", QStringLiteral("AccountGrid"), "QAbstractItemView");
    add("List", QStringLiteral("PopupMenu1"), "QMenu");
    add("List", QStringLiteral("N15"), "QAction");
    add("List", QStringLiteral("N14"), "QAction");
    add("List", QStringLiteral("BinButton"), "QPushButton");

    for (const char *name : {"Panel18", "Panel1", "EditGroupPanel"})
        add("Add", QString::fromLatin1(name), panel);
    for (const char *name : {"Image21", "Image27", "Image28", "Image29", "Image30"})
        add("Add", QString::fromLatin1(name), image);
    add("Add", QStringLiteral("TreeView3"), "QTreeWidget");
    add("Add", QStringLiteral("Splitter3"), "QSplitter");
    add("Add", QStringLiteral("SelectGroupLabel"), "QLabel");
    add("Add", QStringLiteral("SpeedButton18"), "QPushButton");
    add("Add", QStringLiteral("EditLabel1"), "QLabel");
    add("Add", QStringLiteral("Edit1"), "QLineEdit");
    add("Add", QStringLiteral("EditLabel2"), "QLabel");
    add("Add", QStringLiteral("Edit2"), "QLineEdit");
    add("Add", QStringLiteral("SaveGroupButton"), "QPushButton");

    for (const char *name : {"Panel3", "PanelAct", "Panel13", "EditFormPanel", "Panel14", "Panel11", "Panel17"})
        add("Edit", QString::fromLatin1(name), panel);
    for (const char *name : {"Image12", "AddImage", "Image10", "Image6", "Image13", "Image14", "Image15"})
        add("Edit", QString::fromLatin1(name), image);
    add("Edit", QStringLiteral("ScrollBox1"), "QScrollArea");
    add("Edit", QStringLiteral("Splitter2"), "QSplitter");
    // The history in the place of the rows, with rows of its own.
    add("Edit", QStringLiteral("HistoryBar"), panel);
    add("Edit", QStringLiteral("HistoryButton"), "QPushButton");
    add("Edit", QStringLiteral("HistoryView"), panel);
    add("Edit", QStringLiteral("HistoryList"), "QListWidget");
    add("Edit", QStringLiteral("HistoryEditFormPanel"), "TEditRows");
    // Only samples of the history's rows are listed. They repeat the editor's names with History
    // in front, so the two sets never share an object name.
    add("Edit", QStringLiteral("HistoryEditText2"), "QLineEdit");
    add("Edit", QStringLiteral("HistoryEyeButton2"), "QToolButton");
    add("Edit", QStringLiteral("RestoreVersionButton"), "QPushButton");
    add("Edit", QStringLiteral("HistoryBackButton"), "QPushButton");
    QList<int> rows;
    // Row 0 is the profile's name, 1 to 15 are its fields, and 100 is the note.
    for (int row = 0; row <= 15; ++row)
        rows.append(row);
    rows.append(100);
    for (int row : rows) {
        const QString n = QString::number(row);
        // Caption buttons are expected in field rows only; the name and the note have fixed
        // captions.
        const bool field = row >= 1 && row <= 15;
        add("Edit", QStringLiteral("PanelCap") + n, panel);
        if (row != 0)
            add("Edit", QStringLiteral("PanelCap_") + n, panel);
        add("Edit", QStringLiteral("EditCap") + n, "QLineEdit");
        if (field) {
            add("Edit", QStringLiteral("PanelBut") + n, panel);
            add("Edit", QStringLiteral("ImCap") + n, image);
        }
        add("Edit", QStringLiteral("PanelText") + n, panel);
        add("Edit", QStringLiteral("PanelInp") + n, panel);
        // The note is the one value with several lines, hence its own class.
        add("Edit", QStringLiteral("EditText") + n, row == 100 ? "QPlainTextEdit" : "QLineEdit");
    }
}

void TestGuiPages::controlNames()
{
    QFETCH(QString, page);
    QFETCH(QString, name);
    QFETCH(QString, className);

    const auto widget = MakePage(page);
    // Lists all matches where findChild would stop at the first, so a name used twice fails too.
    // The match is exact: EditText1 does not find EditText10.
    const QList<QObject *> found = widget->findChildren<QObject *>(name);
    QCOMPARE(found.size(), 1);
    // Walks up the class hierarchy; on failure the message gives the class that was really found.
    QVERIFY2(found.first()->inherits(qPrintable(className)), found.first()->metaObject()->className());
}

void TestGuiPages::texts_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("what"); // text, hint (tooltip and accessible name) or tooltip
    QTest::addColumn<QString>("expected");

    // Converts with fromUtf8 because the expected texts include Russian ones. Name, kind and
    // language make up the tag, so one control may appear several times.
    auto add = [](const char *page, const char *lang, const char *name, const char *what, const char *expected) {
        QTest::addRow("%s %s %s", name, what, lang)
            << QString::fromUtf8(page) << QString::fromUtf8(lang) << QString::fromUtf8(name) << QString::fromUtf8(what)
            << QString::fromUtf8(expected);
    };
    add("List", "en", "Image7", "hint", "Create account");
    add("List", "ru", "Image8", "hint", "Редактировать профиль");
    add("List", "en", "Image9", "hint", "Delete account");
    add("List", "en", "N15", "text", "Edit selected account");
    add("List", "ru", "N14", "text", "Переместить");
    add("List", "en", "GroupLabel", "text", "");
    add("List", "en", "BinButton", "text", "Recycle bin");
    add("List", "ru", "BinButton", "text", "Корзина");

    add("Add", "ru", "SpeedButton18", "text", "Создать профиль");
    add("Add", "en", "Image21", "hint", "Add group");
    add("Add", "ru", "Image27", "hint", "Изменить группу");
    add("Add", "en", "Image28", "hint", "Move up");
    add("Add", "ru", "Image29", "hint", "Переместить вниз");
    add("Add", "en", "Image30", "hint", "Delete group");
    add("Add", "en", "EditLabel1", "text", "New group name");
    add("Add", "ru", "SaveGroupButton", "text", "Добавить");

    add("Edit", "en", "EditCap0", "text", "Account name");
    add("Edit", "ru", "EditCap0", "text", "Название профиля");
    add("Edit", "ru", "EditCap100", "text", "Заметка");
    add("Edit", "en", "Image12", "hint", "Save account");
    add("Edit", "ru", "AddImage", "hint", "Добавить строку");
    // The two languages do not say the same thing here: the Russian hint is longer than the
    // English one, so neither can be derived from the other.
    add("Edit", "ru", "Image10", "hint", "Сохранить шаблон профиля в настройках группы");
    add("Edit", "en", "Image10", "hint", "Save template");
    add("Edit", "en", "Image6", "hint", "Generate password");
    add("Edit", "ru", "Image13", "hint", "Переместить строку вверх");
    add("Edit", "en", "Image14", "hint", "Move row down");
    add("Edit", "en", "Image15", "hint", "Delete row");
    // The hints of the text boxes follow the language.
    add("Edit", "en", "EditText0", "tooltip", "Profile name");
    add("Edit", "en", "EditCap5", "tooltip", "Field name");
    add("Edit", "en", "EditText15", "tooltip", "Field value");
    add("Edit", "ru", "EditText1", "tooltip", "Значение поля");
    add("Edit", "en", "HistoryButton", "text", "History");
    add("Edit", "ru", "HistoryButton", "tooltip", "Прежние версии профиля (Ctrl+Shift+H)");
    add("Edit", "ru", "HistoryEmpty", "text", "У этого профиля нет прежних версий.");
    add("Edit", "en", "HistoryBackButton", "text", "Back to the profile");
    // The history has rows of its own, and their captions must follow the language as the editor's
    // do.
    add("Edit", "ru", "HistoryEditCap0", "text", "Название профиля");
}

void TestGuiPages::texts()
{
    QFETCH(QString, page);
    QFETCH(QString, lang);
    QFETCH(QString, name);
    QFETCH(QString, what);
    QFETCH(QString, expected);

    // Set the other language first: SetLang must replace texts, not only fill empty ones.
    const auto widget = MakePage(page, lang == u"ru" ? QStringLiteral("en") : QStringLiteral("ru"));
    // SetLang is called on each page type separately, hence the chain of casts; exactly one of
    // them fits the page that was made.
    if (auto *list = qobject_cast<TListPage *>(widget.get()))
        list->SetLang(lang);
    else if (auto *add = qobject_cast<TAddPage *>(widget.get()))
        add->SetLang(lang);
    else if (auto *edit = qobject_cast<TEditPage *>(widget.get()))
        edit->SetLang(lang);

    QObject *control = widget->findChild<QObject *>(name);
    QVERIFY(control);
    if (what == u"text") {
        QCOMPARE(TextOf(control), expected);
    } else {
        auto *w = qobject_cast<QWidget *>(control);
        QVERIFY(w);
        QCOMPARE(w->toolTip(), expected);
        // An icon shows no text, so its accessible name has to carry the hint. Rows marked tooltip
        // skip this, because a text box takes its accessible name from its caption.
        if (what == u"hint")
            QCOMPARE(w->accessibleName(), expected);
    }
}

void TestGuiPages::iconControls_data()
{
    QTest::addColumn<QString>("page");
    QTest::newRow("List") << "List";
    QTest::newRow("Add") << "Add";
    QTest::newRow("Edit") << "Edit";
}

void TestGuiPages::iconControls()
{
    QFETCH(QString, page);

    for (const QString &lang : {QStringLiteral("en"), QStringLiteral("ru")}) {
        const auto widget = MakePage(page, lang);
        const QList<TToolImage *> images = widget->findChildren<TToolImage *>();
        // Without this the loop below would pass on a page where no icon was found.
        QVERIFY(!images.isEmpty());
        for (TToolImage *image : images) {
            const QString name = image->objectName();
            QVERIFY2(!image->accessibleName().isEmpty(), qPrintable(name));
            // The caption buttons of the editor rows (those of its history's
            // rows too) have no hint of their own.
            const bool captionButton = name.startsWith(u"ImCap") || name.startsWith(u"HistoryImCap");
            // For the caption buttons only the accessible name is required, which was checked
            // above.
            if (!captionButton)
                QCOMPARE(image->toolTip(), image->accessibleName());
            // Caption buttons are one pixel smaller each way, 15 by 15.
            const int size = captionButton ? 15 : 16;
            QCOMPARE(image->size(), QSize(size, size));
            // A click leaves the focus where it was; the list's and the group
            // page's icons are stops of Tab, the editor's are reached by the menu.
            QVERIFY2(!(image->focusPolicy() & Qt::ClickFocus), qPrintable(name));
            // Compares two truths: on the list and group pages the policy must be exactly
            // TabFocus, in the editor it must be something else. With the line above, a policy
            // like StrongFocus, which includes clicks, fails everywhere.
            QCOMPARE(image->focusPolicy() == Qt::TabFocus, page != u"Edit");
            QCOMPARE(image->cursor().shape(), Qt::PointingHandCursor);
            QVERIFY2(!image->icon().isNull(), qPrintable(name));
        }
    }
}

void TestGuiPages::inputsHaveAccessibleNames_data()
{
    // The same three pages serve here, but Qt Test looks for a data slot named after the test, so
    // the rows are passed on.
    iconControls_data();
}

void TestGuiPages::inputsHaveAccessibleNames()
{
    QFETCH(QString, page);

    const auto widget = MakePage(page);
    // findChildren searches all levels and finds hidden boxes too, so rows that are not shown yet
    // and those of the history are covered.
    for (QLineEdit *edit : widget->findChildren<QLineEdit *>())
        QVERIFY2(!edit->accessibleName().isEmpty(), qPrintable(edit->objectName()));
    for (QPlainTextEdit *edit : widget->findChildren<QPlainTextEdit *>())
        QVERIFY2(!edit->accessibleName().isEmpty(), qPrintable(edit->objectName()));
    if (auto *add = qobject_cast<TAddPage *>(widget.get())) {
        // The name has to equal the label beside the box, whatever that label says.
        QCOMPARE(add->Edit1->accessibleName(), add->EditLabel1->text());
        QCOMPARE(add->Edit2->accessibleName(), add->EditLabel2->text());
    }
}

void TestGuiPages::valueBoxNamedByCaption()
{
    TEditPage page(Bench().Context());
    page.SetLang(QStringLiteral("en"));
    const TEditRow *row = page.Row(7);
    QVERIFY(row);
    // Set by the program, not typed; the name must follow the caption's change at once.
    row->EditCap->setText(QStringLiteral("Login"));
    QCOMPARE(row->EditText->accessibleName(), QStringLiteral("Login"));
    // A row without a caption falls back to a name with its number, so that a screen reader can
    // still tell the rows apart. Emptying the caption of row 7 below must bring this fallback
    // back.
    QCOMPARE(page.Row(8)->EditText->accessibleName(), QStringLiteral("Field 8 value"));
    row->EditCap->clear();
    QCOMPARE(row->EditText->accessibleName(), QStringLiteral("Field 7 value"));
    QCOMPARE(page.EditText0->accessibleName(), QStringLiteral("Account name"));
    QCOMPARE(page.EditText100->accessibleName(), QStringLiteral("Notes"));
}

void TestGuiPages::maxLengths_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("maxLength");

    QTest::newRow("Edit1") << QStringLiteral("Add") << QStringLiteral("Edit1") << 128;
    QTest::newRow("Edit2") << QStringLiteral("Add") << QStringLiteral("Edit2") << 2048;
    QTest::newRow("EditText0") << QStringLiteral("Edit") << QStringLiteral("EditText0") << 256;
    QTest::newRow("EditCap1") << QStringLiteral("Edit") << QStringLiteral("EditCap1") << 64;
    // The first and the last field row stand for the fifteen.
    QTest::newRow("EditCap15") << QStringLiteral("Edit") << QStringLiteral("EditCap15") << 64;
    QTest::newRow("EditText1") << QStringLiteral("Edit") << QStringLiteral("EditText1") << 128;
    QTest::newRow("EditText15") << QStringLiteral("Edit") << QStringLiteral("EditText15") << 128;
}

void TestGuiPages::maxLengths()
{
    QFETCH(QString, page);
    QFETCH(QString, name);
    QFETCH(int, maxLength);

    const auto widget = MakePage(page);
    auto *edit = widget->findChild<QLineEdit *>(name);
    QVERIFY(edit);
    // QLineEdit also cuts a text set by the program to this length, unlike the note, whose limit
    // holds for typing only.
    QCOMPARE(edit->maxLength(), maxLength);
}

void TestGuiPages::noteLimitHoldsForInputOnly()
{
    TEditPage page(Bench().Context());
    QPlainTextEdit *note = page.EditText100;

    // Leaves room for two characters: of the three typed, x and y go in and z is refused, so the
    // note ends in "axy" at exactly MaxNote.
    note->setPlainText(QString(TEditPage::MaxNote - 2, u'a'));
    // Setting the text leaves the cursor at the start, so it has to be moved before typing at the
    // end.
    note->moveCursor(QTextCursor::End);
    QTest::keyClicks(note, QStringLiteral("xyz"));
    QCOMPARE(note->toPlainText().size(), TEditPage::MaxNote);
    QVERIFY(note->toPlainText().endsWith(u"axy"));

    // A typed character in the middle of a full note is refused, the rest stays.
    note->moveCursor(QTextCursor::Start);
    QTest::keyClicks(note, QStringLiteral("q"));
    // The size alone would also fit if the q had gone in and the last character dropped; the next
    // check on the start of the text rules that out.
    QCOMPARE(note->toPlainText().size(), TEditPage::MaxNote);
    QVERIFY(note->toPlainText().startsWith(u"aaa"));

    // A note the program puts in is kept whole, even beyond the limit.
    const QString stored(TEditPage::MaxNote + 100, u'b');
    note->setPlainText(stored);
    QCOMPARE(note->toPlainText(), stored);
    note->moveCursor(QTextCursor::End);
    // Typing into a note that is too long is refused, and must not cut the stored text down to the
    // limit either.
    QTest::keyClicks(note, QStringLiteral("c"));
    QCOMPARE(note->toPlainText(), stored);
}

void TestGuiPages::gridDrawsNameAndPath_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("hasPath");

    QTest::newRow("name and path") << QStringLiteral("Gmail|Work / Mail") << QStringLiteral("Gmail") << true;
    QTest::newRow("no group") << QStringLiteral("Router|") << QStringLiteral("Router") << false;
    // The text is split at the first bar: the name is A, and what follows belongs to the path.
    QTest::newRow("bar in the name") << QStringLiteral("A|B|Work") << QStringLiteral("A") << true;
}

void TestGuiPages::gridDrawsNameAndPath()
{
    QFETCH(QString, text);
    QFETCH(QString, name);
    QFETCH(bool, hasPath);

    TListPage page(Bench().Context());
    page.resize(784, 441);
    page.SetRows({TAccountRow{1, text}});
    page.show();
    TAccountGrid *grid = page.AccountGrid;
    const QRect cell = grid->visualRect(grid->model()->index(0, 0));
    // RGB32 has no transparency, so white reads as the exact value that InkIn compares with.
    const QImage image = grid->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);

    // The text starts 4 px inside the cell; adding the name's width in the grid's font gives the
    // column where it ends.
    const int nameEnd = cell.left() + 4 + QFontMetrics(grid->font()).horizontalAdvance(name);
    const int top = cell.top() + 1;
    const int bottom = cell.bottom() - 1;
    // The name in black at the left.
    const QList<QRgb> nameInk = InkIn(image, cell.left() + 4, nameEnd + 1, top, bottom);
    // Smoothed letters have many greys, so one pixel darker than 60 is enough to prove black text.
    QVERIFY(std::any_of(nameInk.begin(), nameInk.end(), [](QRgb p) { return qGray(p) < 60; }));
    // The path in grey from 10 px after the name on, never black.
    const QList<QRgb> pathInk = InkIn(image, nameEnd + 6, cell.right() + 1, top, bottom);
    QCOMPARE(!pathInk.isEmpty(), hasPath);
    if (hasPath) {
        int darkest = 255;
        for (QRgb p : pathInk) {
            // Equal red and blue mean a neutral tone, so a tinted path fails.
            QCOMPARE(qRed(p), qBlue(p));
            darkest = std::min(darkest, qGray(p));
        }
        // The darkest pixel shows the pen's true colour, since smoothing only makes pixels
        // lighter. A mid grey near 128 is wanted, with ten steps of play on either side.
        QVERIFY2(darkest >= 118 && darkest <= 138, qPrintable(QString::number(darkest)));
    }
}

void TestGuiPages::gridElidesLongNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("nameCut");
    QTest::addColumn<bool>("pathCut");
    QTest::addColumn<QString>("tip");

    const QString longName = QStringLiteral("A very long profile name that is wider than the list");
    const QString longPath = QStringLiteral("Work / Mail / Archive / 2019 / Letters kept for later");
    QTest::newRow("both fit") << "Gmail"
                              << "Mail" << false << false << "Gmail\nGroup: Mail";
    // The path is short enough to stay whole, so the name alone gives way.
    QTest::newRow("long name, the path whole")
        << longName << "Work / Mail" << true << false << longName + "\nGroup: Work / Mail";
    QTest::newRow("long name and long path")
        << longName << longPath << true << true << longName + "\nGroup: " + longPath;
    // Without a group the tooltip is the name only, with no Group line after it.
    QTest::newRow("long name without group") << longName << "" << true << false << longName;
}

void TestGuiPages::gridElidesLongNames()
{
    // In a narrow list a long name is cut with an ellipsis and the group path
    // stays in the cell; the tooltip holds both whole.
    QFETCH(QString, name);
    QFETCH(QString, path);
    QFETCH(bool, nameCut);
    QFETCH(bool, pathCut);
    QFETCH(QString, tip);

    TListPage page(Bench().Context());
    page.SetLang(QStringLiteral("en"));
    // The tree takes 240 px and the splitter 7, which leaves at most 480 - 240 - 7 = 233 for the
    // list; hence the check for under 250 below.
    page.resize(480, 441);
    page.SetRows({TAccountRow{1, name + u'|' + path}});
    page.show();
    TAccountGrid *grid = page.AccountGrid;
    const QModelIndex index = grid->model()->index(0, 0);
    // The column gets its width when the page is laid out, which may come after show(), so this
    // waits for it before measuring.
    QTRY_COMPARE(grid->visualRect(index).width(), grid->viewport()->width());
    const QRect cell = grid->visualRect(index);
    QVERIFY(cell.width() < 250);

    // Gives the texts as they would be drawn at this width, with PathX measured from the start of
    // the text, so the cutting can be checked without reading pixels.
    const TDrawnRow drawn = grid->DrawnRow(0, cell.width());
    const QChar ellipsis(u'…');
    QCOMPARE(drawn.Name.endsWith(ellipsis), nameCut);
    // Without its ellipsis a cut name must still be the true beginning of the full one.
    QVERIFY(name.startsWith(nameCut ? drawn.Name.chopped(1) : drawn.Name));
    QVERIFY(nameCut || drawn.Name == name);
    QCOMPARE(drawn.Path.endsWith(ellipsis), pathCut);
    QVERIFY(pathCut || drawn.Path == path);
    // A name cut for a long path keeps half the cell.
    if (pathCut)
        QVERIFY(QFontMetrics(grid->font()).horizontalAdvance(drawn.Name) >= (cell.width() - 5) / 2 - 20);

    // What is drawn: the name in black, then from PathX on only the grey path
    // (no black of the name), ending inside the cell.
    const QImage image = grid->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const int top = cell.top() + 1;
    const int bottom = cell.bottom() - 1;
    // The 4 px are the cell's text margin, which PathX does not include.
    const int pathX = cell.left() + 4 + drawn.PathX;
    // Stops 8 px short of the path, so that grey from the path cannot be taken for the name.
    const QList<QRgb> nameInk = InkIn(image, cell.left() + 4, pathX - 8, top, bottom);
    QVERIFY(std::any_of(nameInk.begin(), nameInk.end(), [](QRgb p) { return qGray(p) < 60; }));
    const QList<QRgb> pathInk = InkIn(image, pathX - 2, cell.right() + 1, top, bottom);
    QCOMPARE(!pathInk.isEmpty(), !path.isEmpty());
    // Every pixel is tested here: a single dark one would mean that the name runs into the path.
    for (QRgb p : pathInk)
        QVERIFY2(qGray(p) >= 118, qPrintable(QString::number(qGray(p))));

    QCOMPARE(index.data(Qt::ToolTipRole).toString(), tip);
    // Sends the event a resting mouse pointer would cause, so the view's own way from the position
    // to the tooltip text is tested, not just the model's answer.
    QHelpEvent help(QEvent::ToolTip, cell.center(), grid->viewport()->mapToGlobal(cell.center()));
    QApplication::sendEvent(grid->viewport(), &help);
    QTRY_COMPARE(QToolTip::text(), tip);
    // Qt keeps one tooltip for the whole application; left open, it could meet the next row's
    // check with an old text.
    QToolTip::hideText();
}

void TestGuiPages::gridSelectionFollowsFocus()
{
    TListPage page(Bench().Context());
    page.resize(784, 441);
    page.SetRows({TAccountRow{1, QStringLiteral("A|")}, TAccountRow{2, QStringLiteral("B|")},
                  TAccountRow{3, QStringLiteral("C|")}});
    ShowActive(&page);
    TAccountGrid *grid = page.AccountGrid;
    // Makes row 0 current and selected; the plain Select flag below then adds row 1 without
    // clearing it.
    grid->SetCurrentRow(0);
    grid->selectionModel()->select(grid->model()->index(1, 0), QItemSelectionModel::Select);

    auto background = [grid](int row) {
        const QRect cell = grid->visualRect(grid->model()->index(row, 0));
        // Sampled near the right edge and just under the top of the row, where one-letter names
        // leave the background bare.
        const QImage image = grid->viewport()->grab().toImage();
        return QColor(image.pixel(cell.right() - 3, cell.top() + 2));
    };

    grid->setFocus();
    QTRY_VERIFY(grid->hasFocus());
    QCOMPARE(background(0), QColor(205, 205, 205));
    QCOMPARE(background(1), QColor(205, 205, 205));
    QCOMPARE(background(2), QColor(Qt::white));

    page.TreeView1->setFocus();
    QTRY_VERIFY(page.TreeView1->hasFocus());
    // The rows are still selected in the model; only the drawing changes when the focus is
    // elsewhere.
    QCOMPARE(grid->SelectedRows(), QList<int>({0, 1}));
    QCOMPARE(background(0), QColor(Qt::white));
    QCOMPARE(background(1), QColor(Qt::white));
}

void TestGuiPages::gridManyRows()
{
    TListPage page(Bench().Context());
    page.resize(784, 441);
    QList<TAccountRow> rows;
    // Ids are one above the row index, so row 2999 has id 3000. The number is padded to four
    // digits: row 7 reads "Profile 0007".
    for (int i = 0; i < 3000; ++i)
        rows.append(TAccountRow{i + 1, QStringLiteral("Profile %1|Group").arg(i, 4, 10, QChar(u'0'))});
    page.SetRows(rows);
    page.show();
    TAccountGrid *grid = page.AccountGrid;
    QCOMPARE(grid->RowCount(), 3000);
    QCOMPARE(grid->RowId(2999), 3000);
    // A row outside the list gives 0, which is none of the ids used here, at both ends of the
    // range.
    QCOMPARE(grid->RowId(3000), 0);
    QCOMPARE(grid->RowId(-1), 0);
    QCOMPARE(grid->visualRect(grid->model()->index(0, 0)).height(), TAccountGridDelegate::RowHeight);

    const QModelIndex last = grid->model()->index(2999, 0);
    QCOMPARE(last.data().toString(), QStringLiteral("Profile 2999|Group"));
    grid->scrollToBottom();
    // The last row must be visible in full, which fails if the scroll range comes out too short
    // for 3000 rows.
    QTRY_VERIFY(grid->viewport()->rect().contains(grid->visualRect(last)));
    QCOMPARE(grid->indexAt(grid->visualRect(last).center()), last);

    // A refill replaces every row.
    page.SetRows({TAccountRow{7, QStringLiteral("Only|")}});
    // Counts one row, so the new list takes the place of the old one and is not added to it.
    QCOMPARE(grid->RowCount(), 1);
    QCOMPARE(grid->RowId(0), 7);
}

void TestGuiPages::gridColumnSpansGrid()
{
    TListPage page(Bench().Context());
    page.resize(784, 441);
    // The name would like a wider column than there is; the column must follow the viewport all
    // the same, since the horizontal scroll bar is switched off.
    page.SetRows({TAccountRow{1, QStringLiteral("A very long profile name that is wider than the list|Group")}});
    page.show();
    TAccountGrid *grid = page.AccountGrid;
    const QModelIndex first = grid->model()->index(0, 0);
    QTRY_COMPARE(grid->visualRect(first).width(), grid->viewport()->width());

    page.resize(1100, 441);
    QTRY_COMPARE(grid->visualRect(first).width(), grid->viewport()->width());

    // 600 + 493 plus the splitter's 7 make up the 1100 px of the window, so the splitter has
    // nothing to redistribute.
    page.Splitter1->setSizes({600, 493});
    QTRY_COMPARE(page.Panel4->width(), 600);
    QCOMPARE(grid->visualRect(first).width(), grid->viewport()->width());
    QCOMPARE(grid->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
}

void TestGuiPages::gridRightClickKeepsSelection()
{
    TListPage page(Bench().Context());
    page.resize(784, 441);
    QList<TAccountRow> rows;
    for (int i = 0; i < 6; ++i)
        rows.append(TAccountRow{i + 1, QStringLiteral("P%1|").arg(i)});
    page.SetRows(rows);
    page.show();
    TAccountGrid *grid = page.AccountGrid;
    grid->SetCurrentRow(1);
    // Changing the selection through the model leaves the current row at 1, which is checked again
    // after the right click.
    grid->selectionModel()->select(QItemSelection(grid->model()->index(1, 0), grid->model()->index(3, 0)),
                                   QItemSelectionModel::Select);
    QCOMPARE(grid->SelectedRows(), QList<int>({1, 2, 3}));

    // Row 5 lies outside the selection, the case where an item view would normally select the row
    // under the pointer.
    const QPoint onRow5 = grid->visualRect(grid->model()->index(5, 0)).center();
    QTest::mousePress(grid->viewport(), Qt::RightButton, {}, onRow5);
    QTest::mouseRelease(grid->viewport(), Qt::RightButton, {}, onRow5);
    QCOMPARE(grid->SelectedRows(), QList<int>({1, 2, 3}));
    QCOMPARE(grid->CurrentRow(), 1);

    // A left click still selects.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, onRow5);
    QCOMPARE(grid->SelectedRows(), QList<int>({5}));
    QCOMPARE(grid->CurrentRow(), 5);

    // The menu must hold exactly these two actions, in this order.
    QCOMPARE(page.PopupMenu1->actions(), QList<QAction *>({page.N15, page.N14}));
}

void TestGuiPages::listColumnsAtStart()
{
    TListPage list(Bench().Context());
    list.resize(784, 441);
    list.show();
    QTRY_COMPARE(list.Panel4->width(), 240);
    QCOMPARE(list.Splitter1->handleWidth(), 7);
    QCOMPARE(list.Panel5->height(), 31);
    QCOMPARE(list.AccountActionPanel->height(), 48);
    // The tree sits in its beige frame with 15 px all round.
    QCOMPARE(list.TreeView1->geometry(), list.Panel6->rect().adjusted(15, 15, -15, -15));
    // A wider window widens the list, not the tree.
    list.resize(1100, 441);
    // 1100 - 240 - 7 = 853 px: the whole gain in width goes to the list's side.
    QTRY_COMPARE(list.AccountPanel->width(), 1100 - 240 - 7);
    QCOMPARE(list.Panel4->width(), 240);
    // The empty list is hidden; the tree keeps its width all the same.
    list.AccountPanel->hide();
    // A plain wait, because the tree already has the right width: a QTRY check would pass at once,
    // before any late layout could change it.
    QTest::qWait(20);
    QCOMPARE(list.Panel4->width(), 240);
    list.AccountPanel->show();
    QTRY_COMPARE(list.AccountPanel->width(), 1100 - 240 - 7);
    QCOMPARE(list.Panel4->width(), 240);

    TAddPage add(Bench().Context());
    add.resize(784, 441);
    add.show();
    QTRY_COMPARE(add.Panel18->width(), 240);
    QCOMPARE(add.Splitter3->handleWidth(), 7);
    // The panel for a group's name stays out of sight until it is needed.
    QVERIFY(add.EditGroupPanel->isHidden());
    QCOMPARE(add.TreeView3->y(), 32 + 15);
}

void TestGuiPages::editRowsLayout()
{
    TEditPage page(Bench().Context());
    page.resize(784, 441);
    page.show();
    QVERIFY(page.RowShown(0));
    // A page that has not been given a profile shows the name row only.
    for (int row = 1; row <= 15; ++row)
        QVERIFY(!page.RowShown(row));
    QVERIFY(!page.RowShown(100));
    QVERIFY(page.PanelAct->isHidden());

    // Rows 1 to 3 and the note shown: they stack without gaps, both columns level.
    for (int row = 1; row <= 3; ++row)
        page.Form()->SetRowShown(row, true);
    page.Form()->SetRowShown(100, true);
    QVERIFY(page.RowShown(3));
    // Numbers that belong to no row give null, so a caller has to check before using the result.
    QVERIFY(!page.Row(16));
    QVERIFY(!page.Row(-1));
    // Waits for the layout to settle, so that the rest can be compared directly. The note follows
    // the last shown row: after rows 0 to 3 it starts at 4 * 32 = 128, whatever its number.
    QTRY_COMPARE(page.Row(100)->PanelText->y(), 4 * 32);
    for (int row : {0, 1, 2, 3, 100}) {
        const TEditRow *r = page.Row(row);
        QCOMPARE(r->PanelCap->y(), row == 100 ? 4 * 32 : row * 32);
        QCOMPARE(r->PanelText->y(), r->PanelCap->y());
        QCOMPARE(r->PanelCap->height(), 32);
    }
    // Only the value side of the note is tall; its caption keeps the 32 px of an ordinary row, as
    // the loop above checked.
    QCOMPARE(page.Row(100)->PanelText->height(), 150);

    // All fifteen rows with the note do not fit: the editor scrolls.
    for (int row = 4; row <= 15; ++row)
        page.Form()->SetRowShown(row, true);
    // Sixteen rows of 32 px and a note of 150 need 662 px, more than the page's whole height of
    // 441.
    QTRY_VERIFY(page.ScrollBox1->verticalScrollBar()->maximum() > 0);
    QScrollBar *bar = page.ScrollBox1->verticalScrollBar();
    bar->setValue(bar->maximum());
    QWidget *viewport = page.ScrollBox1->viewport();
    const TEditRow *note = page.Row(100);
    // The position is mapped into the viewport, since the panel's own coordinates do not change
    // with scrolling.
    const QRect noteInViewport(note->PanelText->mapTo(viewport, QPoint(0, 0)), note->PanelText->size());
    QVERIFY(viewport->rect().contains(noteInViewport));

    // The row tool bar stays in the tool bar; Panel13 stays at its right end.
    QCOMPARE(page.PanelAct->geometry(), QRect(112, 16, 262, 16));
    // QRect::right() is the last pixel inside the rectangle, hence the 1 taken off the width.
    QCOMPARE(page.Panel13->geometry().right(), page.Panel3->width() - 1);
    QCOMPARE(page.Panel13->width(), 284);
    QCOMPARE(page.ScrollBox1->y(), 32 + 15);
}

void TestGuiPages::editLooks_data()
{
    QTest::addColumn<bool>("edit");
    QTest::newRow("view") << false;
    QTest::newRow("edit") << true;
}

void TestGuiPages::editLooks()
{
    QFETCH(bool, edit);

    TEditPage page(Bench().Context());
    page.resize(784, 441);
    // Starts from the opposite look, so the test covers a real switch and does not pass on what
    // the page looks like when new.
    page.SetEditLook(!edit);
    page.SetEditLook(edit);
    page.show();
    QCOMPARE(page.EditLook(), edit);
    QCOMPARE(page.Panel3->isVisible(), edit);
    QCOMPARE(page.EditText0->isReadOnly(), !edit);
    QCOMPARE(page.EditText100->isReadOnly(), !edit);
    // The captions of the name and the note are fixed texts and stay read-only in either look.
    QVERIFY(page.EditCap0->isReadOnly());
    QVERIFY(page.EditCap100->isReadOnly());
    const QColor captionColour = edit ? QColor(Qt::white) : QColor(229, 221, 213);
    for (int row = 1; row <= 15; ++row) {
        const TEditRow *r = page.Row(row);
        // Asks isHidden and not isVisible, because the field rows are not shown yet and isVisible
        // would be false in both looks.
        QCOMPARE(r->PanelBut->isHidden(), !edit);
        QCOMPARE(r->PanelCap_->Bevel(), edit);
        QCOMPARE(r->PanelCap_->Color(), captionColour);
        // The box has to match its frame, or it would stand out as a patch of another colour.
        QCOMPARE(r->EditCap->palette().color(QPalette::Base), captionColour);
        QCOMPARE(r->EditCap->isReadOnly(), !edit);
        QCOMPARE(r->EditText->isReadOnly(), !edit);
    }
    // The caption sits 2 px (edit) or 4 px (view) inside its frame.
    page.Form()->SetRowShown(1, true);
    const TEditRow *first = page.Row(1);
    QTRY_VERIFY(first->EditCap->isVisible());
    // That is 3 px in the edit look, where the frame's own pixel is added to the 2, and 4 px in
    // the view look.
    const int inset = edit ? 1 + 2 : 4; // the frame takes one pixel in the edit look
    QTRY_COMPARE(first->EditCap->geometry().topLeft(), QPoint(inset, inset));
}

void TestGuiPages::treeSingleExpand()
{
    TGroupTree tree;
    // A null parent makes a top-level node; the others hang below the item returned for their
    // parent.
    QTreeWidgetItem *root = tree.AddNode(nullptr, QStringLiteral("All groups"), 1);
    QTreeWidgetItem *work = tree.AddNode(root, QStringLiteral("Work"), 2);
    QTreeWidgetItem *mail = tree.AddNode(work, QStringLiteral("Mail"), 3);
    QTreeWidgetItem *home = tree.AddNode(root, QStringLiteral("Home"), 4);
    tree.AddNode(home, QStringLiteral("Bills"), 5);
    QCOMPARE(TGroupTree::GroupId(mail), 3);
    // No item gives 0, so the result can be used when nothing is selected.
    QCOMPARE(TGroupTree::GroupId(nullptr), 0);
    QCOMPARE(tree.indexOfTopLevelItem(root), 0);
    QCOMPARE(work->indexOfChild(mail), 0);
    QCOMPARE(root->indexOfChild(home), 1);

    // Off: selecting expands nothing.
    tree.setCurrentItem(work);
    QVERIFY(!work->isExpanded());

    tree.SetSingleExpand(true);
    tree.setCurrentItem(mail);
    // Choosing Mail must open the whole way down to it, not just its direct parent.
    QVERIFY(root->isExpanded());
    QVERIFY(work->isExpanded());
    tree.setCurrentItem(home);
    QVERIFY(home->isExpanded());
    // All groups is also above Home and so stays open, while Work, no longer on the way, closes
    // together with its branch.
    QVERIFY(root->isExpanded());
    QVERIFY(!work->isExpanded());
    QVERIFY(!mail->isExpanded());
}

void TestGuiPages::treeSelectionWithoutFocus()
{
    TListPage list(Bench().Context());
    list.resize(784, 441);
    // The session has no groups, so the node to select is put in by hand.
    QTreeWidgetItem *root = list.TreeView1->AddNode(nullptr, QStringLiteral("All groups"), 1);
    list.TreeView1->setCurrentItem(root);
    ShowActive(&list);
    list.FindEdit->setFocus();
    QTRY_VERIFY(list.FindEdit->hasFocus());

    // TreeView1 keeps showing its selection without the focus, in light grey.
    const QRect row = list.TreeView1->visualItemRect(root);
    QImage image = list.TreeView1->viewport()->grab().toImage();
    // Taken at the right end of the row, clear of the caption; the next check does the same at the
    // left, where the indentation is.
    QCOMPARE(QColor(image.pixel(row.right() - 3, row.center().y())), QColor(205, 205, 205));
    QCOMPARE(QColor(image.pixel(1, row.center().y())), QColor(205, 205, 205)); // the whole row

    // TreeView3 hides it while it has no focus, and shows it with the focus.
    TAddPage add(Bench().Context());
    add.resize(784, 441);
    QTreeWidgetItem *root3 = add.TreeView3->AddNode(nullptr, QStringLiteral("All groups"), 1);
    add.TreeView3->setCurrentItem(root3);
    ShowActive(&add);
    add.SpeedButton18->setFocus();
    QTRY_VERIFY(add.SpeedButton18->hasFocus());
    const QRect row3 = add.TreeView3->visualItemRect(root3);
    image = add.TreeView3->viewport()->grab().toImage();
    QCOMPARE(QColor(image.pixel(row3.right() - 3, row3.center().y())), QColor(Qt::white));
    add.TreeView3->setFocus();
    QTRY_VERIFY(add.TreeView3->hasFocus());
    image = add.TreeView3->viewport()->grab().toImage();
    // With the focus the colour comes from the tree's palette and is not the fixed grey of the
    // list page's tree.
    QCOMPARE(QColor(image.pixel(row3.right() - 3, row3.center().y())),
             add.TreeView3->palette().color(QPalette::Active, QPalette::Highlight));
}

// As in the other tests of this kind, the .moc include below belongs to the Q_OBJECT class
// declared in this .cpp.
QTEST_MAIN(TestGuiPages)
#include "tst_gui_pages.moc"
