/*
 * Keeps a full-text index, SearchIndex, over the text and memo fields of the search tables.
 * SearchChanges lists the rows to index again; a Tbl of '*' means the whole index must be rebuilt.
 * Each entry's key is the table's number times kSearchRowidScale plus the row's rowid, so one key
 * names both. build fills the index from scratch, and catchUp indexes again only the listed rows.
 * search turns typed text into a MATCH query, catches up first, then reads the matching rows back
 * one table at a time.
 */
#include "GlobalSearch.h"

#include "Database.h"
#include "PinyinName.h"
#include "Schema.h"
#include "TextCheck.h"

#include <QCoreApplication>
#include <QHash>
#include <QMap>

namespace {

// The window that keeps each table.
QString windowOf(const QString& table)
{
    // A table that is not listed gives an empty window name.
    static const QHash<QString, QString> windows{
        {"Diary", "frmDiary"},         {"Curency", "frmCurrency"},  {"Bill", "frmBill"},
        {"Friend", "frmFriend"},       {"Fwebsite", "frmFwebsite"}, {"UseTele", "frmUseTele"},
        {"UseUnit", "frmUseUnit"},     {"NowThing", "frmNowThing"}, {"OtherInfor", "frmOtherInfor"},
        {"BankAct", "frmBankAct"},     {"AirPlane", "frmAirPlane"}, {"Stock", "frmStock"},
        {"Future", "frmFuture"},       {"PCode", "frmPCode"},       {"TrainSche", "frmTrainSche"},
        {"TrainPast", "frmTrainPast"}, {"Lottery", "frmLottery"},   {"StockInf", "frmStockInf"},
        {"VegPrice", "frmVegPrice"},   {"Card", "frmCard"},
    };
    return windows.value(table);
}

bool isTelephoneField(const char* field)
{
    // A substring test, so any field whose name contains one of these parts counts as a telephone
    // field.
    for (const char* part : {"Tele", "Mobile", "Fax", "Pager", "Quhao"})
        if (QByteArray(field).contains(part))
            return true;
    return false;
}

// The text fields of a table that the index holds.
struct Indexed {
    QString table;
    int number = 0;
    QList<const FieldDef*> fields;
};

const QList<Indexed>& indexedTables()
{
    // Built once. A table with no TableDef is still listed, with no fields.
    static const QList<Indexed> tables = [] {
        QList<Indexed> list;
        for (const SearchTable& t : searchTables()) {
            Indexed entry{QString::fromLatin1(t.name), t.number, {}};
            if (const TableDef* def = findTableDef(entry.table))
                for (const FieldDef& field : def->fields)
                    if (field.type == FieldType::Text || field.type == FieldType::Memo)
                        entry.fields << &field;
            list << entry;
        }
        return list;
    }();
    return tables;
}

const Indexed* indexedTable(const QString& name)
{
    for (const Indexed& t : indexedTables())
        if (t.table == name)
            return &t;
    return nullptr;
}

QString selectFields(const Indexed& t)
{
    // rowid comes first, so a row's values start with it; bodyOf and shownText skip index 0.
    QStringList columns{QStringLiteral("rowid")};
    for (const FieldDef* field : t.fields)
        columns << QStringLiteral("\"%1\"").arg(QString::fromUtf8(field->name));
    return columns.join(QStringLiteral(", "));
}

// The text of a row to index, from its values after the rowid.
QString bodyOf(const Indexed& t, const QVariantList& values)
{
    QString body;
    // The i + 1 bound stops at the shorter of the field list and the values read.
    for (int i = 0; i < t.fields.size() && i + 1 < values.size(); ++i) {
        const QString text = values.at(i + 1).toString();
        if (text.isEmpty())
            continue;
        const char* name = t.fields.at(i)->name;
        // Pinyin is added only for the Name field of Friend or Bill.
        const bool personName = qstrcmp(name, "Name") == 0 && (t.table == u"Friend" || t.table == u"Bill");
        body += GlobalSearch::indexText(text, personName, isTelephoneField(name)) + u' ';
    }
    return body;
}

// What a row shows in the results: its texts, joined.
QString shownText(const QVariantList& values)
{
    QStringList texts;
    for (int i = 1; i < values.size(); ++i) {
        const QString text = values.at(i).toString().simplified();
        if (!text.isEmpty())
            texts << text;
    }
    // simplified() folds runs of whitespace, and the result is cut to 200 characters.
    return texts.join(QStringLiteral("  ")).left(200);
}

bool indexRows(Database& db, const Indexed& t, const QString& where, const QVariantList& params,
               const std::function<void()>& perBatch = {})
{
    QList<QVariantList> batch;
    bool ok = true;
    // After a failed insert, ok is false and later batches are not written. perBatch runs after
    // every flush, including the last, even when that batch is empty.
    const auto flush = [&] {
        ok = ok && db.executeEach(QStringLiteral("INSERT INTO SearchIndex (rowid, body) VALUES (?, ?)"), batch);
        batch.clear();
        if (perBatch)
            perBatch();
    };
    const bool read =
        db.forEachRow(QStringLiteral("SELECT %1 FROM \"%2\"%3").arg(selectFields(t), t.table, where), params,
                      [&](const QVariantList& values) {
                          // The key joins the table and the row: table number 3 with rowid 42
                          // gives 3 * kSearchRowidScale + 42.
                          batch.append({values.first().toLongLong() + t.number * kSearchRowidScale, bodyOf(t, values)});
                          // Rows go in batches of 4096. Returning ok stops the reading after a
                          // failed insert.
                          if (batch.size() >= 4096)
                              flush();
                          return ok;
                      });
    flush();
    return read && ok;
}

} // namespace

QString GlobalSearch::indexText(const QString& text, bool name, bool telephone)
{
    QString words;
    QString word;
    const auto endWord = [&] {
        if (word.isEmpty())
            return;
        words += word.toLower() + u' ';
        // Digits found from anywhere inside them: every ending of the number is a word too.
        if (telephone) {
            bool digits = true;
            for (const QChar c : word)
                digits = digits && c.isDigit();
            if (digits)
                for (int i = 1; i + 3 <= word.size(); ++i)
                    words += word.mid(i) + u' ';
        }
        word.clear();
    };
    QString source = text;
    // Removing these turns "010-6234 5678" into the single word 01062345678.
    if (telephone) // 010-6234 5678 is one number
        source.remove(u'-').remove(u'(').remove(u')').remove(u' ');
    for (const char32_t c : source.toUcs4()) {
        // Each Han character is a word of its own, so matchQuery can find any run of them as a
        // phrase.
        if (isHan(c)) {
            endWord();
            words += QString::fromUcs4(&c, 1) + u' ';
        } else if (QChar::isLetterOrNumber(c)) {
            word += QString::fromUcs4(&c, 1);
        } else {
            endWord();
        }
    }
    endWord();
    // A name also gets its full pinyin and its initials, so it can be found by either.
    if (name) {
        const PinyinName::Reading reading = PinyinName::read(text);
        if (!reading.full.isEmpty())
            words += reading.full + u' ' + reading.initials + u' ';
    }
    return words.trimmed();
}

QString GlobalSearch::matchQuery(const QString& typed)
{
    QStringList parts;
    QString han;
    QString word;
    // A run of Han characters becomes one quoted phrase of single-character words. Any other word
    // is lowercased, as the index is, and gets * for a prefix match. For example, "张三abc" becomes
    // "张 三" "abc"*.
    const auto endHan = [&] {
        if (!han.isEmpty())
            parts << u'"' + han.trimmed() + u'"';
        han.clear();
    };
    const auto endWord = [&] {
        if (!word.isEmpty())
            parts << u'"' + word.toLower() + QStringLiteral("\"*");
        word.clear();
    };
    for (const char32_t c : typed.toUcs4()) {
        if (isHan(c)) {
            endWord();
            han += QString::fromUcs4(&c, 1) + u' ';
        } else if (QChar::isLetterOrNumber(c)) {
            endHan();
            word += QString::fromUcs4(&c, 1);
        } else {
            endHan();
            endWord();
        }
    }
    endHan();
    endWord();
    return parts.join(u' ');
}

bool GlobalSearch::needsBuild(Database& db)
{
    // A row with Tbl '*' marks the whole index as out of date.
    return db.scalar(QStringLiteral("SELECT count(*) FROM SearchChanges WHERE Tbl = '*'"), {}, false).toInt() > 0;
}

bool GlobalSearch::build(Database& db, const Progress& progress)
{
    if (!db.ensureSearchRecord())
        return false;
    // Rows are counted first so progress can be a percentage. It stays at or below 99 until the
    // commit, then reports 100.
    qint64 total = 0;
    for (const Indexed& t : indexedTables())
        total += db.scalar(QStringLiteral("SELECT count(*) FROM \"%1\"").arg(t.table), {}, false).toLongLong();
    qint64 done = 0;
    // Both deletions and every insert fall in one transaction, committed only after all tables are
    // indexed.
    Database::Transaction work(db);
    if (!db.execute(QStringLiteral("DELETE FROM SearchIndex"), {}, nullptr, false) ||
        !db.execute(QStringLiteral("DELETE FROM SearchChanges"), {}, nullptr, false))
        return false;
    for (const Indexed& t : indexedTables()) {
        // Progress moves 4096 rows per flushed batch.
        const bool ok = indexRows(db, t, QString(), {}, [&] {
            done += 4096;
            if (progress && total > 0)
                progress(int(std::min<qint64>(99, done * 100 / total)));
        });
        if (!ok)
            return false;
    }
    if (!work.commit())
        return false;
    if (progress)
        progress(100);
    return true;
}

bool GlobalSearch::catchUp(Database& db)
{
    if (!db.ensureSearchRecord())
        return false;
    // A full rebuild takes the place of the per-row catch-up.
    if (needsBuild(db))
        return build(db);
    QStringList tables;
    db.forEachRow(QStringLiteral("SELECT DISTINCT Tbl FROM SearchChanges"), {}, [&](const QVariantList& row) {
        tables << row.first().toString();
        return true;
    });
    if (tables.isEmpty())
        return true;
    // A table at a time: its changed rows' entries go, and the rows still there are indexed again,
    // in one statement each however many rows an import wrote.
    Database::Transaction work(db);
    // Tables that the index does not hold are skipped, but their change rows are still deleted at
    // the end.
    for (const QString& table : tables) {
        const Indexed* t = indexedTable(table);
        if (!t)
            continue;
        // ?1 is the table's key offset, so Rid 42 of table 3 deletes the key 3 * kSearchRowidScale
        // + 42.
        if (!db.execute(QStringLiteral("DELETE FROM SearchIndex WHERE rowid IN "
                                       "(SELECT Rid + ?1 FROM SearchChanges WHERE Tbl = ?2)"),
                        {t->number * kSearchRowidScale, table}, nullptr, false) ||
            !indexRows(db, *t, QStringLiteral(" WHERE rowid IN (SELECT Rid FROM SearchChanges WHERE Tbl = ?)"),
                       {table}))
            return false;
    }
    // SearchChanges is emptied in the same transaction as the new entries, so the change list is
    // cleared together with the new index entries.
    return db.execute(QStringLiteral("DELETE FROM SearchChanges"), {}, nullptr, false) && work.commit();
}

QList<GlobalSearch::Hit> GlobalSearch::search(Database& db, const QString& text, int limit)
{
    QList<Hit> hits;
    const QString query = matchQuery(text);
    // Text with no letters, digits or Han characters gives an empty query, so nothing is searched
    // and the index is not caught up.
    if (query.isEmpty() || !catchUp(db))
        return hits;
    // The entries come in the order of their keys, the tables' own order: no ranking of every
    // match is needed for the first screen of them.
    QList<qint64> keys;
    db.forEachRow(QStringLiteral("SELECT rowid FROM SearchIndex WHERE SearchIndex MATCH ? LIMIT ?"), {query, limit},
                  [&](const QVariantList& row) {
                      keys << row.first().toLongLong();
                      return true;
                  });
    // The rows' texts, one query a table.
    QMap<int, QList<qint64>> byTable;
    for (const qint64 key : keys)
        byTable[int(key / kSearchRowidScale)] << key % kSearchRowidScale;
    for (auto it = byTable.cbegin(); it != byTable.cend(); ++it) {
        const auto table = std::find_if(indexedTables().cbegin(), indexedTables().cend(),
                                        [number = it.key()](const Indexed& t) { return t.number == number; });
        if (table == indexedTables().cend())
            continue;
        const TableDef* def = findTableDef(table->table);
        const QString caption = def && def->caption ? QString::fromUtf8(def->caption) : table->table;
        QStringList ids;
        for (const qint64 rowid : it.value())
            ids << QString::number(rowid);
        // The IN list is made from integers taken from the index keys. Hits come grouped by table
        // number, then by rowid.
        db.forEachRow(
            QStringLiteral("SELECT %1 FROM \"%2\" WHERE rowid IN (%3) ORDER BY rowid")
                .arg(selectFields(*table), table->table, ids.join(u',')),
            {}, [&](const QVariantList& values) {
                // A row whose text fields are all empty is left out of the hits.
                Hit hit{table->table, values.first().toLongLong(), windowOf(table->table), caption, shownText(values)};
                if (!hit.text.isEmpty())
                    hits << hit;
                return true;
            });
    }
    return hits;
}
