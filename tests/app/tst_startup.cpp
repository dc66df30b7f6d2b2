#include "KeyFilter.h"
#include "Messages.h"
#include "Startup.h"
#include "TestSupport.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QTest>
#include <QTimer>

// What the program sets up before its first window.
class TestStartup : public QObject {
    Q_OBJECT

    // The texts of the menu a right click on the box shows.
    static QStringList contextMenuTexts(QLineEdit* box)
    {
        QStringList texts;
        // The box's own menu runs modally; it is read and closed as soon as it is up.
        QTimer::singleShot(0, [&texts] {
            if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
                for (const QAction* action : menu->actions())
                    texts << action->text();
                menu->close();
            }
        });
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(2, 2), box->mapToGlobal(QPoint(2, 2)));
        QApplication::sendEvent(box, &event);
        // A menu shown without a modal loop (a key filter's) is read here.
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            for (const QAction* action : menu->actions())
                texts << action->text();
            menu->close();
        }
        return texts;
    }

private slots:
    void initTestCase() { QVERIFY(Startup::prepareApplication()); }

    // Qt's own names and formats (a file dialog's dates and types) come from the default locale.
    void defaultLocaleIsChinese()
    {
        QCOMPARE(QLocale().language(), QLocale::Chinese);
        QCOMPARE(QLocale().territory(), QLocale::China);
        QCOMPARE(QLocale().monthName(12, QLocale::ShortFormat), QStringLiteral("12月"));
    }

    void qtTextsAreChinese_data()
    {
        QTest::addColumn<bool>("filtered");
        QTest::newRow("plain box") << false;
        QTest::newRow("box with a key filter") << true;
    }
    void qtTextsAreChinese()
    {
        QFETCH(bool, filtered);
        QLineEdit box;
        if (filtered)
            installKeyFilter(&box, KeyRules::Digit);
        QVERIFY(showActive(&box));
        const QString menu = contextMenuTexts(&box).join(u'|');
        QVERIFY2(menu.contains(QStringLiteral("粘贴")), qPrintable(menu));
        QVERIFY2(menu.contains(QStringLiteral("撤消")) || menu.contains(QStringLiteral("撤销")), qPrintable(menu));
        QVERIFY2(!menu.contains(QStringLiteral("Paste")), qPrintable(menu));
    }

    void readOnlyFileIsToldOnce()
    {
        ScriptedMessages boxes;
        FakePlatform desktop;
        QVERIFY(Startup::checkWritable("/data/Quillbox.mdb"));
        QVERIFY(boxes.shown().isEmpty());
        desktop.readOnlyFiles << "/data/Quillbox.mdb";
        QVERIFY(!Startup::checkWritable("/data/Quillbox.mdb"));
        QCOMPARE(boxes.shown().size(), 1);
        QB_COMPARE_BOX(boxes.shown().at(0),
                       "数据文件 Quillbox.mdb 或其所在的文件夹是只读的，\n本次所做的任何修改都将无法保存。", "提示信息",
                       MsgButtons::Ok, MsgIcon::Exclamation);
    }

    // Qt appends a display name, when one is set, to every window title on the desktop; none is
    // set, so titles are exactly what the windows name.
    void noDisplayNameForTitles()
    {
        QCOMPARE(QCoreApplication::applicationName(), QStringLiteral("Quillbox"));
        QCOMPARE(QGuiApplication::applicationDisplayName(), QStringLiteral("Quillbox"));
        QCOMPARE(QGuiApplication::desktopFileName(), QStringLiteral("org.quillbox.Quillbox"));
    }
};

QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
