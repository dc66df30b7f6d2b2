#pragma once

#include "FriendCard.h"

#include <QByteArray>
#include <QList>
#include <QStringList>

// The address book in vCard form, the way phones and other address books exchange it.
//
// write() gives vCard 3.0 in UTF-8 with CRLF line ends and lines folded at 75 bytes. The name goes
// into N (surname, given name) and FN, the pinyin into SORT-STRING, the telephones into TEL with
// their types, both addresses into ADR (the mailing address marked PREF, with the post code), and
// the fields vCard has no place for into X- properties, so that a file read back gives the same
// entries.
//
// read() takes vCard 2.1 and 3.0 as phones write them: folded lines, quoted-printable and base64
// values, character sets other than UTF-8 (GBK, GB18030, Big5), property groups, bare type
// parameters. A card that cannot be read (no END, a line that is no property, no name at all) is
// counted and left out; the cards around it are still read.
class VCard {
public:
    struct ReadResult {
        QList<FriendCard> cards;
        int unreadable = 0;
        // Cards read whole but with something left behind: a second number of a kind already
        // taken, a birthday without a year.
        int partial = 0;
        // Cards with characters that could not be read (bytes no character of the card's
        // character set, control characters): they are left out of the text.
        int damaged = 0;
        // The names of cards whose birthday is no day that exists (2003-02-30): left out.
        QStringList badBirthdays;
    };

    // A telephone number as a box takes it, kept as written where the box's characters allow:
    // "+86 10 6234 5678" -> "010-6234-5678", "tel:+1-418-656-9254;ext=102" ->
    // "001-418-656-9254,102" (an extension after a comma).
    static QString telephoneForBox(QString text);

    static QByteArray write(const QList<FriendCard>& cards);
    static ReadResult read(const QByteArray& data);
};
