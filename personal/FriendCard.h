#pragma once

#include <QString>

// One address-book entry as it travels to and from other programs: every field of a friend but
// the sequence number, which the book gives on the way in. Texts as stored; the birthday as
// yyyy-mm-dd or empty.
struct FriendCard {
    QString name;
    QString sex; // 男 or 女
    QString birthday;
    QString nation;
    QString unit;
    QString homeAddr;
    QString postCode;
    QString homeTele;
    QString pager;
    QString mobile;
    QString id;
    QString relation;
    QString other;
    QString email;
    QString http; // the instant-messenger (QQ) number
    QString fax;
    QString title;
    QString officeTele;
    QString compAddr;
    QString comAddr; // 单位地址 or 住址: which address letters go to
    QString queCode; // the name in pinyin

    bool operator==(const FriendCard&) const = default;
};
