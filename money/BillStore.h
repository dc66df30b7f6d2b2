#pragma once

#include "BillFile.h"

#include <QList>
#include <QString>

class Database;

// Takes the rows of a bill into the ledger: each transaction once. A source's transaction
// numbers are kept in the file, so a file imported twice, or two exports of overlapping periods,
// add nothing the second time. A transaction that another source has brought in already (the
// card payment of a WeChat payment) is found by its day, amount, direction and counterparty and
// offered unticked, for the user to decide.
class BillStore {
public:
    // What the ledger's item text may hold.
    static constexpr int kItemLength = 50;

    enum class Status {
        New,
        Imported,       // this source's transaction is in the ledger already
        RepeatedInFile, // the file holds the transaction twice
        MaybeImported,  // another source brought in a transaction like it
    };

    struct Entry {
        BillFile::Row row;
        QString item;
        QString cls;
        Status status = Status::New;
        QString note; // why an entry is not ticked
        bool take = true;
    };

    explicit BillStore(Database& db) : m_db(db) {}

    // The entries of a file, each with its item text, its class, and whether it is new.
    QList<Entry> prepare(const BillFile::Result& file) const;

    struct Stored {
        bool ok = false;
        int added = 0;
    };
    // Stores the ticked entries of a new status (and those ticked MaybeImported) in one unit of
    // work: all or nothing.
    Stored store(BillFile::Format format, const QList<Entry>& entries);

private:
    Database& m_db;
};
