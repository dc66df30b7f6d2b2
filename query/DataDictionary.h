#pragma once

#include <QString>
#include <QVector>

class Database;
class RecordSet;

// One row of the data dictionary, its texts trimmed.
struct DictionaryEntry {
    QString name;    // Table, or Table.Field
    QString caption; // the Chinese caption
    QString type;    // "t" for a table; "fd", "fi", "fn", "fc", "ft", "fm" for a field
    int width = 0;   // a field's display width in characters
};

// The readings of the dictionary table Query: the tables that may be queried, the fields of one
// table, and the caption of a name. Rows come in stored order; nothing here sorts.
class DataDictionary {
public:
    static QString tablesSql();
    // The field rows of one table: the name followed by "." exactly, so that Stock does not take
    // the rows of StockInf.
    static QString fieldsSql(const QString& table);

    // The rows of a record set opened on one of the readings above.
    static QVector<DictionaryEntry> entries(RecordSet& rows);
    static QVector<DictionaryEntry> tables(Database& db);
    static QVector<DictionaryEntry> fields(Database& db, const QString& table);

    // The caption of the first row whose name, trimmed, is `name` trimmed; empty when none.
    static QString captionOf(Database& db, const QString& name);
    static QString captionOf(RecordSet& wholeDictionary, const QString& name);

    // The entries whose names the file has: tables of the file, and fields that are columns of
    // `table`, named as the file spells them. A dictionary from another file, or edited by hand,
    // can name anything; only these names go into a statement.
    static QVector<DictionaryEntry> usableTables(Database& db, const QVector<DictionaryEntry>& tables);
    static QVector<DictionaryEntry> usableFields(Database& db, const QString& table,
                                                 const QVector<DictionaryEntry>& fields);
    // A table or field name as it goes into a statement: [Name].
    static QString quoted(const QString& name);

    // "Diary.Date": with after, the part after the first "." (Date); else the part before (Diary).
    static QString splitName(const QString& name, bool after);
};
