// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/Errors.h"
#include "model/TextHelpers.h"
#include "storage/ContCodec.h"

#include <QTest>

namespace {

// Writes the separators of a readable text form: [19], [1A], [1B].
QString Sep(QString text)
{
    // The markers are case sensitive: "[1a]" would stay in the text as it is.
    text.replace(QStringLiteral("[19]"), QString(SectionSep));
    text.replace(QStringLiteral("[1A]"), QString(FieldSep));
    text.replace(QStringLiteral("[1B]"), QString(RecordSep));
    return text;
}

TCont SampleCont()
{
    TCont cont;
    cont.DateTime = QStringLiteral("14.12.2024 13:05:09");
    cont.Group = {TGroup{1, 0, QStringLiteral("All groups"), QString(), false},
                  TGroup{2, 1, QStringLiteral("Mail"), QString(), false}};
    // The negative id has to come through the codec like any other record; the expected text below
    // contains it.
    cont.Account = {TAccount{1, 2, QStringLiteral("Bank"), QString()},
                    TAccount{-2, 2, QStringLiteral("Old"), QStringLiteral("Closed")}};
    cont.AccountData = {TAccountData{1, 1, QStringLiteral("Login"), QStringLiteral("anna")}};
    return cont;
}

} // namespace

// Checks the text form of a container in both directions: exact texts for the layout, round trips
// for the contents, and broken input for the errors. Expected texts are spelled with the visible
// markers and go through Sep(), as the real separators cannot be read in source.
class TstContCodec : public QObject
{
    Q_OBJECT

private slots:
    // Three sections are joined by [19]. The first opens with the stamp, the other two with a
    // counter piece, here 0; then each record follows a [1B], with its four fields parted by [1A].
    // An empty last field still gets its separator, so "Mail" ends in [1A].
    void writesExampleLayout()
    {
        QCOMPARE(ContToString(SampleCont()),
                 Sep("14.12.2024 13:05:09[1B]1[1A]0[1A]All groups[1A][1B]2[1A]1[1A]Mail[1A][19]0"
                     "[1B]1[1A]2[1A]Bank[1A][1B]-2[1A]2[1A]Old[1A]Closed[19]0[1B]1[1A]1[1A]Login[1A]anna"));
    }

    // The smallest container: no stamp, so the text starts with the record separator, and one root
    // group with id 1 and parent 0.
    void clearedContainer()
    {
        TCont cont;
        ClearCont(cont, QStringLiteral("All groups"));
        const QString text = ContToString(cont);
        QCOMPARE(text, Sep("[1B]1[1A]0[1A]All groups[1A][19]0[19]0"));
        TCont back;
        StringToCont(text, back);
        QCOMPARE(back, cont);
    }

    void roundTrip_data()
    {
        QTest::addColumn<QString>("dateTime");
        QTest::addColumn<QString>("text");
        QTest::newRow("empty texts") << "01.02.2003 04:05:06" << "";
        // Blanks at the ends and in the middle must survive, so neither side may trim or simplify
        // a text.
        QTest::newRow("blanks") << "01.02.2003 04:05:06" << "  two  blanks  ";
        QTest::newRow("line breaks") << "01.02.2003 04:05:06" << "line 1\r\nline 2\r\n";
        QTest::newRow("cyrillic and symbols") << "01.02.2003 04:05:06" << "Пароль|;=\"'\\%";
        // One character in two UTF-16 units; both have to come back.
        QTest::newRow("outside the BMP") << "01.02.2003 04:05:06" << QStringLiteral("key \U0001F511");
    }
    void roundTrip()
    {
        QFETCH(QString, dateTime);
        QFETCH(QString, text);
        TCont cont = SampleCont();
        cont.DateTime = dateTime;
        cont.Group.append(TGroup{-3, 2, text, text, false});
        cont.Group.append(TGroup{4, 2, QStringLiteral("T"), QStringLiteral("Login;PIN"), false});
        cont.Account.append(TAccount{3, 0, text, text});
        // A record of zeros and empty texts is still a record and must not be dropped.
        cont.AccountData.append(TAccountData{0, 0, QString(), QString()});
        cont.AccountData.append(TAccountData{2, 3, text, text});

        TCont back;
        back.AccountId = 5; // anything left from before must go
        back.Account.append(TAccount{99, 1, QStringLiteral("stale"), QString()});
        StringToCont(ContToString(cont), back);
        QCOMPARE(back, cont);
        // It was 5 before the read, so 0 shows that the reader resets the counter too.
        QCOMPARE(back.AccountId, 0);
        QCOMPARE(back.AccountDataId, 0);
    }

    // A section that is just "0" has only its counter piece, which must not be taken for a record.
    void sectionsWithoutRecords()
    {
        TCont cont;
        StringToCont(Sep("stamp[1B]1[1A]0[1A]Root[1A][19]0[19]0"), cont);
        QCOMPARE(cont.DateTime, QStringLiteral("stamp"));
        QCOMPARE(cont.Group.size(), 1);
        QVERIFY(cont.Account.isEmpty());
        QVERIFY(cont.AccountData.isEmpty());
    }

    // Neither 17 nor "letters" is parsed: the counters stay 0, and a counter that is no number
    // raises no error.
    void counterPiecesAreSkipped()
    {
        TCont cont;
        StringToCont(Sep("s[1B]1[1A]0[1A]Root[1A][19]17[1B]1[1A]1[1A]A[1A][19]letters[1B]1[1A]1[1A]C[1A]V"), cont);
        QCOMPARE(cont.AccountId, 0);
        QCOMPARE(cont.AccountDataId, 0);
        QCOMPARE(cont.Account.size(), 1);
        QCOMPARE(cont.AccountData.size(), 1);
    }

    // The fifth field of the group and the whole fourth section are passed over without an error;
    // the four known fields keep their places.
    void extraPiecesIgnored()
    {
        TCont cont;
        StringToCont(Sep("s[1B]1[1A]0[1A]Root[1A]T[1A]extra[19]0[19]0[19]fourth section"), cont);
        QCOMPARE(cont.Group[0], (TGroup{1, 0, QStringLiteral("Root"), QStringLiteral("T"), false}));
    }

    void stampWithoutGroupsReadsEmpty()
    {
        // A first section without any record separator has no stamp and no groups.
        TCont cont;
        StringToCont(Sep("stamp[19]0[19]0"), cont);
        // Three sections are present, so this is an empty result and not an error.
        QVERIFY(cont.DateTime.isEmpty());
        QVERIFY(cont.Group.isEmpty());
    }

    // The writer leaves separators out of the texts, since the format has no escape for them.
    // Kept, the [19] inside "Ba[19]nk" would start a new section and shift everything after it.
    void separatorsInTextsAreDropped()
    {
        TCont cont = SampleCont();
        cont.Account[0].Caption = QStringLiteral("Ba") + SectionSep + QStringLiteral("nk");
        cont.Account[0].Note = QStringLiteral("a") + RecordSep + FieldSep + QStringLiteral("b");
        cont.AccountData[0].Text = QStringLiteral("an") + FieldSep + QStringLiteral("na");
        // Kept, this would put an empty piece before the first group, which the reader would
        // refuse as a record with too few fields.
        cont.DateTime += RecordSep;
        TCont back;
        StringToCont(ContToString(cont), back);
        QCOMPARE(back.DateTime, QStringLiteral("14.12.2024 13:05:09"));
        QCOMPARE(back.Account.size(), 2);
        QCOMPARE(back.Account[0].Caption, QStringLiteral("Bank"));
        QCOMPARE(back.Account[0].Note, QStringLiteral("ab"));
        QCOMPARE(back.AccountData[0].Text, QStringLiteral("anna"));
    }

    // A stamp read with a field separator in it is written back as it was.
    void stampKeepsFieldSeparator()
    {
        TCont cont;
        const QString text = Sep("s[1A]t[1B]1[1A]0[1A]Root[1A][19]0[19]0");
        StringToCont(text, cont);
        // The stamp is never split into fields, so a field separator does no harm there, while a
        // record separator would end it.
        QCOMPARE(cont.DateTime, QStringLiteral("s") + FieldSep + QStringLiteral("t"));
        QCOMPARE(ContToString(cont), text);
    }

    // Each row pairs a broken text with a part the error message must contain. For bad numbers
    // that is the offending piece in quotes, which shows that the reader stopped at the right
    // field.
    void malformed_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("named");
        QTest::newRow("empty text") << "" << "three sections";
        QTest::newRow("two sections") << "[1B]1[1A]0[1A]R[1A][19]0" << "three sections";
        QTest::newRow("letter as parent") << "[1B]2[1A]x[1A]R[1A][19]0[19]0" << "'x'";
        QTest::newRow("empty id") << "[1B][1A]0[1A]R[1A][19]0[19]0" << "''";
        // One more than the largest 32-bit signed integer, 2147483647; it must be refused and not
        // wrap around to a negative id.
        QTest::newRow("out of range") << "[1B]1[1A]0[1A]R[1A][19]0[1B]2147483648[1A]1[1A]A[1A][19]0"
                                      << "'2147483648'";
        QTest::newRow("hex is not decimal") << "[1B]1[1A]0[1A]R[1A][19]0[19]0[1B]0x1[1A]1[1A]C[1A]V" << "'0x1'";
        // Number parsers often skip leading blanks; this format does not allow them.
        QTest::newRow("blank in number") << "[1B] 1[1A]0[1A]R[1A][19]0[19]0" << "' 1'";
        // The separator after "R" is missing, so the record splits into 1, 0 and R. With it, the
        // empty template would count as the fourth field.
        QTest::newRow("three fields") << "[1B]1[1A]0[1A]R[19]0[19]0" << "fewer than four fields";
        QTest::newRow("record without fields") << "[1B]1[19]0[1B]5[19]0" << "fewer than four fields";
        QTest::newRow("field record short") << "[1B]1[1A]0[1A]R[1A][19]0[19]0[1B]1[1A]1" << "fewer than four fields";
    }
    void malformed()
    {
        QFETCH(QString, text);
        QFETCH(QString, named);
        TCont cont;
        try {
            StringToCont(Sep(text), cont);
            QFAIL("malformed text was read");
        } catch (const TKestrovaError &e) {
            QVERIFY2(e.Text().contains(named), qPrintable(e.Text()));
        }
    }

    // A leading plus and a negative zero are read as 1 and 0, and both ends of the 32-bit range
    // fit.
    void signedIntegers()
    {
        TCont cont;
        StringToCont(Sep("s[1B]+1[1A]-0[1A]R[1A][19]0[1B]-2147483648[1A]2147483647[1A]A[1A][19]0"), cont);
        QCOMPARE(cont.Group[0].Id, 1);
        QCOMPARE(cont.Group[0].ParentId, 0);
        QCOMPARE(cont.Account[0].Id, std::numeric_limits<int32_t>::min());
        QCOMPARE(cont.Account[0].GroupId, std::numeric_limits<int32_t>::max());
        // Written back in plain decimal: no sign for a positive id, the full
        // width of the extremes.
        QCOMPARE(ContToString(cont), Sep("s[1B]1[1A]0[1A]R[1A][19]0[1B]-2147483648[1A]2147483647[1A]A[1A][19]0"));
    }
};

// No application object is made: the codec works on strings and needs no event loop.
QTEST_APPLESS_MAIN(TstContCodec)
#include "tst_contcodec.moc"
