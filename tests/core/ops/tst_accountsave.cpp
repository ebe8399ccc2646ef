// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/base/Errors.h"
#include "core/model/TextHelpers.h"
#include "core/ops/AccountSave.h"
#include "support/VaultOf.h"

#include <QTest>

#include <limits>

namespace {

// Sets the four plain fields of a record and leaves Rest at its default, so a test that needs a
// rest assigns it afterwards, as restFollowsItsField does.
TAccountData F(int32_t id, int32_t accountId, const QString &caption, const QString &text)
{
    return TAccountData{id, accountId, caption, text};
}

// What a save must leave in a place it no longer needs: the record stays in the list with default
// values, so the positions behind it do not shift. Expected lists compare against it by position.
const TAccountData Freed{};

// Groups: root, Mail (2, with a template), Bank (3), a deleted group (-4) and
// Work mail (5) under Mail without template of its own.
// Profiles: Gmail (1, in Mail), Card (5, in Bank) and a deleted profile (-6)
// whose two field entries were never freed, as files written elsewhere can
// hold them. A plain "largest live id plus 1" would hand 6 to a new profile.
// Card's fields F1, F2, F3 stand at positions 4, 9 and 12; the largest field
// id is 12, so a save numbers its rows from 13.
TCont Base()
{
    TCont cont;
    cont.Group = {TGroup{1, 0, "All groups", "", false}, TGroup{2, 1, "Mail", "Site;Login;Password", false},
                  TGroup{3, 1, "Bank", "", false}, TGroup{-4, 1, "Old", "Old;Captions", false},
                  TGroup{5, 2, "Work mail", "", false}};
    // A deleted entry keeps its place with a negative id. With 5 as the largest live id and 6 used
    // up by the deleted one, the next profile in the expectations below is 7.
    cont.Account = {TAccount{1, 2, "Gmail", "note\r\n"}, TAccount{5, 3, "Card", ""}, TAccount{-6, 0, "Gone", ""}};
    // The trailing numbers are list positions, and the tests index by them. Ids and positions
    // differ on purpose: id 10 stands at position 4, before id 4 at position 5, so code that
    // sorted by id would be noticed. Adding or removing a record here shifts the indexes used in
    // the expectations.
    cont.AccountData = {F(1, 1, "Login", "john"),      // 0
                        F(2, 1, "Password", "pw"),     // 1
                        Freed,                         // 2
                        F(3, 6, "Orphan", "o1"),       // 3
                        F(10, 5, "F1", "v1"),          // 4
                        F(4, 1, "URL", "http://mail"), // 5
                        Freed,                         // 6
                        F(6, 6, "Orphan2", "o2"),      // 7
                        F(7, 1, "PIN", "1234"),        // 8
                        F(11, 5, "F2", "v2"),          // 9
                        F(8, 1, "Q", "A"),             // 10
                        Freed,                         // 11
                        F(12, 5, "F3", "v3")};         // 12
    return cont;
}

// Profile 1 with seventeen fields (ids 1 to 17) at positions 0 to 16, as a
// file written by another program can hold it, then one field of profile 2.
TCont Many()
{
    TCont cont;
    cont.Group = {TGroup{1, 0, "All groups", "", false}, TGroup{2, 1, "Mail", "", false}};
    cont.Account = {TAccount{1, 2, "Many", ""}, TAccount{2, 2, "Other", ""}};
    for (int i = 1; i <= 17; ++i)
        cont.AccountData.append(F(i, 1, QStringLiteral("C%1").arg(i), QStringLiteral("V%1").arg(i)));
    // This field makes 18 the largest field id, so a save of profile 1 numbers its rows from 19.
    // It also shows that a neighbouring profile's record stays as it is.
    cont.AccountData.append(F(18, 2, "Other", "x"));
    return cont;
}

TFieldRow R(const QString &caption, const QString &text)
{
    return TFieldRow{caption, text};
}

// Arguments follow the member order of TAccountForm. An accountId of 0 stands for a new profile
// and a groupId of 0 for no group.
TAccountForm Form(int32_t accountId, int32_t groupId, const QString &name, const QList<TFieldRow> &rows,
                  const QStringList &noteLines = {})
{
    return TAccountForm{accountId, groupId, name, rows, noteLines};
}

// The position is printed with each record because the save tests are about which place a field
// ends up in. Passing both texts to one arg call replaces them in a single pass, so a caption that
// itself contains something like %5 is not expanded.
QString Dump(const QList<TAccountData> &list)
{
    QStringList parts;
    for (qsizetype i = 0; i < list.size(); ++i) {
        const TAccountData &d = list[i];
        parts << QStringLiteral("%1:{%2,%3,%4,%5}").arg(i).arg(d.Id).arg(d.AccountId).arg(d.Caption, d.Text);
    }
    return parts.join(u' ');
}

// Prints deleted profiles too, with their negative ids, so a save that touched one shows up in the
// text.
QString Dump(const QList<TAccount> &list)
{
    QStringList parts;
    for (const TAccount &a : list)
        parts << QStringLiteral("{%1,%2,%3,%4}").arg(a.Id).arg(a.GroupId).arg(a.Caption, a.Note);
    return parts.join(u' ');
}

// Leaves out the last member of TGroup; CompareCont covers that with its final comparison.
QString Dump(const QList<TGroup> &list)
{
    QStringList parts;
    for (const TGroup &g : list)
        parts << QStringLiteral("{%1,%2,%3,%4}").arg(g.Id).arg(g.ParentId).arg(g.Name, g.Template);
    return parts.join(u' ');
}

// A failed check in here returns from this helper alone. The test that called it is recorded as
// failed but carries on with its next statement.
void CompareCont(const TCont &actual, const TCont &expected)
{
    // The texts are compared first because a mismatch then prints both lists, while comparing the
    // containers directly would just report false.
    QCOMPARE(Dump(actual.Group), Dump(expected.Group));
    QCOMPARE(Dump(actual.Account), Dump(expected.Account));
    QCOMPARE(Dump(actual.AccountData), Dump(expected.AccountData));
    // Catches what the dumps do not print, such as the Rest of a field record or the last member
    // of a group.
    QVERIFY(actual == expected);
}

} // namespace

// Exercises loading, comparing and saving the profile page, and the captions a group offers to new
// profiles. Test functions with a _data partner run once per row of it. The saving tests start
// from a fresh Base or Many container, hand it to the operation through TVaultOf and then inspect
// that same container, so an operation's effect is judged by the complete content left behind, not
// just by its return value. Expected containers are built by copying the start state and changing
// what should differ.
class TstAccountSave : public QObject
{
    Q_OBJECT

private slots:
    void noteLines_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("stored");
        // No text means no lines at all, which differs from the single empty line in the row "only
        // a line break".
        QTest::newRow("empty") << "" << QStringList{} << "";
        QTest::newRow("one line") << "abc" << QStringList{"abc"} << "abc\r\n";
        QTest::newRow("stored form") << "abc\r\n" << QStringList{"abc"} << "abc\r\n";
        QTest::newRow("empty line inside") << "a\r\n\r\nb" << QStringList{"a", "", "b"} << "a\r\n\r\nb\r\n";
        // A line break ends a line and does not open another one. So the first break ends "a", the
        // second ends an empty line, and the result is two lines, not three.
        QTest::newRow("trailing empty line") << "a\r\n\r\n" << QStringList{"a", ""} << "a\r\n\r\n";
        QTest::newRow("only a line break") << "\r\n" << QStringList{""} << "\r\n";
        // All three kinds of line break split the text on reading, but writing uses CR LF
        // throughout.
        QTest::newRow("LF and CR") << "a\nb\rc\n" << QStringList{"a", "b", "c"} << "a\r\nb\r\nc\r\n";
    }
    void noteLines()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, lines);
        QFETCH(QString, stored);
        // Reading takes text in whatever form it arrives, and writing gives the stored form with a
        // break after each line. Texts such as "abc" therefore come back as "abc\r\n", and the
        // last check proves that this form is stable.
        QCOMPARE(NoteLinesFromText(text), lines);
        QCOMPARE(NoteTextFromLines(lines), stored);
        // What is stored reads back as the same lines.
        QCOMPARE(NoteLinesFromText(stored), lines);
    }

    // What a field record holds beyond its four fields stays with the field
    // when the editor deletes or moves rows: Card's F1 holds "r1", F3 "r3".
    void restFollowsItsField_data()
    {
        QTest::addColumn<QString>("edit");
        QTest::addColumn<QStringList>("captions"); // the rows after the edit
        QTest::newRow("as it was") << "none" << QStringList{"F1", "F2", "F3"};
        QTest::newRow("first row deleted") << "delete 0" << QStringList{"F2", "F3"};
        QTest::newRow("rows 1 and 2 swapped") << "swap 0" << QStringList{"F2", "F1", "F3"};
        QTest::newRow("last moved first") << "last first" << QStringList{"F3", "F1", "F2"};
        QTest::newRow("new row first") << "new first" << QStringList{"New", "F1", "F2", "F3"};
    }
    void restFollowsItsField()
    {
        QFETCH(QString, edit);
        QFETCH(QStringList, captions);
        TCont cont = Base();
        // Positions 4 and 12 are Card's F1 and F3. F2 at position 9 gets no rest, so a rest that
        // stayed with its place instead of its field would turn up under the wrong caption.
        cont.AccountData[4].Rest = TRecordRest(u"\x1Ar1");
        cont.AccountData[12].Rest = TRecordRest(u"\x1Ar3");
        // The page is loaded and not built by hand, and the edits move, remove or insert whole
        // rows. Whatever a loaded row carries besides its two texts travels with it that way.
        TAccountForm form = LoadAccountForm(cont, 5);
        if (edit == u"delete 0")
            form.Rows.removeAt(0);
        else if (edit == u"swap 0")
            form.Rows.swapItemsAt(0, 1);
        else if (edit == u"last first")
            form.Rows.move(2, 0);
        else if (edit == u"new first")
            form.Rows.prepend(TFieldRow{"New", "n"});
        // The save refills Card's places in row order. For "new first", New takes position 4, F1
        // moves to 9, F2 to 12 and F3 is appended, so the rest of F1 has to move from 4 to 9.
        QCOMPARE(SaveAccountForm(TVaultOf(cont), form).Status, TAccountSaveStatus::Saved);

        QStringList saved;
        for (const TAccountData &data : std::as_const(cont.AccountData)) {
            // Leaves Card's live fields, met in list order, which is also the order in which the
            // page shows them.
            if (data.AccountId != 5 || data.Id == 0)
                continue;
            saved << data.Caption;
            // The expected rest depends on the caption alone and not on the position. F2 and the
            // added row must have an empty one.
            const QString expected = data.Caption == u"F1"   ? QStringLiteral("\x1Ar1")
                                     : data.Caption == u"F3" ? QStringLiteral("\x1Ar3")
                                                             : QString();
            QCOMPARE(data.Rest.Units().toString(), expected);
        }
        QCOMPARE(saved, captions);
        // A freed record keeps nothing.
        for (const TAccountData &data : std::as_const(cont.AccountData)) {
            // Matters for "delete 0": F3 moves to position 9 and position 12 is freed, and the old
            // rest of F3 must not remain there.
            if (data.Id == 0 && data.AccountId == 0)
                QVERIFY(data.Rest.Units().isEmpty());
        }
    }

    void loadAccountForm_data()
    {
        QTest::addColumn<TCont>("cont");
        QTest::addColumn<int>("accountId");
        QTest::addColumn<TAccountForm>("expected");
        // Gmail's fields stand at positions 0, 1, 5, 8 and 10. Freed records and those of other
        // profiles in between are passed over, and the stored note "note\r\n" becomes one line.
        QTest::newRow("fields in array order")
            << Base() << 1
            << Form(1, 2, "Gmail",
                    {R("Login", "john"), R("Password", "pw"), R("URL", "http://mail"), R("PIN", "1234"), R("Q", "A")},
                    {"note"});
        QTest::newRow("scattered fields")
            << Base() << 5 << Form(5, 3, "Card", {R("F1", "v1"), R("F2", "v2"), R("F3", "v3")});
        // The list holds -6, so asking for 6 finds no live profile. The form keeps the requested
        // id but shows no name and no rows, although two field records still name profile 6.
        QTest::newRow("deleted profile shows nothing") << Base() << 6 << Form(6, 0, "", {});
        QTest::newRow("missing profile") << Base() << 42 << Form(42, 0, "", {});
        QTest::newRow("new profile") << Base() << 0 << Form(0, 0, "", {});

        QList<TFieldRow> fifteen;
        for (int i = 1; i <= 15; ++i)
            fifteen.append(R(QStringLiteral("C%1").arg(i), QStringLiteral("V%1").arg(i)));
        // Profile 1 has seventeen fields; the page stops after C15. The two it does not show must
        // survive a save, which the "seventeen fields" rows of saveAccountForm_data check.
        QTest::newRow("at most fifteen rows") << Many() << 1 << Form(1, 2, "Many", fifteen);
    }
    void loadAccountForm()
    {
        QFETCH(TCont, cont);
        QFETCH(int, accountId);
        QFETCH(TAccountForm, expected);
        const TAccountForm form = LoadAccountForm(cont, accountId);
        // The members are compared one at a time so that a failure names the one that differs. The
        // comparison of the whole form at the end also covers the texts of the rows.
        QCOMPARE(form.AccountId, expected.AccountId);
        QCOMPARE(form.GroupId, expected.GroupId);
        QCOMPARE(form.Name, expected.Name);
        QCOMPARE(form.NoteLines, expected.NoteLines);
        QCOMPARE(form.Rows.size(), expected.Rows.size());
        QVERIFY(form == expected);
    }

    void saveAccountForm_data()
    {
        QTest::addColumn<TCont>("cont");
        QTest::addColumn<TAccountForm>("form");
        QTest::addColumn<TCont>("expected");
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("accountId");
        QTest::addColumn<int>("groupId");
        const int saved = int(TAccountSaveStatus::Saved);
        const int savedAsNew = int(TAccountSaveStatus::SavedAsNew);
        const int emptyName = int(TAccountSaveStatus::EmptyName);

        {
            // The empty middle row is not stored; the orphans of profile 6 keep
            // their places and the new profile skips their id.
            TCont expected = Base();
            // The largest live id is 5, but 6 belongs to the deleted profile and is still named by
            // two field records. With id 6 the new profile would take over "Orphan" and "Orphan2",
            // so it gets 7.
            expected.Account.append(TAccount{7, 2, "Yahoo", "abc\r\n"});
            // New fields go to the end of the list and the freed records at positions 2, 6 and 11
            // stay unused. A row counts as empty when both caption and text are empty, so the one
            // with just "secret" is stored.
            expected.AccountData << F(13, 7, "Login", "jane") << F(14, 7, "", "secret");
            QTest::newRow("new profile, empty middle row")
                << Base() << Form(0, 2, "Yahoo", {R("Login", "jane"), R("", ""), R("", "secret")}, {"abc"}) << expected
                << savedAsNew << 7 << 2;
        }
        {
            // The tree selected the root; the profile keeps its own group.
            TCont expected = Base();
            // The form says group 1, but an existing profile is not moved by a save, so the result
            // reports group 3.
            expected.Account[1].Caption = "Card 2";
            // Two rows are left for three places: they fill positions 4 and 9 with ids 13 and 14,
            // and position 12 is freed. F3 thus moves into the place that F2 had.
            expected.AccountData[4] = F(13, 5, "F1", "v1 changed");
            expected.AccountData[9] = F(14, 5, "F3", "v3");
            expected.AccountData[12] = Freed;
            QTest::newRow("second of three rows deleted")
                << Base() << Form(5, 1, "Card 2", {R("F1", "v1 changed"), R("F3", "v3")}) << expected << saved << 5
                << 3;
        }
        {
            TCont expected = Base();
            expected.AccountData[4] = F(13, 5, "F1", "v1");
            expected.AccountData[9] = F(14, 5, "F2", "v2");
            expected.AccountData[12] = F(15, 5, "F3", "v3");
            // Card's own three places are used first. The fourth row is appended at position 13
            // even though freed records are available earlier in the list.
            expected.AccountData.append(F(16, 5, "F4", "v4"));
            QTest::newRow("fourth row appended")
                << Base() << Form(5, 3, "Card", {R("F1", "v1"), R("F2", "v2"), R("F3", "v3"), R("F4", "v4")})
                << expected << saved << 5 << 3;
        }
        {
            TCont expected = Base();
            // Places and new ids follow the order of the rows: the first row goes to position 4
            // with id 13, whichever field stood there before.
            expected.AccountData[4] = F(13, 5, "F3", "v3");
            expected.AccountData[9] = F(14, 5, "F1", "v1");
            expected.AccountData[12] = F(15, 5, "F2", "v2");
            QTest::newRow("rows moved keep the places")
                << Base() << Form(5, 3, "Card", {R("F3", "v3"), R("F1", "v1"), R("F2", "v2")}) << expected << saved << 5
                << 3;
        }
        {
            TCont expected = Base();
            // Rows without caption and text are dropped before places are handed out, so nothing
            // fills Card's three places. The profile itself stays, as its name is not empty.
            expected.AccountData[4] = Freed;
            expected.AccountData[9] = Freed;
            expected.AccountData[12] = Freed;
            QTest::newRow("all rows empty frees every field")
                << Base() << Form(5, 3, "Card", {R("", ""), R("", "")}) << expected << saved << 5 << 3;
        }
        {
            TCont expected = Base();
            expected.Account[0].Note = "first\r\n\r\nthird\r\n";
            // A save writes all shown rows anew, even when their texts did not change: positions
            // 0, 1, 5, 8 and 10 receive ids 13 to 17 in that order.
            expected.AccountData[0] = F(13, 1, "Login", "john");
            expected.AccountData[1] = F(14, 1, "Password", "pw");
            expected.AccountData[5] = F(15, 1, "URL", "http://mail");
            expected.AccountData[8] = F(16, 1, "PIN", "1234");
            expected.AccountData[10] = F(17, 1, "Q", "A");
            TAccountForm form = LoadAccountForm(Base(), 1);
            form.NoteLines = QStringList{"first", "", "third"};
            QTest::newRow("unchanged rows get fresh ids, note lines") << Base() << form << expected << saved << 1 << 2;
        }
        {
            TCont expected = Base();
            // Shared by the four rows below. Group 0, the root, the deleted group 4 and the
            // unknown group 99 are all stored as group 0, and the result reports 0 too.
            expected.Account.append(TAccount{7, 0, "Root one", ""});
            expected.AccountData << F(13, 7, "A", "1");
            QTest::newRow("no group") << Base() << Form(0, 0, "Root one", {R("A", "1")}) << expected << savedAsNew << 7
                                      << 0;
            QTest::newRow("root as group")
                << Base() << Form(0, 1, "Root one", {R("A", "1")}) << expected << savedAsNew << 7 << 0;
            QTest::newRow("deleted group")
                << Base() << Form(0, 4, "Root one", {R("A", "1")}) << expected << savedAsNew << 7 << 0;
            QTest::newRow("unknown group")
                << Base() << Form(0, 99, "Root one", {R("A", "1")}) << expected << savedAsNew << 7 << 0;
        }
        {
            TCont expected = Base();
            // The name is not trimmed, so three blanks pass as a name and are stored as typed.
            // Without rows the field list does not change at all.
            expected.Account.append(TAccount{7, 5, "   ", ""});
            QTest::newRow("name of blanks, no rows")
                << Base() << Form(0, 5, "   ", {}) << expected << savedAsNew << 7 << 5;
        }
        {
            // Profile 9 never existed, profile 6 is deleted: both pages become
            // a new profile, and the entries that still name 6 stay as they are.
            TCont expected = Base();
            // The form's id is not reused: neither 9 nor 6 comes back, and the profile gets 7 like
            // any other new one. Its group is then taken from the form, as for a new profile.
            expected.Account.append(TAccount{7, 2, "Lost", "x\r\n"});
            expected.AccountData << F(13, 7, "X", "y");
            QTest::newRow("vanished profile")
                << Base() << Form(9, 2, "Lost", {R("X", "y")}, {"x"}) << expected << savedAsNew << 7 << 2;
            QTest::newRow("deleted profile with unfreed fields")
                << Base() << Form(6, 2, "Lost", {R("X", "y")}, {"x"}) << expected << savedAsNew << 7 << 2;
        }
        {
            TCont expected = Base();
            expected.Account.append(TAccount{7, 3, "Card", "ab\r\n"});
            expected.AccountData << F(13, 7, "Login", "john");
            // Characters 0x19, 0x1A and 0x1B are removed before a row is tested for being empty,
            // so the second row vanishes and only id 13 is used. The note literal is written in
            // two pieces because "b" is a hex digit and would otherwise be read as part of the
            // escape.
            QTest::newRow("separator characters stripped")
                << Base()
                << Form(0, 3, QStringLiteral("Ca\x19rd"),
                        {R(QStringLiteral("Lo\x1Agin"), QStringLiteral("jo\x1Bhn")),
                         R(QStringLiteral("\x19"), QStringLiteral("\x1A\x1B"))},
                        {QStringLiteral("a\x1B"
                                        "b")})
                << expected << savedAsNew << 7 << 3;
        }
        // Without a name nothing is written, not even the changed row. The result then carries 0
        // for both ids, although the form names profile 5 and group 3.
        QTest::newRow("empty name") << Base() << Form(5, 3, "", {R("F1", "new")}) << Base() << emptyName << 0 << 0;
        // The name is tested after the separators are removed, so this one counts as empty.
        QTest::newRow("name of separators only")
            << Base() << Form(0, 3, QStringLiteral("\x19\x1A"), {R("A", "1")}) << Base() << emptyName << 0 << 0;
        {
            QList<TFieldRow> sixteen;
            for (int i = 1; i <= 16; ++i)
                sixteen.append(R(QStringLiteral("C%1").arg(i), QString()));
            TCont expected = Base();
            expected.Account.append(TAccount{7, 2, "Full", ""});
            // The rows have captions without texts, which is enough to be stored. Their ids run
            // from 13 (12 + 1) to 27 (12 + 15), and C16 is left out.
            for (int i = 1; i <= 15; ++i)
                expected.AccountData.append(F(12 + i, 7, QStringLiteral("C%1").arg(i), QString()));
            QTest::newRow("rows beyond the fifteenth are not read")
                << Base() << Form(0, 2, "Full", sixteen) << expected << savedAsNew << 7 << 2;
        }
        {
            // The page shows the first fifteen fields; the second is deleted.
            // Fields 16 and 17 keep place, id and texts; the fifteenth place is freed.
            TAccountForm form = LoadAccountForm(Many(), 1);
            form.Rows.removeAt(1);
            TCont expected = Many();
            // After the removal the page holds fourteen rows: C1, then C3 to C15. So n = 0 gives
            // field 1, n = 1 gives field 3 and n = 13 gives field 15, with ids 19 to 32.
            for (int n = 0; n < 14; ++n) {
                const int field = n == 0 ? 1 : n + 2;
                expected.AccountData[n] =
                    F(19 + n, 1, QStringLiteral("C%1").arg(field), QStringLiteral("V%1").arg(field));
            }
            // Position 14 held C15, which has moved up to 13. C16 and C17 behind it are not pulled
            // forward.
            expected.AccountData[14] = Freed;
            QTest::newRow("seventeen fields, one deleted") << Many() << form << expected << saved << 1 << 2;
        }
        {
            TCont expected = Many();
            // The fifteen shown fields keep places and texts and get ids 19 to 33. The records at
            // positions 15 and 16 are untouched and still have ids 16 and 17.
            for (int n = 0; n < 15; ++n)
                expected.AccountData[n].Id = 19 + n;
            QTest::newRow("seventeen fields, saved unchanged")
                << Many() << LoadAccountForm(Many(), 1) << expected << saved << 1 << 2;
        }
    }
    void saveAccountForm()
    {
        QFETCH(TCont, cont);
        QFETCH(TAccountForm, form);
        QFETCH(TCont, expected);
        QFETCH(int, status);
        QFETCH(int, accountId);
        QFETCH(int, groupId);

        const TAccountSaveResult result = SaveAccountForm(TVaultOf(cont), form);
        QCOMPARE(int(result.Status), status);
        QCOMPARE(result.AccountId, accountId);
        QCOMPARE(result.GroupId, groupId);
        // Compares the whole container, so a change to a group, another profile or a record of
        // profile 6 fails the test as well.
        CompareCont(cont, expected);
        // The start containers hold no separator characters in these texts, so one found here must
        // have come in through the form.
        for (const TAccount &a : cont.Account)
            QVERIFY(!HasSeparatorChars(a.Caption) && !HasSeparatorChars(a.Note));
        for (const TAccountData &d : cont.AccountData)
            QVERIFY(!HasSeparatorChars(d.Caption) && !HasSeparatorChars(d.Text));
    }

    // The page as saved is the page shown next time, also after the seventeen
    // field profile lost a row: the sixteenth field moves into view.
    void saveThenLoad()
    {
        TCont cont = Many();
        TAccountForm form = LoadAccountForm(cont, 1);
        form.Rows.removeAt(1);
        form.Rows[0].Text = "changed";
        form.NoteLines = {"n"};
        // Fourteen rows go to positions 0 to 13 and position 14 is freed. C16 and C17 stay at 15
        // and 16.
        SaveAccountForm(TVaultOf(cont), form);

        TAccountForm expected = form;
        // Sixteen fields are left and fifteen fit the page: the fourteen saved rows and then C16.
        // C17 remains out of view.
        expected.Rows.append(R("C16", "V16"));
        QCOMPARE(LoadAccountForm(cont, 1), expected);
    }

    // Whether leaving the page loses anything: the page against what the
    // profile holds, as a save would store both.
    void formChanged_data()
    {
        QTest::addColumn<TCont>("cont");
        QTest::addColumn<TAccountForm>("form");
        // The captions a new profile's page started with. The rows for existing profiles pass an
        // empty list, since those are compared with the stored profile.
        QTest::addColumn<QStringList>("newCaptions");
        QTest::addColumn<bool>("changed");

        const TCont base = Base();
        const TAccountForm card = LoadAccountForm(base, 5);
        // Each call changes its own copy of the loaded card, so the rows do not build on one
        // another's edits.
        const auto edited = [&](auto change) {
            TAccountForm form = card;
            change(form);
            return form;
        };
        const QStringList none;
        QTest::newRow("as loaded") << base << card << none << false;
        QTest::newRow("name changed") << base << edited([](TAccountForm &f) { f.Name = "Card 2"; }) << none << true;
        // Builds "Card" as a separate string, so the contents have to be compared: typing and
        // undoing is not a change.
        QTest::newRow("name typed and taken back")
            << base << edited([](TAccountForm &f) { f.Name = QString("Card x").chopped(2); }) << none << false;
        QTest::newRow("value changed") << base << edited([](TAccountForm &f) { f.Rows[1].Text = "w2"; }) << none
                                       << true;
        QTest::newRow("caption changed") << base << edited([](TAccountForm &f) { f.Rows[2].Caption = "G3"; }) << none
                                         << true;
        QTest::newRow("rows swapped") << base << edited([](TAccountForm &f) { f.Rows.swapItemsAt(0, 1); }) << none
                                      << true;
        QTest::newRow("row deleted") << base << edited([](TAccountForm &f) { f.Rows.removeLast(); }) << none << true;
        // A save drops an empty row, so nothing would be lost by leaving. A row with only a value,
        // as in the next case, would be stored and therefore counts.
        QTest::newRow("empty row added") << base << edited([](TAccountForm &f) { f.Rows.append(R("", "")); }) << none
                                         << false;
        QTest::newRow("row with a value added")
            << base << edited([](TAccountForm &f) { f.Rows.append(R("", "x")); }) << none << true;
        QTest::newRow("note typed") << base << edited([](TAccountForm &f) { f.NoteLines = {"n"}; }) << none << true;
        // The character 0x19 is stripped by a save, which would store the same value as before.
        QTest::newRow("separator typed into a value")
            << base << edited([](TAccountForm &f) { f.Rows[0].Text += QChar(0x19); }) << none << false;
        // A save ignores the form's group for an existing profile, so a differing group alone is
        // no change.
        QTest::newRow("group differs, as the list's tree selects it")
            << base << edited([](TAccountForm &f) { f.GroupId = 1; }) << none << false;

        // A stored note without its last line break, an empty field record and
        // fields beyond the fifteenth are shown as the page shows them.
        TCont odd = Many();
        // A save would write this note as "one\r\ntwo\r\n". That difference comes from the stored
        // form and not from the user, so it must not be reported.
        odd.Account[0].Note = "one\r\ntwo";
        // The empty record goes between C3 and C4 and belongs to profile 1. A save would not store
        // an empty row, yet its presence must not make an untouched page look edited.
        odd.AccountData.insert(3, F(30, 1, "", ""));
        QTest::newRow("stored oddly, as loaded") << odd << LoadAccountForm(odd, 1) << none << false;

        // A new profile: against the captions it started with.
        const QStringList template3{"Site", "Login", "Password"};
        // Rows with a caption and no value would be stored by a save. They count as untouched here
        // as long as they match the captions the page began with, so closing a fresh page raises
        // no question.
        const TAccountForm fresh = Form(0, 2, "", {R("Site", ""), R("Login", ""), R("Password", "")});
        QTest::newRow("new, untouched") << base << fresh << template3 << false;
        QTest::newRow("new, no rows, untouched") << base << Form(0, 3, "", {}) << none << false;
        QTest::newRow("new, a name") << base << Form(0, 3, "x", {}) << none << true;
        // Agrees with the save, which accepts a name of blanks.
        QTest::newRow("new, blanks for a name") << base << Form(0, 3, " ", {}) << none << true;
        QTest::newRow("new, a value") << base << Form(0, 2, "", {R("Site", ""), R("Login", "me"), R("Password", "")})
                                      << template3 << true;
        QTest::newRow("new, a caption renamed")
            << base << Form(0, 2, "", {R("Site", ""), R("User", ""), R("Password", "")}) << template3 << true;
        QTest::newRow("new, a row deleted")
            << base << Form(0, 2, "", {R("Site", ""), R("Password", "")}) << template3 << true;
        QTest::newRow("new, an empty row added")
            << base << Form(0, 2, "", {R("Site", ""), R("Login", ""), R("Password", ""), R("", "")}) << template3
            << false;
        QTest::newRow("new, a note") << base << Form(0, 3, "", {}, {"n"}) << none << true;
        // The profile went while its page was open: a save would make it anew.
        QTest::newRow("profile gone") << base << Form(9, 3, "Gone", {}) << none << true;
    }

    void formChanged()
    {
        QFETCH(TCont, cont);
        QFETCH(TAccountForm, form);
        QFETCH(QStringList, newCaptions);
        QFETCH(bool, changed);
        QCOMPARE(AccountFormChanged(cont, form, newCaptions), changed);
    }

    void fieldIdOverflow_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<bool>("fits");
        QTest::newRow("last id used") << 1 << true;
        QTest::newRow("one id short") << 2 << false;
    }
    void fieldIdOverflow()
    {
        QFETCH(int, rows);
        QFETCH(bool, fits);
        TCont cont = Base();
        // Makes 2147483646 the largest field id, which leaves one id to hand out. The record
        // belongs to Card itself and is about to be rewritten, but its old id still counts when
        // the next one is chosen.
        cont.AccountData[4].Id = std::numeric_limits<int32_t>::max() - 1;
        const TCont before = cont;
        QList<TFieldRow> page;
        for (int i = 0; i < rows; ++i)
            page.append(R("C", "V"));
        if (fits) {
            // One row takes the last id at position 4, and Card's other places are freed.
            SaveAccountForm(TVaultOf(cont), Form(5, 3, "Card", page));
            QCOMPARE(cont.AccountData[4].Id, std::numeric_limits<int32_t>::max());
            QCOMPARE(cont.AccountData[9], Freed);
        } else {
            // Two rows would need an id beyond the int32_t range. The save throws, and the
            // container must equal its earlier copy, so the shortage has to be noticed before
            // anything is written.
            QVERIFY_THROWS_EXCEPTION(TKestrovaError, SaveAccountForm(TVaultOf(cont), Form(5, 3, "Card", page)));
            CompareCont(cont, before);
        }
    }

    void buildProfileTemplate_data()
    {
        QTest::addColumn<QList<TFieldRow>>("rows");
        QTest::addColumn<QString>("expected");
        // Only captions go into a template. The row with the value "y" has no caption and leaves
        // no empty part between the semicolons.
        QTest::newRow("values ignored, empty captions skipped")
            << QList<TFieldRow>{R("Site", "x"), R("", "y"), R("Login", ""), R("Password", "z")}
            << "Site;Login;Password";
        // Blanks at both ends are removed and runs inside are reduced to one, so "User   name  "
        // becomes "User name".
        QTest::newRow("normalised") << QList<TFieldRow>{R(" Login ", ""), R("User   name  ", ""), R("PIN", "")}
                                    << "Login;User name;PIN";
        QTest::newRow("one caption") << QList<TFieldRow>{R("URL", "")} << "URL";
        QTest::newRow("no captions") << QList<TFieldRow>{R("", "x")} << "";
        QTest::newRow("no rows") << QList<TFieldRow>{} << "";
        // The second caption is empty once 0x1A is removed and is then skipped like other empty
        // ones, so no semicolon follows "Login".
        QTest::newRow("separators stripped")
            << QList<TFieldRow>{R(QStringLiteral("Lo\x19gin"), ""), R(QStringLiteral("\x1A"), "")} << "Login";

        QList<TFieldRow> sixteen;
        QStringList fifteen;
        for (int i = 1; i <= 16; ++i) {
            sixteen.append(R(QStringLiteral("C%1").arg(i), ""));
            if (i <= 15)
                fifteen.append(QStringLiteral("C%1").arg(i));
        }
        QTest::newRow("sixteenth row not read") << sixteen << fifteen.join(u';');
        // The limit applies to each caption, not to the whole template: seventy characters become
        // 64, and B still follows.
        QTest::newRow("long caption cut to 64")
            << QList<TFieldRow>{R(QString(70, u'a'), ""), R("B", "")} << QString(64, u'a') + ";B";
    }
    void buildProfileTemplate()
    {
        QFETCH(QList<TFieldRow>, rows);
        QFETCH(QString, expected);
        QCOMPARE(BuildProfileTemplate(rows), expected);
    }

    void saveProfileTemplate_data()
    {
        QTest::addColumn<TAccountForm>("form");
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("groupId");
        QTest::addColumn<int>("changedIndex"); // index in Group that gets the template, -1 for none
        const int saved = int(TTemplateSaveStatus::Saved);
        const int noGroup = int(TTemplateSaveStatus::NoGroup);
        const int notFound = int(TTemplateSaveStatus::GroupNotFound);
        // Covers trimming, a skipped row and a plain caption at once; the template is "Host;User"
        // for all cases.
        const QList<TFieldRow> rows{R(" Host ", "h"), R("", "v"), R("User", "")};

        // Card is in group 3, but the form's group 2 wins, and that is index 1 in the list.
        QTest::newRow("selected group before the profile's") << Form(5, 2, "Card", rows) << saved << 2 << 1;
        QTest::newRow("new profile in a group") << Form(0, 3, "New", rows) << saved << 3 << 2;
        // With group 0 the stored group of profile 5 is used, which is 3 at index 2. A new or
        // deleted profile has no such group, which gives the NoGroup cases below.
        QTest::newRow("no selection: the profile's group") << Form(5, 0, "Card", rows) << saved << 3 << 2;
        // The root can hold a template of its own, unlike in SaveAccountForm, where choosing the
        // root means no group.
        QTest::newRow("root selected") << Form(5, 1, "Card", rows) << saved << 1 << 0;
        QTest::newRow("new profile in the root") << Form(0, 0, "New", rows) << noGroup << 0 << -1;
        QTest::newRow("no selection, profile gone") << Form(6, 0, "Gone", rows) << noGroup << 0 << -1;
        // Group 4 is stored as -4 and is not found. The result still reports the id that was asked
        // for, while NoGroup reports 0.
        QTest::newRow("deleted group") << Form(0, 4, "New", rows) << notFound << 4 << -1;
        QTest::newRow("unknown group") << Form(0, 99, "New", rows) << notFound << 99 << -1;
    }
    void saveProfileTemplate()
    {
        QFETCH(TAccountForm, form);
        QFETCH(int, status);
        QFETCH(int, groupId);
        QFETCH(int, changedIndex);

        TCont cont = Base();
        const TTemplateSaveResult result = SaveProfileTemplate(TVaultOf(cont), form);
        QCOMPARE(int(result.Status), status);
        QCOMPARE(result.GroupId, groupId);
        // Checked for the failing cases too: the template is returned even when no group receives
        // it.
        QCOMPARE(result.Template, QStringLiteral("Host;User"));

        TCont expected = Base();
        // Apart from this one template nothing may differ. The form's name and rows must not reach
        // the profile, as this operation does not save the page.
        if (changedIndex >= 0)
            expected.Group[changedIndex].Template = "Host;User";
        CompareCont(cont, expected);
    }

    void newAccountCaptions_data()
    {
        QTest::addColumn<int>("groupId");
        QTest::addColumn<bool>("set3");
        QTest::addColumn<QString>("set3Edit1");
        QTest::addColumn<QString>("bankTemplate"); // the template of group 3
        QTest::addColumn<QStringList>("expected");
        const QStringList defaults{"Login", "Password"};
        const QString both = "Login;Password";

        // The group's own template comes before the default captions in set3Edit1.
        QTest::newRow("group template") << 2 << true << both << "" << QStringList{"Site", "Login", "Password"};
        // The set3 switch governs the defaults alone; a group's template applies even when it is
        // off.
        QTest::newRow("group template without Set3") << 2 << false << "A"
                                                     << "" << QStringList{"Site", "Login", "Password"};
        QTest::newRow("group template of one caption") << 3 << true << both << "URL" << QStringList{"URL"};
        QTest::newRow("group without template") << 3 << true << both << "" << defaults;
        // Work mail lies under Mail, which has a template, but the lookup does not climb to the
        // parent and falls back to the defaults.
        QTest::newRow("parent's template not inherited") << 5 << true << both << "" << defaults;
        QTest::newRow("no group") << 0 << true << both << "" << defaults;
        QTest::newRow("root with a template") << 1 << true << both << "" << QStringList{"Root", "Template"};
        // The deleted group still holds "Old;Captions" in the list; getting the defaults shows
        // that it is not consulted.
        QTest::newRow("deleted group") << 4 << true << both << "" << defaults;
        QTest::newRow("Set3 off") << 3 << false << both << "" << QStringList{};
        QTest::newRow("Set3Edit1 empty") << 3 << true << ""
                                         << "" << QStringList{};
        QTest::newRow("one default caption") << 3 << true << "URL"
                                             << "" << QStringList{"URL"};
        // Empty parts are dropped, but blanks around a caption stay: " B " is returned as written,
        // whereas BuildProfileTemplate would trim it.
        QTest::newRow("empty parts skipped") << 3 << true << ";;A;; B ;"
                                             << "" << QStringList{"A", " B "};

        QStringList twenty;
        for (int i = 1; i <= 20; ++i)
            twenty.append(QStringLiteral("C%1").arg(i));
        // Twenty captions are cut to the fifteen rows a page can hold.
        QTest::newRow("more than fifteen parts") << 0 << true << twenty.join(u';') << "" << twenty.mid(0, 15);
    }
    void newAccountCaptions()
    {
        QFETCH(int, groupId);
        QFETCH(bool, set3);
        QFETCH(QString, set3Edit1);
        QFETCH(QString, bankTemplate);
        QFETCH(QStringList, expected);
        TCont cont = Base();
        // The root has a template in all cases, so "no group" also proves that group 0 is not
        // treated as the root: it yields the defaults and not "Root" and "Template".
        cont.Group[0].Template = "Root;Template";
        // Index 2 is Bank, the group with id 3. An empty text is the same as having no template.
        cont.Group[2].Template = bankTemplate;
        QCOMPARE(GetNewAccountCaptions(cont, groupId, set3, set3Edit1), expected);
    }
};

// Runs the tests without creating an application object, so nothing tested here may depend on one
// or on an event loop.
QTEST_APPLESS_MAIN(TstAccountSave)
#include "tst_accountsave.moc"
