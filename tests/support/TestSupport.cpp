/*
 * Test doubles and widget helpers shared by the program's tests. TempDatabase opens a new database
 * file in a temporary folder and makes it the current connection. ScriptedMessages, FixedClock and
 * FakePlatform install themselves as the message, clock and platform services when built and set
 * the service to null when destroyed, so a test builds them in init and drops them in cleanup.
 * ScriptedMessages answers boxes from a queue and counts the ones it had no answer for.
 * FakePlatform records requests in public lists and answers from public fields the test sets
 * beforehand.
 */
#include "TestSupport.h"

#include "WindowHost.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QStyle>
#include <QTest>
#include <SQLiteCpp/SQLiteCpp.h>
#include <sys/stat.h>

// The temporary folder exists before this body runs, since m_dir is declared first; a failed open
// ends the whole run with the error's number.
TempDatabase::TempDatabase()
{
    m_path = m_dir.filePath(QStringLiteral("Quillbox.mdb"));
    Database::OpenError error;
    m_db = Database::open(m_path, &error);
    if (!m_db)
        qFatal("cannot create the test database (%d)", int(error));
    Database::setCurrent(m_db.get());
    WindowHost::instance().setBlockingModal(false);
}

// Windows are unloaded while their database is still current; the members then go in reverse
// order, so the connection closes before the folder and its file are removed.
TempDatabase::~TempDatabase()
{
    WindowHost::instance().unloadAll();
    Database::setCurrent(nullptr);
}

void TempDatabase::reopen()
{
    // The current pointer is cleared before the old connection is destroyed, so it never points at
    // a deleted Database, and the file is closed before it is opened a second time.
    Database::setCurrent(nullptr);
    m_db.reset();
    Database::OpenError error;
    m_db = Database::open(m_path, &error);
    if (!m_db)
        qFatal("cannot open the test database again (%d)", int(error));
    Database::setCurrent(m_db.get());
}

// Any failure ends the run with the statement and its error, so a broken fixture cannot pass
// unnoticed.
void TempDatabase::exec(const QString& sql, const QVariantList& params)
{
    QString error;
    if (!m_db->execute(sql, params, &error, false))
        qFatal("fixture statement failed: %s (%s)", qPrintable(sql), qPrintable(error));
}

QVariant TempDatabase::scalar(const QString& sql)
{
    return m_db->scalar(sql, {}, false);
}

// Reads through the raw SQLite connection, one string per row; a NULL cell becomes the word NULL
// to tell it from an empty string: a row (7, NULL, 'x') gives "7|NULL|x".
QStringList TempDatabase::rows(const QString& sql)
{
    QStringList result;
    SQLite::Statement query(m_db->connection(), sql.toStdString());
    while (query.executeStep()) {
        QStringList cells;
        for (int i = 0; i < query.getColumnCount(); ++i)
            cells << (query.getColumn(i).isNull() ? QStringLiteral("NULL")
                                                  : QString::fromStdString(query.getColumn(i).getString()));
        result << cells.join(u'|');
    }
    return result;
}

ScriptedMessages::ScriptedMessages()
{
    setMessageService(this);
}

ScriptedMessages::~ScriptedMessages()
{
    setMessageService(nullptr);
}

// The request is recorded and passed to the hook before an answer is picked. An empty queue, or
// one whose front is text for an input dialog, answers an OK-only box Ok without counting it; any
// other box counts as unexpected. An OK box takes a queued answer only if it is Ok, so with [Yes]
// queued it returns Ok and leaves Yes for the next question; other boxes take the front answer
// whatever it is.
MsgAnswer ScriptedMessages::show(const MessageRequest& request)
{
    m_shown.append({request, false});
    if (m_hook)
        m_hook(request);
    if (m_answers.isEmpty() || m_answers.first().typeId() != QMetaType::Int) {
        if (request.buttons == MsgButtons::Ok)
            return MsgAnswer::Ok;
        ++m_unexpected;
        qWarning("unexpected question: %s", qPrintable(request.text));
        // Unanswered, a three-way question keeps what was typed.
        return request.buttons == MsgButtons::YesNoCancel ? MsgAnswer::Cancel : MsgAnswer::No;
    }
    if (request.buttons == MsgButtons::Ok) {
        // OK boxes take an Ok answer only when one was queued for them.
        if (MsgAnswer(m_answers.first().toInt()) == MsgAnswer::Ok)
            m_answers.removeFirst();
        return MsgAnswer::Ok;
    }
    return MsgAnswer(m_answers.takeFirst().toInt());
}

// Recorded as an OK box marked input, with the prompt as its text; the default text is ignored,
// and without a queued string the dialog counts as unexpected and returns an empty string.
QString ScriptedMessages::input(const QString& prompt, const QString& title, const QString& defaultText)
{
    m_shown.append({{prompt, title, MsgButtons::Ok, MsgIcon::None, MsgDefault::First}, true});
    Q_UNUSED(defaultText);
    if (m_answers.isEmpty() || m_answers.first().typeId() != QMetaType::QString) {
        ++m_unexpected;
        qWarning("unexpected input dialog: %s", qPrintable(prompt));
        return QString();
    }
    return m_answers.takeFirst().toString();
}

QStringList ScriptedMessages::texts() const
{
    QStringList result;
    for (const Shown& s : m_shown)
        result << s.request.text;
    return result;
}

// The onShow hook is kept.
void ScriptedMessages::clear()
{
    m_shown.clear();
    m_answers.clear();
    m_unexpected = 0;
}

FixedClock::FixedClock(QDateTime at) : m_at(std::move(at))
{
    setClock(this);
}

FixedClock::~FixedClock()
{
    setClock(nullptr);
}

FakePlatform::FakePlatform()
{
    setPlatform(this);
}

FakePlatform::~FakePlatform()
{
    setPlatform(nullptr);
}

bool FakePlatform::startDetached(const QString& program, const QStringList& arguments)
{
    // One line per start: ("prog", {"-a", "b"}) gives "prog -a b"; the result is startSucceeds
    // whatever was asked.
    started << (arguments.isEmpty() ? program : program + u' ' + arguments.join(u' '));
    return startSucceeds;
}

bool FakePlatform::fileExists(const QString& path) const
{
    return existingFiles.contains(path);
}

bool FakePlatform::showPrinterSetup(QWidget*)
{
    // Counted only when a printer is configured; without one the call fails and the count stays.
    if (!printer)
        return false;
    ++printerDialogs;
    return true;
}

bool FakePlatform::choosePrinter(QPrinter& target, QWidget*)
{
    // Every call is counted, cancelled ones too; an accepted one sends the printout to a PDF file
    // at printTo.
    ++printDialogs;
    if (!printer || printTo.isEmpty())
        return false;
    target.setOutputFormat(QPrinter::PdfFormat);
    target.setOutputFileName(printTo);
    return true;
}

QString FakePlatform::saveFileName(QWidget*, const QString&, const QString& suggested, const QString&)
{
    saveRequests << suggested;
    return saveAnswer;
}

QString FakePlatform::openFileName(QWidget*, const QString& title, const QString&, const QString& start)
{
    openRequests << title;
    openStarts << start;
    return openAnswer;
}

QString FakePlatform::existingFolder(QWidget*, const QString& title, const QString&)
{
    folderRequests << title;
    return folderAnswer;
}

bool showsWhole(QWidget* box, const QString& text)
{
    auto* line = qobject_cast<QLineEdit*>(box);
    if (!line)
        return false;
    const int frame = line->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, line);
    // Room for the text, a frame on each side and four more pixels: text 100 px wide with a 2 px
    // frame needs at least 108 px. A widget that is not a QLineEdit gives false.
    return line->width() >= line->fontMetrics().horizontalAdvance(text) + 2 * frame + 4;
}

int unixMode(const QString& path)
{
    struct stat info {};
    // The mask keeps only the owner, group and other rwx bits, so a plain rw-r--r-- file gives
    // 0644; any failing stat, not only a missing file, gives -1.
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? int(info.st_mode & 0777) : -1;
}

void typeText(QWidget* widget, const QString& text)
{
    for (const QChar c : text) {
        if (c.unicode() < 0x80) {
            QTest::keyClick(widget, c.toLatin1());
        } else if (widget->testAttribute(Qt::WA_InputMethodEnabled)) {
            QInputMethodEvent commit;
            commit.setCommitString(QString(c));
            QApplication::sendEvent(widget, &commit);
        } else {
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
        }
    }
}

bool showActive(QWidget* window)
{
    window->show();
    QApplication::setActiveWindow(window);
    window->activateWindow();
    return QTest::qWaitForWindowActive(window);
}

QStringList captionsOf(QWidget* window, const QStringList& names)
{
    QStringList texts;
    for (const QString& name : names) {
        // A button of that name is looked for before a label, and findChild searches all
        // descendants, so the first match wins.
        if (auto* button = window->findChild<QPushButton*>(name))
            texts << name + u'=' + button->text();
        else if (auto* label = window->findChild<QLabel*>(name))
            texts << name + u'=' + label->text() + (label->buddy() ? u'>' + label->buddy()->objectName() : QString());
        else
            texts << name + QStringLiteral("=(none)");
    }
    return texts;
}

QStringList labelsWithBuddies(const QWidget* window)
{
    QStringList labels;
    for (const QLabel* label : window->findChildren<QLabel*>())
        if (label->buddy())
            labels << label->text() + label->buddy()->objectName();
    return labels;
}

QStringList headersOf(const QAbstractItemView* grid)
{
    QStringList texts;
    const QAbstractItemModel* model = grid->model();
    // Headers come from the model, so hidden columns are listed too.
    for (int c = 0; c < model->columnCount(); ++c)
        texts << model->headerData(c, Qt::Horizontal).toString();
    return texts;
}

QStringList itemsOf(const QComboBox* list)
{
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts << list->itemText(i);
    return texts;
}

void doubleClickCell(QAbstractItemView* grid, int row, int column)
{
    // visualRect is in viewport coordinates, so the double-click goes to the viewport at the
    // cell's centre.
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {},
                       grid->visualRect(grid->model()->index(row, column)).center());
}

bool makeDamagedFile(const QString& path)
{
    {
        // The inner scope closes the connection before the raw write; the 2000 rows of 200
        // characters go in one transaction, so the file spans many pages.
        auto db = Database::open(path);
        if (!db)
            return false;
        Database::Transaction tx(*db);
        for (int i = 0; i < 2000; ++i)
            db->execute("INSERT INTO Diary (Date, Mention) VALUES (#2003-1-5#, ?)", {QString(200, u'记')});
        tx.commit();
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite))
        return false;
    // Overwrites 16384 bytes from half the file's size, well past its header; true only when every
    // one of them was written.
    file.seek(file.size() / 2);
    return file.write(QByteArray(16384, '\xA5')) == 16384;
}
