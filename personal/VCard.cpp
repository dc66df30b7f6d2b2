/*
 * Converts a list of FriendCard entries to vCard 3.0 bytes and reads such bytes back into entries.
 * Writing goes card by card through appendCard, which escapes each value, splits the name with
 * splitName and passes every property line through appendFolded. Reading strips a UTF-8 byte order
 * mark, has VCardLine join and parse the lines, and opens a CardBuilder at each BEGIN:VCARD. That
 * builder takes every property until END:VCARD, and then finish either gives the card or it is
 * counted unreadable. The builder keeps per-card state (first values, conflicts, post codes) that
 * only finish turns into the card and into the counts of ReadResult.
 */
#include "VCard.h"

#include "TextCheck.h"
#include "VCardLine.h"

#include <QDate>
#include <QRegularExpression>
#include <QSet>
#include <QStringDecoder>
#include <QStringList>
#include <optional>
#include <unicode/ucnv.h>
#include <unicode/unistr.h>

namespace {

// The two stored values of card.sex: the writer maps only these to M and F, and the reader maps M,
// F and their long forms back to them.
const QString kSexMale = QStringLiteral("男");
const QString kSexFemale = QStringLiteral("女");
// Values of card.comAddr that pick the mailing address: appendCard compares against them, and
// addAddress sets them from a PREF address.
const QString kMailToWork = QStringLiteral("单位地址");
const QString kMailToHome = QStringLiteral("住址");

// ---- writing ----

QString escaped(QString text)
{
    // Backslashes go first, so the backslashes added below for ; , and line ends are not doubled
    // again: "a;b" gives "a\;b", not "a\\;b".
    text.replace(u'\\', QStringLiteral("\\\\"));
    text.replace(u';', QStringLiteral("\\;"));
    text.replace(u',', QStringLiteral("\\,"));
    // CRLF is replaced before a lone LF, so a Windows line end becomes one "\n" and leaves no
    // carriage return behind.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\\n"));
    text.replace(u'\n', QStringLiteral("\\n"));
    return text;
}

// Whole code points: a character outside the basic plane (𠮷) is one character, not two halves.
bool hasHan(const QString& text)
{
    for (const char32_t c : text.toUcs4())
        if (isHan(c))
            return true;
    return false;
}

bool allHan(const QString& text)
{
    const QList<uint> points = text.toUcs4();
    for (const char32_t c : points)
        if (!isHan(c))
            return false;
    // Empty text is not all Han, so splitName writes an empty name whole into the surname place.
    return !points.isEmpty();
}

// Surname and given name of a Chinese name: the common two-character surnames, else the first
// character. Other names go whole into the surname place.
std::pair<QString, QString> splitName(const QString& name)
{
    static const QStringList compound{"欧阳", "司马", "诸葛", "上官", "东方", "皇甫", "尉迟", "公孙",
                                      "慕容", "令狐", "司徒", "夏侯", "长孙", "宇文", "轩辕", "端木"};
    const QList<uint> points = name.toUcs4();
    // A name that is not all Han, or has one character, goes whole into the surname: "John Smith"
    // gives N:John Smith;;;;.
    if (!allHan(name) || points.size() < 2)
        return {name, QString()};
    for (const QString& surname : compound)
        if (points.size() > 2 && name.startsWith(surname))
            return {surname, name.mid(surname.size())};
    // The first code point is rebuilt as a QString, so a surname outside the basic plane is two
    // UTF-16 units, and mid() skips both.
    const QString first = QString::fromUcs4(reinterpret_cast<const char32_t*>(points.constData()), 1);
    return {first, name.mid(first.size())};
}

// Lines of at most 75 bytes, the following ones starting with a blank; never inside a character.
void appendFolded(QByteArray& out, const QString& line)
{
    const QByteArray bytes = line.toUtf8();
    int start = 0;
    int limit = 75;
    // A 200-byte line gives 75 bytes, then a blank plus 74, then a blank plus 51: each folded line
    // is at most 75 bytes with its leading blank.
    while (bytes.size() - start > limit) {
        int end = start + limit;
        // Moves the cut back over UTF-8 continuation bytes (10xxxxxx), so a three-byte Han
        // character is never split; the cut moves back at most two bytes.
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
    // Properties with an empty value are left out; BEGIN, VERSION, N, FN and END are written
    // directly, so every card has them.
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
    // Any other value of sex writes no X-GENDER line.
    if (card.sex == kSexMale || card.sex == kSexFemale)
        line(QStringLiteral("X-GENDER"), card.sex == kSexMale ? QStringLiteral("M") : QStringLiteral("F"));
    line(QStringLiteral("BDAY"), card.birthday);
    // A number is written as it is stored (its extension after a comma included).
    const auto number = [](QString text) { return text.replace(u';', QStringLiteral("\\;")); };
    line(QStringLiteral("TEL;TYPE=HOME,VOICE"), number(card.homeTele));
    line(QStringLiteral("TEL;TYPE=CELL,VOICE"), number(card.mobile));
    line(QStringLiteral("TEL;TYPE=WORK,VOICE"), number(card.officeTele));
    line(QStringLiteral("TEL;TYPE=WORK,FAX"), number(card.fax));
    line(QStringLiteral("TEL;TYPE=PAGER"), number(card.pager));
    line(QStringLiteral("EMAIL;TYPE=INTERNET"), escaped(card.email));

    // The post code belongs to the mailing address; without a choice it goes with the home one.
    const bool mailToWork = card.comAddr == kMailToWork;
    const bool mailToHome = card.comAddr == kMailToHome;
    auto address = [&](const QString& type, const QString& street, bool preferred, bool withCode) {
        const QString code = withCode ? card.postCode : QString();
        // A preferred address is written even when empty, so its PREF restores comAddr when the
        // file is read back.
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
    // The http field travels as X-QQ and is read back into http; the X-QUILLBOX lines below carry
    // fields that have no vCard property.
    line(QStringLiteral("X-QQ"), escaped(card.http));
    line(QStringLiteral("X-QUILLBOX-NATION"), escaped(card.nation));
    line(QStringLiteral("X-QUILLBOX-ID"), escaped(card.id));
    line(QStringLiteral("X-QUILLBOX-RELATION"), escaped(card.relation));
    appendFolded(out, QStringLiteral("END:VCARD"));
}

// ---- reading ----

using VCardLine::logicalLines;
using VCardLine::parseLine;
using VCardLine::Property;

QStringList components(const QString& value)
{
    // Starts with one empty part, so a value without semicolons gives one part and an empty value
    // gives [""].
    QStringList parts{QString()};
    for (int i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        // A backslash at the very end is kept as a plain character, and an unknown escape such as
        // "\t" keeps both characters.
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
    // Each part is trimmed after unescaping, so the blanks around separators are dropped.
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
    // Compared in upper case, so "cn" and "China" are cleared too; a home-country address shows no
    // country.
    if (home.contains(country.toUpper()))
        country.clear();
    const QString street = part(2), extended = part(1), locality = part(3), region = part(4);
    // Han in the street, locality or region gives Chinese order: region 北京市, locality 北京市 and
    // street 海淀路1号 give 北京市海淀路1号, because a locality contained in the region is not repeated.
    if (hasHan(street + locality + region)) {
        // Chinese order: country, region, city, street.
        QString text = country + region;
        if (!region.contains(locality))
            text += locality;
        return text + street + extended + (part(0).isEmpty() ? QString() : u' ' + part(0));
    }
    QStringList pieces;
    // Otherwise the order is Western, with empty pieces skipped: "1 Main St, Springfield, IL,
    // USA".
    for (const QString& piece : {part(0), street, extended, locality, region, country})
        if (!piece.isEmpty())
            pieces << piece;
    return pieces.join(QStringLiteral(", "));
}

enum class Birthday { Day, NoYear, NoSuchDay };

// A birthday as yyyy-mm-dd; a date without a year (--05-12) or one that does not exist
// (2003-02-30) gives nothing, and says which.
std::optional<QString> birthdayOf(QString text, Birthday* kind)
{
    text = text.trimmed();
    // A time part is cut off: "1990-05-12T08:00:00Z" becomes "1990-05-12".
    if (const int t = text.indexOf(u'T'); t > 0)
        text = text.left(t);
    // Accepts 19900512 and 1990-5-12; any text that does not match, not only --05-12, is reported
    // as NoYear.
    static const QRegularExpression form(QStringLiteral("^(\\d{4})-?(\\d{1,2})-?(\\d{1,2})$"));
    const QRegularExpressionMatch match = form.match(text);
    if (!match.hasMatch()) {
        *kind = Birthday::NoYear;
        return std::nullopt;
    }
    // QDate rejects days that do not exist, so 2003-02-30 is NoSuchDay.
    const QDate date(match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3).toInt());
    if (!date.isValid()) {
        *kind = Birthday::NoSuchDay;
        return std::nullopt;
    }
    *kind = Birthday::Day;
    return date.toString(QStringLiteral("yyyy-MM-dd"));
}

} // namespace

QString VCard::telephoneForBox(QString text)
{
    text = text.trimmed();
    // A vCard 4.0 number is a tel: URI, its extension a parameter of it.
    QString extension;
    // "tel:+1-418-656-9254;ext=102" leaves "+1-418-656-9254" with the extension 102, and other URI
    // parameters are dropped.
    if (text.startsWith(QLatin1String("tel:"), Qt::CaseInsensitive)) {
        text = text.mid(4);
        const int parameters = int(text.indexOf(u';'));
        if (parameters >= 0) {
            static const QRegularExpression ext(QStringLiteral("(?:^|;)ext=([^;]*)"),
                                                QRegularExpression::CaseInsensitiveOption);
            extension = ext.match(text.mid(parameters)).captured(1);
            text = text.left(parameters);
        }
    }
    // An extension written at the end is taken too: "6234 5678 转 123" leaves "6234 5678" with the
    // extension 123.
    static const QRegularExpression written(QStringLiteral("\\s*(?:ext\\.?|extension|x|转|分机)\\s*(\\d+)\\s*$"),
                                            QRegularExpression::CaseInsensitiveOption);
    if (const QRegularExpressionMatch match = written.match(text); match.hasMatch()) {
        extension = match.captured(1);
        text = text.left(match.capturedStart());
    }
    // The country: China's is dropped (a fixed line gets its trunk 0), another is dialled 00.
    text = text.trimmed();
    // "+86 10 6234 5678" leaves "10 6234 5678"; its ten digits are no mobile, so it gains the
    // trunk 0. "+86 138 0013 8000" has eleven digits starting with 1 and stays without the 0.
    if (text.startsWith(u'+') || text.startsWith(QLatin1String("00"))) {
        QString rest = text.mid(text.startsWith(u'+') ? 1 : 2).trimmed();
        if (rest.startsWith(QLatin1String("86"))) {
            rest = rest.mid(2);
            while (!rest.isEmpty() && (rest.at(0) == u' ' || rest.at(0) == u'-'))
                rest.remove(0, 1);
            const QString digits = QString(rest).remove(QRegularExpression(QStringLiteral("\\D")));
            const bool mobile = digits.size() == 11 && digits.startsWith(u'1');
            text = mobile || rest.startsWith(u'0') ? rest : u'0' + rest;
        } else {
            text = QStringLiteral("00") + rest;
        }
    }
    // The box takes digits and ( ) - , ;: blanks, dots and slashes between groups become "-".
    QString kept;
    // Letters are dropped; a blank, dot or slash becomes one "-" only after a kept character that
    // is not "-" or "(": "010 6234 5678" gives "010-6234-5678".
    for (const QChar c : text) {
        if (c.isDigit() || c == u'(' || c == u')' || c == u',' || c == u';' || c == u'-')
            kept += c;
        else if ((c.isSpace() || c == u'.' || c == u'/') && !kept.isEmpty() && !kept.endsWith(u'-') &&
                 !kept.endsWith(u'('))
            kept += u'-';
    }
    while (kept.endsWith(u'-'))
        kept.chop(1);
    // "(010) 6234" first becomes "(010)-6234" and then "(010)6234".
    kept.replace(QStringLiteral(")-"), QStringLiteral(")"));
    if (!extension.isEmpty())
        kept += u',' + extension;
    return kept;
}

namespace {

// Gathers one card's properties: add is called for each property between BEGIN and END, then
// finish once. Names and post codes wait in fields until finish decides, and leftOut, lossy and
// noSuchBirthday become the counts of ReadResult.
class CardBuilder {
public:
    void add(const Property& p)
    {
        const QString& v = p.value;
        if (p.lossy)
            lossy = true;
        // The first FN and the first N win. N gives family plus given with no blank when either is
        // Han or one is missing (张;三 gives 张三), and otherwise "given family" (Smith;John gives
        // John Smith).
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
            // Only the first component is looked at; toUpper leaves 男 and 女 unchanged, and any
            // other value leaves sex as it was.
            const QString sex = components(v).value(0).toUpper();
            if (sex == u"M" || sex == u"MALE" || sex == kSexMale)
                card.sex = kSexMale;
            else if (sex == u"F" || sex == u"FEMALE" || sex == kSexFemale)
                card.sex = kSexFemale;
        } else if (p.name == u"BDAY") {
            // A valid day is stored, and a later BDAY overwrites it; a day that does not exist
            // marks the card, and any other form counts as left out.
            Birthday kind = Birthday::Day;
            if (const auto day = birthdayOf(v, &kind))
                card.birthday = *day;
            else if (kind == Birthday::NoSuchDay)
                noSuchBirthday = true;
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
            // Every NOTE is kept, joined by line breaks, in the order the notes come.
            const QString note = unescapedText(v);
            if (!note.isEmpty())
                card.other = card.other.isEmpty() ? note : card.other + u'\n' + note;
        } else if (p.name == u"X-QQ") {
            takeOrCount(card.http, unescapedText(v));
        } else if (p.name == u"X-QUILLBOX-NATION") {
            // For these three fields the last value read wins, with no count.
            card.nation = unescapedText(v);
        } else if (p.name == u"X-QUILLBOX-ID") {
            card.id = unescapedText(v);
        } else if (p.name == u"X-QUILLBOX-RELATION") {
            card.relation = unescapedText(v);
        }
    }

    // The card, or nothing when it has no name to file it under: a card of an organisation is
    // filed under the organisation, one with only an e-mail address under its name part.
    std::optional<FriendCard> finish(VCard::ReadResult& result)
    {
        // FN, else N, else the organisation, else the part of the e-mail address before "@";
        // without any of these the card is dropped.
        card.name = (fn.trimmed().isEmpty() ? n : fn).trimmed();
        if (card.name.isEmpty())
            card.name = card.unit.trimmed();
        if (card.name.isEmpty() && card.email.contains(u'@'))
            card.name = card.email.left(card.email.indexOf(u'@')).trimmed();
        if (card.name.isEmpty())
            return std::nullopt;
        // ROLE stands in only when there is no TITLE.
        if (card.title.isEmpty())
            card.title = role;
        // SORT-STRING wins; otherwise the phonetic names are lowered and blanks removed: "Zhang"
        // and "San" give "zhangsan".
        if (card.queCode.isEmpty())
            card.queCode = (phoneticLast + phoneticFirst).toLower().remove(u' ');
        // The code of the first PREF address wins, else the first non-empty code of any address.
        if (!preferredCode.isEmpty())
            card.postCode = preferredCode;
        else if (!anyCode.isEmpty())
            card.postCode = anyCode;
        // Each card adds at most one to each count, however many things it left out.
        if (leftOut > 0)
            ++result.partial;
        if (lossy)
            ++result.damaged;
        if (noSuchBirthday)
            result.badBirthdays << card.name;
        return card;
    }

private:
    // Keeps the first non-empty value; a later one is dropped without a count.
    static void takeFirst(QString& field, const QString& value)
    {
        if (field.isEmpty())
            field = value;
    }
    // Empty values are ignored and a repeat of the same value is not counted; a second, different
    // value is dropped and marks the card partial.
    void takeOrCount(QString& field, const QString& value)
    {
        if (value.isEmpty())
            return;
        if (field.isEmpty())
            field = value;
        else if (field != value)
            ++leftOut;
    }

    // Kinds are checked in this order: fax, pager, mobile, work, home. TYPE=WORK,CELL goes to
    // mobile; a number of no kind goes to mobile if it is 138-0013-8000 and to home if it is
    // 010-6234-5678.
    void addTelephone(const QSet<QString>& types, const QString& value)
    {
        // A number of no kind is a mobile when it looks like one: eleven digits starting with 1.
        const bool kindless = !types.contains(QStringLiteral("CELL")) && !types.contains(QStringLiteral("FAX")) &&
                              !types.contains(QStringLiteral("PAGER")) && !types.contains(QStringLiteral("HOME")) &&
                              !types.contains(QStringLiteral("WORK"));
        static const QRegularExpression mobileNumber(QStringLiteral("^1\\d{10}$"));
        const QString number = VCard::telephoneForBox(value);
        const bool mobile = types.contains(QStringLiteral("CELL")) ||
                            (kindless && mobileNumber.match(QString(number).remove(u'-')).hasMatch());
        // A number with no digit or box character left is dropped without a count.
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
        // An ADR typed neither WORK nor HOME goes home first, and to work once home is taken and
        // work is still empty.
        const bool work =
            types.contains(QStringLiteral("WORK")) ||
            (!types.contains(QStringLiteral("HOME")) && !card.homeAddr.isEmpty() && card.compAddr.isEmpty());
        takeOrCount(work ? card.compAddr : card.homeAddr, text);
        const QString code = parts.value(5);
        // The first PREF address fixes both the mailing choice and its code; later PREF addresses
        // change neither.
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
    bool noSuchBirthday = false;
};

} // namespace

// Cards are written one after another with no separator; an empty list gives empty bytes.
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
    // Without this, a byte order mark in front of BEGIN:VCARD would keep the first card from
    // opening.
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    std::optional<CardBuilder> builder;
    bool broken = false;
    for (const QByteArray& line : logicalLines(bytes)) {
        if (line.trimmed().isEmpty())
            continue;
        // Markers are compared trimmed and in upper case, so "begin:vcard " also opens a card.
        const QByteArray upper = line.trimmed().toUpper();
        if (upper == "BEGIN:VCARD") {
            // A BEGIN inside an open card discards that card, counts it, and starts anew.
            if (builder)
                ++result.unreadable; // the card before never ended
            builder.emplace();
            broken = false;
            continue;
        }
        if (!builder)
            continue; // text between cards
        if (upper == "END:VCARD") {
            // A card with any line parseLine rejects is not finished, so its partial, damaged and
            // birthday marks are not counted either.
            std::optional<FriendCard> card = broken ? std::nullopt : builder->finish(result);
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
    // A file that ends inside a card counts that card as unreadable.
    if (builder)
        ++result.unreadable;
    return result;
}
