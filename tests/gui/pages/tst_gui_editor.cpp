// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/model/Records.h"
#include "core/ops/AccountSave.h"
#include "core/ops/PasswordGenerator.h"
#include "core/texts/OwnTexts.h"
#include "core/vaultfile/ContainerFile.h"
#include "gui/kit/GroupTreeWidget.h"
#include "gui/kit/PanelWidget.h"
#include "gui/kit/ToolIconWidget.h"
#include "core/ops/HistoryBin.h"
#include "gui/pages/editor/EditPage.h"
#include "gui/pages/editor/HistoryView.h"
#include "gui/pages/groups/AddPage.h"
#include "gui/pages/list/AccountGridWidget.h"
#include "gui/pages/list/ListPage.h"
#include "gui/services/ActivityWatch.h"
#include "gui/services/ScreenLockSense.h"
#include "gui/window/MainForm.h"
#include "support/ScriptedWatch.h"
#include "support/TestFiles.h"
#include "gui/services/SecretClipboard.h"
#include "support/WindowFixture.h"

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSet>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include <limits>
#include <algorithm>
#include <memory>

using TReply = TScriptedPlatform::TReply;
using TSaveAnswer = TPlatform::TSaveAnswer;
Q_DECLARE_METATYPE(TScriptedPlatform::TReply)

namespace {

const QColor Grey(205, 205, 205);
const QColor White(255, 255, 255);

// The window never stays on top unless a field action asks for it; the other
// options are given per test.
const QString DefaultConfig = QStringLiteral("[Setting]\n2=0\n");

TAccountData F(int32_t id, int32_t accountId, const QString &caption, const QString &text)
{
    return TAccountData{id, accountId, caption, text};
}

// Groups: the root, Mail (2, template Site;Login;Password), Bank (3, no
// template), Web (4, the single caption URL) and Work (5) under Mail without a
// template of its own.
// Profiles: Gmail (5, in Mail, a note of two lines) with Login, Password and
// Site at positions 1, 3 and 4; Card (6, in Bank) with Number and PIN at
// positions 0 and 2; Loose (7, no group) with Key at position 5.
TCont Base()
{
    TCont cont;
    cont.Group = {TGroup{1, 0, "All groups", "", false}, TGroup{2, 1, "Mail", "Site;Login;Password", false},
                  TGroup{3, 1, "Bank", "", false}, TGroup{4, 1, "Web", "URL", false}, TGroup{5, 2, "Work", "", false}};
    cont.Account = {TAccount{5, 2, "Gmail", "first\r\nsecond\r\n"}, TAccount{6, 3, "Card", ""},
                    TAccount{7, 0, "Loose", ""}};
    cont.AccountData = {F(1, 6, "Number", "4111"),
                        F(2, 5, "Login", "john"),
                        F(3, 6, "PIN", "1234"),
                        F(4, 5, "Password", "pw1"),
                        F(5, 5, "Site", "https://mail.example.com"),
                        F(6, 7, "Key", "abc")};
    return cont;
}

// A container with one profile (Id 9, in Bank) with these captions and values.
TCont WithFields(const QStringList &captions, const QStringList &values)
{
    TCont cont = Base();
    cont.Account.append(TAccount{9, 3, "Rows", ""});
    for (qsizetype i = 0; i < captions.size(); ++i)
        cont.AccountData.append(F(int32_t(100 + i), 9, captions[i], values.value(i)));
    return cont;
}

QStringList Letters(int count)
{
    QStringList list;
    for (int i = 0; i < count; ++i)
        list << QString(QChar(u'A' + i));
    return list;
}

QStringList Lower(const QStringList &list)
{
    QStringList result;
    for (const QString &s : list)
        result << s.toLower();
    return result;
}

// The window, shown and active, on the editor page.
struct TEditorWindow : TWindowFixture
{
    // A window with cont open in it.
    TMainForm &Start(const TCont &cont, const QString &config = DefaultConfig)
    {
        StartActive(config);
        LoadCont(cont);
        return *form;
    }

    TEditPage &Editor() const { return *EditPage(); }
    QLineEdit *Cap(int row) const { return Editor().Row(row)->EditCap; }
    QLineEdit *Val(int row) const { return Editor().Row(row)->EditText; }
    int LastRow() const { return Editor().Form()->LastRow(); }
    bool BackIcon() const { return BackIconShown(); }
    bool ToolBarShown() const { return Editor().PanelAct->isVisible(); }
    // The profile in edit mode, as the list's edit command opens it.
    void Edit(int32_t accountId)
    {
        Session().SetCurAccountId(accountId);
        Editor().SetEditMode(TEditMode::Edit);
    }

    void View(int32_t accountId)
    {
        Session().SetCurAccountId(accountId);
        Editor().SetViewMode();
    }

    // A new profile in a group, picked on the page Add as a user picks it.
    void New(int32_t groupId)
    {
        TAddPage *add = AddPage();
        add->ShowSelectGroup();
        add->TreeView3->setCurrentItem(add->TreeView3->GetNodeBySelIndex(groupId));
        QTest::mouseClick(add->SpeedButton18, Qt::LeftButton);
    }

    void Focus(QWidget *w) const
    {
        w->setFocus(Qt::OtherFocusReason);
        QTRY_COMPARE(QApplication::focusWidget(), w);
    }

    void Click(QWidget *w) const
    {
        Editor().ScrollBox1->ensureWidgetVisible(w, 0, 0);
        QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
    }

    // Whether the whole of a row box can be seen in the editor's scroll box.
    bool InView(QWidget *w) const
    {
        const QWidget *viewport = Editor().ScrollBox1->viewport();
        return viewport->rect().contains(QRect(w->mapTo(viewport, QPoint(0, 0)), w->size()));
    }

    void Tab(Qt::Key key = Qt::Key_Tab) const { QTest::keyClick(QApplication::focusWidget(), key); }

    TCont Saved() const { return ReadVault(); }
};

// The rows as the page shows them, and the invariant of the row count: rows 1
// to LastRow - 1 shown, the others hidden and empty.
void CheckRows(const TEditorWindow &f, const QStringList &captions, const QStringList &values)
{
    QCOMPARE(f.LastRow(), captions.size() + 1);
    for (int row = 1; row <= TEditPage::FieldRows; ++row) {
        const bool shown = row < f.LastRow();
        QCOMPARE(f.Editor().RowShown(row), shown);
        QCOMPARE(f.Cap(row)->text(), shown ? captions[row - 1] : QString());
        QCOMPARE(f.Val(row)->text(), shown ? values[row - 1] : QString());
    }
}

// A screen lock the test announces.
class TScriptedScreenLock : public TScreenLockSense
{
public:
    void Lock() { emit locked(); }
};

// Base() with one-time passwords, each profile alone in a group of its own:
// Auth (9, group 6) with a password, a malformed URI, then a bare secret
// under "TOTP" (row 3), then a Steam URI; Broken (10, group 7) with only the
// malformed URI.
TCont WithOtp()
{
    TCont cont = Base();
    cont.Group << TGroup{6, 1, "Two-factor", "", false} << TGroup{7, 1, "Old", "", false};
    cont.Account << TAccount{9, 6, "Auth", ""} << TAccount{10, 7, "Broken", ""};
    cont.AccountData << F(20, 9, "Password", "pw9") << F(21, 9, "Old", "otpauth://totp/x?secret=JBSWY3DP&digits=12")
                     << F(22, 9, "TOTP", "JBSW Y3DP EHPK 3PXP")
                     << F(23, 9, "Steam", "otpauth://totp/s?secret=JBSWY3DPEHPK3PXP&encoder=steam")
                     << F(24, 10, "OTP", "otpauth://totp/x?secret=JBSWY3DP&digits=12");
    return cont;
}

// The clock of the one-time password tests: 1700000000 (a period started 20 s
// ago) and a quarter of a second. The codes of JBSWY3DPEHPK3PXP (SHA-1, 30 s,
// 6 digits) were made once with Python's hmac module: 324550 up to
// 1700000009, 367665 from 1700000010.
QDateTime OtpClock(qint64 secondsLater = 0)
{
    return QDateTime::fromMSecsSinceEpoch((1700000000 + secondsLater) * 1000 + 250, QTimeZone::utc());
}

// Profile 9 (Rows, in Bank) with a plain field, secrets under the password
// captions of both languages and PIN, a base32 key under "TOTP" and an
// otpauth URI under a caption of its own, then another plain field.
const QStringList SecretCaptions = {"Login", "Password", "Пароль", "PIN", "TOTP", "Key", "Notes"};
const QStringList SecretValues = {"anna",       "Tr0ub4dor&3",      "секрет42",
                                  "9731",       "JBSWY3DPEHPK3PXP", "otpauth://totp/x?secret=JBSWY3DPEHPK3PXP",
                                  "plain words"};

TCont WithSecrets()
{
    return WithFields(SecretCaptions, SecretValues);
}

QToolButton *EyeButton(const TMainForm &form, int row)
{
    return form.findChild<QToolButton *>(QStringLiteral("EyeButton%1").arg(row));
}

// What a screen reader can read of a box: its value and its whole text.
QString SpokenText(QWidget *box)
{
    QAccessibleInterface *face = QAccessible::queryAccessibleInterface(box);
    if (!face)
        return QStringLiteral("<no interface>");
    QString spoken = face->text(QAccessible::Value) + u'|' + face->text(QAccessible::Name);
    if (QAccessibleTextInterface *text = face->textInterface())
        spoken += u'|' + text->text(0, text->characterCount());
    return spoken;
}

// Whether the value of row shows as dots, with everything that goes with it.
void CheckHidden(const TMainForm &form, QLineEdit *box, int row, bool hidden, const QString &name)
{
    const QString value = SecretValues[row - 1];
    QCOMPARE(box->echoMode(), hidden ? QLineEdit::Password : QLineEdit::Normal);
    // The box keeps the real value for the copy and the save.
    QCOMPARE(box->text(), value);
    QCOMPARE(box->accessibleName(), name);
    QCOMPARE(SpokenText(box).contains(value), !hidden);
    QToolButton *eye = EyeButton(form, row);
    QVERIFY(eye);
    QCOMPARE(eye->isChecked(), !hidden && eye->isVisible());
}

// 5 March 2100, 07:08:09 UTC: ahead of the machine's clock, which the
// vault's clock has seen, so that its stamps follow the test's clock.
constexpr int64_t March5 = 4107913689000;

// The time a stamp of the vault's clock n minutes after March5 shows.
QString MinuteText(int minutes, const QString &lang)
{
    return StampText(TStamp{uint64_t(March5 + int64_t(minutes) * 60000) << TStamp::CounterBits, 0}, lang);
}

// The editor's window with the container's file written and the vault's
// clock at March5, one minute on at every save from the editor.
struct THistoryWindow : TEditorWindow
{
    std::shared_ptr<int64_t> now = std::make_shared<int64_t>(March5);

    TMainForm &Start(const TCont &cont, const QString &lang = QStringLiteral("en"))
    {
        StartActive(DefaultConfig + QStringLiteral("6=1\n[Interface]\nLanguage=%1\n").arg(lang));
        Session().Vault().Clock().SetWallClock([clock = now] { return *clock; });
        LoadCont(WriteVault(cont));
        return *form;
    }
    // The profile id edited and saved as the user does: its name, and the
    // value of a row when one is given.
    void SaveEdit(int32_t id, const QString &name, int row = 0, const QString &value = QString())
    {
        *now += 60000;
        Edit(id);
        Val(0)->setText(name);
        if (row > 0)
            Val(row)->setText(value);
        platform.Replies.enqueue(TReply::Yes);
        QTest::mouseClick(Editor().Image12, Qt::LeftButton);
        QCOMPARE(Page(), QStringLiteral("List"));
    }
    THistoryView &History() const { return *Editor().HistoryPanel; }
    QStringList HistoryTexts() const
    {
        QStringList texts;
        for (int i = 0; i < History().HistoryList->count(); ++i)
            texts << History().HistoryList->item(i)->text();
        return texts;
    }
    // Gmail (5) as Base() holds it, then renamed, its password changed and
    // renamed again, a minute apart.
    void EditGmailThrice()
    {
        SaveEdit(5, QStringLiteral("Gmail 2"));
        SaveEdit(5, QStringLiteral("Gmail 2"), 2, QStringLiteral("pw2"));
        SaveEdit(5, QStringLiteral("Gmail 3"));
    }
    const TAccount &Current(int32_t id) const
    {
        const TSession &session = Session();
        return session.Cont().Account[session.Vault().ProfileIndex(id)];
    }
    QStringList CurrentFields(int32_t id) const
    {
        const TSession &session = Session();
        QStringList fields;
        for (const qsizetype pos : session.Vault().FieldsOf(id))
            fields << session.Cont().AccountData[pos].Caption + u'=' + session.Cont().AccountData[pos].Text;
        return fields;
    }
};

int FormHeight(int lastRow, bool note)
{
    return (lastRow + 1) * 32 + (note ? 150 : 0);
}

} // namespace

class TestGuiEditor : public QObject
{
    Q_OBJECT

private slots:
    void tabRoad_data();
    void tabRoad();
    void tabTypesIntoTheValues();
    void tabOtherKeysAndPlaces();
    void rowCommands_data();
    void rowCommands();
    void addRowStopsAtFifteen();
    void highlightFollowsFocus();
    void viewMode_data();
    void viewMode();
    void newProfile_data();
    void newProfile();
    void saveNewProfile_data();
    void saveNewProfile();
    void saveEditedProfile();
    void saveRefused_data();
    void saveRefused();
    void longTextsSurviveViewAndSave();
    void separatorCharsNeverReachTheFile();
    void generatePassword_data();
    void generatePassword();
    void doubleClickCopiesAndOpens_data();
    void doubleClickCopiesAndOpens();
    void clipboardClearedLater_data();
    void clipboardClearedLater();
    void saveTemplate_data();
    void saveTemplate();
    void rowMenu_data();
    void rowMenu();
    void leavingAskedEdits_data();
    void leavingAskedEdits();
    void lockSaysWhenKeepingFails();
    void rowCommandsKeepRests_data();
    void rowCommandsKeepRests();
    void otpCodeTicks();
    void otpTimerOnlyWhileShown_data();
    void otpTimerOnlyWhileShown();
    void otpCopied_data();
    void otpCopied();
    void secretsShowAsDots_data();
    void secretsShowAsDots();
    void secretRevealed_data();
    void secretRevealed();
    void secretHiddenAfterLeaving_data();
    void secretHiddenAfterLeaving();
    void hiddenValueCopiedAndSaved_data();
    void hiddenValueCopiedAndSaved();
    void historyListed_data();
    void historyListed();
    void historyEmpty_data();
    void historyEmpty();
    void historyVersionReadOnly_data();
    void historyVersionReadOnly();
    void historyRestore_data();
    void historyRestore();
    void historyWays_data();
    void historyWays();
};

void TestGuiEditor::tabRoad_data()
{
    QTest::addColumn<int>("rows");         // field rows shown
    QTest::addColumn<bool>("note");        // the note row shown
    QTest::addColumn<QString>("start");    // the box that has the focus first
    QTest::addColumn<QString>("keys");     // T: Tab, B: Shift+Tab
    QTest::addColumn<QStringList>("road"); // the box that has the focus after each key

    QTest::newRow("Tab walks the values, then the note")
        << 3 << true << "EditText0"
        << "TTTTT" << QStringList{"EditText1", "EditText2", "EditText3", "EditText100", "EditText100"};
    QTest::newRow("without the note the last value is the end")
        << 3 << false << "EditText0"
        << "TTTT" << QStringList{"EditText1", "EditText2", "EditText3", "EditText3"};
    QTest::newRow("no rows: from the name to the note") << 0 << true << "EditText0"
                                                        << "TT" << QStringList{"EditText100", "EditText100"};
    QTest::newRow("no rows, no note: the name stays") << 0 << false << "EditText0"
                                                      << "T" << QStringList{"EditText0"};
    QTest::newRow("a caption goes on to its value") << 3 << true << "EditCap2"
                                                    << "TT" << QStringList{"EditText2", "EditText3"};
    QTest::newRow("fifteen rows: the last value to the note") << 15 << true << "EditText14"
                                                              << "TT" << QStringList{"EditText15", "EditText100"};
    QTest::newRow("Shift+Tab reaches the captions")
        << 2 << true << "EditText100"
        << "BBBBBB" << QStringList{"EditText2", "EditCap2", "EditText1", "EditCap1", "EditText0", "EditText0"};
    QTest::newRow("Shift+Tab from the note without rows") << 0 << true << "EditText100"
                                                          << "B" << QStringList{"EditText0"};
    QTest::newRow("Tab, then Shift+Tab to the caption") << 2 << true << "EditText0"
                                                        << "TB" << QStringList{"EditText1", "EditCap1"};
}

void TestGuiEditor::tabRoad()
{
    QFETCH(int, rows);
    QFETCH(bool, note);
    QFETCH(QString, start);
    QFETCH(QString, keys);
    QFETCH(QStringList, road);

    // "name, Tab, login" types the login into the first value, never into a
    // caption, and no key adds a row.
    TEditorWindow f;
    f.Start(WithFields(Letters(rows), Lower(Letters(rows))), DefaultConfig + (note ? "6=1\n" : "6=0\n"));
    f.Edit(9);
    QCOMPARE(f.Editor().RowShown(TEditPage::NoteRow), note);
    f.Focus(f.Find<QWidget>(start));
    for (qsizetype i = 0; i < keys.size(); ++i) {
        f.Tab(keys[i] == u'T' ? Qt::Key_Tab : Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget()->objectName(), road[i]);
        QVERIFY(f.InView(QApplication::focusWidget()));
    }
    CheckRows(f, Letters(rows), Lower(Letters(rows)));
}

void TestGuiEditor::tabTypesIntoTheValues()
{
    // A new profile with the default captions: name, Tab, login, Tab, password.
    TEditorWindow f;
    f.Start(Base(), DefaultConfig + QStringLiteral("3=1\n3_1=Login;Password\n"));
    f.New(3);
    QCOMPARE(QApplication::focusWidget(), f.Val(0));
    TypeText(f.Val(0), QStringLiteral("Mail"));
    f.Tab();
    TypeText(QApplication::focusWidget(), QStringLiteral("john"));
    f.Tab();
    TypeText(QApplication::focusWidget(), QStringLiteral("pw"));
    QCOMPARE(f.Val(0)->text(), QStringLiteral("Mail"));
    CheckRows(f, {"Login", "Password"}, {"john", "pw"});

    // Each auto-repeated press is one step.
    f.Focus(f.Val(0));
    for (QWidget *expected : {static_cast<QWidget *>(f.Val(1)), static_cast<QWidget *>(f.Val(2))}) {
        QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier, QStringLiteral("\t"), true);
        QApplication::sendEvent(QApplication::focusWidget(), &repeat);
        QCOMPARE(QApplication::focusWidget(), expected);
    }
}

void TestGuiEditor::tabOtherKeysAndPlaces()
{
    TEditorWindow f;
    f.Start(WithFields({"A", "B"}, {"a", "b"}));
    f.Edit(9);

    // Shift+Tab walks back without adding rows; the name is the end.
    f.Focus(f.Val(2));
    const QList<QWidget *> back = {f.Cap(2), f.Val(1), f.Cap(1), f.Val(0), f.Val(0)};
    for (QWidget *expected : back) {
        f.Tab(Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget(), expected);
    }
    QCOMPARE(f.LastRow(), 3);

    // In the note the key does nothing, and types nothing.
    f.Click(f.Editor().EditText100);
    QCOMPARE(QApplication::focusWidget(), f.Editor().EditText100);
    const QString note = f.Editor().EditText100->toPlainText();
    f.Tab();
    QCOMPARE(QApplication::focusWidget(), f.Editor().EditText100);
    QCOMPARE(f.Editor().EditText100->toPlainText(), note);

    // Nor after a row was deleted, when Panel13 holds the focus.
    f.Focus(f.Cap(1));
    QTest::mouseClick(f.Editor().Image15, Qt::LeftButton);
    QCOMPARE(QApplication::focusWidget(), f.Editor().Panel13);
    f.Tab();
    QCOMPARE(QApplication::focusWidget(), f.Editor().Panel13);
    f.Tab(Qt::Key_Backtab);
    QCOMPARE(QApplication::focusWidget(), f.Editor().Panel13);
    CheckRows(f, {"B"}, {"b"});
}

void TestGuiEditor::rowCommands_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<QString>("focus"); // the box of the row that has the focus
    QTest::addColumn<QString>("button");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<QString>("focusAfter");

    QTest::newRow("up from a caption") << 3 << "EditCap2"
                                       << "Image13" << QStringList{"B", "A", "C"} << "EditText1";
    QTest::newRow("up from a value") << 3 << "EditText3"
                                     << "Image13" << QStringList{"A", "C", "B"} << "EditText2";
    QTest::newRow("up on the first row") << 3 << "EditCap1"
                                         << "Image13" << QStringList{"A", "B", "C"} << "EditCap1";
    QTest::newRow("down") << 3 << "EditText1"
                          << "Image14" << QStringList{"B", "A", "C"} << "EditText2";
    QTest::newRow("down on the last row") << 3 << "EditCap3"
                                          << "Image14" << QStringList{"A", "B", "C"} << "EditCap3";
    QTest::newRow("delete in the middle") << 4 << "EditCap2"
                                          << "Image15" << QStringList{"A", "C", "D"} << "Panel13";
    QTest::newRow("delete the last row") << 4 << "EditText4"
                                         << "Image15" << QStringList{"A", "B", "C"} << "Panel13";
    QTest::newRow("delete the only row") << 1 << "EditText1"
                                         << "Image15" << QStringList{} << "Panel13";
    QStringList fourteen = Letters(15);
    fourteen.removeAt(6);
    QTest::newRow("delete of fifteen") << 15 << "EditCap7"
                                       << "Image15" << fourteen << "Panel13";
}

void TestGuiEditor::rowCommands()
{
    QFETCH(int, rows);
    QFETCH(QString, focus);
    QFETCH(QString, button);
    QFETCH(QStringList, expected);
    QFETCH(QString, focusAfter);

    TEditorWindow f;
    f.Start(WithFields(Letters(rows), Lower(Letters(rows))));
    f.Edit(9);
    CheckRows(f, Letters(rows), Lower(Letters(rows)));

    f.Focus(f.Editor().findChild<QWidget *>(focus));
    QVERIFY(f.ToolBarShown());
    // The row tool bar takes no focus: the command acts on the focused row.
    QTest::mouseClick(f.Editor().findChild<QWidget *>(button), Qt::LeftButton);

    CheckRows(f, expected, Lower(expected));
    QCOMPARE(QApplication::focusWidget()->objectName(), focusAfter);
    QCOMPARE(f.ToolBarShown(), focusAfter != u"Panel13");
    QCOMPARE(f.Editor().EditFormPanel->maximumHeight(), FormHeight(f.LastRow(), true));
}

void TestGuiEditor::addRowStopsAtFifteen()
{
    TEditorWindow f;
    f.Start(WithFields(Letters(13), Lower(Letters(13))));
    f.Edit(9);
    f.Focus(f.Val(2));
    for (int i = 0; i < 4; ++i)
        QTest::mouseClick(f.Editor().AddImage, Qt::LeftButton);
    const QStringList two{QString(), QString()};
    CheckRows(f, Letters(13) + two, Lower(Letters(13)) + two);
    QCOMPARE(f.Editor().EditFormPanel->maximumHeight(), FormHeight(16, true));
    // Adding does not move the focus.
    QCOMPARE(QApplication::focusWidget(), f.Val(2));
}

void TestGuiEditor::highlightFollowsFocus()
{
    TEditorWindow f;
    f.Start(WithFields(Letters(8), Lower(Letters(8))));
    f.Edit(9);

    const QList<std::pair<QString, int>> clicks = {{"EditCap7", 7},  {"EditText7", 7}, {"EditText3", 3},
                                                   {"EditText0", 0}, {"EditCap8", 8},  {"EditText100", 0}};
    for (const auto &[name, row] : clicks) {
        f.Click(f.Editor().findChild<QWidget *>(name));
        QCOMPARE(QApplication::focusWidget()->objectName(), name);
        QCOMPARE(f.Editor().GetRowFocusId(), row);
        QCOMPARE(f.ToolBarShown(), row > 0);
        for (int n = 1; n <= TEditPage::FieldRows; ++n) {
            const QColor expected = n == row ? Grey : White;
            QCOMPARE(f.Editor().Row(n)->PanelInp->Color(), expected);
            QCOMPARE(f.Val(n)->palette().color(QPalette::Base), expected);
        }
    }
}

void TestGuiEditor::viewMode_data()
{
    QTest::addColumn<int>("account");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QStringList>("captions");
    QTest::addColumn<QStringList>("values");

    QTest::newRow("in a group") << 5 << "Mail" << QStringList{"Login", "Password", "Site"}
                                << QStringList{"john", "pw1", "https://mail.example.com"};
    QTest::newRow("without group") << 7 << "" << QStringList{"Key"} << QStringList{"abc"};
}

void TestGuiEditor::viewMode()
{
    QFETCH(int, account);
    QFETCH(QString, title);
    QFETCH(QStringList, captions);
    QFETCH(QStringList, values);

    TEditorWindow f;
    f.Start(Base());
    f.View(account);

    QCOMPARE(f.Page(), QStringLiteral("Edit"));
    QCOMPARE(f.Title(), title);
    QVERIFY(f.BackIcon());
    CheckRows(f, captions, values);
    const QList<TAccount> &accounts = f.Session().Cont().Account;
    const auto shown =
        std::find_if(accounts.cbegin(), accounts.cend(), [&](const TAccount &a) { return a.Id == account; });
    QVERIFY(shown != accounts.cend());
    QCOMPARE(f.Editor().EditText0->text(), shown->Caption);
    QVERIFY(f.Editor().Panel3->isHidden());
    QCOMPARE(QApplication::focusWidget(), f.form->findChild<QWidget *>(QStringLiteral("TitlePanel")));
    QVERIFY(f.Editor().EditText0->isReadOnly());
    QVERIFY(f.Editor().EditText100->isReadOnly());
    for (int row = 1; row <= TEditPage::FieldRows; ++row) {
        QVERIFY(f.Cap(row)->isReadOnly());
        QVERIFY(f.Val(row)->isReadOnly());
        QVERIFY(f.Editor().Row(row)->PanelBut->isHidden());
    }

    // Tab moves nothing, neither from the title nor from a value; the value is
    // highlighted, but there is no tool bar to show.
    f.Tab();
    QCOMPARE(QApplication::focusWidget(), f.form->findChild<QWidget *>(QStringLiteral("TitlePanel")));
    f.Click(f.Val(1));
    QCOMPARE(QApplication::focusWidget(), f.Val(1));
    QCOMPARE(f.Editor().Row(1)->PanelInp->Color(), Grey);
    QVERIFY(!f.ToolBarShown());
    f.Tab();
    QCOMPARE(QApplication::focusWidget(), f.Val(1));
    QTest::keyClicks(f.Val(1), QStringLiteral("xyz"));
    CheckRows(f, captions, values);
}

void TestGuiEditor::newProfile_data()
{
    QTest::addColumn<QString>("config");
    QTest::addColumn<int>("group");
    QTest::addColumn<QStringList>("captions");
    QTest::addColumn<QString>("title");
    QTest::addColumn<int>("curGroupId");

    const QString defaults = DefaultConfig + QStringLiteral("3=1\n3_1=Login;Password\n");
    const QString noDefaults = DefaultConfig + QStringLiteral("3=0\n3_1=Login;Password\n");
    QTest::newRow("group template") << defaults << 2 << QStringList{"Site", "Login", "Password"} << "New account : Mail"
                                    << 2;
    QTest::newRow("template of one caption") << defaults << 4 << QStringList{"URL"} << "New account : Web" << 4;
    QTest::newRow("no template, default captions")
        << defaults << 3 << QStringList{"Login", "Password"} << "New account : Bank" << 3;
    QTest::newRow("no template, no default captions") << noDefaults << 3 << QStringList{} << "New account : Bank" << 3;
    QTest::newRow("only the parent has a template")
        << defaults << 5 << QStringList{"Login", "Password"} << "New account : Work" << 5;
    QTest::newRow("root") << defaults << 1 << QStringList{"Login", "Password"} << "New account : Account without group"
                          << 0;
    QTest::newRow("root, no default captions")
        << noDefaults << 1 << QStringList{} << "New account : Account without group" << 0;
}

void TestGuiEditor::newProfile()
{
    QFETCH(QString, config);
    QFETCH(int, group);
    QFETCH(QStringList, captions);
    QFETCH(QString, title);
    QFETCH(int, curGroupId);

    TEditorWindow f;
    TMainForm &form = f.Start(Base(), config);
    // A profile seen before leaves nothing behind.
    f.Edit(5);
    form.Session().SetCurGroupId(0);

    f.AddPage()->ShowSelectGroup();
    QCOMPARE(f.Page(), QStringLiteral("Add"));
    QCOMPARE(f.Title(), QStringLiteral("New account : Select group"));
    QVERIFY(!f.BackIcon());
    QCOMPARE(form.Session().CurAccountId(), 0);
    QCOMPARE(form.Session().CurGroupId(), 1);
    QCOMPARE(TGroupTree::GroupId(f.AddPage()->TreeView3->currentItem()), 1);
    QCOMPARE(f.AddPage()->SelectGroupLabel->text(), QStringLiteral("Account without group"));
    QVERIFY(f.AddPage()->EditGroupPanel->isHidden());

    f.New(group);
    QCOMPARE(f.Page(), QStringLiteral("Edit"));
    QCOMPARE(f.Title(), title);
    QVERIFY(!f.BackIcon());
    QCOMPARE(form.Session().CurGroupId(), curGroupId);
    QCOMPARE(form.Session().CurAccountId(), 0);
    QVERIFY(f.Editor().EditLook());
    QVERIFY(f.Editor().EditText0->text().isEmpty());
    QVERIFY(f.Editor().EditText100->toPlainText().isEmpty());
    QVERIFY(f.Editor().RowShown(TEditPage::NoteRow));
    CheckRows(f, captions, QStringList(captions.size(), QString()));
    QCOMPARE(f.Editor().EditFormPanel->maximumHeight(), FormHeight(int(captions.size()) + 1, true));
    QCOMPARE(QApplication::focusWidget(), f.Val(0));
}

void TestGuiEditor::saveNewProfile_data()
{
    QTest::addColumn<int>("group");
    QTest::addColumn<int>("storedGroup");
    QTest::addColumn<QString>("node"); // the node of TreeView1 afterwards

    QTest::newRow("in a group") << 3 << 3 << "Bank";
    QTest::newRow("in the root") << 1 << 0 << "All groups";
}

void TestGuiEditor::saveNewProfile()
{
    QFETCH(int, group);
    QFETCH(int, storedGroup);
    QFETCH(QString, node);

    TEditorWindow f;
    TMainForm &form = f.Start(Base(), DefaultConfig + QStringLiteral("3=1\n3_1=Login;Password\n"));
    f.New(group);
    QTest::mouseClick(f.Editor().AddImage, Qt::LeftButton);
    // A row with caption and value, an empty one, one with a value only.
    f.Click(f.Val(0));
    QTest::keyClicks(f.Val(0), QStringLiteral("Router"));
    f.Click(f.Val(1));
    QTest::keyClicks(f.Val(1), QStringLiteral("admin"));
    f.Cap(2)->clear();
    f.Click(f.Val(3));
    QTest::keyClicks(f.Val(3), QStringLiteral("secret"));
    f.Click(f.Editor().EditText100);
    QTest::keyClicks(f.Editor().EditText100, QStringLiteral("abc"));

    f.platform.Replies.enqueue(TReply::Yes);
    QTest::mouseClick(f.Editor().Image12, Qt::LeftButton);
    QCOMPARE(f.platform.Questions, QStringList{"Do you want to save this account?"});
    QVERIFY(f.platform.Notices.isEmpty());

    TCont expected = Base();
    expected.Account.append(TAccount{8, storedGroup, "Router", "abc\r\n"});
    expected.AccountData.append(F(7, 8, "Login", "admin"));
    expected.AccountData.append(F(8, 8, "", "secret"));
    QCOMPARE(form.Session().Cont().Account, expected.Account);
    QCOMPARE(form.Session().Cont().AccountData, expected.AccountData);
    const TCont saved = f.Saved();
    QCOMPARE(saved.Account, expected.Account);
    QCOMPARE(saved.AccountData, expected.AccountData);

    // The list of the profile's group is shown.
    QCOMPARE(f.Page(), QStringLiteral("List"));
    QCOMPARE(f.ListPage()->TreeView1->currentItem()->text(0), node);
    QCOMPARE(f.Title(), node);
    QVERIFY(f.ListPage()->GridRow().contains(8));
    // The saved profile is the current row, though it sorts last.
    TAccountGrid *grid = f.ListPage()->AccountGrid;
    QCOMPARE(grid->CurrentRow(), grid->RowCount() - 1);
    QCOMPARE(grid->RowId(grid->CurrentRow()), 8);
    QCOMPARE(grid->SelectedRows(), QList<int>{grid->CurrentRow()});
    QCOMPARE(form.Session().CurAccountId(), 8);
}

void TestGuiEditor::saveEditedProfile()
{
    // The note row is hidden, but the note stays the profile's.
    TEditorWindow f;
    TMainForm &form = f.Start(Base(), DefaultConfig + QStringLiteral("6=0\n"));
    form.Session().SetCurGroupId(1);
    f.Edit(5);
    QCOMPARE(f.Title(), QStringLiteral("Editing account"));
    QVERIFY(f.BackIcon());
    QVERIFY(!f.Editor().RowShown(TEditPage::NoteRow));
    QCOMPARE(f.Editor().EditFormPanel->maximumHeight(), FormHeight(4, false));

    f.Val(0)->setText(QStringLiteral("Gmail work"));
    f.Focus(f.Val(2));
    QTest::mouseClick(f.Editor().Image15, Qt::LeftButton); // Password goes
    f.Val(1)->setText(QStringLiteral("jane"));
    f.platform.Replies.enqueue(TReply::Yes);
    QTest::mouseClick(f.Editor().Image12, Qt::LeftButton);

    // The rows take the profile's old places with fresh ids; the third place is freed.
    TCont expected = Base();
    expected.Account[0] = TAccount{5, 2, "Gmail work", "first\r\nsecond\r\n"};
    expected.AccountData[1] = F(7, 5, "Login", "jane");
    expected.AccountData[3] = F(8, 5, "Site", "https://mail.example.com");
    expected.AccountData[4] = TAccountData{};
    QCOMPARE(form.Session().Cont().Account, expected.Account);
    QCOMPARE(form.Session().Cont().AccountData, expected.AccountData);
    QCOMPARE(f.Saved().AccountData, expected.AccountData);
    QCOMPARE(f.Saved().Account, expected.Account);
    // The profile's own group is selected again, whatever the tree showed before.
    QCOMPARE(f.Page(), QStringLiteral("List"));
    QCOMPARE(TGroupTree::GroupId(f.ListPage()->TreeView1->currentItem()), 2);
    QCOMPARE(form.Session().CurGroupId(), 2);

    // A profile without group is saved into the list of every profile, where
    // it sorts last; it is the current row there.
    f.Edit(7);
    f.Val(0)->setText(QStringLiteral("Loose end"));
    f.platform.Replies.enqueue(TReply::Yes);
    QTest::mouseClick(f.Editor().Image12, Qt::LeftButton);
    TAccountGrid *grid = f.ListPage()->AccountGrid;
    QCOMPARE(grid->RowCount(), 3);
    QCOMPARE(grid->CurrentRow(), 2);
    QCOMPARE(grid->RowId(2), 7);
    QCOMPARE(form.Session().CurAccountId(), 7);
}

void TestGuiEditor::saveRefused_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<TReply>("reply");
    QTest::addColumn<QStringList>("notices");

    QTest::newRow("empty name") << "" << TReply::Yes << QStringList{"Account name is empty."};
    QTest::newRow("No") << "Router" << TReply::No << QStringList{};
    QTest::newRow("box closed") << "Router" << TReply::NoAnswer << QStringList{};
}

void TestGuiEditor::saveRefused()
{
    QFETCH(QString, name);
    QFETCH(TReply, reply);
    QFETCH(QStringList, notices);

    TEditorWindow f;
    TMainForm &form = f.Start(Base());
    f.New(3);
    f.Val(0)->setText(name);
    f.Val(1)->setText(QStringLiteral("admin"));
    f.platform.Replies.enqueue(reply);
    QTest::mouseClick(f.Editor().Image12, Qt::LeftButton);

    QCOMPARE(f.platform.Notices, notices);
    QCOMPARE(form.Session().Cont(), Base());
    QVERIFY(!QFile::exists(f.VaultPath()));
    QCOMPARE(f.Page(), QStringLiteral("Edit"));
    QCOMPARE(f.Val(1)->text(), QStringLiteral("admin"));
}

void TestGuiEditor::longTextsSurviveViewAndSave()
{
    // Longer than the boxes take from the keyboard, as another program can write them.
    const QString name = QString(300, u'n');
    const QString caption = QString(80, u'c');
    const QString value = QStringLiteral("https://example.com/") + QString(200, u'v');
    TCont cont = Base();
    cont.Account.append(TAccount{9, 3, name, ""});
    cont.AccountData.append(F(100, 9, "Short", "s"));
    cont.AccountData.append(F(101, 9, caption, value));

    TEditorWindow f;
    TMainForm &form = f.Start(cont);
    f.View(9);
    QCOMPARE(f.Editor().EditText0->text(), name);
    CheckRows(f, {"Short", caption}, {"s", value});

    // Moving a row keeps its texts whole, and so does the save.
    f.Edit(9);
    f.Focus(f.Cap(2));
    QTest::mouseClick(f.Editor().Image13, Qt::LeftButton);
    CheckRows(f, {caption, "Short"}, {value, "s"});
    f.platform.Replies.enqueue(TReply::Yes);
    QTest::mouseClick(f.Editor().Image12, Qt::LeftButton);

    const TCont saved = f.Saved();
    const TAccount profile{9, 3, name, ""};
    const QList<TAccountData> fields{F(102, 9, caption, value), F(103, 9, "Short", "s")};
    QCOMPARE(saved.Account.last(), profile);
    QCOMPARE(saved.AccountData.mid(6), fields);

    // Typed text still stops at the limit of the box.
    form.Session().SetCurAccountId(0);
    f.New(3);
    f.Click(f.Val(1));
    QTest::keyClicks(f.Val(1), QString(130, u'x'));
    QCOMPARE(f.Val(1)->text().size(), TEditPage::MaxValue);
}

void TestGuiEditor::separatorCharsNeverReachTheFile()
{
    TEditorWindow f;
    TMainForm &form = f.Start(Base());
    f.New(3);
    // Pasted texts can carry the characters that separate the container's records.
    f.Val(0)->insert(QStringLiteral("Ro\u0019uter"));
    f.Cap(1)->setText(QStringLiteral("Lo\u001Agin"));
    f.Val(1)->insert(QStringLiteral("ad\u001Bmin"));
    f.Editor().EditText100->insertPlainText(QStringLiteral("no\u001Ate"));
    f.platform.Replies.enqueue(TReply::Yes);
    QTest::mouseClick(f.Editor().Image12, Qt::LeftButton);

    const TCont saved = f.Saved();
    const TAccount profile{8, 3, "Router", "note\r\n"};
    const QList<TAccountData> fields{F(7, 8, "Login", "admin"), F(8, 8, "Password", "")};
    QCOMPARE(saved.Account, form.Session().Cont().Account);
    QCOMPARE(saved.Account.last(), profile);
    QCOMPARE(saved.AccountData.mid(6), fields);
}

void TestGuiEditor::generatePassword_data()
{
    QTest::addColumn<TReply>("reply");
    QTest::addColumn<QString>("length");
    QTest::addColumn<bool>("special");
    QTest::addColumn<int>("expectedLength"); // -1: the value stays

    QTest::newRow("8, letters and digits") << TReply::Yes << "8" << false << 8;
    QTest::newRow("32 with special characters") << TReply::Yes << "32" << true << 32;
    QTest::newRow("longer than the alphabet") << TReply::Yes << "100" << false << 61;
    QTest::newRow("No") << TReply::No << "8" << false << -1;
}

void TestGuiEditor::generatePassword()
{
    QFETCH(TReply, reply);
    QFETCH(QString, length);
    QFETCH(bool, special);
    QFETCH(int, expectedLength);

    TEditorWindow f;
    TMainForm &form = f.Start(Base());
    f.New(2); // Site, Login, Password
    f.Val(3)->setText(QStringLiteral("old"));

    // Without a focused row the command does nothing.
    f.Focus(f.Val(0));
    f.Editor().Image6Click();
    QVERIFY(f.platform.Questions.isEmpty());

    // The options as they stand when the button is pressed, applied or not.
    form.findChild<QLineEdit *>(QStringLiteral("Set7Edit1"))->setText(length);
    form.findChild<QCheckBox *>(QStringLiteral("Set7Check1"))->setChecked(special);
    f.Click(f.Cap(3));
    f.platform.Replies.enqueue(reply);
    QTest::mouseClick(f.Editor().Image6, Qt::LeftButton);

    QCOMPARE(f.platform.Questions, QStringList{"Generate new password?"});
    QCOMPARE(f.Cap(3)->text(), QStringLiteral("Password"));
    QCOMPARE(f.Val(2)->text(), QString());
    const QString value = f.Val(3)->text();
    if (expectedLength < 0) {
        QCOMPARE(value, QStringLiteral("old"));
        return;
    }
    QCOMPARE(value.size(), expectedLength);
    const QString alphabet = QString::fromUtf16(special ? Sym2 : Sym1);
    QSet<QChar> seen;
    for (const QChar c : value) {
        QVERIFY(alphabet.contains(c));
        seen.insert(c);
    }
    QCOMPARE(seen.size(), value.size());
}

void TestGuiEditor::doubleClickCopiesAndOpens_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("opened"); // the address the browser got; empty: none

    // The window stays on top only while an address was handed to the desktop.
    QTest::newRow("https address") << "https://mail.example.com/login" << "https://mail.example.com/login";
    QTest::newRow("http address") << "http://router.local/" << "http://router.local/";
    QTest::newRow("user and password left out")
        << "https://anna:s3cret@mail.example.com/login" << "https://mail.example.com/login";
    QTest::newRow("user left out") << "http://anna@router.local/" << "http://router.local/";
    QTest::newRow("http among words") << "see http docs" << "";
    QTest::newRow("another scheme") << "ftp://example.com/http" << "";
    QTest::newRow("address too long") << "https://example.com/" + QString(240, u'a') << "";
    QTest::newRow("capitals only") << "HTTP://EXAMPLE.COM" << "";
    QTest::newRow("plain value") << "john" << "";
    QTest::newRow("empty value") << "" << "";
}

void TestGuiEditor::doubleClickCopiesAndOpens()
{
    QFETCH(QString, value);
    QFETCH(QString, opened);

    QStringList captions = Letters(12);
    QStringList values = Lower(captions);
    values[11] = value;
    TEditorWindow f;
    TMainForm &form = f.Start(WithFields(captions, values));
    f.View(9);
    f.platform.Clipboard = QStringLiteral("before");
    f.Editor().ScrollBox1->ensureWidgetVisible(f.Val(12), 0, 0);
    QTest::mouseDClick(f.Val(12), Qt::LeftButton, {}, f.Val(12)->rect().center());

    QCOMPARE(f.platform.Clipboard, value);
    QVERIFY(f.platform.ClipboardSecret);
    QCOMPARE(f.Val(12)->selectedText(), value);
    QCOMPARE(f.platform.OpenedUrls, opened.isEmpty() ? QStringList{} : QStringList{opened});
    QCOMPARE(form.windowFlags().testFlag(Qt::WindowStaysOnTopHint), !opened.isEmpty());
    QCOMPARE(f.ClipboardTimer()->isActive(), !value.isEmpty());
    CheckRows(f, captions, values);
}

void TestGuiEditor::clipboardClearedLater_data()
{
    QTest::addColumn<QString>("end");       // what takes the copy off: the timer, closing, auto-close
    QTest::addColumn<QString>("meanwhile"); // what another program copied meanwhile, if anything

    for (const char *end : {"timer", "close", "auto-close"}) {
        QTest::addRow("%s, still ours", end) << end << QString();
        QTest::addRow("%s, changed meanwhile", end) << end << "copied elsewhere";
    }
}

void TestGuiEditor::clipboardClearedLater()
{
    QFETCH(QString, end);
    QFETCH(QString, meanwhile);

    TEditorWindow f;
    TMainForm &form = f.Start(Base());
    f.Edit(5);
    QTest::mouseDClick(f.Val(2), Qt::LeftButton, {}, f.Val(2)->rect().center());
    QCOMPARE(f.platform.Clipboard, QStringLiteral("pw1"));
    QTimer *timer = form.findChild<QTimer *>(QStringLiteral("ClipboardTimer"));
    QVERIFY(timer && timer->isActive() && timer->isSingleShot());
    QCOMPARE(timer->interval(), TSecretClipboard::ClearDelay);
    // Not at once: the user has the time to paste it.
    QTest::qWait(50);
    QCOMPARE(f.platform.Clipboard, QStringLiteral("pw1"));

    if (!meanwhile.isEmpty())
        f.platform.Clipboard = meanwhile;
    if (end == u"timer") {
        timer->start(1);
        QTRY_VERIFY(!timer->isActive());
    } else if (end == u"close") {
        QVERIFY(form.close());
    } else {
        emit form.Watch()->quitRequested();
        QCOMPARE(f.platform.QuitRequests, 1);
    }
    QCOMPARE(f.platform.Clipboard, meanwhile);
    QCOMPARE(f.platform.ClipboardClears, meanwhile.isEmpty() ? 1 : 0);
    QVERIFY(!timer->isActive());
}

void TestGuiEditor::saveTemplate_data()
{
    QTest::addColumn<int>("account"); // 0: a new profile in the group
    QTest::addColumn<int>("group");   // CurGroupId: the node of the list's tree, or the chosen group
    QTest::addColumn<TReply>("reply");
    QTest::addColumn<QString>("notice");
    QTest::addColumn<int>("changedGroup"); // 0: no group changes
    QTest::addColumn<QString>("templateText");

    QTest::newRow("edited profile") << 6 << 3 << TReply::Yes << "The account template has been saved." << 3
                                    << "Caption one;PIN";
    QTest::newRow("root selected in the list")
        << 6 << 1 << TReply::Yes << "The account template has been saved." << 1 << "Caption one;PIN";
    QTest::newRow("new profile in a group")
        << 0 << 4 << TReply::Yes << "The account template has been saved." << 4 << "Caption one";
    QTest::newRow("new profile in the root") << 0 << 1 << TReply::Yes << "No group selected." << 0 << "";
    QTest::newRow("No") << 6 << 3 << TReply::No << "" << 0 << "";
    QTest::newRow("group gone") << 6 << 12 << TReply::Yes
                                << "The selected group no longer exists. The profile template has not been saved." << 0
                                << "";
}

void TestGuiEditor::saveTemplate()
{
    QFETCH(int, account);
    QFETCH(int, group);
    QFETCH(TReply, reply);
    QFETCH(QString, notice);
    QFETCH(int, changedGroup);
    QFETCH(QString, templateText);

    TEditorWindow f;
    TMainForm &form = f.Start(Base());
    if (account > 0) {
        form.Session().SetCurGroupId(group);
        f.Edit(account);
    } else {
        f.New(group);
    }
    // Blanks around a caption go, values are not looked at, an empty caption adds nothing.
    f.Cap(1)->setText(QStringLiteral("  Caption one "));
    QTest::mouseClick(f.Editor().AddImage, Qt::LeftButton);
    f.Val(f.LastRow() - 1)->setText(QStringLiteral("value only"));

    f.platform.Replies.enqueue(reply);
    QTest::mouseClick(f.Editor().Image10, Qt::LeftButton);
    QCOMPARE(f.platform.Questions, QStringList{"Do you want to save the field names to the group template?"});
    QCOMPARE(f.platform.Notices, notice.isEmpty() ? QStringList{} : QStringList{notice});

    TCont expected = Base();
    if (changedGroup > 0) {
        for (TGroup &g : expected.Group) {
            if (g.Id == changedGroup)
                g.Template = templateText;
        }
    }
    QCOMPARE(form.Session().Cont().Group, expected.Group);
    QCOMPARE(form.Session().Cont().Account, expected.Account);
    QCOMPARE(form.Session().Cont().AccountData, expected.AccountData);
    QCOMPARE(QFile::exists(f.VaultPath()), changedGroup > 0);
    if (changedGroup > 0)
        QCOMPARE(f.Saved().Group, expected.Group);
    // The profile itself is not saved, and the page stays.
    QCOMPARE(f.Page(), QStringLiteral("Edit"));
}

void TestGuiEditor::rowMenu_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("value");
    QTest::addColumn<TReply>("reply");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QStringList>("questions");
    QTest::addColumn<QStringList>("notices");

    const QStringList asked{"Do you want to add a field value to the account name?"};
    QTest::newRow("appended") << "Mail"
                              << "john" << TReply::Yes << "Mail john" << asked << QStringList{};
    QTest::newRow("empty name") << ""
                                << "john" << TReply::Yes << "john" << asked << QStringList{};
    QTest::newRow("blanks collapse") << " Mail  "
                                     << "  john  doe " << TReply::Yes << "Mail john doe" << asked << QStringList{};
    QTest::newRow("No") << "Mail"
                        << "john" << TReply::No << "Mail" << asked << QStringList{};
    QTest::newRow("empty value") << "Mail"
                                 << "" << TReply::Yes << "Mail" << QStringList{} << QStringList{"Enter a field value."};
}

void TestGuiEditor::rowMenu()
{
    QFETCH(QString, name);
    QFETCH(QString, value);
    QFETCH(TReply, reply);
    QFETCH(QString, expected);
    QFETCH(QStringList, questions);
    QFETCH(QStringList, notices);

    TEditorWindow f;
    TMainForm &form = f.Start(Base());
    f.New(2);
    f.Val(0)->setText(name);
    f.Val(2)->setText(value);
    f.platform.Replies.enqueue(reply);
    QTest::mouseClick(f.Editor().Row(2)->ImCap, Qt::LeftButton);

    QCOMPARE(f.Val(0)->text(), expected);
    QCOMPARE(f.platform.Questions, questions);
    QCOMPARE(f.platform.Notices, notices);
    QCOMPARE(form.Session().Cont(), Base());
}

void TestGuiEditor::leavingAskedEdits_data()
{
    QTest::addColumn<QString>("way");  // how the editor is left
    QTest::addColumn<QString>("mode"); // what is on the page, see leavingAskedEdits
    QTest::addColumn<int>("answer");   // to the question, -1: none scripted
    QTest::addColumn<bool>("asked");
    QTest::addColumn<QString>("page");   // shown afterwards; "closed": the window went
    QTest::addColumn<bool>("stored");    // the input is in the file afterwards
    QTest::addColumn<QString>("notice"); // the line under the title after a lock
    QTest::addColumn<bool>("quit");

    const QString kept =
        QStringLiteral("Before the lock, the changes to the profile \"%1\" you were editing were saved.");
    const QString lost =
        QStringLiteral("The profile you were editing could not be saved before the lock: its name was empty. What was "
                       "typed into it is not kept; everything else was saved to the file.");
    const QString lostAtClose = QStringLiteral(
        "The profile you were editing could not be saved: its name was empty. So when the idle time ran out the "
        "program locked the file instead of closing. What was typed into the profile is not kept; everything else was "
        "saved to the file.");
    const auto row = [](const QString &way, const QString &mode, int answer, bool asked, const QString &page,
                        bool stored, const QString &notice = QString(), bool quit = false) {
        static const char *const answers[] = {"Save", "Discard", "Cancel"};
        QTest::addRow("%s, %s, %s", qPrintable(way), qPrintable(mode), answer < 0 ? "unasked" : answers[answer])
            << way << mode << answer << asked << page << stored << notice << quit;
    };
    const int save = int(TSaveAnswer::Save);
    const int discard = int(TSaveAnswer::Discard);
    const int cancel = int(TSaveAnswer::Cancel);

    // The user's own ways ask; Cancel stays with everything as typed.
    const std::pair<const char *, const char *> userWays[] = {{"Escape", "List"},
                                                              {"My Accounts", "List"},
                                                              {"Options", "Setting"},
                                                              {"close", "closed"},
                                                              {"Ctrl+L", "OpenFile"}};
    for (const auto &[way, page] : userWays) {
        for (const char *mode : {"edit", "new"}) {
            row(way, mode, save, true, page, true);
            row(way, mode, discard, true, page, false);
            row(way, mode, cancel, true, "Edit", false);
        }
        // A save refused for the empty name stays, with the refusal shown.
        row(way, "nameless", save, true, "Edit", false);
        row(way, "nameless", discard, true, page, false);
        // Nothing changed, nothing asked: also a row added and left empty, a
        // text typed and taken back.
        row(way, "untouched", -1, false, page, false);
        row(way, "typed back", -1, false, page, false);
    }

    // The idle time and the screen lock ask nobody: what can be saved is,
    // and the open screen says what became of it.
    for (const char *way : {"idle lock", "screen lock"}) {
        row(way, "edit", -1, false, "OpenFile", true, kept.arg("Gmail"));
        row(way, "new", -1, false, "OpenFile", true, kept.arg("Fresh"));
        row(way, "nameless", -1, false, "OpenFile", false, lost);
        row(way, "untouched", -1, false, "OpenFile", false);
    }
    // The idle close saves with the file and ends; input without a name
    // makes it lock instead, so that the user learns of it.
    row("idle close", "edit", -1, false, "Edit", true, QString(), true);
    row("idle close", "new", -1, false, "Edit", true, QString(), true);
    row("idle close", "nameless", -1, false, "OpenFile", false, lostAtClose);
    row("idle close", "untouched", -1, false, "Edit", false, QString(), true);
}

void TestGuiEditor::rowCommandsKeepRests_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QStringList>("captions"); // saved, in order
    QTest::newRow("first deleted") << 1 << "Image15" << QStringList{"B", "C"};
    QTest::newRow("first down") << 1 << "Image14" << QStringList{"B", "A", "C"};
    QTest::newRow("last up") << 3 << "Image13" << QStringList{"A", "C", "B"};
}

// The row commands move what a field record holds beyond its four fields
// with the field: A holds "ra", C "rc", through a delete or a move and the save.
void TestGuiEditor::rowCommandsKeepRests()
{
    QFETCH(int, row);
    QFETCH(QString, button);
    QFETCH(QStringList, captions);

    TEditorWindow f;
    f.StartActive(DefaultConfig);
    TCont cont = WithFields({"A", "B", "C"}, {"a", "b", "c"});
    cont.AccountData[cont.AccountData.size() - 3].Rest = TRecordRest(u"\x1Ara");
    cont.AccountData[cont.AccountData.size() - 1].Rest = TRecordRest(u"\x1Arc");
    f.LoadCont(f.WriteVault(cont));
    f.Session().SetCurAccountId(9);
    f.Activate(QStringLiteral("Item22"));
    f.Focus(f.Val(row));
    QTest::mouseClick(f.Editor().findChild<QWidget *>(button), Qt::LeftButton);
    f.platform.Replies.enqueue(TReply::Yes);
    QTest::mouseClick(f.Editor().Image12, Qt::LeftButton);
    QCOMPARE(f.platform.Questions, QStringList{"Do you want to save this account?"});

    const TCont file = f.ReadVault();
    QStringList saved;
    for (const TAccountData &data : file.AccountData) {
        if (data.AccountId != 9 || data.Id == 0)
            continue;
        saved << data.Caption;
        const QString expected = data.Caption == u"A"   ? QStringLiteral("\x1Ara")
                                 : data.Caption == u"C" ? QStringLiteral("\x1Arc")
                                                        : QString();
        QCOMPARE(data.Rest.Units().toString(), expected);
    }
    QCOMPARE(saved, captions);
}

// A lock that cannot keep the input (no field id is left for it) still
// says that it was not kept: the error box tells why, the lock line what.
void TestGuiEditor::lockSaysWhenKeepingFails()
{
    TEditorWindow f;
    TScriptedScreenLock screen;
    f.platform.ScreenLock = &screen;
    f.StartActive(DefaultConfig + QStringLiteral("3=1\n3_1=Login;Password\n4=1\n4_1=1\n4_2=1\n"));
    TCont cont = Base();
    cont.AccountData.append(F(std::numeric_limits<int32_t>::max(), 6, "Last", "id"));
    f.LoadCont(f.WriteVault(cont));
    f.Session().SetCurAccountId(5);
    f.Activate(QStringLiteral("Item22"));
    TypeText(f.Val(1), QStringLiteral("2"));

    screen.Lock();

    QCOMPARE(f.Page(), QStringLiteral("OpenFile"));
    QCOMPARE(f.platform.Errors.size(), 1);
    auto *lockNotice = f.Find<QLabel>(QStringLiteral("LockNotice"));
    QVERIFY(lockNotice && lockNotice->isVisible());
    QCOMPARE(lockNotice->text(), getText(QStringLiteral("en"), TText::EditorLostAtLock));
}

void TestGuiEditor::leavingAskedEdits()
{
    QFETCH(QString, way);
    QFETCH(QString, mode);
    QFETCH(int, answer);
    QFETCH(bool, asked);
    QFETCH(QString, page);
    QFETCH(bool, stored);
    QFETCH(QString, notice);
    QFETCH(bool, quit);

    TEditorWindow f;
    TScriptedScreenLock screen;
    f.platform.ScreenLock = &screen;
    const QString idle =
        way == u"idle close" ? QStringLiteral("4=1\n4_1=1\n4_2=0\n") : QStringLiteral("4=1\n4_1=1\n4_2=1\n");
    TMainForm &form = f.StartActive(DefaultConfig + QStringLiteral("3=1\n3_1=Login;Password\n") + idle);
    f.LoadCont(f.WriteVault(Base()));

    // edit: Gmail's login changed; new: a new profile in Bank with a name and
    // a login; nameless: the same without a name; untouched: Gmail as it
    // is; typed back: Gmail with an empty row added and a text typed and
    // taken back.
    if (mode == u"new" || mode == u"nameless") {
        f.New(3);
        if (mode == u"new")
            TypeText(f.Val(0), QStringLiteral("Fresh"));
        TypeText(f.Val(1), QStringLiteral("me"));
    } else {
        f.Session().SetCurAccountId(5);
        f.Activate(QStringLiteral("Item22"));
        QCOMPARE(f.Page(), QStringLiteral("Edit"));
        if (mode == u"edit") {
            TypeText(f.Val(1), QStringLiteral("2"));
        } else if (mode == u"typed back") {
            f.Activate(QStringLiteral("AddImage"));
            TypeText(f.Val(2), QStringLiteral("x"));
            QTest::keyClick(f.Val(2), Qt::Key_Backspace);
        }
    }
    f.Focus(f.Val(1));
    const TAccountForm typed = f.Editor().Form()->ReadForm();
    if (answer >= 0)
        f.platform.SaveAnswers.enqueue(TSaveAnswer(answer));

    if (way == u"Escape")
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    else if (way == u"My Accounts")
        f.Activate(QStringLiteral("AccListMainButton"));
    else if (way == u"Options")
        f.Activate(QStringLiteral("SettingMainButton"));
    else if (way == u"close")
        form.close();
    else if (way == u"Ctrl+L")
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_L, Qt::ControlModifier);
    else if (way == u"screen lock")
        screen.Lock();
    else
        RunClock(*form.Watch(), f.platform.Monotonic, 61'000);

    QCOMPARE(f.platform.SaveQuestions.size(), asked ? 1 : 0);
    if (asked) {
        QCOMPARE(f.platform.SaveQuestions[0], QStringLiteral("The profile has changes that are not saved. Save them?"));
        QCOMPARE(f.platform.SaveButtons[0].Save, QStringLiteral("Save"));
        QCOMPARE(f.platform.SaveButtons[0].Discard, QStringLiteral("Discard"));
        QCOMPARE(f.platform.SaveButtons[0].Cancel, QStringLiteral("Cancel"));
    }
    QCOMPARE(form.isVisible(), page != u"closed");
    if (page != u"closed")
        QCOMPARE(f.Page(), page);
    if (page == u"Edit" && !quit) {
        // Stayed: everything as typed, the question not repeated.
        QCOMPARE(f.Editor().Form()->ReadForm(), typed);
        QCOMPARE(f.Editor().EditLook(), true);
    }
    const bool refused = mode == u"nameless" && answer == int(TSaveAnswer::Save);
    QCOMPARE(f.platform.Notices, refused ? QStringList{"Account name is empty."} : QStringList());
    QVERIFY(f.platform.Errors.isEmpty());
    QCOMPARE(f.platform.QuitRequests > 0, quit);
    auto *lockNotice = f.Find<QLabel>(QStringLiteral("LockNotice"));
    QVERIFY(lockNotice);
    QCOMPARE(lockNotice->isVisible(), !notice.isEmpty());
    if (!notice.isEmpty())
        QCOMPARE(lockNotice->text(), notice);

    // The file: the input is there exactly when it was saved; nothing else of
    // Gmail changed.
    const TCont file = f.ReadVault();
    const TAccountForm gmail = LoadAccountForm(file, 5);
    QCOMPARE(gmail.Rows.value(0).Text, mode == u"edit" && stored ? QStringLiteral("john2") : QStringLiteral("john"));
    QCOMPARE(gmail.Rows.size(), 3);
    qsizetype fresh = 0;
    for (const TAccount &account : file.Account)
        fresh += account.Id > 0 && account.GroupId == 3 && account.Caption != u"Card";
    QCOMPARE(fresh, mode == u"new" && stored ? 1 : 0);
    if (mode == u"new" && stored)
        QCOMPARE(file.Account.last().Caption, QStringLiteral("Fresh"));

    // A lock that said what it kept says nothing once the file is open again.
    if (!notice.isEmpty()) {
        f.TypeInto(QStringLiteral("Password"), TWindowFixture::VaultPassword);
        f.Activate(QStringLiteral("SpeedButton14"));
        QCOMPARE(f.Page(), QStringLiteral("List"));
        QVERIFY(!lockNotice->isVisible());
    }
}

// The code and the seconds left stand beside the first valid one-time
// password field, and move on with the platform's clock, once a second.
void TestGuiEditor::otpCodeTicks()
{
    TEditorWindow f;
    TMainForm &form = f.Start(WithOtp());
    f.platform.Clock = OtpClock();
    f.View(9);

    auto *code = form.findChild<QLabel *>(QStringLiteral("OtpCode"));
    auto *copy = form.findChild<TToolImage *>(QStringLiteral("OtpCopy"));
    auto *timer = form.findChild<QTimer *>(QStringLiteral("OtpTimer"));
    QVERIFY(code && copy && timer);
    QVERIFY(code->isVisible() && copy->isVisible());
    // Beside row 3: the malformed URI of row 2 is passed over.
    QVERIFY(f.Editor().Row(3)->PanelInp->isAncestorOf(code));
    QCOMPARE(code->text(), QStringLiteral("324550 · 10 s"));
    QCOMPARE(code->accessibleName(), QStringLiteral("One-time password 324550, 10 seconds left"));
    QCOMPARE(copy->accessibleName(), QStringLiteral("Copy the one-time password (Ctrl+K)"));
    // The value stays readable: the badge sits beside its text, not over it.
    QVERIFY(f.Val(3)->textMargins().right() >= code->parentWidget()->width());
    QVERIFY(timer->isActive() && timer->isSingleShot());
    QCOMPARE(timer->interval(), 750);

    f.platform.Clock = OtpClock(1).addMSecs(-250);
    timer->start(1);
    QTRY_COMPARE(code->text(), QStringLiteral("324550 · 9 s"));
    QCOMPARE(timer->interval(), 1000);
    QVERIFY(timer->isActive());

    f.platform.Clock = OtpClock(10);
    timer->start(1);
    QTRY_COMPARE(code->text(), QStringLiteral("367665 · 30 s"));
    QVERIFY(timer->isActive());
}

void TestGuiEditor::otpTimerOnlyWhileShown_data()
{
    QTest::addColumn<int>("account");  // viewed first
    QTest::addColumn<QString>("then"); // what follows

    QTest::newRow("a profile without") << 5 << "";
    QTest::newRow("only a malformed one") << 10 << "";
    QTest::newRow("back to the list") << 9 << "list";
    QTest::newRow("edit mode") << 9 << "edit";
    QTest::newRow("another profile") << 9 << "other";
    QTest::newRow("the lock") << 9 << "lock";
}

void TestGuiEditor::otpTimerOnlyWhileShown()
{
    QFETCH(int, account);
    QFETCH(QString, then);

    TEditorWindow f;
    TMainForm &form = f.Start(WithOtp());
    f.platform.Clock = OtpClock();
    f.View(account);
    auto *timer = form.findChild<QTimer *>(QStringLiteral("OtpTimer"));
    auto *code = form.findChild<QLabel *>(QStringLiteral("OtpCode"));
    QVERIFY(timer && code);
    QCOMPARE(timer->isActive(), then != u"");

    if (then == u"list") {
        form.BackClick();
        QCOMPARE(f.Page(), QStringLiteral("List"));
    } else if (then == u"edit") {
        f.Edit(9);
    } else if (then == u"other") {
        f.View(5);
    } else if (then == u"lock") {
        form.LockContainer();
        QVERIFY(!f.Session().HasFile());
    }
    QVERIFY(!timer->isActive());
    QVERIFY(!code->isVisible());
    // Leaving the profile (not only the page) lets its key go.
    if (then != u"list")
        QCOMPARE(code->text(), QString());
    // Nothing wakes it up later.
    QTest::qWait(1100);
    QVERIFY(!timer->isActive());

    if (then == u"list") {
        // Back in view mode it ticks again.
        f.View(9);
        QVERIFY(timer->isActive());
        QCOMPARE(code->text(), QStringLiteral("324550 · 10 s"));
    }
}

// The copy button and Ctrl+K copy the code as of the moment, cleared later as
// a copied password is; Ctrl+K also works on the list.
void TestGuiEditor::otpCopied_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("account");
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<QString>("notice");

    QTest::newRow("button") << "button" << 9 << "367665"
                            << "";
    QTest::newRow("Ctrl+K in view mode") << "view" << 9 << "367665"
                                         << "";
    QTest::newRow("Ctrl+K on the list") << "list" << 9 << "367665"
                                        << "";
    QTest::newRow("Ctrl+K, no such field") << "view" << 5 << ""
                                           << "The profile \"Gmail\" has no one-time password (TOTP) field.";
    QTest::newRow("Ctrl+K, malformed") << "list" << 10 << ""
                                       << "The one-time password parameter digits has a value that is not supported.";
}

void TestGuiEditor::otpCopied()
{
    QFETCH(QString, how);
    QFETCH(int, account);
    QFETCH(QString, clipboard);
    QFETCH(QString, notice);

    TEditorWindow f;
    TMainForm &form = f.Start(WithOtp());
    f.platform.Clock = OtpClock();
    if (how == u"list") {
        // The list of the profile's group, which has it alone, selects it.
        f.Session().SetCurGroupId(LoadAccountForm(f.Session().Cont(), account).GroupId);
        form.BackClick();
        QCOMPARE(f.Page(), QStringLiteral("List"));
        QCOMPARE(f.Session().CurAccountId(), account);
    } else {
        f.View(account);
    }
    // The code of the moment of the copy, not of the last tick.
    f.platform.Clock = OtpClock(15);
    if (how == u"button")
        f.Click(form.findChild<TToolImage *>(QStringLiteral("OtpCopy")));
    else
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_K, Qt::ControlModifier);

    QCOMPARE(f.platform.Clipboard, clipboard);
    QCOMPARE(f.platform.Notices, notice.isEmpty() ? QStringList{} : QStringList{notice});
    auto *clear = form.findChild<QTimer *>(QStringLiteral("ClipboardTimer"));
    QCOMPARE(clear->isActive(), !clipboard.isEmpty());
    if (clipboard.isEmpty())
        return;
    QVERIFY(f.platform.ClipboardSecret);
    clear->start(1);
    QTRY_VERIFY(f.platform.Clipboard.isEmpty());
}

void TestGuiEditor::secretsShowAsDots_data()
{
    QTest::addColumn<QString>("lang");
    QTest::addColumn<bool>("edit");
    QTest::addColumn<int>("row");
    QTest::addColumn<bool>("secret");
    QTest::addColumn<QString>("name"); // the accessible name of the value box

    for (const bool edit : {false, true}) {
        const char *mode = edit ? "edit" : "view";
        QTest::addRow("%s, Password", mode) << "en" << edit << 2 << true << "Password, hidden";
        QTest::addRow("%s, Пароль under English", mode) << "en" << edit << 3 << true << "Пароль, hidden";
        QTest::addRow("%s, Пароль", mode) << "ru" << edit << 3 << true << "Пароль, скрыто";
        QTest::addRow("%s, Password under Russian", mode) << "ru" << edit << 2 << true << "Password, скрыто";
        QTest::addRow("%s, PIN", mode) << "en" << edit << 4 << true << "PIN, hidden";
        QTest::addRow("%s, TOTP key", mode) << "en" << edit << 5 << true << "TOTP, hidden";
        QTest::addRow("%s, otpauth URI", mode) << "en" << edit << 6 << true << "Key, hidden";
        QTest::addRow("%s, plain field", mode) << "en" << edit << 1 << false << "Login";
        QTest::addRow("%s, plain field last", mode) << "ru" << edit << 7 << false << "Notes";
    }
}

void TestGuiEditor::secretsShowAsDots()
{
    QFETCH(QString, lang);
    QFETCH(bool, edit);
    QFETCH(int, row);
    QFETCH(bool, secret);
    QFETCH(QString, name);

    TEditorWindow f;
    TMainForm &form = f.Start(WithSecrets(), DefaultConfig + QStringLiteral("[Interface]\nLanguage=") + lang + u'\n');
    if (edit)
        f.Edit(9);
    else
        f.View(9);
    QToolButton *eye = EyeButton(form, row);
    QVERIFY(eye);
    CheckHidden(form, f.Val(row), row, secret, name);
    QCOMPARE(eye->isVisible(), secret);
    if (secret) {
        const QString tip =
            lang == u"en" ? QStringLiteral("Show the value (Ctrl+H)") : QStringLiteral("Показать значение (Ctrl+H)");
        QCOMPARE(eye->toolTip(), tip);
        QCOMPARE(eye->accessibleName(), tip);
    }
}

// The eye button and Ctrl+H show the value of one row, a second time hide it;
// Ctrl+H takes the focused row, else the first secret row.
void TestGuiEditor::secretRevealed_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("edit");
    QTest::addColumn<int>("row"); // the row revealed

    for (const bool edit : {false, true}) {
        const char *mode = edit ? "edit" : "view";
        QTest::addRow("%s, eye button", mode) << "button" << edit << 4;
        QTest::addRow("%s, Ctrl+H in a secret row", mode) << "key in row" << edit << 6;
        QTest::addRow("%s, Ctrl+H in a plain row", mode) << "key in plain row" << edit << 2;
    }
    QTest::newRow("view, Ctrl+H on the title") << "key" << false << 2;
    QTest::newRow("edit, Ctrl+H in the name") << "key" << true << 2;
}

void TestGuiEditor::secretRevealed()
{
    QFETCH(QString, how);
    QFETCH(bool, edit);
    QFETCH(int, row);

    TEditorWindow f;
    TMainForm &form = f.Start(WithSecrets());
    if (edit)
        f.Edit(9);
    else
        f.View(9);
    if (how == u"key in row")
        f.Focus(f.Val(row));
    else if (how == u"key in plain row")
        f.Focus(f.Val(7));
    QWidget *focus = QApplication::focusWidget();
    QVERIFY(EyeButton(form, row));
    auto press = [&] {
        if (how == u"button")
            f.Click(EyeButton(form, row));
        else
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_H, Qt::ControlModifier);
    };

    press();
    for (int r = 2; r <= 6; ++r) {
        const QString caption = SecretCaptions[r - 1];
        CheckHidden(form, f.Val(r), r, r != row, r == row ? caption : caption + QStringLiteral(", hidden"));
    }
    QCOMPARE(EyeButton(form, row)->toolTip(), QStringLiteral("Hide the value (Ctrl+H)"));
    // The focus stays where it was; a key typed goes on into the row.
    QCOMPARE(QApplication::focusWidget(), focus);

    press();
    for (int r = 2; r <= 6; ++r)
        CheckHidden(form, f.Val(r), r, true, SecretCaptions[r - 1] + QStringLiteral(", hidden"));
    QCOMPARE(EyeButton(form, row)->toolTip(), QStringLiteral("Show the value (Ctrl+H)"));
}

void TestGuiEditor::secretHiddenAfterLeaving_data()
{
    QTest::addColumn<QString>("then");

    QTest::newRow("another profile") << "other";
    QTest::newRow("back to the list") << "list";
    QTest::newRow("edit mode") << "edit";
    QTest::newRow("the lock") << "lock";
    QTest::newRow("rows moved") << "move";
}

void TestGuiEditor::secretHiddenAfterLeaving()
{
    QFETCH(QString, then);

    TEditorWindow f;
    TMainForm &form = f.Start(WithSecrets());
    if (then == u"move")
        f.Edit(9);
    else
        f.View(9);
    QVERIFY(EyeButton(form, 2));
    f.Click(EyeButton(form, 2));
    CheckHidden(form, f.Val(2), 2, false, QStringLiteral("Password"));

    if (then == u"other") {
        f.View(5);
        QCOMPARE(f.Val(2)->text(), QStringLiteral("pw1"));
        QCOMPARE(f.Val(2)->echoMode(), QLineEdit::Password);
    } else if (then == u"list") {
        form.BackClick();
        QCOMPARE(f.Page(), QStringLiteral("List"));
    } else if (then == u"edit") {
        f.Edit(9);
        CheckHidden(form, f.Val(2), 2, true, QStringLiteral("Password, hidden"));
        return;
    } else if (then == u"lock") {
        form.LockContainer();
        QVERIFY(!f.Session().HasFile());
        f.LoadCont(WithSecrets());
    } else if (then == u"move") {
        // The shown value moves down with its row, hidden again; the row that
        // comes up is no secret.
        f.Focus(f.Val(2));
        QTest::mouseClick(f.Editor().Image14, Qt::LeftButton);
        QCOMPARE(f.Val(3)->text(), SecretValues[1]);
        QCOMPARE(f.Val(3)->echoMode(), QLineEdit::Password);
        QCOMPARE(f.Val(2)->text(), SecretValues[2]);
        QCOMPARE(f.Val(2)->echoMode(), QLineEdit::Password);
        return;
    }
    f.View(9);
    CheckHidden(form, f.Val(2), 2, true, QStringLiteral("Password, hidden"));
}

// A hidden value is copied and saved as it is, and stays hidden.
void TestGuiEditor::hiddenValueCopiedAndSaved_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("edit");

    QTest::newRow("view, double click") << "double click" << false;
    QTest::newRow("edit, double click") << "double click" << true;
    QTest::newRow("view, Ctrl+C in the box") << "Ctrl+C" << false;
    QTest::newRow("edit, Ctrl+C in the box") << "Ctrl+C" << true;
    QTest::newRow("view, Ctrl+C copies the password") << "copy password" << false;
    QTest::newRow("edit, save") << "save" << true;
}

void TestGuiEditor::hiddenValueCopiedAndSaved()
{
    QFETCH(QString, how);
    QFETCH(bool, edit);

    TEditorWindow f;
    TMainForm &form = f.Start(WithSecrets());
    if (edit)
        f.Edit(9);
    else
        f.View(9);
    QLineEdit *box = f.Val(2);
    CheckHidden(form, box, 2, true, QStringLiteral("Password, hidden"));
    f.platform.Clipboard = QStringLiteral("before");
    if (how == u"double click") {
        QTest::mouseDClick(box, Qt::LeftButton, {}, box->rect().center());
    } else if (how == u"Ctrl+C") {
        f.Focus(box);
        box->selectAll();
        QTest::keyClick(box, Qt::Key_C, Qt::ControlModifier);
    } else if (how == u"copy password") {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_C, Qt::ControlModifier);
    } else {
        f.platform.Replies.enqueue(TReply::Yes);
        QTest::mouseClick(f.Editor().Image12, Qt::LeftButton);
        QCOMPARE(f.Page(), QStringLiteral("List"));
        QStringList saved;
        for (const TAccountData &d : f.Saved().AccountData) {
            if (d.AccountId == 9)
                saved << d.Text;
        }
        QCOMPARE(saved, SecretValues);
        return;
    }
    QCOMPARE(f.platform.Clipboard, SecretValues[1]);
    QVERIFY(f.platform.ClipboardSecret);
    QVERIFY(f.ClipboardTimer()->isActive());
    CheckHidden(form, box, 2, true, QStringLiteral("Password, hidden"));
}

void TestGuiEditor::historyListed_data()
{
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QString>("month");
    QTest::newRow("en") << "en"
                        << "March";
    QTest::newRow("ru") << "ru"
                        << "марта";
}

void TestGuiEditor::historyListed()
{
    // Each earlier version with the time it was made and the name it had,
    // the newest first; the title names the profile as it is now.
    QFETCH(QString, lang);
    QFETCH(QString, month);
    THistoryWindow f;
    f.Start(Base(), lang);
    f.EditGmailThrice();
    f.View(5);
    QVERIFY(f.Editor().HistoryButton->isVisible());
    QCOMPARE(f.Editor().HistoryButton->text(), getText(lang, TText::HistoryButton));
    QTest::mouseClick(f.Editor().HistoryButton, Qt::LeftButton);
    QVERIFY(f.Editor().HistoryShown());
    QCOMPARE(f.Title(), getText(lang, TText::HistoryTitle).arg("Gmail 3"));
    QVERIFY(f.BackIconShown());
    const QString row = getText(lang, TText::HistoryRow);
    QCOMPARE(f.HistoryTexts(),
             QStringList({row.arg(MinuteText(2, lang), "Gmail 2"), row.arg(MinuteText(1, lang), "Gmail 2"),
                          row.arg(MinuteText(0, lang), "Gmail")}));
    QVERIFY(f.HistoryTexts().at(0).contains(month));
    QCOMPARE(f.History().HistoryLabel->text(), getText(lang, TText::HistoryListLabel));
    QCOMPARE(f.History().RestoreVersionButton->text(), getText(lang, TText::HistoryRestore));
    QCOMPARE(f.History().HistoryBackButton->text(), getText(lang, TText::HistoryBack));
    QVERIFY(!f.History().HistoryEmpty->isVisible());
    // The strong format keeps them: no word of losing them.
    QVERIFY(!f.History().HistoryNotice->isVisible());
    // The newest is picked; the rows and the tool bar of the editor make room.
    QCOMPARE(f.History().HistoryList->currentRow(), 0);
    QCOMPARE(f.History().HistoryForm->EditText0->text(), QStringLiteral("Gmail 2"));
    QVERIFY(!f.Editor().ScrollBox1->isVisible());
    QVERIFY(!f.Editor().HistoryBar->isVisible());

    // The other language puts its words and its month on the same rows.
    const QString other = lang == u"en" ? QStringLiteral("ru") : QStringLiteral("en");
    f.form->SetLang(other);
    QCOMPARE(f.HistoryTexts().at(2), getText(other, TText::HistoryRow).arg(MinuteText(0, other), "Gmail"));
    QCOMPARE(f.History().RestoreVersionButton->text(), getText(other, TText::HistoryRestore));
}

void TestGuiEditor::historyEmpty_data()
{
    QTest::addColumn<QString>("lang");
    QTest::newRow("en") << "en";
    QTest::newRow("ru") << "ru";
}

void TestGuiEditor::historyEmpty()
{
    // A profile never changed says that it has no earlier versions, and has
    // nothing to restore.
    QFETCH(QString, lang);
    THistoryWindow f;
    f.Start(Base(), lang);
    f.SaveEdit(5, QStringLiteral("Gmail 2"));
    f.View(6);
    QTest::mouseClick(f.Editor().HistoryButton, Qt::LeftButton);
    QVERIFY(f.History().HistoryEmpty->isVisible());
    QCOMPARE(f.History().HistoryEmpty->text(), getText(lang, TText::HistoryEmpty));
    QVERIFY(!f.History().HistoryList->isVisible());
    QVERIFY(!f.History().RestoreVersionButton->isVisible());
    QVERIFY(f.History().HistoryBackButton->isVisible());
    QVERIFY(f.History().HistoryBackButton->hasFocus());
    QCOMPARE(f.History().ShownVersion(), -1);
}

void TestGuiEditor::historyVersionReadOnly_data()
{
    QTest::addColumn<int>("row"); // of the list, 0 the newest
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("password");
    QTest::newRow("the newest") << 0 << "Gmail 2"
                                << "pw2";
    QTest::newRow("before the password changed") << 1 << "Gmail 2"
                                                 << "pw1";
    QTest::newRow("the oldest") << 2 << "Gmail"
                                << "pw1";
}

void TestGuiEditor::historyVersionReadOnly()
{
    // A version shows as the editor's view shows a profile: nothing to type
    // into, the password as dots until its eye is pressed, the note below.
    QFETCH(int, row);
    QFETCH(QString, name);
    QFETCH(QString, password);
    THistoryWindow f;
    TMainForm &form = f.Start(Base());
    f.EditGmailThrice();
    f.View(5);
    QTest::mouseClick(f.Editor().HistoryButton, Qt::LeftButton);
    f.History().HistoryList->setCurrentRow(row);

    TEditRows *rows = f.History().HistoryForm;
    QVERIFY(!rows->EditLook());
    QCOMPARE(rows->EditText0->text(), name);
    QVERIFY(rows->EditText0->isReadOnly());
    QCOMPARE(rows->LastRow(), 4);
    const QStringList captions{"Login", "Password", "Site"};
    const QStringList values{"john", password, "https://mail.example.com"};
    for (int r = 1; r <= 3; ++r) {
        QCOMPARE(rows->Row(r)->EditCap->text(), captions[r - 1]);
        QCOMPARE(rows->Row(r)->EditText->text(), values[r - 1]);
        QVERIFY(rows->Row(r)->EditText->isReadOnly());
        QVERIFY(rows->Row(r)->EditCap->isReadOnly());
    }
    QVERIFY(!rows->RowShown(4));
    QVERIFY(rows->RowShown(TEditRows::NoteRow));
    QCOMPARE(rows->EditText100->toPlainText(), QStringLiteral("first\nsecond\n"));
    QVERIFY(rows->EditText100->isReadOnly());

    // The password hides as the editor hides it.
    QLineEdit *secret = rows->Row(2)->EditText;
    QCOMPARE(secret->echoMode(), QLineEdit::Password);
    QCOMPARE(rows->Row(1)->EditText->echoMode(), QLineEdit::Normal);
    QToolButton *eye = form.findChild<QToolButton *>(QStringLiteral("HistoryEyeButton2"));
    QVERIFY(eye);
    QVERIFY(eye->isVisible());
    QTest::mouseClick(eye, Qt::LeftButton);
    QCOMPARE(secret->echoMode(), QLineEdit::Normal);
    // The reveal key reaches the version shown, not the rows behind it.
    f.Press(QStringLiteral("ItemRevealSecret"));
    QCOMPARE(secret->echoMode(), QLineEdit::Password);
    QCOMPARE(f.Val(2)->echoMode(), QLineEdit::Password);
    // Another version comes up hidden again.
    QTest::mouseClick(eye, Qt::LeftButton);
    f.History().HistoryList->setCurrentRow((row + 1) % 3);
    QCOMPARE(secret->echoMode(), QLineEdit::Password);

    // The editor's own controls keep their names: a name finds one control.
    QCOMPARE(form.findChildren<QLineEdit *>(QStringLiteral("EditText2")).size(), 1);
    QCOMPARE(form.findChildren<QLineEdit *>(QStringLiteral("HistoryEditText2")).size(), 1);
    QCOMPARE(form.findChild<QLineEdit *>(QStringLiteral("EditText2")), f.Val(2));
}

void TestGuiEditor::historyRestore_data()
{
    QTest::addColumn<TReply>("reply");
    QTest::addColumn<bool>("typed"); // restored from the edit look with unsaved input
    QTest::newRow("Yes") << TReply::Yes << false;
    QTest::newRow("No changes nothing") << TReply::No << false;
    QTest::newRow("no answer changes nothing") << TReply::NoAnswer << false;
    QTest::newRow("Yes over unsaved input") << TReply::Yes << true;
    QTest::newRow("No keeps the unsaved input") << TReply::No << true;
}

void TestGuiEditor::historyRestore()
{
    // A restore makes the old version the current one as a new version:
    // the version it replaces goes to the history, and the file is saved.
    QFETCH(TReply, reply);
    QFETCH(bool, typed);
    THistoryWindow f;
    f.Start(Base());
    f.EditGmailThrice();
    if (typed) {
        f.Edit(5);
        f.Val(1)->setText(QStringLiteral("typed"));
    } else {
        f.View(5);
    }
    const QByteArray file = ReadBytes(f.VaultPath());
    const qsizetype versions = f.Session().Vault().ProfileMeta(f.Session().Vault().ProfileIndex(5)).History.size();
    const QStringList fieldsBefore = f.CurrentFields(5);
    QTest::mouseClick(f.Editor().HistoryButton, Qt::LeftButton);
    f.History().HistoryList->setCurrentRow(2); // the oldest: Gmail, pw1

    f.platform.Questions.clear();
    f.platform.Replies.enqueue(reply);
    *f.now += 60000;
    QTest::mouseClick(f.History().RestoreVersionButton, Qt::LeftButton);
    QString question = QStringLiteral("Restore the version of \"Gmail 3\" from %1? The current version stays in "
                                      "the history.")
                           .arg(MinuteText(0, QStringLiteral("en")));
    if (typed)
        question += QStringLiteral(" The changes not saved in the editor are discarded.");
    QCOMPARE(f.platform.Questions, QStringList{question});

    const TSession &session = f.Session();
    const QList<TProfileVersion> &history = session.Vault().ProfileMeta(session.Vault().ProfileIndex(5)).History;
    if (reply != TReply::Yes) {
        QCOMPARE(f.Current(5).Caption, QStringLiteral("Gmail 3"));
        QCOMPARE(f.CurrentFields(5), fieldsBefore);
        QCOMPARE(history.size(), versions);
        QCOMPARE(ReadBytes(f.VaultPath()), file);
        QVERIFY(f.Editor().HistoryShown());
        // Back at the rows, what was typed is still there.
        QTest::mouseClick(f.History().HistoryBackButton, Qt::LeftButton);
        QVERIFY(!f.Editor().HistoryShown());
        QCOMPARE(f.Val(1)->text(), typed ? QStringLiteral("typed") : QStringLiteral("john"));
        QCOMPARE(f.Editor().EditLook(), typed);
        return;
    }
    QCOMPARE(f.Current(5).Caption, QStringLiteral("Gmail"));
    QCOMPARE(f.CurrentFields(5), QStringList({"Login=john", "Password=pw1", "Site=https://mail.example.com"}));
    QCOMPARE(f.Current(5).Note, QStringLiteral("first\r\nsecond\r\n"));
    // Nothing is lost: every version stays, and the one it replaced is the newest.
    QCOMPARE(history.size(), versions + 1);
    QCOMPARE(history.last().Caption, QStringLiteral("Gmail 3"));
    QCOMPARE(history.last().Fields.at(1).Text, QStringLiteral("pw2"));
    QCOMPARE(history.first().Caption, QStringLiteral("Gmail"));
    // Saved with the file, as the editor's save is.
    const TCont saved = f.ReadVault();
    QCOMPARE(saved.Account, session.Cont().Account);
    QCOMPARE(saved.AccountData, session.Cont().AccountData);
    // The editor views the profile as it is now.
    QVERIFY(!f.Editor().HistoryShown());
    QVERIFY(!f.Editor().EditLook());
    QCOMPARE(f.Page(), QStringLiteral("Edit"));
    QCOMPARE(f.Val(0)->text(), QStringLiteral("Gmail"));
    QCOMPARE(f.Val(2)->text(), QStringLiteral("pw1"));
    QCOMPARE(f.Title(), QStringLiteral("Mail"));
    QVERIFY(!f.Editor().HasUnsavedChanges());
    // Its history lists the new version on top.
    QTest::mouseClick(f.Editor().HistoryButton, Qt::LeftButton);
    QCOMPARE(f.HistoryTexts().size(), versions + 1);
    QCOMPARE(f.HistoryTexts().at(0),
             getText(QStringLiteral("en"), TText::HistoryRow).arg(MinuteText(3, "en"), "Gmail 3"));
}

void TestGuiEditor::historyWays_data()
{
    QTest::addColumn<QString>("from");  // list, view, edit
    QTest::addColumn<QString>("open");  // button, key, menu
    QTest::addColumn<QString>("leave"); // back button, title icon, Escape
    QTest::newRow("the list's key, Escape") << "list"
                                            << "key"
                                            << "Escape";
    QTest::newRow("view, button, back button") << "view"
                                               << "button"
                                               << "back";
    QTest::newRow("view, menu, title icon") << "view"
                                            << "menu"
                                            << "icon";
    QTest::newRow("edit, key, Escape") << "edit"
                                       << "key"
                                       << "Escape";
    QTest::newRow("edit, button, title icon") << "edit"
                                              << "button"
                                              << "icon";
}

void TestGuiEditor::historyWays()
{
    // The history opens from the list's profile, the view and the editor,
    // and every way back leads to the profile as it was left, nothing asked.
    QFETCH(QString, from);
    QFETCH(QString, open);
    QFETCH(QString, leave);
    THistoryWindow f;
    f.Start(Base());
    f.SaveEdit(5, QStringLiteral("Gmail 2"));
    if (from == u"list") {
        f.ListPage()->ShowAccountList();
        QCOMPARE(f.Session().CurAccountId(), 5);
    } else if (from == u"view") {
        f.View(5);
    } else {
        f.Edit(5);
        f.Val(1)->setText(QStringLiteral("typed"));
    }
    if (open == u"button")
        QTest::mouseClick(f.Editor().HistoryButton, Qt::LeftButton);
    else if (open == u"menu")
        f.Press(QStringLiteral("ItemHistory"));
    else
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_H, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(f.Page(), QStringLiteral("Edit"));
    QVERIFY(f.Editor().HistoryShown());
    QCOMPARE(f.HistoryTexts().size(), 1);
    // The rows' commands wait meanwhile.
    const int lastRow = f.LastRow();
    f.Press(QStringLiteral("ItemAddRow"));
    QCOMPARE(f.LastRow(), lastRow);

    f.platform.SaveQuestions.clear();
    if (leave == u"back")
        QTest::mouseClick(f.History().HistoryBackButton, Qt::LeftButton);
    else if (leave == u"icon")
        QTest::mouseClick(f.Find<QWidget>(QStringLiteral("TitleImage")), Qt::LeftButton);
    else
        f.Press(QStringLiteral("Item23"));
    QVERIFY(f.platform.SaveQuestions.isEmpty());
    QCOMPARE(f.Page(), QStringLiteral("Edit"));
    QVERIFY(!f.Editor().HistoryShown());
    QVERIFY(f.Editor().ScrollBox1->isVisible());
    const bool edit = from == u"edit";
    QCOMPARE(f.Editor().EditLook(), edit);
    QCOMPARE(f.Editor().Panel3->isVisible(), edit);
    QCOMPARE(f.Val(1)->text(), edit ? QStringLiteral("typed") : QStringLiteral("john"));
    QCOMPARE(f.Title(), edit ? getCap(QStringLiteral("en"), Cap::EditingAccount) : QStringLiteral("Mail"));

    // A new profile has no history yet: no button, and the key does nothing.
    f.New(2);
    QVERIFY(!f.Editor().HistoryButton->isVisible());
    f.Press(QStringLiteral("ItemHistory"));
    QVERIFY(!f.Editor().HistoryShown());
}

QTEST_MAIN(TestGuiEditor)
#include "tst_gui_editor.moc"
