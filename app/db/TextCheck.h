#pragma once

#include <QString>

// A control character other than tab, line feed and carriage return (NUL, DEL and the C1 range
// among them): such text is refused by the boxes and by the record set.
bool isControlCharacter(QChar c);
bool hasControlCharacters(const QString& text);
