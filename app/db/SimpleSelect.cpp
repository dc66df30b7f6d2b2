/*
 * Decides whether a statement reads plain columns of one table, so its rows can be written back. A
 * regular expression splits off the column list, the table and any where/order tail. The tail is
 * refused if, with its quoted values blanked, it still names grouping, joining or a nested query;
 * otherwise it goes through translateSql.
 */
#include "SimpleSelect.h"

#include "SqlDialect.h"

#include <QRegularExpression>

QString withoutLiterals(const QString& sql)
{
    QString out = sql;
    QChar quote;
    // Quote characters stay and only what lies between them becomes spaces, so length and
    // positions match the input. A doubled quote closes and reopens, keeping both quotes: 'it''s'
    // keeps all four quotes and blanks i, t and s.
    for (qsizetype i = 0; i < out.size(); ++i) {
        const QChar c = out.at(i);
        if (quote.isNull()) {
            if (c == u'\'' || c == u'"')
                quote = c;
        } else if (c == quote) {
            quote = QChar();
        } else {
            out[i] = u' ';
        }
    }
    return out;
}

std::optional<SimpleSelect> parseSimpleSelect(const QString& sql)
{
    // The list capture is lazy, so it ends at the first " from "; the table may stand in brackets.
    static const QRegularExpression form(
        QStringLiteral(R"(^\s*select\s+(.+?)\s+from\s+\[?(\w+)\]?(\s+(?:where|order)\b.*?)?\s*;?\s*$)"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    const auto match = form.match(sql);
    if (!match.hasMatch())
        return std::nullopt;
    const QString clauses = match.captured(3);
    static const QRegularExpression notSimple(QStringLiteral(R"(\b(group|having|join|union|select|from)\b)"),
                                              QRegularExpression::CaseInsensitiveOption);
    // Words inside a value ("where Memo = 'group by x'") are not the statement's own.
    if (notSimple.match(withoutLiterals(clauses)).hasMatch())
        return std::nullopt;
    SimpleSelect s{match.captured(2), {}, translateSql(clauses)};
    const QString list = match.captured(1).trimmed();
    if (list != QLatin1String("*")) {
        static const QRegularExpression plainColumn(QStringLiteral(R"(^\s*(?:\w+\.)?\[?(\w+)\]?\s*$)"));
        // Each part must be a bare column, optionally bracketed or table-prefixed. An expression
        // such as a*2 or a call makes the whole statement not simple.
        for (const QString& part : list.split(u',')) {
            const auto column = plainColumn.match(part);
            if (!column.hasMatch())
                return std::nullopt;
            s.columns << column.captured(1);
        }
    }
    return s;
}
