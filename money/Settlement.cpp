#include "Settlement.h"

#include "Database.h"

#include <QStringList>
#include <algorithm>
#include <utility>
#include <vector>

namespace {

// Phase 2 is cut into at most this many blocks of about this many rows, which keeps the number
// of progress calls to a few dozen per click and each block's statements short.
constexpr int kRowsPerBlock = 2048;
constexpr int kMaxBlocks = 16;

// Share of a run's progress that phase 1 takes.
constexpr int kAddShare = 10;

// Separators of the block list that the database hands back in one text.
const QChar kPairSeparator(0x1e);
const QChar kBoundSeparator(0x1f);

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
        const auto share = [&progress, i](int percent) {
            report(progress, (i * 100 + percent) / kRunsPerClick);
        };
        if (!runOnce(from, to, share))
            return false;
    }
    return true;
}

bool Settlement::runOnce(const QString& from, const QString& to, const Progress& progress)
{
    const std::optional<QString> first = rangeValue(from);
    const std::optional<QString> last = rangeValue(to);
    if (!first || !last)
        return false;
    try {
        Database::Transaction transaction(m_db);
        report(progress, 0);
        if (!m_db.execute(level().addMissingSql, {*first, *last}, nullptr, false))
            return false;
        report(progress, kAddShare);
        if (!recomputeAll(progress))
            return false;
        if (!transaction.commit())
            return false;
    } catch (const std::exception&) {
        // The transaction could not be opened; nothing was written.
        return false;
    }
    report(progress, 100);
    return true;
}

bool Settlement::recomputeAll(const Progress& progress)
{
    const Level& l = level();
    // Cut the well-formed keys into blocks of about equal row counts, in key order, and hand
    // back each block's first and last key.
    const QString blocksSql =
        QStringLiteral("SELECT group_concat(lo || char(31) || hi, char(30)) FROM ("
                       "SELECT min(k) AS lo, max(k) AS hi FROM ("
                       "SELECT %2 AS k, ntile((SELECT max(1, min(%3, count(*) / %4)) FROM %1 WHERE %2 GLOB ?1)) "
                       "OVER (ORDER BY %2) AS b FROM %1 WHERE %2 GLOB ?1) GROUP BY b)")
            .arg(l.totalsTable, l.keyColumn)
            .arg(kMaxBlocks)
            .arg(kRowsPerBlock);
    std::vector<std::pair<QString, QString>> blocks;
    const QString list = m_db.scalar(blocksSql, {l.keyPattern}, false).toString();
    for (const QString& pair : list.split(kPairSeparator, Qt::SkipEmptyParts)) {
        const QStringList bounds = pair.split(kBoundSeparator);
        if (bounds.size() == 2)
            blocks.emplace_back(bounds.at(0), bounds.at(1));
    }
    std::sort(blocks.begin(), blocks.end());

    const int count = int(blocks.size());
    for (int i = 0; i < count; ++i) {
        if (!m_db.execute(l.recomputeBlockSql, {blocks[i].first, blocks[i].second}, nullptr, false))
            return false;
        report(progress, kAddShare + (100 - kAddShare - 1) * (i + 1) / count);
    }
    return m_db.execute(l.recomputeStraySql, {}, nullptr, false);
}
