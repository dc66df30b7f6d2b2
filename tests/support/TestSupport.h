#pragma once

#include "Clock.h"
#include "Database.h"
#include "Messages.h"
#include "Platform.h"

#include <QList>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariantList>
#include <QWidget>
#include <memory>

class QAbstractItemView;
class QComboBox;

// A fresh database file in a temporary folder, made the process-wide connection.
class TempDatabase {
public:
    TempDatabase();
    ~TempDatabase();
    Database& db() { return *m_db; }
    QString folder() const { return m_dir.path(); }
    QString path() const { return m_path; }
    // Closes the file and opens it again, as the next start of the program would.
    void reopen();
    // Runs plain SQLite statements (fixtures).
    void exec(const QString& sql, const QVariantList& params = {});
    QVariant scalar(const QString& sql);
    // The rows of a query as text, cells joined with "|".
    QStringList rows(const QString& sql);

private:
    QTemporaryDir m_dir;
    QString m_path;
    std::unique_ptr<Database> m_db;
};

// Records every message box and answers from a script. A box with no answer left is recorded
// as unexpected and answered No (or OK): tests check unexpected() at the end.
class ScriptedMessages : public MessageService {
public:
    ScriptedMessages();
    ~ScriptedMessages() override;

    struct Shown {
        MessageRequest request;
        bool input = false;
    };

    // Answers queued in order: Yes/No/Ok for boxes, text for input dialogs.
    void answer(MsgAnswer a) { m_answers << QVariant::fromValue(int(a)); }
    void answerInput(const QString& text) { m_answers << QVariant(text); }
    // Calls this before the answer is given (to look at the window as the box is up).
    void onShow(std::function<void(const MessageRequest&)> hook) { m_hook = std::move(hook); }

    MsgAnswer show(const MessageRequest& request) override;
    QString input(const QString& prompt, const QString& title, const QString& defaultText) override;

    const QList<Shown>& shown() const { return m_shown; }
    QStringList texts() const;
    int unexpected() const { return m_unexpected; }
    int pendingAnswers() const { return int(m_answers.size()); }
    void clear();

private:
    QVariantList m_answers;
    QList<Shown> m_shown;
    int m_unexpected = 0;
    std::function<void(const MessageRequest&)> m_hook;
};

class FixedClock : public Clock {
public:
    explicit FixedClock(QDateTime at = QDateTime(QDate(2003, 1, 5), QTime(9, 30)));
    ~FixedClock() override;
    QDateTime now() const override { return m_at; }
    void set(QDateTime at) { m_at = at; }

private:
    QDateTime m_at;
};

class FakePlatform : public Platform {
public:
    FakePlatform();
    ~FakePlatform() override;

    bool startDetached(const QString& program, const QStringList& arguments = {}) override;
    bool fileExists(const QString& path) const override;
    bool hasPrinter() const override { return printer; }
    bool showPrinterSetup(QWidget*) override;
    // Prints into the PDF file printTo; cancels when it is empty.
    bool choosePrinter(QPrinter& printer, QWidget*) override;
    QString saveFileName(QWidget*, const QString& title, const QString& suggested, const QString& filter) override;
    QString openFileName(QWidget*, const QString& title, const QString& filter, const QString& start) override;
    QString existingFolder(QWidget*, const QString& title, const QString& start) override;
    QString logonName() const override { return userName; }
    QString systemInfoProgram() const override { return sysInfo; }
    bool canWrite(const QString& path) const override { return !readOnlyFiles.contains(path); }

    QStringList started;       // programs started
    QStringList existingFiles; // paths fileExists() says yes to
    QStringList readOnlyFiles; // paths canWrite() says no to
    bool startSucceeds = true;
    bool printer = false;
    int printerDialogs = 0;
    int printDialogs = 0;
    QString printTo;            // the file choosePrinter() prints into
    QString saveAnswer;         // what saveFileName() answers (empty: cancelled)
    QStringList saveRequests;   // the suggested names saveFileName() was asked with
    QString openAnswer;         // what openFileName() answers (empty: cancelled)
    QStringList openRequests;   // the titles openFileName() was asked with
    QStringList openStarts;     // where openFileName() was asked to start
    QString folderAnswer;       // what existingFolder() answers (empty: cancelled)
    QStringList folderRequests; // the titles existingFolder() was asked with
    QString userName = QStringLiteral("tester");
    QString sysInfo;
};

// Whether a one-line box is wide enough to show `text` whole, with its frame.
bool showsWhole(QWidget* box, const QString& text);

// The permission bits of a file (0600: the user alone reads and writes it); -1 when it is missing.
int unixMode(const QString& path);

// A window's control by name; a missing control ends the test at once with its name.
template <typename T = QWidget> T* childOf(QWidget* window, const QString& name)
{
    T* control = window->findChild<T*>(name);
    if (!control)
        qFatal("no control %s", qPrintable(name));
    return control;
}

// Types text into a box as a user does: plain keys for ASCII characters; the others arrive as an
// input-method commit where the box takes one (that is how Chinese text comes), else as key
// presses carrying the character, so that key filters see them.
void typeText(QWidget* widget, const QString& text);

// Shows a window and makes it the active one, so that focus moves like on a desktop.
bool showActive(QWidget* window);

// Each name with what the window shows for it: "name=caption" for a button, "name=text>buddy"
// for a label (">buddy" only where it has one), "name=(none)" where the window has neither.
QStringList captionsOf(QWidget* window, const QStringList& names);

// "text" + "buddy name" of every label of a window that has a buddy, in the window's order.
QStringList labelsWithBuddies(const QWidget* window);

// The column headers a grid shows, in order.
QStringList headersOf(const QAbstractItemView* grid);

// The items a drop-down list offers, in order.
QStringList itemsOf(const QComboBox* list);

// Double-clicks a grid's cell as a user does (by default the row's second column).
void doubleClickCell(QAbstractItemView* grid, int row, int column = 1);

// Makes a database file at path with 2000 diary rows and scribbles 16 KiB of 0xA5 over the
// middle of it, header kept: the file still looks like ours, its pages in the middle do not read.
// False when the file could not be written.
bool makeDamagedFile(const QString& path);

// Checks a message box's whole look in one line.
#define QB_COMPARE_BOX(shownEntry, expText, expTitle, expButtons, expIcon)                                             \
    do {                                                                                                               \
        const MessageRequest& r_ = (shownEntry).request;                                                               \
        QCOMPARE(r_.text, QString(expText));                                                                           \
        QCOMPARE(r_.title, QString(expTitle));                                                                         \
        QCOMPARE(int(r_.buttons), int(expButtons));                                                                    \
        QCOMPARE(int(r_.icon), int(expIcon));                                                                          \
    } while (false)
