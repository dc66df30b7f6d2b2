#pragma once

#include "TestSupport.h"

#include <QAbstractItemView>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

// Whether a window test runs on a clock fixed at 2003-01-05 09:00 or on the system's.
enum class TestClock { Fixed, System };

// What a window test sets up for every case: a fresh database, message boxes answered from a
// script, the clock, and the window under test with its controls found by name. A test class
// derives from it beside QObject and calls startWindowTest() from init() and
// finishWindowTest() from cleanup().
template <typename W = QWidget> class WindowFixture {
protected:
    void startWindowTest(TestClock clock = TestClock::Fixed)
    {
        m_db = std::make_unique<TempDatabase>();
        m_boxes = std::make_unique<ScriptedMessages>();
        if (clock == TestClock::Fixed)
            m_clock = std::make_unique<FixedClock>(QDateTime(QDate(2003, 1, 5), QTime(9, 0)));
    }
    // Deletes the window; no box may have come unexpected, and no scripted answer may be left over.
    void finishWindowTest()
    {
        delete m_window;
        QCOMPARE(m_boxes->unexpected(), 0);
        QCOMPARE(m_boxes->pendingAnswers(), 0);
        m_boxes.reset();
        m_clock.reset();
        m_db.reset();
    }

    template <typename T = QWidget> T* child(const QString& name) { return childOf<T>(m_window, name); }
    QLineEdit* field(int i) { return child<QLineEdit>(QStringLiteral("txtFields(%1)").arg(i)); }
    void click(const QString& name) { child<QPushButton>(name)->click(); }
    QStringList captionsOf(const QStringList& names) { return ::captionsOf(m_window, names); }
    QStringList headers(const QString& grid) { return headersOf(child<QAbstractItemView>(grid)); }

    std::unique_ptr<TempDatabase> m_db;
    std::unique_ptr<ScriptedMessages> m_boxes;
    std::unique_ptr<FixedClock> m_clock;
    QPointer<W> m_window;
};
