// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/model/TextHelpers.h"
#include "core/settings/Config.h"
#include "core/settings/IniFile.h"
#include "core/settings/Settings.h"
#include "core/texts/Lang.h"
#include "core/texts/OwnTexts.h"
#include "gui/pages/settings/CommonPage.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <memory>

// Drives a live TCommonPage with simulated clicks and key presses and checks both what its
// controls show and what Current() reports. Qt Test calls init() before and cleanup() after every
// test function and data row, so each case works on a fresh page held in m_page. A slot whose name
// ends in _data fills the table that the slot without the suffix reads through QFETCH. The tests
// of behaviour call LoadFrom() first, then act on controls found by object name, then compare
// texts, states and signals. Where they load an untouched TSettings, the expected numbers start
// from its 5 minutes, length of 8 and 1 copy.
class TestCommonPage : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void layout_data();
    void layout();
    void languageTexts_data();
    void languageTexts();
    void loadAndCurrent();
    void idleActionBesideItsLabel();
    void enabledStatesAfterLoad_data();
    void enabledStatesAfterLoad();
    void checkBoxClicks();
    void labelsDoNotToggle();
    void spinnerClicks_data();
    void spinnerClicks();
    void arrowKeysStep();
    void focusLeaveNormalises_data();
    void focusLeaveNormalises();
    void applyKeepsFocusAndNormalises();
    void optionsToldAsTheyChange_data();
    void optionsToldAsTheyChange();
    void numbersTyped_data();
    void numbersTyped();

private:
    // Finds a control by object name and type. A missing name or a wrong type ends the whole run
    // through qFatal, so callers use the result without a null check.
    template <typename T> T *Child(const char *name) const
    {
        T *child = m_page->findChild<T *>(QLatin1StringView(name));
        if (!child)
            qFatal("no control %s", name);
        return child;
    }
    QLineEdit *Edit(const char *name) const { return Child<QLineEdit>(name); }
    QCheckBox *Check(const char *name) const { return Child<QCheckBox>(name); }
    void FocusOn(QWidget *widget);

    // Owned here from init() to cleanup(). Pointers returned by Child(), Edit() and Check() belong
    // to this page and must not be kept beyond one test.
    std::unique_ptr<TCommonPage> m_page;
};

void TestCommonPage::init()
{
    m_page = std::make_unique<TCommonPage>();
    m_page->show();
    m_page->activateWindow();
    // Keyboard focus follows the active window, so the tests that compare
    // QApplication::focusWidget() need the page to be active before they start.
    QVERIFY(QTest::qWaitForWindowActive(m_page.get()));
}

void TestCommonPage::cleanup()
{
    // Destroys the page and its controls now, so that it is no longer a window competing for focus
    // when init() shows the next one.
    m_page.reset();
}

// Gives a control the focus and waits until the application reports it there. Tests call this
// before typing, because leaving a box is what they go on to check.
void TestCommonPage::FocusOn(QWidget *widget)
{
    widget->setFocus(Qt::OtherFocusReason);
    // Retries while events are processed, since the focus change may not be visible at once after
    // setFocus().
    QTRY_COMPARE(QApplication::focusWidget(), widget);
}

void TestCommonPage::layout_data()
{
    QTest::addColumn<QString>("name");
    // Positions are relative to the page. A width and height of 0 marks a label, whose size
    // depends on its text and so differs between languages.
    QTest::addColumn<QRect>("geometry"); // a zero size: only the position is fixed

    QTest::newRow("Set1") << "Set1" << QRect(24, 24, 17, 17);
    QTest::newRow("Set2") << "Set2" << QRect(24, 55, 17, 17);
    QTest::newRow("Set3") << "Set3" << QRect(24, 86, 17, 17);
    QTest::newRow("Set3Edit1") << "Set3Edit1" << QRect(48, 111, 400, 26);
    QTest::newRow("Set4") << "Set4" << QRect(24, 152, 17, 17);
    QTest::newRow("Set4Edit1") << "Set4Edit1" << QRect(48, 177, 52, 26);
    QTest::newRow("Image11") << "Image11" << QRect(106, 181, 16, 16);
    QTest::newRow("Image31") << "Image31" << QRect(128, 181, 16, 16);
    QTest::newRow("Set5") << "Set5" << QRect(24, 219, 17, 17);
    QTest::newRow("Set6") << "Set6" << QRect(24, 251, 17, 17);
    QTest::newRow("Set7Edit1") << "Set7Edit1" << QRect(48, 306, 52, 26);
    QTest::newRow("Image37") << "Image37" << QRect(106, 310, 16, 16);
    QTest::newRow("Image38") << "Image38" << QRect(128, 310, 16, 16);
    QTest::newRow("Set7Check1") << "Set7Check1" << QRect(216, 309, 17, 17);
    QTest::newRow("SpeedButton9") << "SpeedButton9" << QRect(24, 352, 89, 30);
    QTest::newRow("StaticText1") << "StaticText1" << QRect(47, 26, 0, 0);
    QTest::newRow("StaticText2") << "StaticText2" << QRect(48, 57, 0, 0);
    QTest::newRow("StaticText3") << "StaticText3" << QRect(48, 88, 0, 0);
    QTest::newRow("StaticText4") << "StaticText4" << QRect(47, 154, 0, 0);
    QTest::newRow("StaticText5") << "StaticText5" << QRect(160, 184, 0, 0);
    QTest::newRow("StaticText6") << "StaticText6" << QRect(47, 221, 0, 0);
    QTest::newRow("StaticText7") << "StaticText7" << QRect(47, 252, 0, 0);
    QTest::newRow("StaticText8") << "StaticText8" << QRect(48, 283, 0, 0);
    QTest::newRow("StaticText9") << "StaticText9" << QRect(160, 309, 0, 0);
    QTest::newRow("StaticText10") << "StaticText10" << QRect(239, 310, 0, 0);
    QTest::newRow("StaticText11") << "StaticText11" << QRect(340, 221, 0, 0);
    QTest::newRow("Set8Edit1") << "Set8Edit1" << QRect(364, 244, 52, 26);
    QTest::newRow("Set8Up") << "Set8Up" << QRect(422, 249, 16, 16);
    QTest::newRow("Set8Down") << "Set8Down" << QRect(444, 249, 16, 16);
    QTest::newRow("StaticText12") << "StaticText12" << QRect(476, 252, 0, 0);
    QTest::newRow("StaticText13") << "StaticText13" << QRect(316, 184, 0, 0);
}

void TestCommonPage::layout()
{
    QFETCH(QString, name);
    QFETCH(QRect, geometry);

    // Looks the name up directly instead of through Child(), so a missing control fails this row
    // and the other rows still run.
    const QWidget *widget = m_page->findChild<QWidget *>(name);
    QVERIFY(widget);
    // geometry() and pos() are relative to the parent, so the table's numbers hold only for direct
    // children of the page.
    QCOMPARE(widget->parentWidget(), m_page.get());
    // Tells the two kinds of row apart: StaticText1 with QRect(47, 26, 0, 0) is empty and goes
    // here, while Set1 with 17 by 17 has its full rectangle compared below.
    if (geometry.isEmpty()) {
        QCOMPARE(widget->pos(), geometry.topLeft());
        // Labels stay inside the page in both languages.
        for (const char *lang : {"ru", "en"}) {
            m_page->SetLang(QLatin1StringView(lang));
            // QRect::right() is the last column inside the rectangle, so with a minimum width of
            // 604 a label may reach column 603 at most.
            QVERIFY2(widget->geometry().right() < m_page->minimumWidth(), lang);
        }
    } else {
        QCOMPARE(widget->geometry(), geometry);
    }
    // The label check above measures against the minimum width, so this size is pinned too;
    // widening the page would otherwise loosen that check unnoticed.
    QCOMPARE(m_page->minimumSize(), QSize(604, 407));
}

void TestCommonPage::languageTexts_data()
{
    QTest::addColumn<QString>("lang");
    QTest::newRow("ru") << "ru";
    QTest::newRow("en") << "en";
}

void TestCommonPage::languageTexts()
{
    QFETCH(QString, lang);
    m_page->SetLang(lang);

    // The first ten labels take consecutive captions: StaticText1 shows number 34 and StaticText10
    // number 43. The labels from 11 on are outside this run and are compared by their own text ids
    // below.
    for (int i = 1; i <= 10; ++i) {
        const QString name = QStringLiteral("StaticText%1").arg(i);
        QCOMPARE(m_page->findChild<QLabel *>(name)->text(), getCap(lang, 33 + i));
    }
    QCOMPARE(Child<QPushButton>("SpeedButton9")->text(), getCap(lang, Cap::Apply));

    // Every input is named by its label, every icon by its hint.
    const struct
    {
        // Pairs an input with the label whose text must be its accessible name. Set3Edit1 shares
        // StaticText3 with the check box Set3, as the box has no label of its own.
        const char *control;
        const char *label;
    } buddies[] = {{"Set1", "StaticText1"}, {"Set2", "StaticText2"}, {"Set3", "StaticText3"},
                   {"Set3Edit1", "StaticText3"}, {"Set4", "StaticText4"}, {"Set5", "StaticText6"},
                   {"Set6", "StaticText7"}, {"Set7Check1", "StaticText10"}};
    for (const auto &buddy : buddies)
        QCOMPARE(Child<QWidget>(buddy.control)->accessibleName(), Child<QLabel>(buddy.label)->text());
    // Only the beginning is compared for the number boxes, so their accessible names may carry
    // more words after the caption.
    QVERIFY(Edit("Set4Edit1")->accessibleName().startsWith(getCap(lang, Cap::CloseAfter)));
    QVERIFY(Edit("Set7Edit1")->accessibleName().startsWith(getCap(lang, Cap::PasswordOf)));
    QCOMPARE(Child<QLabel>("StaticText11")->text(), getText(lang, TText::BackupCopies));
    QCOMPARE(Child<QLabel>("StaticText12")->text(), getText(lang, TText::BackupCopiesNote));
    QVERIFY(Edit("Set8Edit1")->accessibleName().startsWith(getText(lang, TText::BackupCopies)));
    for (const char *icon : {"Image11", "Image31", "Image37", "Image38", "Set8Up", "Set8Down"}) {
        const QToolButton *button = Child<QToolButton>(icon);
        QVERIFY2(!button->toolTip().isEmpty(), icon);
        QCOMPARE(button->accessibleName(), button->toolTip());
    }
    // The loop above would pass if both icons had the same hint; this makes sure that the up and
    // down icons of the minutes can be told apart.
    QVERIFY(Child<QToolButton>("Image11")->toolTip() != Child<QToolButton>("Image31")->toolTip());
}

void TestCommonPage::loadAndCurrent()
{
    // The flags and numbers set here all differ from the defaults, for example 17 minutes instead
    // of 5, so an option that LoadFrom() or Current() skipped would show up in the comparison.
    TSettings s;
    s.Set1 = true;
    s.Set2 = false;
    s.Set3 = false;
    s.Set3Edit1 = QStringLiteral("User;PIN");
    s.Set4 = false;
    s.Set4Edit1 = QStringLiteral("17");
    s.Set4Lock = true;
    s.Set5 = false;
    s.Set6 = false;
    s.Set7Edit1 = QStringLiteral("24");
    s.Set7Check1 = true;
    s.Set8Edit1 = QStringLiteral("4");
    s.Language = QStringLiteral("ru");
    m_page->LoadFrom(s);

    // The loaded settings with the default language put back: the page is given "ru" but Current()
    // is not expected to hand it on.
    TSettings expected = s;
    expected.Language = TSettings().Language; // the language is not the page's
    QCOMPARE(m_page->Current(), expected);
    QCOMPARE(Edit("Set4Edit1")->text(), QStringLiteral("17"));
    QVERIFY(Check("Set7Check1")->isChecked());
    QCOMPARE(Edit("Set8Edit1")->text(), QStringLiteral("4"));

    // Round trip through the file.
    QTemporaryDir dir;
    // The file lies in a temporary directory that is removed when dir goes out of scope, so no
    // settings remain after the test.
    const TConfig config(dir.filePath(QStringLiteral("config.ini")));
    config.SaveOptions(m_page->Current());
    // Compares with the same expected value as the page did, so an option lost in either writing
    // or reading fails here.
    QCOMPARE(config.Load(QStringLiteral("en")), expected);
}

void TestCommonPage::idleActionBesideItsLabel()
{
    // The box follows its label in both languages, after the minutes' label
    // and inside the page.
    const QWidget *minutes = Child<QLabel>("StaticText5");
    const QWidget *label = Child<QLabel>("StaticText13");
    const auto *box = Child<QComboBox>("Set4Action");
    for (const char *lang : {"ru", "en"}) {
        m_page->SetLang(QLatin1StringView(lang));
        // Compares the last column of one control with the first of the next, so the chain
        // minutes' label, action label, box may not overlap in either language.
        QVERIFY2(minutes->geometry().right() < label->x(), lang);
        QVERIFY2(label->geometry().right() < box->x(), lang);
        QVERIFY2(box->geometry().right() < m_page->minimumWidth(), lang);
        // The box moves sideways with the length of its label, but its height on the page is
        // fixed.
        QCOMPARE(box->y(), 179);
        QCOMPARE(box->count(), 2);
    }
    // The loop ends with "en", so the page is in English here. Changing the order of the languages
    // would break this line.
    QCOMPARE(box->itemText(1), QStringLiteral("lock the container"));
}

void TestCommonPage::enabledStatesAfterLoad_data()
{
    QTest::addColumn<bool>("set3");
    QTest::addColumn<bool>("set4");
    QTest::newRow("both ticked") << true << true;
    QTest::newRow("both unticked") << false << false;
    QTest::newRow("only Set3") << true << false;
    QTest::newRow("only Set4") << false << true;
}

void TestCommonPage::enabledStatesAfterLoad()
{
    QFETCH(bool, set3);
    QFETCH(bool, set4);

    // Load twice so that each state is reached both by a change and by no change.
    for (int pass = 0; pass < 2; ++pass) {
        TSettings s;
        s.Set3 = set3;
        s.Set4 = set4;
        m_page->LoadFrom(s);
        QCOMPARE(Edit("Set3Edit1")->isEnabled(), set3);
        QCOMPARE(Edit("Set4Edit1")->isEnabled(), set4);
        // Set4 governs two controls, the minutes and the action box, while Set3 governs only its
        // caption box.
        QCOMPARE(Child<QComboBox>("Set4Action")->isEnabled(), set4);
        // The spinner icons stay enabled whatever the check boxes say; checkBoxClicks() relies on
        // this when it steps the minutes with Set4 unticked.
        for (const char *icon : {"Image11", "Image31", "Image37", "Image38"})
            QVERIFY2(Child<QToolButton>(icon)->isEnabled(), icon);
        QVERIFY(Edit("Set7Edit1")->isEnabled());
    }
}

void TestCommonPage::checkBoxClicks()
{
    // The default settings have both Set3 and Set4 ticked, so the first click on each unticks it.
    m_page->LoadFrom(TSettings());
    QCheckBox *set3 = Check("Set3");
    QCheckBox *set4 = Check("Set4");

    QTest::mouseClick(set3, Qt::LeftButton);
    QVERIFY(!set3->isChecked());
    QVERIFY(!Edit("Set3Edit1")->isEnabled());
    // Unticking Set3 must leave the box that belongs to Set4 alone.
    QVERIFY(Edit("Set4Edit1")->isEnabled());

    QTest::mouseClick(set4, Qt::LeftButton);
    QVERIFY(!set4->isChecked());
    QVERIFY(!Edit("Set4Edit1")->isEnabled());
    QVERIFY(!m_page->Current().Set4);
    // The icons still change the minutes while they are off.
    QTest::mouseClick(Child<QToolButton>("Image11"), Qt::LeftButton);
    // One step up from the default 5, made while the box itself is disabled.
    QCOMPARE(Edit("Set4Edit1")->text(), QStringLiteral("6"));

    QTest::mouseClick(set3, Qt::LeftButton);
    QTest::mouseClick(set4, Qt::LeftButton);
    QVERIFY(Edit("Set3Edit1")->isEnabled());
    QVERIFY(Edit("Set4Edit1")->isEnabled());
    QVERIFY(m_page->Current().Set4);
}

void TestCommonPage::labelsDoNotToggle()
{
    m_page->LoadFrom(TSettings());
    const char *pairs[][2] = {{"StaticText1", "Set1"}, {"StaticText3", "Set3"}, {"StaticText10", "Set7Check1"}};
    for (const auto &pair : pairs) {
        // The state is read before the click rather than assumed, because the defaults differ:
        // Set3 starts ticked, Set1 does not.
        const bool before = Check(pair[1])->isChecked();
        QTest::mouseClick(Child<QLabel>(pair[0]), Qt::LeftButton);
        QCOMPARE(Check(pair[1])->isChecked(), before);
    }
}

void TestCommonPage::spinnerClicks_data()
{
    QTest::addColumn<QString>("icon");
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QString>("before");
    QTest::addColumn<int>("clicks");
    QTest::addColumn<QString>("after");

    QTest::newRow("minutes up") << "Image11" << "Set4Edit1" << "5" << 2 << "7";
    // The spinners wrap around at both ends: minutes run from 1 to 999, the length from 6 to 32
    // and the copies from 0 to 99. Stepping up from 999 therefore gives 1, not 1000 or 0.
    QTest::newRow("minutes up from 999") << "Image11" << "Set4Edit1" << "999" << 1 << "1";
    QTest::newRow("minutes down") << "Image31" << "Set4Edit1" << "5" << 1 << "4";
    QTest::newRow("minutes down from 1") << "Image31" << "Set4Edit1" << "1" << 1 << "999";
    QTest::newRow("length up") << "Image37" << "Set7Edit1" << "8" << 3 << "11";
    QTest::newRow("length up from 32") << "Image37" << "Set7Edit1" << "32" << 1 << "6";
    QTest::newRow("length down") << "Image38" << "Set7Edit1" << "8" << 1 << "7";
    QTest::newRow("length down from 6") << "Image38" << "Set7Edit1" << "6" << 1 << "32";
    QTest::newRow("copies up") << "Set8Up" << "Set8Edit1" << "1" << 2 << "3";
    QTest::newRow("copies up from 99") << "Set8Up" << "Set8Edit1" << "99" << 1 << "0";
    QTest::newRow("copies down to none") << "Set8Down" << "Set8Edit1" << "1" << 1 << "0";
    QTest::newRow("copies down from none") << "Set8Down" << "Set8Edit1" << "0" << 1 << "99";
}

void TestCommonPage::spinnerClicks()
{
    QFETCH(QString, icon);
    QFETCH(QString, edit);
    QFETCH(QString, before);
    QFETCH(int, clicks);
    QFETCH(QString, after);

    TSettings s;
    // The same text goes into all three number boxes to keep the table short. "999" is out of
    // range for the length and the copies, but just the box named by the row is compared.
    s.Set4Edit1 = s.Set7Edit1 = s.Set8Edit1 = before;
    m_page->LoadFrom(s);
    QLineEdit *target = m_page->findChild<QLineEdit *>(edit);
    auto *button = m_page->findChild<QToolButton *>(icon);
    for (int i = 0; i < clicks; ++i)
        QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(target->text(), after);
}

void TestCommonPage::arrowKeysStep()
{
    m_page->LoadFrom(TSettings());
    QLineEdit *minutes = Edit("Set4Edit1");
    FocusOn(minutes);
    QTest::keyClick(minutes, Qt::Key_Up);
    QTest::keyClick(minutes, Qt::Key_Up);
    // Two presses from the default 5: 6, then 7. The keys step the box that has the focus, as its
    // icons would.
    QCOMPARE(minutes->text(), QStringLiteral("7"));
    QLineEdit *length = Edit("Set7Edit1");
    FocusOn(length);
    QTest::keyClick(length, Qt::Key_Down);
    QCOMPARE(length->text(), QStringLiteral("7"));
    // The stepped value has to reach Current() while the focus is still in the box, without Tab or
    // Apply.
    QCOMPARE(m_page->Current().Set7Edit1, QStringLiteral("7"));
}

void TestCommonPage::focusLeaveNormalises_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("leaveBy");
    QTest::addColumn<QString>("after");

    const QString messy = QStringLiteral("  Login ; Password ;; URL ; ");
    const QString clean = QStringLiteral("Login;Password;URL");
    QTest::newRow("Set3Edit1, Tab") << "Set3Edit1" << messy << "tab" << clean;
    QTest::newRow("Set3Edit1, click") << "Set3Edit1" << messy << "click" << clean;
    // Here and in the next row the focus starts in a number box while the caption text is set from
    // code. Leaving that box must tidy the captions as well.
    QTest::newRow("Set4Edit1") << "Set4Edit1" << messy << "click" << clean;
    QTest::newRow("Set7Edit1") << "Set7Edit1" << messy << "tab" << clean;
    QTest::newRow("empty stays empty") << "Set3Edit1" << "" << "tab" << "";
    // The expected text comes from PrepareGroupTemplate() itself, so this row checks that the page
    // uses that function's result, not what the result is.
    QTest::newRow("blanks only") << "Set3Edit1" << "   " << "tab" << PrepareGroupTemplate(QStringLiteral("   "));
}

void TestCommonPage::focusLeaveNormalises()
{
    QFETCH(QString, from);
    QFETCH(QString, typed);
    QFETCH(QString, leaveBy);
    QFETCH(QString, after);

    m_page->LoadFrom(TSettings());
    QLineEdit *captions = Edit("Set3Edit1");
    QLineEdit *start = m_page->findChild<QLineEdit *>(from);
    // With the caption box as the start, the text is typed by key; otherwise it is set from code
    // so that the focus never visits the captions.
    if (start == captions) {
        FocusOn(captions);
        captions->selectAll();
        // Removes the selected default text. In the row with an empty text nothing is typed
        // afterwards and the box stays empty.
        QTest::keyClick(captions, Qt::Key_Delete);
        QTest::keyClicks(captions, typed);
    } else {
        captions->setText(typed);
        FocusOn(start);
    }
    QCOMPARE(captions->text(), typed); // nothing happens while the focus stays

    // Both ways must move the focus: Tab goes to the next control, the click gives it to Set1.
    if (leaveBy == u"tab")
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    else
        QTest::mouseClick(Check("Set1"), Qt::LeftButton);
    // The row with an empty text would pass the comparison below even if the focus had not moved,
    // so the move is checked by itself.
    QVERIFY(QApplication::focusWidget() != start);
    QCOMPARE(captions->text(), after);
}

void TestCommonPage::applyKeepsFocusAndNormalises()
{
    m_page->LoadFrom(TSettings());
    QLineEdit *captions = Edit("Set3Edit1");
    FocusOn(captions);
    captions->clear();
    QTest::keyClicks(captions, QStringLiteral(" Name ;; Key "));

    // Created after the typing, so the count covers the click on the button alone.
    QSignalSpy applied(m_page.get(), &TCommonPage::applyRequested);
    QTest::mouseClick(Child<QPushButton>("SpeedButton9"), Qt::LeftButton);
    QCOMPARE(applied.count(), 1);
    // The button does not take the focus, so no focus change can tidy the captions; the click has
    // to do it. " Name ;; Key " loses its blanks and its empty middle part and becomes "Name;Key".
    QCOMPARE(QApplication::focusWidget(), captions);
    QCOMPARE(captions->text(), QStringLiteral("Name;Key"));
    QCOMPARE(m_page->Current().Set3Edit1, QStringLiteral("Name;Key"));
}

namespace {

// The options as texts, by the names of their controls.
QMap<QString, QString> Fields(const TSettings &s)
{
    // Turns a flag into text so that flags and strings fit in one map and the data rows can give
    // either kind as a plain string.
    const auto flag = [](bool on) { return on ? QStringLiteral("true") : QStringLiteral("false"); };
    // An option left out of this map is invisible to the tests that compare through it, so a new
    // option needs an entry here. Set4Lock goes by the option's name, as its control is called
    // Set4Action. The language is not included.
    return {{QStringLiteral("Set1"), flag(s.Set1)},         {QStringLiteral("Set2"), flag(s.Set2)},
            {QStringLiteral("Set3"), flag(s.Set3)},         {QStringLiteral("Set3Edit1"), s.Set3Edit1},
            {QStringLiteral("Set4"), flag(s.Set4)},         {QStringLiteral("Set4Edit1"), s.Set4Edit1},
            {QStringLiteral("Set4Lock"), flag(s.Set4Lock)},
            {QStringLiteral("Set5"), flag(s.Set5)},         {QStringLiteral("Set6"), flag(s.Set6)},
            {QStringLiteral("Set7Edit1"), s.Set7Edit1},     {QStringLiteral("Set7Check1"), flag(s.Set7Check1)},
            {QStringLiteral("Set8Edit1"), s.Set8Edit1}};
}

} // namespace

void TestCommonPage::optionsToldAsTheyChange_data()
{
    QTest::addColumn<QString>("control"); // clicked once
    QTest::addColumn<QString>("field");   // the option that changes
    QTest::addColumn<QString>("value");   // its value afterwards

    // Each flag row expects the opposite of the loaded default, so Set1 starts unticked and Set2
    // ticked. If a default changes, its row has to change too.
    QTest::newRow("Set1") << "Set1" << "Set1" << "true";
    QTest::newRow("Set2") << "Set2" << "Set2" << "false";
    QTest::newRow("Set3") << "Set3" << "Set3" << "false";
    QTest::newRow("Set4") << "Set4" << "Set4" << "false";
    QTest::newRow("minutes up") << "Image11" << "Set4Edit1" << "6";
    // Control and option have different names here: the box Set4Action goes one choice down, which
    // turns Set4Lock on.
    QTest::newRow("lock chosen") << "Set4Action" << "Set4Lock" << "true";
    QTest::newRow("Set5") << "Set5" << "Set5" << "false";
    QTest::newRow("Set6") << "Set6" << "Set6" << "false";
    QTest::newRow("length down") << "Image38" << "Set7Edit1" << "7";
    QTest::newRow("Set7Check1") << "Set7Check1" << "Set7Check1" << "true";
    QTest::newRow("copies up") << "Set8Up" << "Set8Edit1" << "2";
}

void TestCommonPage::optionsToldAsTheyChange()
{
    QFETCH(QString, control);
    QFETCH(QString, field);
    QFETCH(QString, value);

    // Loading tells the options once, as loaded.
    QSignalSpy told(m_page.get(), &TCommonPage::optionsChanged);
    TSettings loaded;
    // Tidying would make this "A;B". No row names Set3Edit1 as its changed option, so the last
    // comparison also proves that no click alters the text.
    loaded.Set3Edit1 = QStringLiteral("A;;B"); // a text as typed by hand stays as it is
    m_page->LoadFrom(loaded);
    QCOMPARE(told.count(), 1);
    QCOMPARE(told.last().at(0).value<TSettings>(), loaded);

    // A click tells the options at once, with only that one changed.
    auto *widget = m_page->findChild<QWidget *>(control);
    QVERIFY(widget);
    // The kind of control decides the input, as qobject_cast gives null for the wrong type. A
    // mouse click on a combo box would open its list instead of choosing an entry, so that one
    // gets a key.
    if (auto *check = qobject_cast<QCheckBox *>(widget))
        QTest::mouseClick(check, Qt::LeftButton, {}, QPoint(6, check->height() / 2));
    else if (auto *box = qobject_cast<QComboBox *>(widget))
        QTest::keyClick(box, Qt::Key_Down); // the next choice, as the keyboard picks it
    else
        QTest::mouseClick(widget, Qt::LeftButton);
    // One signal from loading and exactly one from the action: a click that reported twice would
    // fail as well.
    QCOMPARE(told.count(), 2);
    const TSettings now = told.last().at(0).value<TSettings>();
    // The signal carries the same settings that Current() returns, so a receiver need not ask the
    // page again.
    QCOMPARE(now, m_page->Current());
    QMap<QString, QString> after = Fields(now);
    QMap<QString, QString> before = Fields(loaded);
    QCOMPARE(after.value(field), value);
    // Every other option is as loaded.
    after.remove(field);
    // Taken out of both maps, because the changed option must differ and the rest must be equal.
    before.remove(field);
    QCOMPARE(after, before);
}

void TestCommonPage::numbersTyped_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");   // in the box while the focus stays
    QTest::addColumn<QString>("held");    // the option meanwhile
    QTest::addColumn<QString>("leaveBy"); // "tab", "return", "spinner" or "apply"
    QTest::addColumn<QString>("after");   // the box and the option afterwards

    // Fills one row from plain literals. The values go in by position, so their order must match
    // the columns added above.
    const auto row = [](const char *name, const char *box, const char *typed, const char *shown, const char *held,
                        const char *leaveBy, const char *after) {
        QTest::newRow(name) << QString::fromLatin1(box) << QString::fromLatin1(typed) << QString::fromLatin1(shown)
                            << QString::fromLatin1(held) << QString::fromLatin1(leaveBy) << QString::fromLatin1(after);
    };
    // Loaded: 5 minutes, a length of 8, 1 copy.
    row("minutes in range", "Set4Edit1", "42", "42", "42", "tab", "42");
    // 0 is below the lowest minutes, so the option keeps 5 while the box shows 0; leaving brings
    // the number up to 1.
    row("minutes 0 to the bound", "Set4Edit1", "0", "0", "5", "tab", "1");
    // The fourth digit is refused as it is typed: 1, 12, 123, and the 4 has no effect.
    row("minutes, three digits at most", "Set4Edit1", "1234", "123", "123", "tab", "123");
    row("minutes, digits only", "Set4Edit1", "4a-2 ", "42", "42", "return", "42");
    // An empty box has no number to bring into range, so the option's last value, 5, comes back.
    row("minutes emptied", "Set4Edit1", "", "", "5", "tab", "5");
    row("length in range", "Set7Edit1", "12", "12", "12", "return", "12");
    row("length above to the bound", "Set7Edit1", "40", "40", "8", "return", "32");
    row("length below to the bound", "Set7Edit1", "3", "3", "8", "tab", "6");
    // 012 reads as 12, which is in range, yet the option stays at 8 until the box is left and the
    // zero dropped.
    row("length, a leading zero", "Set7Edit1", "012", "012", "8", "tab", "12");
    // 40 is first brought down to 32, and the step up from there wraps to 6.
    row("length, then its spinner", "Set7Edit1", "40", "40", "8", "spinner", "6");
    row("length, then Apply", "Set7Edit1", "3", "3", "8", "apply", "6");
    row("copies none", "Set8Edit1", "0", "0", "0", "tab", "0");
    // The option follows the digits while they are in range: 1, then 15, and stays at 15 when 150
    // passes 99. Leaving works on the number shown, not the one held, so the result is 99.
    row("copies above to the bound", "Set8Edit1", "150", "150", "15", "tab", "99");
}

void TestCommonPage::numbersTyped()
{
    QFETCH(QString, box);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(QString, held);
    QFETCH(QString, leaveBy);
    QFETCH(QString, after);

    m_page->LoadFrom(TSettings());
    // The temporary byte array lives until the end of this statement, long enough for the lookup
    // by name.
    QLineEdit *edit = Edit(box.toLatin1().constData());
    // A box that takes typing, and says so to a screen reader.
    QVERIFY(!edit->isReadOnly());
    FocusOn(edit);
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, typed);
    QCOMPARE(edit->text(), shown);
    // Read before the focus moves, this is what another part of the program would get from
    // Current() while the user is still typing.
    QCOMPARE(Fields(m_page->Current()).value(box), held);

    if (leaveBy == u"tab") {
        QTest::keyClick(edit, Qt::Key_Tab);
        // Makes sure that the result below comes from leaving the box and that Tab was not kept by
        // it.
        QVERIFY(!edit->hasFocus());
    } else if (leaveBy == u"return") {
        QTest::keyClick(edit, Qt::Key_Return);
    } else if (leaveBy == u"spinner") {
        // The typed number brought into range, then stepped up from there.
        QTest::mouseClick(Child<QToolButton>("Image37"), Qt::LeftButton);
    } else {
        QSignalSpy applied(m_page.get(), &TCommonPage::applyRequested);
        QTest::mouseClick(Child<QPushButton>("SpeedButton9"), Qt::LeftButton);
        QCOMPARE(applied.count(), 1);
    }
    QCOMPARE(edit->text(), after);
    // Box and option must agree in the end, even where they differed during typing, as with 40
    // shown and 8 held.
    QCOMPARE(Fields(m_page->Current()).value(box), after);
}

// Supplies main() with a QApplication, which widgets need. The .moc file is included after it
// because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(TestCommonPage)
#include "tst_gui_commonpage.moc"
