#pragma once

#include <QList>
#include <QString>
#include <functional>

class Database;
struct Timing;

// Peak resident memory of this program so far, in MB.
double peakMb();
// Private memory of this program now (written and read-only pages of its own), in MB.
double privateMb();
// Processor time used by this program so far, in ms.
double cpuMs();
// Lets the windows lay out and paint what the last step asked for.
void settle();
// Draws on the offscreen platform unless the caller chose one.
void preferOffscreen();
// The whole number in argv[index], or `fallback` when there is none.
int intArg(int argc, char* argv[], int index, int fallback);
// The whole numbers after the program's name, or `fallback` when there are none.
QList<int> intArgs(int argc, char* argv[], const QList<int>& fallback);

// The run of five with the least clock time; `run` measures one and puts back what it changed.
Timing bestOfFive(const std::function<Timing()>& run);
// "<what>: open … ms, best of five (…x its time at 10,000 rows)".
void reportOpen(const QString& what, const Timing& best, const Timing& atTenThousand);

// One aligned line: what was done, clock and processor time, peak memory, and a note.
void report(const QString& what, const Timing& t, const QString& note = {});

// Fills `rows` rows into `table` with one statement: `values` is the SELECT list of row n
// (counting from 1) for the `columns`.
// Rows numbered n = from, from + 1, …, the values written in terms of n.
void fillRows(Database& db, const QString& table, int rows, const QString& columns, const QString& values,
              int from = 1);
// A ledger of about twelve entries a day since 1990, income and expense, several classes.
void fillLedger(Database& db, int rows, int from = 1);
