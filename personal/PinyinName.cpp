/*
 * Turns a Chinese name into pinyin, both in full and as initials. A table parsed once from the
 * built-in readings text gives compound surnames, single-character surname readings and given-name
 * readings. Characters missing from it fall back to ICU's Han-Latin transliteration, and plain
 * folds either result to lower-case ASCII letters and digits, with ü as v. read takes a compound
 * surname first, then each Han character, and passes runs of non-Han text through as Latin words.
 */
#include "PinyinName.h"

#include "NameReadingsData.h"
#include "TextCheck.h"

#include <QHash>
#include <QStringList>
#include <memory>
#include <unicode/translit.h>
#include <unicode/unistr.h>

namespace {

struct Table {
    QList<std::pair<QString, QString>> compounds; // longest first
    // Keyed by a single code point and consulted only for a name's first character.
    QHash<char32_t, QString> surnames;
    QHash<char32_t, QString> givenNames;
};

const Table& table()
{
    static const Table parsed = [] {
        Table t;
        QString section;
        const QStringList lines = QString::fromUtf8(nameReadingsText()).split(u'\n');
        // Lines are trimmed, and blank and # lines are skipped. A line starting with [ sets the
        // section. A data line needs exactly two space-separated parts, the text and its reading;
        // any other line is ignored.
        for (QString line : lines) {
            line = line.trimmed();
            if (line.isEmpty() || line.startsWith(u'#'))
                continue;
            if (line.startsWith(u'[')) {
                section = line;
                continue;
            }
            const QStringList parts = line.split(u' ', Qt::SkipEmptyParts);
            if (parts.size() != 2)
                continue;
            const QList<uint> characters = parts.at(0).toUcs4();
            if (section == u"[compound-surnames]")
                t.compounds.append({parts.at(0), parts.at(1)});
            else if (section == u"[surnames]" && characters.size() == 1)
                t.surnames.insert(characters.first(), parts.at(1));
            else if (section == u"[given-names]" && characters.size() == 1)
                t.givenNames.insert(characters.first(), parts.at(1));
        }
        // Longest compounds come first, because read takes the first prefix that matches. A longer
        // entry therefore wins over a shorter one sharing its start.
        std::sort(t.compounds.begin(), t.compounds.end(),
                  [](const auto& a, const auto& b) { return a.first.size() > b.first.size(); });
        return t;
    }();
    return parsed;
}

// Han characters in their most common reading, with tones; ü stays ü so that it can become v.
icu::Transliterator* hanToLatin()
{
    static const std::unique_ptr<icu::Transliterator> t = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::Transliterator> made(
            icu::Transliterator::createInstance(icu::UnicodeString(u"Han-Latin"), UTRANS_FORWARD, status));
        // A failed ICU creation leaves a null pointer, which transliterated turns into an empty
        // string.
        return U_FAILURE(status) ? nullptr : std::move(made);
    }();
    return t.get();
}

icu::Transliterator* toAscii()
{
    static const std::unique_ptr<icu::Transliterator> t = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::Transliterator> made(
            icu::Transliterator::createInstance(icu::UnicodeString(u"Latin-ASCII; Any-Lower"), UTRANS_FORWARD, status));
        return U_FAILURE(status) ? nullptr : std::move(made);
    }();
    return t.get();
}

// Copies the UTF-16 text into ICU, transliterates it in place and copies it back. Without a
// transliterator the result is empty, and an unknown character then adds no syllable.
QString transliterated(icu::Transliterator* t, const QString& text)
{
    if (!t)
        return QString();
    icu::UnicodeString u(reinterpret_cast<const char16_t*>(text.utf16()), int32_t(text.size()));
    t->transliterate(u);
    return QString::fromUtf16(u.getBuffer(), u.length());
}

// Letters and digits only, ü as v.
QString plain(const QString& latin)
{
    QString withV = latin;
    // ü and its toned forms are replaced before the ASCII step, so they end up as v rather than u.
    // After lower-casing, only a–z and 0–9 are kept.
    withV.replace(u'ü', u'v')
        .replace(u'Ü', u'v')
        .replace(QStringLiteral("ǖ"), QStringLiteral("v"))
        .replace(QStringLiteral("ǘ"), QStringLiteral("v"))
        .replace(QStringLiteral("ǚ"), QStringLiteral("v"))
        .replace(QStringLiteral("ǜ"), QStringLiteral("v"));
    QString out;
    for (const QChar c : transliterated(toAscii(), withV))
        if ((c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9'))
            out += c;
    return out;
}

} // namespace

PinyinName::Reading PinyinName::read(const QString& name)
{
    const Table& t = table();
    Reading reading;
    // Each non-empty syllable adds itself to full and its first letter to initials.
    const auto addSyllable = [&reading](const QString& syllable) {
        if (syllable.isEmpty())
            return;
        reading.full += syllable;
        reading.initials += syllable.at(0);
    };
    QString rest = name.trimmed();
    // The surname: a compound one first, else the first character in its surname reading.
    bool surnameRead = false;
    for (const auto& [surname, pinyin] : t.compounds) {
        if (rest.startsWith(surname)) {
            // Its two syllables give two initials.
            const QList<uint> characters = surname.toUcs4();
            QString remaining = pinyin;
            // The compound's stored reading is split using each character's own ICU reading. While
            // the remaining reading starts with that syllable, it is taken off; the last
            // character, or the first mismatch, takes all that remains. Example: a surname read
            // "ouyang" whose first character reads "ou" gives the syllables ou and yang and the
            // initials oy.
            for (int i = 0; i < characters.size(); ++i) {
                const QString one = plain(transliterated(
                    hanToLatin(), QString::fromUcs4(reinterpret_cast<const char32_t*>(&characters[i]), 1)));
                if (i + 1 < characters.size() && remaining.startsWith(one)) {
                    addSyllable(one);
                    remaining = remaining.mid(one.size());
                } else {
                    addSyllable(remaining);
                    break;
                }
            }
            rest = rest.mid(surname.size());
            surnameRead = true;
            break;
        }
    }
    const QList<uint> characters = rest.toUcs4();
    QString latinRun;
    // Latin parts (a foreign name, a nickname) as written, each word giving its initial.
    const auto endLatinRun = [&] {
        bool wordStart = true;
        for (const QChar c : transliterated(toAscii(), latinRun)) {
            const bool kept = (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9');
            if (kept) {
                reading.full += c;
                if (wordStart)
                    reading.initials += c;
            }
            wordStart = !kept;
        }
        latinRun.clear();
    };
    for (int i = 0; i < characters.size(); ++i) {
        const char32_t c = characters.at(i);
        if (!isHan(c)) {
            latinRun += QString::fromUcs4(&c, 1);
            continue;
        }
        endLatinRun();
        // Only the first character is read as a surname, and only when no compound surname was
        // taken. Every later Han character uses the given-name readings.
        const bool surname = !surnameRead && i == 0;
        const QHash<char32_t, QString>& names = surname ? t.surnames : t.givenNames;
        if (const auto known = names.constFind(c); known != names.cend())
            addSyllable(*known);
        else
            addSyllable(plain(transliterated(hanToLatin(), QString::fromUcs4(&c, 1))));
        surnameRead = true;
    }
    // Flushes a trailing Latin run, since inside the loop a run is flushed only when the next Han
    // character arrives.
    endLatinRun();
    return reading;
}
