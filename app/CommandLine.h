#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

// The verbs the program runs without a window: `quillbox import FILE...` takes bills into the
// ledger through the same reading and storing as the window's 导入账单; `quillbox today
// [--date YYYY-MM-DD]` writes the day with its lunar date, solar term and festival, and its
// reminders. The log-in password is
// asked on the terminal (or read from standard input with --password-stdin); the summary goes to
// standard output; the exit code is 0 only when every file went in.
namespace CommandLine {

// How a verb talks to the person or script that started it. Tests put their own in.
struct Terminal {
    std::function<void(const QString&)> out;                           // a line of the summary
    std::function<void(const QString&)> err;                           // a line of what failed
    std::function<std::optional<QString>()> readLine;                  // a line of standard input
    std::function<std::optional<QString>(const QString&)> askPassword; // typed on the terminal, not shown
};

// Whether the arguments (without the program's name) start with a verb.
bool isCommand(const QStringList& arguments);
// Runs the verb on the data file in the working folder; returns the exit code.
int run(const QStringList& arguments, const Terminal& terminal);
// The process's own terminal: standard output and error, standard input, and /dev/tty.
Terminal systemTerminal();

} // namespace CommandLine
