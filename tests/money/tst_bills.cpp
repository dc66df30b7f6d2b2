// Bills of the payment apps and the bank read into ledger rows: every format found by its
// content and its columns by their names, neutral and failed rows left out with their reason.
#include "BillFile.h"
#include "BillStore.h"
#include "DaySettlement.h"
#include "TestSupport.h"

#include <QFile>
#include <QTest>

namespace {

// The file comes from the folder set by QB_MONEY_TESTDATA; a missing or unreadable file gives an
// empty array, which read() reports as Unknown, so a misplaced fixture fails the format compare.
QByteArray fixture(const QString& name)
{
    QFile file(QStringLiteral(QB_MONEY_TESTDATA "/") + name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Amounts are kept in ten-thousandths of a yuan: 281600 units / 10000 = 28.16, printed with two
// decimals.
QString amountText(qint64 units)
{
    return QString::number(double(units) / 10000.0, 'f', 2);
}

// Each row becomes date|direction|counterparty|goods|amount|refund, so a whole bill compares as
// one list; an ordinary row's refund mark is empty and leaves a trailing |.
QStringList rowsOf(const BillFile::Result& result)
{
    QStringList rows;
    for (const BillFile::Row& row : result.rows)
        rows << QStringList{row.date.toString(QStringLiteral("yyyy-MM-dd")),
                            row.income ? "收入" : "支出",
                            row.counterparty,
                            row.goods,
                            amountText(row.units),
                            row.refund ? "退款" : ""}
                    .join(u'|');
    return rows;
}

QStringList reasonsOf(const BillFile::Result& result)
{
    QStringList reasons;
    for (const BillFile::Skipped& skipped : result.skipped)
        reasons << QStringLiteral("%1:%2").arg(skipped.line).arg(skipped.reason);
    return reasons;
}

} // namespace

// BillFile::Format must be a registered metatype to serve as a QTest data column.
Q_DECLARE_METATYPE(BillFile::Format)

class TestBills : public QObject {
    Q_OBJECT
private slots:
    void formats_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<BillFile::Format>("format");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QStringList>("skipped");
        QTest::addColumn<QStringList>("summary");
        // The last row repeats the first and read() keeps it; marking it as a repeat is left to
        // BillStore::prepare. summary holds the bill's own summary lines, so it reports 3 expenses
        // for 91.16 (28.16 + 35.00 + 28.00) while rows holds a fourth, repeated expense.
        QTest::newRow("WeChat CSV") << "wechat.csv" << BillFile::Format::WeChat
                                    << QStringList{"2024-01-05|支出|示例餐厅|午餐套餐,两人|28.16|",
                                                   "2024-01-06|收入|张小测||40.00|",
                                                   "2024-01-08|支出|示例超市|日用品|35.00|",
                                                   "2024-01-09|收入|示例超市|日用品|5.00|退款",
                                                   "2024-01-11|支出|示例地铁|单程票|28.00|",
                                                   "2024-01-05|支出|示例餐厅|午餐套餐,两人|28.16|"}
                                    << QStringList{"20:中性交易", "23:支付失败"}
                                    << QStringList{"共8笔记录", "收入：2笔 45.00元", "支出：3笔 91.16元",
                                                   "中性交易：1笔 100.00元"};
        // formats() compares the whole list, so the Excel fixture must give exactly these two rows
        // and no skipped ones, while its summary lines match the CSV's.
        QTest::newRow("WeChat Excel") << "wechat.xlsx" << BillFile::Format::WeChat
                                      << QStringList{"2024-01-05|支出|示例餐厅|午餐套餐,两人|28.16|",
                                                     "2024-01-06|收入|张小测||40.00|"}
                                      << QStringList{}
                                      << QStringList{"共8笔记录", "收入：2笔 45.00元", "支出：3笔 91.16元",
                                                     "中性交易：1笔 100.00元"};
        // The expected Chinese texts match only if read() decodes the file's encoding from its
        // content, since nothing tells it the encoding.
        QTest::newRow("Alipay GBK") << "alipay.csv" << BillFile::Format::Alipay
                                    << QStringList{"2024-01-03|支出|示例面馆|牛肉面|30.00|",
                                                   "2024-01-04|收入|李小测|转账|28.50|",
                                                   "2024-01-06|支出|示例商店|毛巾|40.00|",
                                                   "2024-01-07|收入|示例商店|退款-毛巾|20.00|退款"}
                                    << QStringList{"19:不计收支", "22:交易关闭"}
                                    << QStringList{"共6笔记录", "收入：2笔 48.50元", "支出：2笔 70.00元",
                                                   "不计收支：1笔 100.00元"};
        // The counterparty of every Meituan row is 美团; the summary lines are kept as that bill
        // words and orders them, expenses before income.
        QTest::newRow("Meituan") << "meituan.csv" << BillFile::Format::Meituan
                                 << QStringList{"2024-01-02|支出|美团|示例快餐外卖|30.50|",
                                                "2024-01-03|支出|美团|示例奶茶|15.00|",
                                                "2024-01-04|收入|美团|示例奶茶|10.00|退款",
                                                "2024-01-05|支出|美团|示例单车骑行|30.00|"}
                                 << QStringList{"14:交易未成功"}
                                 << QStringList{"共：5笔记录", "支出：3笔 75.50元", "收入：1笔 10.00元"};
        // The bank statement gives no skipped rows and no summary; its first row, 28.16 paid
        // through 财付通 on the 5th, is the payment that everyTransactionOnce finds already imported
        // from WeChat.
        QTest::newRow("ICBC debit card")
            << "icbc.csv" << BillFile::Format::BankCard
            << QStringList{"2024-01-05|支出|财付通支付科技有限公司|财付通-微信支付-示例餐厅|28.16|",
                           "2024-01-10|收入|示例科技有限公司|代发工资|8000.00|",
                           "2024-01-12|支出|示例加油站|示例加油站|1234.56|",
                           "2024-01-15|收入|示例商城|示例商城退款|12.00|退款"}
            << QStringList{} << QStringList{};
    }
    void formats()
    {
        QFETCH(QString, file);
        QFETCH(BillFile::Format, format);
        QFETCH(QStringList, rows);
        QFETCH(QStringList, skipped);
        QFETCH(QStringList, summary);
        const BillFile::Result result = BillFile::read(fixture(file));
        QCOMPARE(result.format, format);
        QCOMPARE(rowsOf(result), rows);
        QCOMPARE(reasonsOf(result), skipped);
        QCOMPARE(result.summary, summary);
        // Every fixture must report an unreadable count of 0.
        QCOMPARE(result.unreadable, 0);
        for (const BillFile::Row& row : result.rows)
            QVERIFY2(!row.id.isEmpty() && !row.id.contains(u'\t'), qPrintable(row.id));
    }

    // The columns are found by name: a newer export that moves and adds columns reads the same.
    void columnsAreFoundByName()
    {
        // Ten columns in an order unlike the fixture's, with an extra column; the amount ¥12.50,
        // the time and the goods still land in their places, and the / remark does not appear in
        // the row.
        const QByteArray moved = "微信支付账单明细\n"
                                 "备注,金额(元),新的一列,收/支,交易对方,交易时间,交易类型,当前状态,交易单号,商品\n"
                                 "/,¥12.50,x,支出,示例餐厅,2024-02-01 12:00:00,商户消费,支付成功,T1,盒饭\n";
        const BillFile::Result result = BillFile::read(moved);
        QCOMPARE(rowsOf(result), QStringList{"2024-02-01|支出|示例餐厅|盒饭|12.50|"});
    }

    // A file that is no bill of a known kind is recognised as none, whatever its name.
    void otherFilesAreNoBill_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("text") << QByteArray("这不是账单\n1,2,3\n");
        QTest::newRow("other CSV") << QByteArray("日期,金额\n2024-01-01,12\n");
        // The bytes start like a zip archive, the container an .xlsx uses, but hold no valid
        // archive, so the Excel path must give up and report Unknown.
        QTest::newRow("broken zip") << QByteArray("PK\x03\x04garbage", 12);
    }
    void otherFilesAreNoBill()
    {
        QFETCH(QByteArray, bytes);
        const BillFile::Result result = BillFile::read(bytes);
        QCOMPARE(result.format, BillFile::Format::Unknown);
        QVERIFY(result.rows.isEmpty());
    }

    // Each transaction goes in once: a repeat inside the file, the same file again, and a card
    // payment that a WeChat bill brought in already (offered unticked) are not stored twice.
    void everyTransactionOnce()
    {
        TempDatabase db;
        // A first full run over January comes before the import, so the later run can be checked
        // to be partial.
        DaySettlement day(db.db());
        QVERIFY(day.click("2024-01-01", "2024-01-31"));
        BillStore store(db.db());
        const BillFile::Result wechat = BillFile::read(fixture("wechat.csv"));
        QList<BillStore::Entry> entries = store.prepare(wechat);
        // Six entries for the six rows read; the sixth repeats the first within the file and is
        // not ticked.
        QCOMPARE(entries.size(), 6);
        QCOMPARE(entries.last().status, BillStore::Status::RepeatedInFile);
        QVERIFY(!entries.last().take);
        QStringList classes;
        for (const BillStore::Entry& entry : entries)
            classes << entry.cls;
        // The refund of the supermarket takes the class of its payment.
        QCOMPARE(classes, (QStringList{"餐饮类", "收入类", "购物类", "购物类", "交通类", "餐饮类"}));
        BillStore::Stored stored = store.store(wechat.format, entries);
        QVERIFY(stored.ok);
        // 5 added = 6 entries minus the unticked repeat.
        QCOMPARE(stored.added, 5);
        // Item joins counterparty and goods with a space, or is the counterparty alone when goods
        // is empty (张小测); numbers run from 1 in file order.
        QCOMPARE(db.rows("SELECT No, Date, OutIn, Item, Class, Fee FROM Curency ORDER BY No"),
                 (QStringList{"1|2024-01-05|支出|示例餐厅 午餐套餐,两人|餐饮类|28.16",
                              "2|2024-01-06|收入|张小测|收入类|40.0", "3|2024-01-08|支出|示例超市 日用品|购物类|35.0",
                              "4|2024-01-09|收入|示例超市 日用品|购物类|5.0",
                              "5|2024-01-11|支出|示例地铁 单程票|交通类|28.0"}));
        // The totals follow as for typed rows: only the days imported are summed again.
        QVERIFY(day.click("2024-01-01", "2024-01-31"));
        QVERIFY(!day.lastRunWasFull());
        // Five DayFee rows, one for each imported day: the 5th, 6th, 8th, 9th and 11th.
        QCOMPARE(db.rows("SELECT Date, IncomeFee, OutFee FROM DayFee ORDER BY Date").size(), 5);

        // The same file again: nothing new.
        entries = store.prepare(wechat);
        for (const BillStore::Entry& entry : entries)
            QVERIFY(entry.status != BillStore::Status::New);
        QCOMPARE(store.store(wechat.format, entries).added, 0);

        // The card statement holds the WeChat payment of the 5th: offered unticked, with why.
        const BillFile::Result card = BillFile::read(fixture("icbc.csv"));
        entries = store.prepare(card);
        // Four entries; only the first, 28.16 on the 5th, matches the WeChat restaurant payment,
        // so it is unticked with a note naming the restaurant.
        QCOMPARE(entries.size(), 4);
        QCOMPARE(entries.first().status, BillStore::Status::MaybeImported);
        QVERIFY(!entries.first().take);
        QCOMPARE(entries.first().note, QStringLiteral("可能已从微信支付账单导入(示例餐厅)"));
        stored = store.store(card.format, entries);
        // Three of the four are added because the first stays unticked; a second prepare and store
        // adds none, giving 5 + 3 = 8 rows.
        QCOMPARE(stored.added, 3);
        QCOMPARE(store.store(card.format, store.prepare(card)).added, 0);
        QCOMPARE(db.scalar("SELECT count(*) FROM Curency").toInt(), 8);
    }

    void amounts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("units");
        QTest::newRow("yuan sign") << "¥28.16" << qint64(281600);
        QTest::newRow("full-width sign") << "￥5.00" << qint64(50000);
        QTest::newRow("thousands") << "1,234.56" << qint64(12345600);
        QTest::newRow("padded") << " 12.00 \t" << qint64(120000);
        QTest::newRow("yuan word") << "28.50元" << qint64(285000);
        // 0.00145 yuan is 14.5 units and comes out as 15, so extra decimals are rounded, not cut
        // off.
        QTest::newRow("many decimals") << "0.00145" << qint64(15);
        // Text with no number gives no value, which value_or(-1) turns into -1 for the compare.
        QTest::newRow("none") << "-" << qint64(-1);
        QTest::newRow("text") << "abc" << qint64(-1);
    }
    void amounts()
    {
        QFETCH(QString, text);
        QFETCH(qint64, units);
        QCOMPARE(BillFile::amountOf(text).value_or(-1), units);
    }
};

// No widgets are used, so a core application without a GUI is enough.
QTEST_GUILESS_MAIN(TestBills)
#include "tst_bills.moc"
