#include "VCard.h"

#include "TextCheck.h"

#include <QDate>
#include <QRegularExpression>
#include <QSet>
#include <QStringDecoder>
#include <QStringList>
#include <optional>
#include <unicode/ucnv.h>
#include <unicode/unistr.h>

namespace {

const QString kSexMale = QStringLiteral("男");
const QString kSexFemale = QStringLiteral("女");
const QString kMailToWork = QStringLiteral("单位地址");
const QString kMailToHome = QStringLiteral("住址");

// ---- writing ----

QString escaped(QString text)
{
    text.replace(u'\\', QStringLiteral("\\\\"));
    text.replace(u';', QStringLiteral("\\;"));
    text.replace(u',', QStringLiteral("\\,"));
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\\n"));
    text.replace(u'\n', QStringLiteral("\\n"));
    return text;
}

bool isHan(QChar c)
{
    return c.script() == QChar::Script_Han;
}

bool hasHan(const QString& text)
{
    for (const QChar c : text)
        if (isHan(c))
            return true;
    return false;
}

bool allHan(const QString& text)
{
    for (const QChar c : text)
        if (!isHan(c))
            return false;
    return !text.isEmpty();
}

// Surname and given name of a Chinese name: the common two-character surnames, else the first
// character. Other names go whole into the surname place.
std::pair<QString, QString> splitName(const QString& name)
{
    static const QStringList compound{"欧阳", "司马", "诸葛", "上官", "东方", "皇甫", "尉迟", "公孙",
                                      "慕容", "令狐", "司徒", "夏侯", "长孙", "宇文", "轩辕", "端木"};
    if (!allHan(name) || name.size() < 2)
        return {name, QString()};
    for (const QString& surname : compound)
        if (name.size() > 2 && name.startsWith(surname))
            return {surname, name.mid(2)};
    return {name.left(1), name.mid(1)};
}

// Lines of at most 75 bytes, the following ones starting with a blank; never inside a character.
void appendFolded(QByteArray& out, const QString& line)
{
    const QByteArray bytes = line.toUtf8();
    int start = 0;
    int limit = 75;
    while (bytes.size() - start > limit) {
        int end = start + limit;
        while (end > start && (uchar(bytes.at(end)) & 0xC0) == 0x80)
            --end;
        out += bytes.mid(start, end - start);
        out += "\r\n ";
        start = end;
        limit = 74;
    }
    out += bytes.mid(start);
    out += "\r\n";
}

void appendCard(QByteArray& out, const FriendCard& card)
{
    auto line = [&out](const QString& nameAndParams, const QString& value) {
        if (!value.isEmpty())
            appendFolded(out, nameAndParams + u':' + value);
    };
    appendFolded(out, QStringLiteral("BEGIN:VCARD"));
    appendFolded(out, QStringLiteral("VERSION:3.0"));
    const auto [family, given] = splitName(card.name);
    appendFolded(out, QStringLiteral("N:%1;%2;;;").arg(escaped(family), escaped(given)));
    appendFolded(out, QStringLiteral("FN:") + escaped(card.name));
    line(QStringLiteral("SORT-STRING"), escaped(card.queCode));
    if (card.sex == kSexMale || card.sex == kSexFemale)
        line(QStringLiteral("X-GENDER"), card.sex == kSexMale ? QStringLiteral("M") : QStringLiteral("F"));
    line(QStringLiteral("BDAY"), card.birthday);
    line(QStringLiteral("TEL;TYPE=HOME,VOICE"), escaped(card.homeTele));
    line(QStringLiteral("TEL;TYPE=CELL,VOICE"), escaped(card.mobile));
    line(QStringLiteral("TEL;TYPE=WORK,VOICE"), escaped(card.officeTele));
    line(QStringLiteral("TEL;TYPE=WORK,FAX"), escaped(card.fax));
    line(QStringLiteral("TEL;TYPE=PAGER"), escaped(card.pager));
    line(QStringLiteral("EMAIL;TYPE=INTERNET"), escaped(card.email));

    // The post code belongs to the mailing address; without a choice it goes with the home one.
    const bool mailToWork = card.comAddr == kMailToWork;
    const bool mailToHome = card.comAddr == kMailToHome;
    auto address = [&](const QString& type, const QString& street, bool preferred, bool withCode) {
        const QString code = withCode ? card.postCode : QString();
        if (street.isEmpty() && code.isEmpty() && !preferred)
            return;
        appendFolded(out,
                     QStringLiteral("ADR;TYPE=%1%2:;;%3;;;%4;")
                         .arg(type, preferred ? QStringLiteral(",PREF") : QString(), escaped(street), escaped(code)));
    };
    address(QStringLiteral("HOME"), card.homeAddr, mailToHome, !mailToWork);
    address(QStringLiteral("WORK"), card.compAddr, mailToWork, mailToWork);

    line(QStringLiteral("ORG"), escaped(card.unit));
    line(QStringLiteral("TITLE"), escaped(card.title));
    line(QStringLiteral("NOTE"), escaped(card.other));
    line(QStringLiteral("X-QQ"), escaped(card.http));
    line(QStringLiteral("X-QUILLBOX-NATION"), escaped(card.nation));
    line(QStringLiteral("X-QUILLBOX-ID"), escaped(card.id));
    line(QStringLiteral("X-QUILLBOX-RELATION"), escaped(card.relation));
    appendFolded(out, QStringLiteral("END:VCARD"));
}

// ---- reading ----

struct Property {
    QString name; // upper case, group removed
    QSet<QString> types;
    QString value; // decoded, still escaped
    // Bytes not valid in the declared character set, or control characters, were left out.
    bool lossy = false;
};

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

// Physical lines joined into logical ones: a line starting with a blank or tab continues the one
// before, and so does any line after a quoted-printable line ending in "=" (a soft break).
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

// Reads one logical line; nothing for a line that is no property.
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
QStringList components(const QString& value)
{
    QStringList parts{QString()};
    for (int i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        if (c == u'\\' && i + 1 < value.size()) {
            const QChar next = value.at(++i);
            if (next == u'n' || next == u'N')
                parts.last() += u'\n';
            else if (next == u'\\' || next == u';' || next == u',')
                parts.last() += next;
            else
                parts.last() += QString(c) + next;
        } else if (c == u';') {
            parts << QString();
        } else {
            parts.last() += c;
        }
    }
    for (QString& part : parts)
        part = part.trimmed();
    return parts;
}

QString unescapedText(const QString& value)
{
    // A text value keeps its semicolons as they were written.
    return components(value).join(u';');
}

QString joinAddress(const QStringList& parts)
{
    // po box; extended; street; locality; region; code; country
    auto part = [&parts](int i) { return i < parts.size() ? parts.at(i) : QString(); };
    QString country = part(6);
    static const QStringList home{"中国", "CHINA", "CN", "PRC", "中华人民共和国"};
    if (home.contains(country.toUpper()))
        country.clear();
    const QString street = part(2), extended = part(1), locality = part(3), region = part(4);
    if (hasHan(street + locality + region)) {
        // Chinese order: country, region, city, street.
        QString text = country + region;
        if (!region.contains(locality))
            text += locality;
        return text + street + extended + (part(0).isEmpty() ? QString() : u' ' + part(0));
    }
    QStringList pieces;
    for (const QString& piece : {part(0), street, extended, locality, region, country})
        if (!piece.isEmpty())
            pieces << piece;
    return pieces.join(QStringLiteral(", "));
}

std::optional<QString> birthdayOf(QString text)
{
    text = text.trimmed();
    if (const int t = text.indexOf(u'T'); t > 0)
        text = text.left(t);
    for (const char* format : {"yyyy-MM-dd", "yyyyMMdd", "yyyy-M-d"}) {
        const QDate date = QDate::fromString(text, QString::fromLatin1(format));
        if (date.isValid())
            return date.toString(QStringLiteral("yyyy-MM-dd"));
    }
    return std::nullopt;
}

QString telephone(QString text, bool mobile)
{
    text.remove(QRegularExpression(QStringLiteral("\\s")));
    if (mobile) {
        text.remove(u'-');
        for (const char* prefix : {"+86", "0086"})
            if (text.startsWith(QLatin1String(prefix)))
                text = text.mid(int(qstrlen(prefix)));
    }
    return text;
}

class CardBuilder {
public:
    void add(const Property& p)
    {
        const QString& v = p.value;
        if (p.lossy)
            lossy = true;
        if (p.name == u"FN") {
            takeFirst(fn, unescapedText(v));
        } else if (p.name == u"N") {
            const QStringList parts = components(v);
            const QString family = parts.value(0), given = parts.value(1);
            takeFirst(n, hasHan(family + given) || given.isEmpty() || family.isEmpty() ? family + given
                                                                                       : given + u' ' + family);
        } else if (p.name == u"SORT-STRING") {
            takeFirst(card.queCode, unescapedText(v));
        } else if (p.name == u"X-PHONETIC-LAST-NAME") {
            phoneticLast = unescapedText(v);
        } else if (p.name == u"X-PHONETIC-FIRST-NAME") {
            phoneticFirst = unescapedText(v);
        } else if (p.name == u"X-GENDER" || p.name == u"GENDER") {
            const QString sex = components(v).value(0).toUpper();
            if (sex == u"M" || sex == u"MALE" || sex == kSexMale)
                card.sex = kSexMale;
            else if (sex == u"F" || sex == u"FEMALE" || sex == kSexFemale)
                card.sex = kSexFemale;
        } else if (p.name == u"BDAY") {
            if (const auto day = birthdayOf(v))
                card.birthday = *day;
            else
                ++leftOut;
        } else if (p.name == u"TEL") {
            addTelephone(p.types, unescapedText(v));
        } else if (p.name == u"EMAIL") {
            takeOrCount(card.email, unescapedText(v));
        } else if (p.name == u"ADR") {
            addAddress(p.types, components(v));
        } else if (p.name == u"ORG") {
            QStringList parts = components(v);
            parts.removeAll(QString());
            takeOrCount(card.unit, parts.join(u' '));
        } else if (p.name == u"TITLE") {
            takeOrCount(card.title, unescapedText(v));
        } else if (p.name == u"ROLE") {
            role = unescapedText(v);
        } else if (p.name == u"NOTE") {
            const QString note = unescapedText(v);
            if (!note.isEmpty())
                card.other = card.other.isEmpty() ? note : card.other + u'\n' + note;
        } else if (p.name == u"X-QQ") {
            takeOrCount(card.http, unescapedText(v));
        } else if (p.name == u"X-QUILLBOX-NATION") {
            card.nation = unescapedText(v);
        } else if (p.name == u"X-QUILLBOX-ID") {
            card.id = unescapedText(v);
        } else if (p.name == u"X-QUILLBOX-RELATION") {
            card.relation = unescapedText(v);
        }
    }

    // The card, or nothing when it has no name to file it under.
    std::optional<FriendCard> finish(int* partial, int* damaged)
    {
        card.name = fn.isEmpty() ? n : fn;
        if (card.name.trimmed().isEmpty())
            return std::nullopt;
        if (card.title.isEmpty())
            card.title = role;
        if (card.queCode.isEmpty())
            card.queCode = (phoneticLast + phoneticFirst).toLower().remove(u' ');
        if (!preferredCode.isEmpty())
            card.postCode = preferredCode;
        else if (!anyCode.isEmpty())
            card.postCode = anyCode;
        if (leftOut > 0)
            ++*partial;
        if (lossy)
            ++*damaged;
        return card;
    }

private:
    static void takeFirst(QString& field, const QString& value)
    {
        if (field.isEmpty())
            field = value;
    }
    void takeOrCount(QString& field, const QString& value)
    {
        if (value.isEmpty())
            return;
        if (field.isEmpty())
            field = value;
        else if (field != value)
            ++leftOut;
    }

    void addTelephone(const QSet<QString>& types, const QString& value)
    {
        // A number of no kind is a mobile when it looks like one: eleven digits starting with 1.
        const bool kindless = !types.contains(QStringLiteral("CELL")) && !types.contains(QStringLiteral("FAX")) &&
                              !types.contains(QStringLiteral("PAGER")) && !types.contains(QStringLiteral("HOME")) &&
                              !types.contains(QStringLiteral("WORK"));
        static const QRegularExpression mobileNumber(QStringLiteral("^1\\d{10}$"));
        const bool mobile = types.contains(QStringLiteral("CELL")) ||
                            (kindless && mobileNumber.match(telephone(value, true)).hasMatch());
        const QString number = telephone(value, mobile);
        if (number.isEmpty())
            return;
        if (types.contains(QStringLiteral("FAX")))
            takeOrCount(card.fax, number);
        else if (types.contains(QStringLiteral("PAGER")))
            takeOrCount(card.pager, number);
        else if (mobile)
            takeOrCount(card.mobile, number);
        else if (types.contains(QStringLiteral("WORK")))
            takeOrCount(card.officeTele, number);
        else
            takeOrCount(card.homeTele, number);
    }

    void addAddress(const QSet<QString>& types, const QStringList& parts)
    {
        const QString text = joinAddress(parts);
        const bool work =
            types.contains(QStringLiteral("WORK")) ||
            (!types.contains(QStringLiteral("HOME")) && !card.homeAddr.isEmpty() && card.compAddr.isEmpty());
        takeOrCount(work ? card.compAddr : card.homeAddr, text);
        const QString code = parts.value(5);
        if (types.contains(QStringLiteral("PREF"))) {
            if (card.comAddr.isEmpty())
                card.comAddr = work ? kMailToWork : kMailToHome;
            if (preferredCode.isEmpty())
                preferredCode = code;
        }
        if (anyCode.isEmpty())
            anyCode = code;
    }

    FriendCard card;
    QString fn, n, role, phoneticFirst, phoneticLast, preferredCode, anyCode;
    int leftOut = 0;
    bool lossy = false;
};

} // namespace

QByteArray VCard::write(const QList<FriendCard>& cards)
{
    QByteArray out;
    for (const FriendCard& card : cards)
        appendCard(out, card);
    return out;
}

VCard::ReadResult VCard::read(const QByteArray& data)
{
    ReadResult result;
    QByteArray bytes = data;
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    std::optional<CardBuilder> builder;
    bool broken = false;
    for (const QByteArray& line : logicalLines(bytes)) {
        if (line.trimmed().isEmpty())
            continue;
        const QByteArray upper = line.trimmed().toUpper();
        if (upper == "BEGIN:VCARD") {
            if (builder)
                ++result.unreadable; // the card before never ended
            builder.emplace();
            broken = false;
            continue;
        }
        if (!builder)
            continue; // text between cards
        if (upper == "END:VCARD") {
            std::optional<FriendCard> card = broken ? std::nullopt : builder->finish(&result.partial, &result.damaged);
            if (card)
                result.cards << *card;
            else
                ++result.unreadable;
            builder.reset();
            continue;
        }
        const std::optional<Property> property = parseLine(line);
        if (!property)
            broken = true;
        else
            builder->add(*property);
    }
    if (builder)
        ++result.unreadable;
    return result;
}
