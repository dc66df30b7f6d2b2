#pragma once

#include <QDate>
#include <QList>
#include <QString>

class Database;

// What a day brings to mind from the file: friends' birthdays in the coming week with the age
// they turn, loans marked to press for and not yet repaid with how long they have been out, and
// the diary of this day in earlier years (那年今日).
class TodayReminders {
public:
    struct Reminder {
        enum class Kind { Birthday, Loan, Diary } kind;
        QString text;
        QString table; // the row it is about, to open its window on
        qint64 rowid = 0;
    };

    static QList<Reminder> of(Database& db, const QDate& today);
    // The next day a birthday falls on from `today` (29 February is kept on 28 February in a
    // year without it).
    static QDate nextBirthday(const QDate& birthday, const QDate& today);
    // The same for a birthday kept by the lunar calendar: the next day with the lunar month and
    // day of the birth date.
    static QDate nextLunarBirthday(const QDate& birthday, const QDate& today);
};
