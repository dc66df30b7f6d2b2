#pragma once

#include <QLoggingCategory>
#include <QString>

#include <exception>

// The engine's own account of a failure goes here, never onto the screen. Off by default;
// QT_LOGGING_RULES="quillbox.db.warning=true" shows it.
Q_DECLARE_LOGGING_CATEGORY(lcDb)

// Why the file refused what it was asked, in terms a window chooses its message by.
struct DbFailure {
    enum class Kind {
        None,
        Duplicate, // a value a unique field already holds in another row
        Required,  // a field that may be neither empty nor null
        WrongType, // a value that does not convert to the field's type
        TooLong,   // a value longer than the file takes
        ReadOnly,  // the file may not be written
        DiskFull,
        Io,    // the file could not be read or written
        Other, // anything else: a statement the file does not understand, no current row
    };
    Kind kind = Kind::None;
    QString column; // the field concerned, where the engine names one
    QString detail; // the engine's own words, for the log

    // From an exception the engine layer caught: SQLite's extended result code and message.
    static DbFailure from(const std::exception& e);
    static DbFailure other(const QString& detail) { return {Kind::Other, {}, detail}; }
};
