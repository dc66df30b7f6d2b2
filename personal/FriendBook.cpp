/*
 * Reads, matches and appends address-book entries in the Friend table. The ordered list from
 * cardFields ties each stored column after No to a FriendCard member. all reads every row through
 * it, append builds its INSERT columns and values from it, and the fill step walks it column by
 * column. sameAs groups stored rows by trimmed name, keying each row by its telephone tails and
 * e-mail. append runs every insert and fill in one transaction, fitting texts to the widths the
 * schema gives.
 */
#include "FriendBook.h"

#include "Database.h"
#include "RecordSet.h"
#include "Schema.h"
#include "TextCheck.h"

#include <QDate>
#include <QHash>
#include <QSet>
#include <vector>

namespace {

// Fields in stored order after No, with the card's text for each.
struct FieldOfCard {
    // The column name in the Friend table. It goes through fromLatin1, so it must be ASCII.
    const char* field;
    // The FriendCard member holding this column's text, read and written with .*.
    QString FriendCard::*text;
};

const std::vector<FieldOfCard>& cardFields()
{
    // Built once on first use. Its order is the column order of the INSERT in append, so a new
    // column needs an entry here and a matching FriendCard member.
    static const std::vector<FieldOfCard> fields{
        {"Name", &FriendCard::name},
        {"Sex", &FriendCard::sex},
        {"Birthday", &FriendCard::birthday},
        {"Nation", &FriendCard::nation},
        {"Unit", &FriendCard::unit},
        {"HomeAddr", &FriendCard::homeAddr},
        {"PostCode", &FriendCard::postCode},
        {"HomeTele", &FriendCard::homeTele},
        {"Pager", &FriendCard::pager},
        {"Mobile", &FriendCard::mobile},
        {"ID", &FriendCard::id},
        {"Relation", &FriendCard::relation},
        {"Other", &FriendCard::other},
        {"Email", &FriendCard::email},
        {"Http", &FriendCard::http},
        {"Fax", &FriendCard::fax},
        {"Title", &FriendCard::title},
        {"OfficeTele", &FriendCard::officeTele},
        {"CompAddr", &FriendCard::compAddr},
        {"ComAddr", &FriendCard::comAddr},
        {"QueCode", &FriendCard::queCode},
    };
    return fields;
}

// Null becomes an empty string, and a date is written as yyyy-MM-dd, the form fieldValue reads
// back. Other values go through QVariant::toString.
QString textOf(const QVariant& value)
{
    if (value.isNull())
        return QString();
    if (value.typeId() == QMetaType::QDate)
        return value.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    return value.toString();
}

} // namespace

QList<FriendCard> FriendBook::all(Database& db)
{
    QList<FriendCard> cards;
    RecordSet rs(db);
    if (!rs.open(QStringLiteral("Friend")))
        return cards;
    // moveFirst and hasCurrent guard an empty table; the loop stops at eof or when moveNext fails.
    for (bool more = rs.moveFirst() && rs.hasCurrent(); more && !rs.eof(); more = rs.moveNext()) {
        FriendCard card;
        for (const FieldOfCard& f : cardFields())
            card.*f.text = textOf(rs.value(QString::fromLatin1(f.field)));
        cards << card;
    }
    return cards;
}

namespace {

bool isTelephoneField(const char* field)
{
    for (const char* telephone : {"HomeTele", "Pager", "Mobile", "Fax", "OfficeTele"})
        if (qstrcmp(field, telephone) == 0)
            return true;
    return false;
}

QSet<QString> reachesOf(const FriendCard& card)
{
    // Keys come from the five telephone fields and the e-mail, and two entries are the same person
    // when any key is in both. A number with fewer than five digits adds no key. One of five to
    // eight digits is its own key whole.
    QSet<QString> reaches;
    for (const QString& number : {card.homeTele, card.mobile, card.officeTele, card.fax, card.pager}) {
        const QString digits = digitsOf(number);
        // The last eight digits: "010-6234 5678" and "+86 10 62345678" are one number.
        if (digits.size() >= 5)
            reaches.insert(digits.right(8));
    }
    if (!card.email.trimmed().isEmpty())
        reaches.insert(card.email.trimmed().toLower());
    return reaches;
}

// A card's text as its field takes it; `cut` tells when something had to go.
QVariant fieldValue(const FieldDef* def, const char* field, QString text, bool* cut)
{
    // A date field gets a QDate or null. Birthday text not exactly in yyyy-MM-dd form becomes null
    // and is not reported as cut.
    if (def && def->type == FieldType::Date) {
        const QDate day = QDate::fromString(text, QStringLiteral("yyyy-MM-dd"));
        return day.isValid() ? QVariant(day) : QVariant();
    }
    // Example: if HomeTele were 12 wide, "010-6234-5678" (13 characters) would lose both dashes,
    // leaving 11, and fit without a cut. A 20-character address in a 16-wide field keeps its first
    // 16 characters, minus trailing blanks, and sets cut.
    if (def && def->width > 0 && text.size() > def->width) {
        if (isTelephoneField(field))
            text.remove(u'-');
        if (text.size() > def->width) {
            text.truncate(def->width);
            text = text.trimmed();
            *cut = true;
        }
    }
    // Empty text becomes null, which the fill step treats as nothing to write.
    return text.isEmpty() ? QVariant() : QVariant(text);
}

} // namespace

QList<qint64> FriendBook::sameAs(Database& db, const QList<FriendCard>& cards)
{
    QHash<QString, QList<std::pair<qint64, QSet<QString>>>> byName;
    RecordSet rs(db);
    // All rows are read once and grouped by trimmed name, so each card checks only the stored rows
    // that carry its own name.
    if (rs.open(QStringLiteral("select rowid, Name, HomeTele, Mobile, OfficeTele, Fax, Pager, Email from Friend"))) {
        const int count = rs.recordCount();
        for (int i = 0; i < count; ++i) {
            FriendCard stored;
            stored.homeTele = textOf(rs.valueAt(i, 2));
            stored.mobile = textOf(rs.valueAt(i, 3));
            stored.officeTele = textOf(rs.valueAt(i, 4));
            stored.fax = textOf(rs.valueAt(i, 5));
            stored.pager = textOf(rs.valueAt(i, 6));
            stored.email = textOf(rs.valueAt(i, 7));
            byName[textOf(rs.valueAt(i, 1)).trimmed()].append({rs.valueAt(i, 0).toLongLong(), reachesOf(stored)});
        }
    }
    QList<qint64> same;
    for (const FriendCard& card : cards) {
        // Zero means no match. The first stored row of that name with a key in common wins.
        qint64 found = 0;
        const QSet<QString> reaches = reachesOf(card);
        for (const auto& [rowid, storedReaches] : byName.value(card.name.trimmed()))
            if (reaches.intersects(storedReaches)) {
                found = rowid;
                break;
            }
        same << found;
    }
    return same;
}

FriendBook::AppendResult FriendBook::append(Database& db, const QList<FriendCard>& cards, const QList<Fill>& fills)
{
    AppendResult result;
    const TableDef* table = findTableDef(u"Friend");
    // Without a schema entry for Friend nothing is written, and stored stays false.
    if (!table)
        return result;
    QString columns = QStringLiteral("No");
    QString marks = QStringLiteral("?");
    for (const FieldOfCard& f : cardFields()) {
        columns += QStringLiteral(", ") + QString::fromLatin1(f.field);
        marks += QStringLiteral(", ?");
    }
    // No plus one placeholder per card field, in cardFields order, matching the values built
    // below.
    const QString insert = QStringLiteral("INSERT INTO Friend (%1) VALUES (%2)").arg(columns, marks);

    // All inserts and fills share this transaction. An early return after a failed statement skips
    // commit and leaves stored false.
    Database::Transaction transaction(db);
    const auto noteCut = [&result](const FriendCard& card, const QStringList& fields) {
        if (fields.isEmpty())
            return;
        ++result.shortened;
        result.shortenedWhere << QStringLiteral("%1(%2)").arg(card.name, fields.join(u'、'));
    };
    // New sequence numbers continue from the row count: with 40 rows stored, the first card gets
    // No 41 and the next gets 42.
    qint64 number = db.scalar(QStringLiteral("SELECT count(*) FROM Friend"), {}, false).toLongLong();
    for (const FriendCard& card : cards) {
        QVariantList values{++number};
        QStringList cutFields;
        for (const FieldOfCard& f : cardFields()) {
            const FieldDef* def = findFieldDef(*table, QString::fromLatin1(f.field));
            bool cut = false;
            values << fieldValue(def, f.field, card.*f.text, &cut);
            if (cut)
                cutFields << QString::fromUtf8(def->caption ? def->caption : f.field);
        }
        if (!db.execute(insert, values, nullptr, false))
            return result;
        ++result.added;
        noteCut(card, cutFields);
    }
    for (const Fill& fill : fills) {
        QStringList cutFields;
        const qint64 before = db.changeCount();
        for (const FieldOfCard& f : cardFields()) {
            const FieldDef* def = findFieldDef(*table, QString::fromLatin1(f.field));
            bool cut = false;
            const QVariant value = fieldValue(def, f.field, fill.card.*f.text, &cut);
            // A card field that is empty, or a date that cannot be read, is skipped, so filling
            // never clears a stored value.
            if (value.isNull())
                continue;
            // Only a field left empty takes the card's text: nothing stored is overwritten.
            const QString column = QString::fromLatin1(f.field);
            if (!db.execute(QStringLiteral("UPDATE Friend SET %1 = ? WHERE rowid = ? AND (%1 IS NULL OR trim(%1) = '')")
                                .arg(column),
                            {value, fill.rowid}, nullptr, false))
                return result;
            if (cut)
                cutFields << QString::fromUtf8(def->caption ? def->caption : f.field);
        }
        // Comparing the change count before and after shows whether any update touched this
        // friend. A fill whose fields were all already set is not counted.
        if (db.changeCount() != before)
            ++result.filled;
        noteCut(fill.card, cutFields);
    }
    result.stored = transaction.commit();
    // A failed commit zeroes the counts, so the caller sees that nothing was added, filled or
    // shortened.
    if (!result.stored) {
        result.added = result.filled = result.shortened = 0;
        result.shortenedWhere.clear();
    }
    return result;
}
