#pragma once

#include "FriendCard.h"

#include <QList>
#include <QStringList>

class Database;

// The table Friend as a whole, for moving the address book to and from other programs.
class FriendBook {
public:
    struct AppendResult {
        bool stored = false; // false: the file refused, and nothing was added
        int added = 0;
        int filled = 0;    // stored friends whose empty fields were filled from a card
        int shortened = 0; // cards with a text longer than its field takes, cut to fit
        // Which card lost what: "张三(住址)".
        QStringList shortenedWhere;
    };

    // A stored friend and a card of the same person.
    struct Fill {
        qint64 rowid = 0;
        FriendCard card;
    };

    // Every entry in stored order.
    static QList<FriendCard> all(Database& db);
    // For each card, the stored friend that is the same person (the same name, and a telephone
    // number or e-mail address in common), as its rowid; 0 for none.
    static QList<qint64> sameAs(Database& db, const QList<FriendCard>& cards);
    // Appends the cards behind the stored rows, each with the next sequence number, and fills the
    // empty fields of the friends in `fills` from their cards; all or none. Other stored rows do
    // not change. A telephone number too long for its field first loses its separators; any
    // other text is cut to fit, without blanks left at its end.
    static AppendResult append(Database& db, const QList<FriendCard>& cards, const QList<Fill>& fills = {});
};
