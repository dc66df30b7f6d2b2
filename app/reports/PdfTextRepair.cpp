/*
 * Rewrites the destination codes in a written PDF's ToUnicode character maps, so that radicals
 * drawn with an ideograph's glyph read back as that ideograph. ideographsOfRadicals asks the font
 * which glyph each ideograph and each radical uses, and pairs each radical with the lowest
 * ideograph that shares its glyph. repairPdfTextMap then finds every bfchar and bfrange block and
 * passes each destination code to repairCode. Four hex digits are always replaced by four, so no
 * byte offset moves, and the file is written back only when some code changed.
 */
#include "PdfTextRepair.h"

#include <QFile>
#include <QFont>
#include <QHash>
#include <QRawFont>
#include <QRegularExpression>

namespace {

// Covers U+2E80 to U+2FDF, the same span that ideographsOfRadicals scans for radicals.
bool isRadical(uint code)
{
    return code >= 0x2E80 && code <= 0x2FDF;
}

// For every radical the font draws with an ideograph's glyph, that ideograph.
QHash<uint, uint> ideographsOfRadicals(const QFont& font)
{
    QHash<uint, uint> result;
    // An invalid raw font gives an empty map, and repairPdfTextMap then leaves the file untouched.
    const QRawFont raw = QRawFont::fromFont(font);
    if (!raw.isValid())
        return result;
    QHash<quint32, uint> ideographOfGlyph;
    QString ideographs;
    for (uint code = 0x4E00; code <= 0x9FFF; ++code)
        ideographs += QChar(char16_t(code));
    const QList<quint32> glyphs = raw.glyphIndexesForString(ideographs);
    // Every code point here is one UTF-16 unit, so position i stands for 0x4E00 + i. Keeping only
    // the first hit ties each glyph to its lowest ideograph, and glyph 0 is skipped.
    for (int i = 0; i < glyphs.size(); ++i)
        if (glyphs.at(i) != 0 && !ideographOfGlyph.contains(glyphs.at(i)))
            ideographOfGlyph.insert(glyphs.at(i), 0x4E00 + i);
    QString radicals;
    for (uint code = 0x2E80; code <= 0x2FDF; ++code)
        radicals += QChar(char16_t(code));
    const QList<quint32> radicalGlyphs = raw.glyphIndexesForString(radicals);
    for (int i = 0; i < radicalGlyphs.size(); ++i) {
        const auto found = ideographOfGlyph.constFind(radicalGlyphs.at(i));
        if (radicalGlyphs.at(i) != 0 && found != ideographOfGlyph.constEnd())
            result.insert(0x2E80 + i, *found);
    }
    return result;
}

// Rewrites one destination code "<XXXX>" in place when it is a radical.
void repairCode(QByteArray& data, qsizetype at, const QHash<uint, uint>& ideographs)
{
    bool ok = false;
    // at points at the '<' and the four hex digits follow it. Example: with 0x2F08 mapped to
    // 0x4EBA, <2F08> becomes <4EBA> at the same length, since every mapped ideograph has four
    // digits.
    const uint code = data.mid(at + 1, 4).toUInt(&ok, 16);
    if (!ok || !isRadical(code))
        return;
    const auto found = ideographs.constFind(code);
    if (found == ideographs.constEnd())
        return;
    const QByteArray replacement = QByteArray::number(*found, 16).toUpper().rightJustified(4, '0');
    data.replace(at + 1, 4, replacement);
}

} // namespace

bool repairPdfTextMap(const QString& path, const QFont& font)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QByteArray data = file.readAll();
    file.close();

    const QHash<uint, uint> ideographs = ideographsOfRadicals(font);
    if (ideographs.isEmpty())
        return true;
    bool changed = false;
    // Lines of a character map: "<src> <dst>" (bfchar), "<lo> <hi> <dst>" or "<lo> <hi> [<d1> <d2> ...]" (bfrange).
    static const QRegularExpression block(QStringLiteral("begin(bfchar|bfrange)\\n(.*?)end\\1"),
                                          QRegularExpression::DotMatchesEverythingOption);
    // Destinations of any other length, such as eight-digit surrogate pairs, do not match. A
    // bfchar line that holds one fails the count test below and is skipped.
    static const QRegularExpression code(QStringLiteral("<([0-9A-Fa-f]{4})>"));
    // Latin-1 turns each byte into one character, so positions in text are byte offsets in data.
    const QString text = QString::fromLatin1(data);
    for (auto blocks = block.globalMatch(text); blocks.hasNext();) {
        const QRegularExpressionMatch match = blocks.next();
        const bool ranges = match.captured(1) == QLatin1String("bfrange");
        qsizetype lineStart = match.capturedStart(2);
        for (const QString& line : match.captured(2).split(u'\n')) {
            QList<qsizetype> codes;
            for (auto found = code.globalMatch(line); found.hasNext();)
                codes << found.next().capturedStart(0);
            const bool array = line.contains(u'[');
            if (ranges && codes.size() >= 3) {
                // A range onto consecutive code points is left alone unless it holds one code.
                const bool single = line.mid(codes.at(0), 6) == line.mid(codes.at(1), 6);
                for (int i = 2; i < codes.size(); ++i)
                    if (array || single) {
                        const QByteArray before = data.mid(lineStart + codes.at(i), 6);
                        repairCode(data, lineStart + codes.at(i), ideographs);
                        changed |= before != data.mid(lineStart + codes.at(i), 6);
                    }
            } else if (!ranges && codes.size() == 2) {
                const QByteArray before = data.mid(lineStart + codes.at(1), 6);
                repairCode(data, lineStart + codes.at(1), ideographs);
                changed |= before != data.mid(lineStart + codes.at(1), 6);
            }
            // The +1 steps over the '\n' that split removed, which keeps lineStart on the first
            // byte of the next line.
            lineStart += line.size() + 1;
        }
    }
    if (!changed)
        return true;
    if (!file.open(QIODevice::WriteOnly))
        return false;
    return file.write(data) == data.size() && file.flush();
}
