#include "Settlement.h"

#include "Database.h"
#include "DateText.h"

#include <algorithm>

namespace {

// The source is summed in at most this many blocks, each of about this many days or more,
// which keeps the progress calls to a few dozen per click.
constexpr int kMaxBlocks = 16;
constexpr int kDaysPerBlock = 1024;

// Shares of a full run's progress: summing the source up to kSummed, writing the rows up to kAdded.
constexpr int kSummed = 80;
constexpr int kAdded = 90;

// The run's sums per key, kept only while the run lasts.
const QString kSums = QStringLiteral("temp.qb_settlement_sums");
// The changed keys a run takes from the change record.
const QString kChanged = QStringLiteral("temp.qb_settlement_changed");

// Sorts after every text a table holds, so "< last + kTop" takes in the last value itself.
const QString kTop = QStringLiteral("\U0010FFFF");

// Above this many changed keys, summing the whole source costs less than finding each key's rows.
constexpr int kMostChangedKeys = 4096;

// Whole ten-thousandths as yuan.
QString amount(const QString& units)
{
    return QStringLiteral("(%1) / 10000.0").arg(units);
}

void report(const Settlement::Progress& progress, int percent)
{
    if (progress)
        progress(percent);
}

} // namespace

Settlement::Settlement(Database& db) : m_db(db) {}

Settlement::~Settlement() = default;

QString Settlement::totalsTable() const
{
    return level().totalsTable;
}

QString Settlement::gridSource() const
{
    return QStringLiteral("select * from %1 order by %2").arg(level().totalsTable, level().keyColumn);
}

Settlement::Range Settlement::proposedRange() const
{
    const QVariant first = m_db.scalar(level().minSql, {}, false);
    const QVariant last = m_db.scalar(level().maxSql, {}, false);
    if (first.isNull() || last.isNull())
        return {};
    return {boxText(first.toString()), boxText(last.toString())};
}

bool Settlement::isValidText(const QString& text) const
{
    return rangeValue(text).has_value();
}

Settlement::RangeError Settlement::validate(const QString& from, const QString& to) const
{
    if (!rangeValue(from))
        return RangeError::BadFrom;
    if (!rangeValue(to))
        return RangeError::BadTo;
    return RangeError::None;
}

bool Settlement::run(const QString& from, const QString& to, const Progress& progress, Mode mode)
{
    return runOnce(from, to, progress, mode);
}

bool Settlement::click(const QString& from, const QString& to, const Progress& progress)
{
    if (validate(from, to) != RangeError::None)
        return false;
    for (int i = 0; i < kRunsPerClick; ++i) {
        const auto share = [&progress, i](int percent) { report(progress, (i * 100 + percent) / kRunsPerClick); };
        // The run before this one left every key of the range in the table and every row equal
        // to its sums; with nothing written since, this run would change nothing.
        if (i > 0 && m_db.changeCount() == m_changesAfterRun) {
            share(0);
            share(100);
            continue;
        }
        if (!runOnce(from, to, share, Mode::Changed))
            return false;
    }
    return true;
}

QStringList Settlement::blockStarts(const QString& first, const QString&) const
{
    return {first};
}

QStringList Settlement::dayBlockStarts(const QString& first, const QString& last)
{
    const std::optional<QDate> a = parseDateText(first);
    const std::optional<QDate> b = parseDateText(last);
    if (!a || !b || *b <= *a)
        return {first};
    const qint64 days = a->daysTo(*b) + 1;
    const qint64 blocks = std::clamp<qint64>(days / kDaysPerBlock, 1, kMaxBlocks);
    QStringList starts{first};
    for (qint64 i = 1; i < blocks; ++i) {
        // Starts must grow, or a block would be empty and its neighbour would miss rows.
        const QString start = isoDate(a->addDays(days * i / blocks));
        if (start > starts.last())
            starts << start;
    }
    return starts;
}

bool Settlement::recompute(const Progress& progress)
{
    // Above every key and below every key: the range holds none.
    return runKeys(kTop, QString(), progress, Mode::Full);
}

bool Settlement::isStale() const
{
    return m_db.scalar(QStringLiteral("SELECT count(*) FROM SettlementStale WHERE TotalsTable = ?"),
                       {level().totalsTable}, false)
               .toInt() > 0;
}

bool Settlement::runOnce(const QString& from, const QString& to, const Progress& progress, Mode mode)
{
    const std::optional<QString> first = rangeValue(from);
    const std::optional<QString> last = rangeValue(to);
    if (!first || !last)
        return false;
    return runKeys(*first, *last, progress, mode);
}

bool Settlement::runKeys(const QString& firstKey, const QString& lastKey, const Progress& progress, Mode mode)
{
    // A change record that lost its triggers to another program is put back, and this run is a
    // full one.
    if (!m_db.ensureChangeRecord())
        return false;
    const Level& l = level();
    const QVariantList table{l.totalsTable};
    try {
        Database::Transaction transaction(m_db);
        report(progress, 0);
        const ChangeRecord record = mode == Mode::Full ? ChangeRecord::NotKept : changeRecord();
        const bool full = record == ChangeRecord::NotKept;
        if (record == ChangeRecord::Empty) {
            // Every row is right and every key has its row: nothing to write.
            m_lastRunFull = false;
            m_changesAfterRun = m_db.changeCount();
            report(progress, 100);
            return true;
        }
        if (full) {
            // The record starts now: what is written from here on, even from a progress call,
            // is recorded for the next run.
            if (!m_db.execute(QStringLiteral("INSERT OR IGNORE INTO SettlementState (TotalsTable) VALUES (?)"), table,
                              nullptr, false) ||
                !m_db.execute(QStringLiteral("DELETE FROM SettlementStale WHERE TotalsTable = ?"), table, nullptr,
                              false) ||
                !m_db.execute(QStringLiteral("DELETE FROM SettlementChanges WHERE TotalsTable = ?"), table, nullptr,
                              false) ||
                !sumSource(progress))
                return false;
        } else if (!takeChangedKeys() || !sumChangedKeys()) {
            return false;
        }
        const qint64 changesBefore = m_db.changeCount();

        // Every row of the table, whether its key is in the range or not, is recomputed before
        // the missing keys are appended: the appended rows carry their sums already, and on a new
        // table there is nothing to read again. Rows whose keys did not change are right already.
        const QString recompute =
            QStringLiteral("UPDATE %1 SET IncomeFee = s.i, OutFee = s.o, %3 = s.t "
                           "FROM (SELECT k, %5 AS i, %6 AS o, %7 AS t FROM %4) AS s WHERE s.k = %1.%2 "
                           "AND (%1.IncomeFee IS NOT s.i OR %1.OutFee IS NOT s.o OR %1.%3 IS NOT s.t)%8")
                .arg(l.totalsTable, l.keyColumn, l.totalColumn, kSums, amount(QStringLiteral("i")),
                     amount(QStringLiteral("o")), amount(QStringLiteral("i - o")),
                     // A few keys: found through the table's index rather than by reading it whole.
                     full ? QString()
                          : QStringLiteral(" AND %1.%2 IN (SELECT k FROM %3)").arg(l.totalsTable, l.keyColumn, kSums));
        const QString zero =
            QStringLiteral("UPDATE %1 SET IncomeFee = 0, OutFee = 0, %3 = 0 "
                           "WHERE (IncomeFee IS NOT 0 OR OutFee IS NOT 0 OR %3 IS NOT 0) "
                           "AND NOT EXISTS (SELECT 1 FROM %4 AS s WHERE s.k = %1.%2)%5")
                .arg(l.totalsTable, l.keyColumn, l.totalColumn, kSums,
                     full ? QString()
                          : QStringLiteral(" AND %1 IN (SELECT changed FROM %2)").arg(l.keyColumn, kChanged));
        if (!m_db.execute(recompute, {}, nullptr, false) || !m_db.execute(zero, {}, nullptr, false))
            return false;

        // The missing keys of the range, appended in key order with their sums.
        const QString add =
            QStringLiteral("INSERT INTO %1 (%2, IncomeFee, OutFee, %3) "
                           "SELECT k, %6, %7, %8 FROM %4 AS s WHERE %5 BETWEEN ?1 AND ?2 "
                           "AND NOT EXISTS (SELECT 1 FROM %1 AS t WHERE t.%2 = s.k) ORDER BY k")
                .arg(l.totalsTable, l.keyColumn, l.totalColumn, kSums, l.rangeText, amount(QStringLiteral("i")),
                     amount(QStringLiteral("o")), amount(QStringLiteral("i - o")));
        if (!m_db.execute(add, {firstKey, lastKey}, nullptr, false))
            return false;
        if (full)
            report(progress, kAdded);
        const bool tableChanged = m_db.changeCount() != changesBefore;

        // Keys of the source outside the range that still have no row wait for a later run.
        const QString waiting = QStringLiteral("INSERT OR IGNORE INTO SettlementChanges (TotalsTable, Key) "
                                               "SELECT ?3, k FROM %2 AS s WHERE k IS NOT NULL "
                                               "AND NOT (%4 BETWEEN ?1 AND ?2) "
                                               "AND NOT EXISTS (SELECT 1 FROM %1 AS t WHERE t.%3 = s.k)")
                                    .arg(l.totalsTable, kSums, l.keyColumn, l.rangeText);
        if (!m_db.execute(waiting, {firstKey, lastKey, l.totalsTable}, nullptr, false))
            return false;
        // The level above sums this table: it learns which of its keys changed, or, after a full
        // run that changed rows, runs in full itself.
        if (tableChanged && !l.nextTable.isEmpty()) {
            const QString tell =
                full ? QStringLiteral("DELETE FROM SettlementState WHERE TotalsTable = ?1")
                     : QStringLiteral("INSERT OR IGNORE INTO SettlementChanges (TotalsTable, Key) "
                                      "SELECT ?1, %1 FROM %2 "
                                      "WHERE EXISTS (SELECT 1 FROM SettlementState WHERE TotalsTable = ?1)")
                           .arg(l.nextKey, kChanged);
            if (!m_db.execute(tell, {l.nextTable}, nullptr, false))
                return false;
        }
        if (!m_db.execute(QStringLiteral("DROP TABLE %1").arg(kSums), {}, nullptr, false) ||
            (!full && !m_db.execute(QStringLiteral("DROP TABLE %1").arg(kChanged), {}, nullptr, false)))
            return false;
        if (!transaction.commit())
            return false;
        m_lastRunFull = full;
        // Taken before the last progress call, in case whoever repaints also writes.
        m_changesAfterRun = m_db.changeCount();
    } catch (const std::exception&) {
        // The transaction could not be opened; nothing was written.
        return false;
    }
    report(progress, 100);
    return true;
}

// Whether this level's change record is kept, and whether it holds any keys. A record of many
// keys counts as not kept: summing the whole source costs less.
Settlement::ChangeRecord Settlement::changeRecord()
{
    const QVariantList table{level().totalsTable};
    if (m_db.scalar(QStringLiteral("SELECT count(*) FROM SettlementState WHERE TotalsTable = ?"), table, false)
            .toInt() == 0)
        return ChangeRecord::NotKept;
    const int keys = m_db.scalar(QStringLiteral("SELECT count(*) FROM (SELECT 1 FROM SettlementChanges "
                                                "WHERE TotalsTable = ? LIMIT %1)")
                                     .arg(kMostChangedKeys + 1),
                                 table, false)
                         .toInt();
    if (keys > kMostChangedKeys)
        return ChangeRecord::NotKept;
    return keys == 0 ? ChangeRecord::Empty : ChangeRecord::Kept;
}

// Moves the changed keys out of the record into the run's own table: what is written while the
// run lasts is recorded again for the next one.
bool Settlement::takeChangedKeys()
{
    const QVariantList table{level().totalsTable};
    return m_db.execute(QStringLiteral("DROP TABLE IF EXISTS %1").arg(kChanged), {}, nullptr, false) &&
           m_db.execute(
               QStringLiteral("CREATE TEMP TABLE qb_settlement_changed (changed TEXT PRIMARY KEY) WITHOUT ROWID"), {},
               nullptr, false) &&
           m_db.execute(QStringLiteral("INSERT OR IGNORE INTO %1 (changed) SELECT %2 FROM SettlementChanges "
                                       "WHERE TotalsTable = ?")
                            .arg(kChanged, level().keyOf.isEmpty()
                                               ? QStringLiteral("Key")
                                               : QStringLiteral("coalesce(%1, Key)").arg(level().keyOf.arg("Key"))),
                        table, nullptr, false) &&
           m_db.execute(QStringLiteral("DELETE FROM SettlementChanges WHERE TotalsTable = ?"), table, nullptr, false);
}

bool Settlement::createSums()
{
    const QString create = QStringLiteral("CREATE TEMP TABLE qb_settlement_sums "
                                          "(k TEXT COLLATE %1 PRIMARY KEY, i INTEGER, o INTEGER) WITHOUT ROWID")
                               .arg(level().keyCollation);
    return m_db.execute(QStringLiteral("DROP TABLE IF EXISTS %1").arg(kSums), {}, nullptr, false) &&
           m_db.execute(create, {}, nullptr, false);
}

// Sums the source rows of the changed keys.
bool Settlement::sumChangedKeys()
{
    const Level& l = level();
    const QString sum = QStringLiteral("INSERT INTO %1 (k, i, o) SELECT k, i, o FROM ("
                                       "SELECT %2 AS k, %3 AS i, %4 AS o FROM %5 WHERE %6 GROUP BY k) "
                                       "WHERE k IS NOT NULL")
                            .arg(kSums, l.sourceKey, l.incomeSum, l.expenseSum, l.sourceTable, l.changedRows);
    // The rows found may belong to keys that did not change; only the changed keep their sums.
    const QString unchanged =
        QStringLiteral("DELETE FROM %1 WHERE k NOT IN (SELECT changed FROM %2)").arg(kSums, kChanged);
    return createSums() && m_db.execute(sum, {}, nullptr, false) && foldOddKeys() &&
           m_db.execute(unchanged, {}, nullptr, false);
}

bool Settlement::foldOddKeys()
{
    const Level& l = level();
    if (l.oddKeys.isEmpty())
        return true;
    const QString fold = QStringLiteral("INSERT INTO %1 (k, i, o) SELECT key, i, o FROM "
                                        "(SELECT %2 AS key, i, o FROM %1 WHERE %3) WHERE key IS NOT NULL "
                                        "ON CONFLICT (k) DO UPDATE SET i = i + excluded.i, o = o + excluded.o")
                             .arg(kSums, l.keyOf.arg(QStringLiteral("k")), l.oddKeys);
    return m_db.execute(fold, {}, nullptr, false) &&
           m_db.execute(QStringLiteral("DELETE FROM %1 WHERE %2").arg(kSums, l.oddKeys), {}, nullptr, false);
}

// Sums the whole source per key into the temporary table, block by block of the source column:
// income i and expense o in ten-thousandths. A key whose rows straddle two blocks has its two
// part sums added up.
bool Settlement::sumSource(const Progress& progress)
{
    const Level& l = level();
    if (!createSums())
        return false;

    const QVariant first =
        m_db.scalar(QStringLiteral("SELECT min(%1) FROM %2").arg(l.sourceColumn, l.sourceTable), {}, false);
    const QVariant last =
        m_db.scalar(QStringLiteral("SELECT max(%1) FROM %2").arg(l.sourceColumn, l.sourceTable), {}, false);
    if (first.isNull() || last.isNull())
        return true; // an empty source: every row of the table goes to 0

    QStringList bounds = blockStarts(first.toString(), last.toString());
    bounds << last.toString() + kTop;
    const QString sum = QStringLiteral("INSERT INTO %1 (k, i, o) SELECT k, i, o FROM ("
                                       "SELECT %2 AS k, %3 AS i, %4 AS o FROM %5 WHERE %6 >= ?1 AND %6 < ?2 "
                                       "GROUP BY k) WHERE k IS NOT NULL "
                                       "ON CONFLICT (k) DO UPDATE SET i = i + excluded.i, o = o + excluded.o")
                            .arg(kSums, l.sourceKey, l.incomeSum, l.expenseSum, l.sourceTable, l.sourceColumn);
    const int blocks = int(bounds.size()) - 1;
    for (int i = 0; i < blocks; ++i) {
        if (!m_db.execute(sum, {bounds.at(i), bounds.at(i + 1)}, nullptr, false))
            return false;
        report(progress, kSummed * (i + 1) / blocks);
    }
    return foldOddKeys();
}
