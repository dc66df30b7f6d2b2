#pragma once

#include <QString>

class QFont;

// Qt writes each embedded font's character map (ToUnicode) from the lowest code point that shows a
// glyph. The CJK fonts draw radicals (⼈ U+2F08, ⻚ U+2EDA) with the glyphs of the ideographs
// (人, 页), so a PDF written by Qt gives "⼈" where "人" was drawn when its text is copied or searched.
// This puts the ideographs back into the maps of a written PDF file; the file keeps its length,
// so its cross-reference table stays right. False when the file cannot be read or written.
bool repairPdfTextMap(const QString& path, const QFont& font);
