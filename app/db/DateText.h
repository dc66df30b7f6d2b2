#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>
#include <QVariant>
#include <optional>

// Dates are typed and shown as year-month-day. These helpers are the one parser that the engine,
// the date entry check and the SQL dialect share, so a date typed in a box is read the same way
// everywhere.

// Year-month-day with a four-digit year and a one- or two-digit month and day, separated by "-"
// or "/" (2003-1-5, 2003-01-05, 2003/1/5), optionally followed by a time of day. Blanks around the
// text are ignored. Anything else, or a day that does not exist, yields nothing.
std::optional<QDate> parseDateText(const QString& text);

// A box that shows a two-digit year (yy-MM-dd) takes one back: 00-29 are read as 2000-2029,
// 30-99 as 1930-1999. "03-05-13" gives "2003-05-13"; any other text comes back as it is.
QString withFullYear(const QString& text);

// Hours, minutes and optional seconds: 8:05, 08:05:30.
std::optional<QTime> parseTimeText(const QString& text);

// A date with an optional time of day: 1959-02-08 15:02:08, 1959-2-8 15:02, 1959-02-08.
std::optional<QDateTime> parseDateTimeText(const QString& text);

// The stored form of a date: yyyy-MM-dd.
QString isoDate(const QDate& date);

// A value that may be a date (QDate, QDateTime or date text) as a date.
std::optional<QDate> toDate(const QVariant& value);
