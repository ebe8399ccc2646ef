// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/ops/FieldPick.h"

#include <QTest>

namespace {

// Profile 1: fields in the order Site (no address), Login, Password, Url;
// profile 2: a deleted field named Login, then " логин " and a bare address;
// profile 3: no fields; profile 4: a named field and a bare one that only
// look like addresses, then a real one; profile 5: an empty PIN, then a
// password; profile 6: an address in the notes, then one under its own caption.
TCont Fields()
{
    // Entries are filled positionally: a field is its Id, the Id of its profile, a caption and a
    // value.
    TCont cont;
    // One group is enough here, and the six profiles below all sit in it.
    cont.Group = {TGroup{1, 0, "All groups", "", false}};
    cont.Account = {TAccount{1, 1, "One", ""},  TAccount{2, 1, "Two", ""},  TAccount{3, 1, "Three", ""},
                    TAccount{4, 1, "Four", ""}, TAccount{5, 1, "Five", ""}, TAccount{6, 1, "Six", ""}};
    // Ids are not positions in the list. The freed entry has 0 for both Ids and sits between
    // fields 4 and 6, so the tables below must name a field by its Id.
    cont.AccountData = {TAccountData{1, 1, "Site", "example.com"},
                        TAccountData{2, 1, "Login", "john"},
                        TAccountData{3, 1, "PASSWORD", "pw"},
                        TAccountData{4, 1, "URL", " https://one.example "},
                        TAccountData{0, 0, "Login", "gone"},
                        TAccountData{6, 2, " логин ", "ivan"},
                        TAccountData{7, 2, "Notes", "http://two.example"},
                        TAccountData{8, 4, "URL", "http://"},
                        TAccountData{9, 4, "Notes", "https://four.example/a b"},
                        TAccountData{10, 4, "Home", "https://four.example"},
                        TAccountData{11, 5, "PIN", ""},
                        TAccountData{12, 5, "Password", "second"},
                        TAccountData{13, 6, "Notes", "http://notes.example"},
                        TAccountData{14, 6, "Website", "https://six.example"}};
    return cont;
}

} // namespace

// Qt Test runs the private slots as tests, and a slot named with the suffix _data fills the table
// for the slot it is named after, which then runs once per row. The string checks on addresses and
// captions come first; the last two pairs pick fields from the container Fields() builds, so
// changing an Id, a caption or the order there changes their expected values.
class TestFieldPick : public QObject
{
    Q_OBJECT

private slots:
    void isWebAddress_data();
    void isWebAddress();
    void fieldRoleOf_data();
    void fieldRoleOf();
    void roleCaption_data();
    void roleCaption();
    void fieldOfRole_data();
    void fieldOfRole();
    void addressOfAccount_data();
    void addressOfAccount();
};

void TestFieldPick::isWebAddress_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<bool>("web");

    // The part up to the slash after the host is 20 characters long, so 255 - 20 = 235 letters
    // bring the whole address to exactly 255. That is the longest one accepted, and the row that
    // appends one more letter must fail.
    const QString longPath = QStringLiteral("https://example.org/") + QString(255 - 20, u'a');
    QTest::newRow("https") << "https://example.org/help_en.htm" << true;
    QTest::newRow("http") << "http://example.org" << true;
    // The scheme is matched without regard to case.
    QTest::newRow("upper-case scheme") << "HTTPS://Example.org/x" << true;
    QTest::newRow("query and port") << "http://example.org:8080/a?b=c&d=e#f" << true;
    QTest::newRow("255 characters") << longPath << true;
    QTest::newRow("256 characters") << longPath + u'a' << false;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("no scheme") << "example.org" << false;
    QTest::newRow("file") << "file:///etc/passwd" << false;
    QTest::newRow("ftp") << "ftp://example.org/x" << false;
    QTest::newRow("javascript") << "javascript:alert(1)" << false;
    QTest::newRow("mailto") << "mailto:a@example.org" << false;
    // A scheme and a path are not enough: with nothing between the second and third slash there is
    // no host.
    QTest::newRow("no host") << "https:///path" << false;
    QTest::newRow("scheme alone") << "http://" << false;
    QTest::newRow("space inside") << "https://example.org/a b" << false;
    QTest::newRow("tab inside") << "https://example.org/\ta" << false;
    // The check itself does not trim. A caller that wants to allow blanks around an address has to
    // remove them first, as the lookup for a whole profile is expected to.
    QTest::newRow("leading blank") << " https://example.org" << false;
    // The text before the break would pass by itself, so the whole string has to be examined and
    // not just its first line.
    QTest::newRow("line break") << "https://example.org\nfile:///x" << false;
}

void TestFieldPick::isWebAddress()
{
    QFETCH(QString, url);
    QFETCH(bool, web);
    QCOMPARE(IsWebAddress(url), web);
}

void TestFieldPick::fieldRoleOf_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<TFieldRole>("role");
    QTest::newRow("login") << "Login" << TFieldRole::Login;
    QTest::newRow("username in upper case") << "USERNAME" << TFieldRole::Login;
    // Blanks at both ends are dropped and case is ignored for Cyrillic as well as Latin letters.
    QTest::newRow("Cyrillic, blanks around") << " Логин " << TFieldRole::Login;
    QTest::newRow("Cyrillic words") << "Имя пользователя" << TFieldRole::Login;
    QTest::newRow("password") << "Password" << TFieldRole::Password;
    QTest::newRow("PIN in lower case") << "pin" << TFieldRole::Password;
    QTest::newRow("Cyrillic in upper case") << "ПАРОЛЬ" << TFieldRole::Password;
    QTest::newRow("tabs around") << "\tPassword\t" << TFieldRole::Password;
    QTest::newRow("URL") << "URL" << TFieldRole::Address;
    QTest::newRow("website") << "website" << TFieldRole::Address;
    QTest::newRow("Cyrillic site") << "Сайт" << TFieldRole::Address;
    QTest::newRow("TOTP") << "TOTP" << TFieldRole::Otp;
    // This caption ends in a word that is a password caption by itself, yet the role must be Otp.
    // Otherwise a lookup for the password could hand out the one-time code field.
    QTest::newRow("one-time password is no password") << "One-time password" << TFieldRole::Otp;
    QTest::newRow("Cyrillic one-time password") << "одноразовый пароль" << TFieldRole::Otp;
    QTest::newRow("TOTP code, Cyrillic") << "Код TOTP" << TFieldRole::Otp;
    // Captions are compared whole. This one contains a known caption, the next is only a part of
    // one, and the third runs two together; none of them gets a role.
    QTest::newRow("a caption holding the word") << "Password hint" << TFieldRole::Other;
    QTest::newRow("part of a caption") << "Pass" << TFieldRole::Other;
    QTest::newRow("two captions in one") << "Login;Password" << TFieldRole::Other;
    QTest::newRow("any other") << "Notes" << TFieldRole::Other;
    QTest::newRow("empty") << "" << TFieldRole::Other;
}

void TestFieldPick::fieldRoleOf()
{
    QFETCH(QString, caption);
    QFETCH(TFieldRole, role);
    QCOMPARE(FieldRoleOf(caption), role);
}

void TestFieldPick::roleCaption_data()
{
    QTest::addColumn<QString>("lang");
    QTest::addColumn<TFieldRole>("role");
    QTest::addColumn<QString>("caption");
    QTest::newRow("en login") << "en" << TFieldRole::Login << "Login";
    QTest::newRow("en password") << "en" << TFieldRole::Password << "Password";
    QTest::newRow("en address") << "en" << TFieldRole::Address << "URL";
    QTest::newRow("en one-time password") << "en" << TFieldRole::Otp << "TOTP";
    QTest::newRow("ru login") << "ru" << TFieldRole::Login << "Логин";
    QTest::newRow("ru password") << "ru" << TFieldRole::Password << "Пароль";
    QTest::newRow("ru address") << "ru" << TFieldRole::Address << "Адрес";
    QTest::newRow("ru one-time password") << "ru" << TFieldRole::Otp << "Код TOTP";
    // Other has no caption, and an empty caption maps back to Other, so the round trip holds for
    // this row too.
    QTest::newRow("other") << "en" << TFieldRole::Other << "";
}

// The caption an import gives a field of a role, and the name a message
// gives the role, is one the field is found by again.
void TestFieldPick::roleCaption()
{
    QFETCH(QString, lang);
    QFETCH(TFieldRole, role);
    QFETCH(QString, caption);
    QCOMPARE(RoleCaption(lang, role), caption);
    // The way back also covers "Адрес", a caption the table of fieldRoleOf has no row for. If a
    // caption is changed in one function and not in the other, this line fails.
    QCOMPARE(FieldRoleOf(caption), role);
}

void TestFieldPick::fieldOfRole_data()
{
    QTest::addColumn<int>("account");
    QTest::addColumn<TFieldRole>("role");
    QTest::addColumn<int>("field"); // the Id of the field found; -1: none
    QTest::newRow("login") << 1 << TFieldRole::Login << 2;
    QTest::newRow("password in any case") << 1 << TFieldRole::Password << 3;
    // Field 1 holds "example.com", which has no scheme. The pick by role looks at the caption
    // alone and still returns it, whereas the address lookup below skips it for field 4.
    QTest::newRow("address, whatever its value") << 1 << TFieldRole::Address << 1;
    QTest::newRow("cyrillic, blanks around; freed field ignored") << 2 << TFieldRole::Login << 6;
    // Fields 11 (PIN, empty) and 12 (Password, "second") both have the password role. The earlier
    // one wins without its value being looked at, so a caller can get a field with an empty value.
    QTest::newRow("the first in row order, even empty") << 5 << TFieldRole::Password << 11;
    QTest::newRow("no field of the role") << 1 << TFieldRole::Otp << -1;
    QTest::newRow("other is no role to pick") << 1 << TFieldRole::Other << -1;
    QTest::newRow("profile without fields") << 3 << TFieldRole::Login << -1;
    // The freed entry has profile Id 0 and the caption Login, so comparing the two Ids alone would
    // find it here. Profile 0 must yield nothing.
    QTest::newRow("no profile") << 0 << TFieldRole::Login << -1;
}

void TestFieldPick::fieldOfRole()
{
    QFETCH(int, account);
    QFETCH(TFieldRole, role);
    QFETCH(int, field);
    // The container is kept in a local so that a pointer to one of its fields is still valid in
    // the checks below; a temporary would be gone by then.
    const TCont cont = Fields();
    const TAccountData *found = FieldOfRole(cont, account, role);
    // A null result is turned into -1, which no field in the container has as its Id.
    QCOMPARE(found ? found->Id : -1, field);
    if (found)
        QCOMPARE(found->AccountId, account);
}

void TestFieldPick::addressOfAccount_data()
{
    QTest::addColumn<int>("account");
    QTest::addColumn<QString>("address");
    // "example.com" in field 1 fails the address check, so the search goes on to field 4. Its
    // value has a blank at both ends and must be trimmed before the check, which refuses a leading
    // blank.
    QTest::newRow("address field without an address passed over, the next trimmed") << 1 << "https://one.example";
    // Field 13 comes first and holds a valid address, but its caption is Notes. Field 14,
    // captioned Website, wins because fields with the address role are tried before the others.
    QTest::newRow("address field before an earlier address elsewhere") << 6 << "https://six.example";
    // Profile 2 has no field with the address role, so the address in its notes is used.
    QTest::newRow("any field with an address") << 2 << "http://two.example";
    QTest::newRow("none") << 3 << "";
    QTest::newRow("fields that only look like addresses passed over") << 4 << "https://four.example";
}

void TestFieldPick::addressOfAccount()
{
    QFETCH(int, account);
    QFETCH(QString, address);
    QCOMPARE(AddressOfAccount(Fields(), account), address);
}

// The tests need no application object. The moc output is included below because the class with
// Q_OBJECT is defined in this source file and not in a header.
QTEST_APPLESS_MAIN(TestFieldPick)
#include "tst_fieldpick.moc"
