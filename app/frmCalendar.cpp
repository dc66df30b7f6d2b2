/*
 * Shows a month calendar whose cells also carry a lunar day, festival or solar term, with the
 * selected day described in words beneath it. LunarCalendar draws each cell as usual and then adds
 * a smaller second line. dayText builds the long description from ChineseDate, and the label is
 * rebuilt from it on every selection change.
 */
#include "frmCalendar.h"

#include "ChineseDate.h"
#include "Clock.h"

#include <QCalendarWidget>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// A month calendar whose days also show their lunar day, or the solar term or festival that falls
// on them.
class LunarCalendar : public QCalendarWidget {
public:
    using QCalendarWidget::QCalendarWidget;

protected:
    void paintCell(QPainter* painter, const QRect& rect, QDate date) const override
    {
        QCalendarWidget::paintCell(painter, rect, date);
        // A festival wins over a solar term, and either one is drawn in a red-brown colour; only
        // when both are empty does the short lunar day show, in the disabled text colour.
        QString below = ChineseDate::festivalOf(date);
        if (below.isEmpty())
            below = ChineseDate::solarTermOf(date);
        const bool marked = !below.isEmpty();
        if (!marked)
            below = ChineseDate::shortLunarText(ChineseDate::lunarOf(date));
        painter->save();
        QFont small = painter->font();
        small.setPointSizeF(small.pointSizeF() * 0.7);
        painter->setFont(small);
        painter->setPen(marked ? QColor(0xb0, 0x30, 0x00) : palette().color(QPalette::Disabled, QPalette::Text));
        painter->drawText(rect.adjusted(0, 0, 0, -2), Qt::AlignHCenter | Qt::AlignBottom, below);
        painter->restore();
    }
};

} // namespace

QString frmCalendar::dayText(const QDate& day)
{
    QString text = QLocale(QLocale::Chinese, QLocale::China).toString(day, tr("yyyy年M月d日 dddd")) + tr("  农历") +
                   ChineseDate::lunarText(ChineseDate::lunarOf(day));
    // The term and the festival are appended only when the text does not already end with them, so
    // a name the lunar text carries is not written twice.
    for (const QString& more : {ChineseDate::solarTermOf(day), ChineseDate::festivalOf(day)})
        if (!more.isEmpty() && !text.endsWith(more))
            text += QStringLiteral("  ") + more;
    return text;
}

frmCalendar::frmCalendar(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmCalendar"));
    setWindowTitle(tr("历法"));

    auto* calendar = new LunarCalendar(this);
    calendar->setObjectName(QStringLiteral("MonthView1"));
    calendar->setLocale(QLocale(QLocale::Chinese, QLocale::China));
    calendar->setFirstDayOfWeek(Qt::Sunday);
    calendar->setGridVisible(true);
    calendar->setSelectedDate(appClock().today());
    calendar->setMinimumSize(480, 340);

    auto* day = new QLabel(dayText(calendar->selectedDate()), this);
    day->setObjectName(QStringLiteral("lblDay"));
    connect(calendar, &QCalendarWidget::selectionChanged, day,
            [day, calendar] { day->setText(dayText(calendar->selectedDate())); });

    auto* close = new QPushButton(tr("关闭(&C)"), this);
    close->setObjectName(QStringLiteral("cmdClose"));
    connect(close, &QPushButton::clicked, this, &QWidget::close);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(calendar);
    layout->addWidget(day);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(close);
    layout->addLayout(buttons);
}
