/*
 * Reads the dictionary table Query. tablesSql and fieldsSql build the select statements, tables
 * and fields open them, and entries turns the rows into trimmed DictionaryEntry values.
 * usableTables and usableFields then match those entries against the columns Database reports for
 * the file. splitName and quoted handle the Table.Field and [Name] forms.
 */
#include "DataDictionary.h"

#include "Database.h"
#include "RecordSet.h"
#include "SqlDialect.h"

#include <algorithm>

QString DataDictionary::tablesSql()
{
    // trim(Type) lets a type stored with trailing blanks still match 't'.
    return QStringLiteral("select teName,tcName from Query where trim(Type)='t'");
}

QString DataDictionary::fieldsSql(const QString& table)
{
    // Example: table "Stock" gives left(teName,6) = 'Stock.', which the row "StockInf.Qty" does
    // not match. The prefix text is passed through escapeSqlText.
    const QString prefix = table + u'.';
    return QStringLiteral("select teName,tcName,Type,Lenth from Query where left(teName,%1) = '%2' and "
                          "left(Type,1)='f' ")
        .arg(prefix.size())
        .arg(escapeSqlText(prefix));
}

QVector<DictionaryEntry> DataDictionary::entries(RecordSet& rows)
{
    QVector<DictionaryEntry> list;
    if (!rows.isOpen())
        return list;
    // Type and Lenth may be missing from the record set (a negative index). The entry then keeps
    // an empty type and width 0.
    const int name = rows.fieldIndex(QStringLiteral("teName"));
    const int caption = rows.fieldIndex(QStringLiteral("tcName"));
    const int type = rows.fieldIndex(QStringLiteral("Type"));
    const int width = rows.fieldIndex(QStringLiteral("Lenth"));
    const int count = rows.recordCount();
    list.reserve(count);
    for (int i = 0; i < count; ++i) {
        DictionaryEntry entry;
        entry.name = rows.valueAt(i, name).toString().trimmed();
        entry.caption = rows.valueAt(i, caption).toString().trimmed();
        if (type >= 0)
            entry.type = rows.valueAt(i, type).toString().trimmed();
        if (width >= 0)
            entry.width = rows.valueAt(i, width).toInt();
        list << entry;
    }
    return list;
}

QVector<DictionaryEntry> DataDictionary::tables(Database& db)
{
    RecordSet rows(db);
    rows.open(tablesSql());
    return entries(rows);
}

QVector<DictionaryEntry> DataDictionary::fields(Database& db, const QString& table)
{
    RecordSet rows(db);
    rows.open(fieldsSql(table));
    return entries(rows);
}

QString DataDictionary::captionOf(Database& db, const QString& name)
{
    RecordSet rows(db);
    // The whole Query table is opened by name and then scanned row by row.
    rows.open(QStringLiteral("Query"));
    return captionOf(rows, name);
}

QString DataDictionary::captionOf(RecordSet& wholeDictionary, const QString& name)
{
    const QString wanted = name.trimmed();
    const int nameField = wholeDictionary.fieldIndex(QStringLiteral("teName"));
    const int captionField = wholeDictionary.fieldIndex(QStringLiteral("tcName"));
    const int count = wholeDictionary.recordCount();
    // A linear scan in which the first match wins, so a later row with the same name is never
    // reached.
    for (int i = 0; i < count; ++i) {
        if (wholeDictionary.valueAt(i, nameField).toString().trimmed() == wanted)
            return wholeDictionary.valueAt(i, captionField).toString().trimmed();
    }
    return QString();
}

QVector<DictionaryEntry> DataDictionary::usableTables(Database& db, const QVector<DictionaryEntry>& tables)
{
    QVector<DictionaryEntry> usable;
    for (DictionaryEntry entry : tables) {
        // A name holding ']' is skipped, since quoted() wraps names in [ ]. A table for which the
        // file reports no columns is dropped as well.
        if (entry.name.contains(u']') || db.columnNames(entry.name).isEmpty())
            continue;
        usable << entry;
    }
    return usable;
}

QVector<DictionaryEntry> DataDictionary::usableFields(Database& db, const QString& table,
                                                      const QVector<DictionaryEntry>& fields)
{
    const QStringList columns = db.columnNames(table);
    QVector<DictionaryEntry> usable;
    for (DictionaryEntry entry : fields) {
        // Example: entry "Diary.date", table "Diary", file column "Date". The column matches
        // ignoring case and the table part matches, so the entry is renamed "Diary.Date", the
        // file's spelling.
        const QString column = splitName(entry.name, true);
        const auto found = std::find_if(columns.cbegin(), columns.cend(), [&](const QString& name) {
            return name.compare(column, Qt::CaseInsensitive) == 0;
        });
        if (found == columns.cend() || found->contains(u']') ||
            splitName(entry.name, false).compare(table, Qt::CaseInsensitive) != 0)
            continue;
        entry.name = table + u'.' + *found;
        usable << entry;
    }
    return usable;
}

QString DataDictionary::quoted(const QString& name)
{
    return u'[' + name + u']';
}

// With no dot, after gives the whole name and before gives an empty text.
QString DataDictionary::splitName(const QString& name, bool after)
{
    const qsizetype dot = name.indexOf(u'.');
    if (after)
        return dot < 0 ? name : name.mid(dot + 1);
    return dot < 0 ? QString() : name.left(dot);
}
