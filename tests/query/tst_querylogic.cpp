/*
 * Exercises the query feature's non-window logic with Qt Test: the data dictionary read from the
 * Query table through DataDictionary and FieldList, the ConditionBuilder that turns a user's steps
 * into a Where clause and readable criteria, display-width fitting and the fixed-width TextReport,
 * the twip layout and paper choice of the banded report, and CSV export. Most slots that touch a
 * database build their own TempDatabase, so each starts from the schema's rows and later edits
 * stay local. Data-driven slots come in pairs: the _data function adds columns and rows, and the
 * slot of the same name fetches each row and compares. The helpers in the anonymous namespace feed
 * the builder the way the window does.
 */
#include "ConditionBuilder.h"
#include "CsvExport.h"
#include "DataDictionary.h"
#include "DisplayWidth.h"
#include "FieldList.h"
#include "QueryReport.h"
#include "QueryReportColumns.h"
#include "RecordSet.h"
#include "Schema.h"
#include "TestSupport.h"
#include "TextReport.h"

#include <QBuffer>
#include <QFile>
#include <QTest>

namespace {

// The fields of a table X for the builder: a date D, a number N, a text T and a memo M.
FieldList fieldsOfX()
{
    // Each entry is name, caption, type code and width; the type codes fd, fn, ft and fm are what
    // the builder formats by, so the rows below show dates between # marks, numbers bare and text
    // quoted.
    return FieldList({{QStringLiteral("X.D"), QStringLiteral("日期"), QStringLiteral("fd"), 10},
                      {QStringLiteral("X.N"), QStringLiteral("数量"), QStringLiteral("fn"), 8},
                      {QStringLiteral("X.T"), QStringLiteral("名称"), QStringLiteral("ft"), 12},
                      {QStringLiteral("X.M"), QStringLiteral("说明"), QStringLiteral("fm"), 20}});
}

// Steps as the user takes them: "And", "Or", or "caption operator value" (value to the end).
void compose(ConditionBuilder& builder, const FieldList& fields, const QStringList& steps)
{
    // Steps run in order, so a connective applies to the condition added before it and the one
    // after it.
    for (const QString& step : steps) {
        if (step == QLatin1String("And") || step == QLatin1String("Or")) {
            builder.join(step == QLatin1String("And") ? Connective::And : Connective::Or);
            continue;
        }
        // section splits on single blanks, so the caption and the operator caption must not
        // contain a blank themselves.
        const QString caption = step.section(u' ', 0, 0);
        const QString op = step.section(u' ', 1, 1);
        // section with only a start index returns everything from the third word on, separators
        // included: "名称 等于 a   b " gives the value "a   b ", with its inner and trailing blanks
        // kept.
        const QString value = step.section(u' ', 2);
        // fieldName gives the bare field name without the table part (fieldsOfOneTable shows
        // "Mention" where enName gives "Diary.Date"), which is what the builder puts between
        // brackets.
        builder.add({caption, fields.fieldName(caption), fields.fieldType(caption), op, value});
    }
}

// An unreadable file yields a marker naming its path rather than an empty array, so two missing
// files still differ and the failure message shows which one was absent.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing " + path.toUtf8() + ")");
}

} // namespace

// Qt Test runs each private slot as one test; a slot named with _data supplies the rows for the
// slot without it.
class TestQueryLogic : public QObject {
    Q_OBJECT

private slots:
    // --- the data dictionary ---

    void tablesInStoredOrder()
    {
        TempDatabase db;
        const QVector<DictionaryEntry> tables = DataDictionary::tables(db.db());
        QStringList expected;
        // Only schema tables with a caption are expected, in the schema's order, so tables() must
        // keep the stored order and leave out tables without a caption.
        for (const TableDef& table : schemaTables())
            if (table.caption)
                expected << QString::fromUtf8(table.name);
        QStringList names;
        for (const DictionaryEntry& t : tables)
            names << t.name;
        QCOMPARE(names, expected);
        QCOMPARE(tables.first().caption, QStringLiteral("通讯录"));
    }

    void fieldsOfOneTable()
    {
        TempDatabase db;
        const FieldList diary(DataDictionary::fields(db.db(), QStringLiteral("Diary")));
        QCOMPARE(diary.captions(), (QStringList{"日期", "星期几", "天气", "内容", "备注"}));
        // The caption is matched after trimming, so " 日期 " finds the same entry as "日期".
        QCOMPARE(diary.enName(QStringLiteral(" 日期 ")), QStringLiteral("Diary.Date"));
        QCOMPARE(diary.fieldName(QStringLiteral("内容")), QStringLiteral("Mention"));
        QCOMPARE(diary.fieldType(QStringLiteral("日期")), QStringLiteral("fd"));
        QCOMPARE(diary.fieldType(QStringLiteral("内容")), QStringLiteral("fm"));
        QCOMPARE(diary.fieldWidth(QStringLiteral("日期")), 10);
        // A caption not in the list.
        QCOMPARE(diary.enName(QStringLiteral("金额")), QString());
        QCOMPARE(diary.fieldType(QStringLiteral("金额")), QString());
        QCOMPARE(diary.fieldWidth(QStringLiteral("金额")), 0);
    }

    // "Stock" is a prefix of "StockInf"; the fields of Stock must be matched on the name followed
    // by a dot, or they would take StockInf's rows as well.
    void stockDoesNotTakeTheRowsOfStockInf()
    {
        TempDatabase db;
        const QVector<DictionaryEntry> stock = DataDictionary::fields(db.db(), QStringLiteral("Stock"));
        QVERIFY(!stock.isEmpty());
        for (const DictionaryEntry& field : stock)
            QVERIFY2(field.name.startsWith(QLatin1String("Stock.")), qPrintable(field.name));
        const QVector<DictionaryEntry> notes = DataDictionary::fields(db.db(), QStringLiteral("StockInf"));
        QVERIFY(!notes.isEmpty());
        for (const DictionaryEntry& field : notes)
            QVERIFY2(field.name.startsWith(QLatin1String("StockInf.")), qPrintable(field.name));
        // The count is taken from the database directly, so no Stock field may be dropped either.
        QCOMPARE(stock.size(), db.scalar("SELECT count(*) FROM Query WHERE teName LIKE 'Stock.%'").toInt());
    }

    void trimmingRulesAndTypeCodes()
    {
        TempDatabase db;
        // Emptying Query first means the two tables and four fields inserted below are the only
        // dictionary rows.
        db.exec("DELETE FROM Query");
        // Blanks around the name, the caption and the type code are all trimmed: this row still
        // counts as table Zoo with caption 动物园.
        db.exec("INSERT INTO Query VALUES (' Zoo ', ' 动物园 ', ' t ', 0)");
        db.exec("INSERT INTO Query VALUES ('Zoo.Day', ' 日子 ', 'fd ', 10)");
        // The row typed fx is kept as a field of Zoo while the row typed x is not, as the captions
        // checked below show.
        db.exec("INSERT INTO Query VALUES ('Zoo.Odd', '怪', 'fx', 3)");
        db.exec("INSERT INTO Query VALUES ('Zoo.Not', '非', 'x', 3)");
        db.exec("INSERT INTO Query VALUES ('Empty', '空表', 't', 0)");
        const QVector<DictionaryEntry> tables = DataDictionary::tables(db.db());
        // Zoo and Empty are the two tables; a table with no field rows is still listed.
        QCOMPARE(tables.size(), 2);
        QCOMPARE(tables.at(0).name, QStringLiteral("Zoo"));
        QCOMPARE(tables.at(0).caption, QStringLiteral("动物园"));
        // A table whose name had blanks around it is still found by its name ("Zoo.").
        const FieldList zoo(DataDictionary::fields(db.db(), QStringLiteral("Zoo")));
        QCOMPARE(zoo.captions(), (QStringList{"日子", "怪"}));
        QCOMPARE(zoo.fieldType(QStringLiteral("日子")), QStringLiteral("fd"));
        QVERIFY(DataDictionary::fields(db.db(), QStringLiteral("Empty")).isEmpty());
        // captionOf trims the full name too, and gives an empty string for a name not in the
        // dictionary.
        QCOMPARE(DataDictionary::captionOf(db.db(), QStringLiteral(" Zoo.Day ")), QStringLiteral("日子"));
        QCOMPARE(DataDictionary::captionOf(db.db(), QStringLiteral("Zoo.None")), QString());
    }

    // Only names the file has go into a statement: a dictionary edited by hand cannot run a
    // subquery through a field name.
    void onlyTheFilesNamesAreUsed()
    {
        TempDatabase db;
        // Only the first and the last entry name real columns of Friend; the others are a subquery
        // in place of a field name, a column that does not exist and a field of another table.
        const QVector<DictionaryEntry> fields = {
            {"Friend.Name", "姓名", "ft", 8},    {"Friend.(select txt from Unknown)", "口令", "ft", 8},
            {"Friend.Nope", "没有", "ft", 8},    {"Diary.Date", "日期", "fd", 10},
            {"Friend.mobile", "手机", "ft", 12},
        };
        QStringList usable;
        for (const DictionaryEntry& entry : DataDictionary::usableFields(db.db(), "Friend", fields))
            usable << entry.name + "=" + entry.caption;
        // Column names are matched regardless of case, and the kept entry takes the database's
        // spelling: "Friend.mobile" comes back as "Friend.Mobile".
        QCOMPARE(usable, (QStringList{"Friend.Name=姓名", "Friend.Mobile=手机"}));
        const QVector<DictionaryEntry> tables = {{"Friend", "通讯录", "t", 0},
                                                 {"Friend where 1=0 union select txt from Unknown", "口令", "t", 0},
                                                 {"Gone", "没有", "t", 0},
                                                 {"diary", "记事本", "t", 0}};
        usable.clear();
        for (const DictionaryEntry& entry : DataDictionary::usableTables(db.db(), tables))
            usable << entry.name;
        // Tables, unlike fields, keep the spelling given ("diary"); a table the database does not
        // have, or a name with SQL around it, is dropped.
        QCOMPARE(usable, (QStringList{"Friend", "diary"}));
        // Gone has no columns in the test database, which is why it is dropped above.
        QCOMPARE(db.db().columnNames("Gone"), QStringList());
    }

    void noTablesNoRows()
    {
        TempDatabase db;
        // With the dictionary emptied there are no tables at all, rather than an error.
        db.exec("DELETE FROM Query");
        QVERIFY(DataDictionary::tables(db.db()).isEmpty());
    }

    // --- the condition builder ---

    void querySql_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QString>("order");
        QTest::addColumn<bool>("descending");
        QTest::addColumn<QString>("sql");
        // Every expected statement starts with this head; a Where part, when present, begins with
        // a blank so it can be appended as is.
        const QString head = QStringLiteral("Select [D],[N] From [X]");
        // No steps give an empty Where part and no order field gives no Order By.
        QTest::newRow("no condition, no order") << QStringList{} << QString() << false << head;
        // And closes one parenthesised group and opens the next; each condition ends with a blank
        // before its closing bracket.
        QTest::newRow("worked example, And")
            << QStringList{"日期 大于或等于 2003-01-01", "And", "数量 大于 100"} << QString() << false
            << head + " Where ([D] >= #2003-01-01# ) And ([N] > 100 )";
        // Or stays inside the current group, joined by "  Or " because the condition before it
        // already ends in a blank.
        QTest::newRow("worked example, Or")
            << QStringList{"日期 大于或等于 2003-01-01", "Or", "数量 大于 100"} << QString() << false
            << head + " Where ([D] >= #2003-01-01#  Or [N] > 100 )";
        QTest::newRow("a Or b And c") << QStringList{"数量 等于 1", "Or", "数量 等于 2", "And", "名称 不等于 x"}
                                      << QString() << false << head + " Where ([N] = 1  Or [N] = 2 ) And ([T] <> 'x' )";
        // Worked example: a And b Or c And d becomes (a) And (b Or c) And (d), so Or binds tighter
        // than And in the statement built.
        QTest::newRow("a And b Or c And d")
            << QStringList{"数量 小于 1", "And", "数量 大于 2", "Or", "数量 小于或等于 3", "And", "数量 等于 4"}
            << QString() << false << head + " Where ([N] < 1 ) And ([N] > 2  Or [N] <= 3 ) And ([N] = 4 )";
        // The value is one quoted literal, so an "and" typed inside it cannot act as a connective.
        QTest::newRow("and inside a value stays text") << QStringList{"名称 等于 bread and butter"} << QString()
                                                       << false << head + " Where ([T] = 'bread and butter' )";
        QTest::newRow("AND in capitals too")
            << QStringList{"名称 等于 x AND y"} << QString() << false << head + " Where ([T] = 'x AND y' )";
        // A single quote in text is doubled; a double quote needs no change inside single quotes.
        QTest::newRow("a quote is escaped")
            << QStringList{"名称 等于 O'Brien"} << QString() << false << head + " Where ([T] = 'O''Brien' )";
        QTest::newRow("a double quote stays") << QStringList{"名称 等于 say \"hi there\""} << QString() << false
                                              << head + " Where ([T] = 'say \"hi there\"' )";
        QTest::newRow("several blanks kept")
            << QStringList{"名称 等于 a   b "} << QString() << false << head + " Where ([T] = 'a   b ' )";
        QTest::newRow("containing") << QStringList{"名称 包含 王"} << QString() << false
                                    << head + " Where ([T]  Like  '%王%' )";
        // Containing wraps the value in %…%; a typed % or _ is prefixed by a backslash and ESCAPE
        // '\' is added, while a value without them gets no ESCAPE clause, as the row above shows.
        QTest::newRow("containing % and _ literally") << QStringList{"说明 包含 50%_off"} << QString() << false
                                                      << head + " Where ([M]  Like  '%50\\%\\_off%' ESCAPE '\\' )";
        QTest::newRow("containing a quote")
            << QStringList{"说明 包含 it's"} << QString() << false << head + " Where ([M]  Like  '%it''s%' )";
        // Dates go between # marks as typed; 2003-1-5 is not padded to 2003-01-05.
        QTest::newRow("a date as typed") << QStringList{"日期 等于 2003-1-5"} << QString() << false
                                         << head + " Where ([D] = #2003-1-5# )";
        QTest::newRow("a number with decimals")
            << QStringList{"数量 小于 12.5"} << QString() << false << head + " Where ([N] < 12.5 )";
        QTest::newRow("order ascending") << QStringList{} << QStringLiteral("N") << false << head + " Order By [N]";
        // Descending adds " Desc " with a trailing blank after the order field.
        QTest::newRow("order descending") << QStringList{"数量 大于 1"} << QStringLiteral("D") << true
                                          << head + " Where ([N] > 1 ) Order By [D] Desc ";
    }

    // A text field is ordered by its pinyin; others as they are.
    void textOrdersByPinyin()
    {
        // The last argument marks the order field as text, which adds Collate PINYIN to the Order
        // By.
        QCOMPARE(ConditionBuilder::selectSql("PCode", {"Prov"}, QString(), "Prov", false, true),
                 QStringLiteral("Select [Prov] From [PCode] Order By [Prov] Collate PINYIN"));
        QCOMPARE(ConditionBuilder::selectSql("PCode", {"Prov"}, QString(), "Prov", true, true),
                 QStringLiteral("Select [Prov] From [PCode] Order By [Prov] Collate PINYIN Desc "));
        TempDatabase db;
        // The names are inserted out of pinyin order, so the read-back order can only come from
        // the collation.
        for (const char* place : {"内蒙古", "北京", "台湾", "澳门"})
            db.exec("INSERT INTO PCode (Prov) VALUES (?)", {QString::fromUtf8(place)});
        RecordSet rows(db.db());
        QVERIFY(rows.open(ConditionBuilder::selectSql("PCode", {"Prov"}, QString(), "Prov", false, true)));
        QStringList shown;
        for (int i = 0; i < rows.recordCount(); ++i)
            shown << rows.valueAt(i, 0).toString();
        // By pinyin: 澳门 (ao) before 北京 (bei) before 内蒙古 (nei) before 台湾 (tai).
        QCOMPARE(shown, (QStringList{"澳门", "北京", "内蒙古", "台湾"}));
    }

    void querySql()
    {
        QFETCH(QStringList, steps);
        QFETCH(QString, order);
        QFETCH(bool, descending);
        QFETCH(QString, sql);
        ConditionBuilder builder;
        // The rows for this slot come from querySql_data; fieldsOfX supplies the names and type
        // codes the captions refer to.
        compose(builder, fieldsOfX(), steps);
        QCOMPARE(ConditionBuilder::selectSql(QStringLiteral("X"), {"D", "N"}, builder.wherePart(), order, descending),
                 sql);
    }

    void criteriaForTheUser()
    {
        ConditionBuilder builder;
        compose(builder, fieldsOfX(), {"日期 大于或等于 2003-01-01", "And", "数量 大于 100", "Or", "名称 包含 王"});
        // Lines are joined by CR LF; And shows as "并且 " at the start of a line and Or as " 或者 "
        // with a leading blank; dates and text are quoted, numbers are not.
        QCOMPARE(builder.criteriaText(),
                 QStringLiteral("日期 大于或等于 '2003-01-01'\r\n并且 数量 大于 100\r\n 或者 名称 包含 '王'"));
        // clear empties the conditions, the criteria text and the Where part together.
        builder.clear();
        QVERIFY(builder.isEmpty());
        QCOMPARE(builder.criteriaText(), QString());
        QCOMPARE(builder.wherePart(), QString());
        // A connective needs a condition before it.
        QVERIFY(!builder.join(Connective::And));
    }

    void operators()
    {
        // Seven operator captions in this order; the builder window's operator list is expected to
        // have the same count.
        QCOMPARE(ConditionBuilder::operatorItems(),
                 (QStringList{"等于", "不等于", "大于", "大于或等于", "小于", "小于或等于", "包含"}));
        QCOMPARE(ConditionBuilder::sqlOperator(QStringLiteral("小于或等于")), QStringLiteral("<="));
        QCOMPARE(ConditionBuilder::sqlOperator(QStringLiteral("包含")), QStringLiteral("Like"));
        // A caption not in the list maps to an empty string.
        QCOMPARE(ConditionBuilder::sqlOperator(QStringLiteral("约等于")), QString());
    }

    void checks_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("type");
        QTest::addColumn<int>("problem");
        using P = ConditionBuilder::Problem;
        // Both the caption and the value are empty here, yet the result is NoValue: the value is
        // checked before the field.
        QTest::newRow("no value first") << ""
                                        << "  "
                                        << "fd" << int(P::NoValue);
        QTest::newRow("no field") << " "
                                  << "1"
                                  << "fn" << int(P::NoField);
        // February 30 does not exist, so the date is rejected though its form is right.
        QTest::newRow("bad date") << "日期"
                                  << "2003-02-30"
                                  << "fd" << int(P::BadDate);
        // Blanks around a date are trimmed before it is checked.
        QTest::newRow("good date with blanks") << "日期"
                                               << " 2003-2-28 "
                                               << "fd" << int(P::None);
        // fi, fn and fc are checked as numbers; ft takes any value and an empty type code has no
        // check.
        QTest::newRow("not a number") << "数量"
                                      << "1.2.3"
                                      << "fi" << int(P::NotNumber);
        QTest::newRow("currency") << "数量"
                                  << "12.50"
                                  << "fc" << int(P::None);
        QTest::newRow("text takes anything") << "名称"
                                             << "1.2.3"
                                             << "ft" << int(P::None);
        QTest::newRow("unknown type no check") << "怪"
                                               << "abc"
                                               << "" << int(P::None);
        // inf, nan, 1e999 (beyond the range of a double) and hex are all refused, while a sign and
        // a signed exponent are accepted.
        QTest::newRow("infinity") << "数量"
                                  << "inf"
                                  << "fn" << int(P::NotNumber);
        QTest::newRow("nan") << "数量"
                             << "nan"
                             << "fc" << int(P::NotNumber);
        QTest::newRow("beyond a double") << "数量"
                                         << "1e999"
                                         << "fi" << int(P::NotNumber);
        QTest::newRow("hex") << "数量"
                             << "0x10"
                             << "fi" << int(P::NotNumber);
        QTest::newRow("signed exponent") << "数量"
                                         << "-1.5e3"
                                         << "fn" << int(P::None);
        // A NUL inside a text value is refused as a control character before any quoting is done.
        QTest::newRow("NUL in text") << "名称" << QStringLiteral("ab") + QChar(0) + QStringLiteral("' or 1=1") << "ft"
                                     << int(P::ControlCharacter);
        // 255 characters are accepted; 17000 three-byte characters, about 51000 bytes in UTF-8,
        // are too long.
        QTest::newRow("longest value") << "名称" << QString(255, u'长') << "ft" << int(P::None);
        QTest::newRow("50 kB containing") << "名称" << QString(17000, u'长') << "ft" << int(P::TooLong);
    }

    void checks()
    {
        QFETCH(QString, caption);
        QFETCH(QString, value);
        QFETCH(QString, type);
        QFETCH(int, problem);
        // ConditionBuilder::check takes the caption, the value and the type code.
        QCOMPARE(int(ConditionBuilder::check(caption, value, type)), problem);
    }

    // The where part finds what the user typed, on the database.
    void conditionsFindTheValuesTyped_data()
    {
        QTest::addColumn<QString>("op");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QStringList>("names");
        // These rows run the built statement on a real database, so they prove that the quoting
        // and escaping match what the engine reads.
        QTest::newRow("and inside") << "等于"
                                    << "bread and butter" << QStringList{"bread and butter"};
        QTest::newRow("quote") << "等于"
                               << "O'Brien" << QStringList{"O'Brien"};
        // "0%" finds only "50%": the % is taken literally, so "500" does not match.
        QTest::newRow("percent literal") << "包含"
                                         << "0%" << QStringList{"50%"};
        // An escaped _ matches only an underscore, so "axb" is not found.
        QTest::newRow("underscore literal") << "包含"
                                            << "a_b" << QStringList{"a_b"};
        // A backslash is the escape character itself, so it has to be escaped to be found
        // literally.
        QTest::newRow("backslash literal") << "包含"
                                           << "\\" << QStringList{"c\\d"};
        // Without special characters, containing "50" matches both names that hold it.
        QTest::newRow("plain containing") << "包含"
                                          << "50" << QStringList{"50%", "500"};
    }

    void conditionsFindTheValuesTyped()
    {
        QFETCH(QString, op);
        QFETCH(QString, value);
        QFETCH(QStringList, names);
        TempDatabase db;
        // Bound parameters keep the inserted names exactly as written, so only the statement under
        // test does any quoting.
        for (const char* name : {"O'Brien", "50%", "500", "bread and butter", "bread", "a_b", "axb", "c\\d"})
            db.exec("INSERT INTO Friend (Name) VALUES (?)", {QString::fromUtf8(name)});
        const FieldList fields(DataDictionary::fields(db.db(), QStringLiteral("Friend")));
        ConditionBuilder builder;
        builder.add({QStringLiteral("姓名"), fields.fieldName(QStringLiteral("姓名")),
                     fields.fieldType(QStringLiteral("姓名")), op, value});
        RecordSet rows(db.db());
        // Ordering by Name fixes the order of the found rows, so the expected lists can be
        // compared as lists.
        QVERIFY2(rows.open(ConditionBuilder::selectSql(QStringLiteral("Friend"), {"Name"}, builder.wherePart(),
                                                       QStringLiteral("Name"), false)),
                 qPrintable(rows.lastError()));
        QStringList found;
        for (int i = 0; i < rows.recordCount(); ++i)
            found << rows.valueAt(i, 0).toString();
        QCOMPARE(found, names);
    }

    // --- the text file ---

    void displayWidths_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("width");
        // Latin letters count one column each; CJK ideographs and fullwidth forms count two.
        QTest::newRow("latin") << "Beijing" << 7;
        QTest::newRow("chinese") << "北京" << 4;
        QTest::newRow("fullwidth punctuation") << "，：（）" << 8;
        QTest::newRow("fullwidth latin") << "ＡＢ" << 4;
        // Halfwidth katakana count one column each.
        QTest::newRow("halfwidth katakana") << "ｱｲ" << 2;
        QTest::newRow("mixed") << "a北b" << 4;
        // U+20000 is one character stored as a surrogate pair: it counts two columns, not one per
        // half, and x adds one.
        QTest::newRow("supplementary ideograph") << QString::fromUcs4(U"\U00020000x") << 3;
        // A combining mark adds no width, so e with an acute accent is one column.
        QTest::newRow("combining mark") << QString::fromUtf8("e\u0301") << 1;
    }

    void displayWidths()
    {
        QFETCH(QString, text);
        QFETCH(int, width);
        QCOMPARE(DisplayWidth::of(text), width);
    }

    void fitNeverCutsACharacterInHalf_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("columns");
        QTest::addColumn<QString>("fitted");
        // Short text is padded with blanks; long Latin text is cut at the column count.
        QTest::newRow("pad") << "ab" << 4 << "ab  ";
        QTest::newRow("cut latin") << "abcdef" << 4 << "abcd";
        QTest::newRow("cut between") << "北京市" << 4 << "北京";
        // 北京 fills 4 of 5 columns and 市 would need 2 more, so the last column becomes a blank
        // instead of half a character.
        QTest::newRow("half a character becomes a blank") << "北京市" << 5 << "北京 ";
        QTest::newRow("mixed") << "a北京" << 4 << "a北 ";
        // The second ideograph would end at column 4 of 3, so only the first one is kept and a
        // blank fills column 3.
        QTest::newRow("surrogate pair kept whole")
            << QString::fromUcs4(U"\U00020000\U00020001") << 3 << QString::fromUcs4(U"\U00020000 ");
    }

    void fitNeverCutsACharacterInHalf()
    {
        QFETCH(QString, text);
        QFETCH(int, columns);
        QFETCH(QString, fitted);
        QCOMPARE(DisplayWidth::fit(text, columns), fitted);
        // The fitted text always takes exactly the asked number of columns.
        QCOMPARE(DisplayWidth::of(DisplayWidth::fit(text, columns)), columns);
    }

    void headerLines_data()
    {
        QTest::addColumn<QStringList>("captions");
        QTest::addColumn<QVector<int>>("widths");
        QTest::addColumn<QString>("header");
        // Each caption is trimmed, padded to its width and followed by one blank: "姓名" (4) + 2 + 1
        // blanks, then "ID" + 2 + 1.
        QTest::newRow("padded") << QStringList{"姓名", " ID "} << QVector<int>{6, 4} << "姓名   ID   ";
        // A caption wider than its column is kept whole rather than cut, and the next column
        // follows after one blank.
        QTest::newRow("longer caption whole")
            << QStringList{"电子邮件地址", "QQ"} << QVector<int>{4, 3} << "电子邮件地址 QQ  ";
    }

    void headerLines()
    {
        QFETCH(QStringList, captions);
        QFETCH(QVector<int>, widths);
        QFETCH(QString, header);
        QCOMPARE(TextReport(QString(), captions, widths).headerLine(), header);
    }

    void textFile_data()
    {
        QTest::addColumn<bool>("withRows");
        QTest::addColumn<QString>("expected");
        QTest::newRow("mixed Chinese and Latin, cut values") << true << "mixed.prt";
        QTest::newRow("empty result") << false << "empty.prt";
    }

    void textFile()
    {
        QFETCH(bool, withRows);
        QFETCH(QString, expected);
        TempDatabase db;
        // The rows cover leading blanks, values wider than their columns, a NULL and a line break
        // within a value.
        db.exec("CREATE TABLE Sample (a TEXT, b TEXT, c TEXT)");
        if (withRows) {
            db.exec("INSERT INTO Sample VALUES ('王小明', 'Beijing', 'ok')");
            db.exec("INSERT INTO Sample VALUES ('  Li Lei', '上海', '很长的备注内容')");
            db.exec("INSERT INTO Sample VALUES ('王小明明', NULL, 'x\ny')");
        }
        RecordSet rows(db.db());
        QVERIFY(rows.open(QStringLiteral("select a,b,c from Sample")));
        // The title has blanks around it, and the widths 6, 4 and 8 are narrower than some values.
        const TextReport report(QStringLiteral(" 通讯录 "), {"姓名", "城市", "备注"}, {6, 4, 8});
        const QString path = db.folder() + QStringLiteral("/TmpFile.prt");
        // A fixed print date keeps the written file equal to the stored expected file byte for
        // byte.
        QVERIFY(report.writeFile(path, rows, QDate(2003, 1, 5)));
        QCOMPARE(readAll(path), readAll(QStringLiteral(QB_QUERY_DATA "/") + expected));
        // The written file must be readable and writable by its owner only.
        QCOMPARE(unixMode(path), 0600);
    }

    // --- the banded report's columns ---

    void reportColumns_data()
    {
        QTest::addColumn<int>("columns");
        QTest::addColumn<int>("boxWidth");
        QTest::addColumn<int>("lastLeft");
        QTest::addColumn<int>("reportWidth");
        // 567 twips to the centimetre: 3.9 cm is 2211.3, 2.0 cm 1134, 1.3 cm 737.1.
        QTest::newRow("5 columns") << 5 << 2211 << 8845 << 11055;
        // Lefts agree with the unrounded width: 5 × 2211.3 = 11056.5 gives 11057, while the report
        // width is 6 × 2211 = 13266.
        QTest::newRow("6 columns") << 6 << 2211 << 11057 << 13266;
        QTest::newRow("7 columns") << 7 << 1134 << 6804 << 7938;
        QTest::newRow("12 columns") << 12 << 1134 << 12474 << 13608;
        // 12 × 737.1 = 8845.2 gives the last left 8845; the width is 13 × 737 = 9581.
        QTest::newRow("13 columns") << 13 << 737 << 8845 << 9581;
    }

    void reportColumns()
    {
        QFETCH(int, columns);
        QFETCH(int, boxWidth);
        QFETCH(int, lastLeft);
        QFETCH(int, reportWidth);
        const QueryReportColumns layout(columns);
        QCOMPARE(layout.columnWidth(), boxWidth);
        QCOMPARE(layout.columnLeft(columns - 1), lastLeft);
        QCOMPARE(layout.reportWidth(), reportWidth);
    }

    void paperWidth_data()
    {
        QTest::addColumn<int>("columns");
        QTest::addColumn<int>("paper");
        QTest::addColumn<bool>("fits");
        // Paper widths in twips: A4 upright and across.
        const int a4 = 11906, a4Landscape = 16838;
        QTest::newRow("4 columns on A4") << 4 << a4 << true;
        // The rows agree with report width plus two 1440-twip margins within the paper: 6 columns
        // need 13266 + 2880 = 16146, over A4's 11906.
        QTest::newRow("6 columns on A4") << 6 << a4 << false;
        QTest::newRow("6 columns on A4 landscape") << 6 << a4Landscape << true;
        QTest::newRow("7 columns on A4") << 7 << a4 << true;
        // 13 columns need 9581 + 2880 = 12461, more than A4 upright, though their boxes are
        // narrower.
        QTest::newRow("13 columns on A4") << 13 << a4 << false;
        QTest::newRow("13 columns on A4 landscape") << 13 << a4Landscape << true;
        QTest::newRow("22 columns on wide paper") << 22 << 30000 << true;
        // 23 columns are refused whatever the paper.
        QTest::newRow("23 columns never") << 23 << 100000 << false;
    }

    void paperWidth()
    {
        QFETCH(int, columns);
        QFETCH(int, paper);
        QFETCH(bool, fits);
        QCOMPARE(QueryReportColumns(columns).fits(paper), fits);
    }

    void paperChosen_data()
    {
        QTest::addColumn<int>("columns");
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("orientation");
        QTest::newRow("4 on A4 upright") << 4 << int(QPageSize::A4) << int(QPageLayout::Portrait);
        QTest::newRow("6 on A4 across") << 6 << int(QPageSize::A4) << int(QPageLayout::Landscape);
        QTest::newRow("12 on A4 across") << 12 << int(QPageSize::A4) << int(QPageLayout::Landscape);
        QTest::newRow("13 on A4 across") << 13 << int(QPageSize::A4) << int(QPageLayout::Landscape);
        // 22 columns need 22 × 737 + 2880 = 19094 twips, wider than A4 across, so A3 across is
        // chosen.
        QTest::newRow("22 on A3 across") << 22 << int(QPageSize::A3) << int(QPageLayout::Landscape);
        // paper() gives nothing for 23 columns; -1 in both columns stands for that.
        QTest::newRow("23 on none") << 23 << -1 << -1;
    }

    void paperChosen()
    {
        QFETCH(int, columns);
        QFETCH(int, size);
        QFETCH(int, orientation);
        const auto paper = QueryReportColumns(columns).paper();
        QCOMPARE(paper ? int(paper->size) : -1, size);
        QCOMPARE(paper ? int(paper->orientation) : -1, orientation);
    }

    void reportAsData()
    {
        // The last argument asks for table lines, which become borders on the detail boxes.
        const ReportLayout report =
            QueryReport::layout(QStringLiteral("通讯录"), QStringLiteral("Select Name,Sex From Friend"),
                                {"Name", "Sex"}, {"姓名", "性别"}, true);
        QCOMPARE(report.name(), QStringLiteral("Rpt"));
        QCOMPARE(report.caption(), QStringLiteral("任意数据报表"));
        QCOMPARE(report.title(), QStringLiteral("通讯录"));
        QCOMPARE(report.source(), QStringLiteral("Select Name,Sex From Friend"));
        // Two columns of 2211 twips each, the box width for up to 6 columns.
        QCOMPARE(report.width(), 2 * 2211);
        // 1440 twips, one inch, on every side.
        QCOMPARE(report.marginsTwips(), QMarginsF(1440, 1440, 1440, 1440));
        QStringList heads;
        for (const ReportItem& item : report.section(ReportLayout::Band::PageHeader).items())
            if (item.kind == ReportItem::Kind::Label)
                heads << QStringLiteral("%1@%2").arg(item.text).arg(item.left);
        // Page header labels carry the captions at each column's left.
        QCOMPARE(heads, (QStringList{"姓名@0", "性别@2211"}));
        QStringList boxes;
        for (const ReportItem& item : report.section(ReportLayout::Band::Detail).items())
            boxes << QStringLiteral("%1@%2+%3%4")
                         .arg(item.text)
                         .arg(item.left)
                         .arg(item.width)
                         .arg(item.border ? "|" : "");
        // Detail boxes carry the field names, not the captions, each with its left, width and
        // border.
        QCOMPARE(boxes, (QStringList{"Name@0+2211|", "Sex@2211+2211|"}));
        // An empty title and source are allowed; with false the detail boxes have no border.
        const ReportLayout plain = QueryReport::layout(QString(), QString(), {"Name"}, {"姓名"}, false);
        QVERIFY(!plain.section(ReportLayout::Band::Detail).items().first().border);
        QStringList texts;
        for (auto band :
             {ReportLayout::Band::ReportHeader, ReportLayout::Band::PageFooter, ReportLayout::Band::ReportFooter})
            for (const ReportItem& item : plain.section(band).items())
                if (item.kind == ReportItem::Kind::Label)
                    texts << item.text;
        // The report header, page footer and report footer labels keep their % codes as written in
        // the layout.
        QCOMPARE(texts, (QStringList{"%i", "第%p页，共%P页 ", "打印日期： %D"}));
    }

    // --- CSV ---

    void csvQuoting()
    {
        // A value with a comma, a double quote or a line break is quoted, its quotes doubled and
        // its line break kept inside the quotes; an empty value stays empty and each record ends
        // with CR LF.
        QCOMPARE(CsvExport::record({"plain", "a,b", "say \"hi\"", "two\nlines", ""}),
                 QStringLiteral("plain,\"a,b\",\"say \"\"hi\"\"\",\"two\nlines\",\r\n"));
    }

    void csvFile()
    {
        TempDatabase db;
        db.exec("CREATE TABLE Sample (a TEXT, b REAL)");
        db.exec("INSERT INTO Sample VALUES ('王,小明', 12.5)");
        db.exec("INSERT INTO Sample VALUES (NULL, 3)");
        RecordSet rows(db.db());
        QVERIFY(rows.open(QStringLiteral("select a,b from Sample")));
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        QVERIFY(CsvExport({"姓名", "金额"}).write(buffer, rows));
        // The file starts with the UTF-8 byte order mark; a NULL is written as an empty field and
        // the real 3 as "3".
        QCOMPARE(buffer.data(),
                 QByteArray("\xEF\xBB\xBF") + QStringLiteral("姓名,金额\r\n\"王,小明\",12.5\r\n,3\r\n").toUtf8());
    }

    // Text a spreadsheet would run as a formula gets a quote before it; numbers and dates do not.
    void csvGuardsFormulas()
    {
        TempDatabase db;
        db.exec("CREATE TABLE Sample (t TEXT, n REAL, d DATE TEXT)");
        // This value is quoted because it holds a comma and double quotes, and the apostrophe goes
        // inside those quotes.
        db.exec("INSERT INTO Sample VALUES ('=HYPERLINK(\"http://x\",\"点我\")', -12.5, '2003-01-05')");
        db.exec("INSERT INTO Sample VALUES ('+86 10 6234', 0, NULL)");
        db.exec("INSERT INTO Sample VALUES ('-', NULL, NULL)");
        db.exec("INSERT INTO Sample VALUES ('@SUM(A1)', NULL, NULL)");
        // Only a first character of =, +, - or @ counts; an = later in the text needs no guard.
        db.exec("INSERT INTO Sample VALUES ('a=b', NULL, NULL)");
        RecordSet rows(db.db());
        QVERIFY(rows.open(QStringLiteral("select t,n,d from Sample")));
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        QVERIFY(CsvExport({"文", "数", "日"}).write(buffer, rows));
        // mid(3) skips the three-byte byte order mark; the last piece is empty because the file
        // ends with CR LF.
        QCOMPARE(QString::fromUtf8(buffer.data().mid(3)).split(QStringLiteral("\r\n")),
                 (QStringList{"文,数,日", "\"'=HYPERLINK(\"\"http://x\"\",\"\"点我\"\")\",-12.5,2003-01-05",
                              "'+86 10 6234,0,", "'-,,", "'@SUM(A1),,", "a=b,,", ""}));
    }

    // Escape, bell and delete in a value would drive the terminal that shows the text file.
    void textFileWritesControlCharactersAsBlanks()
    {
        // Escape, bell, delete and tab each become a single blank, while the printable "[2J" after
        // the escape stays.
        QCOMPARE(TextReport::valueText(QString("a\x1b[2Jb\x07"
                                               "c") +
                                       QChar(0x7f) + "d\te"),
                 QStringLiteral("a [2Jb c d e"));
    }
};

// QTEST_MAIN builds the application object the tests need and runs every private slot in order.
QTEST_MAIN(TestQueryLogic)
#include "tst_querylogic.moc"
