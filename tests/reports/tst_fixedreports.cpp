/*
 * Checks the three fixed reports (rptFriend, rptUseTele, rptNowThing) against a temporary
 * database: where captions and fields stand on page one, that each layout fits its paper, which
 * Friend columns are printed, that footers expand on every page, and that the window host opens
 * each report by name and exports a PDF. Each check gets a layout through layoutOf, lays it out
 * with pageOf over the database and a fixed report date, and picks items with itemsFrom by their
 * unexpanded source text. initTestCase runs the window registrations once, before any test opens a
 * window by name.
 */
#include "InformationWindows.h"
#include "PersonalWindows.h"
#include "RecordSetSource.h"
#include "ReportWindow.h"
#include "TestSupport.h"
#include "WindowHost.h"
#include "rptFriend.h"
#include "rptNowThing.h"
#include "rptUseTele.h"

#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QTest>

// The three fixed reports of the main window's report menu, over their whole tables.
class TestFixedReports : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void captions_data();
    void captions();
    void fields_data();
    void fields();
    void allFitTheirPaper();
    void friendReportShowsWorkTelephone();
    void useTeleFootersOnEveryPage();
    void menuOpensEachReport_data();
    void menuOpensEachReport();
    void friendReportAsPdf();

private:
    static ReportLayout layoutOf(const QString& report);
    static QList<PlacedItem> pageOf(const QString& report, TempDatabase& db, int page = 0);
    static QList<PlacedItem> itemsFrom(const QList<PlacedItem>& items, const QString& source);
};

// Any name other than rptFriend or rptUseTele, a misspelt one included, yields the rptNowThing
// layout.
ReportLayout TestFixedReports::layoutOf(const QString& report)
{
    if (report == QLatin1String("rptFriend"))
        return rptFriendLayout();
    if (report == QLatin1String("rptUseTele"))
        return rptUseTeleLayout();
    return rptNowThingLayout();
}

// Reads the rows named by the layout's source from db, with the report date fixed at 2003-01-05 so
// date placeholders expand the same on every run; page is zero-based.
QList<PlacedItem> TestFixedReports::pageOf(const QString& report, TempDatabase& db, int page)
{
    const ReportLayout layout = layoutOf(report);
    ReportDocument document(layout, std::make_shared<RecordSetSource>(db.db(), layout.source()), QDate(2003, 1, 5));
    return document.pageItems(page);
}

// The source is the text as written in the layout (placeholders unexpanded, such as "%p") or the
// field name, so tests find an item by its pattern and then read its expanded text(). No match
// gives an empty list, and value(0) on it yields a default item.
QList<PlacedItem> TestFixedReports::itemsFrom(const QList<PlacedItem>& items, const QString& source)
{
    QList<PlacedItem> found;
    for (const PlacedItem& item : items)
        if (item.source == source)
            found << item;
    return found;
}

void TestFixedReports::initTestCase()
{
    registerPersonalWindows();
    registerInformationWindows();
}

// Left edge and width in twips. The Friend telephone and pager captions stand one twip right of
// their fields (6804 against 6803, 7938 against 7937), and the UseTele use and memo captions
// differ from their fields by one twip, so captions and fields are checked in separate tables.
void TestFixedReports::captions_data()
{
    QTest::addColumn<QString>("report");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("left");
    QTest::addColumn<int>("width");
    QTest::newRow("friend title") << "rptFriend"
                                  << "通讯录" << 567 << 1440;
    QTest::newRow("friend name") << "rptFriend"
                                 << "姓名" << 567 << 1134;
    QTest::newRow("friend birthday") << "rptFriend"
                                     << "出生日期" << 1701 << 1134;
    QTest::newRow("friend address") << "rptFriend"
                                    << "住址" << 2835 << 2834;
    QTest::newRow("friend post code") << "rptFriend"
                                      << "邮编" << 5670 << 1134;
    QTest::newRow("friend telephone") << "rptFriend"
                                      << "电话" << 6804 << 1125;
    QTest::newRow("friend pager") << "rptFriend"
                                  << "寻呼" << 7938 << 1134;
    QTest::newRow("friend mobile") << "rptFriend"
                                   << "手机" << 9071 << 1701;
    QTest::newRow("tele title") << "rptUseTele"
                                << "有用电话表" << 0 << 2268;
    QTest::newRow("tele number") << "rptUseTele"
                                 << "序号" << 0 << 567;
    QTest::newRow("tele telephone") << "rptUseTele"
                                    << "电话" << 567 << 2268;
    QTest::newRow("tele use") << "rptUseTele"
                              << "用途" << 2835 << 2267;
    QTest::newRow("tele memo") << "rptUseTele"
                               << "备注" << 5103 << 1700;
    QTest::newRow("tele page") << "rptUseTele"
                               << "第%p页，" << 2835 << 1134;
    QTest::newRow("tele pages") << "rptUseTele"
                                << "共%P页" << 3968 << 1140;
    QTest::newRow("goods title") << "rptNowThing"
                                 << "拥有财产清单" << 0 << 3402;
}

void TestFixedReports::captions()
{
    QFETCH(QString, report);
    QFETCH(QString, caption);
    QFETCH(int, left);
    QFETCH(int, width);
    // The database stays empty: captions, the title and the page footer must be placed even with
    // no rows.
    TempDatabase db;
    const QList<PlacedItem> found = itemsFrom(pageOf(report, db), caption);
    QCOMPARE(found.size(), 1);
    QCOMPARE(found.at(0).box.left(), left);
    QCOMPARE(found.at(0).box.width(), width);
}

void TestFixedReports::fields_data()
{
    QTest::addColumn<QString>("report");
    QTest::addColumn<QString>("field");
    QTest::addColumn<int>("left");
    QTest::addColumn<int>("width");
    QTest::newRow("friend Name") << "rptFriend"
                                 << "Name" << 567 << 1134;
    QTest::newRow("friend Birthday") << "rptFriend"
                                     << "Birthday" << 1701 << 1134;
    QTest::newRow("friend HomeAddr") << "rptFriend"
                                     << "HomeAddr" << 2835 << 2834;
    QTest::newRow("friend PostCode") << "rptFriend"
                                     << "PostCode" << 5670 << 1134;
    QTest::newRow("friend OfficeTele") << "rptFriend"
                                       << "OfficeTele" << 6803 << 1125;
    QTest::newRow("friend Pager") << "rptFriend"
                                  << "Pager" << 7937 << 1134;
    QTest::newRow("friend Mobile") << "rptFriend"
                                   << "Mobile" << 9071 << 1701;
    QTest::newRow("tele No") << "rptUseTele"
                             << "No" << 0 << 567;
    QTest::newRow("tele Tele") << "rptUseTele"
                               << "Tele" << 567 << 2268;
    QTest::newRow("tele Use") << "rptUseTele"
                              << "Use" << 2835 << 2268;
    QTest::newRow("tele Memo") << "rptUseTele"
                               << "Memo" << 5102 << 1701;
}

void TestFixedReports::fields()
{
    QFETCH(QString, report);
    QFETCH(QString, field);
    QFETCH(int, left);
    QFETCH(int, width);
    TempDatabase db;
    // One row in each table gives rptFriend and rptUseTele a detail line to place.
    db.exec(QStringLiteral("insert into Friend (No, Name) values (1, '张三')"));
    db.exec(QStringLiteral("insert into UseTele (No, Tele) values (1, '110')"));
    const QList<PlacedItem> found = itemsFrom(pageOf(report, db), field);
    QCOMPARE(found.size(), 1);
    QCOMPARE(found.at(0).box.left(), left);
    QCOMPARE(found.at(0).box.width(), width);
}

void TestFixedReports::allFitTheirPaper()
{
    for (const QString& report :
         {QStringLiteral("rptFriend"), QStringLiteral("rptUseTele"), QStringLiteral("rptNowThing")}) {
        // No record source is passed: the width check rests on the layout and paper alone.
        ReportDocument document(layoutOf(report), nullptr, QDate(2003, 1, 5));
        QVERIFY2(document.fitsPaper(), qPrintable(report));
    }
}

void TestFixedReports::friendReportShowsWorkTelephone()
{
    TempDatabase db;
    // HomeTele and OfficeTele hold different values so the test can tell which one the telephone
    // column prints.
    db.exec(QStringLiteral("insert into Friend (No, Name, Birthday, HomeAddr, PostCode, HomeTele, OfficeTele, Pager, "
                           "Mobile) values (1, '张三', '1958-09-01', '北京路1号', '100080', '62345678', '010-8888', "
                           "'191', '13900000000')"));
    const QList<PlacedItem> page = pageOf(QStringLiteral("rptFriend"), db);
    QStringList row;
    for (const char* field : {"Name", "Birthday", "HomeAddr", "PostCode", "OfficeTele", "Pager", "Mobile"})
        row << itemsFrom(page, QString::fromLatin1(field)).value(0).text();
    QCOMPARE(row, (QStringList{"张三", "1958-09-01", "北京路1号", "100080", "010-8888", "191", "13900000000"}));
    // The home telephone must appear nowhere on the page, not only outside its column.
    for (const PlacedItem& item : page)
        QVERIFY(!item.text().contains(QStringLiteral("62345678")));
    QCOMPARE(itemsFrom(page, QStringLiteral("报表日期:(%d)")).value(0).text(), QStringLiteral("报表日期:(2003-01-05)"));
}

void TestFixedReports::useTeleFootersOnEveryPage()
{
    TempDatabase db;
    // 120 rows are more than one page holds, so footers and numbering are checked across at least
    // three pages.
    for (int i = 1; i <= 120; ++i)
        db.exec(QStringLiteral("insert into UseTele (No, Tele, Use) values (?, ?, '报警')"),
                {i, QString::number(1000 + i)});
    const ReportLayout layout = rptUseTeleLayout();
    ReportDocument document(layout, std::make_shared<RecordSetSource>(db.db(), layout.source()), QDate(2003, 1, 5));
    QVERIFY(document.pageCount() >= 3);
    int rows = 0;
    // The footer must show the one-based page number and the final count, the number caption must
    // head each page once, and No must continue from the previous page, so rows ends at 120 only
    // if no row is lost, repeated or reordered.
    for (int page = 0; page < document.pageCount(); ++page) {
        const QList<PlacedItem> items = document.pageItems(page);
        QCOMPARE(itemsFrom(items, QStringLiteral("第%p页，")).value(0).text(),
                 QStringLiteral("第%1页，").arg(page + 1));
        QCOMPARE(itemsFrom(items, QStringLiteral("共%P页")).value(0).text(),
                 QStringLiteral("共%1页").arg(document.pageCount()));
        QCOMPARE(itemsFrom(items, QStringLiteral("序号")).size(), 1);
        const QList<PlacedItem> numbers = itemsFrom(items, QStringLiteral("No"));
        for (const PlacedItem& number : numbers)
            QCOMPARE(number.text(), QString::number(++rows));
    }
    QCOMPARE(rows, 120);
}

// The second column is the window title; for rptNowThing it differs from the title caption in its
// report header.
void TestFixedReports::menuOpensEachReport_data()
{
    QTest::addColumn<QString>("report");
    QTest::addColumn<QString>("caption");
    QTest::newRow("friends") << "rptFriend"
                             << "通讯录";
    QTest::newRow("telephones") << "rptUseTele"
                                << "有用电话表";
    QTest::newRow("goods") << "rptNowThing"
                           << "物产报表";
}

void TestFixedReports::menuOpensEachReport()
{
    QFETCH(QString, report);
    QFETCH(QString, caption);
    // An empty database still gives one page, which the page label must show as page 1 of 1.
    TempDatabase db;
    ScriptedMessages messages;
    QWidget* window = WindowHost::instance().show(report);
    QVERIFY(window);
    QCOMPARE(window->objectName(), report);
    QCOMPARE(window->windowTitle(), caption);
    QVERIFY(window->isVisible());
    QCOMPARE(childOf<QLabel>(window, QStringLiteral("lblPage"))->text(), QStringLiteral("第 1 页，共 1 页"));
    childOf<QPushButton>(window, QStringLiteral("cmdExportPdf"));
    QCOMPARE(messages.shown().size(), 0);
}

void TestFixedReports::friendReportAsPdf()
{
    TempDatabase db;
    ScriptedMessages messages;
    FixedClock clock;
    FakePlatform desktop;
    QTemporaryDir dir;
    // The export is expected to write to the path set in saveAnswer, which pdftotext then reads.
    desktop.saveAnswer = dir.filePath(QStringLiteral("通讯录.pdf"));
    // The OK answer is scripted for the box that reports the finished export.
    messages.answer(MsgAnswer::Ok);
    db.exec(QStringLiteral("insert into Friend (No, Name, Birthday, HomeAddr, OfficeTele, Mobile) values "
                           "(1, '李四', '1970-02-08', '上海市南京路100号', '021-6666', '13800000000')"));
    QWidget* window = WindowHost::instance().show(QStringLiteral("rptFriend"));
    QTest::mouseClick(childOf<QPushButton>(window, QStringLiteral("cmdExportPdf")), Qt::LeftButton);
    QProcess pdftotext;
    // -layout keeps the columns in line and "-" sends the text to standard output; the wait allows
    // 30 seconds.
    pdftotext.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), desktop.saveAnswer, QStringLiteral("-")});
    QVERIFY(pdftotext.waitForFinished(30000));
    const QString text = QString::fromUtf8(pdftotext.readAllStandardOutput());
    // Captions, the expanded date, the row's values and the expanded footer must each come
    // through; a failure prints the missing string with the whole extracted text.
    for (const char* expected : {"通讯录", "报表日期:(2003-01-05)", "姓名", "出生日期", "住址", "邮编", "电话", "寻呼",
                                 "手机", "李四", "1970-02-08", "上海市南京路100号", "021-6666", "第1页,", "共1页"})
        QVERIFY2(text.contains(QString::fromUtf8(expected)), qPrintable(QString::fromUtf8(expected) + "\n" + text));
    QCOMPARE(messages.texts(), QStringList{"报表已导出到文件“" + desktop.saveAnswer + "”."});
}

QTEST_MAIN(TestFixedReports)
#include "tst_fixedreports.moc"
