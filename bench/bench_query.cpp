// Figures for the overview query on a table of 100,000 rows: Show until the first screen of the
// result list is drawn, scrolling to the middle and the end, and writing the fixed-column text
// file and the CSV file of every row. Prints times and peak memory; asserts nothing.
//
//   build/bench_query [rows]        (default 100000)

#include "AppState.h"
#include "CsvExport.h"
#include "Database.h"
#include "Messages.h"
#include "RecordSet.h"
#include "TextReport.h"
#include "frmQuery.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTreeView>
#include <cstdio>
#include <ctime>
#include <sys/resource.h>

namespace {

class OkToEverything : public MessageService {
public:
    MsgAnswer show(const MessageRequest& r) override
    {
        return r.buttons == MsgButtons::Ok ? MsgAnswer::Ok : MsgAnswer::No;
    }
    QString input(const QString&, const QString&, const QString&) override { return {}; }
};

double peakMb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0;
}

// Processor time of this program, which a machine busy with other work does not inflate.
double cpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec * 1000.0 + t.tv_nsec / 1e6;
}

double g_cpuMark = 0;

void report(const char* what, qint64 ms)
{
    const double cpu = cpuMs();
    std::printf("%-40s %7lld ms wall %7.0f ms cpu   peak %6.1f MB\n", what, static_cast<long long>(ms), cpu - g_cpuMark,
                peakMb());
    std::fflush(stdout);
    g_cpuMark = cpuMs();
}

} // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int rows = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 100000;

    QTemporaryDir dir;
    QDir::setCurrent(dir.path());
    QDir().mkpath(QStringLiteral("UseFile"));
    auto db = Database::open(dir.filePath(QStringLiteral("Quillbox.mdb")));
    Database::setCurrent(db.get());
    OkToEverything answers;
    setMessageService(&answers);

    QElapsedTimer timer;
    timer.start();
    db->execute(QStringLiteral("WITH RECURSIVE seq(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM seq WHERE n < %1) "
                               "INSERT INTO Friend (No, Name, Sex, Birthday, Unit, HomeTele) "
                               "SELECT n, '姓名' || n, CASE n % 2 WHEN 0 THEN '男' ELSE '女' END, "
                               "date('1950-01-01', '+' || (n % 20000) || ' days'), '单位 Unit ' || (n % 300), "
                               "'010-' || (60000000 + n) FROM seq")
                    .arg(rows),
                {}, nullptr, false);
    std::printf("friend rows: %d\n", rows);
    report("generate the table", timer.restart());

    AppState& state = appState();
    state.QueryTable = QStringLiteral("Friend");
    state.QueryTableLen = 6;
    state.ColCount = 5;
    state.ColCaptions = QStringList{"序号", "姓名", "性别", "出生日期", "工作单位"};
    state.ColWidths = QVector<int>{6, 8, 4, 10, 48};
    state.QuerySql = QStringLiteral("Select No,Name,Sex,Birthday,Unit From Friend Where (Sex = '男' "
                                    " Or No > 0 ) Order By No");

    frmQuery window;
    window.show();
    QApplication::processEvents();
    auto* list = window.findChild<QTreeView*>(QStringLiteral("lvwQuery"));

    timer.restart();
    state.QueryReady = true;
    window.Form_Activate();
    window.cmdShow_Click();
    list->viewport()->repaint();
    report("Show: query and first screen drawn", timer.restart());
    std::printf("rows listed: %d\n", list->model()->rowCount());

    list->verticalScrollBar()->setValue(list->verticalScrollBar()->maximum() / 2);
    list->viewport()->repaint();
    report("scroll to the middle and draw", timer.restart());
    list->verticalScrollBar()->setValue(list->verticalScrollBar()->maximum());
    list->viewport()->repaint();
    report("scroll to the end and draw", timer.restart());
    for (int step = 0; step < 100; ++step) {
        list->verticalScrollBar()->setValue(list->verticalScrollBar()->maximum() * step / 100);
        list->viewport()->repaint();
    }
    report("100 jumps through the list, each drawn", timer.restart());

    RecordSet result(*db);
    result.open(state.QuerySql);
    report("open the result for the files", timer.restart());
    const TextReport text(QStringLiteral("通讯录"), state.ColCaptions, state.ColWidths);
    text.writeFile(frmQuery::textFilePath(), result, QDate::currentDate());
    report("text file UseFile/TmpFile.prt", timer.restart());
    CsvExport(state.ColCaptions).writeFile(QStringLiteral("result.csv"), result);
    report("CSV file", timer.restart());
    return 0;
}
