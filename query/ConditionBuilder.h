#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

// How a condition joins the one before it.
enum class Connective { None, And, Or };

// One condition as the user composed it: the field's caption, name and type code, the operator
// as chosen from the list, and the value as typed.
struct QueryCondition {
    QString caption;
    QString field;
    QString type;
    QString operatorItem;
    QString value;
    Connective connective = Connective::None;
};

// The conditions of the query builder, kept as data. The user's view of them (Chinese, one
// condition per line) and the where part of the SQL are both built from the list, so a value is
// never split into words or changed: "and" inside a value stays text, blanks stay as typed, and a
// quote is escaped. Runs of conditions joined by Or stand in parentheses, joined by And:
// a Or b And c gives (a  Or b ) And (c ).
class ConditionBuilder {
public:
    enum class Problem { None, NoValue, NoField, BadDate, NotNumber, ControlCharacter, TooLong };

    // The longest value a condition takes: far more than any field to compare with holds.
    static constexpr int kMaxValueLength = 255;

    // The operator list in order, and the SQL each item stands for ("" for any other text).
    static const QStringList& operatorItems();
    static QString sqlOperator(const QString& item);

    static bool isDateType(const QString& type) { return type == QLatin1String("fd"); }
    static bool isNumberType(const QString& type);
    static bool isTextType(const QString& type);

    // The checks a condition passes before it is added, in order: a value, a field, no control
    // character (a NUL would end the statement early), at most kMaxValueLength characters, a date
    // for a date field, a finite number for a number field.
    static Problem check(const QString& caption, const QString& value, const QString& type);

    // Appends a condition, joined by the connective chosen since the last one.
    void add(QueryCondition condition);
    // Chooses how the next condition joins; false when there is no condition to join to yet.
    bool join(Connective connective);
    void clear();

    bool isEmpty() const { return m_conditions.isEmpty(); }
    const QVector<QueryCondition>& conditions() const { return m_conditions; }

    // The conditions for the user: "日期 大于或等于 '2003-01-01'", a new line and "并且 " before
    // each And, " 或者 " before each Or.
    QString criteriaText() const { return m_criteria; }

    // One condition in SQL: [D] >= #2003-01-01#, [N] > 100, [Name] = 'O''Brien', [Memo]  Like  '%x%'.
    static QString conditionSql(const QueryCondition& condition);
    // " Where (...) And (...)", or empty without conditions.
    QString wherePart() const;

    // "Select [a],[b] From [T]" with the where part and " Order By [f]" (" Desc " when descending);
    // a text field is ordered by its pinyin (" Collate PINYIN").
    static QString selectSql(const QString& table, const QStringList& fields, const QString& where,
                             const QString& orderField, bool descending, bool orderAsText = false);

private:
    QVector<QueryCondition> m_conditions;
    Connective m_pending = Connective::None;
    QString m_criteria;
};
