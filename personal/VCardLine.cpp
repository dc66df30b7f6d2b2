#include "VCardLine.h"

#include "TextCheck.h"

#include <QStringDecoder>
#include <unicode/ucnv.h>
#include <unicode/unistr.h>

namespace VCardLine {

namespace {

// The part of a line before its value: up to the first colon outside double quotes.
int valueColon(const QByteArray& line)
{
    bool quoted = false;
    for (int i = 0; i < line.size(); ++i) {
        if (line.at(i) == '"')
            quoted = !quoted;
        else if (line.at(i) == ':' && !quoted)
            return i;
    }
    return -1;
}

bool isQuotedPrintable(const QByteArray& line)
{
    const int colon = valueColon(line);
    return colon > 0 && line.left(colon).toUpper().contains("QUOTED-PRINTABLE");
}

} // namespace

QList<QByteArray> logicalLines(const QByteArray& data)
{
    QList<QByteArray> lines;
    for (QByteArray raw : data.split('\n')) {
        if (raw.endsWith('\r'))
            raw.chop(1);
        if (!lines.isEmpty() && lines.last().endsWith('=') && isQuotedPrintable(lines.last())) {
            lines.last().chop(1);
            lines.last() += raw;
        } else if (!lines.isEmpty() && !raw.isEmpty() && (raw.at(0) == ' ' || raw.at(0) == '\t')) {
            lines.last() += raw.mid(1);
        } else {
            lines << raw;
        }
    }
    return lines;
}

namespace {

QByteArray fromQuotedPrintable(const QByteArray& text)
{
    QByteArray out;
    for (int i = 0; i < text.size(); ++i) {
        const char c = text.at(i);
        if (c == '=' && i + 2 < text.size()) {
            bool ok = false;
            const int byte = text.mid(i + 1, 2).toInt(&ok, 16);
            if (ok) {
                out += char(byte);
                i += 2;
                continue;
            }
        }
        if (c == '=' && i == text.size() - 1)
            continue;
        out += c;
    }
    return out;
}

// The text of `bytes` in `charset`; `lossy` tells whether some bytes were no character of it.
std::optional<QString> decodeText(const QByteArray& bytes, const QString& charset, bool* lossy)
{
    const QString upper = charset.toUpper();
    if (upper.isEmpty() || upper == u"UTF-8" || upper == u"UTF8") {
        QStringDecoder decoder(QStringDecoder::Utf8);
        QString text = decoder.decode(bytes);
        *lossy = decoder.hasError();
        return text;
    }
    const QByteArray name = charset.toLatin1();
    UErrorCode status = U_ZERO_ERROR;
    UConverter* converter = ucnv_open(name.constData(), &status);
    if (U_FAILURE(status))
        return std::nullopt;
    // Stop at the first byte that is no character, to learn of it; then read again with the
    // substitutes in, as before.
    ucnv_setToUCallBack(converter, UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
    icu::UnicodeString strict(bytes.constData(), int32_t(bytes.size()), converter, status);
    ucnv_close(converter);
    *lossy = U_FAILURE(status);
    if (!*lossy)
        return QString::fromUtf16(strict.getBuffer(), strict.length());
    icu::UnicodeString text(bytes.constData(), int32_t(bytes.size()), name.constData());
    if (text.isBogus())
        return std::nullopt;
    return QString::fromUtf16(text.getBuffer(), text.length());
}

// Control characters (a NUL, an escape) are no text any box takes: they are left out.
QString withoutControlCharacters(const QString& text, bool* removed)
{
    QString kept;
    kept.reserve(text.size());
    for (const QChar c : text) {
        if (isControlCharacter(c) || c == QChar(0xFFFD))
            *removed = true;
        else
            kept += c;
    }
    return kept;
}

} // namespace

std::optional<Property> parseLine(const QByteArray& line)
{
    const int colon = valueColon(line);
    if (colon <= 0)
        return std::nullopt;
    const QList<QByteArray> head = line.left(colon).split(';');
    Property p;
    p.name = QString::fromLatin1(head.first()).trimmed().toUpper();
    if (const int dot = p.name.lastIndexOf(u'.'); dot >= 0)
        p.name = p.name.mid(dot + 1);
    if (p.name.isEmpty())
        return std::nullopt;
    QString encoding;
    QString charset;
    for (int i = 1; i < head.size(); ++i) {
        const QString param = QString::fromLatin1(head.at(i)).trimmed();
        const int eq = param.indexOf(u'=');
        const QString key = eq < 0 ? QStringLiteral("TYPE") : param.left(eq).trimmed().toUpper();
        QString value = eq < 0 ? param : param.mid(eq + 1).trimmed();
        value.remove(u'"');
        if (key == u"TYPE") {
            for (const QString& type : value.split(u',', Qt::SkipEmptyParts))
                p.types.insert(type.trimmed().toUpper());
        } else if (key == u"ENCODING") {
            encoding = value.toUpper();
        } else if (key == u"CHARSET") {
            charset = value;
        } else if (key == u"PREF") {
            p.types.insert(QStringLiteral("PREF"));
        }
    }
    // Bare QUOTED-PRINTABLE or BASE64 parameters of vCard 2.1 came in as types.
    for (const char* bare : {"QUOTED-PRINTABLE", "BASE64"}) {
        if (p.types.remove(QString::fromLatin1(bare)))
            encoding = QString::fromLatin1(bare);
    }
    // Pictures and sounds are not kept; their data is not text.
    if (p.name == u"PHOTO" || p.name == u"LOGO" || p.name == u"SOUND" || p.name == u"KEY")
        return p;
    QByteArray value = line.mid(colon + 1);
    if (encoding == u"QUOTED-PRINTABLE")
        value = fromQuotedPrintable(value);
    else if (encoding == u"B" || encoding == u"BASE64")
        value = QByteArray::fromBase64(value);
    bool lossy = false;
    const std::optional<QString> text = decodeText(value, charset, &lossy);
    if (!text)
        return std::nullopt;
    p.value = withoutControlCharacters(*text, &lossy);
    p.lossy = lossy;
    return p;
}

// A value split at its unescaped semicolons, each piece unescaped.

} // namespace VCardLine
