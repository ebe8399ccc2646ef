// SPDX-License-Identifier: GPL-3.0-or-later
// The prepared profile list and find (TProfileIndex) and what it stands on:
// the ordinal order of texts, case-folded runs and their search.

#include "core/ops/GroupLookup.h"
#include "core/search/AccountList.h"
#include "core/search/FoldedText.h"
#include "core/search/ProfileFind.h"
#include "core/search/ProfileIndex.h"
#include "core/search/TextOrder.h"

#include <QRandomGenerator>
#include <QSet>
#include <QTest>

#include <algorithm>
#include <numeric>

namespace {

// Makes a group from the three values the tests vary, id, parent and name; the other two fields
// stay at an empty string and false.
TGroup G(int32_t id, int32_t parent, const QString &name)
{
    return TGroup{id, parent, name, QString(), false};
}

// Builds a text from raw UTF-16 units. The length comes from the list and not from a terminator,
// so a zero unit survives inside or at the end: {u'a', u'b', 0} gives a text of three units. Lone
// halves of surrogate pairs are copied as they stand.
QString Units(std::initializer_list<char16_t> units)
{
    return QString(reinterpret_cast<const QChar *>(std::data(units)), qsizetype(units.size()));
}

// Keeps the order of the rows and their repeated ids, so comparing its result also checks the
// sorting: two records of id 4 give 4 twice.
QList<int32_t> Ids(const QList<TAccountRow> &rows)
{
    QList<int32_t> ids;
    for (const TAccountRow &row : rows)
        ids << row.Id;
    return ids;
}

// The profile list as the window's rules describe it, step by step: every
// live record whose group is in GetSubGroupIds of the selected group (all of
// them for the root), "name|path" from the record's own group, sorted by
// that text without moving equal ones.
QList<TAccountRow> ListedRows(const TCont &cont, int32_t selId)
{
    // An id of 0 selects the same rows as the root. It is replaced before GetSubGroupIds so that
    // both ids take one path from here on.
    if (selId == 0)
        selId = RootGroupId;
    const QList<int32_t> listed = GetSubGroupIds(cont, selId);
    QList<TAccountRow> rows;
    for (const TAccount &a : cont.Account) {
        // The root skips the lookup in listed, so a profile whose group is missing, 0 or negative
        // still shows there. Under another group a profile shows only if listed holds its group
        // id. Records with an id of 0 or below count as deleted and give no row.
        if (a.Id > 0 && (selId == RootGroupId || listed.contains(a.GroupId)))
            rows.append({a.Id, a.Caption + u'|' + GetGroupFullName(cont, a.GroupId)});
    }
    // QString's operator< compares UTF-16 units without regard to the locale, so "Bob" comes
    // before "alice". Rows of equal text must stay in the order of cont.Account, because the
    // comparisons see their ids too; an unstable sort could swap them.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const TAccountRow &a, const TAccountRow &b) { return a.Text < b.Text; });
    return rows;
}

// The rows of the records of a listing, in its order.
QList<TAccountRow> RowsOf(const TCont &cont, const TAccountListing &listing)
{
    QList<TAccountRow> rows;
    // Records holds positions in cont.Account, not profile ids, which would not tell repeated ids
    // apart. The path is taken from listing.Paths, so a comparison with ListedRows checks the
    // order of the records and their paths together.
    for (const qsizetype i : listing.Records) {
        const TAccount &a = cont.Account[i];
        rows.append({a.Id, a.Caption + u'|' + listing.Paths.value(a.GroupId)});
    }
    return rows;
}

// The rows of ListedRows whose profile holds the query by Qt's
// case-insensitive comparison: the texts of the first record with the row's
// id, its group's path and its fields' captions, with values also its
// note and the field values.
QList<TAccountRow> FoundRows(const TCont &cont, int32_t selId, const QString &query, TFindScope scope)
{
    // The query is tried on one text at a time. A match can therefore not begin in one text and
    // end in the next, and the index has to give the same answer however it stores its texts.
    const auto holds = [&](const QString &text) { return text.contains(query, Qt::CaseInsensitive); };
    const bool values = scope == TFindScope::NamesAndValues;
    QList<TAccountRow> found;
    for (const TAccountRow &row : ListedRows(cont, selId)) {
        const TAccount *a = nullptr;
        // The row keeps the text of its own record, but the first record with its id decides
        // whether it is found. With two records of id 4, "First" and then "Second", the query
        // "first" returns both rows and "second" neither. The pointer is set when the loop ends,
        // since the row's id was read from this same list.
        for (const TAccount &candidate : cont.Account) {
            if (candidate.Id == row.Id) {
                a = &candidate;
                break;
            }
        }
        bool hit = holds(a->Caption) || holds(GetGroupFullName(cont, a->GroupId)) || (values && holds(a->Note));
        // Fields belong to an id and not to one record, so records that share an id also share the
        // hits in their fields.
        for (const TAccountData &d : cont.AccountData) {
            if (IsFieldOf(d, row.Id))
                hit = hit || holds(d.Caption) || (values && holds(d.Text));
        }
        // An empty query keeps every row of the listing, whatever its texts hold.
        if (hit || query.isEmpty())
            found.append(row);
    }
    return found;
}

// A small vault with what files may hold: repeated profile ids, deleted
// profiles and groups, fields of deleted or missing profiles, freed fields,
// profiles of missing or negative groups, names holding "|", a zero unit or
// a character beyond U+FFFF, and letters whose case folding is not ASCII's.
TCont RandomVault(QRandomGenerator &random)
{
    // The words are meant to collide. The Kelvin sign U+212A folds to k and U+10400 folds to
    // U+10428, while ё and е stay two letters under case folding. "ab", "abc" and the empty word
    // give texts that begin one another, which the order has to settle by length.
    const QStringList words{"Mail",
                            "mail",
                            "MAIL|x",
                            "Почта",
                            "ПОЧТА",
                            "ёж",
                            "Ёж",
                            "еж",
                            "Straße",
                            "STRASSE",
                            "Kelvin \u212A",
                            "kelvin k",
                            QString::fromUcs4(U"\U00010400x"),
                            QString::fromUcs4(U"\U00010428X"),
                            Units({u'a', 0, u'b'}),
                            "",
                            " ",
                            "ab",
                            "abc"};
    TCont cont;
    // The root has id 1 and the random groups stay away from it: their ids are 2 to 8 or the
    // negatives of these.
    cont.Group.append(G(1, 0, "All groups"));
    const int groups = random.bounded(1, 8);
    for (int g = 0; g < groups; ++g) {
        // The upper end of bounded is left out, so ids run from 2 to 8, and about one in six from
        // -8 to -2. Up to seven groups share these few values, so group ids can repeat.
        const int32_t id = random.bounded(6) == 0 ? -random.bounded(2, 9) : random.bounded(2, 9);
        // The parent may be missing, may be the group itself or may close a ring of groups, as
        // with 2 under 3 and 3 under 2. Walks up to the root and down to the subgroups must come
        // to an end on such data too.
        const int32_t parent = random.bounded(5) == 0 ? random.bounded(-2, 12) : random.bounded(1, 9);
        cont.Group.append(G(id, parent, words[random.bounded(words.size())]));
    }
    const int profiles = random.bounded(0, 25);
    int32_t fieldId = 1;
    for (int p = 0; p < profiles; ++p) {
        // Up to 24 profiles draw from 19 positive ids, so repeats are common. About one in five
        // gets a negative id and so counts as deleted.
        const int32_t id = random.bounded(5) == 0 ? -random.bounded(1, 20) : random.bounded(1, 20);
        // From -2 to 11, while groups have no id above 8: a profile in group 9, 10, 11 or 0
        // belongs to no group of the vault.
        const int32_t group = random.bounded(-2, 12);
        cont.Account.append(TAccount{id, group,
                                     words[random.bounded(words.size())] + words[random.bounded(words.size())],
                                     words[random.bounded(words.size())]});
        for (int f = random.bounded(0, 4); f > 0; --f) {
            // About one field in four gets an owner from -20 to 24 instead of the profile just
            // added. That may be another profile, a deleted one or nobody.
            const int32_t owner = random.bounded(4) == 0 ? random.bounded(-20, 25) : id;
            // About one field in six has id 0, whatever its owner. The counter moves on only for
            // the others, so their ids stay unique.
            const int32_t dataId = random.bounded(6) == 0 ? 0 : fieldId++;
            cont.AccountData.append(
                TAccountData{dataId, owner, words[random.bounded(words.size())], words[random.bounded(words.size())]});
        }
    }
    return cont;
}

} // namespace

// Qt Test first calls the slot ending in _data, which fills a table, and then runs the slot of the
// same name without the ending once for each row. QFETCH reads a column by the name given in
// addColumn, so both must agree. A failed QCOMPARE returns from the slot, and the checks after it
// do not run for that row.
class TstProfileIndex : public QObject
{
    Q_OBJECT

private slots:
    // The expected list holds the numbers of the input texts in sorted order, not the place of
    // each text. In the first row {2, 0, 1, 3} means that text 2, "Alice", comes first, then text
    // 0, "Bob".
    void ordinalOrder_data()
    {
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QList<uint32_t>>("expected");

        QTest::newRow("upper case before lower, Latin before Cyrillic")
            << QStringList{"Bob", "alice", "Alice", "Боб"} << QList<uint32_t>{2, 0, 1, 3};
        QTest::newRow("a text before the longer ones it begins")
            << QStringList{"Mail|x", "Mail", "Mail|"} << QList<uint32_t>{1, 2, 0};
        // Padding a short text with zeros would make "ab" and "ab" with a zero unit look equal and
        // leave them in input order. The length has to decide, which puts text 1 before text 0.
        QTest::newRow("an end before a zero unit")
            << QStringList{Units({u'a', u'b', 0}), "ab", Units({u'a', u'b', 0, u'c'})} << QList<uint32_t>{1, 0, 2};
        QTest::newRow("an end before a zero unit past eight units")
            << QStringList{Units({u'1', u'2', u'3', u'4', u'5', u'6', u'7', u'8', u'9', 0}), "123456789"}
            << QList<uint32_t>{1, 0};
        // The four texts share "Profile 1", so the tenth unit decides: the end of text 3, then 0
        // (0x30), 2 (0x32) and | (0x7C). This gives 3, 2, 0, 1.
        QTest::newRow("eight equal units, the ninth differs")
            << QStringList{"Profile 12|G", "Profile 1|G", "Profile 10|G", "Profile 1"} << QList<uint32_t>{3, 2, 0, 1};
        // The sixteenth unit P (0x50) sorts before p (0x70), so text 2 leads. Text 1 then equals
        // the first sixteen units of text 0 and goes before it as the shorter one.
        QTest::newRow("equal up to sixteen units, then shorter")
            << QStringList{"abcdefghijklmnopq", "abcdefghijklmnop", "abcdefghijklmnoP"} << QList<uint32_t>{2, 1, 0};
        QTest::newRow("equal texts keep their numbers")
            << QStringList{"same text, long enough", "other", "same text, long enough", "same text, long enough"}
            << QList<uint32_t>{1, 0, 2, 3};
        // U+1F600 is stored as 0xD83D 0xDE00, and 0xD83D is less than 0xE000 and 0xFF01, so by
        // units the order is 1, 2, 0. By code points it would be 2, 0, 1.
        QTest::newRow("units, not code points: a pair before U+FF01")
            << QStringList{QStringLiteral("\uFF01"), QString::fromUcs4(U"\U0001F600"), QStringLiteral("\uE000")}
            << QList<uint32_t>{1, 2, 0};
        QTest::newRow("none") << QStringList{} << QList<uint32_t>{};
    }
    void ordinalOrder()
    {
        QFETCH(QStringList, texts);
        QFETCH(QList<uint32_t>, expected);
        // Each text goes whole into the first piece and the others stay empty, so these rows check
        // the order alone. Cuts between pieces are the matter of ordinalOrderOfPieces.
        std::vector<TTextPieces> pieces(static_cast<size_t>(texts.size()));
        for (qsizetype i = 0; i < texts.size(); ++i)
            pieces[static_cast<size_t>(i)].Piece[0] = texts[i];
        const std::vector<uint32_t> order = OrdinalOrder(pieces);
        QCOMPARE(QList<uint32_t>(order.begin(), order.end()), expected);
    }

    void ordinalOrderOfPieces()
    {
        // Texts cut into pieces anywhere order as the whole texts, whatever
        // the cuts: many texts with long common beginnings and equal ones.
        QRandomGenerator random(7);
        // The few parts make long common beginnings and equal texts likely. The empty part and the
        // zero unit bring in texts that differ only by zeros at the end.
        const QStringList parts{"Profile ", "1", "2", "|", "Группа ", "", "a", "A", QString(QChar(0))};
        for (int round = 0; round < 50; ++round) {
            QStringList texts;
            std::vector<TTextPieces> pieces;
            for (int n = random.bounded(1, 200); n > 0; --n) {
                QString text;
                for (int k = random.bounded(0, 12); k > 0; --k)
                    text += parts[random.bounded(parts.size())];
                texts << text;
            }
            for (const QString &text : std::as_const(texts)) {
                // Both cuts may fall at either end of the text, since one is added to the
                // exclusive bound. Any of the three pieces can thus be empty, also the first or
                // the middle one.
                const qsizetype first = random.bounded(text.size() + 1);
                const qsizetype second = first + random.bounded(text.size() - first + 1);
                const QStringView view(text);
                // The pieces are views into the strings of texts and own nothing, so texts must
                // live until OrdinalOrder has returned.
                pieces.push_back(
                    TTextPieces{{view.first(first), view.sliced(first, second - first), view.sliced(second)}});
            }
            // The expected order sorts the numbers 0, 1, 2 and so on by the whole texts. The sort
            // is stable, so equal texts have to come out with rising numbers.
            std::vector<uint32_t> expected(static_cast<size_t>(texts.size()));
            std::iota(expected.begin(), expected.end(), 0u);
            std::stable_sort(expected.begin(), expected.end(),
                             [&](uint32_t a, uint32_t b) { return texts[a] < texts[b]; });
            QCOMPARE(OrdinalOrder(pieces), expected);
        }
    }

    void caseFoldedLikeQt()
    {
        // Every code point, alone and between ASCII letters, folds as
        // QString::toCaseFolded folds it; lone halves of pairs stay.
        for (char32_t c = 0; c <= 0x10FFFF; ++c) {
            // These values are surrogates and stand for no character of their own. Lone ones are
            // built with Units after the loop.
            if (c >= 0xD800 && c <= 0xDFFF)
                continue;
            // The length is passed to fromUcs4, so code point 0 is tested like the others. The
            // letters on both sides show whether the folding of one character disturbs its
            // neighbours: A must become a and z must stay.
            const QString text = u'A' + QString::fromUcs4(&c, 1) + u'z';
            // The buffer has as many units as the text, so folding must neither lengthen nor
            // shorten it. The returned end pointer is compared with that size before the content
            // is looked at.
            QString folded(text.size(), Qt::Uninitialized);
            char16_t *const end = WriteCaseFolded(text, reinterpret_cast<char16_t *>(folded.data()));
            QCOMPARE(end - reinterpret_cast<char16_t *>(folded.data()), text.size());
            if (folded != text.toCaseFolded())
                QFAIL(qPrintable(QStringLiteral("U+%1").arg(uint(c), 4, 16, QChar(u'0'))));
        }
        // Only the 0xD801 directly followed by 0xDC00 forms a pair: it is U+10400 and becomes
        // U+10428, so 0xDC00 turns into 0xDC28. The 0xDC00 at the start, the first 0xD801 and the
        // one at the end have no partner and stay, while Q between them still folds.
        const QString lone = Units({0xDC00, u'Q', 0xD801, 0xD801, 0xDC00, 0xD801});
        QString folded(lone.size(), Qt::Uninitialized);
        WriteCaseFolded(lone, reinterpret_cast<char16_t *>(folded.data()));
        QCOMPARE(folded, Units({0xDC00, u'q', 0xD801, 0xD801, 0xDC28, 0xD801}));
    }

    void findUnits_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("needle");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("expected");

        const QString sixteen = QStringLiteral("0123456789abcdef");
        // An empty needle is found at from itself as long as from lies within the text or at its
        // end. One place further the answer is -1.
        QTest::newRow("empty needle") << "abc"
                                      << "" << 1 << 1;
        QTest::newRow("empty needle at the end") << "abc"
                                                 << "" << 3 << 3;
        QTest::newRow("from past the end") << "abc"
                                           << "" << 4 << -1;
        QTest::newRow("longer than the text") << "ab"
                                              << "abc" << 0 << -1;
        QTest::newRow("whole text") << "abc"
                                    << "abc" << 0 << 0;
        QTest::newRow("one unit, last place") << sixteen << "f" << 0 << 15;
        QTest::newRow("first and last unit agree, middle not") << "axxb ayyb"
                                                               << "ayyb" << 0 << 5;
        QTest::newRow("after from") << "abab"
                                    << "ab" << 1 << 2;
        // The first ten starts match two units and fail on the third. The search must go on one
        // unit at a time, not behind the failed candidate, to reach the match at 10.
        QTest::newRow("overlapping candidates") << "aaaaaaaaaaaab"
                                                << "aab" << 0 << 10;
        // This match and the next start on either side of the border after eight units; the first
        // covers places 7 to 9 and so lies across it.
        QTest::newRow("start at the eighth place") << sixteen << "789" << 0 << 7;
        QTest::newRow("start at the ninth place") << sixteen << "89a" << 0 << 8;
        // The needle also occurs at 13, which from skips. The match at 29 ends with the last of
        // the 32 units, so the search must reach the end without reading past it.
        QTest::newRow("end at the last unit") << sixteen + sixteen << "def" << 16 << 29;
        QTest::newRow("end one past a block") << sixteen + u'!' << "f!" << 0 << 15;
        QTest::newRow("not there") << sixteen + sixteen << "fe" << 0 << -1;
        // The pair takes places 1 and 2, so U+FFFF stands at 3. Positions count units, not
        // characters.
        QTest::newRow("units above 0x7FFF") << QString::fromUcs4(U"x\U0001F600\uFFFFy") << "\uFFFFy" << 0 << 3;
    }
    void findUnits()
    {
        QFETCH(QString, text);
        QFETCH(QString, needle);
        QFETCH(int, from);
        QFETCH(int, expected);
        QCOMPARE(FindUnits(text, needle, from), expected);
    }

    void findUnitsLikeIndexOf()
    {
        // The fixed seed repeats the same cases on every run. Three letters and needles of one to
        // five units make near misses and repeated matches frequent. Empty needles are left to the
        // rows of findUnits.
        QRandomGenerator random(11);
        for (int round = 0; round < 2000; ++round) {
            QString text, needle;
            for (int n = random.bounded(0, 60); n > 0; --n)
                text += QChar(u'a' + random.bounded(3));
            for (int n = random.bounded(1, 6); n > 0; --n)
                needle += QChar(u'a' + random.bounded(3));
            const qsizetype from = random.bounded(text.size() + 1);
            QCOMPARE(FindUnits(text, needle, from), text.indexOf(needle, from));
        }
    }

    void plainSearchQuery_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<bool>("plain");
        QTest::newRow("letters") << "mail" << true;
        QTest::newRow("a pair") << QString::fromUcs4(U"\U00010428") << true;
        // A low half at the start and a zero unit, passed as the separator, are what make a query
        // not plain in these rows. A high half at the end does not. The find rows below show what
        // such queries have to return.
        QTest::newRow("a low half first") << Units({0xDC28, u'x'}) << false;
        QTest::newRow("a high half last") << Units({u'x', 0xD801}) << true;
        QTest::newRow("the separator") << Units({u'a', 0, u'b'}) << false;
    }
    void plainSearchQuery()
    {
        QFETCH(QString, query);
        QFETCH(bool, plain);
        QCOMPARE(IsPlainSearchQuery(query, u'\0'), plain);
    }

    void find_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<bool>("values");
        QTest::addColumn<QList<int32_t>>("expected");

        QTest::newRow("name") << "BANK" << false << QList<int32_t>{1};
        QTest::newRow("not across name and caption") << "kpin" << false << QList<int32_t>{};
        QTest::newRow("not across two captions") << "pinlogin" << false << QList<int32_t>{};
        QTest::newRow("not across note and value") << "line4711" << true << QList<int32_t>{};
        // The expected ids stand in the order of the list. The records are in find: sorted by text
        // they come as 1, 4, 4, 2, 3.
        QTest::newRow("not across name and path") << "bankwork" << false << QList<int32_t>{};
        QTest::newRow("the zero unit of a name") << Units({u'a', 0, u'b'}) << false << QList<int32_t>{2};
        // "Bank" ends in k and the caption "PIN" begins with p. If the texts were joined by a zero
        // unit and searched as one, this query would match across the join.
        QTest::newRow("the zero unit, not across texts") << Units({u'k', 0, u'p'}) << false << QList<int32_t>{};
        // Qt folds a low half that opens the query alone, and the haystack's
        // half at that place alone too.
        QTest::newRow("the low half of a pair first") << Units({0xDC00}) << false << QList<int32_t>{3};
        QTest::newRow("a pair of another case") << QString::fromUcs4(U"\U00010428") << false << QList<int32_t>{3};
        // Record 1 has a k in "Bank" and "Work", record 3 in "Work". The second record of id 4 is
        // in "Work" too, but the first one, in "Home", decides for that id.
        QTest::newRow("Kelvin sign finds k") << "\u212A" << false << QList<int32_t>{1, 3};
        QTest::newRow("repeated id: the first record's name") << "first" << false << QList<int32_t>{4, 4};
        QTest::newRow("repeated id: not a later record's name") << "second" << false << QList<int32_t>{};
        QTest::newRow("repeated id: the first record's group") << "home" << false << QList<int32_t>{4, 4};
        QTest::newRow("field of a deleted profile") << "ghost" << true << QList<int32_t>{};
        QTest::newRow("freed field") << "freed" << true << QList<int32_t>{};
        // An id of 0 alone does not make a field freed: this one has owner 2 and counts, while the
        // one with id 0 and owner 0 belongs to no profile.
        QTest::newRow("field with id 0 and an owner") << "owned" << true << QList<int32_t>{2};
        QTest::newRow("value") << "4711" << true << QList<int32_t>{1};
        QTest::newRow("note") << "LINE" << true << QList<int32_t>{1};
    }
    void find()
    {
        QFETCH(QString, query);
        QFETCH(bool, values);
        QFETCH(QList<int32_t>, expected);

        TCont cont;
        cont.Group = {G(1, 0, "All groups"), G(2, 1, "Work"), G(3, 1, "Home")};
        cont.Account = {TAccount{1, 2, "Bank", "a line\r\n"},
                        TAccount{2, 0, Units({u'a', 0, u'b'}), ""},
                        TAccount{3, 2, QString::fromUcs4(U"\U00010400"), ""},
                        TAccount{4, 3, "First", ""},
                        TAccount{-5, 2, "Ghost", ""},
                        TAccount{4, 2, "Second", ""}};
        cont.AccountData = {TAccountData{1, 1, "PIN", "4711"}, TAccountData{2, 1, "Login", "k"},
                            TAccountData{3, -5, "Ghost", "ghost"}, TAccountData{0, 0, "Freed", "freed"},
                            TAccountData{0, 2, "Owned", "owned"}};
        TProfileIndex index(cont);
        const TFindScope scope = values ? TFindScope::NamesAndValues : TFindScope::Names;
        // The ids written by hand are checked first, then the whole rows against FoundRows. This
        // ties the reference itself to known answers before anyVault relies on it.
        QCOMPARE(Ids(index.Find(RootGroupId, query, scope)), expected);
        QCOMPARE(index.Find(RootGroupId, query, scope), FoundRows(cont, RootGroupId, query, scope));
    }

    void valuesForgottenAndFoldedAgain()
    {
        TCont cont;
        cont.Group = {G(1, 0, "All groups")};
        cont.Account = {TAccount{1, 0, "Bank", ""}, TAccount{2, 0, "Shop", ""}};
        cont.AccountData = {TAccountData{1, 2, "PIN", "Sesam"}};
        TProfileIndex index(cont);
        // Values are folded only when a find asks for them: neither building the index nor a find
        // among names may bring them in. "Sesam" occurs in a field value alone, so the find among
        // names has to stay empty.
        QVERIFY(!index.HoldsValues());
        QCOMPARE(Ids(index.Find(RootGroupId, "sesam", TFindScope::Names)), QList<int32_t>{});
        QVERIFY(!index.HoldsValues());
        QCOMPARE(Ids(index.Find(RootGroupId, "sesam", TFindScope::NamesAndValues)), QList<int32_t>{2});
        QVERIFY(index.HoldsValues());
        index.ForgetValues();
        QVERIFY(!index.HoldsValues());
        // After ForgetValues the next find with values must prepare them again by itself. Without
        // that it would come back empty instead of giving profile 2.
        QCOMPARE(Ids(index.Find(RootGroupId, "SESAM", TFindScope::NamesAndValues)), QList<int32_t>{2});
    }

    void anyVault_data()
    {
        QTest::addColumn<quint32>("seed");
        // The seed is part of the row's name, so a failing vault can be run again alone. It fixes
        // the vault and also the groups drawn for the finds, which continue the same random
        // sequence.
        for (quint32 seed = 1; seed <= 300; ++seed)
            QTest::addRow("vault %u", seed) << seed;
    }
    void anyVault()
    {
        // The list of every group and finds of every kind, on one index, as
        // the rules give them.
        QFETCH(quint32, seed);
        QRandomGenerator random(seed);
        const TCont cont = RandomVault(random);
        TProfileIndex index(cont);
        // 0 stands for the root, and 42 is an id that no group of RandomVault can have. The ids of
        // the groups follow, with the negative and repeated ones.
        QList<int32_t> groups{0, 1, 42};
        for (const TGroup &g : cont.Group)
            groups << g.Id;
        for (const int32_t group : std::as_const(groups)) {
            // Three ways to the same list are held against one reference: the prepared index, the
            // rows built directly and the listing of record positions.
            QCOMPARE(index.Rows(group), ListedRows(cont, group));
            QCOMPARE(BuildAccountRows(cont, group), ListedRows(cont, group));
            QCOMPARE(RowsOf(cont, ListAccountRecords(cont, group)), ListedRows(cont, group));
        }
        // "bab" is found only across two joined words, as in "abab". "|" and "l|x" must match a
        // bar inside a name, not the one that joins name and path in a row. "ё" and "е" must not
        // find each other.
        const QStringList queries{"",
                                  "mail",
                                  "MAIL",
                                  "l|x",
                                  "|",
                                  "ПОЧ",
                                  "ё",
                                  "е",
                                  "strasse",
                                  "ß",
                                  "k",
                                  "\u212A",
                                  QString::fromUcs4(U"\U00010400"),
                                  Units({0xDC28}),
                                  Units({0}),
                                  "a",
                                  " ",
                                  "bab",
                                  "all groups",
                                  "/",
                                  "c"};
        for (const QString &query : queries) {
            // The first find runs before any values are prepared. Later finds among names use an
            // index that already holds values and must not return hits from them.
            for (const TFindScope scope : {TFindScope::Names, TFindScope::NamesAndValues}) {
                const int32_t group = groups[random.bounded(groups.size())];
                QCOMPARE(index.Find(group, query, scope), FoundRows(cont, group, query, scope));
            }
        }
    }
};

// Runs the tests with a QCoreApplication, so no display is needed. The moc file is included
// because the class with Q_OBJECT is declared in this source file.
QTEST_GUILESS_MAIN(TstProfileIndex)
#include "tst_profileindex.moc"
