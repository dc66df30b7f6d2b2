#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// A statement's text with whatever stands between quotes blanked out, so that words typed into a
// value ("x order by y") are not taken for the statement's own.
QString withoutLiterals(const QString& sql);

// "select * from T [where ...] [order by ...]" or a plain column list: rows of one table that can
// be written back. Anything else is read as a whole.
struct SimpleSelect {
    QString table;
    QStringList columns; // empty for *
    QString clauses;     // translated where / order by
};

std::optional<SimpleSelect> parseSimpleSelect(const QString& sql);
