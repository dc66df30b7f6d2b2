/*
 * Decides, for each row of a read bill, whether it is new, already imported from this source,
 * repeated in the file, or possibly brought in by another source, and then writes the ticked rows.
 * prepare reads ImportedBill once over the file's date span. It keeps this source's transaction
 * numbers and indexes every source's transactions by day, direction and amount. It then walks the
 * rows in file order, giving each an item text and a class and carrying a payment's class to a
 * later refund. store writes the Curency ledger rows and their ImportedBill records together in
 * one transaction.
 */
#include "BillStore.h"

#include "BillClassRules.h"
#include "CurrencyValue.h"
#include "Database.h"
#include "DateText.h"
#include "RecordSet.h"

#include <QCoreApplication>
#include <QHash>
#include <QSet>

namespace {

QString tr(const char* text)
{
    return QCoreApplication::translate("BillStore", text);
}

// The counterparty, followed by the goods when these are set and differ from it, with whitespace
// collapsed and the text cut to kItemLength. For example, "美团" with "午餐" gives "美团 午餐", and goods
// equal to the counterparty are not repeated.
QString itemOf(const BillFile::Row& row)
{
    QString item = row.counterparty;
    if (!row.goods.isEmpty() && row.goods != row.counterparty)
        item = item.isEmpty() ? row.goods : item + u' ' + row.goods;
    item = item.simplified().left(BillStore::kItemLength).trimmed();
    return item;
}

// A transaction another source brought in: its day, direction and amount, and who it was with.
struct Known {
    QString source;
    QString counterparty;
    QString cls;
};

// For example, a 28.16 yuan payment keys as its day text, then 0, then 281600, so only rows equal
// in all three meet.
QString dayKey(const QDate& day, bool income, qint64 units)
{
    return QStringLiteral("%1|%2|%3").arg(isoDate(day)).arg(income ? 1 : 0).arg(units);
}

// An empty name on either side counts as a match. Otherwise one name must hold the other, or the
// row's goods must hold the other source's name; "星巴克" and "星巴克咖啡" match.
bool sameParty(const QString& a, const QString& b, const QString& details)
{
    if (a.isEmpty() || b.isEmpty())
        return true;
    return a.contains(b) || b.contains(a) || details.contains(b);
}

} // namespace

QList<BillStore::Entry> BillStore::prepare(const BillFile::Result& file) const
{
    const QString source = BillFile::sourceName(file.format);
    const BillClassRules rules = BillClassRules::load(m_db);

    // What is in the ledger already: this source's numbers, and every source's transactions on
    // the days of the file.
    QSet<QString> imported;
    QHash<QString, QList<Known>> byDay;
    QDate first;
    QDate last;
    // With no rows, first stays invalid and no query runs, so nothing counts as imported or alike.
    for (const BillFile::Row& row : file.rows) {
        first = first.isValid() ? std::min(first, row.date) : row.date;
        last = last.isValid() ? std::max(last, row.date) : row.date;
    }
    if (first.isValid()) {
        RecordSet known(m_db);
        if (known.open(QStringLiteral("select Source, TxId, Date, OutIn, Fee, Counterparty, Class from ImportedBill "
                                      "where Date between '%1' and '%2'")
                           .arg(isoDate(first), isoDate(last)))) {
            const int count = known.recordCount();
            for (int i = 0; i < count; ++i) {
                const QString from = known.valueAt(i, 0).toString();
                // Only this source's numbers are checked as repeats, so an equal number from
                // another source is not taken for one.
                if (from == source)
                    imported.insert(known.valueAt(i, 1).toString());
                const auto day = toDate(known.valueAt(i, 2));
                const auto units = currencyUnits(known.valueAt(i, 4));
                // A row whose date or amount cannot be read still counts by its number, but it is
                // never matched by day.
                if (day && units)
                    byDay[dayKey(*day, known.valueAt(i, 3).toString() == u"收入", *units)].append(
                        {from, known.valueAt(i, 5).toString(), known.valueAt(i, 6).toString()});
            }
        }
    }

    QList<Entry> entries;
    entries.reserve(file.rows.size());
    QSet<QString> seen;
    // The class of each payment in the file, for its refund.
    QHash<QString, QString> paidClass;
    for (const BillFile::Row& row : file.rows) {
        Entry entry;
        entry.row = row;
        entry.item = itemOf(row);
        entry.cls = rules.classOf(row.counterparty, row.goods, row.kind);
        if (row.refund) {
            // A refund is income in the class of what was refunded.
            if (const auto paid = paidClass.constFind(row.counterparty + u'\x1f' + row.goods); paid != paidClass.cend())
                entry.cls = *paid;
            else if (const auto paidBy = paidClass.constFind(row.counterparty); paidBy != paidClass.cend())
                entry.cls = *paidBy;
        } else if (!row.income) {
            // A later payment to the same key replaces the earlier one, so a refund takes the
            // class of the latest payment before it.
            paidClass.insert(row.counterparty + u'\x1f' + row.goods, entry.cls);
            paidClass.insert(row.counterparty, entry.cls);
        }
        // The checks run in this order: a repeat in the file outranks an earlier import, which
        // outranks a likeness. The first row with a number is judged normally.
        if (seen.contains(row.id)) {
            entry.status = Status::RepeatedInFile;
            entry.note = tr("文件中重复的交易");
        } else if (imported.contains(row.id)) {
            entry.status = Status::Imported;
            entry.note = tr("已经导入过");
        } else {
            for (const Known& other : byDay.value(dayKey(row.date, row.income, row.units))) {
                // This source's own transactions are matched by number instead, and the first
                // likeness found decides the note.
                if (other.source != source && sameParty(row.counterparty, other.counterparty, row.goods)) {
                    entry.status = Status::MaybeImported;
                    entry.note = tr("可能已从%1账单导入(%2)").arg(other.source, other.counterparty);
                    break;
                }
            }
        }
        // Only new entries start ticked; the others wait for the user.
        entry.take = entry.status == Status::New;
        seen.insert(row.id);
        entries.append(entry);
    }
    return entries;
}

BillStore::Stored BillStore::store(BillFile::Format format, const QList<Entry>& entries)
{
    Stored result;
    const QString source = BillFile::sourceName(format);
    // New ledger numbers continue from the row count: with 120 rows in Curency, the first stored
    // entry gets 121.
    qlonglong number = m_db.scalar(QStringLiteral("SELECT count(*) FROM Curency"), {}, false).toLongLong();
    QList<QVariantList> ledger;
    QList<QVariantList> record;
    QSet<QString> stored;
    for (const Entry& entry : entries) {
        // Imported and repeated entries are skipped even when ticked, and a number already stored
        // in this call is not stored twice.
        if (!entry.take || entry.status == Status::Imported || entry.status == Status::RepeatedInFile ||
            stored.contains(entry.row.id))
            continue;
        const QString outIn = entry.row.income ? QStringLiteral("收入") : QStringLiteral("支出");
        const double fee = currencyAmount(entry.row.units);
        ledger.append({++number, entry.row.date, outIn, entry.item, entry.cls, fee});
        record.append({source, entry.row.id, entry.row.date, outIn, fee, entry.row.counterparty, entry.cls});
        stored.insert(entry.row.id);
    }
    // If either insert or the commit fails, the result stays ok false with 0 added.
    Database::Transaction work(m_db);
    if (!m_db.executeEach(
            QStringLiteral("INSERT INTO Curency (No, Date, OutIn, Item, Class, Fee) VALUES (?, ?, ?, ?, ?, ?)"),
            ledger) ||
        !m_db.executeEach(
            QStringLiteral("INSERT INTO ImportedBill (Source, TxId, Date, OutIn, Fee, Counterparty, Class) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?)"),
            record) ||
        !work.commit())
        return result;
    result.ok = true;
    result.added = int(ledger.size());
    return result;
}
