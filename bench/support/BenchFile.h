#pragma once

#include "Database.h"

#include <QTemporaryDir>
#include <memory>

// A fresh Quillbox.mdb in a temporary folder, the current database while this object lives.
class BenchFile {
public:
    BenchFile();
    ~BenchFile();
    BenchFile(const BenchFile&) = delete;
    BenchFile& operator=(const BenchFile&) = delete;

    // False when the file could not be created; db() is then null.
    bool isOpen() const { return m_db != nullptr; }
    Database& db() const { return *m_db; }
    QString folder() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
    std::unique_ptr<Database> m_db;
};
