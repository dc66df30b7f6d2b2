#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class Database;

// Which of the ledger's class words a bill's transaction takes: the first rule whose keyword
// stands in its counterparty, goods or type. The rules are the user's, kept in the file.
class BillClassRules {
public:
    struct Rule {
        QString keyword;
        QString cls;
    };

    // The ledger's class words, in the order of its list.
    static const QStringList& classWords();
    // The class of what no rule matches.
    static QString fallback();

    static BillClassRules load(Database& db);
    // Replaces the rules in the file; false when the file refused (nothing changed then).
    static bool save(Database& db, const QList<Rule>& rules);

    QString classOf(const QString& counterparty, const QString& goods, const QString& kind) const;
    const QList<Rule>& rules() const { return m_rules; }

private:
    QList<Rule> m_rules;
};
