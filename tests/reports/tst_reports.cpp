/*
 * Tests the report engine beneath the fixed reports: line breaking, placeholder expansion,
 * pagination, item placement, boxes that grow with long values, the paper-width check, and the
 * ReportWindow preview with its PDF export and printing. A ReportLayout of sections (report
 * header, page header, detail, page footer, report footer) and a ReportSource of rows go into a
 * ReportDocument with a report date; the document gives pageCount and, per page, PlacedItems
 * carrying their layout source, a box in twips and wrapped lines. ReportWindow::open builds the
 * preview over such a document, or refuses a layout too wide for its paper. ScriptedMessages and
 * FakePlatform stand in for message boxes, dialogs and the printer, so tests set answers first and
 * read recorded requests afterwards.
 */
#include "LineBreaking.h"
#include "ReportDocument.h"
#include "ReportPlaceholders.h"
#include "ReportWindow.h"
#include "TestSupport.h"

#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QTest>

namespace {

// Rows held in memory, the way a test wants them.
class ListSource : public ReportSource {
public:
    // Field names match without regard to case; an unknown name gives -1.
    ListSource(QStringList fields, QList<QVariantList> rows) : m_fields(std::move(fields)), m_rows(std::move(rows)) {}
    int rowCount() const override { return int(m_rows.size()); }
    int fieldIndex(const QString& name) const override
    {
        for (int i = 0; i < m_fields.size(); ++i)
            if (m_fields.at(i).compare(name, Qt::CaseInsensitive) == 0)
                return i;
        return -1;
    }
    // row must lie within rowCount, since at() is used; a row shorter than the field list gives an
    // invalid QVariant for the missing column through value().
    QVariant value(int row, int column) const override { return m_rows.at(row).value(column); }

private:
    QStringList m_fields;
    QList<QVariantList> m_rows;
};

// Every document here is built with this date, so %d and %D expand to 2003-01-05.
const QDate kToday(2003, 1, 5);

// Sections of fixed heights, so the number of rows a page holds is known: A4 is 16837.8 twips
// high; less margins of 720 a page has 15397, less the page footer 14897. The first page holds
// (14897 - 1000 - 500) / 500 = 26 rows, the others (14897 - 500) / 500 = 28.
ReportLayout sampleLayout()
{
    ReportLayout layout(QStringLiteral("rptSample"), QStringLiteral("样本报表"));
    layout.setTitle(QStringLiteral("样本清单"));
    // The fourth argument of label is its offset from the top of its section: the date label lands
    // at 500 on page one and the footer labels at 14897 + 100, as positions checks.
    layout.reportHeader()
        .setHeight(1000)
        .title(QStringLiteral("%i"), 567, 2835)
        .label(QStringLiteral("报表日期:(%d)"), 5670, 2835, 500);
    // rule(450) sets a rule 450 twips down the page header and rule(0) one at the top of the page
    // footer; both are items whose source is empty.
    layout.pageHeader()
        .setHeight(500)
        .label(QStringLiteral("姓名"), 567, 1134)
        .label(QStringLiteral("住址"), 1701, 2834)
        .rule(450);
    layout.detail()
        .setHeight(500)
        .field(QStringLiteral("Name"), 567, 1134)
        .field(QStringLiteral("HomeAddr"), 1701, 2834);
    layout.pageFooter()
        .setHeight(500)
        .rule(0)
        .label(QStringLiteral("第%p页,"), 2835, 1134, 100)
        .label(QStringLiteral("共%P页"), 3969, 1134, 100);
    return layout;
}

// Names run 人1 to 人count and every row shares one address, so tests check order by name and
// wrapping by choosing the address.
std::shared_ptr<ListSource> rows(int count, const QString& address = QStringLiteral("北京路1号"))
{
    QList<QVariantList> data;
    for (int i = 0; i < count; ++i)
        data << QVariantList{QStringLiteral("人%1").arg(i + 1), address};
    return std::make_shared<ListSource>(QStringList{QStringLiteral("Name"), QStringLiteral("HomeAddr")}, data);
}

QList<PlacedItem> itemsFrom(const QList<PlacedItem>& items, const QString& source)
{
    QList<PlacedItem> found;
    for (const PlacedItem& item : items)
        if (item.source == source)
            found << item;
    return found;
}

// If pdftotext does not start or finish within 30 seconds the result is empty, which makes the
// callers' text and page-count checks fail.
QString pdfText(const QString& path)
{
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    if (!process.waitForFinished(30000))
        return QString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

} // namespace

class TestReports : public QObject {
    Q_OBJECT
private slots:
    void lineBreaking_data();
    void lineBreaking();
    void placeholders_data();
    void placeholders();
    void pagination_data();
    void pagination();
    void positions();
    void pageFooterPlaceholdersOnEveryPage();
    void longValueWrapsInsideItsBox();
    void boxThatMayNotGrowKeepsItsHeight();
    void reportFooterAfterTheLastRow();
    void cellBordersJoinInAGrownRow();
    void paperWidth_data();
    void paperWidth();
    void tooWideReportIsRefused();
    void previewPagesThrough();
    void longReportShowsPageOneBeforeTheCount();
    void exportsPdfWithChineseText();
    void exportCancelledWritesNothing();
    void exportToUnwritablePlaceSaysSo();
    void printsThroughThePrinterSeam();
    void printWithoutPrinterSaysSo();
};

// Lines of a width counted in half-width cells: Latin letters and blanks take one, Chinese two.
void TestReports::lineBreaking_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("width");
    QTest::addColumn<QStringList>("lines");
    // A blank before the break stays on the first line: "abc " is four cells and "def" goes down.
    QTest::newRow("after a blank, which stays") << "abc def" << 5 << QStringList{"abc ", "def"};
    // Of several blanks at a break only one is kept, the rest dropped.
    QTest::newRow("blanks at the break dropped") << "ab   cd" << 3 << QStringList{"ab ", "cd"};
    QTest::newRow("between ideographs") << "中文测试" << 4 << QStringList{"中文", "测试"};
    // At width 4, "你好" would fill the line, but the full-width comma may not start one, so 好 moves
    // down with it: "你", "好，", "世界".
    QTest::newRow("closing punctuation stays behind") << "你好，世界" << 4 << QStringList{"你", "好，", "世界"};
    // At width 3, "ab" takes two cells and 中 would make four, so it breaks; 中 and 文 together make
    // four, so each stands alone.
    QTest::newRow("between Latin and Chinese") << "ab中文" << 3 << QStringList{"ab", "中", "文"};
    // A word wider than the line is cut at the width.
    QTest::newRow("a word longer than the line") << "abcdefgh" << 3 << QStringList{"abc", "def", "gh"};
    // "\r\n" counts as one break, not two.
    QTest::newRow("line feeds") << "a\r\nb" << 10 << QStringList{"a", "b"};
    // Width 0 turns wrapping off.
    QTest::newRow("no width") << "中文测试" << 0 << QStringList{"中文测试"};
    // U+FF21 and up lie above 0x2E80, so each full-width letter takes two cells and fills a line
    // of width 2 alone.
    QTest::newRow("full-width letters are words") << "ＡＢ" << 2 << QStringList{"Ａ", "Ｂ"};
}

void TestReports::lineBreaking()
{
    QFETCH(QString, text);
    QFETCH(int, width);
    QFETCH(QStringList, lines);
    // Code points from 0x2E80 up count two cells and all below count one.
    const auto cells = [](QChar c) { return c.unicode() >= 0x2E80 ? 2.0 : 1.0; };
    QCOMPARE(LineBreaking::wrap(text, width, cells), lines);
}

void TestReports::placeholders_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("date") << "报表日期:(%d)"
                          << "报表日期:(2003-01-05)";
    QTest::newRow("date upper") << "打印日期： %D"
                                << "打印日期： 2003-01-05";
    QTest::newRow("page of pages") << "第%p页，共%P页 "
                                   << "第2页，共7页 ";
    QTest::newRow("title") << "%i"
                           << "样本清单";
    QTest::newRow("plain percent") << "100%"
                                   << "100%";
    QTest::newRow("unknown") << "%x%"
                             << "%x%";
    // A doubled percent is not an escape: the first stays as written and "%p" after it still
    // expands to page 2.
    QTest::newRow("doubled") << "%%p"
                             << "%2";
}

void TestReports::placeholders()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    // The context is the fixed date, page 2 of 7 and the title.
    QCOMPARE(expandPlaceholders(text, PageContext{kToday, 2, 7, QStringLiteral("样本清单")}), expected);
}

// Rows per page follow from sampleLayout's 26 on the first page and 28 on the rest: 27 rows spill
// one onto a second page, 82 = 26 + 28 + 28 fills three, and no rows still make one page.
void TestReports::pagination_data()
{
    QTest::addColumn<int>("rowCount");
    QTest::addColumn<QList<int>>("rowsPerPage");
    QTest::newRow("no rows") << 0 << QList<int>{0};
    QTest::newRow("one row") << 1 << QList<int>{1};
    QTest::newRow("one full page") << 26 << QList<int>{26};
    QTest::newRow("one more") << 27 << QList<int>{26, 1};
    QTest::newRow("three full pages") << 82 << QList<int>{26, 28, 28};
    QTest::newRow("three pages and one") << 83 << QList<int>{26, 28, 28, 1};
}

void TestReports::pagination()
{
    QFETCH(int, rowCount);
    QFETCH(QList<int>, rowsPerPage);
    ReportDocument document(sampleLayout(), rows(rowCount), kToday);
    QCOMPARE(document.pageCount(), int(rowsPerPage.size()));
    int next = 1;
    for (int page = 0; page < document.pageCount(); ++page) {
        const QList<PlacedItem> items = document.pageItems(page);
        // The column captions head every page; the report header only the first.
        QCOMPARE(itemsFrom(items, QStringLiteral("姓名")).size(), 1);
        QCOMPARE(itemsFrom(items, QStringLiteral("%i")).size(), page == 0 ? 1 : 0);
        const QList<PlacedItem> names = itemsFrom(items, QStringLiteral("Name"));
        QCOMPARE(int(names.size()), rowsPerPage.at(page));
        for (const PlacedItem& name : names)
            QCOMPARE(name.text(), QStringLiteral("人%1").arg(next++));
    }
    // next reaches rowCount + 1 only if every row is printed once and in order across all pages.
    QCOMPARE(next, rowCount + 1);
}

void TestReports::positions()
{
    ReportDocument document(sampleLayout(), rows(3), kToday);
    const QList<PlacedItem> first = document.pageItems(0);
    QCOMPARE(itemsFrom(first, QStringLiteral("%i")).value(0).box.topLeft(), QPoint(567, 0));
    QCOMPARE(itemsFrom(first, QStringLiteral("%i")).value(0).text(), QStringLiteral("样本清单"));
    QCOMPARE(itemsFrom(first, QStringLiteral("报表日期:(%d)")).value(0).box.topLeft(), QPoint(5670, 500));
    QCOMPARE(itemsFrom(first, QStringLiteral("报表日期:(%d)")).value(0).text(),
             QStringLiteral("报表日期:(2003-01-05)"));
    // Page header below the report header, rows below the page header, 500 twips apart.
    QCOMPARE(itemsFrom(first, QStringLiteral("住址")).value(0).box,
             QRect(1701, 1000, 2834, itemsFrom(first, QStringLiteral("住址")).value(0).box.height()));
    const QList<PlacedItem> addresses = itemsFrom(first, QStringLiteral("HomeAddr"));
    QCOMPARE(addresses.size(), 3);
    // 1500 is the report header's 1000 plus the page header's 500.
    for (int i = 0; i < 3; ++i)
        QCOMPARE(addresses.at(i).box.topLeft(), QPoint(1701, 1500 + 500 * i));
    // A rule of no declared width runs to the report's right edge (the date label's, 5670 + 2835).
    const PlacedItem rule = itemsFrom(first, QString()).value(0);
    QCOMPARE(rule.kind, ReportItem::Kind::Rule);
    QCOMPARE(rule.box.left(), 0);
    QCOMPARE(rule.box.width(), 8505);
    // The page footer stands at the foot of the page: 15397 less its own 500.
    QCOMPARE(itemsFrom(first, QStringLiteral("第%p页,")).value(0).box.top(), 14897 + 100);
}

void TestReports::pageFooterPlaceholdersOnEveryPage()
{
    // 60 rows lay out as 26 + 28 + 6, three pages, so %P reads 3 on each.
    ReportDocument document(sampleLayout(), rows(60), kToday);
    QCOMPARE(document.pageCount(), 3);
    for (int page = 0; page < 3; ++page) {
        const QList<PlacedItem> items = document.pageItems(page);
        QCOMPARE(itemsFrom(items, QStringLiteral("第%p页,")).value(0).text(), QStringLiteral("第%1页,").arg(page + 1));
        QCOMPARE(itemsFrom(items, QStringLiteral("共%P页")).value(0).text(), QStringLiteral("共3页"));
    }
}

void TestReports::longValueWrapsInsideItsBox()
{
    // Far wider than the 2834-twip column, so it cannot fit one line.
    const QString address = QStringLiteral("北京市海淀区中关村南大街五号理工大学科技园区三号楼五层五零二室");
    QList<QVariantList> data{{QStringLiteral("甲"), QStringLiteral("短")},
                             {QStringLiteral("乙"), address},
                             {QStringLiteral("丙"), QStringLiteral("短")}};
    ReportDocument document(
        sampleLayout(),
        std::make_shared<ListSource>(QStringList{QStringLiteral("Name"), QStringLiteral("HomeAddr")}, data), kToday);
    const QList<PlacedItem> items = document.pageItems(0);
    const QList<PlacedItem> addresses = itemsFrom(items, QStringLiteral("HomeAddr"));
    const PlacedItem wrapped = addresses.at(1);
    QVERIFY2(wrapped.lines.size() >= 2, qPrintable(wrapped.lines.join(u'|')));
    QCOMPARE(wrapped.text(), address); // nothing lost
    // The box is in twips and 9 points are 180 twips, so a 180-pixel font measures lines in the
    // box's unit.
    QFont font(QStringLiteral("Noto Sans CJK SC"));
    font.setPixelSize(180); // 9 points
    const QFontMetricsF metrics(font);
    for (const QString& line : wrapped.lines)
        QVERIFY2(metrics.horizontalAdvance(line) <= wrapped.box.width(), qPrintable(line));
    // The box keeps its left edge and width and grows down; the next row starts below it.
    QCOMPARE(wrapped.box.left(), 1701);
    QCOMPARE(wrapped.box.width(), 2834);
    QVERIFY(wrapped.box.height() > 500);
    // The next row starts below the grown box, with 500 as the floor for a short row.
    QCOMPARE(addresses.at(2).box.top(), wrapped.box.top() + std::max(500, wrapped.box.height()));
    QCOMPARE(addresses.at(0).lines, QStringList{QStringLiteral("短")});
}

void TestReports::boxThatMayNotGrowKeepsItsHeight()
{
    ReportLayout layout = sampleLayout();
    // Index 1 is the HomeAddr field, added second to the detail section; with canGrow off its
    // value is cut to one line that starts the address, and rows keep their 500-twip pitch.
    layout.detail().items()[1].canGrow = false;
    const QString address = QStringLiteral("北京市海淀区中关村南大街五号理工大学科技园区三号楼五层五零二室");
    ReportDocument document(layout, rows(2, address), kToday);
    const QList<PlacedItem> addresses = itemsFrom(document.pageItems(0), QStringLiteral("HomeAddr"));
    QCOMPARE(addresses.at(0).lines.size(), 1);
    QVERIFY(addresses.at(0).text().size() < address.size());
    QVERIFY(address.startsWith(addresses.at(0).text()));
    QCOMPARE(addresses.at(1).box.top() - addresses.at(0).box.top(), 500);
}

void TestReports::reportFooterAfterTheLastRow()
{
    ReportLayout layout = sampleLayout();
    // A 400-high report footer with a print-date label at the left edge.
    layout.reportFooter().setHeight(400).label(QStringLiteral("打印日期： %D"), 0, 3000);
    {
        ReportDocument document(layout, rows(2), kToday);
        QCOMPARE(document.pageCount(), 1);
        const PlacedItem footer = itemsFrom(document.pageItems(0), QStringLiteral("打印日期： %D")).value(0);
        // Two rows end at 1500 + 2 × 500 = 2500, where the footer begins.
        QCOMPARE(footer.box.top(), 1500 + 2 * 500);
        QCOMPARE(footer.text(), QStringLiteral("打印日期： 2003-01-05"));
    }
    {
        // A full first page leaves the report footer for a page of its own.
        ReportDocument document(layout, rows(26), kToday);
        QCOMPARE(document.pageCount(), 2);
        QCOMPARE(itemsFrom(document.pageItems(0), QStringLiteral("打印日期： %D")).size(), 0);
        QCOMPARE(itemsFrom(document.pageItems(1), QStringLiteral("打印日期： %D")).value(0).box.top(), 500);
        QCOMPARE(itemsFrom(document.pageItems(1), QStringLiteral("Name")).size(), 0);
    }
}

void TestReports::cellBordersJoinInAGrownRow()
{
    ReportLayout layout = sampleLayout();
    for (ReportItem& item : layout.detail().items())
        item.border = true;
    QList<QVariantList> data{
        {QStringLiteral("甲"), QStringLiteral("北京市海淀区中关村南大街五号理工大学科技园区三号楼五层")}};
    ReportDocument document(
        layout, std::make_shared<ListSource>(QStringList{QStringLiteral("Name"), QStringLiteral("HomeAddr")}, data),
        kToday);
    const QList<PlacedItem> items = document.pageItems(0);
    const PlacedItem name = itemsFrom(items, QStringLiteral("Name")).value(0);
    const PlacedItem address = itemsFrom(items, QStringLiteral("HomeAddr")).value(0);
    QVERIFY(name.border && address.border);
    QVERIFY(address.lines.size() > 1);
    // The short cell is drawn as tall as the grown one, so the table lines meet.
    QCOMPARE(name.box.top(), address.box.top());
    QCOMPARE(name.box.height(), address.box.height());
    // QRect::right() is left + width - 1, so 567 + 1134 - 1 = 1700 and the address cell at 1701
    // meets it with no gap or overlap.
    QCOMPARE(name.box.right() + 1, address.box.left());
}

void TestReports::paperWidth_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("margin");
    QTest::addColumn<bool>("landscape");
    QTest::addColumn<bool>("fits");
    // A4 is 11906 twips wide (21 cm), 16838 across in landscape.
    QTest::newRow("exactly the paper") << 10772 << 567 << false << true;
    QTest::newRow("one twip over") << 10773 << 567 << false << false;
    // Inch margins leave 11906 - 2880 = 9026 upright, too narrow for 11057, but 16838 - 2880 =
    // 13958 across.
    QTest::newRow("inch margins, 5 columns of 3.9 cm") << 11057 << 1440 << false << false;
    QTest::newRow("the same across the paper") << 11057 << 1440 << true << true;
}

void TestReports::paperWidth()
{
    QFETCH(int, width);
    QFETCH(int, margin);
    QFETCH(bool, landscape);
    QFETCH(bool, fits);
    ReportLayout layout = sampleLayout();
    layout.setWidth(width).setMargins(margin).setPaper(QPageSize::A4,
                                                       landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    QCOMPARE(ReportDocument(layout, rows(1), kToday).fitsPaper(), fits);
}

void TestReports::tooWideReportIsRefused()
{
    ScriptedMessages messages;
    messages.answer(MsgAnswer::Ok);
    ReportLayout layout = sampleLayout();
    // A second Name field from 9000, 3000 wide, ends at 12000, past even A4's 11906, so open
    // returns no window and shows one exclamation box, answered by the scripted OK.
    layout.detail().field(QStringLiteral("Name"), 9000, 3000);
    QCOMPARE(ReportWindow::open(layout, rows(1)), nullptr);
    QCOMPARE(messages.shown().size(), 1);
    QB_COMPARE_BOX(messages.shown().at(0), "报表宽度超限或操作误. \r\n请减少一些数据项.", "提示信息", MsgButtons::Ok,
                   MsgIcon::Exclamation);
}

void TestReports::previewPagesThrough()
{
    ScriptedMessages messages;
    // 60 rows give three pages; object name and title come from the layout's name and caption.
    std::unique_ptr<ReportWindow> window(ReportWindow::open(sampleLayout(), rows(60)));
    QVERIFY(window);
    QCOMPARE(window->objectName(), QStringLiteral("rptSample"));
    QCOMPARE(window->windowTitle(), QStringLiteral("样本报表"));
    window->show();
    auto* page = childOf<QLabel>(window.get(), QStringLiteral("lblPage"));
    QCOMPARE(page->text(), QStringLiteral("第 1 页，共 3 页"));
    QTest::mouseClick(childOf<QPushButton>(window.get(), QStringLiteral("cmdNext")), Qt::LeftButton);
    QCOMPARE(page->text(), QStringLiteral("第 2 页，共 3 页"));
    QTest::mouseClick(childOf<QPushButton>(window.get(), QStringLiteral("cmdLast")), Qt::LeftButton);
    // After cmdLast, cmdNext leaves the window on the last page, index 2, rather than going past
    // it.
    QTest::mouseClick(childOf<QPushButton>(window.get(), QStringLiteral("cmdNext")), Qt::LeftButton);
    QCOMPARE(window->currentPage(), 2);
    QTest::keyClick(window.get(), Qt::Key_Home);
    QCOMPARE(window->currentPage(), 0);
    // The page on screen is drawn from the same routine: something dark lands on white paper.
    const QImage shot = childOf(window.get(), QStringLiteral("pageView"))->grab().toImage();
    // Every second pixel in both directions is sampled; gray below 128 counts as dark, and more
    // than 50 such pixels show the page was drawn.
    int dark = 0;
    for (int y = 0; y < shot.height(); y += 2)
        for (int x = 0; x < shot.width(); x += 2)
            dark += qGray(shot.pixel(x, y)) < 128;
    QVERIFY(dark > 50);
    QCOMPARE(messages.shown().size(), 0);
}

// Page 1 of a long report shows before the pages are counted; %P reads "…" until then, and the
// count follows by itself, the page shown drawn again with it. Pages laid out on the way are the
// pages a whole layout gives.
void TestReports::longReportShowsPageOneBeforeTheCount()
{
    ScriptedMessages messages;
    std::unique_ptr<ReportWindow> window(ReportWindow::open(sampleLayout(), rows(20000)));
    QVERIFY(window);
    window->show();
    auto* page = childOf<QLabel>(window.get(), QStringLiteral("lblPage"));
    const ReportDocument& shown = window->document();
    QVERIFY(!shown.pageCountKnown());
    QCOMPARE(page->text(), QStringLiteral("第 1 页，共 … 页"));
    QCOMPARE(itemsFrom(shown.pageItems(0), QStringLiteral("共%P页")).value(0).text(), QStringLiteral("共…页"));
    QTest::mouseClick(childOf<QPushButton>(window.get(), QStringLiteral("cmdNext")), Qt::LeftButton);
    QCOMPARE(window->currentPage(), 1);

    ReportDocument whole(sampleLayout(), rows(20000), kToday);
    const int pages = whole.pageCount();
    // A document built outside the window counts at once: 1 + (20000 - 26 + 27) / 28 = 1 +
    // ceil(19974 / 28) = 1 + 714 = 715 pages.
    QCOMPARE(pages, 1 + (20000 - 26 + 27) / 28);
    QCOMPARE(itemsFrom(shown.pageItems(300), QStringLiteral("Name")).value(0).text(),
             itemsFrom(whole.pageItems(300), QStringLiteral("Name")).value(0).text());
    // QTRY_VERIFY keeps the event loop running until the count is known or its timeout passes; the
    // label then shows the page moved to, 2, with the total.
    QTRY_VERIFY(shown.pageCountKnown());
    QCOMPARE(page->text(), QStringLiteral("第 2 页，共 %1 页").arg(pages));
    QCOMPARE(itemsFrom(shown.pageItems(1), QStringLiteral("共%P页")).value(0).text(),
             QStringLiteral("共%1页").arg(pages));
    QCOMPARE(shown.pageCount(), pages);
    QCOMPARE(messages.shown().size(), 0);
}

void TestReports::exportsPdfWithChineseText()
{
    ScriptedMessages messages;
    FixedClock clock;
    FakePlatform desktop;
    QTemporaryDir dir;
    desktop.saveAnswer = dir.filePath(QStringLiteral("清单")); // the extension is added
    std::unique_ptr<ReportWindow> window(ReportWindow::open(sampleLayout(), rows(30)));
    QTest::mouseClick(childOf<QPushButton>(window.get(), QStringLiteral("cmdExportPdf")), Qt::LeftButton);
    QCOMPARE(desktop.saveRequests.size(), 1);
    // The save request suggests a name ending in the report title plus .pdf, while the file
    // written follows the answer with .pdf appended.
    QVERIFY(desktop.saveRequests.at(0).endsWith(QStringLiteral("样本清单.pdf")));
    const QString text = pdfText(dir.filePath(QStringLiteral("清单.pdf")));
    for (const QString& expected :
         {QStringLiteral("样本清单"), QStringLiteral("姓名"), QStringLiteral("住址"), QStringLiteral("北京路1号"),
          QStringLiteral("人30"), QStringLiteral("2003-01-05"), QStringLiteral("共2")})
        QVERIFY2(text.contains(expected), qPrintable(expected + QStringLiteral(" missing from:\n") + text));
    // 30 rows are 26 + 4, two pages; pdftotext ends each page with a form feed, so two form feeds
    // mean two pages, and "共2" checks the expanded count.
    QCOMPARE(text.count(u'\f'), 2); // two pages
    QCOMPARE(messages.shown().size(), 1);
    QB_COMPARE_BOX(messages.shown().at(0), "报表已导出到文件“" + dir.filePath(QStringLiteral("清单.pdf")) + "”.",
                   "提示信息", MsgButtons::Ok, MsgIcon::Information);
    // The report holds the user's data: nobody else may read it.
    QCOMPARE(unixMode(dir.filePath(QStringLiteral("清单.pdf"))), 0600);
}

void TestReports::exportCancelledWritesNothing()
{
    ScriptedMessages messages;
    FakePlatform desktop;
    std::unique_ptr<ReportWindow> window(ReportWindow::open(sampleLayout(), rows(3)));
    // exportPdf is called directly; saveAnswer is left unset, and the test expects only the save
    // request and no message box.
    window->exportPdf();
    QCOMPARE(desktop.saveRequests.size(), 1);
    QCOMPARE(messages.shown().size(), 0);
}

void TestReports::exportToUnwritablePlaceSaysSo()
{
    ScriptedMessages messages;
    messages.answer(MsgAnswer::Ok);
    FakePlatform desktop;
    // The folder does not exist, so writing fails and an exclamation box names the file; the OK
    // answer is scripted for it.
    desktop.saveAnswer = QStringLiteral("/nonexistent-folder/清单.pdf");
    std::unique_ptr<ReportWindow> window(ReportWindow::open(sampleLayout(), rows(3)));
    window->exportPdf();
    QCOMPARE(messages.shown().size(), 1);
    QB_COMPARE_BOX(messages.shown().at(0), "文件“/nonexistent-folder/清单.pdf”无法写入,PDF 未能导出.", "提示信息",
                   MsgButtons::Ok, MsgIcon::Exclamation);
}

void TestReports::printsThroughThePrinterSeam()
{
    ScriptedMessages messages;
    FakePlatform desktop;
    // With a printer reported, the print goes to a PDF at printTo, read back after one print
    // dialog; 60 rows give three form feeds, one per page.
    desktop.printer = true;
    QTemporaryDir dir;
    desktop.printTo = dir.filePath(QStringLiteral("printed.pdf"));
    std::unique_ptr<ReportWindow> window(ReportWindow::open(sampleLayout(), rows(60)));
    QTest::mouseClick(childOf<QPushButton>(window.get(), QStringLiteral("cmdPrint")), Qt::LeftButton);
    QCOMPARE(desktop.printDialogs, 1);
    const QString text = pdfText(desktop.printTo);
    QCOMPARE(text.count(u'\f'), 3);
    QVERIFY(text.contains(QStringLiteral("北京路1号")));
    QCOMPARE(messages.shown().size(), 0);
}

void TestReports::printWithoutPrinterSaysSo()
{
    ScriptedMessages messages;
    messages.answer(MsgAnswer::Ok);
    // printer is not set on the fake platform, so printReport opens no print dialog and shows one
    // information box instead.
    FakePlatform desktop;
    std::unique_ptr<ReportWindow> window(ReportWindow::open(sampleLayout(), rows(3)));
    window->printReport();
    QCOMPARE(desktop.printDialogs, 0);
    QCOMPARE(messages.shown().size(), 1);
    QB_COMPARE_BOX(messages.shown().at(0), "没有安装打印机,请安装打印机后再用此功能项.", "提示信息", MsgButtons::Ok,
                   MsgIcon::Information);
}

QTEST_MAIN(TestReports)
#include "tst_reports.moc"
