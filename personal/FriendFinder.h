#pragma once

#include <QList>
#include <QString>

class RecordSet;

// What 查找 in the friends window finds: the rows whose name holds the text, whose pinyin holds
// it (blanks and case aside), whose pinyin initials start with it (zs for 张三), whose telephone
// numbers hold it as a run of digits, or whose e-mail address holds it.
class FriendFinder {
public:
    // The matching rows of a record set on Friend, as 0-based positions in its order.
    static QList<int> find(RecordSet& friends, const QString& text);
    // Whether one friend matches.
    static bool matches(const QString& text, const QString& name, const QString& pinyin, const QStringList& telephones,
                        const QString& email);
};
