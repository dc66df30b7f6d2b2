// `quillbox import`: bills into the ledger without a window, behind the log-in password, with a
// summary and an exit code a script can rely on.
#include "CommandLine.h"
#include "Database.h"
#include "TestSupport.h"
#include "UseModule.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <optional>

namespace {

// The two bill fixtures used throughout; imported together into an empty ledger they leave 8 rows
// in Curency.
const QString kWeChat = QStringLiteral(QB_MONEY_TESTDATA "/wechat.csv");
const QString kCard = QStringLiteral(QB_MONEY_TESTDATA "/icbc.csv");

// A terminal of the test's own: what is typed is given, what is written is kept.
struct FakeTerminal {
    QStringList out;
    QStringList err;
    std::optional<QString> stdinLine;
    std::optional<QString> typedPassword;
    int passwordPrompts = 0;

    // Each callback captures this, so the FakeTerminal must outlive every run made with the
    // Terminal it returns. readLine hands back the same stdinLine on every call, and askPassword
    // counts how often it is asked before returning typedPassword.
    CommandLine::Terminal terminal()
    {
        CommandLine::Terminal t;
        t.out = [this](const QString& line) { out << line; };
        t.err = [this](const QString& line) { err << line; };
        t.readLine = [this] { return stdinLine; };
        t.askPassword = [this](const QString&) {
            ++passwordPrompts;
            return typedPassword;
        };
        return t;
    }
};

} // namespace

// Each test gets a fresh temporary folder named by QUILLBOX_HOME, so Quillbox.mdb is created there
// and no test sees another's ledger.
class TestCommandLine : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> m_home;

    QString dataFile() const { return m_home->filePath("Quillbox.mdb"); }
    // Database::open makes the file when it is missing; the password goes into Unknown in its
    // scrambled form, the form the import compares against, even when it is the empty string.
    void makeDataFile(const QString& password)
    {
        auto db = Database::open(dataFile());
        QVERIFY(db);
        QVERIFY(db->execute("UPDATE Unknown SET txt = ?", {ScramblePassword(password)}, nullptr, false));
    }
    int ledgerRows()
    {
        auto db = Database::open(dataFile());
        // -1 stands for a file that could not be opened, a count no test expects.
        return db ? db->scalar("SELECT count(*) FROM Curency", {}, false).toInt() : -1;
    }

private slots:
    void init()
    {
        m_home = std::make_unique<QTemporaryDir>();
        qputenv("QUILLBOX_HOME", QFile::encodeName(m_home->path()));
    }
    void cleanup()
    {
        qunsetenv("QUILLBOX_HOME");
        // The variable is unset before the folder is removed so nothing later reads a path that no
        // longer exists.
        m_home.reset();
    }

    void verbsAreRecognised()
    {
        QVERIFY(CommandLine::isCommand({"import", "a.csv"}));
        QVERIFY(CommandLine::isCommand({"today"}));
        QVERIFY(!CommandLine::isCommand({}));
        // Only a known verb in first place counts; an empty list or Qt's own options leave the
        // window program to run.
        QVERIFY(!CommandLine::isCommand({"-platform", "offscreen"}));
    }

    // Without a password nothing is asked; every file's summary is written; 0 when all went in.
    void importsWithoutPassword()
    {
        makeDataFile(QString());
        FakeTerminal t;
        QCOMPARE(CommandLine::run({"import", kWeChat, kCard}, t.terminal()), 0);
        QCOMPARE(t.passwordPrompts, 0);
        QCOMPARE(t.err, QStringList());
        QCOMPARE(t.out.first(), QStringLiteral("wechat.csv(微信支付账单):导入5笔  收入2笔 45.00元  支出3笔 91.16元"));
        QVERIFY(t.out.contains(QStringLiteral("  未导入:中性交易 1笔")));
        QVERIFY(t.out.contains(QStringLiteral("  可能已从其他账单导入,未导入(可在程序的导入账单窗口中勾选):1笔")));
        // 8 rows: the 5 from WeChat plus the card's bills; the neutral trade and the possible
        // duplicate are reported but not written.
        QCOMPARE(ledgerRows(), 8);
        // Again: nothing new, still a success.
        FakeTerminal again;
        // The same file a second time: all five are reported as already imported, the count stays
        // 8, and the exit code is still 0.
        QCOMPARE(CommandLine::run({"import", kWeChat}, again.terminal()), 0);
        QVERIFY(again.out.contains(QStringLiteral("  已经导入过:5笔")));
        QCOMPARE(ledgerRows(), 8);
    }

    void password_data()
    {
        QTest::addColumn<bool>("fromStdin");
        QTest::addColumn<QString>("given");
        QTest::addColumn<int>("code");
        QTest::newRow("typed, right") << false << "口令1" << 0;
        QTest::newRow("typed, wrong") << false << "口令2" << 1;
        QTest::newRow("stdin, right") << true << "口令1" << 0;
        // The wrong stdin case sends an empty line, so an empty reply to a set password must be
        // refused too.
        QTest::newRow("stdin, wrong") << true << "" << 1;
    }
    void password()
    {
        QFETCH(bool, fromStdin);
        QFETCH(QString, given);
        QFETCH(int, code);
        makeDataFile(QStringLiteral("口令1"));
        FakeTerminal t;
        (fromStdin ? t.stdinLine : t.typedPassword) = given;
        QStringList arguments{"import"};
        if (fromStdin)
            arguments << "--password-stdin";
        QCOMPARE(CommandLine::run(arguments << kWeChat, t.terminal()), code);
        // With --password-stdin the prompt is never used; a typed password is asked exactly once,
        // wrong or right, with no second try.
        QCOMPARE(t.passwordPrompts, fromStdin ? 0 : 1);
        QCOMPARE(t.err, code == 0 ? QStringList() : QStringList{"口令错误."});
        // A refused password leaves the ledger at 0 rows, nothing partly imported.
        QCOMPARE(ledgerRows(), code == 0 ? 5 : 0);
    }

    void failures_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("message");
        // Usage mistakes exit with 2, problems with a named file exit with 1.
        QTest::newRow("no file") << QStringList{"import"} << 2
                                 << "用法: quillbox import [--password-stdin] 账单文件...\n"
                                    "      quillbox today [--date 年-月-日] [--password-stdin]";
        QTest::newRow("unknown option") << QStringList{"import", "--yes", kWeChat} << 2 << "不认识的选项 --yes.";
        // A file that exists but is no bill: this test's own source, one folder up from the bill
        // data.
        QTest::newRow("no bill") << QStringList{"import", QStringLiteral(QB_MONEY_TESTDATA "/../tst_bills.cpp")} << 1
                                 << "tst_bills.cpp:不是能够导入的账单文件.能够导入的有:微信支付账单(CSV或Excel)、"
                                    "支付宝账单(CSV)、美团账单(CSV)、工商银行借记卡明细(CSV).";
        QTest::newRow("missing file") << QStringList{"import", "/nonexistent/bill.csv"} << 1
                                      << "bill.csv:文件未能读取.";
    }
    void failures()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, code);
        QFETCH(QString, message);
        makeDataFile(QString());
        FakeTerminal t;
        QCOMPARE(CommandLine::run(arguments, t.terminal()), code);
        // Only the first error line is compared; in every case the ledger stays empty.
        QCOMPARE(t.err.first(), message);
        QCOMPARE(ledgerRows(), 0);
    }

    // `quillbox today`: the day with its lunar date and festival, and its reminders.
    void today()
    {
        makeDataFile(QString());
        {
            auto db = Database::open(dataFile());
            QVERIFY(db);
            QVERIFY(db->execute("INSERT INTO Friend (No, Name, Birthday) VALUES (1, '张三', '1990-09-27'), "
                                "(2, '李四', '1985-12-01')",
                                {}, nullptr, false));
            QVERIFY(db->execute("INSERT INTO Bill (No, Name, Money, Date, IfReturn, IfAsk, Tag) VALUES "
                                "(1, '王五', 500, '2026-08-26', '未还', '是', '借出'), "
                                "(2, '赵六', 80, '2026-01-01', '已还', '是', '借出'), "
                                "(3, '钱七', 20, '2026-01-01', '未还', '否', '借出')",
                                {}, nullptr, false));
            QVERIFY(db->execute("INSERT INTO Diary (Date, Mention) VALUES ('2020-09-25', '和家人一起赏月'), "
                                "('2026-09-25', '今天的日记')",
                                {}, nullptr, false));
        }
        FakeTerminal t;
        QCOMPARE(CommandLine::run({"today", "--date", "2026-09-25"}, t.terminal()), 0);
        // 张三, born 1990-09-27, is two days after 2026-09-25 and turns 2026-1990 = 36. 王五's loan of
        // 2026-08-26 is unpaid and marked to ask: 5 days to the end of August plus 25 gives 30
        // days. 赵六 (repaid) and 钱七 (not to ask) are not listed, and neither is 李四. The 2020 diary
        // entry is shown as 那年今日, while today's own entry is not.
        QCOMPARE(t.out, (QStringList{"2026年9月25日 星期五  农历八月十五  中秋", "  张三 2天后(9月27日)过36岁生日",
                                     "  王五 借出 500.00元未还,已30天,需要追问", "  那年今日(2020年):和家人一起赏月"}));
        // A birthday kept by the lunar calendar: born on 中秋 1990, reminded at 中秋 2026.
        {
            auto db = Database::open(dataFile());
            QVERIFY(db->execute(
                "INSERT INTO Friend (No, Name, Birthday, BirthCal) VALUES (3, '孙八', '1990-10-03', '农历')", {},
                nullptr, false));
        }
        FakeTerminal lunar;
        QCOMPARE(CommandLine::run({"today", "--date", "2026-09-23"}, lunar.terminal()), 0);
        QVERIFY2(lunar.out.contains(QStringLiteral("  孙八 2天后(9月25日)过36岁农历生日")),
                 qPrintable(lunar.out.join(u'\n')));
        FakeTerminal bad;
        // An impossible date is refused with 2, the usage exit code, and the message quotes the
        // input as typed.
        QCOMPARE(CommandLine::run({"today", "--date", "2026-02-30"}, bad.terminal()), 2);
        QCOMPARE(bad.err, QStringList{"“2026-02-30”不是正确的日期,请以'年-月-日'的格式输入,形如:2003-01-05."});
    }

    // The program running holds the file: the command says so and changes nothing.
    void fileInUse()
    {
        makeDataFile(QString());
        // running stays open to the end of the test, holding the file while the command runs.
        auto running = Database::open(dataFile());
        QVERIFY(running);
        FakeTerminal t;
        QCOMPARE(CommandLine::run({"import", kWeChat}, t.terminal()), 1);
        QCOMPARE(t.err, QStringList{"数据文件正被运行中的云笺百事使用,请先关闭它."});
    }

    // The program itself, as a script runs it: the password on standard input, the exit code.
    void theProgramRunsTheVerb()
    {
        makeDataFile(QStringLiteral("secret"));
        QProcess program;
        // QB_PROGRAM is the built program itself. Writing the line and then closing the channel
        // gives standard input an end, so the program's read returns.
        program.start(QStringLiteral(QB_PROGRAM), {"import", "--password-stdin", kWeChat});
        QVERIFY(program.waitForStarted());
        program.write("secret\n");
        program.closeWriteChannel();
        // The process gets up to 30 seconds before the wait gives up.
        QVERIFY(program.waitForFinished(30000));
        QCOMPARE(program.exitCode(), 0);
        QVERIFY(QString::fromUtf8(program.readAllStandardOutput())
                    .startsWith(QStringLiteral("wechat.csv(微信支付账单):导入5笔")));
        QCOMPARE(ledgerRows(), 5);
    }
};

QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_commandline.moc"
