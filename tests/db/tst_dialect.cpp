/*
 * Runs the SQL texts the windows use, with #-delimited dates, + for joining text, and mid, left
 * and format, through RecordSet on a small ledger. It also tests the helpers that parse and escape
 * query text. parseSimpleSelect, withoutLiterals and parseCriteria are checked on their own, row
 * by row. The query cases share six Curency rows that initTestCase inserts once, so their expected
 * values depend on those rows. run turns a result into one string per row, so a failed query
 * appears in the comparison as its error text.
 */
#include "FindCriteria.h"
#include "RecordSet.h"
#include "SimpleSelect.h"
#include "SqlDialect.h"
#include "TestSupport.h"
#include "VbFormat.h"

#include <QTest>

// SQL texts as the windows write them, run on a small ledger.
class TestDialect : public QObject {
    Q_OBJECT
    std::unique_ptr<TempDatabase> m_db;

    // Each row becomes its cells in plainText joined with '|', e.g. 2003-01-05|100. A failed open
    // returns a single line starting with 'ERROR: ', so QCOMPARE prints the error instead of an
    // empty list.
    QStringList run(const QString& sql)
    {
        RecordSet rs(m_db->db());
        if (!rs.open(sql))
            return {QStringLiteral("ERROR: ") + rs.lastError()};
        QStringList rows;
        for (int r = 0; r < rs.recordCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < rs.fieldCount(); ++c)
                cells << plainText(rs.valueAt(r, c));
            rows << cells.join(u'|');
        }
        return rows;
    }

private slots:
    // Which statements are rows of one table that can be written back, and their parts.
    void simpleSelect_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("parts"); // table|columns|clauses, or "-" when not simple
        // The expected string joins table, column list and clauses with '|'. The clauses keep the
        // leading space from the original text, and empty parts leave bars side by side.
        QTest::newRow("star") << "select * from Curency"
                              << "Curency||";
        QTest::newRow("brackets, where, order") << "Select * From [Friend] Where Sex = '男' Order By No"
                                                << "Friend|| Where Sex = '男' Order By No";
        // Brackets and a qualifier such as f. are dropped from column names.
        QTest::newRow("column list") << "select No, [Name], f.Sex from Friend"
                                     << "Friend|No,Name,Sex|";
        QTest::newRow("semicolon") << "select * from Bill ;"
                                   << "Bill||";
        // Keywords inside a quoted value must not make the statement look grouped.
        QTest::newRow("words in a value") << "select * from Bill where Memo = 'group by x'"
                                          << "Bill|| where Memo = 'group by x'";
        // Grouping, computed columns, joins, sub-selects and statements that are not selects
        // cannot be mapped back to rows of one table, so parseSimpleSelect gives no result for
        // them.
        QTest::newRow("grouped") << "select Class, sum(Fee) from Curency group by Class"
                                 << "-";
        QTest::newRow("computed column") << "select Name || '!' from Friend"
                                         << "-";
        QTest::newRow("join") << "select * from Friend join Bill"
                              << "-";
        QTest::newRow("sub-select") << "select * from Bill where No in (select No from Friend)"
                                    << "-";
        QTest::newRow("not a select") << "delete from Bill"
                                      << "-";
    }
    void simpleSelect()
    {
        QFETCH(QString, sql);
        QFETCH(QString, parts);
        const auto simple = parseSimpleSelect(sql);
        const QString got = simple ? QStringList{simple->table, simple->columns.join(u','), simple->clauses}.join(u'|')
                                   : QStringLiteral("-");
        QCOMPARE(got, parts);
    }

    void withoutLiterals_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("blanked");
        // Every character inside quotes becomes a space and the quotes stay, so the result keeps
        // the original length and a keyword found in it sits at the same offset in the original.
        QTest::newRow("none") << "a = 1 order by b"
                              << "a = 1 order by b";
        QTest::newRow("single quotes") << "a = 'x order by y'"
                                       << "a = '            '";
        QTest::newRow("double quotes") << "\"order by\" = 1"
                                       << "\"        \" = 1";
        // In 'O''Brien' the doubled quote is kept and the six letters around it become blanks; an
        // unclosed literal is blanked to the end of the text.
        QTest::newRow("doubled quote inside") << "a = 'O''Brien' order by b"
                                              << "a = ' ''     ' order by b";
        QTest::newRow("unclosed") << "a = 'abc"
                                  << "a = '   ";
    }
    void withoutLiterals()
    {
        QFETCH(QString, sql);
        QFETCH(QString, blanked);
        QCOMPARE(::withoutLiterals(sql), blanked);
    }

    void findCriteria_data()
    {
        QTest::addColumn<QString>("text");
        // The value counts as date-delimited (1) when it was written between # marks. Quotes and
        // brackets are removed, a doubled quote becomes one, LIKE is lower-cased, and text without
        // an operator gives no result.
        QTest::addColumn<QString>("parsed"); // field|op|value|date, or "-"
        QTest::newRow("date") << "Date=#2003-01-05#"
                              << "Date|=|2003-01-05|1";
        QTest::newRow("quoted") << "Year='2003'"
                                << "Year|=|2003|0";
        QTest::newRow("doubled quote") << "Name = 'O''Brien'"
                                       << "Name|=|O'Brien|0";
        QTest::newRow("like") << "Name like '%王%'"
                              << "Name|like|%王%|0";
        QTest::newRow("LIKE upper case") << "[Name] LIKE \"王*\""
                                         << "Name|like|王*|0";
        QTest::newRow("two-character operator") << "Fee >= 12.5"
                                                << "Fee|>=|12.5|0";
        QTest::newRow("not equal") << "No<>3"
                                   << "No|<>|3|0";
        QTest::newRow("no operator") << "Name"
                                     << "-";
        QTest::newRow("empty") << ""
                               << "-";
    }
    void findCriteria()
    {
        QFETCH(QString, text);
        QFETCH(QString, parsed);
        const auto c = parseCriteria(text);
        const QString got = c ? QStringList{c->field, c->op, c->value, QString::number(c->dateDelimited)}.join(u'|')
                              : QStringLiteral("-");
        QCOMPARE(got, parsed);
    }

    // Six ledger rows shared by all query cases: Fee is 100, 30, 20, 30, 40 and 7 for No 1 to 6,
    // and No 6 holds an apostrophe for the escaping case.
    void initTestCase()
    {
        m_db = std::make_unique<TempDatabase>();
        const char* rows[][6] = {
            {"2003-01-05", "收入", "工资", "工资类", "1", "100"}, {"2003-01-05", "支出", "午饭", "餐饮类", "2", "30"},
            {"2003-01-05", "支出", "车费", "交通类", "3", "20"},  {"2003-01-20", "支出", "电话", "通讯类", "4", "30"},
            {"2003-02-01", "支出", "书", "购物类", "5", "40"},    {"2002-12-31", "收入", "O'Brien", "其他类", "6", "7"},
        };
        for (const auto& r : rows)
            m_db->exec("INSERT INTO Curency (Date, OutIn, Item, Class, No, Fee) VALUES (?, ?, ?, ?, ?, ?)",
                       {r[0], QString::fromUtf8(r[1]), QString::fromUtf8(r[2]), QString::fromUtf8(r[3]),
                        QString(r[4]).toInt(), QString(r[5]).toDouble()});
    }
    // Destroying the TempDatabase after the last case releases the shared ledger.
    void cleanupTestCase() { m_db.reset(); }

    void queries_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QStringList>("expected");
        // Both ends of a date range are inclusive: No 4 on 2003-01-20 is in, No 5 on 2003-02-01 is
        // out.
        QTest::newRow("ledger range, both ends in")
            << "select No from Curency where Date>= #2003-01-01# and Date<= #2003-01-31#"
            << QStringList{"1", "2", "3", "4"};
        QTest::newRow("date literal without padding")
            << "select No from Curency where Date>=#2003-1-5# and Date<=#2003-1-5#" << QStringList{"1", "2", "3"};
        QTest::newRow("distinct days in order")
            << "select distinct Date from Curency  where Date>=#2003-01-01# and Date<=#2003-12-31# order by Date"
            << QStringList{"2003-01-05", "2003-01-20", "2003-02-01"};
        // On 2003-01-05 the expenses are No 2 and 3, so 30 + 20 gives 50. A day with no rows sums
        // to null, which shows as an empty cell.
        QTest::newRow("sum of a day's expenses")
            << "select sum(Fee) from Curency where Date=#2003-01-05# and OutIn='支出'" << QStringList{"50"};
        QTest::newRow("sum of nothing is null")
            << "select sum(Fee) from Curency where Date=#2003-03-01# and OutIn='支出'" << QStringList{""};
        QTest::newRow("span of the ledger")
            << "select min(Date),max(Date) from Curency " << QStringList{"2002-12-31|2003-02-01"};
        // Here + joins text: '2003' + the year sign + '01' + the month sign. Both ends of the
        // range are January, so distinct collapses rows 1 to 4 into one key.
        QTest::newRow("month keys joined with +")
            << "select distinct mid(format(Date,'yyyy-mm-dd'),1,4)+'年'+mid(format(Date,'yyyy-mm-dd'),6,2)+'月' from "
               "Curency where format(Date,'yyyymm')>='200301' and format(Date,'yyyymm')<='200301'"
            << QStringList{"2003年01月"};
        QTest::newRow("like with percent") << "select Item from Curency where Item like '%饭%'" << QStringList{"午饭"};
        QTest::newRow("quote doubled") << "select Item from Curency where Item = 'O''Brien'" << QStringList{"O'Brien"};
        // Fee descending gives 100, 40, 30, 30, 20, 7; No breaks the tie at 30, so 2 comes before
        // 4.
        QTest::newRow("order by Desc") << "select No from Curency order by Fee Desc, No"
                                       << QStringList{"1", "5", "2", "4", "3", "6"};
        QTest::newRow("left and as") << "select left(Class,2) as c from Curency where No=1" << QStringList{"工资"};
        QTest::newRow("trim joined") << "select trim('  a  ')+'b' as t" << QStringList{"ab"};
        QTest::newRow("bracketed names") << "select [Item] from Curency where [No]=2" << QStringList{"午饭"};
        QTest::newRow("fields joined") << "select Item + '/' + Class from Curency where No=3"
                                       << QStringList{"车费/交通类"};
        // + adds when both sides are numbers (100 + 1) and when numeric text meets a number
        // ('2003' + 1 gives 2004), but joins two text fields.
        QTest::newRow("numbers still add") << "select Fee + 1 from Curency where No=1" << QStringList{"101"};
        QTest::newRow("text fields join") << "select Item+Class from Curency where No=2" << QStringList{"午饭餐饮类"};
        QTest::newRow("qualified text fields join")
            << "select Curency.Item + Curency.Class from Curency where No=2" << QStringList{"午饭餐饮类"};
        QTest::newRow("text and number add")
            << "select mid(format(Date,'yyyymm'),1,4)+1 from Curency where No=1" << QStringList{"2004"};
        // The sum over No 1 and 2 is 130, plus 1 gives 131.
        QTest::newRow("sums add") << "select sum(Fee)+1 from Curency where No<3" << QStringList{"131"};
        QTest::newRow("min of month keys")
            << "select min(format(Date,'yyyymm')),max(format(Date,'yyyymm')) from Curency"
            << QStringList{"200212|200302"};
        QTest::newRow("year prefix") << "select distinct mid(format(Date,'yyyymm'),1,4) from Curency order by 1"
                                     << QStringList{"2002", "2003"};
        QTest::newRow("pattern in double quotes")
            << "select format(date,\"yyyy-mm-dd\"),Fee  from Curency where No<3 order by Date"
            << QStringList{"2003-01-05|100", "2003-01-05|30"};
        // Characters outside the basic plane count one and are never cut in half.
        QTest::newRow("len counts characters") << "select len('a𠮷b')" << QStringList{"3"};
        // mid counts from 1 in whole characters: position 2 is the first character outside the
        // basic plane, and three characters reach the emoji, even though each of those takes two
        // UTF-16 units.
        QTest::newRow("mid takes whole characters") << "select mid('a𠮷b😀c', 2, 3)" << QStringList{"𠮷b😀"};
        QTest::newRow("left takes whole characters") << "select left('𠮷😀x', 1)" << QStringList{"𠮷"};
        QTest::newRow("right takes whole characters") << "select right('x𠮷😀', 2)" << QStringList{"𠮷😀"};
        QTest::newRow("mid to the end") << "select mid('a𠮷b', 2)" << QStringList{"𠮷b"};
        // 1e308 is written out in digits, not in exponent form; left keeps 27 characters, which
        // are seven groups of three and their six commas.
        QTest::newRow("huge number formatted in full")
            << "select left(format(1e308, '#,##0.00'), 27)" << QStringList{"100,000,000,000,000,001,097"};
        // Table names, column names and keywords match whatever their case.
        QTest::newRow("case of names ignored") << "SELECT item FROM curency WHERE NO=4" << QStringList{"电话"};
    }
    void queries()
    {
        QFETCH(QString, sql);
        QFETCH(QStringList, expected);
        QCOMPARE(run(sql), expected);
    }

    void escaping()
    {
        // escapeSqlText doubles each quote, and quoteSqlText also wraps the result in quotes.
        QCOMPARE(escapeSqlText("O'Brien"), QStringLiteral("O''Brien"));
        QCOMPARE(quoteSqlText("x' or '1'='1"), QStringLiteral("'x'' or ''1''=''1'"));
        // Pasted text cannot widen the query.
        QCOMPARE(run("select No from Curency where Item like '%" + escapeSqlText("' or '1'='1") + "%'"), QStringList{});
        QCOMPARE(run("select No from Curency where Item like '%" + escapeSqlText("O'B") + "%'"), QStringList{"6"});
    }
};

QTEST_MAIN(TestDialect)
#include "tst_dialect.moc"
