#include "FriendBook.h"

#include "Database.h"
#include "RecordSet.h"
#include "Schema.h"

#include <QDate>
#include <vector>

namespace {

// Fields in stored order after No, with the card's text for each.
struct FieldOfCard {
    const char* field;
    QString FriendCard::*text;
};

const std::vector<FieldOfCard>& cardFields()
{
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
    for (bool more = rs.moveFirst() && rs.hasCurrent(); more && !rs.eof(); more = rs.moveNext()) {
        FriendCard card;
        for (const FieldOfCard& f : cardFields())
            card.*f.text = textOf(rs.value(QString::fromLatin1(f.field)));
        cards << card;
    }
    return cards;
}

FriendBook::AppendResult FriendBook::append(Database& db, const QList<FriendCard>& cards)
{
    AppendResult result;
    const TableDef* table = findTableDef(u"Friend");
    if (!table)
        return result;
    QString columns = QStringLiteral("No");
    QString marks = QStringLiteral("?");
    for (const FieldOfCard& f : cardFields()) {
        columns += QStringLiteral(", ") + QString::fromLatin1(f.field);
        marks += QStringLiteral(", ?");
    }
    const QString insert = QStringLiteral("INSERT INTO Friend (%1) VALUES (%2)").arg(columns, marks);

    Database::Transaction transaction(db);
    qint64 number = db.scalar(QStringLiteral("SELECT count(*) FROM Friend"), {}, false).toLongLong();
    for (const FriendCard& card : cards) {
        QVariantList values{++number};
        bool cut = false;
        for (const FieldOfCard& f : cardFields()) {
            QString text = card.*f.text;
            const FieldDef* def = findFieldDef(*table, QString::fromLatin1(f.field));
            if (def && def->type == FieldType::Date) {
                const QDate day = QDate::fromString(text, QStringLiteral("yyyy-MM-dd"));
                values << (day.isValid() ? QVariant(day) : QVariant());
                continue;
            }
            if (def && def->width > 0 && text.size() > def->width) {
                text.truncate(def->width);
                cut = true;
            }
            values << (text.isEmpty() ? QVariant() : QVariant(text));
        }
        if (!db.execute(insert, values, nullptr, false))
            return result;
        ++result.added;
        result.shortened += cut ? 1 : 0;
    }
    result.stored = transaction.commit();
    if (!result.stored)
        result.added = result.shortened = 0;
    return result;
}
