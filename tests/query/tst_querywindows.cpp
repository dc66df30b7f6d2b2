#include <QTest>
class TestQueryWindows : public QObject {
    Q_OBJECT
};
QTEST_MAIN(TestQueryWindows)
#include "tst_querywindows.moc"
