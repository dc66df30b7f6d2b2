/*
 * Reads a payment-app or bank statement, exported as CSV or as an xlsx sheet, into dated income
 * and expense rows. read either takes the sheet's rows or decodes the bytes and splits them into
 * CSV records; readTable finds the first record whose column names fit a known format, keeps the
 * summary lines above it, and hands every later record to a Reader. The Reader maps the format's
 * columns onto a Row and moves unreadable, neutral, failed, own-transfer and zero rows into the
 * skipped list with a reason. It also remembers payments refunded in full, whose refund rows
 * readTable removes at the end.
 */
#include "BillFile.h"

#include "CurrencyValue.h"
#include "TextCheck.h"
#include "XlsxSheet.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QHash>
#include <QRegularExpression>
#include <QStringDecoder>

namespace {

QString tr(const char* text)
{
    return QCoreApplication::translate("BillFile", text);
}

// A header name as compared: no blanks, full-width brackets as ASCII ones.
QString headerKey(QString name)
{
    // Blanks of any kind are removed, so both "金额 (元)" and "金额（元）" become "金额(元)".
    name.remove(QRegularExpression(QStringLiteral("\\s")));
    name.replace(u'（', u'(').replace(u'）', u')');
    return name;
}

// The columns of one table, found by their names.
class Columns {
public:
    // A name that occurs twice maps to its later column, because insert overwrites the earlier
    // entry.
    explicit Columns(const QStringList& header)
    {
        for (int i = 0; i < header.size(); ++i)
            m_index.insert(headerKey(header.at(i)), i);
    }
    // The first of the names the table has; -1 for none.
    int find(std::initializer_list<const char*> names) const
    {
        // Names are tried in the order given, so the first one listed wins when the table has
        // several of them.
        for (const char* name : names)
            if (const auto found = m_index.constFind(QString::fromUtf8(name)); found != m_index.cend())
                return *found;
        return -1;
    }
    bool hasAll(std::initializer_list<const char*> names) const
    {
        for (const char* name : names)
            if (!m_index.contains(QString::fromUtf8(name)))
                return false;
        return true;
    }

private:
    QHash<QString, int> m_index;
};

QString cell(const QStringList& record, int column)
{
    // A missing column (find gave -1) or a record shorter than the header reads as an empty field.
    if (column < 0 || column >= record.size())
        return {};
    QString text;
    text.reserve(record.at(column).size());
    // A line break or a control character inside a field is no text a box takes.
    for (const QChar c : record.at(column)) {
        if (c == u'\t' || c == u'\r' || c == u'\n')
            text += u' ';
        else if (!isControlCharacter(c))
            text += c;
    }
    text = text.trimmed();
    // Fields of no value are written as "/" or "-".
    return text == u"/" || text == u"-" ? QString() : text;
}

BillFile::Format formatOf(const Columns& columns)
{
    using F = BillFile::Format;
    // The first test that passes decides the format, so the tests run in a fixed order: WeChat,
    // Meituan, bank card, then Alipay.
    if (columns.hasAll({"交易时间", "交易类型", "交易对方", "收/支", "金额(元)", "当前状态"}))
        return F::WeChat;
    if (columns.hasAll({"交易创建时间", "交易类型", "订单标题", "收/支", "实付金额"}))
        return F::Meituan;
    if (columns.hasAll({"交易日期", "摘要"}) &&
        (columns.hasAll({"记账金额(收入)", "记账金额(支出)"}) || columns.hasAll({"交易金额(收入)", "交易金额(支出)"})))
        return F::BankCard;
    // Alipay headers differ in the names of their amount and time columns, so either name of each
    // is accepted.
    if (columns.hasAll({"交易对方", "收/支", "交易状态"}) && columns.find({"金额", "金额(元)"}) >= 0 &&
        columns.find({"交易时间", "交易创建时间"}) >= 0)
        return F::Alipay;
    return F::Unknown;
}

bool isSummaryLine(const QString& text)
{
    // Matches lines that begin, for example, with "共12笔" or "收入：", with either an ASCII or a
    // full-width colon.
    static const QRegularExpression summary(
        QStringLiteral("^(共.*笔|收入[:：]|支出[:：]|中性交易[:：]|不计收支[:：]|已收入[:：]|已支出[:：])"));
    return summary.match(text).hasMatch();
}

// Moves between the user's own accounts: neither income nor expense.
bool isOwnTransfer(const QString& text)
{
    // A word anywhere in the text counts, so a kind containing 余额宝 marks the row as an own
    // transfer.
    static const QStringList words{"零钱通", "零钱提现", "零钱充值", "转入零钱", "余额宝", "信用卡还款", "理财通"};
    for (const QString& word : words)
        if (text.contains(word))
            return true;
    return false;
}

// Transactions that did not take place, by their status.
std::optional<QString> failedStatus(const QString& status)
{
    // The whole status is returned, not the matched word, so the skip reason shows the status as
    // the file wrote it.
    static const QStringList words{"失败", "关闭", "已全额退款", "撤销", "等待", "未支付", "已取消", "未成功"};
    for (const QString& word : words)
        if (status.contains(word))
            return status;
    return std::nullopt;
}

// Finds each column once per table: the names are looked up on the first row, not on every one.
class ColumnCache {
public:
    explicit ColumnCache(const Columns& columns) : m_columns(columns) {}
    // The key is the address of the first name in the list, not its text, and a -1 is cached too;
    // the later names in the list are consulted only on the first call, and the cache lives only
    // as long as one Reader, that is, one table.
    int find(std::initializer_list<const char*> names)
    {
        const char* key = *names.begin();
        if (const auto found = m_found.constFind(key); found != m_found.cend())
            return *found;
        const int column = m_columns.find(names);
        m_found.insert(key, column);
        return column;
    }

private:
    const Columns& m_columns;
    QHash<const char*, int> m_found;
};

struct Reader {
    // The Reader writes straight into the caller's result, so it must not outlive it.
    BillFile::Result& result;
    BillFile::Format format;
    Columns table;
    // Declared after table, so table is constructed first and the cache refers to a built object;
    // swapping these two members would break that.
    ColumnCache columns{table};
    // Payments refunded in full, left out: their refunds are left out with them.
    QList<std::pair<QString, qint64>> refundedInFull = {};

    void skip(int line, const QString& what, const QString& why) { result.skipped.append({line, what, why}); }

    // Blank parts are left out, e.g. ("", "美团", "12.5") gives "美团 12.5".
    static QString describe(const QString& time, const QString& who, const QString& amount)
    {
        QStringList parts;
        for (const QString& part : {time, who, amount})
            if (!part.isEmpty())
                parts << part;
        return parts.join(u' ');
    }

    // Fills a Row from the format's columns, then applies the checks in order: unreadable date or
    // amount, no direction, failed status, own transfer, and zero amount. Only a row that passes
    // every check is kept. line is the record's number counting from 1.
    void readRecord(const QStringList& record, int line)
    {
        using F = BillFile::Format;
        BillFile::Row row;
        row.line = line;
        QString status;
        QString direction;
        QString amountText;
        QString timeText;
        switch (format) {
        case F::WeChat:
            timeText = cell(record, columns.find({"交易时间"}));
            row.kind = cell(record, columns.find({"交易类型"}));
            row.counterparty = cell(record, columns.find({"交易对方"}));
            row.goods = cell(record, columns.find({"商品"}));
            direction = cell(record, columns.find({"收/支"}));
            amountText = cell(record, columns.find({"金额(元)"}));
            status = cell(record, columns.find({"当前状态"}));
            row.id = cell(record, columns.find({"交易单号"}));
            row.refund = row.kind.contains(QStringLiteral("退款"));
            break;
        case F::Alipay:
            timeText = cell(record, columns.find({"交易时间", "交易创建时间", "付款时间"}));
            row.kind = cell(record, columns.find({"交易分类", "类型"}));
            row.counterparty = cell(record, columns.find({"交易对方"}));
            row.goods = cell(record, columns.find({"商品说明", "商品名称"}));
            direction = cell(record, columns.find({"收/支"}));
            amountText = cell(record, columns.find({"金额", "金额(元)"}));
            status = cell(record, columns.find({"交易状态"}));
            row.id = cell(record, columns.find({"交易订单号", "交易号"}));
            row.refund = status.contains(QStringLiteral("退款成功")) || row.goods.startsWith(QStringLiteral("退款"));
            break;
        case F::Meituan:
            timeText = cell(record, columns.find({"交易成功时间"}));
            // An order that never succeeded has no time of success.
            if (timeText.isEmpty()) {
                timeText = cell(record, columns.find({"交易创建时间"}));
                status = tr("交易未成功");
            }
            row.kind = cell(record, columns.find({"交易类型"}));
            row.counterparty = tr("美团");
            row.goods = cell(record, columns.find({"订单标题"}));
            direction = cell(record, columns.find({"收/支"}));
            amountText = cell(record, columns.find({"实付金额"}));
            // Falls back to the order amount when nothing was actually paid.
            if (amountText.isEmpty())
                amountText = cell(record, columns.find({"订单金额"}));
            row.id = cell(record, columns.find({"交易单号"}));
            row.refund = row.kind.contains(QStringLiteral("退款"));
            break;
        case F::BankCard: {
            timeText = cell(record, columns.find({"交易日期"}));
            row.kind = cell(record, columns.find({"摘要"}));
            row.goods = cell(record, columns.find({"交易详情"}));
            row.counterparty = cell(record, columns.find({"对方户名"}));
            if (row.counterparty.isEmpty())
                row.counterparty = cell(record, columns.find({"交易场所"}));
            const QString in = cell(record, columns.find({"记账金额(收入)", "交易金额(收入)"}));
            const QString out = cell(record, columns.find({"记账金额(支出)", "交易金额(支出)"}));
            // A non-empty income cell makes the row income even if the expense cell also holds a
            // value; when both are empty the amount is empty and the row is counted as unreadable.
            direction = !in.isEmpty() ? tr("收入") : tr("支出");
            amountText = !in.isEmpty() ? in : out;
            row.refund = row.kind.contains(QStringLiteral("退")) || row.goods.contains(QStringLiteral("退款"));
            // A statement has no transaction numbers: the row itself, its balance after it
            // included, tells it from every other.
            const QString balance = cell(record, columns.find({"余额"}));
            // The 0x1f separator keeps fields from running together, so ("ab", "c") and ("a",
            // "bc") give different keys; two lines identical in every field, balance included,
            // still get the same id.
            const QByteArray key =
                QStringList{timeText, direction, amountText,       balance,
                            row.kind, row.goods, row.counterparty, cell(record, columns.find({"对方账户"}))}
                    .join(u'\x1f')
                    .toUtf8();
            row.id = QString::fromLatin1(QCryptographicHash::hash(key, QCryptographicHash::Sha1).toHex());
            break;
        }
        case F::Unknown:
            // Never reached from readTable, which builds a Reader only for a known format; the
            // record is dropped without a skip entry.
            return;
        }
        // The lambda reads row and the texts when it is called, naming the goods when there is no
        // counterparty.
        const auto whatOf = [&] {
            return describe(timeText, row.counterparty.isEmpty() ? row.goods : row.counterparty, amountText);
        };
        const auto day = BillFile::dayOf(timeText);
        const auto units = BillFile::amountOf(amountText);
        // The date is checked first, so a row that is bad in both is reported for its date; only
        // these rows are counted in unreadable.
        if (!day || !units) {
            ++result.unreadable;
            skip(line, whatOf(), !day ? tr("日期无法识别") : tr("金额无法识别"));
            return;
        }
        row.date = *day;
        // The sign is dropped: direction comes from the refund flag and the 收/支 column, so -35.00
        // and 35.00 give the same units.
        row.units = *units < 0 ? -*units : *units;
        // A refund counts as income whatever its direction column says, and it is kept even when
        // that column is neutral.
        if (row.refund) {
            row.income = true;
        } else if (direction == u"收入") {
            row.income = true;
        } else if (direction == u"支出") {
            row.income = false;
        } else {
            // Alipay and the other formats name a row that is neither income nor expense
            // differently.
            skip(line, whatOf(), format == F::Alipay ? tr("不计收支") : tr("中性交易"));
            return;
        }
        // This test runs after the direction test, so a failed neutral row is reported as neutral.
        // A full refund is remembered by its counterparty and amount so that its refund row can be
        // removed later.
        if (const auto failed = failedStatus(status); failed && !row.refund) {
            if (failed->contains(QStringLiteral("全额退款")))
                refundedInFull.append({row.counterparty, row.units});
            skip(line, whatOf(), *failed);
            return;
        }
        if (isOwnTransfer(row.kind) || isOwnTransfer(row.goods) || isOwnTransfer(row.counterparty)) {
            skip(line, whatOf(), tr("自己账户之间的转账"));
            return;
        }
        // Tested after conversion, so "0.00" is skipped here rather than as unreadable.
        if (row.units == 0) {
            skip(line, whatOf(), tr("金额为零"));
            return;
        }
        result.rows.append(row);
    }
};

} // namespace

QString BillFile::sourceName(Format format)
{
    switch (format) {
    case Format::WeChat:
        return tr("微信支付");
    case Format::Alipay:
        return tr("支付宝");
    case Format::Meituan:
        return tr("美团");
    case Format::BankCard:
        return tr("银行卡");
    case Format::Unknown:
        break;
    }
    // Unknown has no source name and gets an empty string.
    return {};
}

QString BillFile::knownFormats()
{
    return tr("微信支付账单(CSV或Excel)、支付宝账单(CSV)、美团账单(CSV)、工商银行借记卡明细(CSV)");
}

QString BillFile::decode(const QByteArray& bytes)
{
    // A single invalid byte sends the whole file to GB18030, or to Latin-1 where that codec is not
    // available; the leading byte-order mark is removed only on the UTF-8 path.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError()) {
        if (text.startsWith(QChar(0xFEFF)))
            text.remove(0, 1);
        return text;
    }
    QStringDecoder gbk("GB18030");
    return gbk.isValid() ? gbk.decode(bytes) : QString::fromLatin1(bytes);
}

// Splits text into records of fields. A quote opens a quoted field only where the field so far is
// blank, a doubled quote inside it stands for one quote, and a line break inside quotes stays in
// the field. CR, LF or CRLF ends a record, and an empty line gives a record with one empty field.
QList<QStringList> BillFile::csvRecords(const QString& text)
{
    QList<QStringList> records;
    QStringList record;
    QString field;
    bool quoted = false;
    bool wasQuoted = false;
    const auto endField = [&] {
        // Blanks and tabs around a field are padding (a bank pads every field; an id may end in a tab).
        record << (wasQuoted ? field : field.trimmed());
        field.clear();
        wasQuoted = false;
    };
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (quoted) {
            if (c == u'"') {
                if (i + 1 < n && text.at(i + 1) == u'"') {
                    field += u'"';
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                field += c;
            }
            continue;
        }
        // Blanks before the opening quote are dropped; a quote after other text, as in ab"c, stays
        // as an ordinary character.
        if (c == u'"' && field.trimmed().isEmpty()) {
            field.clear();
            quoted = true;
            wasQuoted = true;
        } else if (c == u',') {
            endField();
        } else if (c == u'\n' || c == u'\r') {
            // CRLF ends a single record, and a lone CR ends one too.
            if (c == u'\r' && i + 1 < n && text.at(i + 1) == u'\n')
                ++i;
            endField();
            records << record;
            record.clear();
        } else {
            field += c;
        }
    }
    // Keeps a last record that has no line break after it; a trailing break leaves both empty, so
    // no extra record is added.
    if (!field.isEmpty() || !record.isEmpty()) {
        endField();
        records << record;
    }
    // Every field is trimmed here, quoted ones included, so a quoted id that ends in a tab loses
    // the tab at this point.
    for (QStringList& r : records)
        for (QString& f : r)
            f = f.trimmed();
    return records;
}

std::optional<qint64> BillFile::amountOf(QString text)
{
    // Spaces, thousands commas, both yuan signs and 元 are removed, so "¥1,234.50元" becomes
    // "1234.50"; a minus sign stays.
    text.removeIf([](QChar c) { return c.isSpace() || c == u',' || c == u'¥' || c == u'￥' || c == u'元'; });
    if (text.isEmpty() || text == u"-" || text == u"/")
        return std::nullopt;
    // Whether the remaining text is a number is decided by currencyUnits.
    return currencyUnits(QVariant(text));
}

std::optional<QDate> BillFile::dayOf(const QString& text)
{
    // Most bills write yyyy-MM-dd first: read that without a pattern.
    const auto digits = [&text](int from, int count) {
        int value = 0;
        for (int i = from; i < from + count; ++i) {
            const QChar c = text.at(i);
            if (c < u'0' || c > u'9')
                return -1;
            value = value * 10 + (c.unicode() - u'0');
        }
        return value;
    };
    // The fast path needs dashes at positions 4 and 7 and no digit right after the day, so
    // yyyy-MM-dd followed by the end, a blank or a time qualifies.
    if (text.size() >= 10 && text.at(4) == u'-' && text.at(7) == u'-' &&
        (text.size() == 10 || !text.at(10).isDigit())) {
        const QDate day(digits(0, 4), digits(5, 2), digits(8, 2));
        if (day.isValid())
            return day;
    }
    // dated takes -, /, . or 年 and 月 as separators and one- or two-digit months and days; compact
    // needs exactly eight digits followed by a non-digit or the end, so a fourteen-digit
    // yyyyMMddHHmmss value is refused.
    static const QRegularExpression dated(QStringLiteral("^(\\d{4})[-/.年](\\d{1,2})[-/.月](\\d{1,2})"));
    static const QRegularExpression compact(QStringLiteral("^(\\d{4})(\\d{2})(\\d{2})(\\D|$)"));
    // Only the patterns see the trimmed text; the fast path needs the year to start at the first
    // character.
    const QString trimmed = text.trimmed();
    QRegularExpressionMatch match = dated.match(trimmed);
    if (!match.hasMatch())
        match = compact.match(trimmed);
    if (!match.hasMatch())
        return std::nullopt;
    const QDate day(match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3).toInt());
    if (!day.isValid())
        return std::nullopt;
    return day;
}

BillFile::Result BillFile::readTable(const QList<QStringList>& records, const Progress& progress)
{
    Result result;
    int headerAt = -1;
    // Stops at the first record that fits a format; when none does, the result comes back with no
    // rows and no skips.
    for (int i = 0; i < records.size() && headerAt < 0; ++i) {
        const Format format = formatOf(Columns(records.at(i)));
        if (format != Format::Unknown) {
            result.format = format;
            headerAt = i;
        }
    }
    if (headerAt < 0)
        return result;
    for (int i = 0; i < headerAt; ++i) {
        QStringList fields = records.at(i);
        // Empty fields are removed before joining, so {"收入：", "", "3笔"} becomes "收入： 3笔".
        fields.removeAll(QString());
        const QString line = fields.join(u' ');
        if (isSummaryLine(line))
            result.summary << line;
    }
    Reader reader{result, result.format, Columns(records.at(headerAt))};
    for (int i = headerAt + 1; i < records.size(); ++i) {
        const QStringList& record = records.at(i);
        // Blank records are passed over without a skip entry or a count.
        if (record.join(QString()).trimmed().isEmpty())
            continue;
        // A closing line of dashes or a note below the table is no transaction.
        if (record.size() < 3 || record.first().startsWith(u'-'))
            continue;
        // Records are numbered from 1 across the whole file, the header and the lines above it
        // included.
        reader.readRecord(record, i + 1);
        // Reports every 4096 records as a percentage of all records, e.g. record 8192 of 10000
        // gives 81; progress may be empty, and this loop never reports 100.
        if (progress && i % 4096 == 0)
            progress(int(qint64(i) * 100 / records.size()));
    }
    // A payment refunded in full took place neither way: its refund goes with it.
    for (const auto& [counterparty, units] : reader.refundedInFull) {
        for (qsizetype i = 0; i < result.rows.size(); ++i) {
            const Row& row = result.rows.at(i);
            if (row.refund && row.counterparty == counterparty && row.units == units) {
                result.skipped.append({row.line,
                                       Reader::describe(row.date.toString(QStringLiteral("yyyy-MM-dd")),
                                                        row.counterparty, QString::number(units / 10000.0)),
                                       tr("原付款已全额退款")});
                result.rows.removeAt(i);
                break;
            }
        }
    }
    return result;
}

BillFile::Result BillFile::read(const QByteArray& bytes, const Progress& progress)
{
    // A sheet that cannot be read gives an empty Result, without falling back to CSV.
    if (XlsxSheet::isZip(bytes)) {
        const auto rows = XlsxSheet::rows(bytes);
        return rows ? readTable(*rows, progress) : Result{};
    }
    return readTable(csvRecords(decode(bytes)), progress);
}
