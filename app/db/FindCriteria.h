#pragma once

#include <QRegularExpression>
#include <QString>
#include <QVariant>
#include <optional>

// One find condition as the windows write it: "Date=#2003-01-05#", "Year='2003'",
// "Name like '%王%'".
struct FindCriteria {
    QString field;
    QString op; // = <> < > <= >= like
    QString value;
    bool dateDelimited = false;
};

// The field, operator and value of a condition; nothing when it is not of that form. The value
// loses its quotes or #…# (which marks it a date).
std::optional<FindCriteria> parseCriteria(const QString& text);

// A like pattern (% or * any run, _ or ? one character) as an anchored, case-blind expression.
QRegularExpression likePattern(const QString& pattern);

// Whether a cell satisfies `op wanted`; `like` is the pattern for the like operator.
bool matches(const QVariant& cell, const QString& op, const QVariant& wanted, const QRegularExpression& like);
