#include "Settlement.h"

#include "Database.h"
#include "DateText.h"

#include <algorithm>

namespace {

// The source is summed in at most this many blocks, each of about this many days or more,
// which keeps the progress calls to a few dozen per click.
constexpr int kMaxBlocks = 16;
constexpr int kDaysPerBlock = 1024;

// Shares of a run's progress: summing the source up to kSummed, phase 1 up to kAdded.
constexpr int kSummed = 80;
constexpr int kAdded = 90;

// The run's sums per key, kept only while the run lasts.
const QString kSums = QStringLiteral("temp.qb_settlement_sums");

// Sorts after every text a table holds, so "< last + kTop" takes in the last value itself.
const QString kTop = QStringLiteral("\U0010FFFF");

// An amount rounded to the ledger's four decimals. round() with no places takes SQLite's fast
// path; with places it formats and parses text, which costs more than the sums themselves.
QString rounded(const QString& amount)
{
    return QStringLiteral("round((%1) * 10000) / 10000").arg(amount);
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

bool Settlement::run(const QString& from, const QString& to, const Progress& progress)
{
    return runOnce(from, to, progress);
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
        if (!runOnce(from, to, share))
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

bool Settlement::runOnce(const QString& from, const QString& to, const Progress& progress)
{
    const std::optional<QString> first = rangeValue(from);
    const std::optional<QString> last = rangeValue(to);
    if (!first || !last)
        return false;
    const Level& l = level();
    try {
        Database::Transaction transaction(m_db);
        report(progress, 0);
        if (!sumSource(progress))
            return false;

        // Phase 1: the missing keys of the range, appended in key order with their sums.
        const QString add = QStringLiteral("INSERT INTO %1 (%2, IncomeFee, OutFee, %3) "
                                           "SELECT k, i, o, t FROM %4 AS s WHERE %5 BETWEEN ?1 AND ?2 "
                                           "AND NOT EXISTS (SELECT 1 FROM %1 AS t WHERE t.%2 = s.k) ORDER BY k")
                                .arg(l.totalsTable, l.keyColumn, l.totalColumn, kSums, l.rangeText);
        if (!m_db.execute(add, {*first, *last}, nullptr, false))
            return false;
        report(progress, kAdded);

        // Phase 2: every row of the table, whether its key is in the range or not.
        const QString recompute = QStringLiteral("UPDATE %1 SET IncomeFee = s.i, OutFee = s.o, %3 = s.t "
                                                 "FROM %4 AS s WHERE s.k = %1.%2 AND (%1.IncomeFee IS NOT s.i "
                                                 "OR %1.OutFee IS NOT s.o OR %1.%3 IS NOT s.t)")
                                      .arg(l.totalsTable, l.keyColumn, l.totalColumn, kSums);
        const QString zero = QStringLiteral("UPDATE %1 SET IncomeFee = 0, OutFee = 0, %3 = 0 "
                                            "WHERE (IncomeFee IS NOT 0 OR OutFee IS NOT 0 OR %3 IS NOT 0) "
                                            "AND NOT EXISTS (SELECT 1 FROM %4 AS s WHERE s.k = %1.%2)")
                                 .arg(l.totalsTable, l.keyColumn, l.totalColumn, kSums);
        if (!m_db.execute(recompute, {}, nullptr, false) || !m_db.execute(zero, {}, nullptr, false))
            return false;
        if (!m_db.execute(QStringLiteral("DROP TABLE %1").arg(kSums), {}, nullptr, false))
            return false;
        if (!transaction.commit())
            return false;
        // Taken before the last progress call, in case whoever repaints also writes.
        m_changesAfterRun = m_db.changeCount();
    } catch (const std::exception&) {
        // The transaction could not be opened; nothing was written.
        return false;
    }
    report(progress, 100);
    return true;
}

// Sums the whole source per key into the temporary table, block by block of the source column:
// income i, expense o and balance t, rounded. A key whose rows straddle two blocks has its two
// part sums added up.
bool Settlement::sumSource(const Progress& progress)
{
    const Level& l = level();
    const QString create = QStringLiteral("CREATE TEMP TABLE qb_settlement_sums "
                                          "(k TEXT COLLATE %1 PRIMARY KEY, i REAL, o REAL, t REAL) WITHOUT ROWID")
                               .arg(l.keyCollation);
    if (!m_db.execute(QStringLiteral("DROP TABLE IF EXISTS %1").arg(kSums), {}, nullptr, false) ||
        !m_db.execute(create, {}, nullptr, false))
        return false;

    const QVariant first =
        m_db.scalar(QStringLiteral("SELECT min(%1) FROM %2").arg(l.sourceColumn, l.sourceTable), {}, false);
    const QVariant last =
        m_db.scalar(QStringLiteral("SELECT max(%1) FROM %2").arg(l.sourceColumn, l.sourceTable), {}, false);
    if (first.isNull() || last.isNull())
        return true; // an empty source: every row of the table goes to 0

    QStringList bounds = blockStarts(first.toString(), last.toString());
    bounds << last.toString() + kTop;
    const QString sum =
        QStringLiteral("INSERT INTO %1 (k, i, o, t) SELECT k, i, o, %2 FROM ("
                       "SELECT %3 AS k, %4 AS i, %5 AS o FROM %6 WHERE %7 >= ?1 AND %7 < ?2 GROUP BY k) WHERE true "
                       "ON CONFLICT (k) DO UPDATE SET i = %8, o = %9, t = %10")
            .arg(kSums, rounded(QStringLiteral("i - o")), l.sourceKey, rounded(l.incomeSum), rounded(l.expenseSum),
                 l.sourceTable, l.sourceColumn, rounded(QStringLiteral("i + excluded.i")),
                 rounded(QStringLiteral("o + excluded.o")))
            .arg(rounded(rounded(QStringLiteral("i + excluded.i")) + QStringLiteral(" - ") +
                         rounded(QStringLiteral("o + excluded.o"))));
    const int blocks = int(bounds.size()) - 1;
    for (int i = 0; i < blocks; ++i) {
        if (!m_db.execute(sum, {bounds.at(i), bounds.at(i + 1)}, nullptr, false))
            return false;
        report(progress, kSummed * (i + 1) / blocks);
    }
    return true;
}
