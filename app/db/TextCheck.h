#pragma once

#include <QString>

// A control character other than tab, line feed and carriage return (NUL, DEL and the C1 range
// among them): such text is refused by the boxes and by the record set.
bool isControlCharacter(QChar c);
bool hasControlCharacters(const QString& text);

// A Chinese character (of the Han script).
bool isHan(char32_t c);
// The digits of a text, in order: "010-6234 5678" gives "01062345678".
QString digitsOf(const QString& text);
