// 全局搜索: the index kept by triggers and caught up before each search, what matches, and the
// window that shows the results and opens a row.
#include "Database.h"
#include "GlobalSearch.h"
#include "Startup.h"
#include "TestSupport.h"
#include "WindowHost.h"
#include "frmSearch.h"

#include <QLineEdit>
#include <QTest>
#include <QTreeWidget>

class TestSearch : public QObject {
    Q_OBJECT
    std::unique_ptr<TempDatabase> m_db;

    // Turns each hit into caption:text and sorts the list, so the comparisons below do not depend
    // on the order in which search returns hits.
    QStringList found(const QString& text)
    {
        QStringList hits;
        for (const GlobalSearch::Hit& hit : GlobalSearch::search(m_db->db(), text))
            hits << hit.caption + u':' + hit.text;
        hits.sort();
        return hits;
    }

private slots:
    void initTestCase() { Startup::registerWindows(); }
    void init()
    {
        m_db = std::make_unique<TempDatabase>();
        // Friend 2 has no Mobile or Email, and its hit text below is the name alone; friend 1's
        // joins Name, Mobile and Email with two spaces.
        m_db->exec(
            "INSERT INTO Friend (No, Name, Mobile, Email) VALUES (1, '张三', '139-1234-5678', 'Zhang@Example.cn'), "
            "(2, '欧阳娜娜', NULL, NULL)");
        m_db->exec("INSERT INTO Diary (Date, Weekday, Weather, Mention) VALUES ('2003-01-05', '星期日', '晴', "
                   "'今天去北京看长城')");
        m_db->exec("INSERT INTO Curency (No, Date, OutIn, Item, Class, Fee) VALUES (1, '2003-01-05', '支出', "
                   "'Hello Kitty 文具', '购物类', 12)");
    }
    void cleanup()
    {
        WindowHost::instance().unloadAll();
        m_db.reset();
    }

    void indexText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("name");
        QTest::addColumn<bool>("telephone");
        QTest::addColumn<QString>("words");
        // Each Han character is indexed as a word of its own.
        QTest::newRow("Han one by one") << "北京人" << false << false << "北 京 人";
        // Latin words are lowered, and the comma and exclamation mark are dropped.
        QTest::newRow("Latin words lower") << "Hello, Kitty!" << false << false << "hello kitty";
        // The name flag adds the full pinyin and its initials after the characters.
        QTest::newRow("a name with its pinyin") << "张三" << true << false << "张 三 zhangsan zs";
        // The telephone flag keeps only the digits, "0101234", then each ending down to three
        // digits: 101234, 01234, 1234, 234.
        QTest::newRow("a number and its endings") << "(010)1234" << false << true << "0101234 101234 01234 1234 234";
    }
    void indexText()
    {
        QFETCH(QString, text);
        QFETCH(bool, name);
        QFETCH(bool, telephone);
        QFETCH(QString, words);
        QCOMPARE(GlobalSearch::indexText(text, name, telephone), words);
    }

    void findsWhatPeopleLookFor_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("hits");
        const QString zhang = QStringLiteral("通讯录:张三  139-1234-5678  Zhang@Example.cn");
        QTest::newRow("one character") << "京" << QStringList{"记事本:星期日  晴  今天去北京看长城"};
        QTest::newRow("a Chinese substring") << "北京看" << QStringList{"记事本:星期日  晴  今天去北京看长城"};
        // Both characters are indexed, but the typed text must appear in that order, so nothing is
        // found.
        QTest::newRow("not in that order") << "京北" << QStringList{};
        QTest::newRow("full pinyin") << "zhangsan" << QStringList{zhang};
        // A beginning of the name's pinyin word is enough.
        QTest::newRow("pinyin begun") << "ouyang" << QStringList{"通讯录:欧阳娜娜"};
        QTest::newRow("initials") << "zs" << QStringList{zhang};
        // Friend 1's digits are 13912345678; its indexed ending 12345678 begins with 12345.
        QTest::newRow("digits inside a number") << "12345" << QStringList{zhang};
        // The index holds lower case, so capitals typed still match.
        QTest::newRow("Latin, any case") << "KITTY" << QStringList{"当天费用:支出  Hello Kitty 文具  购物类"};
        QTest::newRow("nothing") << "上海" << QStringList{};
    }
    void findsWhatPeopleLookFor()
    {
        QFETCH(QString, typed);
        QFETCH(QStringList, hits);
        QCOMPARE(found(typed), hits);
    }

    // Rows written later, by the program or any other, are found; rows deleted are not.
    void theIndexFollowsEveryWrite()
    {
        QCOMPARE(found("上海").size(), 0);
        // A write straight to the database, not made through any program window.
        m_db->exec("INSERT INTO UseUnit (No, Unit, Addr) VALUES (1, '上海图书馆', '淮海中路')");
        QCOMPARE(found("上海"), QStringList{"单位信息:上海图书馆  淮海中路"});
        // The update takes the old words out of the index as well as adding the new ones.
        m_db->exec("UPDATE UseUnit SET Unit = '南京图书馆'");
        QCOMPARE(found("上海").size(), 0);
        QCOMPARE(found("南京").size(), 1);
        m_db->exec("DELETE FROM UseUnit");
        QCOMPARE(found("南京").size(), 0);
        // Renumbering writes no text: it records nothing to index again.
        m_db->exec("UPDATE Curency SET No = No + 1");
        // Only No changes, so no row is queued in SearchChanges.
        QCOMPARE(m_db->scalar("SELECT count(*) FROM SearchChanges").toInt(), 0);
    }

    // A table re-created by another program loses its triggers: the index is built again whole.
    void aLostTriggerRebuildsTheIndex()
    {
        QCOMPARE(found("长城").size(), 1);
        // The rows are kept in a temp table while Diary is dropped and made again, and dropping it
        // takes its triggers with it.
        m_db->exec("CREATE TEMP TABLE keep AS SELECT * FROM Diary");
        m_db->exec("DROP TABLE Diary");
        m_db->exec("CREATE TABLE Diary (Date DATE TEXT, Weekday TEXT, Weather TEXT, Mention MEMO TEXT, Memo TEXT)");
        m_db->exec("INSERT INTO Diary (Date, Weekday, Weather, Mention) SELECT Date, Weekday, Weather, Mention FROM "
                   "temp.keep");
        // A row written after the re-creation, when no trigger exists to record it.
        m_db->exec("INSERT INTO Diary (Date, Mention) VALUES ('2003-01-06', '长城很长')");
        // Both the copied row and the new one are found, so the search built the index again from
        // the table.
        QCOMPARE(found("长城").size(), 2);
        // After the search the insert trigger exists again.
        QCOMPARE(m_db->scalar("SELECT count(*) FROM sqlite_master WHERE name = 'SearchDiaryINSERT'").toInt(), 1);
    }

    // Results come as the user types, grouped by window; a result opens its window on its row.
    void windowShowsAndOpens()
    {
        ScriptedMessages boxes;
        frmSearch window;
        window.show();
        // Typed key by key, so results are produced as the text grows.
        QTest::keyClicks(window.findChild<QLineEdit*>("txtSearch"), "ouyang");
        QTreeWidget* results = window.results();
        QCOMPARE(results->topLevelItemCount(), 1);
        // A group heads each window's results, with its caption in bold and its count of hits.
        QCOMPARE(results->topLevelItem(0)->text(0), QStringLiteral("<b>通讯录</b> (1)"));
        QCOMPARE(results->topLevelItem(0)->child(0)->text(0), QStringLiteral("欧阳娜娜"));
        // Opening the result shows the friends window on that row.
        QVERIFY(window.openResult(results->topLevelItem(0)->child(0)));
        QWidget* friends = WindowHost::instance().window("frmFriend");
        QVERIFY(friends);
        QCOMPARE(childOf<QLineEdit>(friends, "txtFields(1)")->text(), QStringLiteral("欧阳娜娜"));
        QTest::keyClicks(window.findChild<QLineEdit*>("txtSearch"), "x");
        // "ouyangx" matches nothing, and the single top item names the full text searched for.
        QCOMPARE(results->topLevelItem(0)->text(0), QStringLiteral("没有找到“ouyangx”."));
    }
};

QTEST_MAIN(TestSearch)
#include "tst_search.moc"
