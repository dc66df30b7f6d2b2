// Figures for bills of many rows: reading a WeChat export, the preview (rows classed and checked
// against what the ledger holds, the window with them), and storing them in one unit of work.
// Prints times and peak memory; asserts nothing.
//
//   build/bench/bench_bills [rows]        (default 100000)

#include "AnswerEverything.h"
#include "BenchFile.h"
#include "BenchSupport.h"
#include "BillFile.h"
#include "BillStore.h"
#include "Database.h"
#include "Stopwatch.h"
#include "frmBillImport.h"

#include <QApplication>
#include <QDate>

namespace {

// A WeChat export of `rows` transactions over a year: meals, rides, shops, some income, some
// neutral and failed rows.
QByteArray wechatBill(int rows)
{
    QByteArray text = "微信支付账单明细\n微信昵称：[测试用户]\n共" + QByteArray::number(rows) +
                      "笔记录\n----------------------微信支付账单明细列表--------------------\n"
                      "交易时间,交易类型,交易对方,商品,收/支,金额(元),支付方式,当前状态,交易单号,商户单号,备注\n";
    const char* parties[] = {"示例餐厅", "示例地铁", "示例超市", "示例咖啡", "张小测", "示例商城"};
    const QDate first(2023, 1, 1);
    for (int i = 0; i < rows; ++i) {
        const QByteArray day = first.addDays(i % 365).toString(QStringLiteral("yyyy-MM-dd")).toLatin1();
        const char* party = parties[i % 6];
        const bool income = i % 17 == 0;
        const bool neutral = i % 101 == 0;
        const bool failed = i % 211 == 0;
        text += day + " 12:" + QByteArray::number(10 + i % 50) + ":00,商户消费," + party + ",商品" +
                QByteArray::number(i % 300) + "," +
                (neutral  ? "/"
                 : income ? "收入"
                          : "支出") +
                ",¥" + QByteArray::number(1 + i % 200) + "." + QByteArray::number(10 + i % 90) + ",零钱," +
                (failed ? "支付失败" : "支付成功") + ",42000" + QByteArray::number(1000000 + i) + "\t,M" +
                QByteArray::number(i) + "\t,/\n";
    }
    return text;
}

} // namespace

int main(int argc, char* argv[])
{
    preferOffscreen();
    QApplication app(argc, argv);
    const int rows = intArg(argc, argv, 1, 100000);

    BenchFile file;
    Database& db = file.db();
    AnswerEverything answers(MsgAnswer::Ok);
    const QByteArray bytes = wechatBill(rows);

    Stopwatch watch;
    const BillFile::Result bill = BillFile::read(bytes);
    const Timing read = watch.restart();
    report(QStringLiteral("bills: read %1 rows").arg(rows), read,
           QStringLiteral("%1 rows, %2 left out").arg(bill.rows.size()).arg(bill.skipped.size()));

    auto* preview = new frmBillImport(QStringLiteral("bill.csv"), bill);
    preview->show();
    settle();
    const Timing shown = watch.restart();
    report(QStringLiteral("bills: preview shown"), shown);
    const Timing previewed{read.wall + shown.wall, read.cpu + shown.cpu};
    report(QStringLiteral("bills: read and previewed"), previewed);

    watch.start();
    const BillStore::Stored stored = BillStore(db).store(bill.format, preview->model()->entries());
    report(QStringLiteral("bills: stored"), watch.elapsed(), QStringLiteral("%1 rows added").arg(stored.added));

    watch.start();
    const QList<BillStore::Entry> again = BillStore(db).prepare(bill);
    report(QStringLiteral("bills: the same file checked again"), watch.elapsed(),
           QStringLiteral("%1 found imported").arg(std::count_if(again.cbegin(), again.cend(), [](const auto& e) {
               return e.status == BillStore::Status::Imported;
           })));
    delete preview;
    return 0;
}
