#include "Schema.h"

#include "CurrencyValue.h"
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
    return QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (%2)")
        .arg(quoted(QString::fromUtf8(table.name)), columns.join(QStringLiteral(", ")));
}

// Lookups by day, month and year that the ledger query and the settlements make, and others the
// windows make on large tables.
const char* const kIndexes[] = {
    "CREATE INDEX IF NOT EXISTS CurencyDate ON Curency (\"Date\")",
    "CREATE INDEX IF NOT EXISTS CurencyOddDate ON Curency (\"Date\") WHERE "
    "NOT (\"Date\" GLOB '[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]')",
    "CREATE INDEX IF NOT EXISTS DayFeeDate ON DayFee (\"Date\")",
    "CREATE INDEX IF NOT EXISTS MonthFeeMonth ON MonthFee (\"Month\")",
    "CREATE INDEX IF NOT EXISTS YearFeeYear ON YearFee (\"Year\")",
    "CREATE UNIQUE INDEX IF NOT EXISTS ImportedBillKey ON ImportedBill (Source, TxId)",
    "CREATE INDEX IF NOT EXISTS ImportedBillDate ON ImportedBill (\"Date\")",
    // The stops window shows the stops of one service.
    "CREATE INDEX IF NOT EXISTS TrainPastService ON TrainPast (TrSeq)",
    // Lists in the numbered order read their first screen from these, not from a sort of every
    // row; renumbering after a delete writes each row's entry anew.
    "CREATE INDEX IF NOT EXISTS FriendNo ON Friend (No)",
    "CREATE INDEX IF NOT EXISTS FwebsiteNo ON Fwebsite (No)",
    "CREATE INDEX IF NOT EXISTS NowThingNo ON NowThing (No)",
    "CREATE INDEX IF NOT EXISTS CurencyNo ON Curency (No)",
    "CREATE INDEX IF NOT EXISTS BillNo ON Bill (No)",
    "CREATE INDEX IF NOT EXISTS UseTeleNo ON UseTele (No)",
    "CREATE INDEX IF NOT EXISTS UseUnitNo ON UseUnit (No)",
    "CREATE INDEX IF NOT EXISTS OtherInforNo ON OtherInfor (No)",
};

// The rules a new file starts with: common merchants and words of the ledger's class words.
const char* const kDefaultClassRules[][2] = {
    {"美团", "餐饮类"},   {"饿了么", "餐饮类"},   {"外卖", "餐饮类"},     {"餐", "餐饮类"},       {"饭", "餐饮类"},
    {"面馆", "餐饮类"},   {"咖啡", "餐饮类"},     {"奶茶", "餐饮类"},     {"星巴克", "餐饮类"},   {"瑞幸", "餐饮类"},
    {"肯德基", "餐饮类"}, {"麦当劳", "餐饮类"},   {"滴滴", "交通类"},     {"地铁", "交通类"},     {"公交", "交通类"},
    {"出行", "交通类"},   {"打车", "交通类"},     {"铁路", "交通类"},     {"12306", "交通类"},    {"航空", "交通类"},
    {"机票", "交通类"},   {"加油", "交通类"},     {"停车", "交通类"},     {"单车", "交通类"},     {"话费", "通讯类"},
    {"流量", "通讯类"},   {"中国移动", "通讯类"}, {"中国联通", "通讯类"}, {"中国电信", "通讯类"}, {"宽带", "通讯类"},
    {"京东", "购物类"},   {"淘宝", "购物类"},     {"天猫", "购物类"},     {"拼多多", "购物类"},   {"超市", "购物类"},
    {"商城", "购物类"},   {"便利店", "购物类"},   {"商店", "购物类"},     {"工资", "工资类"},     {"奖金", "工资类"},
    {"转账", "收入类"},   {"红包", "收入类"},
};

void fillClassRules(SQLite::Database& db)
{
    SQLite::Statement insert(db, "INSERT INTO BillClassRule (Keyword, Class) VALUES (?, ?)");
    for (const auto& [keyword, cls] : kDefaultClassRules) {
        insert.bind(1, keyword);
        insert.bind(2, cls);
        insert.exec();
        insert.reset();
    }
}

// The settlements' change record. SettlementState holds a row for each totals table whose
// changes are being recorded; SettlementChanges holds the keys (days, months, years) of that
// table that may be out of date or missing. A ledger entry added, changed or deleted records its
// day in the same statement; a deleted totals row (a clear) ends the record of its table and of
// the next one up, so their next runs are full ones.
const char* const kChangeRecord[] = {
    "CREATE TABLE IF NOT EXISTS SettlementState (TotalsTable TEXT PRIMARY KEY) WITHOUT ROWID",
    "CREATE TABLE IF NOT EXISTS SettlementChanges (TotalsTable TEXT NOT NULL, Key TEXT NOT NULL, "
    "PRIMARY KEY (TotalsTable, Key)) WITHOUT ROWID",
    "CREATE TRIGGER IF NOT EXISTS CurencyAdded AFTER INSERT ON Curency "
    "WHEN new.\"Date\" IS NOT NULL AND EXISTS (SELECT 1 FROM SettlementState WHERE TotalsTable = 'DayFee') "
    "BEGIN INSERT OR IGNORE INTO SettlementChanges (TotalsTable, Key) VALUES ('DayFee', new.\"Date\"); END",
    "CREATE TRIGGER IF NOT EXISTS CurencyRemoved AFTER DELETE ON Curency "
    "WHEN old.\"Date\" IS NOT NULL AND EXISTS (SELECT 1 FROM SettlementState WHERE TotalsTable = 'DayFee') "
    "BEGIN INSERT OR IGNORE INTO SettlementChanges (TotalsTable, Key) VALUES ('DayFee', old.\"Date\"); END",
    // Renumbering writes only No, which no settlement reads: it records nothing.
    "CREATE TRIGGER IF NOT EXISTS CurencyChanged AFTER UPDATE OF \"Date\", OutIn, Fee ON Curency "
    "WHEN (new.\"Date\" IS NOT old.\"Date\" OR new.OutIn IS NOT old.OutIn OR new.Fee IS NOT old.Fee) "
    "AND EXISTS (SELECT 1 FROM SettlementState WHERE TotalsTable = 'DayFee') BEGIN "
    "INSERT OR IGNORE INTO SettlementChanges (TotalsTable, Key) "
    "SELECT 'DayFee', old.\"Date\" WHERE old.\"Date\" IS NOT NULL; "
    "INSERT OR IGNORE INTO SettlementChanges (TotalsTable, Key) "
    "SELECT 'DayFee', new.\"Date\" WHERE new.\"Date\" IS NOT NULL; END",
    "CREATE TRIGGER IF NOT EXISTS DayFeeRemoved AFTER DELETE ON DayFee "
    "BEGIN DELETE FROM SettlementState WHERE TotalsTable IN ('DayFee', 'MonthFee'); END",
    "CREATE TRIGGER IF NOT EXISTS MonthFeeRemoved AFTER DELETE ON MonthFee "
    "BEGIN DELETE FROM SettlementState WHERE TotalsTable IN ('MonthFee', 'YearFee'); END",
    "CREATE TRIGGER IF NOT EXISTS YearFeeRemoved AFTER DELETE ON YearFee "
    "BEGIN DELETE FROM SettlementState WHERE TotalsTable = 'YearFee'; END",
};

// How many rows each table a person writes holds, kept by triggers in the statement that adds or
// removes a row, so that a window opens on a million rows without counting them. Made whole
// (and counted) where anything of it is missing.
void createRowCounts(SQLite::Database& db)
{
    db.exec("CREATE TABLE IF NOT EXISTS RowCount (Tbl TEXT PRIMARY KEY COLLATE NOCASE, Rows INTEGER NOT NULL) "
            "WITHOUT ROWID");
    for (const SearchTable& table : searchTables()) {
        const std::string name = table.name;
        db.exec("CREATE TRIGGER IF NOT EXISTS RowCount" + name + "Added AFTER INSERT ON \"" + name +
                "\" BEGIN UPDATE RowCount SET Rows = Rows + 1 WHERE Tbl = '" + name + "'; END");
        db.exec("CREATE TRIGGER IF NOT EXISTS RowCount" + name + "Removed AFTER DELETE ON \"" + name +
                "\" BEGIN UPDATE RowCount SET Rows = Rows - 1 WHERE Tbl = '" + name + "'; END");
        db.exec("INSERT OR REPLACE INTO RowCount (Tbl, Rows) SELECT '" + name + "', count(*) FROM \"" + name + "\"");
    }
}

// Totals tables whose rows may be wrong because a migration changed what they sum (amounts
// rounded, days read anew); the program recomputes them before it shows them.
const char* const kStaleRecord =
    "CREATE TABLE IF NOT EXISTS SettlementStale (TotalsTable TEXT PRIMARY KEY) WITHOUT ROWID";

// Rows changed since the search index was brought up to date: recorded by plain triggers, so
// that any program may write the tables; the program indexes them before it searches.
void createSearchRecord(SQLite::Database& db)
{
    db.exec("CREATE TABLE IF NOT EXISTS SearchChanges (Tbl TEXT NOT NULL, Rid INTEGER NOT NULL, "
            "PRIMARY KEY (Tbl, Rid)) WITHOUT ROWID");
    db.exec("CREATE VIRTUAL TABLE IF NOT EXISTS SearchIndex USING fts5(body, tokenize = 'unicode61')");
    for (const SearchTable& table : searchTables()) {
        const std::string name = table.name;
        // Only a change of a text the index holds is recorded: renumbering rows records nothing.
        std::string texts;
        if (const TableDef* def = findTableDef(QString::fromUtf8(table.name))) {
            for (const FieldDef& field : def->fields)
                if (field.type == FieldType::Text || field.type == FieldType::Memo)
                    texts += std::string(texts.empty() ? "" : ", ") + "\"" + field.name + "\"";
        }
        for (const std::string event : {"INSERT", "UPDATE", "DELETE"}) {
            const std::string row = event == "DELETE" ? "old" : "new";
            const std::string when = event == "UPDATE" ? "UPDATE OF " + texts : event;
            db.exec("CREATE TRIGGER IF NOT EXISTS Search" + name + event + " AFTER " + when + " ON \"" + name +
                    "\" BEGIN INSERT OR IGNORE INTO SearchChanges (Tbl, Rid) VALUES ('" + name + "', " + row +
                    ".rowid); END");
        }
    }
}

void askForSearchBuild(SQLite::Database& db)
{
    db.exec("INSERT OR IGNORE INTO SearchChanges (Tbl, Rid) VALUES ('*', 0)");
}

void createChangeRecord(SQLite::Database& db)
{
    for (const char* statement : kChangeRecord)
        db.exec(statement);
    db.exec(kStaleRecord);
}

void markTotalsStale(SQLite::Database& db)
{
    db.exec(kStaleRecord);
    db.exec("INSERT OR IGNORE INTO SettlementStale (TotalsTable) VALUES ('DayFee'), ('MonthFee'), ('YearFee')");
    db.exec("DELETE FROM SettlementState");
}

// Totals rows keyed by a day or month that no day the program reads has: left by settlements
// that keyed days by their raw text. Returns whether there were any.
// Fields added to a table after a file was made: its columns are added, empty.
void addMissingColumns(SQLite::Database& db)
{
    for (const TableDef& table : schemaTables()) {
        QStringList present;
        SQLite::Statement columns(db, "SELECT name FROM pragma_table_info(?1)");
        columns.bind(1, table.name);
        while (columns.executeStep())
            present << QString::fromStdString(columns.getColumn(0).getString()).toLower();
        for (const FieldDef& field : table.fields)
            if (!present.isEmpty() && !present.contains(QString::fromUtf8(field.name).toLower()))
                db.exec(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3")
                            .arg(quoted(QString::fromUtf8(table.name)), quoted(QString::fromUtf8(field.name)),
                                 columnType(field.type))
                            .toStdString());
    }
}

bool removeOddTotalsKeys(SQLite::Database& db)
{
    const int days = db.exec("DELETE FROM DayFee WHERE \"Date\" IS NULL OR NOT (\"Date\" GLOB "
                             "'[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]')");
    const int months = db.exec("DELETE FROM MonthFee WHERE \"Month\" IS NULL OR NOT (\"Month\" GLOB "
                               "'[0-9][0-9][0-9][0-9]年[0-9][0-9]月')");
    return days + months > 0;
}

// Amounts written before currency fields were kept to four decimals are rounded as they would be
// written now. Values that are no amount (text, out of range) are left as they are.
bool roundCurrencyFields(SQLite::Database& db)
{
    bool changed = false;
    for (const TableDef& table : schemaTables()) {
        for (const FieldDef& field : table.fields) {
            if (field.type != FieldType::Currency)
                continue;
            const QString name = quoted(QString::fromUtf8(field.name));
            const QString tableName = quoted(QString::fromUtf8(table.name));
            SQLite::Statement unrounded(
                db, QStringLiteral(
                        "SELECT rowid, %1 FROM %2 WHERE typeof(%1) = 'real' AND %1 <> round(%1 * 10000) / 10000.0")
                        .arg(name, tableName)
                        .toStdString());
            std::vector<std::pair<qint64, double>> rounded;
            while (unrounded.executeStep()) {
                if (const auto units = currencyUnits(unrounded.getColumn(1).getDouble()))
                    rounded.emplace_back(unrounded.getColumn(0).getInt64(), currencyAmount(*units));
            }
            SQLite::Statement write(
                db, QStringLiteral("UPDATE %2 SET %1 = ? WHERE rowid = ?").arg(name, tableName).toStdString());
            for (const auto& [rowid, amount] : rounded) {
                write.bind(1, amount);
                write.bind(2, static_cast<int64_t>(rowid));
                write.exec();
                write.reset();
            }
            changed = changed || !rounded.empty();
        }
    }
    return changed;
}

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
    createChangeRecord(db);
    createSearchRecord(db);
    createRowCounts(db);
    fillDictionary(db);
    fillClassRules(db);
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
    bool totalsStale = false;
    if (fromVersion < 2) {
        // Version 2: amounts exact to four decimals, the settlements' change record (empty, so
        // the first run of each settlement is a full one), the dictionary in the menus' order.
        totalsStale = roundCurrencyFields(db);
        db.exec("DELETE FROM Query");
        fillDictionary(db);
    }
    createChangeRecord(db);
    if (fromVersion < 3) {
        // Version 3: days written otherwise than yyyy-mm-dd are settled by the day they are read
        // as, through an index of their own; totals rows keyed by such raw text go.
        const bool oddDays =
            db.execAndGet(std::string("SELECT EXISTS (SELECT 1 FROM Curency WHERE ") + kOddDayCondition + ")")
                .getInt() != 0;
        totalsStale = removeOddTotalsKeys(db) || oddDays || totalsStale;
        // Friends' birthdays may be kept by the lunar calendar.
        addMissingColumns(db);
        // And the record of imported bills with the rules that class them, and the search index,
        // built by the program at its next start.
        fillClassRules(db);
        createSearchRecord(db);
        askForSearchBuild(db);
    }
    // Version 4: the row counts (and the index of stops by service, made above).
    if (fromVersion < 4)
        createRowCounts(db);
    // Version 5: the numbered tables' indexes of No, made above.
    // Totals summed from amounts or days read otherwise before are recomputed before they show.
    if (totalsStale)
        markTotalsStale(db);
    db.exec("PRAGMA user_version=" + std::to_string(kSchemaVersion));
}

const std::vector<SearchTable>& searchTables()
{
    static const std::vector<SearchTable> tables{
        {1, "Diary"},      {2, "Curency"},  {3, "Bill"},      {4, "Friend"},     {5, "Fwebsite"},
        {6, "UseTele"},    {7, "UseUnit"},  {8, "NowThing"},  {9, "OtherInfor"}, {10, "BankAct"},
        {11, "AirPlane"},  {12, "Stock"},   {13, "Future"},   {14, "PCode"},     {15, "TrainSche"},
        {16, "TrainPast"}, {17, "Lottery"}, {18, "StockInf"}, {19, "VegPrice"},  {20, "Card"},
    };
    return tables;
}

bool searchRecordWhole(SQLite::Database& db)
{
    SQLite::Statement present(db,
                              "SELECT count(*) FROM sqlite_master WHERE name IN ('SearchChanges', 'SearchIndex') OR "
                              "(type = 'trigger' AND name LIKE 'Search%')");
    return present.executeStep() && present.getColumn(0).getInt() == 2 + 3 * int(searchTables().size());
}

void repairSearchRecord(SQLite::Database& db)
{
    createSearchRecord(db);
    // Rows written while a trigger was missing went unrecorded: the whole index is built anew.
    askForSearchBuild(db);
}

bool changeRecordWhole(SQLite::Database& db)
{
    SQLite::Statement present(db, "SELECT count(*) FROM sqlite_master WHERE name IN ('SettlementState', "
                                  "'SettlementChanges', 'SettlementStale', 'CurencyAdded', 'CurencyRemoved', "
                                  "'CurencyChanged', 'DayFeeRemoved', 'MonthFeeRemoved', 'YearFeeRemoved', "
                                  "'CurencyDate', 'CurencyOddDate', 'DayFeeDate', 'MonthFeeMonth', 'YearFeeYear')");
    return present.executeStep() && present.getColumn(0).getInt() == 14;
}

void repairChangeRecord(SQLite::Database& db)
{
    for (const char* index : kIndexes)
        db.exec(index);
    createChangeRecord(db);
    // Whatever was written while the record was missing went unrecorded.
    db.exec("DELETE FROM SettlementState");
}

bool rowCountsWhole(SQLite::Database& db)
{
    SQLite::Statement present(db, "SELECT (SELECT count(*) FROM sqlite_master WHERE name = 'RowCount' OR "
                                  "(type = 'trigger' AND name LIKE 'RowCount%')), "
                                  "(SELECT count(*) FROM RowCount)");
    try {
        const int tables = int(searchTables().size());
        return present.executeStep() && present.getColumn(0).getInt() == 1 + 2 * tables &&
               present.getColumn(1).getInt() == tables;
    } catch (const SQLite::Exception&) {
        return false;
    }
}

void repairRowCounts(SQLite::Database& db)
{
    // Rows written while a trigger was missing went uncounted: every table is counted again.
    createRowCounts(db);
}
