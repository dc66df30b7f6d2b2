/*
 * Collects the conditions a user picks (field, operator, value) and turns them into SQL. check()
 * tests one value against its field type. add() and join() append conditions with their
 * connectives and build readable criteria text alongside. wherePart() groups the conditions into a
 * Where clause, and selectSql() wraps that clause in a Select. Values reach the SQL as quoted
 * text, as dates between #, or as bare digits only when they pass the number test.
 */
#include "ConditionBuilder.h"

#include "DataDictionary.h"
#include "DateText.h"
#include "SqlDialect.h"
#include "TextCheck.h"

#include <QRegularExpression>
#include <cmath>

namespace {

// Each 并且 or 或者 starts a new line of the criteria text.
const QString kNewLine = QStringLiteral("\r\n");

// A finite number written in digits: "inf", "nan" and "1e999" are no numbers a field holds.
bool isNumberText(const QString& text)
{
    static const QRegularExpression number(QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?$"));
    const QString trimmed = text.trimmed();
    if (!number.match(trimmed).hasMatch())
        return false;
    bool ok = false;
    const double value = trimmed.toDouble(&ok);
    return ok && std::isfinite(value);
}

// A value for a containing search: % and _ typed by the user are plain characters.
QString likePattern(const QString& value, bool* escaped)
{
    // Example: 50%_off becomes 50\%\_off and sets *escaped, so the caller adds ESCAPE '\'. A
    // backslash is doubled so it too is read literally.
    QString out;
    out.reserve(value.size() + 4);
    *escaped = false;
    for (const QChar c : value) {
        if (c == u'%' || c == u'_' || c == u'\\') {
            out += u'\\';
            *escaped = true;
        }
        out += c;
    }
    return out;
}

} // namespace

const QStringList& ConditionBuilder::operatorItems()
{
    static const QStringList items = {
        QStringLiteral("等于"), QStringLiteral("不等于"),     QStringLiteral("大于"), QStringLiteral("大于或等于"),
        QStringLiteral("小于"), QStringLiteral("小于或等于"), QStringLiteral("包含")};
    return items;
}

QString ConditionBuilder::sqlOperator(const QString& item)
{
    static const QStringList sql = {QStringLiteral("="),   QStringLiteral("<>"), QStringLiteral(">"),
                                    QStringLiteral(">="),  QStringLiteral("<"),  QStringLiteral("<="),
                                    QStringLiteral("Like")};
    // The two lists pair by position, so operatorItems and sql must stay in the same order. An
    // unknown item gives an empty operator.
    const qsizetype index = operatorItems().indexOf(item);
    return index < 0 ? QString() : sql.at(index);
}

// Type codes are compared exactly; any other code counts as neither number nor text.
bool ConditionBuilder::isNumberType(const QString& type)
{
    return type == QLatin1String("fi") || type == QLatin1String("fn") || type == QLatin1String("fc");
}

bool ConditionBuilder::isTextType(const QString& type)
{
    return type == QLatin1String("ft") || type == QLatin1String("fm");
}

// The order picks which problem is reported: an empty value wins over an empty caption, and length
// is checked before date and number parsing.
ConditionBuilder::Problem ConditionBuilder::check(const QString& caption, const QString& value, const QString& type)
{
    if (value.trimmed().isEmpty())
        return Problem::NoValue;
    if (caption.trimmed().isEmpty())
        return Problem::NoField;
    if (hasControlCharacters(value))
        return Problem::ControlCharacter;
    if (value.size() > kMaxValueLength)
        return Problem::TooLong;
    if (isDateType(type) && !parseDateText(value.trimmed()))
        return Problem::BadDate;
    if (isNumberType(type) && !isNumberText(value))
        return Problem::NotNumber;
    return Problem::None;
}

void ConditionBuilder::add(QueryCondition condition)
{
    // The first condition never carries a connective. Later ones take the one join() left pending,
    // or And when add() follows add() with no join between.
    condition.connective = m_conditions.isEmpty() ? Connective::None : m_pending;
    if (condition.connective == Connective::None && !m_conditions.isEmpty())
        condition.connective = Connective::And;
    m_pending = Connective::None;
    // The criteria text is for reading only; conditionSql builds the SQL separately from the
    // stored condition.
    const bool quoted = isTextType(condition.type) || isDateType(condition.type);
    m_criteria += condition.caption + u' ' + condition.operatorItem +
                  (quoted ? QStringLiteral(" '") + condition.value + u'\'' : u' ' + condition.value);
    m_conditions << std::move(condition);
}

bool ConditionBuilder::join(Connective connective)
{
    // join refuses when there is no condition yet, when a connective is already pending, or when
    // given None, so two joins cannot stack.
    if (m_conditions.isEmpty() || m_pending != Connective::None || connective == Connective::None)
        return false;
    m_pending = connective;
    m_criteria += kNewLine + (connective == Connective::And ? QStringLiteral("并且 ") : QStringLiteral(" 或者 "));
    return true;
}

void ConditionBuilder::clear()
{
    m_conditions.clear();
    m_pending = Connective::None;
    m_criteria.clear();
}

// For 包含 on text, quotes are escaped first, then %, _ and backslash, and the result is wrapped in
// % on both sides. Example: 50% gives the quoted field, Like, '%50\%%' and ESCAPE '\'.
QString ConditionBuilder::conditionSql(const QueryCondition& condition)
{
    const QString f = DataDictionary::quoted(condition.field);
    const QString s = sqlOperator(condition.operatorItem);
    const QString& v = condition.value;
    if (isDateType(condition.type))
        return f + u' ' + s + QStringLiteral(" #") + v.trimmed() + u'#';
    if (isTextType(condition.type)) {
        if (s == QLatin1String("Like")) {
            bool escaped = false;
            const QString pattern = likePattern(escapeSqlText(v), &escaped);
            return f + QStringLiteral("  Like  '%") + pattern + QStringLiteral("%'") +
                   (escaped ? QStringLiteral(" ESCAPE '\\'") : QString());
        }
        return f + u' ' + s + u' ' + quoteSqlText(v);
    }
    // Numbers as typed; a field of no known type takes a number as it is and anything else as
    // text, so the value cannot change the statement around it.
    if (isNumberType(condition.type) || isNumberText(v))
        return f + u' ' + s + u' ' + v.trimmed();
    return f + u' ' + s + u' ' + quoteSqlText(v);
}

// And starts a new parenthesised group while Or joins within one, so Or binds tighter. For
// example, a Or b And c gives (a Or b) And (c).
QString ConditionBuilder::wherePart() const
{
    if (m_conditions.isEmpty())
        return QString();
    QStringList groups;
    QString group;
    for (const QueryCondition& condition : m_conditions) {
        if (condition.connective == Connective::And) {
            groups << u'(' + group + QStringLiteral(" )");
            group.clear();
        } else if (condition.connective == Connective::Or) {
            group += QStringLiteral("  Or ");
        }
        group += conditionSql(condition);
    }
    groups << u'(' + group + QStringLiteral(" )");
    return QStringLiteral(" Where ") + groups.join(QStringLiteral(" And "));
}

// Collate PINYIN is added only when ordering as text, and before Desc. where is appended
// unchanged, so it needs its own leading space, as wherePart's has.
QString ConditionBuilder::selectSql(const QString& table, const QStringList& fields, const QString& where,
                                    const QString& orderField, bool descending, bool orderAsText)
{
    QStringList columns;
    for (const QString& field : fields)
        columns << DataDictionary::quoted(field);
    QString sql = QStringLiteral("Select ") + columns.join(u',') + QStringLiteral(" From ") +
                  DataDictionary::quoted(table) + where;
    if (!orderField.isEmpty()) {
        sql += QStringLiteral(" Order By ") + DataDictionary::quoted(orderField);
        if (orderAsText)
            sql += QStringLiteral(" Collate PINYIN");
        if (descending)
            sql += QStringLiteral(" Desc ");
    }
    return sql;
}
