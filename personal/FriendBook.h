#pragma once

#include "FriendCard.h"

#include <QList>

class Database;

// The table Friend as a whole, for moving the address book to and from other programs.
class FriendBook {
public:
    struct AppendResult {
        bool stored = false; // false: the file refused, and nothing was added
        int added = 0;
        int shortened = 0; // cards with a text longer than its field takes, cut to fit
    };

    // Every entry in stored order.
    static QList<FriendCard> all(Database& db);
    // Appends the cards behind the stored rows, each with the next sequence number, all or none.
    // The rows already stored do not change.
    static AppendResult append(Database& db, const QList<FriendCard>& cards);
};
