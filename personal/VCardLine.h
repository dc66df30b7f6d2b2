#pragma once

#include <QByteArray>
#include <QList>
#include <QSet>
#include <QString>
#include <optional>

// The lines of a vCard file: physical lines joined into logical ones, and one logical line read
// as a property with its name, types and decoded value.
namespace VCardLine {

struct Property {
    QString name; // upper case, group removed
    QSet<QString> types;
    QString value; // decoded, still escaped
    // Bytes not valid in the declared character set, or control characters, were left out.
    bool lossy = false;
};

// Physical lines joined into logical ones: a line starting with a blank or tab continues the one
// before, and so does any line after a quoted-printable line ending in "=" (a soft break).
QList<QByteArray> logicalLines(const QByteArray& data);

// Reads one logical line: the name without its group, upper case; TYPE, PREF and the encoding
// and character set of vCard 2.1 and 3.0; the value decoded (quoted-printable, base64, the
// declared character set) with control characters left out. Nothing for a line that is no
// property or whose character set is unknown.
std::optional<Property> parseLine(const QByteArray& line);

} // namespace VCardLine
