/*
 * Reads one find condition of the form field, operator, value and tests a cell against it.
 * parseCriteria splits the text, likePattern turns a like value into a regular expression, and
 * matches checks a cell either with that expression or by the order compareValues gives.
 */
#include "FindCriteria.h"

#include "VbFormat.h"

#include <QDate>
#include <QDateTime>

std::optional<FindCriteria> parseCriteria(const QString& text)
{
    // The two-character operators come first in the alternation so "<=" is not read as "<"; the
    // field may be bracketed, so "[Year] >= '2003'" gives Year, ">=" and 2003.
    static const QRegularExpression form(QStringLiteral(R"(^\s*\[?(\w+)\]?\s*(<=|>=|<>|=|<|>|\blike\b)\s*(.*?)\s*$)"),
                                         QRegularExpression::CaseInsensitiveOption |
                                             QRegularExpression::DotMatchesEverythingOption);
    const auto match = form.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    FindCriteria c{match.captured(1), match.captured(2).toLower(), match.captured(3)};
    QString v = c.value;
    if (v.size() >= 2 && v.startsWith(u'#') && v.endsWith(u'#')) {
        c.value = v.mid(1, v.size() - 2);
        c.dateDelimited = true;
    } else if (v.size() >= 2 && (v.startsWith(u'\'') || v.startsWith(u'"')) && v.endsWith(v.at(0))) {
        const QChar quote = v.at(0);
        // A value is unquoted only when it opens and closes with the same quote, and a doubled
        // quote inside becomes one: 'O''Brien' reads as O'Brien.
        c.value = v.mid(1, v.size() - 2).replace(QString(2, quote), QString(quote));
    }
    return c;
}

QRegularExpression likePattern(const QString& pattern)
{
    // By characters: a character outside the basic plane is one character, never two halves.
    QString rx;
    for (const char32_t c : pattern.toUcs4()) {
        if (c == U'%' || c == U'*')
            rx += QLatin1String(".*");
        else if (c == U'_' || c == U'?')
            rx += u'.';
        else
            rx += QRegularExpression::escape(QString::fromUcs4(&c, 1));
    }
    return QRegularExpression(QRegularExpression::anchoredPattern(rx),
                              QRegularExpression::CaseInsensitiveOption |
                                  QRegularExpression::DotMatchesEverythingOption);
}

namespace {

int compareValues(const QVariant& a, const QVariant& b)
{
    if (a.typeId() == QMetaType::QDate && b.typeId() == QMetaType::QDate)
        return a.toDate() < b.toDate() ? -1 : a.toDate() > b.toDate() ? 1 : 0;
    if (a.typeId() == QMetaType::QDateTime && b.typeId() == QMetaType::QDateTime)
        return a.toDateTime() < b.toDateTime() ? -1 : a.toDateTime() > b.toDateTime() ? 1 : 0;
    bool okA = false, okB = false;
    const double da = a.toDouble(&okA), db = b.toDouble(&okB);
    // Numbers compare by value only when neither side is a string; otherwise both sides fall
    // through to a case-blind comparison of their plainText.
    if (okA && okB && a.typeId() != QMetaType::QString && b.typeId() != QMetaType::QString)
        return da < db ? -1 : da > db ? 1 : 0;
    return plainText(a).compare(plainText(b), Qt::CaseInsensitive);
}

} // namespace

bool matches(const QVariant& cell, const QString& op, const QVariant& wanted, const QRegularExpression& like)
{
    if (op == QLatin1String("like"))
        return !cell.isNull() && like.match(plainText(cell)).hasMatch();
    // A null on either side fails every operator but like, so even "<>" is false against null.
    if (cell.isNull() || wanted.isNull())
        return false;
    const int c = compareValues(cell, wanted);
    if (op == QLatin1String("="))
        return c == 0;
    if (op == QLatin1String("<>"))
        return c != 0;
    if (op == QLatin1String("<"))
        return c < 0;
    if (op == QLatin1String(">"))
        return c > 0;
    if (op == QLatin1String("<="))
        return c <= 0;
    return c >= 0;
}
