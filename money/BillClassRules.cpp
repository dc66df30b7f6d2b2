/*
 * Keeps the user's keyword-to-class rules in table BillClassRule. load reads them in the order
 * they were stored, save replaces them all inside one transaction, and classOf returns the class
 * of the first rule whose keyword appears in any of three texts, ignoring case, or the fallback
 * class when none does.
 */
#include "BillClassRules.h"

#include "Database.h"
#include "RecordSet.h"

#include <QCoreApplication>

const QStringList& BillClassRules::classWords()
{
    static const QStringList words{QStringLiteral("餐饮类"), QStringLiteral("交通类"), QStringLiteral("通讯类"),
                                   QStringLiteral("购物类"), QStringLiteral("工资类"), QStringLiteral("收入类"),
                                   QStringLiteral("其他类")};
    return words;
}

QString BillClassRules::fallback()
{
    return QStringLiteral("其他类");
}

BillClassRules BillClassRules::load(Database& db)
{
    BillClassRules rules;
    RecordSet rows(db);
    // When the query fails the rules are empty, so classOf then gives the fallback class to every
    // bill.
    if (!rows.open(QStringLiteral("select Keyword, Class from BillClassRule order by rowid")))
        return rules;
    const int count = rows.recordCount();
    for (int i = 0; i < count; ++i) {
        const QString keyword = rows.valueAt(i, 0).toString().trimmed();
        const QString cls = rows.valueAt(i, 1).toString().trimmed();
        // Rows whose keyword or class is empty after trimming are dropped here, just as save
        // refuses to write them.
        if (!keyword.isEmpty() && !cls.isEmpty())
            rules.m_rules.append({keyword, cls});
    }
    return rules;
}

bool BillClassRules::save(Database& db, const QList<Rule>& rules)
{
    // Each early return skips commit, so the delete and any inserts made so far are not committed.
    Database::Transaction work(db);
    if (!db.execute(QStringLiteral("DELETE FROM BillClassRule"), {}, nullptr, false))
        return false;
    for (const Rule& rule : rules) {
        if (rule.keyword.trimmed().isEmpty() || rule.cls.trimmed().isEmpty())
            continue;
        if (!db.execute(QStringLiteral("INSERT INTO BillClassRule (Keyword, Class) VALUES (?, ?)"),
                        {rule.keyword.trimmed(), rule.cls.trimmed()}, nullptr, false))
            return false;
    }
    return work.commit();
}

QString BillClassRules::classOf(const QString& counterparty, const QString& goods, const QString& kind) const
{
    // The first matching rule wins: with rules taxi→交通类 then food→餐饮类, a counterparty "Taxi food"
    // gets 交通类, case ignored.
    for (const Rule& rule : m_rules) {
        if (counterparty.contains(rule.keyword, Qt::CaseInsensitive) ||
            goods.contains(rule.keyword, Qt::CaseInsensitive) || kind.contains(rule.keyword, Qt::CaseInsensitive))
            return rule.cls;
    }
    return fallback();
}
