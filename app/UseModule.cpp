/*
 * Holds helpers for the password kept in table Unknown. ScramblePassword shifts each code point by
 * its position, and trimBlanks strips only spaces. passwordTableControl makes the hidden data
 * control on that table, and readStoredPassword refreshes it and reads txt from its first row.
 */
#include "UseModule.h"

#include "DataControl.h"
#include "RecordSet.h"

#include <QList>

namespace {

constexpr char32_t kSurrogateFirst = 0xD800;
constexpr char32_t kSurrogateLast = 0xDFFF;
constexpr char32_t kLastCodePoint = 0x10FFFF;

char32_t shifted(char32_t code, char32_t by)
{
    char32_t result = code + by;
    // A shift that carries a code from below the surrogate block into it skips the whole 2048-code
    // block. For example, 0xD7FF shifted by 1 becomes 0xE000.
    if (code < kSurrogateFirst && result >= kSurrogateFirst)
        result += kSurrogateLast - kSurrogateFirst + 1;
    // A result past 0x10FFFF wraps into the supplementary planes, never into the BMP. For example,
    // 0x110000 becomes 0x10000.
    if (result > kLastCodePoint)
        result = 0x10000 + (result - kLastCodePoint - 1) % (kLastCodePoint + 1 - 0x10000);
    return result;
}

} // namespace

QString ScramblePassword(const QString& text)
{
    const QList<uint> codes = text.toUcs4();
    std::u32string result;
    result.reserve(codes.size());
    for (qsizetype i = 0; i < codes.size(); ++i)
        result.push_back(shifted(char32_t(codes.at(i)), char32_t(i + 1)));
    return QString::fromStdU32String(result);
}

QString trimBlanks(const QString& text)
{
    qsizetype first = 0;
    qsizetype last = text.size();
    // Only U+0020 counts as a blank; tabs and other white space stay.
    while (first < last && text.at(first) == u' ')
        ++first;
    while (last > first && text.at(last - 1) == u' ')
        --last;
    return text.mid(first, last - first);
}

DataControl* passwordTableControl(QWidget* parent)
{
    auto* adodc = new DataControl(parent);
    adodc->setObjectName(QStringLiteral("Adodc"));
    adodc->setRecordSource(QStringLiteral("Unknown"));
    adodc->hide();
    return adodc;
}

PasswordRead readStoredPassword(DataControl& adodc, QString* stored)
{
    if (!adodc.refresh())
        return PasswordRead::Unreadable;
    RecordSet* rs = adodc.recordset();
    const int field = rs->fieldIndex(QStringLiteral("txt"));
    if (field < 0)
        return PasswordRead::Unreadable;
    // An existing table with no row is Empty rather than Unreadable, so callers can tell a missing
    // password from a read failure.
    if (rs->recordCount() == 0)
        return PasswordRead::Empty;
    // Stands on the first row only when there is no current row; a failed move counts as
    // Unreadable.
    if (!rs->hasCurrent() && !rs->moveFirst())
        return PasswordRead::Unreadable;
    *stored = trimBlanks(rs->value(field).toString());
    return PasswordRead::Ok;
}
