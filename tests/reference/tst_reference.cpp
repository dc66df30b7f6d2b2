/*
 * Drives each reference window as a user would and checks what it shows, stores and asks. A window
 * is opened through WindowHost by its kind name and kept in m_window. Clicks, key presses and list
 * choices go through the helpers, and checks read back the boxes, the record set of the
 * DataControl named Adodc1, and rows from the fixture's database. Message boxes are scripted: a
 * test queues answers on m_boxes before the action that raises a box, then reads shown().
 * initTestCase registers the windows once for the run, init starts each test afresh, and cleanup
 * unloads the windows before it checks for unexpected boxes and resets the boxes and the database.
 */
#include "AppState.h"
#include "CloseGuard.h"
#include "DataControl.h"
#include "DataGrid.h"
#include "EditingFlag.h"
#include "FieldBinding.h"
#include "RecordSet.h"
#include "ReferenceWindow.h"
#include "ReferenceWindows.h"
#include "TestSupport.h"
#include "WindowFixture.h"
#include "WindowHost.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace {
// Expected text of the delete confirmation, compared in deleteAsksWithNoAsDefault together with
// its title, Yes/No buttons and question icon.
const QString kDeleteQuestion = QStringLiteral("确信要删除?");
// Message expected when a box that takes only digits refuses a key; keyFilters_data uses it for
// the fare, time, postal code, distance, lottery number, stock code and price boxes.
const QString kDigits = QStringLiteral("请输入数字!");
// Message expected when a date box refuses a key, such as the '/' in "2003/01" or the '.' in
// "2003.1".
const QString kDateKeys = QStringLiteral("请输入正确的日期字符('0--9','-').");
// Message expected when a time box refuses a key, such as the letter in "1959a" or "16:0x".
const QString kTimeKeys = QStringLiteral("请输入正确的时间字符(空格,'0--9','-',':').");
// Message expected when the programmes window's broadcast time box refuses a key; its wording
// differs from the other time message, so the two are kept apart.
const QString kBroadcastKeys = QStringLiteral("请按时间格式输入，形如：1998-02-08 12:08:28.");
// Suffix that follows a refused value's own message; the line breaks are part of the expected
// text, so the comparison only passes with them in place.
const QString kNotSaved = QStringLiteral("\n\n\r本记录尚未保存.");
} // namespace

// The eleven reference windows: the bound family (boxes always take typing) and the family with
// an editing flag, driven as a user does.
class TestReference : public QObject, public WindowFixture<ReferenceWindow> {
    Q_OBJECT

    QWidget* box(int i) { return child(QStringLiteral("txtFields(%1)").arg(i)); }
    // Reads a box as a plain text edit when it is one. Any other box is read as a QLineEdit, so
    // every txtFields box a test reads has to be one of those two types.
    QString text(int i)
    {
        if (auto* plain = qobject_cast<QPlainTextEdit*>(box(i)))
            return plain->toPlainText();
        return static_cast<QLineEdit*>(box(i))->text();
    }
    // Looks the button up by object name in the open window and clicks it with the left mouse
    // button.
    void click(const QString& name) { QTest::mouseClick(child<QPushButton>(name), Qt::LeftButton); }
    // Looks up Adodc1 anew on each call, so it always follows whichever window m_window currently
    // holds.
    RecordSet* rs() { return child<DataControl>("Adodc1")->recordset(); }
    // The window is stored before it is checked, so later helpers use it. qobject_cast gives null
    // when the host shows something other than a ReferenceWindow, and the first check catches
    // that.
    void open(const QString& kind)
    {
        m_window = qobject_cast<ReferenceWindow*>(WindowHost::instance().show(kind));
        QVERIFY(m_window);
        QVERIFY(showActive(m_window));
    }
    // Focus comes first so the typed keys reach this box. A line edit has its text selected so
    // typing replaces it; a plain text edit gets no selection, so what typeText does with its
    // existing text decides the result.
    void retype(int i, const QString& typed)
    {
        box(i)->setFocus();
        if (auto* line = qobject_cast<QLineEdit*>(box(i)))
            line->selectAll();
        typeText(box(i), typed);
    }
    // activated is emitted by hand because setCurrentIndex alone only reports a changed index,
    // while activated normally comes from a user's choice. Code that listens for activated
    // therefore reacts as if the user had picked the item. An item that is not in the list fails
    // the check and leaves the list untouched.
    void choose(const QString& list, const QString& item)
    {
        auto* combo = child<QComboBox>(list);
        const int index = combo->findText(item);
        QVERIFY(index >= 0);
        combo->setCurrentIndex(index);
        emit combo->activated(index);
    }
    // Keeps only the names whose widgets are enabled, in the order they were given. The expected
    // lists in statesSwitchTheButtons_data therefore have to follow the order of their controls
    // list.
    QStringList enabled(const QStringList& names)
    {
        QStringList on;
        for (const QString& name : names)
            if (child(name)->isEnabled())
                on << name;
        return on;
    }

private slots:
    // Runs once before the first test, so every later open(kind) can find its window by name.
    void initTestCase() { registerReferenceWindows(); }
    void init()
    {
        // TrainNo is cleared because the timetable's stops button sets it, as
        // stopsWindowOpensOnTheServiceShown checks. A value left over from an earlier test would
        // change which stops the next stops window shows.
        startWindowTest(TestClock::System);
        appState().TrainNo.clear();
    }
    void cleanup()
    {
        // Windows are unloaded first, so a box raised while they close is still counted by
        // unexpected(), and the database they read is reset only after they are gone.
        WindowHost::instance().unloadAll();
        QCOMPARE(m_boxes->unexpected(), 0);
        m_boxes.reset();
        m_db.reset();
    }

    // Each window's table, boxes with their labels and grid columns, and its buttons.
    void windowsAreDeclaredAsDesigned_data()
    {
        // Each row gives a window kind, its expected title, the object name of its grid (empty
        // when it has none) and three lists in the order the window holds them.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("grid");
        QTest::addColumn<QStringList>("boxes");   // field=label
        QTest::addColumn<QStringList>("columns"); // caption=field
        QTest::addColumn<QStringList>("buttons"); // name=caption
        // The buttons of the bound windows, in the order findChildren returns them. The comparison
        // is exact, so the order counts as well as the captions.
        const QStringList bound{"cmdAdd=添加(&A)", "cmdDelete=删除(&D)", "cmdUpdate=保存(&U)", "cmdClose=关闭(&C)"};
        // The bank accounts and futures windows label their save button 更新 instead of 保存, so this
        // copy changes only index 2, the cmdUpdate entry.
        QStringList boundUpdate = bound;
        boundUpdate[2] = "cmdUpdate=更新(&U)";
        // The buttons of the windows with an editing flag, adding Query and Edit to the bound set;
        // the lottery window has its own list because its edit and save buttons have other names.
        const QStringList flagged{"cmdQuery=查询(&Q)", "cmdAdd=添加(&A)",  "cmdDelete=删除(&D)",
                                  "cmdEdit=编辑(&E)",  "cmdSave=保存(&U)", "cmdClose=关闭(&C)"};
        // The bank accounts grid shows the same ten fields as the boxes, in the same order.
        QTest::newRow("bank accounts") << "frmBankAct"
                                       << "银行帐号"
                                       << "dgBankAct"
                                       << QStringList{"Name=帐户名:",         "Bank=开户行:",      "ActNo=帐号:",
                                                      "BankAddr=开户行地址:", "BegDate=开户日期:", "BegMoney=开户金额:",
                                                      "QuaTele=查询电话:",    "CardNo=卡号:",      "NowMoney=当前余额:",
                                                      "OtherInf=备注:"}
                                       << QStringList{"帐户名=Name",         "开户行=Bank",      "帐号=ActNo",
                                                      "开户行地址=BankAddr", "开户日期=BegDate", "开户金额=BegMoney",
                                                      "查询电话=QuaTele",    "卡号=CardNo",      "当前余额=NowMoney",
                                                      "备注=OtherInf"}
                                       << boundUpdate;
        // Nine boxes but ten columns: the grid also shows OtherInf, which has no box in this
        // window.
        QTest::newRow("flights") << "frmAirPlane"
                                 << "航空信息"
                                 << "dgAirPlane"
                                 << QStringList{"AirLine=航线:",     "AirNo=航班号:", "PModel=机型:",
                                                "Schedl=班期:",      "BegSt=起站:",   "BegTime=起飞时间:",
                                                "EndTime=降落时间:", "EndSt=到站:",   "Price=票价:"}
                                 << QStringList{"航线=AirLine", "航班号=AirNo",     "机型=PModel",      "班期=Schedl",
                                                "起站=BegSt",   "起飞时间=BegTime", "降落时间=EndTime", "到站=EndSt",
                                                "票价=Price",   "备注=OtherInf"}
                                 << bound;
        QTest::newRow("stock quotes") << "frmStock"
                                      << "股票行情"
                                      << "dgStock"
                                      << QStringList{"PaperName=证券简称:", "MaxPrice=最高价:", "LowPrice=最低价:",
                                                     "ClosePrice=收盘价:",  "Swing=升跌幅(%):", "BargOn=成交手数:",
                                                     "SDate=日期:"}
                                      << QStringList{"证券简称=PaperName", "最高价=MaxPrice", "最低价=LowPrice",
                                                     "收盘价=ClosePrice",  "升跌幅(%)=Swing", "成交手数=BargOn",
                                                     "日期=SDate"}
                                      << bound;
        // The expected label for Prod starts with a space; the test compares texts exactly, so the
        // space has to be in the window as well.
        QTest::newRow("futures") << "frmFuture"
                                 << "期货行情"
                                 << "dgFuture"
                                 << QStringList{"Prod= 商品:",  "OpenQ=开盘:",   "Tiptop=最高:", "Tiplow=最低:",
                                                "CloseQ=收盘:", "Trade=成交量:", "Swing=涨跌:",  "FDate=日期:"}
                                 << QStringList{"商品=Prod",   "开盘=OpenQ",   "最高=Tiptop", "最低=Tiplow",
                                                "收盘=CloseQ", "成交量=Trade", "涨跌=Swing",  "日期=FDate"}
                                 << boundUpdate;
        // The grid shows the postal code before the area code, the reverse of the boxes' order.
        QTest::newRow("postal codes") << "frmPCode"
                                      << "邮编区号"
                                      << "dgPCode"
                                      << QStringList{"Prov=省(洲)名:", "Area=地区:", "Quhao=区号:", "PCode=邮编:"}
                                      << QStringList{"省(洲)名=Prov", "地区=Area", "邮编=PCode", "区号=Quhao"} << bound;
        // The timetable adds a fifth button, cmdTrainPast, which opens the stops window.
        QTest::newRow("timetable") << "frmTrainSche"
                                   << "车辆时刻表"
                                   << "dgTrainSche"
                                   << QStringList{"TrSeq=车次:",
                                                  "BeginSt=发站:",
                                                  "BeginTime=开车时间:",
                                                  "EndSt=到站:",
                                                  "EndTime=到达时间:",
                                                  "HowLong=里程:",
                                                  "HardSeatFee=硬座费:",
                                                  "SoftSeatFee=软座费:",
                                                  "HardSleeper=硬卧(上,中,下):",
                                                  "SoftSleeper=软卧(上,下):",
                                                  "OtherInf=备注:"}
                                   << QStringList{"车次=TrSeq",
                                                  "发站=BeginSt",
                                                  "开车时间=BeginTime",
                                                  "到站=EndSt",
                                                  "到达时间=EndTime",
                                                  "里程=HowLong",
                                                  "硬座费=HardSeatFee",
                                                  "软座费=SoftSeatFee",
                                                  "硬卧(上,中,下)=HardSleeper",
                                                  "软卧(上,下)=SoftSleeper",
                                                  "备注=OtherInf"}
                                   << (QStringList(bound) << "cmdTrainPast=途经车站(&N)");
        // The stops window's grid has the object name dgTrainSche, the same as the timetable's
        // grid.
        QTest::newRow("stops")
            << "frmTrainPast"
            << "途经车站"
            << "dgTrainSche"
            << QStringList{"TrSeq=车次:", "Sta=到站:", "AriTime=到达时间:", "DriTime=开车时间:", "HowLong=里程:"}
            << QStringList{"车次=TrSeq", "到站=Sta", "到达时间=AriTime", "开车时间=DriTime", "里程=HowLong"} << bound;
        // The lottery's edit button is named cmdRefresh with the caption 编辑, and its save button
        // is cmdUpdate, unlike the other flagged windows' cmdEdit and cmdSave.
        QTest::newRow("lottery") << "frmLottery"
                                 << "彩票"
                                 << "dgLot"
                                 << QStringList{"IssueNo=期号：",      "GoalNumber=中奖彩票号：", "SpeNumber=特别号：",
                                                "OpenDate=开奖日期：", "LotType=彩票类型：",      "LotName=彩票名称：",
                                                "OthInf=备注："}
                                 << QStringList{"期号=IssueNo",      "中奖彩票号=GoalNumber", "特别号=SpeNumber",
                                                "开奖日期=OpenDate", "彩票类型=LotType",      "彩票名称=LotName",
                                                "备注=OthInf"}
                                 << QStringList{"cmdQuery=查询(&Q)",   "cmdAdd=添加(&A)",    "cmdDelete=删除(&D)",
                                                "cmdRefresh=编辑(&E)", "cmdUpdate=保存(&U)", "cmdClose=关闭(&C)"};
        // An empty grid name means the window has no DataGrid at all, which the test checks; the
        // expected column list is empty to match.
        QTest::newRow("stock notes") << "frmStockInf"
                                     << "股票信息"
                                     << ""
                                     << QStringList{"StCode=股票代号：", "StName=股票名称：", "SecCapital=每股净资产：",
                                                    "NewPrice=最新价：", "NetFrank=市净率：", "OthInf=备注："}
                                     << QStringList{} << flagged;
        QTest::newRow("market prices") << "frmVegPrice"
                                       << "菜场行情"
                                       << "dgVeg"
                                       << QStringList{"Name=菜场名：", "Addr=菜场地址：", "VegName=蔬菜名：",
                                                      "Price=单价：",  "Unit=单位：",     "VegDate=价格期间：",
                                                      "OthInf=备注："}
                                       << QStringList{"菜场名=Name", "菜场地址=Addr",    "蔬菜名=VegName", "单价=Price",
                                                      "单位=Unit",   "价格期间=VegDate", "备注=OthInf"}
                                       << flagged;
        // The grid's captions and order differ from the labels: 节目名 against 节目名称, and ProgType
        // second in the grid though its box comes last.
        QTest::newRow("programmes")
            << "frmCard"
            << "节目单"
            << "dgCard" << QStringList{"ProgName=节目名称：",      "ProgTime=播出时间：", "ProgIntr=节目内容简介：",
                                       "MediaType=播出媒体类型：", "Media=播出媒体：",    "OthInf=备注：",
                                       "ProgType=类型："}
            << QStringList{"节目名=ProgName",        "类型=ProgType",  "播出时间=ProgTime", "节目内容简介=ProgIntr",
                           "播出媒体类型=MediaType", "播出媒体=Media", "备注=OthInf"}
            << flagged;
    }
    // Compares each declaration list as joined "a=b" strings, so a single failure shows every
    // difference in the list at once.
    void windowsAreDeclaredAsDesigned()
    {
        QFETCH(QString, kind);
        QFETCH(QString, caption);
        QFETCH(QString, grid);
        QFETCH(QStringList, boxes);
        QFETCH(QStringList, columns);
        QFETCH(QStringList, buttons);
        open(kind);
        QCOMPARE(m_window->objectName(), kind);
        QCOMPARE(m_window->windowTitle(), caption);
        // Table names are compared without case, so a record set that reports its table in other
        // letter case still passes.
        QCOMPARE(rs()->tableName().toLower(), m_window->desc().table.toLower());
        QStringList shownBoxes;
        // Counts boxes from txtFields(0) upward and stops at the first missing index. It pairs box
        // i with binding i and label i, so the bindings have to be listed in box order.
        for (int i = 0; m_window->findChild<QWidget*>(QStringLiteral("txtFields(%1)").arg(i)); ++i)
            shownBoxes << m_window->boundForm()->bindings().at(i)->field() + "=" +
                              child<QLabel>(QStringLiteral("lblLabels(%1)").arg(i))->text();
        QCOMPARE(shownBoxes, boxes);
        QStringList shownColumns;
        // Column i's header caption is paired with the field of column i in the grid's record
        // model.
        if (!grid.isEmpty()) {
            auto* dg = child<DataGrid>(grid);
            for (int c = 0; c < dg->model()->columnCount(); ++c)
                shownColumns << dg->model()->headerData(c, Qt::Horizontal).toString() + "=" +
                                    dg->recordModel()->columns().at(c).dataField;
        } else {
            QVERIFY(!m_window->findChild<DataGrid*>());
        }
        QCOMPARE(shownColumns, columns);
        QStringList shownButtons;
        // findChildren returns the buttons in the order they were created as children, which the
        // expected lists follow.
        for (auto* b : m_window->findChildren<QPushButton*>())
            shownButtons << b->objectName() + "=" + b->text();
        QCOMPARE(shownButtons, buttons);
    }

    // Keys per box type, in the bound windows as they open and the others in edit mode.
    void keyFilters_data()
    {
        // A row types into box number box of window kind, then expects the text shown afterwards;
        // an empty message means no box may appear.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("box");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("message");
        QTest::newRow("fare letter") << "frmAirPlane" << 8 << "12a"
                                     << "12" << kDigits;
        QTest::newRow("flight time letter") << "frmAirPlane" << 5 << "09x28"
                                            << "0928" << kDigits;
        QTest::newRow("days letter") << "frmAirPlane" << 3 << "1a35"
                                     << "135" << kDigits;
        QTest::newRow("route any key") << "frmAirPlane" << 0 << "北京-上海"
                                       << "北京-上海"
                                       << "";
        // The slash is dropped and the digits around it stay, so "2003/01" shows as "200301" and
        // raises one date message.
        QTest::newRow("date slash") << "frmBankAct" << 4 << "2003/01"
                                    << "200301" << kDateKeys;
        // A decimal point passes the amount box's filter without any message.
        QTest::newRow("amount point") << "frmBankAct" << 5 << "12.5"
                                      << "12.5"
                                      << "";
        QTest::newRow("futures change sign") << "frmFuture" << 6 << "-3.5%"
                                             << "-3.5%"
                                             << "";
        QTest::newRow("postal code letter") << "frmPCode" << 3 << "2000a"
                                            << "2000" << kDigits;
        // A whole date and time passes the departure box unchanged.
        QTest::newRow("departure whole") << "frmTrainSche" << 2 << "1959-02-08 15:02:08"
                                         << "1959-02-08 15:02:08"
                                         << "";
        QTest::newRow("departure letter") << "frmTrainSche" << 2 << "1959a"
                                          << "1959" << kTimeKeys;
        QTest::newRow("sleeper fares") << "frmTrainSche" << 8 << "321,322,323"
                                       << "321,322,323"
                                       << "";
        // Commas separate the sleeper fares and pass, but a semicolon is refused like a letter.
        QTest::newRow("sleeper semicolon") << "frmTrainSche" << 8 << "321;"
                                           << "321" << kDigits;
        QTest::newRow("stop time letter") << "frmTrainPast" << 2 << "16:0x"
                                          << "16:0" << kTimeKeys;
        // A distance is one number: the comma Save would refuse is refused as it is typed.
        QTest::newRow("stop distance comma") << "frmTrainPast" << 4 << "12,5"
                                             << "125" << kDigits;
        // Unlike the comma, a decimal point in a distance passes.
        QTest::newRow("stop distance point") << "frmTrainPast" << 4 << "12.5"
                                             << "12.5"
                                             << "";
        QTest::newRow("winning numbers space") << "frmLottery" << 1 << "01 02"
                                               << "01 02"
                                               << "";
        QTest::newRow("winning numbers letter") << "frmLottery" << 1 << "01a"
                                                << "01" << kDigits;
        // The draw date takes '-' but not '.', so "2003.1" shows as "20031".
        QTest::newRow("draw date point") << "frmLottery" << 3 << "2003.1"
                                         << "20031" << kDateKeys;
        QTest::newRow("lottery name any") << "frmLottery" << 5 << "双色球A"
                                          << "双色球A"
                                          << "";
        QTest::newRow("stock code letter") << "frmStockInf" << 0 << "60a"
                                           << "60" << kDigits;
        QTest::newRow("stock name letters") << "frmStockInf" << 1 << "ABC"
                                            << "ABC"
                                            << "";
        QTest::newRow("market price letter") << "frmVegPrice" << 3 << "1.5y"
                                             << "1.5" << kDigits;
        // The broadcast time box takes a whole date and time, like the departure box.
        QTest::newRow("broadcast time whole") << "frmCard" << 1 << "1998-02-08 12:08:28"
                                              << "1998-02-08 12:08:28"
                                              << "";
        QTest::newRow("broadcast time letter") << "frmCard" << 1 << "1998x"
                                               << "1998" << kBroadcastKeys;
    }
    void keyFilters()
    {
        QFETCH(QString, kind);
        QFETCH(int, box);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(QString, message);
        // A fresh window is opened for each row, so no earlier row's text or state carries over.
        open(kind);
        // The boxes take typing only into a row.
        if (m_window->editingFlag())
            m_window->editingFlag()->add();
        else
            m_window->boundForm()->addNew();
        // An Ok answer is queued only for rows that expect a refusal, so any other box counts as
        // unexpected in cleanup.
        if (!message.isEmpty())
            m_boxes->answer(MsgAnswer::Ok);
        // Every key of the typed text is filtered one at a time; the refused keys are the ones
        // missing from the expected text.
        retype(box, typed);
        // With one refused key per row, the expected text is the typed text without that key, such
        // as "12a" becoming "12".
        QCOMPARE(text(box), shown);
        if (message.isEmpty()) {
            QVERIFY(m_boxes->shown().isEmpty());
        } else {
            QCOMPARE(m_boxes->shown().size(), 1);
            // The message has to be an information box titled 提示信息 with a single Ok button.
            QB_COMPARE_BOX(m_boxes->shown().first(), message, "提示信息", MsgButtons::Ok, MsgIcon::Information);
        }
    }

    // A box that shows a moment is wide enough for the whole of it; a grid column for the wider
    // of its caption and its values.
    void timesShowWhole()
    {
        // A long departure time, long station names and a long note are stored first, so the
        // widths are measured against real values.
        m_db->exec("INSERT INTO TrainSche (TrSeq, BeginSt, BeginTime, EndSt, OtherInf) VALUES ('K2', '北京西站', "
                   "'1959-02-08 15:02:08', '乌鲁木齐南站', '经停站较多,全程约四十小时')");
        // The window opens on the only row, so the boxes and the grid's first row show the
        // inserted values.
        open("frmTrainSche");
        QCOMPARE(text(2), QStringLiteral("1959-02-08 15:02:08"));
        // The departure box has to be wide enough to show all nineteen characters of "1959-02-08
        // 15:02:08".
        QVERIFY(showsWhole(box(2), text(2)));
        // The grid's own font measures the values; the header's font measures the captions.
        auto* grid = child<DataGrid>("dgTrainSche");
        const QFontMetrics metrics = grid->fontMetrics();
        // The loop stops one column short, so the last column is never checked.
        for (int column = 0; column < grid->model()->columnCount() - 1; ++column) {
            const QString caption = grid->model()->headerData(column, Qt::Horizontal).toString();
            const QString value = grid->model()->index(0, column).data().toString();
            // Each column has to be at least as wide as the larger of its caption, in the header's
            // font, and its first-row value, in the grid's font; the message names the caption of
            // a column that fails.
            QVERIFY2(grid->columnWidth(column) >=
                         std::max(grid->horizontalHeader()->fontMetrics().horizontalAdvance(caption),
                                  metrics.horizontalAdvance(value)),
                     qPrintable(caption));
        }
    }

    // The draw date shows a two-digit year, and takes one typed the same way.
    void lotteryTakesTheDateAsShown()
    {
        // The draw date is stored with a four-digit year.
        m_db->exec("INSERT INTO Lottery (IssueNo, OpenDate) VALUES ('1', '2003-05-06')");
        open("frmLottery");
        // It is shown with a two-digit year: 2003-05-06 becomes "03-05-06".
        QCOMPARE(text(3), QStringLiteral("03-05-06"));
        // On the lottery window cmdRefresh is the edit button, so the boxes take typing after this
        // click.
        click("cmdRefresh");
        // The new date is typed in the same two-digit form as shown.
        retype(3, "03-05-13");
        // A date typed with a two-digit year has to be taken without any message.
        click("cmdUpdate");
        QVERIFY(m_boxes->shown().isEmpty());
        // "03-05-13" is stored with its full year as 2003-05-13.
        QCOMPARE(m_db->rows("SELECT OpenDate FROM Lottery"), QStringList{"2003-05-13"});
        // After saving, the box shows the stored date in the two-digit form again.
        QCOMPARE(text(3), QStringLiteral("03-05-13"));
    }

    // Outside edit mode nothing typed reaches a box, not even a refused key's message; in edit
    // mode the keys pass; after Save they are discarded again.
    void editingFlagGovernsTyping_data()
    {
        // Each row gives a flagged window with the names of its edit and save buttons.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("edit");
        QTest::addColumn<QString>("save");
        QTest::newRow("lottery") << "frmLottery"
                                 << "cmdRefresh"
                                 << "cmdUpdate";
        QTest::newRow("stock notes") << "frmStockInf"
                                     << "cmdEdit"
                                     << "cmdSave";
        QTest::newRow("market prices") << "frmVegPrice"
                                       << "cmdEdit"
                                       << "cmdSave";
        QTest::newRow("programmes") << "frmCard"
                                    << "cmdEdit"
                                    << "cmdSave";
    }
    void editingFlagGovernsTyping()
    {
        QFETCH(QString, kind);
        QFETCH(QString, edit);
        QFETCH(QString, save);
        // The table name is the kind without its first three letters, so frmCard gives Card. A row
        // of default values gives the window a current row whose boxes start empty.
        m_db->exec(
            QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(kind.mid(3) == "Lottery" ? "Lottery" : kind.mid(3)));
        open(kind);
        // Checks every box the window describes, not only those the other tests use.
        const int boxes = int(m_window->desc().boxes.size());
        // Each box gets a digit, a letter and a backspace. Outside edit mode none of them may
        // reach the box, so it stays empty, and the refused letter may not raise its message
        // either.
        for (int i = 0; i < boxes; ++i) {
            box(i)->setFocus();
            QTest::keyClicks(box(i), "7a");
            QTest::keyClick(box(i), Qt::Key_Backspace);
            QCOMPARE(text(i), QString());
        }
        QVERIFY(m_boxes->shown().isEmpty());
        // The save button stays disabled while nothing can be edited.
        QVERIFY(!child(save)->isEnabled());
        // After the edit button, box 0 takes typing.
        click(edit);
        retype(0, "7");
        QCOMPARE(text(0), QStringLiteral("7"));
        // Saving stores the text in the current row.
        click(save);
        // value(0) reads the first field of the record set, which these tables bind to box 0.
        QCOMPARE(rs()->value(0).toString(), QStringLiteral("7"));
        // Once the save is done the window is back to viewing, so this digit is discarded and the
        // saved "7" stays.
        QTest::keyClicks(box(0), "8");
        QCOMPARE(text(0), QStringLiteral("7"));
        QVERIFY(!child(save)->isEnabled());
    }

    // The controls each state switches on, per window.
    void statesSwitchTheButtons_data()
    {
        // Each list holds the names of the enabled controls, in the order of the controls list.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QStringList>("controls");
        QTest::addColumn<QStringList>("viewing");
        QTest::addColumn<QStringList>("adding");
        QTest::addColumn<QStringList>("editing");
        // The controls list is ordered so that index 2 is the edit button and index 3 the save
        // button; the test takes both by position. While adding, the lottery's query button and
        // input list stay enabled.
        QTest::newRow("lottery") << "frmLottery" << QStringList{"cmdAdd",   "cmdDelete", "cmdRefresh", "cmdUpdate",
                                                                "cmdClose", "cmdQuery",  "cboFInput"}
                                 << QStringList{"cmdAdd", "cmdDelete", "cmdRefresh", "cmdClose", "cmdQuery"}
                                 << QStringList{"cmdUpdate", "cmdQuery", "cboFInput"}
                                 << QStringList{"cmdAdd",   "cmdDelete", "cmdUpdate",
                                                "cmdClose", "cmdQuery",  "cboFInput"};
        // While adding a stock note only Save is enabled; every other button waits until the row
        // is saved.
        QTest::newRow("stock notes") << "frmStockInf"
                                     << QStringList{"cmdAdd", "cmdDelete", "cmdEdit", "cmdSave", "cmdClose"}
                                     << QStringList{"cmdAdd", "cmdDelete", "cmdEdit", "cmdClose"}
                                     << QStringList{"cmdSave"}
                                     << QStringList{"cmdAdd", "cmdDelete", "cmdEdit", "cmdSave", "cmdClose"};
        // The programmes window's two lists are switched on only while adding or editing.
        QTest::newRow("programmes") << "frmCard" << QStringList{"cmdAdd",   "cmdDelete",  "cmdEdit",    "cmdSave",
                                                                "cmdClose", "cboMedType", "cboProgType"}
                                    << QStringList{"cmdAdd", "cmdDelete", "cmdEdit", "cmdClose"}
                                    << QStringList{"cmdSave", "cboMedType", "cboProgType"}
                                    << QStringList{"cmdAdd",   "cmdDelete",  "cmdSave",
                                                   "cmdClose", "cboMedType", "cboProgType"};
    }
    void statesSwitchTheButtons()
    {
        QFETCH(QString, kind);
        QFETCH(QStringList, controls);
        QFETCH(QStringList, viewing);
        QFETCH(QStringList, adding);
        QFETCH(QStringList, editing);
        open(kind);
        // The save button is taken from the list by position, since its name differs from window
        // to window.
        const QString save = controls.at(3);
        QCOMPARE(enabled(controls), viewing);
        click("cmdAdd");
        QCOMPARE(enabled(controls), adding);
        // Box 0 gets a value before saving, so the new row is not empty.
        retype(0, "1");
        click(save);
        QCOMPARE(enabled(controls), viewing);
        // Index 2 is the edit button; it is clicked from the viewing state.
        click(controls.at(2));
        QCOMPARE(enabled(controls), editing);
        click(save);
        QCOMPARE(enabled(controls), viewing);
    }

    // Add begins a row with some boxes carried over from the row shown before.
    void addCarriesFieldsOver_data()
    {
        // afterAdd holds the text each box shows right after Add, in box order; an empty text
        // means the box starts empty.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("insert");
        QTest::addColumn<QStringList>("afterAdd"); // the boxes in order
        // The issue number "0012" gives "13": it is read as a number and one is added, so the
        // leading zeros are not kept. Type and name are carried over.
        QTest::newRow("lottery: issue plus one, type and name")
            << "frmLottery"
            << "INSERT INTO Lottery (IssueNo, GoalNumber, SpeNumber, OpenDate, LotType, LotName, OthInf) "
               "VALUES ('0012', '01 02 03', '7', '2003-01-05', '组合', '双色球', '备')"
            << QStringList{"13", "", "", "", "组合", "双色球", ""};
        // An empty issue number gives no proposal, while the type is still carried over.
        QTest::newRow("lottery: issue not a number") << "frmLottery"
                                                     << "INSERT INTO Lottery (IssueNo, LotType) VALUES ('', '排列')"
                                                     << QStringList{"", "", "", "", "排列", "", ""};
        // The market's name, address and price period carry over; the vegetable, price, unit and
        // note start empty.
        QTest::newRow("market: name, address, period")
            << "frmVegPrice"
            << "INSERT INTO VegPrice (Name, Addr, VegName, Price, Unit, VegDate, OthInf) "
               "VALUES ('东场', '东路1号', '白菜', 1.5, '斤', '2002-02-08', '鲜')"
            << QStringList{"东场", "东路1号", "", "", "", "2002-02-08", ""};
        // Only the medium type and the medium carry over to a new programme.
        QTest::newRow("programmes: medium")
            << "frmCard"
            << "INSERT INTO Card (ProgName, ProgTime, ProgIntr, MediaType, Media, OthInf, ProgType) "
               "VALUES ('新闻', '1998-02-08 19:00:00', '要闻', '电视', '一台', '无', '文艺')"
            << QStringList{"", "", "", "电视", "一台", "", ""};
        // The stock notes window carries nothing over to a new row.
        QTest::newRow("stock notes: nothing")
            << "frmStockInf"
            << "INSERT INTO StockInf (StCode, StName) VALUES ('600001', '甲')" << QStringList{"", "", "", "", "", ""};
    }
    // The inserted row is the window's only row, so Add starts from it.
    void addCarriesFieldsOver()
    {
        QFETCH(QString, kind);
        QFETCH(QString, insert);
        QFETCH(QStringList, afterAdd);
        m_db->exec(insert);
        open(kind);
        click("cmdAdd");
        // Add leaves a new row current in the record set before anything is typed.
        QVERIFY(rs()->isNewRow());
        QStringList shown;
        for (int i = 0; i < afterAdd.size(); ++i)
            shown << text(i);
        QCOMPARE(shown, afterAdd);
        // Add also moves the focus to the first box.
        QVERIFY(box(0)->hasFocus());
        // The carried texts are the new row's: saving stores them.
        int free = 0;
        // Finds the first box that starts empty and is not the window's next-number box, so typing
        // into it overwrites no carried text. For the lottery, afterAdd[0] is "13", so the search
        // stops at box 1.
        while (!afterAdd.at(free).isEmpty() || free == m_window->desc().nextNumberBox)
            ++free;
        retype(free, "9");
        // The lottery saves with cmdUpdate; the other flagged windows save with cmdSave.
        click(m_window->desc().name == "frmLottery" ? "cmdUpdate" : "cmdSave");
        // The new row is stored next to the inserted one, giving two rows.
        QCOMPARE(rs()->recordCount(), 2);
        QCOMPARE(m_window->editingFlag()->state(), EditingFlag::State::Viewing);
        // Every carried text has to be stored in the new row's field for that box, not only shown.
        for (int i = 0; i < afterAdd.size(); ++i)
            if (!afterAdd.at(i).isEmpty())
                QCOMPARE(rs()->value(m_window->desc().boxes.at(i).field).toString(), afterAdd.at(i));
    }

    // With no number shown, Add proposes again the number it proposed before.
    void issueNumberKeepsTheLastProposal()
    {
        // The table starts with issue 41, so the first Add proposes 42.
        m_db->exec("INSERT INTO Lottery (IssueNo) VALUES ('41')");
        open("frmLottery");
        click("cmdAdd");
        QCOMPARE(text(0), QStringLiteral("42"));
        // Saving stores issue 42, so the table now holds 41 and 42.
        click("cmdUpdate");
        rs()->moveNext();
        rs()->moveNext(); // past the end: the boxes are empty
        // With no row current, no issue number is shown.
        QCOMPARE(text(0), QString());
        click("cmdAdd");
        // Add proposes "42" again, the last proposal, and not 43, one more than the largest stored
        // number.
        QCOMPARE(text(0), QStringLiteral("42"));
    }

    // A value the file cannot take: one message naming the box, the window stays in its edit
    // state with the text as typed, and nothing is stored until it is mended.
    void refusedValueIsReportedAndKept_data()
    {
        // A row gives the box to spoil, the text typed into it, the message expected on saving,
        // and a text that saving takes.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("box");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("mended");
        // The date box passes "2003-02-30" key by key, but 30 February is no date, so the save is
        // refused.
        QTest::newRow("bank date")
            << "frmBankAct" << 4 << "2003-02-30"
            << "“开户日期”栏中的“2003-02-30”不是正确的日期,请以'年-月-日'的格式输入,形如:2003-01-05."
            << "2003-02-28";
        // The digit filter lets a lone point through; it is no number.
        QTest::newRow("bank amount") << "frmBankAct" << 5 << "."
                                     << "“开户金额”栏中的“.”不是正确的数字,请改正."
                                     << "1.23";
        // Hour 25 is refused when saving; "15:02:08" is taken.
        QTest::newRow("departure")
            << "frmTrainSche" << 2 << "1959-02-08 25:00"
            << "“开车时间”栏中的“1959-02-08 25:00”不是正确的时间,请按时间格式输入,形如:1998-02-08 12:08:28."
            << "1959-02-08 15:02:08";
        // Minute 61 is refused, and the stop time's example in the message is a time without a
        // date.
        QTest::newRow("stop time") << "frmTrainPast" << 2 << "16:61"
                                   << "“到达时间”栏中的“16:61”不是正确的时间,请按时间格式输入,形如:16:02:08."
                                   << "16:02:08";
        // The lottery's date uses a two-digit year, and its mended text keeps that form.
        QTest::newRow("draw date")
            << "frmLottery" << 3 << "03-02-30"
            << "“开奖日期”栏中的“03-02-30”不是正确的日期,请以'年-月-日'的格式输入,形如:2003-01-05."
            << "03-01-05";
        // A lone point in the price is refused, like the bank amount's.
        QTest::newRow("market price") << "frmVegPrice" << 3 << "."
                                      << "“单价”栏中的“.”不是正确的数字,请改正."
                                      << "1.5";
    }
    // The window starts empty, so any stored row could only come from this test's saves.
    void refusedValueIsReportedAndKept()
    {
        QFETCH(QString, kind);
        QFETCH(int, box);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        QFETCH(QString, mended);
        open(kind);
        // Windows without cmdUpdate save with cmdSave.
        const QString save = m_window->button("cmdUpdate") ? "cmdUpdate" : "cmdSave";
        click("cmdAdd");
        // Box 0 gets a value, so the row is not empty and only the spoiled box is refused.
        retype(0, "1");
        retype(box, typed);
        // The Ok answer is queued before the click, since the message appears while the save runs.
        m_boxes->answer(MsgAnswer::Ok);
        click(save);
        QCOMPARE(m_boxes->shown().size(), 1);
        // The box carries its own message with kNotSaved added, in an information box with Ok.
        QB_COMPARE_BOX(m_boxes->shown().first(), message + kNotSaved, "提示信息", MsgButtons::Ok, MsgIcon::Information);
        // The refused save leaves the new row current, not cancelled.
        QVERIFY(rs()->isNewRow());
        // The box keeps the text exactly as typed.
        QCOMPARE(text(box), typed);
        // The focus is put back on the box that holds the refused value.
        QVERIFY(this->box(box)->hasFocus());
        if (m_window->editingFlag())
            QCOMPARE(m_window->editingFlag()->state(), EditingFlag::State::Adding);
        // Nothing is stored while the value is refused.
        QCOMPARE(m_db->scalar(QStringLiteral("SELECT count(*) FROM %1").arg(m_window->desc().table)).toInt(), 0);

        // Closing the window is refused the same way.
        m_boxes->answer(MsgAnswer::Ok);
        // Closing tries to store the row too, gets the same refusal, and the window stays open.
        m_window->close();
        QVERIFY(m_window->isVisible());
        // The close raised one more message, two in all.
        QCOMPARE(m_boxes->shown().size(), 2);

        // Once the text is mended, the same save button stores the row.
        retype(box, mended);
        click(save);
        // Exactly one row is stored after mending.
        QCOMPARE(m_db->scalar(QStringLiteral("SELECT count(*) FROM %1").arg(m_window->desc().table)).toInt(), 1);
        if (m_window->editingFlag())
            QCOMPARE(m_window->editingFlag()->state(), EditingFlag::State::Viewing);
    }

    // Opening a row and saving it never changes a value shown in a display format.
    void formattedValuesAreSavedUnchanged_data()
    {
        // A row gives the inserted row, the box that shows a formatted value, how it is shown, and
        // a query whose rows have to stay the same.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("insert");
        QTest::addColumn<int>("box");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("storedQuery");
        // The futures volume 12.6 is shown rounded to "13"; saving may not write 13 back.
        QTest::newRow("futures volume") << "frmFuture"
                                        << "INSERT INTO Future (Prod, Trade) VALUES ('铜', 12.6)" << 5 << "13"
                                        << "SELECT Prod, Trade FROM Future";
        // A date shown with a two-digit year has to keep its full year when saved.
        QTest::newRow("draw date") << "frmLottery"
                                   << "INSERT INTO Lottery (IssueNo, OpenDate) VALUES ('1', '1999-03-04')" << 3
                                   << "99-03-04"
                                   << "SELECT IssueNo, OpenDate FROM Lottery";
        // The full departure time has to be stored unchanged after the save.
        QTest::newRow("departure") << "frmTrainSche"
                                   << "INSERT INTO TrainSche (TrSeq, BeginTime) VALUES ('T1', '1959-02-08 15:02:08')"
                                   << 2 << "1959-02-08 15:02:08"
                                   << "SELECT TrSeq, BeginTime FROM TrainSche";
    }
    // The stored rows are read before the window opens, as the value each save has to preserve.
    void formattedValuesAreSavedUnchanged()
    {
        QFETCH(QString, kind);
        QFETCH(QString, insert);
        QFETCH(int, box);
        QFETCH(QString, shown);
        QFETCH(QString, storedQuery);
        m_db->exec(insert);
        // Reads the table before the window can touch it.
        const QStringList before = m_db->rows(storedQuery);
        open(kind);
        QCOMPARE(text(box), shown);
        // Windows with an editing flag go through edit and save; bound windows are saved with
        // their cmdUpdate button.
        if (auto* flag = m_window->editingFlag()) {
            flag->edit();
            QVERIFY(flag->save());
        } else {
            click("cmdUpdate");
        }
        // The table has to read exactly as before, and no message may have appeared.
        QCOMPARE(m_db->rows(storedQuery), before);
        QVERIFY(m_boxes->shown().isEmpty());
    }

    // Leaving a row by the grid or the arrows stores what was typed.
    void leavingARowStoresIt()
    {
        // Two postal code rows, with the area and area code left empty.
        m_db->exec("INSERT INTO PCode (Prov, PCode) VALUES ('甲', '100000'), ('乙', '200000')");
        open("frmPCode");
        // Box 1 is the area.
        retype(1, "东城");
        // The navigator's next arrow moves to the second row; the area typed into the first has to
        // be stored by the move.
        QTest::mouseClick(childOf<QToolButton>(child("Adodc1"), "navNext"), Qt::LeftButton);
        QCOMPARE(text(0), QStringLiteral("乙"));
        // Box 2 is the area code, typed into the second row.
        retype(2, "021");
        auto* grid = child<DataGrid>("dgPCode");
        // A click on the grid's first row leaves the second row and has to store its area code.
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(0, 0)).center());
        QCOMPARE(text(0), QStringLiteral("甲"));
        // The untouched fields stay NULL in both rows, so only the typed values were written.
        QCOMPARE(m_db->rows("SELECT Prov, Area, Quhao FROM PCode ORDER BY rowid"),
                 (QStringList{"甲|东城|NULL", "乙|NULL|021"}));
        // This window's navigator shows its own name as caption instead of a record position.
        QCOMPARE(child<DataControl>("Adodc1")->caption(), QStringLiteral("Adodc1"));
    }

    // With no row current (an empty table, past the last row, a programme just deleted) the
    // boxes take no typing, so Update, Save or closing have nothing typed to drop.
    void noCurrentRowTakesNoTyping_data()
    {
        // A row gives the window, the rows to insert first, the way the row is lost and then left,
        // and the first-box values the table has to keep.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("insert");
        QTest::addColumn<QString>("how");
        QTest::addColumn<QStringList>("left");
        // An empty table has no current row from the start; Update is then clicked.
        QTest::newRow("empty table, update") << "frmBankAct"
                                             << ""
                                             << "update" << QStringList{};
        // One row, moved past with the next arrow; the window is then closed.
        QTest::newRow("past the last row, close") << "frmBankAct"
                                                  << "INSERT INTO BankAct (Name) VALUES ('甲')"
                                                  << "close" << QStringList{"甲"};
        // Two programmes; the first is deleted in edit mode, then Save is clicked.
        QTest::newRow("programme deleted while editing, save")
            << "frmCard"
            << "INSERT INTO Card (ProgName) VALUES ('新闻'), ('电影')"
            << "delete" << QStringList{"电影"};
    }
    // Whichever way there is no current row, typing, saving and closing have to leave the table as
    // listed and raise no message.
    void noCurrentRowTakesNoTyping()
    {
        QFETCH(QString, kind);
        QFETCH(QString, insert);
        QFETCH(QString, how);
        QFETCH(QStringList, left);
        if (!insert.isEmpty())
            m_db->exec(insert);
        open(kind);
        // Reads back the field bound to the first box, in the order the rows were inserted.
        const QString stored = QStringLiteral("SELECT %1 FROM %2 ORDER BY rowid")
                                   .arg(m_window->desc().boxes.first().field, m_window->desc().table);
        if (how == "close") {
            // Moving past the only row leaves no current row.
            QTest::mouseClick(childOf<QToolButton>(child("Adodc1"), "navNext"), Qt::LeftButton);
        } else if (how == "delete") {
            // Edit mode comes first, so the delete happens while editing.
            click("cmdEdit");
            // Yes answers the delete question that the click raises.
            m_boxes->answer(MsgAnswer::Yes);
            click("cmdDelete");
            // The boxes shown so far are cleared, so the check below sees only boxes raised after
            // the delete.
            m_boxes->clear();
        }
        QVERIFY(!rs()->hasCurrent());
        // With no current row the first box is read-only.
        QVERIFY(qobject_cast<QLineEdit*>(box(0))->isReadOnly());
        // The name is typed into the read-only box.
        retype(0, "张三");
        // The read-only box takes no key, so it stays empty.
        QCOMPARE(text(0), QString());
        if (how == "update")
            click("cmdUpdate");
        else if (how == "delete")
            click("cmdSave");
        else
            m_window->close();
        // Update, Save or closing stored nothing: the rows are as listed.
        QCOMPARE(m_db->rows(stored), left);
        QVERIFY(m_boxes->shown().isEmpty());
        // After the deleted programme, Add gives a current row again and the typing reaches it.
        if (how == "delete") {
            // Add makes a row current again, and typing goes into it.
            click("cmdAdd");
            retype(0, "音乐会");
            click("cmdSave");
            QCOMPARE(m_db->rows(stored), left + QStringList{"音乐会"});
        }
    }

    // A move away from the row begun by Add stores it: the Add is complete, and the window is back
    // to viewing as after a save, the row moved to taking no typing.
    void movingAfterAddEndsAdding_data()
    {
        // The move away from the added row is made either by a click on the grid or by the
        // navigator's first arrow.
        QTest::addColumn<QString>("way");
        QTest::newRow("grid") << "grid";
        QTest::newRow("arrow") << "arrow";
    }
    void movingAfterAddEndsAdding()
    {
        QFETCH(QString, way);
        // Two programmes exist before Add, so a move has rows to reach.
        m_db->exec("INSERT INTO Card (ProgName) VALUES ('新闻'), ('电影')");
        open("frmCard");
        click("cmdAdd");
        retype(0, "音乐会");
        if (way == "grid") {
            auto* grid = child<DataGrid>("dgCard");
            // A click on the first row's second column moves to that row.
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                              grid->visualRect(grid->model()->index(0, 1)).center());
        } else {
            QTest::mouseClick(childOf<QToolButton>(child("Adodc1"), "navFirst"), Qt::LeftButton);
        }
        // The first programme is now shown in box 0.
        QCOMPARE(text(0), QStringLiteral("新闻"));
        // The move ended the Add, so the flag is back to viewing.
        QCOMPARE(m_window->editingFlag()->state(), EditingFlag::State::Viewing);
        // The buttons match the viewing state, as after a save.
        QCOMPARE(enabled({"cmdAdd", "cmdDelete", "cmdEdit", "cmdSave", "cmdClose", "cboMedType"}),
                 (QStringList{"cmdAdd", "cmdDelete", "cmdEdit", "cmdClose"}));
        // In viewing the box refuses typing, so the "x" is dropped.
        QTest::keyClicks(box(0), "x");
        QCOMPARE(text(0), QStringLiteral("新闻"));
        // The flag holds no unsaved entry, so closing asks nothing.
        QVERIFY(!m_window->editingFlag()->hasUnsavedEntry());
        // Closing neither asks nor stores anything further.
        m_window->close();
        // The added programme was stored by the move, last in insertion order.
        QCOMPARE(m_db->rows("SELECT ProgName FROM Card ORDER BY rowid"), (QStringList{"新闻", "电影", "音乐会"}));
        QVERIFY(m_boxes->shown().isEmpty());
    }

    // A row gives the window and whether a row is current again after a delete; the programmes
    // window leaves none.
    void deleteAsksWithNoAsDefault_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("movesOn");
        // After a delete the bank window moves on to the next row.
        QTest::newRow("bank accounts") << "frmBankAct" << true;
        QTest::newRow("lottery") << "frmLottery" << true;
        // After a delete the programmes window leaves no row current.
        QTest::newRow("programmes") << "frmCard" << false;
    }
    // A delete the file refuses says so, whether the window moves on afterwards or not.
    void refusedDeleteIsReported_data() { deleteAsksWithNoAsDefault_data(); }
    // Uses the same windows as deleteAsksWithNoAsDefault; movesOn is not read here.
    void refusedDeleteIsReported()
    {
        QFETCH(QString, kind);
        open(kind);
        const QString table = m_window->desc().table;
        const QString field = m_window->desc().boxes.first().field;
        // The row is inserted after the window has opened, so the refresh below is needed for the
        // control to show it.
        m_db->exec(QStringLiteral("INSERT INTO %1 (%2) VALUES ('一')").arg(table, field));
        // The trigger aborts every delete on the table, so the record set's delete fails.
        m_db->exec(QStringLiteral("CREATE TRIGGER refuse BEFORE DELETE ON %1 BEGIN SELECT RAISE(ABORT, 'no'); END")
                       .arg(table));
        child<DataControl>("Adodc1")->refresh();
        // The answers are queued in the order the boxes appear: Yes to the question, then Ok to
        // the refusal.
        m_boxes->answer(MsgAnswer::Yes);
        m_boxes->answer(MsgAnswer::Ok);
        click("cmdDelete");
        // The question and one refusal, two boxes in all.
        QCOMPARE(m_boxes->shown().size(), 2);
        // The refusal is the second box, with the stop icon.
        QB_COMPARE_BOX(m_boxes->shown().at(1), kNotDeletedText, "提示信息", MsgButtons::Ok, MsgIcon::Stop);
        // The row is still stored.
        QCOMPARE(m_db->rows(QStringLiteral("SELECT %1 FROM %2").arg(field, table)), QStringList{"一"});
    }

    // Three deletes in turn: one on an empty table, one answered No, and one answered Yes.
    void deleteAsksWithNoAsDefault()
    {
        QFETCH(QString, kind);
        QFETCH(bool, movesOn);
        open(kind);
        const QString table = m_window->desc().table;
        const QString field = m_window->desc().boxes.first().field;
        m_boxes->answer(MsgAnswer::Yes);
        // With an empty table only the question appears; no refusal follows.
        click("cmdDelete"); // an empty table: only the question
        QCOMPARE(m_boxes->shown().size(), 1);
        // Two rows are inserted, so there is a next row after deleting the first.
        m_db->exec(QStringLiteral("INSERT INTO %1 (%2) VALUES ('一'), ('二')").arg(table, field));
        // The refresh lets the control see the rows inserted behind it.
        child<DataControl>("Adodc1")->refresh();
        // No keeps the row, so the next click finds it still there.
        m_boxes->answer(MsgAnswer::No);
        click("cmdDelete");
        QB_COMPARE_BOX(m_boxes->shown().last(), kDeleteQuestion, kAppTitle, MsgButtons::YesNo, MsgIcon::Question);
        // The question's default button is the second one, No, so a plain Enter does not delete.
        QCOMPARE(int(m_boxes->shown().last().request.defaultButton), int(MsgDefault::Second));
        m_boxes->answer(MsgAnswer::Yes);
        click("cmdDelete");
        // Yes deletes the current row, the first one, leaving "二".
        QCOMPARE(m_db->rows(QStringLiteral("SELECT %1 FROM %2").arg(field, table)), QStringList{"二"});
        // A window that moves on shows the remaining row; one that does not shows empty boxes.
        QCOMPARE(text(0), movesOn ? QStringLiteral("二") : QString());
        QCOMPARE(rs()->hasCurrent(), movesOn);
    }

    // The stops window opens on the service shown in the timetable, or on every stop.
    void stopsWindowOpensOnTheServiceShown_data()
    {
        // The stops column lists the expected "service|station" pairs in the order the stops
        // window shows them.
        QTest::addColumn<QString>("service"); // the timetable's service number; empty: no service
        QTest::addColumn<QStringList>("stops");
        QTest::newRow("the service shown") << "K2" << QStringList{"K2|乙站", "K2|丙站"};
        // Blanks around the service number are trimmed before it is used.
        QTest::newRow("blanks trimmed") << "  K2 " << QStringList{"K2|乙站", "K2|丙站"};
        // With no service, every stop is shown ordered by service: the inserted order K3, K2, K1,
        // K2 becomes K1, K2, K2, K3.
        QTest::newRow("no service: all, by service") << "" << QStringList{"K1|甲站", "K2|乙站", "K2|丙站", "K3|丁站"};
        // A quote in the number matches no stop and makes the window show no rows.
        QTest::newRow("a quote in the number") << "K'2" << QStringList{};
    }
    // The stops window is opened by the timetable's button, not by open(), and is looked up
    // through the host.
    void stopsWindowOpensOnTheServiceShown()
    {
        QFETCH(QString, service);
        QFETCH(QStringList, stops);
        // With no service the timetable table stays empty, so there is no service to filter by.
        if (!service.isEmpty())
            m_db->exec("INSERT INTO TrainSche (TrSeq) VALUES (?)", {service});
        m_db->exec("INSERT INTO TrainPast (TrSeq, Sta) VALUES ('K3', '丁站'), ('K2', '乙站'), ('K1', '甲站'), "
                   "('K2', '丙站')");
        open("frmTrainSche");
        click("cmdTrainPast");
        // The button leaves the trimmed service number in TrainNo, the shared state the stops
        // window reads.
        QCOMPARE(appState().TrainNo, service.trimmed());
        auto* stopsWindow = qobject_cast<ReferenceWindow*>(WindowHost::instance().window("frmTrainPast"));
        QVERIFY(stopsWindow);
        QVERIFY(stopsWindow->isVisible());
        // The stops window is application modal, blocking input to the other windows while it is
        // open.
        QCOMPARE(stopsWindow->windowModality(), Qt::ApplicationModal);
        RecordSet* stopsSet = stopsWindow->dataControl()->recordset();
        QStringList shown;
        // Walks the stops' record set from the first row to its end, joining service and station
        // in each row.
        for (stopsSet->moveFirst(); !stopsSet->eof(); stopsSet->moveNext())
            shown << stopsSet->value("TrSeq").toString() + "|" + stopsSet->value("Sta").toString();
        QCOMPARE(shown, stops);
        // The filtered record set still takes changes.
        QVERIFY(stopsSet->isUpdatable());
    }

    // A stop added from a service's stops belongs to that service unless the user says otherwise;
    // a stop left with nothing but the proposed service is dropped like any empty new row.
    void stopAddedForTheServiceShown()
    {
        // The timetable shows service K2, which already has one stop.
        m_db->exec("INSERT INTO TrainSche (TrSeq) VALUES ('K2')");
        m_db->exec("INSERT INTO TrainPast (TrSeq, Sta) VALUES ('K2', '乙站')");
        open("frmTrainSche");
        click("cmdTrainPast");
        auto* stops = qobject_cast<ReferenceWindow*>(WindowHost::instance().window("frmTrainPast"));
        QVERIFY(stops);
        // Add in the stops window proposes the service shown in the timetable.
        QTest::mouseClick(childOf<QPushButton>(stops, "cmdAdd"), Qt::LeftButton);
        auto* service = childOf<QLineEdit>(stops, "txtFields(0)");
        QCOMPARE(service->text(), QStringLiteral("K2"));
        auto* station = childOf<QLineEdit>(stops, "txtFields(1)");
        station->setFocus();
        typeText(station, QStringLiteral("丙站"));
        // The new stop is stored with the proposed service K2.
        QTest::mouseClick(childOf<QPushButton>(stops, "cmdUpdate"), Qt::LeftButton);
        QCOMPARE(m_db->rows("SELECT TrSeq, Sta FROM TrainPast ORDER BY rowid"), (QStringList{"K2|乙站", "K2|丙站"}));

        // A second Add proposes K2 again.
        QTest::mouseClick(childOf<QPushButton>(stops, "cmdAdd"), Qt::LeftButton);
        QCOMPARE(service->text(), QStringLiteral("K2"));
        // Moving away from a new row that holds only the proposed service drops it.
        QTest::mouseClick(childOf<QToolButton>(stops, "navFirst"), Qt::LeftButton);
        // Two stops remain, so the new row was dropped without being stored.
        QCOMPARE(m_db->scalar("SELECT count(*) FROM TrainPast").toInt(), 2);
        // The window now shows the first stop, which also belongs to K2.
        QCOMPARE(service->text(), QStringLiteral("K2"));
        QCOMPARE(station->text(), QStringLiteral("乙站"));
        // Dropping the row raised no message.
        QVERIFY(m_boxes->shown().isEmpty());
    }

    // Closing with an entry not saved asks; staying keeps the entry, dropping it closes.
    void closingWhileEditingAsks()
    {
        // The table holds a single draw.
        m_db->exec("INSERT INTO Lottery (IssueNo, LotName) VALUES ('5', '乐透')");
        open("frmLottery");
        // Closing with nothing edited asks nothing and closes.
        m_window->close(); // nothing being edited: no question
        // The check waits until m_window reads null, that is, until the window is gone.
        QTRY_VERIFY(!m_window);
        open("frmLottery");
        // The edit button opens the row for typing.
        click("cmdRefresh");
        // Box 5 is the lottery name.
        retype(5, "大乐透");
        // Cancel is queued as the answer to the question the close raises.
        m_boxes->answer(MsgAnswer::Cancel);
        m_window->close();
        // Cancel keeps the window open.
        QVERIFY(m_window && m_window->isVisible());
        // The question is the one CloseGuard asks.
        QCOMPARE(m_boxes->shown().last().request.text, CloseGuard::questionText());
        // The entry is kept as typed.
        QCOMPARE(text(5), QStringLiteral("大乐透"));
        // No drops the entry and lets the window close.
        m_boxes->answer(MsgAnswer::No);
        m_window->close();
        // The window may be deleted or only hidden; either passes.
        QTRY_VERIFY(!m_window || !m_window->isVisible());
        // The dropped entry was not stored: the old name remains.
        QCOMPARE(m_db->scalar("SELECT LotName FROM Lottery").toString(), QStringLiteral("乐透"));
    }

    void inputListReplacesItsBox()
    {
        // One row of the timetable, with its note set.
        m_db->exec("INSERT INTO TrainSche (TrSeq, OtherInf) VALUES ('T1', '列车')");
        open("frmTrainSche");
        // A choice from the input list writes the item's text into box 10, the note.
        choose("cboHelpIn", "公共汽车");
        QCOMPARE(text(10), QStringLiteral("公共汽车"));
        // Update stores the text the list put in the box.
        click("cmdUpdate");
        QCOMPARE(m_db->scalar("SELECT OtherInf FROM TrainSche").toString(), QStringLiteral("公共汽车"));
        // The input list shows 辅助输入 as its placeholder.
        QCOMPARE(child<QComboBox>("cboHelpIn")->placeholderText(), QStringLiteral("辅助输入"));
    }

    // frmQuery is registered here with a factory that only sets opened and returns a plain widget,
    // so the test sees whether cmdQuery asks the host for that kind.
    void queryButtonOpensTheOverviewQuery()
    {
        bool opened = false;
        WindowHost::instance().registerWindow("frmQuery", [&opened] {
            opened = true;
            return new QWidget;
        });
        open("frmVegPrice");
        click("cmdQuery");
        QVERIFY(opened);
    }

    // Checks the frames' titles and the navigator's caption in the flagged windows, first on an
    // empty table and then on one with rows.
    void familyFramesAndCaption()
    {
        open("frmVegPrice");
        QCOMPARE(child<QGroupBox>("Frame1")->title(), QStringLiteral("操作区"));
        QCOMPARE(child<QGroupBox>("Frame2")->title(), QStringLiteral("数据区"));
        // On an empty table the navigator's caption reads 无记录.
        QCOMPARE(child<DataControl>("Adodc1")->caption(), QStringLiteral("无记录"));
        // The market window is unloaded, so the stock notes window opens fresh.
        WindowHost::instance().unloadAll();
        m_db->exec("INSERT INTO StockInf (StCode) VALUES ('1'), ('2')");
        open("frmStockInf");
        // The caption gives the position of the current row, starting at 1.
        QCOMPARE(child<DataControl>("Adodc1")->caption(), QStringLiteral("记录：1"));
        QTest::mouseClick(childOf<QToolButton>(child("Adodc1"), "navNext"), Qt::LeftButton);
        QCOMPARE(text(0), QStringLiteral("2"));
        // The next arrow moves on to the second row and the caption follows with 记录：2.
        QCOMPARE(child<DataControl>("Adodc1")->caption(), QStringLiteral("记录：2"));
    }
};

// Creates main, which runs every private slot as a test in order, with init and cleanup around
// each one.
QTEST_MAIN(TestReference)
#include "tst_reference.moc"
