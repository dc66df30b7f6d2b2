// Figures for the overview query on a table of 100,000 rows: Show until the first screen of the
// result list is drawn, scrolling to the middle and the end, and writing the fixed-column text
// file and the CSV file of every row, and the same two files written by the sqlite3 shell when
// it is installed. Prints times, ratios and peak memory; asserts nothing.
//
//   build/bench_query [rows]        (default 100000)

#include "AnswerEverything.h"
#include "AppState.h"
#include "BenchFile.h"
#include "BenchSupport.h"
#include "CsvExport.h"
#include "Database.h"
#include "RecordSet.h"
#include "Stopwatch.h"
#include "TextReport.h"
#include "frmQuery.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTreeView>
#include <algorithm>
#include <cstdio>
#include <functional>

int main(int argc, char* argv[])
{
    preferOffscreen();
    QApplication app(argc, argv);
    const int rows = intArg(argc, argv, 1, 100000);

    BenchFile file;
    QDir::setCurrent(file.folder());
    QDir().mkpath(QStringLiteral("UseFile"));
    Database& db = file.db();
    AnswerEverything answers(MsgAnswer::No);

    Stopwatch watch;
    fillRows(db, QStringLiteral("Friend"), rows, QStringLiteral("No, Name, Sex, Birthday, Unit, HomeTele"),
             QStringLiteral("n, '姓名' || n, CASE n % 2 WHEN 0 THEN '男' ELSE '女' END, "
                            "date('1950-01-01', '+' || (n % 20000) || ' days'), '单位 Unit ' || (n % 300), "
                            "'010-' || (60000000 + n)"));
    std::printf("friend rows: %d\n", rows);
    report("generate the table", watch.restart());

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

    watch.start();
    state.QueryReady = true;
    window.Form_Activate();
    window.cmdShow_Click();
    list->viewport()->repaint();
    report("Show: query and first screen drawn", watch.restart());
    std::printf("rows listed: %d\n", list->model()->rowCount());

    list->verticalScrollBar()->setValue(list->verticalScrollBar()->maximum() / 2);
    list->viewport()->repaint();
    report("scroll to the middle and draw", watch.restart());
    list->verticalScrollBar()->setValue(list->verticalScrollBar()->maximum());
    list->viewport()->repaint();
    report("scroll to the end and draw", watch.restart());
    for (int step = 0; step < 100; ++step) {
        list->verticalScrollBar()->setValue(list->verticalScrollBar()->maximum() * step / 100);
        list->viewport()->repaint();
    }
    report("100 jumps through the list, each drawn", watch.restart());

    RecordSet result(db);
    result.open(state.QuerySql);
    report("open the result for the files", watch.restart());
    const TextReport text(QStringLiteral("通讯录"), state.ColCaptions, state.ColWidths);
    text.writeFile(frmQuery::textFilePath(), result, QDate::currentDate());
    const double textMs = watch.elapsed().wall;
    report("text file UseFile/TmpFile.prt", watch.restart());
    CsvExport(state.ColCaptions).writeFile(QStringLiteral("result.csv"), result);
    const double csvMs = watch.elapsed().wall;
    report("CSV file", watch.restart());

    // The same rows written by the sqlite3 shell, when it is installed: the peer for the files.
    const QString shell = QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
    if (shell.isEmpty()) {
        std::printf("sqlite3 shell not installed: no ratio\n");
        return 0;
    }
    // The open file is held for this program alone; the shell reads a copy of it.
    const QString copy = QDir::current().absoluteFilePath(QStringLiteral("shell.mdb"));
    db.backupTo(copy);
    const auto shellMs = [&](const QString& mode, const QString& output) {
        QProcess process;
        process.setStandardOutputFile(output);
        QElapsedTimer clock;
        clock.start();
        process.start(shell, {QStringLiteral("-readonly"), mode, QStringLiteral("-header"), copy, state.QuerySql});
        process.waitForFinished(-1);
        if (process.exitCode() != 0)
            std::printf("sqlite3 %s: %s\n", qPrintable(mode), process.readAllStandardError().constData());
        return double(clock.nsecsElapsed()) / 1e6;
    };
    // The ratios compare the best of three runs on each side: the first runs above are the
    // figures a person waits for, the best runs the steadier comparison on a busy machine.
    const auto bestOf3 = [](const std::function<double()>& run) { return std::min({run(), run(), run()}); };
    const auto ourMs = [&](const std::function<void()>& write) {
        Stopwatch clock;
        write();
        return clock.elapsed().wall;
    };
    const double ourText =
        std::min(textMs, bestOf3([&] {
                     return ourMs([&] { text.writeFile(frmQuery::textFilePath(), result, QDate::currentDate()); });
                 }));
    const double ourCsv = std::min(
        csvMs, bestOf3([&] {
            return ourMs([&] { CsvExport(state.ColCaptions).writeFile(QStringLiteral("result.csv"), result); });
        }));
    const double shellText = bestOf3([&] { return shellMs(QStringLiteral("-column"), QStringLiteral("shell.txt")); });
    const double shellCsv = bestOf3([&] { return shellMs(QStringLiteral("-csv"), QStringLiteral("shell.csv")); });
    std::printf("best of three: text file %.1f ms, sqlite3 -column %.1f ms; CSV file %.1f ms, sqlite3 -csv %.1f ms\n",
                ourText, shellText, ourCsv, shellCsv);
    std::printf("text file: %.2fx sqlite3\n", ourText / shellText);
    std::printf("CSV file: %.2fx sqlite3\n", ourCsv / shellCsv);
    return 0;
}
