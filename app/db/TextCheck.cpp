/*
 * Small text tests shared by the data layer: control characters other than tab and line breaks,
 * membership of the Han script, and reducing a text to its digits in order.
 */
#include "TextCheck.h"

#include <algorithm>

bool isControlCharacter(QChar c)
{
    const char16_t u = c.unicode();
    if (u == u'\t' || u == u'\n' || u == u'\r')
        return false;
    return u < 0x20 || (u >= 0x7f && u < 0xa0);
}

bool hasControlCharacters(const QString& text)
{
    return std::any_of(text.cbegin(), text.cend(), isControlCharacter);
}

bool isHan(char32_t c)
{
    return QChar::script(c) == QChar::Script_Han;
}

QString digitsOf(const QString& text)
{
    QString digits;
    for (const QChar c : text)
        if (c.isDigit())
            digits += c;
    return digits;
}
