// SPDX-License-Identifier: GPL-3.0-or-later
// The items of the Secret Service's collection and the crypto of its
// encrypted sessions.

#include "core/ops/SecretCrypto.h"
#include "core/ops/SecretItems.h"

#include <QtTest>

#include <cstring>

namespace {
// Copies test data into the buffer type the crypto functions take; the result has exactly the
// length of the input.
TLockedBytes Bytes(const QByteArray &data)
{
    TLockedBytes out(static_cast<std::size_t>(data.size()));
    // An empty buffer may have no storage to point to, and memcpy needs valid pointers even for a
    // length of zero.
    if (!data.isEmpty())
        std::memcpy(out.Data(), data.constData(), out.Size());
    return out;
}

// The reverse of Bytes: a plain copy that QCOMPARE can print and toHex can convert.
QByteArray Of(const TLockedBytes &bytes)
{
    return QByteArray(reinterpret_cast<const char *>(bytes.Data()), qsizetype(bytes.Size()));
}

// The modulus p, 128 bytes with the highest byte first. Its last byte is 0xFF, which lets
// peerPublicRefused_data reach p - 1 by changing that byte alone.
const QByteArray Prime = QByteArray::fromHex("FFFFFFFFFFFFFFFFC90FDAA22168C234C4C6628B80DC1CD1"
                                             "29024E088A67CC74020BBEA63B139B22514A08798E3404DD"
                                             "EF9519B3CD3A431B302B0A6DF25F14374FE1356D6D51C245"
                                             "E485B576625E7EC6F44C42E9A637ED6B0BFF5CB6F406B7ED"
                                             "EE386BFB5A899FA5AE9F24117C4B1FE649286651ECE65381"
                                             "FFFFFFFFFFFFFFFF");
} // namespace

// The first tests cover how items map to vault profiles: matching attributes, writing and reading
// back, and the names in item paths. The others cover the session crypto in the order a session
// uses it: key pair, shared session key, then encryption and decryption of a secret. Known answers
// pin the exact bytes, since two sides with the same mistake would still agree with each other.
class TestSecretItems : public QObject
{
    Q_OBJECT

private slots:
    void attributesMatch_data();
    void attributesMatch();
    void writeAndReadBack();
    void itemPathNames_data();
    void itemPathNames();
    void dhKnownAnswers();
    void dhPeersAgree();
    void peerPublicRefused_data();
    void peerPublicRefused();
    void sessionSecretRoundTrip_data();
    void sessionSecretRoundTrip();
    void sessionSecretRefused_data();
    void sessionSecretRefused();
};

// A query matches when each of its pairs is among the attributes with an equal value. It may name
// fewer pairs than the item has, so an empty query matches.
void TestSecretItems::attributesMatch_data()
{
    QTest::addColumn<TSecretAttributes>("query");
    QTest::addColumn<bool>("match");
    const TSecretAttributes none;
    QTest::newRow("empty query") << none << true;
    QTest::newRow("one pair") << TSecretAttributes{{"host", "example.org"}} << true;
    QTest::newRow("both pairs") << TSecretAttributes{{"host", "example.org"}, {"user", "ann"}} << true;
    QTest::newRow("other value") << TSecretAttributes{{"host", "example.com"}} << false;
    QTest::newRow("value differs in case") << TSecretAttributes{{"host", "Example.org"}} << false;
    QTest::newRow("prefix of the value") << TSecretAttributes{{"host", "example"}} << false;
    QTest::newRow("missing name") << TSecretAttributes{{"port", "22"}} << false;
    // A lookup that yields an empty string for an absent name would wrongly match here; the name
    // itself has to be present.
    QTest::newRow("empty value of a missing name") << TSecretAttributes{{"port", ""}} << false;
}

void TestSecretItems::attributesMatch()
{
    QFETCH(TSecretAttributes, query);
    QFETCH(bool, match);
    const TSecretAttributes attrs{{"host", "example.org"}, {"user", "ann"}};
    QCOMPARE(AttributesMatch(attrs, query), match);
}

// Writes one item as a client would and another through the profile editor, then reads both back
// through the same functions.
void TestSecretItems::writeAndReadBack()
{
    TVault vault(QStringLiteral("root"));
    // 0 means that the group does not exist yet; asking for its id does not create it.
    QCOMPARE(ServedGroupId(vault, QStringLiteral("Secret Service")), 0);
    const int32_t group = EnsureServedGroup(vault, QStringLiteral("Secret Service"));
    QVERIFY(group > 0);
    // A second call finds the group by name and returns the same id, so repeated calls do not pile
    // up groups.
    QCOMPARE(EnsureServedGroup(vault, QStringLiteral("Secret Service")), group);

    TItemWrite write;
    write.Label = QStringLiteral("Mail");
    write.Secret = QStringLiteral("pw-1");
    write.Attributes = TSecretAttributes{{"service", "mail"}, {"user", "ann"}};
    // Index -1 asks for a new profile. The return value is its position in Cont().Account, not its
    // id.
    const qsizetype index = WriteItem(vault, -1, group, write, QStringLiteral("Password"));
    QCOMPARE(ServedProfiles(vault, group), QList<qsizetype>{index});
    QCOMPARE(vault.Cont().Account[index].Caption, QStringLiteral("Mail"));
    QCOMPARE(ProfileSecret(vault, index), QStringLiteral("pw-1"));
    QCOMPARE(ProfileAttributes(vault, index), *write.Attributes);
    QCOMPARE(ProfileWithAttributes(vault, group, *write.Attributes), index);
    // One of the two pairs is not enough here: the attributes must be the whole set, unlike in
    // AttributesMatch.
    QCOMPARE(ProfileWithAttributes(vault, group, TSecretAttributes{{"service", "mail"}}), qsizetype(-1));

    // A profile made in the window: its password field under the Russian
    // caption is the secret, a repeated caption counts once, and a new secret
    // and fewer attributes rewrite it in place.
    TProfileEdit edit = vault.NewProfile(vault.NewProfileId(), group, QStringLiteral("Банк"));
    edit.AppendField(vault.NewFieldId(), QStringLiteral("Логин"), QStringLiteral("ivan"));
    edit.AppendField(vault.NewFieldId() + 1, QStringLiteral("Пароль"), QStringLiteral("old"));
    edit.AppendField(vault.NewFieldId() + 2, QStringLiteral("Логин"), QStringLiteral("second"));
    edit.Commit();
    const qsizetype bank = edit.Index();
    QCOMPARE(ProfileSecret(vault, bank), QStringLiteral("old"));
    // The password field is left out of the attributes, and of the two fields with the same
    // caption the first value, ivan, is kept.
    QCOMPARE(ProfileAttributes(vault, bank), (TSecretAttributes{{"Логин", "ivan"}}));
    // Label is left unset, so the caption must survive the rewrite; the last check of this test
    // relies on that.
    TItemWrite change;
    change.Secret = QStringLiteral("new");
    change.Attributes = TSecretAttributes{{"site", "bank"}};
    QCOMPARE(WriteItem(vault, bank, group, change, QStringLiteral("Password")), bank);
    QCOMPARE(ProfileSecret(vault, bank), QStringLiteral("new"));
    QCOMPARE(ProfileAttributes(vault, bank), *change.Attributes);
    // Three fields became two: the password with its new value, and site. Both old login fields
    // are gone.
    QCOMPARE(vault.FieldsOf(vault.Cont().Account[bank].Id).size(), 2);
    QCOMPARE(vault.Cont().Account[bank].Caption, QStringLiteral("Банк"));
}

// A path name is 32 lower-case hex digits without dashes. Other spellings of the same UUID are
// refused, so one item has one path.
void TestSecretItems::itemPathNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("valid");
    QTest::newRow("32 hex digits") << QStringLiteral("00112233445566778899aabbccddeeff") << true;
    QTest::newRow("upper case") << QStringLiteral("00112233445566778899AABBCCDDEEFF") << false;
    QTest::newRow("dashed form") << QStringLiteral("00112233-4455-6677-8899-aabbccddeeff") << false;
    QTest::newRow("too short") << QStringLiteral("00112233445566778899aabbccddeef") << false;
    QTest::newRow("not hex") << QStringLiteral("00112233445566778899aabbccddeegg") << false;
}

void TestSecretItems::itemPathNames()
{
    QFETCH(QString, name);
    QFETCH(bool, valid);
    const std::optional<TUuid> uuid = UuidOfItemPathName(name);
    QCOMPARE(uuid.has_value(), valid);
    if (valid)
        QCOMPARE(ItemPathName(*uuid), name);
    // A random UUID also has to survive the way there and back, whatever digits it holds.
    const TUuid fresh = TUuid::Generate();
    QCOMPARE(UuidOfItemPathName(ItemPathName(fresh)), std::optional<TUuid>(fresh));
}

void TestSecretItems::dhKnownAnswers()
{
    // Answers of python3-cryptography and Python's pow.
    QByteArray two(DhKeyBytes, '\0');
    two[DhKeyBytes - 1] = 32;
    // With generator 2 and private key 5 the public value is 2^5 = 32. It is padded with leading
    // zeros to DhKeyBytes, so 32 stands in the last byte.
    QCOMPARE(DhPublicOf(Bytes(QByteArray::fromHex("05"))), two);
    // The shared value is simply the bytes 01, 02, 03 and so on, easy to rebuild in another tool.
    QByteArray shared;
    for (int i = 1; i <= DhKeyBytes; ++i)
        shared.append(char(i));
    const TLockedBytes key = SessionKeyOfShared(Bytes(shared));
    QCOMPARE(Of(key).toHex(), QByteArray("34d7a3792c2e2c91fb45f6f008e434b9"));
    const QByteArray plain("secret");
    // The IV is fixed so that the output can be compared. Six bytes of text are padded to one
    // block of 16, hence 32 hex digits.
    const QByteArray cipher =
        EncryptSessionSecret(key, QByteArray(SessionIvBytes, '\0'),
                             reinterpret_cast<const unsigned char *>(plain.constData()), std::size_t(plain.size()));
    QCOMPARE(cipher.toHex(), QByteArray("f923352067b64a518e52a5b192758bc2"));
}

void TestSecretItems::dhPeersAgree()
{
    const TDhKeyPair a;
    const TDhKeyPair b;
    QCOMPARE(a.Public().size(), DhKeyBytes);
    // Two pairs made one after the other must differ; equal ones would make the agreement below
    // prove nothing.
    QVERIFY(a.Public() != b.Public());
    const std::optional<TLockedBytes> ka = a.SessionKey(b.Public());
    const std::optional<TLockedBytes> kb = b.SessionKey(a.Public());
    QVERIFY(ka && kb);
    QCOMPARE(ka->Size(), std::size_t(SessionKeyBytes));
    QCOMPARE(Of(*ka), Of(*kb));
    // Leading zeros of the peer's value change nothing.
    const std::optional<TLockedBytes> padded = a.SessionKey(QByteArray(3, '\0') + b.Public());
    // Checked before the value is dereferenced in the next line.
    QVERIFY(padded);
    QCOMPARE(Of(*padded), Of(*ka));
}

// Values 0, 1 and p - 1 would leave at most two possible shared values whatever the private key
// is, and numbers from p upwards lie outside the group.
void TestSecretItems::peerPublicRefused_data()
{
    QTest::addColumn<QByteArray>("peer");
    QByteArray top = Prime;
    top[top.size() - 1] = char(0xFE); // p - 1
    QByteArray above = Prime;
    above[above.size() - 1] = char(0xFF); // p itself
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("zero") << QByteArray(DhKeyBytes, '\0');
    QTest::newRow("one") << QByteArray::fromHex("01");
    QTest::newRow("p - 1") << top;
    QTest::newRow("p") << above;
    QTest::newRow("all ones") << QByteArray(DhKeyBytes, char(0xFF));
    // One byte longer than the group and with a leading 01, unlike the leading zeros that
    // dhPeersAgree accepts.
    QTest::newRow("longer than the group") << (QByteArray::fromHex("01") + QByteArray(DhKeyBytes, '\x02'));
}

void TestSecretItems::peerPublicRefused()
{
    QFETCH(QByteArray, peer);
    const TDhKeyPair pair;
    QVERIFY(!pair.SessionKey(peer));
}

// The lengths lie on both sides of a block boundary, where padding mistakes show.
void TestSecretItems::sessionSecretRoundTrip_data()
{
    QTest::addColumn<QByteArray>("plain");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("short") << QByteArray("pw");
    QTest::newRow("one block less one") << QByteArray(15, 'x');
    QTest::newRow("one block") << QByteArray(16, 'x');
    QTest::newRow("Cyrillic") << QStringLiteral("пароль").toUtf8();
}

void TestSecretItems::sessionSecretRoundTrip()
{
    QFETCH(QByteArray, plain);
    const TLockedBytes key = Bytes(QByteArray(SessionKeyBytes, '\x11'));
    const QByteArray iv = NewSessionIv();
    QCOMPARE(iv.size(), SessionIvBytes);
    const QByteArray cipher = EncryptSessionSecret(key, iv, reinterpret_cast<const unsigned char *>(plain.constData()),
                                                   std::size_t(plain.size()));
    // Padding is always added: 0, 2 and 15 bytes give 16, while 16 bytes give 32 because a full
    // block of padding follows.
    QCOMPARE(cipher.size(), (plain.size() / 16 + 1) * 16);
    const std::optional<TLockedBytes> back = DecryptSessionSecret(key, iv, cipher);
    QVERIFY(back);
    QCOMPARE(Of(*back), plain);
}

// The good cipher is made with the same key bytes that sessionSecretRefused uses, so each refusal
// comes from the IV or the cipher and not from a wrong key.
void TestSecretItems::sessionSecretRefused_data()
{
    QTest::addColumn<QByteArray>("iv");
    QTest::addColumn<QByteArray>("cipher");
    const TLockedBytes key = Bytes(QByteArray(SessionKeyBytes, '\x11'));
    const QByteArray iv(SessionIvBytes, '\x22');
    const QByteArray plain("secret");
    const QByteArray good = EncryptSessionSecret(key, iv, reinterpret_cast<const unsigned char *>(plain.constData()),
                                                 std::size_t(plain.size()));
    // Key, IV and text are fixed, so the damaged block decrypts to the same bytes in each run and
    // the result does not depend on chance.
    QByteArray flipped = good;
    flipped[flipped.size() - 1] = char(flipped[flipped.size() - 1] ^ 0x5A);
    QTest::newRow("short IV") << iv.left(8) << good;
    QTest::newRow("empty cipher") << iv << QByteArray();
    // Ten bytes of a 16-byte block: cipher text has to come in whole blocks.
    QTest::newRow("no whole block") << iv << good.left(10);
    QTest::newRow("damaged padding") << iv << flipped;
}

void TestSecretItems::sessionSecretRefused()
{
    QFETCH(QByteArray, iv);
    QFETCH(QByteArray, cipher);
    QVERIFY(!DecryptSessionSecret(Bytes(QByteArray(SessionKeyBytes, '\x11')), iv, cipher));
}

// Creates a QCoreApplication and needs no display.
QTEST_GUILESS_MAIN(TestSecretItems)
#include "tst_secretitems.moc"
