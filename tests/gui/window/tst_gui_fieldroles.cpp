// SPDX-License-Identifier: GPL-3.0-or-later
// Which field of a profile is its password: the window's copy command and
// kestrova-cli clip take the same field of the same vault, or refuse with the
// same words, whatever the captions and the interface language.

#include "core/model/Records.h"

#include <QDir>
#include <QFileInfo>
#include <QTest>

#include "support/CliRun.h"
#include "support/WindowFixture.h"

namespace {

// The vault of one profile, Mail in the root, with fields "caption=value" in
// row order; a field written "#caption=value" is stored as a record with Id 0
// that names the profile, as files written elsewhere hold them.
TCont OneProfile(const QStringList &fields)
{
    TCont cont;
    ClearCont(cont, QStringLiteral("All groups"));
    cont.Account = {TAccount{1, RootGroupId, QStringLiteral("Mail"), QString()}};
    int32_t id = 0;
    for (QString field : fields) {
        const bool withoutId = field.startsWith(u'#');
        if (withoutId)
            field.remove(0, 1);
        const qsizetype equals = field.indexOf(u'=');
        cont.AccountData << TAccountData{withoutId ? 0 : ++id, 1, field.left(equals), field.mid(equals + 1)};
    }
    return cont;
}

} // namespace

class TestFieldRoles : public QObject
{
    Q_OBJECT

private slots:
    void passwordPickedAlike_data();
    void passwordPickedAlike();
};

void TestFieldRoles::passwordPickedAlike_data()
{
    QTest::addColumn<QString>("lang");       // the interface language of both
    QTest::addColumn<QStringList>("fields"); // of the profile, as OneProfile takes them
    QTest::addColumn<QString>("copied");     // the value both copy; empty: neither copies
    QTest::addColumn<QString>("message");    // what both say instead

    const auto copies = [](const char *name, const char *lang, const QStringList &fields, const QString &value) {
        QTest::newRow(name) << QString::fromLatin1(lang) << fields << value << QString();
    };
    const auto refuses = [](const char *name, const char *lang, const QStringList &fields, const QString &message) {
        QTest::newRow(name) << QString::fromLatin1(lang) << fields << QString() << message;
    };
    copies("PIN", "en", {"Number=4111", "PIN=1234"}, "1234");
    copies("blanks and case around the caption", "en", {"Login=john", "  password =s3cret"}, "s3cret");
    copies("Russian captions under an English interface", "en", {"Логин=ivan", "Пароль=pw2"}, "pw2");
    copies("English captions under a Russian interface", "ru", {"Login=john", "Password=pw1"}, "pw1");
    copies("Cyrillic in upper case", "ru", {"ПАРОЛЬ=pw3"}, "pw3");
    copies("two password-like fields: the first in row order", "en", {"PIN=1111", "Password=2222"}, "1111");
    copies("captions that only hold the word are other fields", "en",
           {"Одноразовый пароль=JBSWY3DPEHPK3PXP", "Password hint=dog", "Password=pw"}, "pw");
    copies("a field record with Id 0", "en", {"Login=john", "#Password=pw0"}, "pw0");
    refuses("no password field", "en", {"Login=john", "Site=https://example.org"},
            "The profile has no field \"Password\".");
    refuses("no password field, Russian", "ru", {"Логин=ivan"}, "В профиле нет поля «Пароль».");
    refuses("an empty password field", "en", {"Login=john", "Password="}, "The field \"Password\" is empty.");
}

void TestFieldRoles::passwordPickedAlike()
{
    QFETCH(QString, lang);
    QFETCH(QStringList, fields);
    QFETCH(QString, copied);
    QFETCH(QString, message);

    TWindowFixture w;
    const QString config = QStringLiteral("[Interface]\nLanguage=%1\n").arg(lang);
    w.StartActive(config);
    const TCont cont = w.WriteVault(OneProfile(fields));

    // kestrova-cli clip on the file, with the same options.
    const QString home = w.Path(QStringLiteral("home"));
    QVERIFY(QDir().mkpath(home + QStringLiteral("/kestrova")));
    QVERIFY(WriteBytes(home + QStringLiteral("/kestrova/config.ini"), config.toUtf8()));
    const QString log = w.Path(QStringLiteral("clip.log"));
    TEnv env = FakeWaylandClipboard(TEnv{QStringLiteral("C.UTF-8"), home, w.dir.path(), {}, {}},
                                    w.Path(QStringLiteral("bin")), log);
    env.Set.append({QStringLiteral("WAYLAND_DISPLAY"), QStringLiteral("wayland-99")});
    const TRun run = RunCli({QStringLiteral("clip"), w.VaultPath(), QStringLiteral("Mail"), QStringLiteral("--timeout"),
                             QStringLiteral("1")},
                            TWindowFixture::VaultPassword.toUtf8() + '\n', env);
    if (copied.isEmpty()) {
        QCOMPARE(QString::fromUtf8(run.Err), message + u'\n');
        QCOMPARE(run.Status, 1);
        QVERIFY(!QFileInfo::exists(log + QStringLiteral(".data")));
    } else {
        QCOMPARE(QString::fromUtf8(run.Err), QString());
        QCOMPARE(run.Status, 0);
        QCOMPARE(QString::fromUtf8(FileBytes(log + QStringLiteral(".data"))), copied);
    }

    // The window's copy command on the same profile.
    w.LoadCont(cont);
    w.Session().SetCurAccountId(1);
    w.Activate(QStringLiteral("ItemCopyPassword"));
    QCOMPARE(w.platform.Clipboard, copied);
    QCOMPARE(w.platform.Notices, message.isEmpty() ? QStringList() : QStringList{message});
    // Taken off the clipboard later, as every copied secret.
    QCOMPARE(w.ClipboardTimer()->isActive(), !copied.isEmpty());
}

QTEST_MAIN(TestFieldRoles)
#include "tst_gui_fieldroles.moc"
