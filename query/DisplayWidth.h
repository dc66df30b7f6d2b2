#pragma once

#include <QString>
#include <QStringView>

// Widths of text on a fixed-width screen: East Asian wide and fullwidth characters (Chinese
// characters, fullwidth punctuation) take two columns, combining marks none, the rest one.
namespace DisplayWidth {

int ofChar(char32_t c);
int of(QStringView text);

// The longest start of text that takes at most `columns` columns; a wide character that would
// be cut in half is left out.
QString cut(const QString& text, int columns);

// Text cut or padded with blanks to exactly `columns` columns.
QString fit(const QString& text, int columns);
// The same, appended to `out`: for lines built of many fitted pieces.
void appendFitted(QString& out, QStringView text, int columns);

} // namespace DisplayWidth
