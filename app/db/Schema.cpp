#include "Schema.h"

#include "SchemaBuilder.h"

#include <QStringList>
#include <SQLiteCpp/SQLiteCpp.h>

namespace {

QString columnType(FieldType type)
{
    // The declared types keep SQLite's storage classes right (text stays text) and tell the
    // record set how to read a column back.
    switch (type) {
    case FieldType::Text:
        return QStringLiteral("TEXT COLLATE NOCASE");
    case FieldType::Memo:
        return QStringLiteral("MEMO TEXT");
    case FieldType::Date:
        return QStringLiteral("DATE TEXT");
    case FieldType::Time:
        return QStringLiteral("TIME TEXT");
    case FieldType::DateTime:
        return QStringLiteral("DATETIME TEXT");
    case FieldType::Integer:
        return QStringLiteral("INTEGER");
    case FieldType::Number:
        return QStringLiteral("DOUBLE");
    case FieldType::Currency:
        return QStringLiteral("CURRENCY REAL");
    case FieldType::Boolean:
        return QStringLiteral("BOOLEAN INTEGER");
    }
    return QStringLiteral("TEXT");
}

QString quoted(const QString& name)
{
    return u'"' + name + u'"';
}

QString createTableSql(const TableDef& table)
{
    QStringList columns;
    for (const FieldDef& field : table.fields) {
        QString column = quoted(QString::fromUtf8(field.name)) + u' ' + columnType(field.type);
        if (field.required)
            column += QStringLiteral(" NOT NULL CHECK (trim(%1) <> '')").arg(quoted(QString::fromUtf8(field.name)));
        if (field.unique)
            column += QStringLiteral(" UNIQUE");
        columns << column;
    }
    return QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (%2)").arg(quoted(QString::fromUtf8(table.name)),
                                                                     columns.join(QStringLiteral(", ")));
}

// Lookups by day, month and year that the ledger query and the settlements make.
const char* const kIndexes[] = {
    "CREATE INDEX IF NOT EXISTS CurencyDate ON Curency (\"Date\")",
    "CREATE INDEX IF NOT EXISTS DayFeeDate ON DayFee (\"Date\")",
    "CREATE INDEX IF NOT EXISTS MonthFeeMonth ON MonthFee (\"Month\")",
    "CREATE INDEX IF NOT EXISTS YearFeeYear ON YearFee (\"Year\")",
};

void fillDictionary(SQLite::Database& db)
{
    SQLite::Statement insert(db, "INSERT INTO Query (teName, tcName, Type, Lenth) VALUES (?, ?, ?, ?)");
    const auto add = [&insert](const QString& name, const char* caption, const QString& type, int width) {
        insert.bind(1, name.toStdString());
        insert.bind(2, caption);
        insert.bind(3, type.toStdString());
        insert.bind(4, width);
        insert.exec();
        insert.reset();
    };
    for (const TableDef& table : schemaTables()) {
        if (!table.caption)
            continue;
        const QString tableName = QString::fromUtf8(table.name);
        add(tableName, table.caption, QStringLiteral("t"), 0);
        for (const FieldDef& field : table.fields) {
            if (field.caption)
                add(tableName + u'.' + QString::fromUtf8(field.name), field.caption, dictionaryTypeCode(field.type),
                    dictionaryWidth(field));
        }
    }
}

} // namespace

const TableDef* findTableDef(QStringView name)
{
    for (const TableDef& table : schemaTables())
        if (name.compare(QString::fromUtf8(table.name), Qt::CaseInsensitive) == 0)
            return &table;
    return nullptr;
}

const FieldDef* findFieldDef(const TableDef& table, QStringView field)
{
    for (const FieldDef& def : table.fields)
        if (field.compare(QString::fromUtf8(def.name), Qt::CaseInsensitive) == 0)
            return &def;
    return nullptr;
}

QString dictionaryTypeCode(FieldType type)
{
    switch (type) {
    case FieldType::Date:
    case FieldType::DateTime:
        return QStringLiteral("fd");
    case FieldType::Integer:
    case FieldType::Boolean:
        return QStringLiteral("fi");
    case FieldType::Number:
        return QStringLiteral("fn");
    case FieldType::Currency:
        return QStringLiteral("fc");
    case FieldType::Memo:
        return QStringLiteral("fm");
    case FieldType::Text:
    case FieldType::Time:
        return QStringLiteral("ft");
    }
    return QStringLiteral("ft");
}

int dictionaryWidth(const FieldDef& field)
{
    if (field.width > 0)
        return field.width;
    switch (field.type) {
    case FieldType::Date:
        return 10;
    case FieldType::DateTime:
        return 19;
    case FieldType::Time:
        return 8;
    case FieldType::Integer:
    case FieldType::Number:
    case FieldType::Currency:
    case FieldType::Boolean:
        return 8;
    case FieldType::Memo:
        return 40;
    case FieldType::Text:
        return 20;
    }
    return 20;
}

void createSchema(SQLite::Database& db)
{
    for (const TableDef& table : schemaTables())
        db.exec(createTableSql(table).toStdString());
    for (const char* index : kIndexes)
        db.exec(index);
    fillDictionary(db);
    // The first password is the empty one; its scrambled form is the empty text.
    db.exec("INSERT INTO Unknown (txt) VALUES ('')");
    db.exec("PRAGMA user_version=" + std::to_string(kSchemaVersion));
}

bool hasSchemaTables(SQLite::Database& db)
{
    return db.tableExists("Unknown") && db.tableExists("Curency") && db.tableExists("Query");
}

void migrateSchema(SQLite::Database& db, int fromVersion)
{
    if (fromVersion >= kSchemaVersion)
        return;
    // Version 1 is the first layout; tables added later are created where they are missing.
    for (const TableDef& table : schemaTables())
        db.exec(createTableSql(table).toStdString());
    for (const char* index : kIndexes)
        db.exec(index);
    db.exec("PRAGMA user_version=" + std::to_string(kSchemaVersion));
}
