#pragma once

#include "ReportLayout.h"

#include <QStringList>

// The banded report of a query result, as data for the report engine: the title framed in the
// report header, the column captions and a rule on every page, one box per column in the detail
// (framed when table lines are wanted), the page number and the print date.
class QueryReport {
public:
    // `fields` are the result's column names, `captions` their captions from the dictionary.
    // The paper is the smallest that takes the columns; with too many columns it stays A4 upright,
    // which the engine then refuses as too wide.
    static ReportLayout layout(const QString& title, const QString& sql, const QStringList& fields,
                               const QStringList& captions, bool tableLines);
};
