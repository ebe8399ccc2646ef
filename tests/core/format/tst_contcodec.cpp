// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/base/Errors.h"
#include "core/format/ContCodec.h"
#include "core/format/ContCodecScan.h"
#include "core/model/TextHelpers.h"

#include <QTest>

#include <limits>

namespace {

// Writes the separators of a readable text form: [19], [1A], [1B].
QString Sep(QString text)
{
    // The placeholders are matched literally, and no separator contains a bracket, so the order of
    // the three replacements does not matter.
    text.replace(QStringLiteral("[19]"), QString(SectionSep));
    text.replace(QStringLiteral("[1A]"), QString(FieldSep));
    text.replace(QStringLiteral("[1B]"), QString(RecordSep));
    return text;
}

// The shared starting point of most tests here. They reach into it by index (Group[1], Account[0],
// Account[1], AccountData[0]) and append records after it, so a record added or moved here changes
// what they test, and the literal text in writesExampleLayout with it.
TCont SampleCont()
{
    TCont cont;
    cont.DateTime = QStringLiteral("14.12.2024 13:05:09");
    cont.Group = {TGroup{1, 0, QStringLiteral("All groups"), QString(), false},
                  TGroup{2, 1, QStringLiteral("Mail"), QString(), false}};
    // One positive and one negative id, one empty and one filled note: the minus sign and an empty
    // last field both show up in the written text.
    cont.Account = {TAccount{1, 2, QStringLiteral("Bank"), QString()},
                    TAccount{-2, 2, QStringLiteral("Old"), QStringLiteral("Closed")}};
    cont.AccountData = {TAccountData{1, 1, QStringLiteral("Login"), QStringLiteral("anna")}};
    return cont;
}

// length units that are not separators, among them the units on either side
// of the separator range and units that differ from a separator only in the
// top bit.
QString NearSeparators(int length)
{
    // The table repeats every eight units: a text of nine ends in 'a' again, at index 8 % 8 = 0.
    // The zero unit makes a codec that took text as zero-terminated stop short.
    const char16_t units[] = {u'a', 0x18, 0x1C, 0x8019, 0x801A, 0xFFFF, 0x0000, u'\u044f'};
    QString text;
    for (int i = 0; i < length; ++i)
        text += QChar(units[i % std::size(units)]);
    return text;
}

// The length of the text of cont: every record is a separator, two decimal
// ids, two more separators and its two texts.
qsizetype LayoutSize(const TCont &cont)
{
    // Right only for texts free of separators, since the writer drops those, and for containers
    // without kept extra pieces, which are not counted here.
    qsizetype size = cont.DateTime.size() + 2 + 2; // the sections and their "0"
    const auto add = [&](int32_t id, int32_t link, const QString &first, const QString &second) {
        // For example, the group {1, 0, "All groups", ""} takes 4 + 1 + 1 + 10 + 0 = 16 units. The
        // minus sign of a negative id counts as a unit, because QString::number writes it too.
        size += 4 + QString::number(id).size() + QString::number(link).size() + first.size() + second.size();
    };
    for (const TGroup &g : cont.Group)
        add(g.Id, g.ParentId, g.Name, g.Template);
    for (const TAccount &a : cont.Account)
        add(a.Id, a.GroupId, a.Caption, a.Note);
    for (const TAccountData &d : cont.AccountData)
        add(d.Id, d.AccountId, d.Caption, d.Text);
    return size;
}

// Lengths around the eight-unit steps in which the codec reads and writes.
const int StepLengths[] = {1, 2, 7, 8, 9, 15, 16, 17, 23, 24, 25, 64, 65, 200};

} // namespace

// Checks ContToString and StringToCont against each other and against texts spelled out by hand,
// and the ContScan functions on their own. Qt Test runs each function whose name ends in _data
// first, and the function of the same name once for each row. Each test builds its own containers,
// so none depends on another having run.
class TstContCodec : public QObject
{
    Q_OBJECT

private slots:
    // Pins the layout itself. A round trip alone would still pass if writer and reader changed
    // together, and files written earlier could then no longer be read.
    void writesExampleLayout()
    {
        // The stamp stands before the first record separator, with the groups after it. The second
        // and third sections each open with a counter, written as 0, before their records. An
        // empty last text still leaves its field separator, as after "All groups".
        QCOMPARE(ContToString(SampleCont()),
                 Sep("14.12.2024 13:05:09[1B]1[1A]0[1A]All groups[1A][1B]2[1A]1[1A]Mail[1A][19]0"
                     "[1B]1[1A]2[1A]Bank[1A][1B]-2[1A]2[1A]Old[1A]Closed[19]0[1B]1[1A]1[1A]Login[1A]anna"));
    }

    // A cleared container is not an empty text: one group with id 1 and parent 0 remains. As the
    // stamp is empty, the text begins directly with a record separator.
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
        // The texts must come back unit for unit: blanks are not trimmed, \r\n is not turned into
        // \n, and a surrogate pair is not split or replaced.
        QTest::addColumn<QString>("dateTime");
        QTest::addColumn<QString>("text");
        QTest::newRow("empty texts") << "01.02.2003 04:05:06" << "";
        QTest::newRow("blanks") << "01.02.2003 04:05:06" << "  two  blanks  ";
        QTest::newRow("line breaks") << "01.02.2003 04:05:06" << "line 1\r\nline 2\r\n";
        QTest::newRow("cyrillic and symbols") << "01.02.2003 04:05:06" << "Пароль|;=\"'\\%";
        QTest::newRow("outside the BMP") << "01.02.2003 04:05:06" << QStringLiteral("key \U0001F511");
    }
    void roundTrip()
    {
        QFETCH(QString, dateTime);
        QFETCH(QString, text);
        TCont cont = SampleCont();
        cont.DateTime = dateTime;
        // The text under test fills both text fields of a group, and further down those of an
        // account and a data record, so each kind of record carries it.
        cont.Group.append(TGroup{-3, 2, text, text, false});
        cont.Group.append(TGroup{4, 2, QStringLiteral("T"), QStringLiteral("Login;PIN"), false});
        // This account names group 0 and the next record account 0, and neither exists: reading
        // does not check links. A record with zero ids and empty texts is also kept, not taken for
        // a blank one.
        cont.Account.append(TAccount{3, 0, text, text});
        cont.AccountData.append(TAccountData{0, 0, QString(), QString()});
        cont.AccountData.append(TAccountData{2, 3, text, text});

        TCont back;
        back.AccountId = 5; // anything left from before must go
        back.Account.append(TAccount{99, 1, QStringLiteral("stale"), QString()});
        StringToCont(ContToString(cont), back);
        QCOMPARE(back, cont);
        // The 5 set above is gone: a read resets this field instead of leaving what the object
        // held.
        QCOMPARE(back.AccountId, 0);
        QCOMPARE(back.AccountDataId, 0);
    }

    // A section holding just its counter gives an empty list, not one blank record.
    void sectionsWithoutRecords()
    {
        TCont cont;
        StringToCont(Sep("stamp[1B]1[1A]0[1A]Root[1A][19]0[19]0"), cont);
        QCOMPARE(cont.DateTime, QStringLiteral("stamp"));
        QCOMPARE(cont.Group.size(), 1);
        QVERIFY(cont.Account.isEmpty());
        QVERIFY(cont.AccountData.isEmpty());
    }

    // In the second and third sections, what stands before the first record separator is passed
    // over without being parsed. So 17 does not end up in AccountId, and "letters" raises no
    // error.
    void counterPiecesAreSkipped()
    {
        TCont cont;
        StringToCont(Sep("s[1B]1[1A]0[1A]Root[1A][19]17[1B]1[1A]1[1A]A[1A][19]letters[1B]1[1A]1[1A]C[1A]V"), cont);
        QCOMPARE(cont.AccountId, 0);
        QCOMPARE(cont.AccountDataId, 0);
        QCOMPARE(cont.Account.size(), 1);
        QCOMPARE(cont.AccountData.size(), 1);
    }

    void extraPiecesKept()
    {
        // The four fields read as ever; what follows them is kept beside.
        TCont cont;
        StringToCont(Sep("s[1B]1[1A]0[1A]Root[1A]T[1A]extra[19]0[19]0[19]fourth section"), cont);
        // The kept rest starts with its own field separator, so it holds the units exactly as they
        // stood after the fourth field.
        QCOMPARE(cont.Group[0], (TGroup{1, 0, QStringLiteral("Root"), QStringLiteral("T"), false,
                                        TRecordRest(Sep(QStringLiteral("[1A]extra")))}));
        // The same goes for a fourth section: its leading section separator is part of Rest.
        QCOMPARE(cont.Rest, Sep(QStringLiteral("[19]fourth section")));
    }

    void stampWithoutGroupsReadsEmpty()
    {
        // A first section without any record separator has no stamp and no groups.
        TCont cont;
        // The stamp is what precedes the first record separator. Without one, the word is dropped
        // and no error is raised, as the three sections are there.
        StringToCont(Sep("stamp[19]0[19]0"), cont);
        QVERIFY(cont.DateTime.isEmpty());
        QVERIFY(cont.Group.isEmpty());
    }

    // Texts have no escape for separators, so the writer leaves them out. Written as they are, the
    // one in the caption would end the section early, and the one in the note would start a
    // record.
    void separatorsInTextsAreDropped()
    {
        TCont cont = SampleCont();
        cont.Account[0].Caption = QStringLiteral("Ba") + SectionSep + QStringLiteral("nk");
        cont.Account[0].Note = QStringLiteral("a") + RecordSep + FieldSep + QStringLiteral("b");
        cont.AccountData[0].Text = QStringLiteral("an") + FieldSep + QStringLiteral("na");
        // Left in, this would put an empty record between the stamp and the first group, and a
        // record with fewer than four fields is refused.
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
        // A field separator cannot be confused with the end of the stamp, which is marked by a
        // record separator, so unlike the latter it is kept on writing.
        TCont cont;
        const QString text = Sep("s[1A]t[1B]1[1A]0[1A]Root[1A][19]0[19]0");
        StringToCont(text, cont);
        QCOMPARE(cont.DateTime, QStringLiteral("s") + FieldSep + QStringLiteral("t"));
        QCOMPARE(ContToString(cont), text);
    }

    void textLengths_data()
    {
        QTest::addColumn<int>("length");
        for (const int length : StepLengths)
            QTest::addRow("%d units", length) << length;
    }
    void textLengths()
    {
        // Every text field of every record kind, so that each field boundary
        // falls at each place in a step.
        QFETCH(int, length);
        // Units that resemble separators but are none, so nothing may be dropped and the length
        // written can be foretold exactly.
        const QString text = NearSeparators(length);
        TCont cont = SampleCont();
        cont.DateTime = text;
        cont.Group.append(TGroup{3, 2, text, text, false});
        // Lengths that differ from the full one shift the fields behind them: with 9 units these
        // are 4 and 8. With 1 unit both are empty.
        cont.Group.append(TGroup{4, 2, text.left(length / 2), text.left(length - 1), false});
        cont.Account.append(TAccount{3, 4, text, text});
        cont.Account.append(TAccount{4, 4, text.left(length / 2), QString()});
        cont.AccountData.append(TAccountData{2, 3, text, text});
        cont.AccountData.append(TAccountData{3, 3, text.left(length - 1), text.left(length / 2)});
        cont.AccountData.append(TAccountData{4, 4, QString(), text});
        const QString written = ContToString(cont);
        // Checked before reading back, so that units too many or too few are laid to the writer
        // and not to the reader.
        QCOMPARE(written.size(), LayoutSize(cont));
        TCont back;
        StringToCont(written, back);
        QCOMPARE(back, cont);
    }

    void ids_data()
    {
        // Pairs on either side of a change in digit count, such as 9 and 10 or 99999 and 100000,
        // in both signs, up to the limits of int32_t.
        QTest::addColumn<int>("id");
        for (const int id : {0, 9, 10, 99, 100, 999, 1000, 9999, 10000, 99999, 100000, 123456789, 999999999,
                             1000000000, std::numeric_limits<int32_t>::max(), -1, -9, -10, -10000, -999999999,
                             std::numeric_limits<int32_t>::min()})
            QTest::addRow("%d", id) << id;
    }
    void ids()
    {
        // Plain decimal in every id place, read back as the same value.
        QFETCH(int, id);
        // The other id of each record: the negation, but -(-2147483648) has
        // no int32_t, so that one stands beside the largest.
        const int32_t other = id == std::numeric_limits<int32_t>::min() ? std::numeric_limits<int32_t>::max() : -id;
        TCont cont;
        // Across the three records, both values appear as a record's own id and as a link.
        cont.Group = {TGroup{id, other, QStringLiteral("G"), QString(), false}};
        cont.Account = {TAccount{id, id, QStringLiteral("A"), QString()}};
        cont.AccountData = {TAccountData{other, id, QStringLiteral("C"), QStringLiteral("V")}};
        const auto decimal = [](int32_t n) { return QString::number(n); };
        const QString written = ContToString(cont);
        // The separators are put in first, then both numbers in one call of arg, which fills each
        // repeated %1 and %2. With id -10 the group reads -10, then 10.
        QCOMPARE(written, Sep("[1B]%1[1A]%2[1A]G[1A][19]0[1B]%1[1A]%1[1A]A[1A][19]0[1B]%2[1A]%1[1A]C[1A]V")
                              .arg(decimal(id), decimal(other)));
        TCont back;
        StringToCont(written, back);
        QCOMPARE(back, cont);
    }

    void separatorAtEveryPlace_data()
    {
        QTest::addColumn<int>("length");
        QTest::addColumn<int>("position");
        QTest::addColumn<QChar>("separator");
        // The kind moves on by one with each row added, so the rows of one length use different
        // separators.
        const QChar separators[] = {SectionSep, FieldSep, RecordSep};
        int kind = 0;
        for (const int length : {1, 7, 8, 9, 16, 17, 24}) {
            for (const int position : {0, length / 2, length - 1}) {
                if (position == length / 2 && length / 2 == length - 1)
                    continue;
                const QChar separator = separators[kind++ % 3];
                QTest::addRow("%d units, U+%04X at %d", length, separator.unicode(), position)
                    << length << position << separator;
            }
        }
    }
    void separatorAtEveryPlace()
    {
        QFETCH(int, length);
        QFETCH(int, position);
        QFETCH(QChar, separator);
        QString text = NearSeparators(length);
        // The separator takes the place of a unit, so the text keeps its length going in and comes
        // out one unit shorter.
        text[position] = separator;
        QString clean = text;
        clean.remove(position, 1);

        TCont cont = SampleCont();
        cont.Group[1].Template = text;
        cont.Account[1].Note = text;
        cont.AccountData[0].Caption = text;
        // A clean caption next to a text with a separator: dropping from one field must not touch
        // its neighbour.
        cont.AccountData.append(TAccountData{2, 1, clean, text});
        TCont back;
        StringToCont(ContToString(cont), back);
        // The container has been written by now, so it can be turned into the expected result.
        // Changing it any earlier would leave no separator to drop.
        cont.Group[1].Template = clean;
        cont.Account[1].Note = clean;
        cont.AccountData[0].Caption = clean;
        cont.AccountData[1].Text = clean;
        QCOMPARE(back, cont);
    }

    void repeatedCaptions_data()
    {
        QTest::addColumn<QStringList>("captions");
        QTest::newRow("the same few") << QStringList{"Login", "Password", "Login", "Password", "URL", "Login"};
        // Same length, same first and last unit.
        QTest::newRow("near alike") << QStringList{"Pin1", "Pan1", "Pin1", "Pun1", "Pan1"};
        QTest::newRow("empty") << QStringList{"", "Login", "", ""};
        // Long captions that differ in nothing but their length.
        QTest::newRow("long") << QStringList{QString(64, u'x'), QString(65, u'x'), QString(64, u'x'),
                                             QString(300, u'x')};
        QTest::newRow("cyrillic") << QStringList{"Логин", "Пароль", "Логин", "Пароль"};
        QStringList full;
        // Gives 45 captions, where each one comes back after fourteen others.
        for (int profile = 0; profile < 3; ++profile) {
            for (int row = 1; row <= 15; ++row)
                full << QStringLiteral("Field %1").arg(row);
        }
        QTest::newRow("fifteen fields, three times") << full;
    }
    void repeatedCaptions()
    {
        QFETCH(QStringList, captions);
        TCont cont = SampleCont();
        cont.AccountData.clear();
        // Every value is different, so a caption paired with the wrong record would show even
        // where captions are equal.
        for (int i = 0; i < captions.size(); ++i)
            cont.AccountData.append(TAccountData{i + 1, 1, captions[i], QStringLiteral("v%1").arg(i)});
        TCont back;
        StringToCont(ContToString(cont), back);
        QCOMPARE(back, cont);
        // Each caption read is a value of its own: changing one changes no other.
        back.AccountData[0].Caption += QStringLiteral("!");
        // In "the same few", entries 2 and 5 must still be "Login" once the first has become
        // "Login!". Captions may share storage, as a QString copies its units before it changes
        // them.
        for (int i = 1; i < captions.size(); ++i)
            QCOMPARE(back.AccountData[i].Caption, captions[i]);
    }

    void scanFindsSeparators_data()
    {
        QTest::addColumn<int>("length");
        QTest::addColumn<int>("position"); // -1: none
        QTest::addColumn<QChar>("separator");
        const QChar separators[] = {SectionSep, FieldSep, RecordSep};
        for (const int length : StepLengths) {
            QTest::addRow("%d units, none", length) << length << -1 << RecordSep;
            // Starting from the length gives the same place another separator at the next length.
            // A place listed twice, as 6 and length - 2 are for 8 units, also gets a different one
            // the second time.
            int kind = length;
            for (const int position : {0, 1, 6, 7, 8, 9, 15, 16, length - 2, length - 1}) {
                // Short lengths drop the places they do not have: for one unit, length - 2 is -1.
                if (position < 0 || position >= length)
                    continue;
                const QChar separator = separators[kind++ % 3];
                QTest::addRow("%d units, U+%04X at %d", length, separator.unicode(), position)
                    << length << position << separator;
            }
        }
    }
    void scanFindsSeparators()
    {
        QFETCH(int, length);
        QFETCH(int, position);
        QFETCH(QChar, separator);
        // The searched range sits inside a longer text whose units outside it
        // are all separators: nothing may be read beyond the range.
        QString text = QString(9, RecordSep) + NearSeparators(length) + QString(9, RecordSep);
        // Nine separators on each side are more than one step of eight, so a step reaching over
        // either end would meet some.
        const char16_t *const begin = reinterpret_cast<const char16_t *>(text.constData()) + 9;
        const char16_t *const end = begin + length;
        // The write goes through to the units begin points at, because text shares its data with
        // no other string. A copy of text held at this point would make it detach and leave begin
        // and end on the old units.
        if (position >= 0)
            text[9 + position] = separator;
        const char16_t *const found = ContScan::NextSeparator(begin, end);
        // With nothing to find, NextSeparator returns end, which makes the distance the whole
        // length.
        QCOMPARE(found - begin, position >= 0 ? position : length);
        QCOMPARE(ContScan::HasSeparator(begin, end), position >= 0);
        QCOMPARE(ContScan::Count(begin, end, separator.unicode()), position >= 0 ? 1 : 0);
    }

    void scanCountsLongRuns()
    {
        // More hits than a 16-bit counter per lane can hold, and a tail.
        const qsizetype hits = 8 * 0x7fff * 2 + 5;
        // That is 524277 hits, more than 65534 for each of eight lanes, or twice the 32767 that a
        // signed 16-bit counter reaches. Such counters have to be emptied into a wider sum on the
        // way.
        QString text(hits, RecordSep);
        // Two other units among the first hits: these must not be counted, and the hits behind
        // them must be.
        text.insert(3, QStringLiteral("ab"));
        text.append(FieldSep);
        const char16_t *const begin = reinterpret_cast<const char16_t *>(text.constData());
        const char16_t *const end = begin + text.size();
        QCOMPARE(ContScan::Count(begin, end, RecordSep.unicode()), hits);
        // The single field separator is the very last unit, so a count that stopped early would
        // give 0.
        QCOMPARE(ContScan::Count(begin, end, FieldSep.unicode()), 1);
        QCOMPARE(ContScan::Count(begin, end, SectionSep.unicode()), 0);
    }

    void oddPlacements_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<TCont>("expected");
        const auto cont = [](const QString &stamp, const QList<TGroup> &groups, const QList<TAccount> &accounts,
                             const QList<TAccountData> &data) {
            TCont c;
            c.DateTime = stamp;
            c.Group = groups;
            c.Account = accounts;
            c.AccountData = data;
            return c;
        };
        const TGroup root{1, 0, QStringLiteral("R"), QString(), false};
        const auto rest = [](const char *units) { return TRecordRest(Sep(QString::fromUtf8(units))); };
        // Extra fields end at the next record separator. The following group starts afresh with
        // its own four fields and an empty rest.
        QTest::newRow("extra fields, then a group")
            << "s[1B]1[1A]0[1A]R[1A]T[1A]x[1A]y[1B]2[1A]1[1A]A[1A]B[19]0[19]0"
            << cont("s", {TGroup{1, 0, "R", "T", false, rest("[1A]x[1A]y")}, TGroup{2, 1, "A", "B", false}}, {}, {});
        QTest::newRow("extra fields, then a profile")
            << "s[1B]1[1A]0[1A]R[1A][19]0[1B]1[1A]1[1A]P[1A]N[1A]extra[1B]2[1A]1[1A]Q[1A][19]0"
            << cont("s", {root}, {TAccount{1, 1, "P", "N", rest("[1A]extra")}, TAccount{2, 1, "Q", ""}}, {});
        // Two empty extra fields are kept as two bare separators, not dropped as if nothing were
        // there.
        QTest::newRow("empty extra fields at the end")
            << "s[1B]1[1A]0[1A]R[1A][19]0[19]0[1B]1[1A]1[1A]C[1A]V[1A][1A]"
            << cont("s", {root}, {}, {TAccountData{1, 1, "C", "V", rest("[1A][1A]")}});
        QTest::newRow("empty texts and counters")
            << "[1B]1[1A]0[1A][1A][19][19]" << cont("", {TGroup{1, 0, "", "", false}}, {}, {});
        QTest::newRow("field separator in the stamp")
            << "st[1A]amp[1B]1[1A]0[1A]R[1A][19]0[19]0" << cont(Sep("st[1A]amp"), {root}, {}, {});
        // A counter piece runs up to the first record separator, whatever field separators it
        // holds, so the 5 is not read as part of a record.
        QTest::newRow("field separators in the counters")
            << "[1B]1[1A]0[1A]R[1A][19]0[1A]5[1B]1[1A]1[1A]P[1A][19][1A][1B]1[1A]1[1A]C[1A]V"
            << cont("", {root}, {TAccount{1, 1, "P", ""}}, {TAccountData{1, 1, "C", "V"}});
        TCont fourth = cont("", {root}, {}, {TAccountData{1, 1, "C", "V"}});
        // Past the third section nothing is parsed: the 9, 9, x, y record stays plain text in Rest
        // and does not join AccountData.
        fourth.Rest = Sep(QStringLiteral("[19]more[1B]9[1A]9[1A]x[1A]y"));
        QTest::newRow("records after a fourth section")
            << "[1B]1[1A]0[1A]R[1A][19]0[19]0[1B]1[1A]1[1A]C[1A]V[19]more[1B]9[1A]9[1A]x[1A]y" << fourth;
    }
    void oddPlacements()
    {
        QFETCH(QString, text);
        QFETCH(TCont, expected);
        TCont cont;
        StringToCont(Sep(text), cont);
        QCOMPARE(cont, expected);
    }

    void malformed_data()
    {
        QTest::addColumn<QString>("text");
        // A piece the error message must contain. For a bad number this is the number itself in
        // quotes, so the message shows what could not be read.
        QTest::addColumn<QString>("named");
        QTest::newRow("empty text") << "" << "three sections";
        QTest::newRow("two sections") << "[1B]1[1A]0[1A]R[1A][19]0" << "three sections";
        QTest::newRow("letter as parent") << "[1B]2[1A]x[1A]R[1A][19]0[19]0" << "'x'";
        QTest::newRow("empty id") << "[1B][1A]0[1A]R[1A][19]0[19]0" << "''";
        // One more than the largest int32_t, 2147483647: it is refused, not wrapped to a negative
        // id.
        QTest::newRow("out of range") << "[1B]1[1A]0[1A]R[1A][19]0[1B]2147483648[1A]1[1A]A[1A][19]0"
                                      << "'2147483648'";
        QTest::newRow("hex is not decimal") << "[1B]1[1A]0[1A]R[1A][19]0[19]0[1B]0x1[1A]1[1A]C[1A]V" << "'0x1'";
        QTest::newRow("blank in number") << "[1B] 1[1A]0[1A]R[1A][19]0[19]0" << "' 1'";
        // A record needs three field separators even if its last text is empty. This group has
        // two, where "R[1A]" would be complete.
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
            // The test asks for the error alone and does not look at what cont holds after a
            // failed read.
            StringToCont(Sep(text), cont);
            QFAIL("malformed text was read");
        } catch (const TKestrovaError &e) {
            QVERIFY2(e.Text().contains(named), qPrintable(e.Text()));
        }
    }

    void signedIntegers()
    {
        TCont cont;
        // An explicit plus sign is accepted, and -0 reads as 0. This makes the text written back
        // differ from the text read, though the values are the same.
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

// Runs the tests without an application object, so a test added here cannot rely on an event loop.
QTEST_APPLESS_MAIN(TstContCodec)
#include "tst_contcodec.moc"
