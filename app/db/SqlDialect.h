#pragma once

#include <QString>

struct sqlite3;

// The windows write their SQL texts in the classic desktop-database dialect: dates between #
// signs, + joining strings, mid/left/format and friends, [bracketed] names. translateSql turns
// such a text into SQLite's dialect; registerSqlFunctions adds the functions SQLite lacks.

QString translateSql(const QString& text);

// Also the collation PINYIN: "order by Name collate PINYIN" sorts Chinese text by its pinyin.
void registerSqlFunctions(sqlite3* handle);

// A value to be put between single quotes in a SQL text: every quote doubled, so O'Brien is
// found and saved as typed and the text cannot change the statement around it.
QString escapeSqlText(const QString& value);

// 'value' with the quotes escaped.
QString quoteSqlText(const QString& value);
