#pragma once

#include <QList>
#include <QString>
#include <functional>

class Database;

// 全局搜索 over every table a person writes: the diary, the ledger's items, the loans, friends, web
// sites, telephone numbers, organisations, possessions, other information and the reference
// tables. It finds Chinese text from one character on, the full pinyin and the initials of
// names, digits inside telephone numbers, and Latin words whatever their case.
//
// The index lives in the file (an FTS5 table). Triggers record every row written, in the same
// unit of work as the write; the rows recorded are indexed before each search, so the index is
// never read out of date. A file without an index, or whose triggers another program took away,
// has it built whole.
class GlobalSearch {
public:
    struct Hit {
        QString table; // Friend
        qint64 rowid = 0;
        QString window;  // the window kind that keeps the table: frmFriend
        QString caption; // the window's title as the results group it: 通讯录
        QString text;    // what the row holds, to show
    };
    using Progress = std::function<void(int percent)>;

    // Whether the whole index is to be built (a new index, or one put back after a repair).
    static bool needsBuild(Database& db);
    // Builds the whole index; all or nothing.
    static bool build(Database& db, const Progress& progress = {});
    // Indexes the rows written since the index was last brought up to date (builds it whole when
    // it is to be built).
    static bool catchUp(Database& db);
    // The rows that hold the text, best first, at most `limit`.
    static QList<Hit> search(Database& db, const QString& text, int limit = 200);

    // The words a text is indexed by: each Han character, each Latin word and number; with the
    // pinyin and initials of a name; with every ending of a telephone number's digits.
    static QString indexText(const QString& text, bool name = false, bool telephone = false);
    // The FTS5 query for what the user typed; empty when there is nothing to look for.
    static QString matchQuery(const QString& typed);
};
