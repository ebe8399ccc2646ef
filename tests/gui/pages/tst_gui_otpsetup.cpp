// SPDX-License-Identifier: GPL-3.0-or-later
// Setting up a one-time password in the editor, and its QR code in view mode.
#include "core/model/Records.h"
#include "core/ops/Totp.h"
#include "gui/kit/QrCode.h"
#include "gui/kit/ToolIconWidget.h"
#include "gui/pages/editor/EditPage.h"
#include "gui/pages/editor/OtpQrView.h"
#include "gui/pages/editor/OtpSetupDialog.h"
#include "gui/window/MainForm.h"
#include "support/WindowFixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>

using TReply = TScriptedPlatform::TReply;

namespace {

// Ends with a line break because Start appends an [Interface] section; without it the section
// header would run on from the last setting.
const QString DefaultConfig = QStringLiteral("[Setting]\n2=0\n");
// Upper case and without blanks, the form in which the tests expect a secret inside a finished
// URI, however it was typed.
const QString Secret = QStringLiteral("JBFHX9CSUMMI2IFV");
// Its options all differ from those a bare secret gets (SHA1, 6 digits, 30 seconds), so a test
// that finds SHA256, 8 and 60 knows they came from this URI.
const QString PeerUri =
    QStringLiteral("otpauth://totp/Peer:me?secret=JBFHX9CSUMMI2IFV&issuer=Peer&period=60&digits=8&algorithm=SHA256");

// One profile, Rows (9, in group Bank), with these captions and values; and
// Other (10), with a password only.
TCont WithFields(const QStringList &captions, const QStringList &values)
{
    TCont cont;
    cont.Group = {TGroup{1, 0, "All groups", "", false}, TGroup{3, 1, "Bank", "", false}};
    cont.Account = {TAccount{9, 3, "Rows", ""}, TAccount{10, 3, "Other", ""}};
    // Field ids run from 100 in row order, well below the 200 of the other profile's password. A
    // values list shorter than the captions gives empty texts, since value(i) returns an empty
    // string past the end.
    for (qsizetype i = 0; i < captions.size(); ++i)
        cont.AccountData.append(TAccountData{int32_t(100 + i), 9, captions[i], values.value(i)});
    cont.AccountData.append(TAccountData{200, 10, "Password", "pw"});
    return cont;
}

// Drives the real main window. Start has to come first, because the other helpers reach into the
// form and session it sets up; Edit or View then picks the profile whose rows Captions and Values
// read.
struct TOtpWindow : TWindowFixture
{
    TMainForm &Start(const TCont &cont, const QString &lang = QStringLiteral("en"))
    {
        // The language is part of the configuration the window starts with, so texts and new
        // captions are in that language from the beginning.
        StartActive(DefaultConfig + QStringLiteral("[Interface]\nLanguage=") + lang + u'\n');
        LoadCont(cont);
        return *form;
    }
    TEditPage &Editor() const { return *EditPage(); }
    // Makes the profile current before changing the mode, so the editor enters edit mode with the
    // right profile behind it.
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
    QStringList Captions() const
    {
        QStringList list;
        // Row 0 is the profile's name and is skipped, and LastRow() itself is left out: with
        // fifteen fields the bound must be 16 for all of them to be listed.
        for (int row = 1; row < Editor().Form()->LastRow(); ++row)
            list << Editor().Row(row)->EditCap->text();
        return list;
    }
    QStringList Values() const
    {
        QStringList list;
        for (int row = 1; row < Editor().Form()->LastRow(); ++row)
            list << Editor().Row(row)->EditText->text();
        return list;
    }
    static void Click(QWidget *w) { QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center()); }
    // A check box is clicked on its box.
    static void Tick(QWidget *w) { QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(6, w->height() / 2)); }
    // Looks the button up by its object name, EyeButton2 for row 2, and gives null when no such
    // button exists.
    QToolButton *Eye(int row) const { return form->findChild<QToolButton *>(QStringLiteral("EyeButton%1").arg(row)); }
    TOtpQrView *Qr() const { return Editor().OtpQrView; }
};

// What a scripted user does in the form.
struct TFormInput
{
    // A null string leaves the prefilled text alone; one that is empty but not null clears the
    // box.
    QString Text;        // pasted or typed into the box
    // Needs -1 as its "unset" mark because 0 is a real index of the combo box; Digits and Period
    // can use 0.
    int Algorithm = -1;  // the index picked, -1: left as it is
    int Digits = 0;      // 0: left as it is
    int Period = 0;      // 0: left as it is
    bool Steam = false;  // ticked
    bool Cancel = false; // Cancel instead of Done
};

// The prefilled form as the script found it, and the reason it showed.
struct TFormSeen
{
    QString Text;
    QString Issuer;
    QString Account;
    bool OptionsEnabled = false;
    QString Error;
    // Read straight after the click on Done or Cancel: a form that refuses its input is still
    // visible then, an accepted or cancelled one is not.
    bool StillOpen = false;
};

// Makes the script that is queued in platform.Dialogs and run when the editor opens its form. The
// input is copied into it, but seen is held by reference and must outlive the run.
std::function<void(QDialog &)> Fill(const TFormInput &input, TFormSeen &seen)
{
    return [input, &seen](QDialog &dialog) {
        // A failed check in here records the failure and leaves only the script; the test function
        // that queued it goes on.
        auto *form = qobject_cast<TOtpSetupDialog *>(&dialog);
        QVERIFY(form);
        // The prefill is noted before anything is typed, as the input below overwrites it.
        seen.Text = form->Text->text();
        seen.Issuer = form->Issuer->text();
        seen.Account = form->Account->text();
        seen.OptionsEnabled = form->Period->isEnabled();
        if (!input.Text.isNull()) {
            form->Text->clear();
            form->Text->setFocus();
            // Typed as a paste gives it: one edit.
            form->Text->insert(input.Text);
        }
        // The options are set after the text, since what stands in the box decides whether they
        // are enabled: a URI locks them, a secret frees them.
        if (input.Algorithm >= 0)
            form->Algorithm->setCurrentIndex(input.Algorithm);
        if (input.Digits)
            form->Digits->setValue(input.Digits);
        if (input.Period)
            form->Period->setValue(input.Period);
        // Ticked last and by a real click, so that it acts on options already chosen; the Steam
        // row of setUp_data relies on this order.
        if (input.Steam)
            TOtpWindow::Tick(form->Steam);
        TOtpWindow::Click(input.Cancel ? form->Cancel : form->Ok);
        // The dialog object still exists here, so its state after the click can be read; the error
        // text counts only while its label is visible.
        seen.StillOpen = form->isVisible();
        seen.Error = form->Error->isVisible() ? form->Error->text() : QString();
    };
}

QImage ExpectedQr(const QString &uri)
{
    // Goes through the same encoder and image maker as the program, so a comparison proves which
    // URI was drawn and at what scale (4), not that the encoding itself is right.
    return QrImage(MakeQrCode(uri.toUtf8()), 4);
}

} // namespace

// Lets the struct travel through a QVariant as a data column. The macro has to stand at global
// scope, hence after the unnamed namespace is closed.
Q_DECLARE_METATYPE(TFormInput)

class TestGuiOtpSetup : public QObject
{
    Q_OBJECT

private slots:
    // An ordinary test in spite of its name: Qt Test's own hooks are called init and initTestCase,
    // so setUp runs once for each row of setUp_data and not before the other tests.
    void setUp_data();
    void setUp();
    void noRoomLeft();
    void prefilledFromUri();
    void qrBehindReveal_data();
    void qrBehindReveal();
    void qrHiddenAfterLeaving_data();
    void qrHiddenAfterLeaving();
};

// An accepted row fills afterCaptions and afterValues and has no error; a refused one has only the
// error; the cancelled one has neither, which the test reads as "closed, and nothing changed".
void TestGuiOtpSetup::setUp_data()
{
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QStringList>("captions"); // of the profile before
    QTest::addColumn<QStringList>("values");
    QTest::addColumn<TFormInput>("input");
    QTest::addColumn<QStringList>("afterCaptions"); // of the rows after; empty: as before
    QTest::addColumn<QStringList>("afterValues");
    QTest::addColumn<QString>("error"); // the reason the form showed, staying open

    const QStringList login = {"Login", "Password"};
    const QStringList loginValues = {"anna", "pw"};
    TFormInput paste;
    // Blanks on both sides, as a careless copy brings them; the value expected in the row is the
    // bare URI.
    paste.Text = QStringLiteral("  ") + PeerUri + QStringLiteral(" ");
    QTest::newRow("a URI pasted, a new row")
        << "en" << login << loginValues << paste << QStringList{"Login", "Password", "TOTP"}
        << QStringList{"anna", "pw", PeerUri} << "";
    QTest::newRow("a URI pasted, Russian caption")
        << "ru" << login << loginValues << paste << QStringList{"Login", "Password", "Код TOTP"}
        << QStringList{"anna", "pw", PeerUri} << "";
    // The caption OTP marks the row as the target, so its secret is replaced in place: no third
    // row appears and the caption is kept.
    QTest::newRow("into the TOTP row") << "en" << QStringList{"OTP", "Login"} << QStringList{Secret, "anna"} << paste
                                       << QStringList{"OTP", "Login"} << QStringList{PeerUri, "anna"} << "";
    QTest::newRow("into a URI under another caption")
        << "en" << QStringList{"Login", "Notes"} << QStringList{"anna", "otpauth://totp/x?secret=JBSW1"} << paste
        << QStringList{"Login", "TOTP"} << QStringList{"anna", PeerUri} << "";

    TFormInput typed;
    // Lower case in groups of four; the stored secret is JBSWY3DPEHPK3PXP. The label Rows:anna is
    // put together from the profile's name and its Login field.
    typed.Text = QStringLiteral("jbsw y3dp ehpk 3pxp");
    typed.Algorithm = 1;
    typed.Digits = 8;
    typed.Period = 60;
    QTest::newRow("a secret typed with the options")
        << "en" << login << loginValues << typed << QStringList{"Login", "Password", "TOTP"}
        << QStringList{"anna", "pw",
                       "otpauth://totp/Rows:anna?secret=JBFHX9CSUMMI2IFV&issuer=Rows&algorithm=SHA256&digits=8"
                       "&period=60"}
        << "";
    TFormInput steam;
    steam.Text = Secret;
    // Index 2 is chosen on purpose and must have no effect: the Steam tick forces SHA1, 5 digits
    // and 30 seconds. The profile has no login, so the label ends after the colon as "Rows:".
    steam.Algorithm = 2;
    steam.Steam = true;
    QTest::newRow("a Steam code") << "en" << QStringList{"Name"} << QStringList{"x"} << steam
                                  << QStringList{"Name", "TOTP"}
                                  << QStringList{"x", "otpauth://totp/Rows:?secret=JBFHX9CSUMMI2IFV&issuer=Rows"
                                                      "&algorithm=SHA1&digits=5&period=30&encoder=steam"}
                                  << "";

    TFormInput badUri;
    // Well-formed apart from digits=12, so the message has to name that very parameter.
    badUri.Text = QStringLiteral("otpauth://totp/x?secret=JBFHX9CSUMMI2IFV&digits=12");
    QTest::newRow("a pasted URI refused") << "en" << login << loginValues << badUri << QStringList{} << QStringList{}
                                          << "The one-time password parameter digits has a value that is not "
                                             "supported.";
    TFormInput hotp;
    hotp.Text = QStringLiteral("otpauth://hotp/x?secret=JBFHX9CSUMMI2IFV");
    QTest::newRow("a counter-based URI refused, Russian")
        << "ru" << login << loginValues << hotp << QStringList{} << QStringList{}
        << "Поддерживаются только одноразовые пароли по времени (otpauth://totp/…), а не по счётчику.";
    TFormInput badSecret;
    // The position counts from 1 and includes the blanks: JBSW takes 1 to 4, a blank 5, Y3DP 6 to
    // 9, a blank 10, which puts the 0 at 11.
    badSecret.Text = QStringLiteral("JBSW Y3DP 0HPK");
    QTest::newRow("a typed secret refused")
        << "en" << QStringList{"TOTP"} << QStringList{Secret} << badSecret << QStringList{} << QStringList{}
        << "The character \"0\" (position 11) is not base32: a secret is written with letters A–Z and digits 2–7; "
           "blanks are allowed.";
    TFormInput empty;
    empty.Text = QStringLiteral("");
    QTest::newRow("nothing typed") << "en" << login << loginValues << empty << QStringList{} << QStringList{}
                                   << "Type the secret of the one-time password: letters A–Z and digits 2–7.";
    // Keeps the pasted text, so the script really changes the box before it presses Cancel, and
    // that change must be dropped.
    TFormInput cancel = paste;
    cancel.Cancel = true;
    QTest::newRow("cancelled") << "en" << QStringList{"TOTP"} << QStringList{Secret} << cancel << QStringList{}
                               << QStringList{} << "";
}

// The form set up from the editor's button, and where its result goes.
void TestGuiOtpSetup::setUp()
{
    QFETCH(QString, lang);
    QFETCH(QStringList, captions);
    QFETCH(QStringList, values);
    QFETCH(TFormInput, input);
    QFETCH(QStringList, afterCaptions);
    QFETCH(QStringList, afterValues);
    QFETCH(QString, error);

    TOtpWindow f;
    f.Start(WithFields(captions, values), lang);
    f.Edit(9);
    QTRY_VERIFY(f.Editor().OtpSetupButton->isVisible());
    TFormSeen seen;
    // Queued before the click, because the form opens and the script runs while the click is being
    // handled; by the next line, seen is filled.
    f.platform.Dialogs.enqueue(Fill(input, seen));
    f.Click(f.Editor().OtpSetupButton);

    QCOMPARE(f.platform.DialogsRun, QStringList{QStringLiteral("OtpSetup")});
    QCOMPARE(seen.Error, error);
    // Only a refusal keeps the form open; Done with good input and Cancel both close it.
    QCOMPARE(seen.StillOpen, !error.isEmpty());
    // A refusal is told inside the form, so no separate notice may appear in any row.
    QCOMPARE(f.platform.Notices, QStringList{});
    // The form starts from the profile: its name as the issuer, its login as the account.
    QCOMPARE(seen.Issuer, QStringLiteral("Rows"));
    // Refused or cancelled: the rows are as they were and the editor does not count as changed.
    if (afterCaptions.isEmpty()) {
        QCOMPARE(f.Captions(), captions);
        QCOMPARE(f.Values(), values);
        QVERIFY(!f.Editor().HasUnsavedChanges());
        return;
    }
    QCOMPARE(f.Captions(), afterCaptions);
    QCOMPARE(f.Values(), afterValues);
    // The key stays behind dots, and the profile saves it.
    const int row = int(afterValues.indexOf(afterValues.filter(QStringLiteral("otpauth://")).value(0))) + 1;
    // The row is the URI's place in the list plus one, since field rows start at 1: in anna, pw,
    // URI it has index 2 and so is row 3.
    QCOMPARE(f.Editor().Row(row)->EditText->echoMode(), QLineEdit::Password);
    QVERIFY(f.Editor().HasUnsavedChanges());
    // The answer is queued before the save icon is clicked, so a question asked while saving finds
    // its reply waiting.
    f.platform.Replies.enqueue(TReply::Yes);
    QTest::mouseClick(f.Editor().Image12, Qt::LeftButton);
    int32_t fieldId = 0;
    // Read back from the vault rather than the editor, so this covers the saved data; fieldId then
    // leads to the record whose text must equal the URI, character for character.
    const TOtpField field = OtpFieldOfAccount(f.ReadVault(), 9, &fieldId);
    QCOMPARE(field.Kind, TOtpKind::Valid);
    for (const TAccountData &d : f.ReadVault().AccountData) {
        if (d.Id == fieldId)
            QCOMPARE(d.Text, afterValues[row - 1]);
    }
}

// Fifteen rows and none for a one-time password: told so, no form.
void TestGuiOtpSetup::noRoomLeft()
{
    QStringList captions, values;
    for (int i = 1; i <= 15; ++i) {
        captions << QStringLiteral("Field %1").arg(i);
        values << QStringLiteral("v%1").arg(i);
    }
    TOtpWindow f;
    f.Start(WithFields(captions, values));
    f.Edit(9);
    TFormSeen seen;
    // The script is queued although no form should open: if one did, it would show in DialogsRun
    // and the URI would land in a row.
    f.platform.Dialogs.enqueue(Fill(TFormInput{PeerUri}, seen));
    f.Click(f.Editor().OtpSetupButton);
    QCOMPARE(f.platform.DialogsRun, QStringList{});
    QCOMPARE(f.platform.Notices,
             QStringList{"The profile has fifteen fields already: there is no row left for the one-time password."});
    QCOMPARE(f.Values(), values);

    // With the fifteenth row a TOTP row, the form opens on it.
    captions[14] = QStringLiteral("TOTP");
    // A second window with its own vault, as the first has been through the refusal already. Index
    // 14 of the lists is row 15.
    TOtpWindow g;
    g.Start(WithFields(captions, values));
    g.Edit(9);
    g.platform.Dialogs.enqueue(Fill(TFormInput{PeerUri}, seen));
    g.Click(g.Editor().OtpSetupButton);
    QCOMPARE(g.platform.Notices, QStringList{});
    QCOMPARE(g.Values().value(14), PeerUri);
}

// A field's URI opens in the form with its options, which a URI fixes; a
// secret typed in its place frees them again.
void TestGuiOtpSetup::prefilledFromUri()
{
    TOtpWindow f;
    f.Start(WithFields({"Login", "TOTP"}, {"anna", PeerUri}));
    f.Edit(9);
    // Set by the script's last line. A failed check leaves the script early, and a form that never
    // opens does not run it; both leave this false and fail the test below.
    bool checked = false;
    f.platform.Dialogs.enqueue([&](QDialog &dialog) {
        auto *form = qobject_cast<TOtpSetupDialog *>(&dialog);
        QVERIFY(form);
        QCOMPARE(form->Text->text(), PeerUri);
        QCOMPARE(form->Text->echoMode(), QLineEdit::Password);
        QCOMPARE(form->Issuer->text(), QStringLiteral("Peer"));
        QCOMPARE(form->Account->text(), QStringLiteral("me"));
        QCOMPARE(form->Algorithm->currentIndex(), 1);
        QCOMPARE(form->Digits->value(), 8);
        QCOMPARE(form->Period->value(), 60);
        // The URI carries all of these itself, so none may be edited beside it.
        for (QWidget *w : std::initializer_list<QWidget *>{form->Issuer, form->Account, form->Algorithm, form->Digits,
                                                           form->Period, form->Steam})
            QVERIFY(!w->isEnabled());
        QVERIFY(form->FromUri->isVisible());
        TOtpWindow::Click(form->Eye);
        QCOMPARE(form->Text->echoMode(), QLineEdit::Normal);

        // Only the lock goes away; the values read from the URI stay, which is why the final
        // result still has SHA256, 8 digits, 60 seconds and the issuer Peer.
        form->Text->setText(Secret);
        QVERIFY(form->Period->isEnabled() && form->Algorithm->isEnabled());
        QVERIFY(!form->FromUri->isVisible());
        TOtpWindow::Tick(form->Steam);
        QVERIFY(!form->Algorithm->isEnabled() && !form->Digits->isEnabled());
        // The second tick takes Steam back: the result has no encoder parameter and the earlier
        // algorithm and digits return.
        TOtpWindow::Tick(form->Steam);
        // The blank checks the encoding of the label, where it must come out as %20.
        form->Account->setText(QStringLiteral("anna b"));
        TOtpWindow::Click(form->Ok);
        checked = true;
    });
    f.Click(f.Editor().OtpSetupButton);
    QVERIFY(checked);
    QCOMPARE(f.Values(), (QStringList{"anna", "otpauth://totp/Peer:anna%20b?secret=JBFHX9CSUMMI2IFV&issuer=Peer"
                                              "&algorithm=SHA256&digits=8&period=60"}));
}

void TestGuiOtpSetup::qrBehindReveal_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("value"); // of the TOTP row, row 2
    QTest::addColumn<QString>("uri");   // the QR code's; empty: none shown

    QTest::newRow("hidden, asked, no") << "no" << PeerUri << "";
    // This word matches no branch of the test, so no reply is queued and the question goes
    // unanswered; the outcome must be the same as for No.
    QTest::newRow("hidden, asked, closed") << "closed" << PeerUri << "";
    QTest::newRow("hidden, asked, yes") << "yes" << PeerUri << PeerUri;
    QTest::newRow("revealed first") << "eye" << PeerUri << PeerUri;
    // A bare secret gets a URI made up for the code, with the default options and just the
    // profile's name as the label: no login and no issuer, unlike a URI made by the setup form.
    QTest::newRow("a bare secret") << "eye"
                                   << "jbsw y3dp ehpk 3pxp"
                                   << "otpauth://totp/Rows?secret=JBFHX9CSUMMI2IFV&algorithm=SHA1&digits=6&period=30";
}

// The QR code of the field's URI shows only while its secret does.
void TestGuiOtpSetup::qrBehindReveal()
{
    QFETCH(QString, how);
    QFETCH(QString, value);
    QFETCH(QString, uri);

    TOtpWindow f;
    TMainForm &form = f.Start(WithFields({"Login", "TOTP"}, {"anna", value}));
    f.View(9);
    auto *button = form.findChild<TToolImage *>(QStringLiteral("OtpQr"));
    QVERIFY(button && button->isVisible());
    QCOMPARE(button->accessibleName(), QStringLiteral("Show the QR code of the one-time password"));
    if (how == u"eye")
        f.Click(f.Eye(2));
    else if (how == u"yes")
        f.platform.Replies.enqueue(TReply::Yes);
    else if (how == u"no")
        f.platform.Replies.enqueue(TReply::No);
    f.Click(button);

    // With the secret already revealed there is nothing left to ask; otherwise the question comes
    // exactly once.
    const QStringList asked = how == u"eye" ? QStringList{}
                                            : QStringList{"The QR code holds the secret of the one-time password. "
                                                          "Show the secret and the QR code?"};
    QCOMPARE(f.platform.Questions, asked);
    QLabel *image = f.Qr()->Image;
    if (uri.isEmpty()) {
        QVERIFY(!f.Qr()->isVisible());
        // Hiding is not enough: the label may not hold an image of the code at all.
        QVERIFY(image->pixmap().isNull());
        QCOMPARE(f.Editor().Row(2)->EditText->echoMode(), QLineEdit::Password);
        return;
    }
    QVERIFY(f.Qr()->isVisible());
    QCOMPARE(f.Editor().Row(2)->EditText->echoMode(), QLineEdit::Normal);
    // A pixmap comes back in a format of the platform's choice, and QImage treats images of
    // different formats as unequal, so both are compared in greyscale.
    QCOMPARE(image->pixmap().toImage().convertToFormat(QImage::Format_Grayscale8), ExpectedQr(uri));
    QCOMPARE(image->accessibleName(), QStringLiteral("QR code of the one-time password"));
    // Within the page, not over the code badge's row.
    QVERIFY(f.Editor().rect().contains(f.Qr()->geometry()));
}

void TestGuiOtpSetup::qrHiddenAfterLeaving_data()
{
    QTest::addColumn<QString>("then");

    QTest::newRow("the eye hides the secret") << "eye";
    QTest::newRow("Ctrl+H hides it") << "ctrl+h";
    QTest::newRow("its close button") << "close";
    QTest::newRow("another profile") << "other";
    QTest::newRow("back to the list") << "list";
    QTest::newRow("edit mode") << "edit";
    QTest::newRow("the lock") << "lock";
}

// Gone, and its image with it, as a revealed secret goes; back in view mode
// the secret is hidden again and the code is asked for anew.
void TestGuiOtpSetup::qrHiddenAfterLeaving()
{
    QFETCH(QString, then);

    TOtpWindow f;
    TMainForm &form = f.Start(WithFields({"Login", "TOTP"}, {"anna", PeerUri}));
    f.View(9);
    // Revealing the secret first means the click on the QR button asks nothing and needs no queued
    // reply.
    f.Click(f.Eye(2));
    f.Click(form.findChild<TToolImage *>(QStringLiteral("OtpQr")));
    QVERIFY(f.Qr()->isVisible());
    QVERIFY(!f.Qr()->Image->pixmap().isNull());

    if (then == u"eye") {
        f.Click(f.Eye(2));
    } else if (then == u"ctrl+h") {
        // Sent to whichever widget has the focus, as a real key press would be, so the shortcut
        // has to work from there.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_H, Qt::ControlModifier);
    } else if (then == u"close") {
        f.Click(f.Qr()->CloseButton);
    } else if (then == u"other") {
        f.View(10);
    } else if (then == u"list") {
        form.BackClick();
        QCOMPARE(f.Page(), QStringLiteral("List"));
    } else if (then == u"edit") {
        f.Edit(9);
    } else if (then == u"lock") {
        form.LockContainer();
        QVERIFY(!f.Session().HasFile());
        // The lock has closed the file, so the same profile is loaded again; the return to view
        // mode below needs it.
        f.LoadCont(WithFields({"Login", "TOTP"}, {"anna", PeerUri}));
    }
    QVERIFY(!f.Qr()->isVisible());
    QVERIFY(f.Qr()->Image->pixmap().isNull());
    // Field rows start at 1, so 0 says that the view belongs to no row any more.
    QCOMPARE(f.Qr()->Row(), 0);

    // Whatever way was taken, coming back must not bring the secret or its code with it.
    f.View(9);
    QVERIFY(!f.Qr()->isVisible());
    QCOMPARE(f.Editor().Row(2)->EditText->echoMode(), QLineEdit::Password);
}

// The class with Q_OBJECT is declared in a .cpp, so its .moc file has to be included below for the
// slots to work.
QTEST_MAIN(TestGuiOtpSetup)
#include "tst_gui_otpsetup.moc"
