// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/base/Errors.h"
#include "core/model/Records.h"
#include "core/model/TextHelpers.h"
#include "core/ops/AccountSave.h"
#include "core/ops/FieldPick.h"
#include "core/ops/ProfileOps.h"
#include "core/search/ProfileFind.h"
#include "core/transfer/ExportData.h"
#include "core/transfer/ExportText.h"
#include "core/transfer/Import.h"
#include "support/VaultOf.h"

#include <QJsonDocument>
#include <QTest>

#include <limits>
#include <stdexcept>

// Checks the helpers that work on a plain TCont and the texts kept in it: choosing ids, splitting
// and joining lists, tidying templates, and reading fields whose Id is 0. A slot ending in _data
// fills a table, and the slot of the same name without that ending runs once per row and fetches
// its columns by name. OwnedFieldsWithoutId builds the container that the Id-0 tests share, while
// FormText and RowNames turn results into one string, so that a substring check serves very
// different readers. The metatype declaration lets TStrArr be a table column.
Q_DECLARE_METATYPE(TStrArr)

namespace {

// A profile Post whose password and address field records carry Id 0, as
// files written elsewhere hold them, beside a field with an id of its own; a
// freed entry; and a deleted profile whose Id-0 field was never freed.
TCont OwnedFieldsWithoutId()
{
    TCont cont;
    ClearCont(cont, QStringLiteral("All groups"));
    cont.Group.append(TGroup{2, RootGroupId, QStringLiteral("Mail"), QString(), false});
    cont.Account = {TAccount{1, 2, QStringLiteral("Post"), QString()},
                    TAccount{-2, 2, QStringLiteral("Old"), QString()}};
    // fieldsWithoutIdSavedAndDeleted checks entries 1, 3 and 4 by position, so their order
    // matters. Profile 1 owns entries 0, 1 and 4, entry 2 is freed with both numbers 0, and entry
    // 3 still names profile 2, whose record now carries Id -2.
    cont.AccountData = {TAccountData{1, 1, QStringLiteral("Login"), QStringLiteral("anna")},
                        TAccountData{0, 1, QStringLiteral("Password"), QStringLiteral("s3cret")},
                        TAccountData{0, 0, QString(), QString()},
                        TAccountData{0, 2, QStringLiteral("Password"), QStringLiteral("gone")},
                        TAccountData{0, 1, QStringLiteral("URL"), QStringLiteral("https://post.example")}};
    return cont;
}

// Writes the name, then each row as caption=text, and closes each piece with a bar; Post from the
// fixture starts as Post|Login=anna|.
QString FormText(const TAccountForm &form)
{
    QString text = form.Name + u'|';
    for (const TFieldRow &row : form.Rows)
        text += row.Caption + u'=' + row.Text + u'|';
    return text;
}

QString RowNames(const QList<TAccountRow> &rows)
{
    QString text;
    for (const TAccountRow &row : rows)
        text += row.Text + u'|';
    return text;
}

// The profile Post after cont went out through an export and came back in
// through the import into an empty container.
QString ImportedBack(const QByteArray &bytes, TImportFormat format)
{
    TCont back;
    ClearCont(back, QStringLiteral("All groups"));
    ApplyImport(TVaultOf(back), ReadImport(bytes, format, QStringLiteral("en")), 0, QStringLiteral("en"));
    const QList<int32_t> ids = FindProfilesByName(back, QStringLiteral("Post"));
    // No match and several matches both give the marker text. It holds none of the parts looked
    // for in the tables, so the failure output shows at once that the profile did not come back.
    return ids.size() == 1 ? FormText(LoadAccountForm(back, ids.first())) : QStringLiteral("not imported");
}

} // namespace

class TstRecords : public QObject
{
    Q_OBJECT

private slots:
    // The container is filled with other values first, since a fresh TCont could pass most checks
    // without ClearCont doing anything.
    void clearCont()
    {
        TCont cont;
        cont.DateTime = QStringLiteral("01.01.2020 10:00:00");
        cont.AccountId = 9;
        cont.Account.append(TAccount{1, 1, QStringLiteral("x"), QString()});
        cont.AccountData.append(TAccountData{1, 1, QStringLiteral("c"), QStringLiteral("v")});
        ClearCont(cont, QStringLiteral("All groups"));

        QVERIFY(cont.DateTime.isEmpty());
        QCOMPARE(cont.GroupId, 0);
        QCOMPARE(cont.AccountId, 0);
        QCOMPARE(cont.AccountDataId, 0);
        QVERIFY(cont.Account.isEmpty());
        QVERIFY(cont.AccountData.isEmpty());
        QCOMPARE(cont.Group.size(), 1);
        QCOMPARE(cont.Group[0], (TGroup{1, 0, QStringLiteral("All groups"), QString(), false}));
    }

    // The expected id is one above the largest number in the list with its sign ignored, wherever
    // it stands: 1 and -9 give 10, while 1, -4, 2 give 5.
    void groupIds_data()
    {
        QTest::addColumn<QList<int>>("ids");
        QTest::addColumn<int>("expected");
        QTest::newRow("empty") << QList<int>{} << 1;
        // A deleted group's id is never given again.
        QTest::newRow("only deleted") << QList<int>{-3, -1} << 4;
        QTest::newRow("1 4 2") << QList<int>{1, 4, 2} << 5;
        QTest::newRow("4 deleted") << QList<int>{1, -4, 2} << 5;
        QTest::newRow("deleted larger than live") << QList<int>{1, -9} << 10;
    }
    void groupIds()
    {
        QFETCH(QList<int>, ids);
        QFETCH(int, expected);
        TCont cont;
        for (int id : ids)
            cont.Group.append(TGroup{id, 1, QString(), QString(), false});
        QCOMPARE(GetGroupId(cont), expected);
        // GetGroupId works the id out from the list and leaves the GroupId counter alone, so
        // asking does not use up a number.
        QCOMPARE(cont.GroupId, 0);
    }

    // A freed field has Id 0 and keeps no trace of its former number, unlike a deleted group or
    // profile. Two freed entries therefore start again at 1, and 3, 7, 0, 5 gives 8.
    void accountDataIds_data()
    {
        QTest::addColumn<QList<int>>("ids");
        QTest::addColumn<int>("expected");
        QTest::newRow("empty") << QList<int>{} << 1;
        QTest::newRow("only freed") << QList<int>{0, 0} << 1;
        QTest::newRow("largest in the middle") << QList<int>{3, 7, 0, 5} << 8;
    }
    void accountDataIds()
    {
        QFETCH(QList<int>, ids);
        QFETCH(int, expected);
        TCont cont;
        for (int id : ids)
            cont.AccountData.append(TAccountData{id, id == 0 ? 0 : 1, QString(), QString()});
        QCOMPARE(GetAccountDataId(cont), expected);
    }

    // A profile id never lands on fields that still name it: files written
    // elsewhere can hold field entries of a deleted profile that were not freed.
    void accountIds_data()
    {
        QTest::addColumn<QList<int>>("accountIds");
        QTest::addColumn<QList<int>>("fieldOwners");
        QTest::addColumn<int>("expected");
        QTest::newRow("empty") << QList<int>{} << QList<int>{} << 1;
        QTest::newRow("live 1 3") << QList<int>{1, 3} << QList<int>{1, 3, 0} << 4;
        QTest::newRow("only deleted, fields freed") << QList<int>{-1} << QList<int>{0} << 2;
        QTest::newRow("deleted largest, fields freed") << QList<int>{1, 2, -3} << QList<int>{1, 0, 0} << 4;
        // Profile 2 is deleted but two fields still name 2. Handing out 2 again would attach them
        // to the new profile; 3 is above both the deleted number and the owners.
        QTest::newRow("deleted largest, orphan fields") << QList<int>{1, -2} << QList<int>{1, 2, 2} << 3;
        QTest::newRow("only deleted, orphan field") << QList<int>{-1} << QList<int>{1} << 2;
    }
    void accountIds()
    {
        QFETCH(QList<int>, accountIds);
        QFETCH(QList<int>, fieldOwners);
        QFETCH(int, expected);
        TCont cont;
        for (int id : accountIds)
            cont.Account.append(TAccount{id, 1, QString(), QString()});
        // Owner 0 makes a freed entry. The other fields share the Id 10, and the expected values
        // stay below it, so a field's own Id has no say in the profile id.
        for (int owner : fieldOwners)
            cont.AccountData.append(TAccountData{owner == 0 ? 0 : 10, owner, QString(), QString()});
        QCOMPARE(GetAccountId(cont), expected);
    }

    // One more than the largest int32_t cannot be represented, so GetGroupId has to throw. A
    // wrapped, negative number would read as a deleted group.
    void idSpaceExhausted()
    {
        TCont cont;
        cont.Group.append(TGroup{std::numeric_limits<int32_t>::max(), 1, QString(), QString(), false});
        QVERIFY_THROWS_EXCEPTION(TKestrovaError, GetGroupId(cont));
    }

    // Empty parts are kept, so n delimiters give n + 1 parts: a lone semicolon yields two empty
    // strings.
    void explodeStr_data()
    {
        QTest::addColumn<QString>("str");
        QTest::addColumn<TStrArr>("expected");
        QTest::newRow("a;b") << "a;b" << TStrArr{"a", "b"};
        QTest::newRow("a;;b") << "a;;b" << TStrArr{"a", "", "b"};
        QTest::newRow(";a") << ";a" << TStrArr{"", "a"};
        QTest::newRow("a;") << "a;" << TStrArr{"a", ""};
        // Text without a delimiter is not handed back: the result is a single empty part, the same
        // as for empty input. CaptionList differs here and returns the whole text as one caption.
        QTest::newRow("no delimiter") << "a" << TStrArr{""};
        QTest::newRow("empty") << "" << TStrArr{""};
        QTest::newRow("only delimiter") << ";" << TStrArr{"", ""};
    }
    void explodeStr()
    {
        QFETCH(QString, str);
        QFETCH(TStrArr, expected);
        QCOMPARE(ExplodeStr(str, u';'), expected);
    }

    // maxCount limits how many items are joined and maxLen cuts each item by itself, so abc and de
    // with length 1 become a;d. Zero or a negative number means no limit.
    void implodeStr_data()
    {
        QTest::addColumn<TStrArr>("items");
        QTest::addColumn<int>("maxCount");
        QTest::addColumn<int>("maxLen");
        QTest::addColumn<QString>("expected");
        QTest::newRow("no limits") << TStrArr{"a", "b", "c"} << 0 << 0 << "a;b;c";
        QTest::newRow("max count 2") << TStrArr{"a", "b", "c"} << 2 << 0 << "a;b";
        QTest::newRow("max len 1") << TStrArr{"abc", "de"} << 0 << 1 << "a;d";
        QTest::newRow("empty array") << TStrArr{} << 0 << 0 << "";
        QTest::newRow("one empty element") << TStrArr{""} << 0 << 0 << "";
        QTest::newRow("leading empty element") << TStrArr{"", "b"} << 0 << 0 << ";b";
        QTest::newRow("negative limits") << TStrArr{"ab", "c"} << -1 << -1 << "ab;c";
    }
    void implodeStr()
    {
        QFETCH(TStrArr, items);
        QFETCH(int, maxCount);
        QFETCH(int, maxLen);
        QFETCH(QString, expected);
        QCOMPARE(ImplodeStr(items, u';', maxCount, maxLen), expected);
    }

    // DeleteDupChar squeezes a run to one character. DeleteOutChar takes at most one from each
    // end, so ;;a keeps a semicolon. ClearStr squeezes and trims blanks but leaves tabs.
    void charHelpers_data()
    {
        QTest::addColumn<QString>("function");
        QTest::addColumn<QString>("str");
        QTest::addColumn<QString>("expected");
        QTest::newRow("dup runs") << "dup" << "a;;;b;;" << "a;b;";
        QTest::newRow("dup empty") << "dup" << "" << "";
        QTest::newRow("out both ends") << "out" << ";a;" << "a";
        QTest::newRow("out only one") << "out" << ";;a" << ";a";
        QTest::newRow("out single char") << "out" << ";" << "";
        QTest::newRow("clear") << "clear" << "  Bank   card  " << "Bank card";
        QTest::newRow("clear keeps tabs") << "clear" << "\tA  B\t" << "\tA B\t";
    }
    void charHelpers()
    {
        QFETCH(QString, function);
        QFETCH(QString, str);
        QFETCH(QString, expected);
        // DeleteDupChar and DeleteOutChar change their argument in place, while ClearStr returns a
        // new string; the copy lets one comparison cover the three.
        QString result = str;
        if (function == "dup")
            DeleteDupChar(result, u';');
        else if (function == "out")
            DeleteOutChar(result, u';');
        else
            result = ClearStr(str);
        QCOMPARE(result, expected);
    }

    void prepareGroupTemplate_data()
    {
        QTest::addColumn<QString>("str");
        QTest::addColumn<QString>("expected");
        QTest::newRow("blanks and empty part") << " Login ; Password ;; URL ; " << "Login;Password;URL";
        QTest::newRow("single caption") << "Login" << "Login";
        QTest::newRow("empty") << "" << "";
        QTest::newRow("only separator") << ";" << "";
        QTest::newRow("inner blanks squeezed") << "User   name;PIN" << "User name;PIN";
        QTest::newRow("blank runs before separator") << "A   ;   B" << "A;B";
        QTest::newRow("cyrillic") << " Логин ;Пароль;" << "Логин;Пароль";

        QStringList twenty;
        for (int i = 1; i <= 20; ++i)
            twenty << QStringLiteral("C%1").arg(i);
        QTest::newRow("first 15 of 20") << twenty.join(';') << twenty.mid(0, 15).join(';');

        // 63 x, one blank and six y make 70 characters. The cut at 64 lands just after the blank,
        // which stays in the result, so the caption must not be trimmed again after the cut.
        const QString longCaption = QString(63, u'x') + QStringLiteral(" yyyyyy");
        QTest::newRow("70 characters cut to 64, blank kept")
            << longCaption + QStringLiteral(";B") << QString(63, u'x') + QStringLiteral(" ;B");
    }
    void prepareGroupTemplate()
    {
        QFETCH(QString, str);
        QFETCH(QString, expected);
        QCOMPARE(PrepareGroupTemplate(str), expected);
    }

    // Every ";"-list of captions splits the same way: the group template, the
    // default captions and the names of a kind of field.
    void captionList_data()
    {
        // A maxCount of -1 means no limit and 0 means no captions at all, unlike ImplodeStr, where
        // 0 lifts the limit.
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("maxCount");
        QTest::addColumn<QStringList>("captions");
        QStringList twenty;
        for (int i = 1; i <= 20; ++i)
            twenty << QStringLiteral("C%1").arg(i);
        QTest::newRow("two") << "Login;Password" << -1 << QStringList{"Login", "Password"};
        QTest::newRow("one, without separator") << "URL" << -1 << QStringList{"URL"};
        QTest::newRow("empty") << "" << -1 << QStringList{};
        QTest::newRow("only separators") << ";;;" << -1 << QStringList{};
        // CaptionList drops parts without characters but neither trims nor squeezes the others,
        // which PrepareGroupTemplate does.
        QTest::newRow("empty parts skipped, blanks kept")
            << " Login ;; User name ;" << -1 << QStringList{" Login ", " User name "};
        QTest::newRow("a blank is a caption") << "A; ;B" << -1 << QStringList{"A", " ", "B"};
        QTest::newRow("commas are not separators") << "Login,Password" << -1 << QStringList{"Login,Password"};
        QTest::newRow("all of twenty") << twenty.join(u';') << -1 << twenty;
        // The text begins ;;C1;;C2, with an empty part before each caption after the first. Were
        // empty parts counted, the limit of 15 would be reached at C7.
        QTest::newRow("at most fifteen, counted after skipping")
            << ";;" + twenty.join(QStringLiteral(";;")) << 15 << twenty.mid(0, 15);
        QTest::newRow("none wanted") << "A;B" << 0 << QStringList{};
    }
    void captionList()
    {
        QFETCH(QString, text);
        QFETCH(int, maxCount);
        QFETCH(QStringList, captions);
        QCOMPARE(CaptionList(text, maxCount), captions);
    }

    // Every reader of the fields takes the same ones: those whose AccountId
    // names the profile, whatever their own Id.
    void fieldsWithoutId_data()
    {
        QTest::addColumn<QString>("reader");
        QTest::addColumn<QStringList>("shown"); // what the reader's result holds
        const QString password = QStringLiteral("s3cret");
        const QString address = QStringLiteral("https://post.example");
        QTest::newRow("editor rows") << "editor" << QStringList{"Password=s3cret", "URL=https://post.example"};
        QTest::newRow("find by caption") << "find caption" << QStringList{"Post"};
        QTest::newRow("find by value") << "find value" << QStringList{"Post"};
        QTest::newRow("copy password") << "copy" << QStringList{password};
        QTest::newRow("open address") << "address" << QStringList{address};
        QTest::newRow("text export") << "text" << QStringList{"Password\ts3cret", "URL\thttps://post.example"};
        QTest::newRow("profile JSON") << "profile json" << QStringList{password, address};
        QTest::newRow("container JSON") << "json" << QStringList{password, address};
        QTest::newRow("CSV") << "csv" << QStringList{password, address};
        QTest::newRow("JSON, imported back") << "json back" << QStringList{"Password=s3cret", "URL=https://post"};
        QTest::newRow("CSV, imported back") << "csv back" << QStringList{"Password=s3cret", "URL=https://post"};
    }
    void fieldsWithoutId()
    {
        QFETCH(QString, reader);
        QFETCH(QStringList, shown);
        const TCont cont = OwnedFieldsWithoutId();
        QString result;
        // Both searches differ in case from the stored text, url against the caption URL and
        // capitals against the password, so a hit needs matching that ignores case. They return
        // the profile's row, hence the expected Post.
        if (reader == u"editor")
            result = FormText(LoadAccountForm(cont, 1));
        else if (reader == u"find caption")
            result = RowNames(FindAccountRows(cont, 0, QStringLiteral("url"), TFindScope::Names));
        else if (reader == u"find value")
            result = RowNames(FindAccountRows(cont, 0, QStringLiteral("S3CRET"), TFindScope::NamesAndValues));
        else if (reader == u"copy") {
            // A null pointer means no such field; QVERIFY then leaves the slot before the pointer
            // is read.
            const TAccountData *field = FieldOfRole(cont, 1, TFieldRole::Password);
            QVERIFY(field);
            result = field->Text;
        } else if (reader == u"address")
            result = AddressOfAccount(cont, 1);
        else if (reader == u"text")
            result = ExportContText(cont, QStringLiteral("Group"), QStringLiteral("Account"));
        else if (reader == u"profile json")
            result = QString::fromUtf8(QJsonDocument(ProfileJson(cont, 1)).toJson());
        else if (reader == u"json")
            result = QString::fromUtf8(QJsonDocument(ContJson(cont)).toJson());
        else if (reader == u"csv")
            result = ContCsv(cont);
        else if (reader == u"json back")
            result = ImportedBack(QJsonDocument(ContJson(cont)).toJson(), TImportFormat::Kestrova);
        else if (reader == u"csv back")
            result = ImportedBack(ContCsv(cont).toUtf8(), TImportFormat::Csv);
        // A reader name without a branch above leaves result empty, so a misspelt table row fails
        // here instead of passing unnoticed.
        for (const QString &part : shown)
            QVERIFY2(result.contains(part), qPrintable(result));
        // The field of the deleted profile belongs to no one.
        QVERIFY2(!result.contains(QStringLiteral("gone")), qPrintable(result));
        QVERIFY2(!result.contains(QStringLiteral("Old")), qPrintable(result));
    }

    // A save of the profile gives its Id-0 fields ids of their own, and its
    // deletion frees them.
    void fieldsWithoutIdSavedAndDeleted()
    {
        TCont cont = OwnedFieldsWithoutId();
        QCOMPARE(SaveAccountForm(TVaultOf(cont), LoadAccountForm(cont, 1)).Status, TAccountSaveStatus::Saved);
        // The largest field id in the fixture is 1, so the three rows of the saved profile are
        // numbered 2, 3 and 4 in order. They stay at positions 0, 1 and 4; the freed entry between
        // them is not filled.
        QCOMPARE(cont.AccountData[1], (TAccountData{3, 1, QStringLiteral("Password"), QStringLiteral("s3cret")}));
        QCOMPARE(cont.AccountData[4].Id, 4);
        QVERIFY(DeleteAccount(TVaultOf(cont), 1));
        // Freed entries stay in the list, so the check is that no owner is 1 any more, not that
        // the list got shorter. The orphan of profile 2 keeps its position.
        for (const TAccountData &data : cont.AccountData)
            QVERIFY(data.AccountId != 1);
        QCOMPARE(cont.AccountData[3].Text, QStringLiteral("gone"));
    }

    void separatorChars()
    {
        // Separators stand both between and after the letters, and stripping removes them in
        // either place. The line break in the last check does not count as a separator.
        const QString dirty = QStringLiteral("a") + SectionSep + QStringLiteral("b") + FieldSep + RecordSep;
        QVERIFY(HasSeparatorChars(dirty));
        QCOMPARE(StripSeparatorChars(dirty), QStringLiteral("ab"));
        QVERIFY(!HasSeparatorChars(QStringLiteral("plain\r\ntext")));
    }
};

// This main creates no application object, so the slots here must not need an event loop or other
// services of QCoreApplication.
QTEST_APPLESS_MAIN(TstRecords)
#include "tst_records.moc"
