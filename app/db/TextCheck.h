#pragma once

#include <QString>

// Whether a text holds a control character other than tab, line feed and carriage return (a NUL
// among them): such text is refused by the boxes and by the record set.
bool hasControlCharacters(const QString& text);
