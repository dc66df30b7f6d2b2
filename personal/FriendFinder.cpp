/*
 * Decides whether search text matches a friend, and lists the matching rows of a record set.
 * matches tries, in order: name and e-mail substrings, the stored pinyin with blanks removed,
 * digit runs inside telephone numbers, and pinyin initials worked out from the name. find reads
 * the needed columns of each row by index and hands them to matches.
 */
#include "FriendFinder.h"

#include "PinyinName.h"
#include "RecordSet.h"
#include "TextCheck.h"

#include <QStringList>

namespace {

// Lower-cases and drops all whitespace, so "Zhang San" and "zhangsan" compare equal.
QString lettersOf(const QString& text)
{
    QString letters;
    for (const QChar c : text.toLower())
        if (!c.isSpace())
            letters += c;
    return letters;
}

} // namespace

bool FriendFinder::matches(const QString& text, const QString& name, const QString& pinyin,
                           const QStringList& telephones, const QString& email)
{
    const QString wanted = text.trimmed();
    if (wanted.isEmpty())
        return false;
    if (name.contains(wanted, Qt::CaseInsensitive) || email.contains(wanted, Qt::CaseInsensitive))
        return true;
    const QString letters = lettersOf(wanted);
    if (!lettersOf(pinyin).isEmpty() && lettersOf(pinyin).contains(letters))
        return true;
    // A run of digits inside a number, whatever separates its groups.
    const QString digits = digitsOf(wanted);
    // The digit check runs only when the text holds nothing but digits, dashes and spaces, with at
    // least three digits. "6234-5678" qualifies; "a123" does not, since its four characters hold
    // only three digits.
    if (digits.size() >= 3 && digits.size() == wanted.size() - wanted.count(u'-') - wanted.count(u' ')) {
        for (const QString& number : telephones)
            if (digitsOf(number).contains(digits))
                return true;
    }
    // Initials: only letters, and only where the pinyin could begin so.
    const bool allLetters = !letters.isEmpty() && std::all_of(letters.cbegin(), letters.cend(),
                                                              [](QChar c) { return c >= u'a' && c <= u'z'; });
    // Initials are computed only when no pinyin is stored, or the stored pinyin starts with the
    // same letter. So "zs" can match 张三 when its pinyin begins with z, but not a row whose pinyin
    // begins with l.
    if (allLetters && (pinyin.isEmpty() || lettersOf(pinyin).startsWith(letters.at(0))))
        return PinyinName::read(name).initials.startsWith(letters);
    return false;
}

QList<int> FriendFinder::find(RecordSet& friends, const QString& text)
{
    QList<int> found;
    if (!friends.isOpen())
        return found;
    const int name = friends.fieldIndex(QStringLiteral("Name"));
    const int pinyin = friends.fieldIndex(QStringLiteral("QueCode"));
    const int email = friends.fieldIndex(QStringLiteral("Email"));
    QList<int> telephones;
    for (const char* field : {"HomeTele", "Mobile", "OfficeTele", "Fax", "Pager"})
        telephones << friends.fieldIndex(QString::fromLatin1(field));
    // Each row is tested on its own, and its position is kept, so the result follows the record
    // set's order.
    const int count = friends.recordCount();
    for (int row = 0; row < count; ++row) {
        QStringList numbers;
        for (int column : telephones)
            numbers << friends.valueAt(row, column).toString();
        if (matches(text, friends.valueAt(row, name).toString(), friends.valueAt(row, pinyin).toString(), numbers,
                    friends.valueAt(row, email).toString()))
            found << row;
    }
    return found;
}
