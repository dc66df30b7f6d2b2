/*
 * Runs the window-less verbs. run parses the arguments and makes absolute paths before it enters
 * the working folder. It then opens the data file, makes it the current database for the rest of
 * the call, and checks the log-in. After that it either prints the day or imports each bill file.
 * Every line in and out passes through the Terminal's callbacks; systemTerminal binds them to
 * standard output and error, standard input and /dev/tty.
 */
#include "CommandLine.h"

#include "AppPaths.h"
#include "BillFile.h"
#include "BillStore.h"
#include "ChineseDate.h"
#include "CurrencyValue.h"
#include "Database.h"
#include "DateText.h"
#include "Messages.h"
#include "TodayReminders.h"
#include "UseModule.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QMap>
#include <QScopeGuard>
#include <cstdio>
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

namespace {

QString tr(const char* text)
{
    return QCoreApplication::translate("CommandLine", text);
}

constexpr UiText kUsage{"CommandLine",
                        QT_TRANSLATE_NOOP("CommandLine", "用法: quillbox import [--password-stdin] 账单文件...\n"
                                                         "      quillbox today [--date 年-月-日] [--password-stdin]")};

// The log-in: true when no password is set, or the one given scrambles to the stored one.
bool logIn(Database& db, const CommandLine::Terminal& terminal, bool fromStdin)
{
    // The stored password is the txt of the first row of Unknown. A null result means that no
    // value came back, and this is treated as an error, not as "no password".
    const QVariant stored = db.scalar(QStringLiteral("SELECT txt FROM Unknown ORDER BY rowid LIMIT 1"), {}, false);
    if (stored.isNull()) {
        terminal.err(tr("无法读取数据文件中的登录口令."));
        return false;
    }
    // An empty stored value, after trimming blanks, means no password is set, so the log-in passes
    // without asking.
    const QString scrambled = trimBlanks(stored.toString());
    if (scrambled.isEmpty())
        return true;
    // With --password-stdin the first line of standard input is the password; otherwise it is
    // asked on the terminal. Either one gives nullopt when there is no input to read.
    const std::optional<QString> typed =
        fromStdin ? terminal.readLine() : terminal.askPassword(tr("云笺百事的登录口令: "));
    if (!typed) {
        terminal.err(tr("需要登录口令:请在终端中运行,或用 --password-stdin 从标准输入给出口令."));
        return false;
    }
    // Only scrambled forms are compared: the typed text is scrambled and checked against the
    // stored scrambled text.
    if (ScramblePassword(*typed) != scrambled) {
        terminal.err(tr("口令错误."));
        return false;
    }
    return true;
}

// One bill file into the ledger; false when it could not be read or stored.
bool importFile(Database& db, const QString& path, const CommandLine::Terminal& terminal)
{
    const QString name = QFileInfo(path).fileName();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        terminal.err(tr("%1:文件未能读取.").arg(name));
        return false;
    }
    const BillFile::Result bill = BillFile::read(file.readAll());
    if (bill.format == BillFile::Format::Unknown) {
        terminal.err(tr("%1:不是能够导入的账单文件.能够导入的有:%2.").arg(name, BillFile::knownFormats()));
        return false;
    }
    BillStore store(db);
    // prepare gives each entry a status; store writes them, reports ok and the number added. The
    // counts below come from those statuses.
    const QList<BillStore::Entry> entries = store.prepare(bill);
    const BillStore::Stored stored = store.store(bill.format, entries);
    if (!stored.ok) {
        terminal.err(tr("%1:未能存入数据文件,当天费用没有改动.").arg(name));
        return false;
    }
    // Only New entries add to the income and expense totals. Entries with any other status are
    // just counted by kind.
    int incomes = 0, expenses = 0, imported = 0, repeated = 0, maybe = 0;
    qint64 income = 0, expense = 0;
    for (const BillStore::Entry& entry : entries) {
        switch (entry.status) {
        case BillStore::Status::New:
            if (entry.row.income) {
                ++incomes;
                income += entry.row.units;
            } else {
                ++expenses;
                expense += entry.row.units;
            }
            break;
        case BillStore::Status::Imported:
            ++imported;
            break;
        case BillStore::Status::RepeatedInFile:
            ++repeated;
            break;
        case BillStore::Status::MaybeImported:
            ++maybe;
            break;
        }
    }
    // The import count is stored.added, as the store reported it, and not the sum of incomes and
    // expenses worked out above.
    terminal.out(tr("%1(%2账单):导入%3笔  收入%4笔 %5元  支出%6笔 %7元")
                     .arg(name, BillFile::sourceName(bill.format))
                     .arg(stored.added)
                     .arg(incomes)
                     .arg(yuanText(income))
                     .arg(expenses)
                     .arg(yuanText(expense)));
    if (!bill.summary.isEmpty())
        terminal.out(tr("  账单自带的统计:%1").arg(bill.summary.join(QStringLiteral("  "))));
    // A QMap lists the skip reasons sorted by their text, each with how many rows had it.
    QMap<QString, int> reasons;
    for (const BillFile::Skipped& skipped : bill.skipped)
        ++reasons[skipped.reason];
    for (auto it = reasons.cbegin(); it != reasons.cend(); ++it)
        terminal.out(tr("  未导入:%1 %2笔").arg(it.key()).arg(it.value()));
    if (imported > 0)
        terminal.out(tr("  已经导入过:%1笔").arg(imported));
    if (repeated > 0)
        terminal.out(tr("  文件中重复:%1笔").arg(repeated));
    if (maybe > 0)
        terminal.out(tr("  可能已从其他账单导入,未导入(可在程序的导入账单窗口中勾选):%1笔").arg(maybe));
    return true;
}

void writeLine(FILE* stream, const QString& line)
{
    // Each line is written as UTF-8 with its newline and flushed at once, so lines show up even
    // when the stream goes to a pipe.
    const QByteArray bytes = (line + u'\n').toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
    std::fflush(stream);
}

} // namespace

// The day in words with its lunar date, solar term and festival, and what it brings to mind.
void printToday(Database& db, const QDate& day, const CommandLine::Terminal& terminal)
{
    // The Chinese locale makes "dddd" give the Chinese weekday name.
    QString line = QLocale(QLocale::Chinese, QLocale::China)
                       .toString(day, QCoreApplication::translate("CommandLine", "yyyy年M月d日 dddd")) +
                   QCoreApplication::translate("CommandLine", "  农历") +
                   ChineseDate::lunarText(ChineseDate::lunarOf(day));
    // A solar term or festival is appended unless it is empty or the line already ends with it, so
    // the same name is not written twice.
    for (const QString& more : {ChineseDate::solarTermOf(day), ChineseDate::festivalOf(day)})
        if (!more.isEmpty() && !line.endsWith(more))
            line += QStringLiteral("  ") + more;
    terminal.out(line);
    const QList<TodayReminders::Reminder> reminders = TodayReminders::of(db, day);
    if (reminders.isEmpty())
        terminal.out(tr("今日没有提醒."));
    for (const TodayReminders::Reminder& reminder : reminders)
        terminal.out(QStringLiteral("  ") + reminder.text);
}

bool CommandLine::isCommand(const QStringList& arguments)
{
    return !arguments.isEmpty() &&
           (arguments.first() == QLatin1String("import") || arguments.first() == QLatin1String("today"));
}

int CommandLine::run(const QStringList& arguments, const Terminal& terminal)
{
    // run expects isCommand to have been true, so the first argument is a verb.
    const bool today = arguments.first() == QLatin1String("today");
    bool fromStdin = false;
    QStringList files;
    QDate day = QDate::currentDate();
    const QStringList rest = arguments.mid(1);
    for (qsizetype i = 0; i < rest.size(); ++i) {
        const QString& argument = rest.at(i);
        if (argument == QLatin1String("--password-stdin")) {
            fromStdin = true;
        } else if (today && argument == QLatin1String("--date") && i + 1 < rest.size()) {
            const auto given = parseDateText(rest.at(++i));
            if (!given) {
                terminal.err(tr("“%1”不是正确的日期,请以'年-月-日'的格式输入,形如:2003-01-05.").arg(rest.at(i)));
                return 2;
            }
            day = *given;
        } else if (argument.startsWith(QLatin1String("--"))) {
            terminal.err(tr("不认识的选项 %1.").arg(argument));
            terminal.err(kUsage);
            return 2;
        } else
            files << argument;
    }
    // import needs at least one file and today takes none. For example, "today a.csv" has files
    // and today both true, so the usage is shown and 2 is returned.
    if (files.isEmpty() != today) {
        terminal.err(kUsage);
        return 2;
    }
    // The files are named from where the command was given; the data file is the program's.
    QStringList paths;
    for (const QString& file : files)
        paths << QFileInfo(file).absoluteFilePath();
    // This changes the current folder, which is why the file names were made absolute above.
    AppPaths::enterWorkingFolder();
    if (!QFileInfo::exists(AppPaths::kDatabaseFile)) {
        terminal.err(
            tr("找不到数据文件 %1,请先启动一次云笺百事.").arg(QFileInfo(AppPaths::kDatabaseFile).absoluteFilePath()));
        return 1;
    }
    Database::OpenError error = Database::OpenError::None;
    auto db = Database::open(AppPaths::kDatabaseFile, &error);
    if (!db) {
        terminal.err(error == Database::OpenError::Locked ? tr("数据文件正被运行中的云笺百事使用,请先关闭它.")
                                                          : tr("数据文件无法打开."));
        return 1;
    }
    // The scope guard clears the current database on every return from here on, including a failed
    // log-in.
    Database::setCurrent(db.get());
    const auto closeFile = qScopeGuard([] { Database::setCurrent(nullptr); });
    if (!logIn(*db, terminal, fromStdin))
        return 1;
    if (today) {
        printToday(*db, day, terminal);
        return 0;
    }
    bool all = true;
    // importFile comes first in the && so that every file is tried even after one has failed.
    for (const QString& path : paths)
        all = importFile(*db, path, terminal) && all;
    return all ? 0 : 1;
}

CommandLine::Terminal CommandLine::systemTerminal()
{
    Terminal terminal;
    terminal.out = [](const QString& line) { writeLine(stdout, line); };
    terminal.err = [](const QString& line) { writeLine(stderr, line); };
    // Opens standard input anew on each call. An empty read at end of input means no line; a
    // trailing CR or LF is stripped.
    terminal.readLine = []() -> std::optional<QString> {
        QFile in;
        if (!in.open(stdin, QIODevice::ReadOnly))
            return std::nullopt;
        QByteArray line = in.readLine();
        if (line.isEmpty() && in.atEnd())
            return std::nullopt;
        while (line.endsWith('\n') || line.endsWith('\r'))
            line.chop(1);
        return QString::fromUtf8(line);
    };
    terminal.askPassword = [](const QString& prompt) -> std::optional<QString> {
        // Reading /dev/tty lets the prompt reach the person even when standard input and output
        // are redirected. When it cannot be opened, nullopt is returned.
        const int tty = ::open("/dev/tty", O_RDWR | O_NOCTTY);
        if (tty < 0)
            return std::nullopt;
        const QByteArray shown = prompt.toUtf8();
        [[maybe_unused]] const ssize_t written = ::write(tty, shown.constData(), size_t(shown.size()));
        termios before{};
        // Echo is turned off only when the current settings could be read, so they can be put
        // back. TCSAFLUSH also drops input that was typed before the prompt.
        const bool quiet = ::tcgetattr(tty, &before) == 0;
        if (quiet) {
            termios hidden = before;
            hidden.c_lflag &= ~tcflag_t(ECHO);
            ::tcsetattr(tty, TCSAFLUSH, &hidden);
        }
        QByteArray line;
        char c = 0;
        // Reads one byte at a time up to a newline. End of input ends the loop too, and whatever
        // was read is still returned, possibly empty.
        while (::read(tty, &c, 1) == 1 && c != '\n')
            line += c;
        if (quiet)
            ::tcsetattr(tty, TCSAFLUSH, &before);
        [[maybe_unused]] const ssize_t newline = ::write(tty, "\n", 1);
        ::close(tty);
        if (line.endsWith('\r'))
            line.chop(1);
        return QString::fromUtf8(line);
    };
    return terminal;
}
