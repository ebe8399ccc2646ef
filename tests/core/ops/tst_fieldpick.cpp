// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/ops/FieldPick.h"

#include <QTest>

namespace {

// Profile 1: fields in the order Site (no address), Login, Password, Url;
// profile 2: a deleted field named Login, then " логин " and a bare address;
// profile 3: no fields; profile 4: a named field and a bare one that only
// look like addresses, then a real one.
TCont Fields()
{
    TCont cont;
    cont.Group = {TGroup{1, 0, "All groups", "", false}};
    cont.Account = {TAccount{1, 1, "One", ""}, TAccount{2, 1, "Two", ""}, TAccount{3, 1, "Three", ""},
                    TAccount{4, 1, "Four", ""}};
    cont.AccountData = {TAccountData{1, 1, "Site", "example.com"},
                        TAccountData{2, 1, "Login", "john"},
                        TAccountData{3, 1, "PASSWORD", "pw"},
                        TAccountData{4, 1, "URL", " https://one.example "},
                        TAccountData{0, 0, "Login", "gone"},
                        TAccountData{6, 2, " логин ", "ivan"},
                        TAccountData{7, 2, "Notes", "http://two.example"},
                        TAccountData{8, 4, "URL", "http://"},
                        TAccountData{9, 4, "Notes", "https://four.example/a b"},
                        TAccountData{10, 4, "Home", "https://four.example"}};
    return cont;
}

} // namespace

class TestFieldPick : public QObject
{
    Q_OBJECT

private slots:
    void isWebAddress_data();
    void isWebAddress();
    void fieldValueByCaption_data();
    void fieldValueByCaption();
    void addressOfAccount_data();
    void addressOfAccount();
};

void TestFieldPick::isWebAddress_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<bool>("web");

    const QString longPath = QStringLiteral("https://example.org/") + QString(255 - 20, u'a');
    QTest::newRow("https") << "https://example.org/help_en.htm" << true;
    QTest::newRow("http") << "http://example.org" << true;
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
    QTest::newRow("no host") << "https:///path" << false;
    QTest::newRow("scheme alone") << "http://" << false;
    QTest::newRow("space inside") << "https://example.org/a b" << false;
    QTest::newRow("tab inside") << "https://example.org/\ta" << false;
    QTest::newRow("leading blank") << " https://example.org" << false;
    QTest::newRow("line break") << "https://example.org\nfile:///x" << false;
}

void TestFieldPick::isWebAddress()
{
    QFETCH(QString, url);
    QFETCH(bool, web);
    QCOMPARE(IsWebAddress(url), web);
}

void TestFieldPick::fieldValueByCaption_data()
{
    QTest::addColumn<int>("account");
    QTest::addColumn<QStringList>("captions");
    QTest::addColumn<QString>("value");
    QTest::newRow("exact") << 1 << QStringList{"Login"} << "john";
    QTest::newRow("any case") << 1 << QStringList{"password"} << "pw";
    QTest::newRow("first in row order") << 1 << QStringList{"Password", "Login"} << "john";
    QTest::newRow("cyrillic, blanks around") << 2 << QStringList{"Логин"} << "ivan";
    QTest::newRow("blanks around the name looked for") << 1 << QStringList{" Login "} << "john";
    QTest::newRow("freed field ignored") << 2 << QStringList{"Login"} << "";
    QTest::newRow("part of a caption is no match") << 1 << QStringList{"Log"} << "";
    QTest::newRow("profile without fields") << 3 << QStringList{"Login"} << "";
    QTest::newRow("no profile") << 0 << QStringList{"Login"} << "";
}

void TestFieldPick::fieldValueByCaption()
{
    QFETCH(int, account);
    QFETCH(QStringList, captions);
    QFETCH(QString, value);
    QCOMPARE(FieldValueByCaption(Fields(), account, captions), value);
}

void TestFieldPick::addressOfAccount_data()
{
    QTest::addColumn<int>("account");
    QTest::addColumn<QStringList>("captions");
    QTest::addColumn<QString>("address");
    QTest::newRow("named field, trimmed") << 1 << QStringList{"URL"} << "https://one.example";
    QTest::newRow("named field without an address passed over") << 1 << QStringList{"Site", "URL"}
                                                                << "https://one.example";
    QTest::newRow("any field with an address") << 2 << QStringList{"URL"} << "http://two.example";
    QTest::newRow("none") << 3 << QStringList{"URL"} << "";
    QTest::newRow("fields that only look like addresses passed over")
        << 4 << QStringList{"URL"} << "https://four.example";
}

void TestFieldPick::addressOfAccount()
{
    QFETCH(int, account);
    QFETCH(QStringList, captions);
    QFETCH(QString, address);
    QCOMPARE(AddressOfAccount(Fields(), account, captions), address);
}

QTEST_APPLESS_MAIN(TestFieldPick)
#include "tst_fieldpick.moc"
