/*
 * Turns the query dialect users type into SQLite text: bracketed names, #...# dates, & and +
 * joining text, ucase, left, true. It also supplies the functions and the PINYIN collation that
 * translated statements call on. translateSql tokenizes the text, then rewrites it token by token.
 * Whether + joins or adds is decided by the operands on both sides, checked against the schema's
 * text fields and a set of text-returning functions. SQLite functions belong to one connection, so
 * registerSqlFunctions must run on each handle before statements using mid, qb_left, qb_right,
 * format, year, month, day, qb_units or qb_day are prepared.
 */
#include "SqlDialect.h"

#include "CurrencyValue.h"

#include "DateText.h"
#include "Schema.h"
#include "VbFormat.h"

#include <QList>
#include <QSet>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <sqlite3.h>
#include <unicode/coll.h>
#include <unicode/stringpiece.h>

namespace {

// Runs of space are kept as tokens so spacing passes through unchanged; nextSolid and
// previousSolid skip them when looking at neighbours.
enum class TokenKind { Space, Word, Quoted, String, DateLiteral, Number, Symbol };

// For String, Quoted and DateLiteral tokens, text is the content without its delimiters, so
// translateSql renders them afresh; for other kinds it is the source text as written.
struct Token {
    TokenKind kind;
    QString text;
};

// An unclosed quote runs to the end of the text, an unclosed # is a plain symbol, and an unclosed
// [ takes the rest of the text as a name.
QList<Token> tokenize(const QString& sql)
{
    QList<Token> tokens;
    int i = 0;
    const int n = int(sql.size());
    while (i < n) {
        const QChar c = sql.at(i);
        const int start = i;
        if (c.isSpace()) {
            while (i < n && sql.at(i).isSpace())
                ++i;
            tokens.append({TokenKind::Space, sql.mid(start, i - start)});
        } else if (c == u'\'' || c == u'"') {
            // A string literal; the quote doubled stands for itself.
            ++i;
            QString value;
            while (i < n) {
                if (sql.at(i) == c) {
                    if (i + 1 < n && sql.at(i + 1) == c) {
                        value += c;
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                value += sql.at(i++);
            }
            tokens.append({TokenKind::String, value});
        } else if (c == u'#') {
            const int close = int(sql.indexOf(u'#', i + 1));
            if (close < 0) {
                tokens.append({TokenKind::Symbol, QString(c)});
                ++i;
            } else {
                tokens.append({TokenKind::DateLiteral, sql.mid(i + 1, close - i - 1)});
                i = close + 1;
            }
        } else if (c == u'[') {
            const int close = int(sql.indexOf(u']', i + 1));
            const int end = close < 0 ? n : close;
            tokens.append({TokenKind::Quoted, sql.mid(i + 1, end - i - 1)});
            i = end + 1;
        } else if (c.isLetter() || c == u'_') {
            while (i < n && (sql.at(i).isLetterOrNumber() || sql.at(i) == u'_'))
                ++i;
            tokens.append({TokenKind::Word, sql.mid(start, i - start)});
        } else if (c.isDigit() || (c == u'.' && i + 1 < n && sql.at(i + 1).isDigit())) {
            while (i < n && (sql.at(i).isDigit() || sql.at(i) == u'.'))
                ++i;
            tokens.append({TokenKind::Number, sql.mid(start, i - start)});
        } else if ((c == u'<' || c == u'>' || c == u'!' || c == u'|') && i + 1 < n &&
                   (sql.at(i + 1) == u'=' || sql.at(i + 1) == u'>' || sql.at(i + 1) == u'|')) {
            tokens.append({TokenKind::Symbol, sql.mid(i, 2)});
            i += 2;
        } else {
            tokens.append({TokenKind::Symbol, QString(c)});
            ++i;
        }
    }
    return tokens;
}

// Lowercased names of calls whose result is text. A + next to such a call joins text.
const QSet<QString>& textFunctions()
{
    static const QSet<QString> names = {"mid",   "left",  "right", "trim",  "ltrim", "rtrim", "format",
                                        "ucase", "lcase", "upper", "lower", "str",   "chr",   "space"};
    return names;
}

// The nearest token before index that is not space, or -1 at the start.
int previousSolid(const QList<Token>& tokens, int index)
{
    for (int i = index - 1; i >= 0; --i)
        if (tokens.at(i).kind != TokenKind::Space)
            return i;
    return -1;
}

int nextSolid(const QList<Token>& tokens, int index)
{
    for (int i = index + 1; i < tokens.size(); ++i)
        if (tokens.at(i).kind != TokenKind::Space)
            return i;
    return -1;
}

// Field names that hold text in every table that has them.
const QSet<QString>& textColumns()
{
    static const QSet<QString> names = [] {
        QSet<QString> text, other;
        for (const TableDef& table : schemaTables()) {
            for (const FieldDef& field : table.fields) {
                const QString name = QString::fromUtf8(field.name).toLower();
                (field.type == FieldType::Text || field.type == FieldType::Memo ? text : other).insert(name);
            }
        }
        // A name that is text in one table but of another type in a second is left out, because a
        // bare token carries no table to tell which is meant. Names are lowercased to match the
        // lowered token.
        return text - other;
    }();
    return names;
}

bool isTextColumn(const QList<Token>& tokens, int index)
{
    const Token& t = tokens.at(index);
    if (t.kind != TokenKind::Word && t.kind != TokenKind::Quoted)
        return false;
    // A name followed by ( is a call, not a field.
    const int next = nextSolid(tokens, index);
    if (next >= 0 && tokens.at(next).text == QLatin1String("("))
        return false;
    return textColumns().contains(t.text.toLower());
}

// Whether the operand that ends at token `last` yields text: a string literal, a text field or a
// call of a function that returns text.
bool operandBeforeIsText(const QList<Token>& tokens, int last)
{
    if (last < 0)
        return false;
    const Token& t = tokens.at(last);
    if (t.kind == TokenKind::String || isTextColumn(tokens, last))
        return true;
    // Walks back counting ) up and ( down until the matching opener, then asks whether the word
    // before it names a text function. A bare group such as (a + b) counts as not text.
    if (t.kind == TokenKind::Symbol && t.text == QLatin1String(")")) {
        int depth = 0;
        for (int i = last; i >= 0; --i) {
            if (tokens.at(i).kind != TokenKind::Symbol)
                continue;
            if (tokens.at(i).text == QLatin1String(")"))
                ++depth;
            else if (tokens.at(i).text == QLatin1String("(") && --depth == 0) {
                const int name = previousSolid(tokens, i);
                return name >= 0 && tokens.at(name).kind == TokenKind::Word &&
                       textFunctions().contains(tokens.at(name).text.toLower());
            }
        }
    }
    return false;
}

bool operandAfterIsText(const QList<Token>& tokens, int first)
{
    if (first < 0)
        return false;
    const Token& t = tokens.at(first);
    if (t.kind == TokenKind::String)
        return true;
    // Table.Field: the field decides.
    const int dot = nextSolid(tokens, first);
    if (t.kind == TokenKind::Word && dot >= 0 && tokens.at(dot).text == QLatin1String(".")) {
        const int field = nextSolid(tokens, dot);
        return field >= 0 && isTextColumn(tokens, field);
    }
    if (isTextColumn(tokens, first))
        return true;
    if (t.kind == TokenKind::Word && textFunctions().contains(t.text.toLower())) {
        const int open = nextSolid(tokens, first);
        return open >= 0 && tokens.at(open).text == QLatin1String("(");
    }
    return false;
}

// #2005/3/7 10:30# becomes '2005-03-07 10:30:00' and #2005/3/7 0:00# becomes '2005-03-07',
// matching the stored Date and DateTime forms. A time alone becomes 'HH:mm:ss'.
QString renderDateLiteral(const QString& inside)
{
    if (const auto date = parseDateText(inside)) {
        const QString text = inside.trimmed();
        const int space = int(text.indexOf(u' '));
        if (space > 0) {
            if (const auto time = parseTimeText(text.mid(space + 1)); time && *time != QTime(0, 0))
                return quoteSqlText(isoDate(*date) + u' ' + time->toString(QStringLiteral("HH:mm:ss")));
        }
        return quoteSqlText(isoDate(*date));
    }
    if (const auto time = parseTimeText(inside))
        return quoteSqlText(time->toString(QStringLiteral("HH:mm:ss")));
    // Not a date: keep the text so that the comparison finds nothing rather than everything.
    return quoteSqlText(inside);
}

// [a"b] becomes "a""b"; doubling the inner quote keeps the name a single identifier.
QString quoteIdentifier(const QString& name)
{
    QString escaped = name;
    escaped.replace(u'"', QLatin1String("\"\""));
    return u'"' + escaped + u'"';
}

// --- functions SQLite lacks -------------------------------------------------------------------

QString argText(sqlite3_value* value)
{
    // The byte count is read after sqlite3_value_text, so it measures the UTF-8 text just
    // produced. A NULL value gives a null QString.
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(value));
    return text ? QString::fromUtf8(text, sqlite3_value_bytes(value)) : QString();
}

void resultText(sqlite3_context* context, const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    // SQLITE_TRANSIENT makes SQLite copy the bytes, since utf8 is freed when this function
    // returns.
    sqlite3_result_text(context, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
}

// Integers and reals keep their numeric type for vbFormat and currencyUnits; blobs and text come
// back as text.
QVariant argVariant(sqlite3_value* value)
{
    switch (sqlite3_value_type(value)) {
    case SQLITE_INTEGER:
        return QVariant::fromValue<qlonglong>(sqlite3_value_int64(value));
    case SQLITE_FLOAT:
        return sqlite3_value_double(value);
    case SQLITE_NULL:
        return {};
    default:
        return argText(value);
    }
}

// Text is cut by characters, not by UTF-16 units, so that a character outside the basic plane
// (𠮷, an emoji) is never split and counts one, as len counts it.
QString characters(const QString& text, qsizetype start, qsizetype count)
{
    // In '𠮷ab', start 1 and count 1 give 'a', where UTF-16 indexing would land inside the
    // surrogate pair. Start and count are clamped into the text, so out-of-range requests give a
    // shorter or empty result.
    const QList<uint> all = text.toUcs4();
    start = std::clamp<qsizetype>(start, 0, all.size());
    count = std::clamp<qsizetype>(count, 0, all.size() - start);
    return QString::fromUcs4(reinterpret_cast<const char32_t*>(all.constData() + start), count);
}

qsizetype characterCount(const QString& text)
{
    // Each low surrogate closes a pair, so subtracting them counts a pair once.
    return text.size() - std::count_if(text.cbegin(), text.cend(), [](QChar c) { return c.isLowSurrogate(); });
}

void sqlMid(sqlite3_context* context, int argc, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    const QString text = argText(argv[0]);
    // Start is 1-based and anything below 1 counts as 1; without a length the cut runs to the end.
    // mid('abcde', 2, 3) gives 'bcd', and mid('abcde', 0, 2) gives 'ab'.
    const int start = std::max(1, sqlite3_value_int(argv[1]));
    const qsizetype length = argc > 2 ? std::max(0, sqlite3_value_int(argv[2])) : characterCount(text);
    resultText(context, characters(text, start - 1, length));
}

void sqlLeft(sqlite3_context* context, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    // A negative count is taken as 0 and gives empty text.
    resultText(context, characters(argText(argv[0]), 0, std::max(0, sqlite3_value_int(argv[1]))));
}

void sqlRight(sqlite3_context* context, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    const QString text = argText(argv[0]);
    const qsizetype count = std::max(0, sqlite3_value_int(argv[1]));
    const qsizetype total = characterCount(text);
    // right('abcde', 2): total 5, start 3, giving 'de'. A count past the length starts at 0, and
    // characters clamps the count, giving the whole text.
    resultText(context, characters(text, std::max<qsizetype>(0, total - count), count));
}

void sqlFormat(sqlite3_context* context, int argc, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    // Without a second argument, vbFormat receives a null QString as its format.
    resultText(context, vbFormat(argVariant(argv[0]), argc > 1 ? argText(argv[1]) : QString()));
}

// qb_units(x): an amount as whole ten-thousandths, rounded half away from zero on its decimal
// digits as every write of an amount is; NULL for what is no amount.
void sqlUnits(sqlite3_context* context, int, sqlite3_value** argv)
{
    sqlite3_value* value = argv[0];
    switch (sqlite3_value_type(value)) {
    case SQLITE_INTEGER: {
        const sqlite3_int64 whole = sqlite3_value_int64(value);
        // An integer is a whole amount: 12 becomes 12 * kCurrencyScale units. The bound is checked
        // before multiplying, so the product never passes kMaxCurrencyUnits.
        if (whole > kMaxCurrencyUnits / kCurrencyScale || whole < -kMaxCurrencyUnits / kCurrencyScale)
            sqlite3_result_null(context);
        else
            sqlite3_result_int64(context, whole * kCurrencyScale);
        return;
    }
    case SQLITE_FLOAT: {
        // The amounts the program writes are the doubles nearest to whole ten-thousandths.
        const double amount = sqlite3_value_double(value);
        // The rounded units are used directly only when currencyAmount turns them back into
        // exactly the same double. Anything else falls through to currencyUnits with the value:
        // more than four decimals, NaN, infinity or an out-of-range amount.
        const double scaled = std::round(amount * double(kCurrencyScale));
        if (std::isfinite(scaled) && std::fabs(scaled) <= double(kMaxCurrencyUnits) &&
            currencyAmount(qint64(scaled)) == amount) {
            sqlite3_result_int64(context, qint64(scaled));
            return;
        }
        break;
    }
    case SQLITE_NULL:
        sqlite3_result_null(context);
        return;
    default:
        break;
    }
    // Text and unmatched doubles go through currencyUnits; what it cannot read gives NULL.
    const auto units = currencyUnits(argVariant(value));
    if (units)
        sqlite3_result_int64(context, *units);
    else
        sqlite3_result_null(context);
}

// qb_day(x): a date text as the program reads it (2005/3/7, " 2005-3-7", "2005-03-07 10:30"),
// written yyyy-mm-dd; NULL when it is no date.
void sqlDay(sqlite3_context* context, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    const auto date = parseDateText(argText(argv[0]));
    if (!date) {
        sqlite3_result_null(context);
        return;
    }
    resultText(context, isoDate(*date));
}

// which selects 0 year, 1 month, 2 day; text that parseDateText cannot read gives NULL.
void sqlDatePart(sqlite3_context* context, sqlite3_value** argv, int which)
{
    const auto date = parseDateText(argText(argv[0]));
    if (!date) {
        sqlite3_result_null(context);
        return;
    }
    sqlite3_result_int(context, which == 0 ? date->year() : which == 1 ? date->month() : date->day());
}

} // namespace

// O'Brien becomes O''Brien; quoteSqlText adds the outer quotes.
QString escapeSqlText(const QString& value)
{
    QString escaped = value;
    escaped.replace(u'\'', QLatin1String("''"));
    return escaped;
}

QString quoteSqlText(const QString& value)
{
    return u'\'' + escapeSqlText(value) + u'\'';
}

QString translateSql(const QString& text)
{
    const QList<Token> tokens = tokenize(text);
    QString out;
    out.reserve(text.size() + 16);
    for (int i = 0; i < tokens.size(); ++i) {
        const Token& t = tokens.at(i);
        switch (t.kind) {
        // Strings, from either quote, are always written back in single quotes with inner quotes
        // doubled.
        case TokenKind::String:
            out += quoteSqlText(t.text);
            break;
        case TokenKind::DateLiteral:
            out += renderDateLiteral(t.text);
            break;
        case TokenKind::Quoted:
            out += quoteIdentifier(t.text);
            break;
        case TokenKind::Word: {
            const QString lower = t.text.toLower();
            const int next = nextSolid(tokens, i);
            // The renames apply only when the word is followed by (, so a field named Left or Len
            // stays a name. True and false become 1 and 0 only when not called.
            const bool call = next >= 0 && tokens.at(next).text == QLatin1String("(");
            if (call && lower == QLatin1String("ucase"))
                out += QLatin1String("upper");
            else if (call && lower == QLatin1String("lcase"))
                out += QLatin1String("lower");
            else if (call && lower == QLatin1String("len"))
                out += QLatin1String("length");
            // LEFT and RIGHT are join words to SQLite.
            else if (call && lower == QLatin1String("left"))
                out += QLatin1String("qb_left");
            else if (call && lower == QLatin1String("right"))
                out += QLatin1String("qb_right");
            else if (!call && lower == QLatin1String("true"))
                out += QLatin1String("1");
            else if (!call && lower == QLatin1String("false"))
                out += QLatin1String("0");
            else
                out += t.text;
            break;
        }
        case TokenKind::Symbol:
            if (t.text == QLatin1String("&")) {
                out += QLatin1String("||");
            } else if (t.text == QLatin1String("+") && operandBeforeIsText(tokens, previousSolid(tokens, i)) &&
                       operandAfterIsText(tokens, nextSolid(tokens, i))) {
                // Text joined to text; with a number on either side, + adds.
                out += QLatin1String("||");
            } else {
                out += t.text;
            }
            break;
        default:
            out += t.text;
            break;
        }
    }
    return out;
}

// PINYIN: Chinese text in the order of its pinyin (澳门 北京 钓鱼岛 河北省 ...), as ICU's Chinese
// collator orders it; Latin letters and digits take their places among them.
int comparePinyin(void*, int lengthA, const void* a, int lengthB, const void* b)
{
    // The collator is built once, on first use. If ICU cannot make it, comparison falls back to
    // the byte order of the UTF-8 text, with the shorter first on a common prefix.
    static const std::unique_ptr<icu::Collator> collator = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::Collator> made(icu::Collator::createInstance(icu::Locale("zh"), status));
        return U_FAILURE(status) ? nullptr : std::move(made);
    }();
    if (!collator) {
        const int common = std::min(lengthA, lengthB);
        const int order = std::memcmp(a, b, size_t(common));
        return order != 0 ? order : lengthA - lengthB;
    }
    UErrorCode status = U_ZERO_ERROR;
    return collator->compareUTF8(icu::StringPiece(static_cast<const char*>(a), lengthA),
                                 icu::StringPiece(static_cast<const char*>(b), lengthB), status);
}

void registerSqlFunctions(sqlite3* handle)
{
    // SQLITE_DETERMINISTIC lets these functions appear in index expressions and partial-index
    // conditions. mid and format are registered for both argument counts because their handlers
    // read argc.
    sqlite3_create_collation_v2(handle, "PINYIN", SQLITE_UTF8, nullptr, comparePinyin, nullptr);
    const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    sqlite3_create_function_v2(handle, "mid", 2, flags, nullptr, sqlMid, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(handle, "mid", 3, flags, nullptr, sqlMid, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(handle, "qb_left", 2, flags, nullptr, sqlLeft, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(handle, "qb_right", 2, flags, nullptr, sqlRight, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(handle, "format", 1, flags, nullptr, sqlFormat, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(handle, "format", 2, flags, nullptr, sqlFormat, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(
        handle, "year", 1, flags, nullptr, [](sqlite3_context* c, int, sqlite3_value** v) { sqlDatePart(c, v, 0); },
        nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(
        handle, "month", 1, flags, nullptr, [](sqlite3_context* c, int, sqlite3_value** v) { sqlDatePart(c, v, 1); },
        nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(
        handle, "day", 1, flags, nullptr, [](sqlite3_context* c, int, sqlite3_value** v) { sqlDatePart(c, v, 2); },
        nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(handle, "qb_units", 1, flags, nullptr, sqlUnits, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(handle, "qb_day", 1, flags, nullptr, sqlDay, nullptr, nullptr, nullptr);
}
