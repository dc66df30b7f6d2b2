#pragma once

#include <QString>

class DataControl;
class QWidget;

// Routines shared by the log-in and the password change.

// Scrambles a password the way it is kept in table Unknown: the character at position i (from 1)
// becomes the character whose code is its own code plus i, so "abc" becomes "bdf". Codes are
// Unicode code points; a result that would fall among the surrogates or past the last code point
// is moved on to a real character, so that every scrambled text survives the database file.
QString ScramblePassword(const QString& text);

// Removes the blanks (spaces) at both ends, and nothing else.
QString trimBlanks(const QString& text);

// The outcome of reading the stored password.
enum class PasswordRead {
    Ok,
    Empty,      // table Unknown has no row
    Unreadable, // the table or its field txt cannot be read
};

// The dialog's data control on table Unknown, named Adodc and never shown.
DataControl* passwordTableControl(QWidget* parent);

// Re-reads table Unknown through the data control, stands on its first row and returns field txt
// of that row with the blanks at both ends removed.
PasswordRead readStoredPassword(DataControl& adodc, QString* stored);
