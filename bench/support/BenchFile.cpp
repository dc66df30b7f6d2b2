/*
 * Opens Quillbox.mdb in the temporary folder and makes it the current database.
 */
#include "BenchFile.h"

BenchFile::BenchFile() : m_db(Database::open(m_dir.filePath(QStringLiteral("Quillbox.mdb"))))
{
    Database::setCurrent(m_db.get());
}

BenchFile::~BenchFile()
{
    Database::setCurrent(nullptr);
}
