// What the five copying windows share (web sites, telephone numbers, organisations, possessions,
// other information), one table of cases across them.

#include "CloseGuard.h"
#include "CopyingWindow.h"
#include "DataControl.h"
#include "DataGrid.h"
#include "InformationWindows.h"
#include "PersonalWindows.h"
#include "RecordSet.h"
#include "TestSupport.h"
#include "WindowFixture.h"
#include "WindowHost.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace {

// One window and its table, as the tests need to know them.
struct Window {
    // Object name the host loads the window by; windowOf matches on it and each data row of the
    // tests is named from it.
    QString kind;
    // Table that seed and stored build their SQL against, and that the data control must report as
    // its record source.
    QString table;
    // Object name of the window's grid, used to count its rows and to double-click a row.
    QString grid;
    QStringList fields;   // in box order; box 0 is the sequence number
    int keyBox;           // the box whose field the table holds unique or required
    QString blankMessage; // Save's own message for a blank key box; empty when the table judges
    // Message Save shows when the table refuses the row; windows with an empty blankMessage show
    // it for a blank key box as well.
    QString failure;
    // Index of the box that must hold focus once the failure message is dismissed; for
    // frmOtherInfor it differs from keyBox.
    int failureFocus;
};

// Built once as a function-local static; its order sets the order of the data rows in every
// data-driven test.
const QList<Window>& windows()
{
    static const QList<Window> all{
        {"frmFwebsite",
         "Fwebsite",
         "DgFwebsite",
         {"No", "URL", "Class", "Mention"},
         1,
         "站点地址为空！",
         "站点地址重复,请另行输入.",
         1},
        {"frmUseTele",
         "UseTele",
         "dgUseTele",
         {"No", "Tele", "Use", "Memo"},
         1,
         "电话号为空！",
         "电话号重复,请另行输入.",
         1},
        {"frmUseUnit",
         "UseUnit",
         "dgUseUnit",
         {"No", "Unit", "Addr", "Tele", "Contact", "Memo"},
         1,
         "机关名为空！",
         "机关名重复,请另行输入.",
         1},
        {"frmNowThing",
         "NowThing",
         "dgNowThing",
         {"No", "Name", "Provider", "BDate", "Price", "Tele", "Contact", "ProductAddr", "Memo"},
         1,
         "品名为空！",
         "品名重复或日期格式不对,请另行输入.",
         1},
        {"frmOtherInfor",
         "OtherInfor",
         "dgOtherInfor",
         {"No", "InforSource", "Infor", "InforDate", "UseMention", "Memo"},
         2,
         "",
         "日期格式不对或无信息内容,请重新输入.",
         3},
    };
    return all;
}

// Linear search over the table; an unknown kind aborts through qFatal, so a returned reference
// always points into the static list and stays valid.
const Window& windowOf(const QString& kind)
{
    for (const Window& w : windows())
        if (w.kind == kind)
            return w;
    qFatal("no window %s", qPrintable(kind));
}

// The value row i holds in a field, as the box shows it.
QString seedValue(const QString& field, int i)
{
    // Worked values for row 3: "No" gives "3", "BDate" gives "2002-12-03", "Price" gives "30", and
    // any other field gives its first three letters plus the number, so "Tele" gives "Tel3".
    if (field == "No")
        return QString::number(i);
    // The day is zero-padded to two digits so the text equals what the date box shows; the pattern
    // only makes real dates for rows 1 to 31.
    if (field == "BDate" || field == "InforDate")
        return QStringLiteral("2002-12-%1").arg(i, 2, 10, QChar('0'));
    // Kept as a whole number because stored() casts Price to INTEGER, so the stored text and this
    // text compare equal.
    if (field == "Price")
        return QString::number(i * 10);
    return field.left(3) + QString::number(i);
}

// Text the double-click confirmation must show before a row can be edited.
const QString kAskEdit = QStringLiteral("是否要编辑当前记录?");

} // namespace

// Runs one set of behaviour checks across every copying window; m_w holds the entry of the window
// under test and must be set before seed or stored, which read its table and fields.
class TestCopyingWindows : public QObject, public WindowFixture<> {
    Q_OBJECT
    Window m_w;

    // Box i shows field i of Window::fields, found by its object name, so index 0 is always the
    // sequence number.
    QWidget* box(int i) { return child(QStringLiteral("txtFields(%1)").arg(i)); }
    // A box is either a single-line editor or a plain-text editor; this reads whichever kind it
    // is.
    QString text(int i)
    {
        if (auto* line = qobject_cast<QLineEdit*>(box(i)))
            return line->text();
        return qobject_cast<QPlainTextEdit*>(box(i))->toPlainText();
    }
    void setText(int i, const QString& t)
    {
        if (auto* line = qobject_cast<QLineEdit*>(box(i)))
            line->setText(t);
        else
            qobject_cast<QPlainTextEdit*>(box(i))->setPlainText(t);
    }
    // Joins every box, sequence number included, with "|" in field order, the same shape as
    // seedRow and stored rows, so all three compare directly; for frmUseTele row 1 that is
    // "1|Tel1|Use1|Mem1".
    QString shown()
    {
        QStringList texts;
        for (int i = 0; i < m_w.fields.size(); ++i)
            texts << text(i);
        return texts.join(u'|');
    }
    QString seedRow(int i)
    {
        QStringList values;
        for (const QString& f : m_w.fields)
            values << seedValue(f, i);
        return values.join(u'|');
    }
    // Inserts rows 1 to n with one "?" marker per field, so for frmUseTele each row runs "INSERT
    // INTO UseTele (No,Tele,Use,Memo) VALUES (?,?,?,?)"; n of 0 inserts nothing.
    void seed(int n)
    {
        QStringList marks;
        for (int k = 0; k < m_w.fields.size(); ++k)
            marks << "?";
        for (int i = 1; i <= n; ++i) {
            QVariantList values;
            for (const QString& f : m_w.fields)
                values << seedValue(f, i);
            m_db->exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                           .arg(m_w.table, m_w.fields.join(u','), marks.join(u',')),
                       values);
        }
    }
    // Reads every row as "|"-joined text in field order; there is no ORDER BY, so tests index rows
    // in the order the database returns them.
    QStringList stored()
    {
        QStringList columns;
        for (const QString& f : m_w.fields)
            columns << (f == "Price" ? QStringLiteral("CAST(Price AS INTEGER)") : f);
        return m_db->rows(QStringLiteral("SELECT %1 FROM %2").arg(columns.join(u','), m_w.table));
    }
    // Sets m_w as well, so tests that never seed can call open alone and still use the window's
    // entry.
    void open(const QString& kind)
    {
        m_w = windowOf(kind);
        m_window = WindowHost::instance().load(kind);
        QVERIFY(m_window);
        QVERIFY(showActive(m_window));
    }
    // The window's data control; its caption reports the current record position or the no-record
    // and end-of-file texts.
    DataControl* control() { return child<DataControl>("Adodc"); }
    QString caption() { return control()->caption(); }
    // Every registered kind is a CopyingWindow, as opensFromTheHost checks, so the cast is
    // expected to succeed.
    CopyingWindow::State state() { return qobject_cast<CopyingWindow*>(m_window.data())->state(); }
    // The controls that editing switches, all on or all off; "mixed" when they disagree.
    QString editControls()
    {
        // Gathers Save, boxes 1 onward, and Clear and the two list boxes where a window has them.
        QList<QWidget*> controls{child("cmdSave")};
        for (int i = 1; i < m_w.fields.size(); ++i)
            controls << box(i);
        if (auto* clear = m_window->findChild<QWidget*>("cmdClear"))
            controls << clear;
        for (const char* list : {"cboClass", "cboInput"})
            if (auto* aid = m_window->findChild<QWidget*>(list))
                controls << aid;
        int on = 0;
        for (QWidget* c : controls)
            on += c->isEnabled();
        // The sequence number box must stay disabled in every state, so an enabled box 0 reports
        // "mixed" whatever the rest show.
        if (box(0)->isEnabled())
            return "mixed";
        // With five controls, five enabled gives "on", none gives "off", and three gives "mixed".
        return on == 0 ? "off" : on == controls.size() ? "on" : "mixed";
    }
    // Rows are counted from zero: double-clicking row 1 shows the second seeded row, as
    // editPromptAndSaveInPlace checks.
    void doubleClickRow(int row) { doubleClickCell(child<DataGrid>(m_w.grid), row); }
    // One data row per window, named by its kind, for tests that vary nothing else.
    void addAllKinds()
    {
        QTest::addColumn<QString>("kind");
        for (const Window& w : windows())
            QTest::newRow(qPrintable(w.kind)) << w.kind;
    }

private slots:
    // Runs once before all tests, so WindowHost::load can find every kind in the table.
    void initTestCase()
    {
        registerPersonalWindows();
        registerInformationWindows();
    }
    void init() { startWindowTest(); }
    // Windows are unloaded before the fixture finishes, so none outlives the test that opened it.
    void cleanup()
    {
        WindowHost::instance().unloadAll();
        finishWindowTest();
    }

    // Each window is opened once over an empty table and once over three seeded rows.
    void opensBrowsingOnTheFirstRow_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("rows");
        for (const Window& w : windows()) {
            QTest::newRow(qPrintable(w.kind + " empty")) << w.kind << 0;
            QTest::newRow(qPrintable(w.kind + " three rows")) << w.kind << 3;
        }
    }
    void opensBrowsingOnTheFirstRow()
    {
        QFETCH(QString, kind);
        QFETCH(int, rows);
        m_w = windowOf(kind);
        seed(rows);
        open(kind);
        QCOMPARE(m_window->objectName(), kind);
        QCOMPARE(control()->recordSource(), m_w.table);
        // An empty table shows the no-record caption; otherwise the first record's position.
        QCOMPARE(caption(), rows ? QStringLiteral("记录：1") : QStringLiteral("无记录"));
        QCOMPARE(state(), CopyingWindow::State::Browsing);
        QCOMPARE(editControls(), QStringLiteral("off"));
        for (const char* name : {"cmdAdd", "cmdDelete", "cmdClose"})
            QVERIFY2(child(name)->isEnabled(), name);
        QCOMPARE(child<DataGrid>(m_w.grid)->model()->rowCount(), rows);
        if (rows)
            QCOMPARE(shown(), seedRow(1));
        else
            QCOMPARE(shown(), QString(m_w.fields.size() - 1, u'|'));
    }

    void requiredFieldBlankIsRefused_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("blank");
        for (const Window& w : windows()) {
            // An empty string and a string of spaces only must both count as blank, so Save has to
            // trim before judging.
            QTest::newRow(qPrintable(w.kind + " empty")) << w.kind << "";
            QTest::newRow(qPrintable(w.kind + " blanks only")) << w.kind << "   ";
        }
    }
    void requiredFieldBlankIsRefused()
    {
        QFETCH(QString, kind);
        QFETCH(QString, blank);
        m_w = windowOf(kind);
        seed(1);
        open(kind);
        click("cmdAdd");
        setText(m_w.keyBox, blank);
        const QString typed = shown();
        click("cmdSave");
        QCOMPARE(m_boxes->shown().size(), 1);
        // frmOtherInfor has no blank message of its own, so the table's failure message and focus
        // box apply; the others name their key in box 1 and focus it.
        const QString message = m_w.blankMessage.isEmpty() ? m_w.failure : m_w.blankMessage;
        QB_COMPARE_BOX(m_boxes->shown().at(0), message, "提示信息", MsgButtons::Ok, MsgIcon::Information);
        QVERIFY(box(m_w.blankMessage.isEmpty() ? m_w.failureFocus : 1)->hasFocus());
        // Still adding, with everything typed still there, and nothing stored.
        QCOMPARE(state(), CopyingWindow::State::Adding);
        QCOMPARE(editControls(), QStringLiteral("on"));
        QCOMPARE(shown(), typed);
        // Only the one seeded row is in the table: the refused row wrote nothing.
        QCOMPARE(stored(), QStringList{seedRow(1)});
        // Typed in again, the same row saves.
        setText(m_w.keyBox, "新");
        click("cmdSave");
        QCOMPARE(m_boxes->shown().size(), 1);
        QCOMPARE(state(), CopyingWindow::State::Browsing);
        QCOMPARE(stored().size(), 2);
        QCOMPARE(stored().last().section(u'|', 0, 0), QStringLiteral("2"));
        QCOMPARE(stored().last().section(u'|', m_w.keyBox, m_w.keyBox), QStringLiteral("新"));
    }

    void duplicateKeyIsRefusedAndNothingWritten_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("adding");
        for (const Window& w : windows()) {
            // OtherInfor has no unique key, so no duplicate can be refused.
            if (w.kind == "frmOtherInfor") // nothing in it is unique
                continue;
            QTest::newRow(qPrintable(w.kind + " adding")) << w.kind << true;
            QTest::newRow(qPrintable(w.kind + " editing")) << w.kind << false;
        }
    }
    void duplicateKeyIsRefusedAndNothingWritten()
    {
        QFETCH(QString, kind);
        QFETCH(bool, adding);
        m_w = windowOf(kind);
        seed(3);
        open(kind);
        const QStringList before = stored();
        // Yes is queued first to answer the edit confirmation; row 1 is the second record.
        if (adding) {
            click("cmdAdd");
        } else {
            m_boxes->answer(MsgAnswer::Yes);
            doubleClickRow(1);
            QCOMPARE(state(), CopyingWindow::State::Editing);
        }
        // Non-key boxes from index 2 get text, skipping date and price boxes whose key filters
        // would drop letters; the key then gets row 1's value, making the duplicate.
        for (int i = 2; i < m_w.fields.size(); ++i)
            if (!m_w.fields[i].contains("Date") && m_w.fields[i] != "Price")
                setText(i, QStringLiteral("改%1").arg(i));
        setText(m_w.keyBox, seedValue(m_w.fields[m_w.keyBox], 1));
        const QString typed = shown();
        click("cmdSave");
        // last() is used because the editing path has already shown the edit confirmation before
        // the failure message.
        QCOMPARE(m_boxes->texts().last(), m_w.failure);
        QB_COMPARE_BOX(m_boxes->shown().last(), m_w.failure, "提示信息", MsgButtons::Ok, MsgIcon::Information);
        QVERIFY(box(m_w.failureFocus)->hasFocus());
        QCOMPARE(state(), adding ? CopyingWindow::State::Adding : CopyingWindow::State::Editing);
        QCOMPARE(shown(), typed);
        QCOMPARE(stored(), before);
        // Not half written either: leaving the window stores nothing of the refused row.
        if (adding) {
            setText(m_w.keyBox, "新");
            click("cmdSave");
            QCOMPARE(state(), CopyingWindow::State::Browsing);
            QCOMPARE(stored().size(), 4);
        } else {
            // Closing asks first; staying keeps the entry, throwing it away stores nothing of it.
            m_boxes->answer(MsgAnswer::Cancel);
            click("cmdClose");
            QB_COMPARE_BOX(m_boxes->shown().last(), CloseGuard::questionText(), "询问信息", MsgButtons::YesNoCancel,
                           MsgIcon::Question);
            QVERIFY(m_window->isVisible());
            QCOMPARE(shown(), typed);
            m_boxes->answer(MsgAnswer::No);
            click("cmdClose");
            // m_window may already be null if closing destroyed the window, and delete on a null
            // pointer does nothing.
            QVERIFY(!m_window || !m_window->isVisible());
            delete m_window;
            QCOMPARE(stored(), before);
        }
    }

    void sequenceNumbersAfterAddAndDelete_data() { addAllKinds(); }
    // Three seeded rows mean Add numbers the new row 4 and shows it as record 4, with Add and
    // Close disabled until the row is saved.
    void sequenceNumbersAfterAddAndDelete()
    {
        QFETCH(QString, kind);
        m_w = windowOf(kind);
        seed(3);
        open(kind);
        click("cmdAdd");
        QCOMPARE(text(0), QStringLiteral("4"));
        QCOMPARE(caption(), QStringLiteral("记录：4"));
        QCOMPARE(state(), CopyingWindow::State::Adding);
        QVERIFY(box(1)->hasFocus());
        QVERIFY(!child("cmdAdd")->isEnabled());
        QVERIFY(!child("cmdClose")->isEnabled());
        setText(m_w.keyBox, "新");
        click("cmdSave");
        QVERIFY(m_boxes->shown().isEmpty());
        QCOMPARE(state(), CopyingWindow::State::Browsing);
        QCOMPARE(editControls(), QStringLiteral("off"));
        QVERIFY(child("cmdAdd")->hasFocus());
        QCOMPARE(stored().last().section(u'|', 0, 0), QStringLiteral("4"));

        // Deleting row 2 closes the gap and shows the row that followed it.
        control()->recordset()->move(1);
        m_boxes->answer(MsgAnswer::Yes);
        click("cmdDelete");
        QB_COMPARE_BOX(m_boxes->shown().at(0), "是否一定要删除? ", "确认", MsgButtons::YesNo, MsgIcon::Question);
        QStringList numbersAndKeys;
        for (const QString& row : stored())
            numbersAndKeys << row.section(u'|', 0, 0) + u'|' + row.section(u'|', m_w.keyBox, m_w.keyBox);
        const QString key3 = seedValue(m_w.fields[m_w.keyBox], 3);
        const QString key1 = seedValue(m_w.fields[m_w.keyBox], 1);
        QCOMPARE(numbersAndKeys, (QStringList{"1|" + key1, "2|" + key3, "3|新"}));
        QCOMPARE(caption(), QStringLiteral("记录：2"));
        QCOMPARE(text(0), QStringLiteral("2"));
        QCOMPARE(text(m_w.keyBox), key3);

        // Deleting the last row leaves no current row; the next Add numbers after the others.
        control()->recordset()->moveLast();
        m_boxes->answer(MsgAnswer::Yes);
        click("cmdDelete");
        QCOMPARE(caption(), QStringLiteral("记录末"));
        QCOMPARE(stored().size(), 2);
        click("cmdAdd");
        QCOMPARE(text(0), QStringLiteral("3"));
    }

    // Two refusals per window: an empty table, and a pointer moved past the last of two rows.
    void deleteRefuses_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("rows");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("title");
        for (const Window& w : windows()) {
            QTest::newRow(qPrintable(w.kind + " empty table")) << w.kind << 0 << "文件中无记录!"
                                                               << "提示信息";
            QTest::newRow(qPrintable(w.kind + " past the end"))
                << w.kind << 2 << "记录指针已到文件尾,请先\n\n\r选定一条记录再删除之."
                << "操作误";
        }
    }
    void deleteRefuses()
    {
        QFETCH(QString, kind);
        QFETCH(int, rows);
        QFETCH(QString, text);
        QFETCH(QString, title);
        m_w = windowOf(kind);
        seed(rows);
        open(kind);
        if (rows)
            control()->recordset()->move(rows);
        click("cmdDelete");
        QCOMPARE(m_boxes->shown().size(), 1);
        QB_COMPARE_BOX(m_boxes->shown().at(0), text, title, MsgButtons::Ok, MsgIcon::Stop);
        // Both refusals use the Stop icon and delete nothing.
        QCOMPARE(stored().size(), rows);
    }

    void editPromptAndSaveInPlace_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("yes");
        for (const Window& w : windows()) {
            QTest::newRow(qPrintable(w.kind + " Yes")) << w.kind << true;
            QTest::newRow(qPrintable(w.kind + " No")) << w.kind << false;
        }
    }
    void editPromptAndSaveInPlace()
    {
        QFETCH(QString, kind);
        QFETCH(bool, yes);
        m_w = windowOf(kind);
        seed(3);
        open(kind);
        // The answer is queued before the double-click, so the confirmation is answered as soon as
        // it appears.
        m_boxes->answer(yes ? MsgAnswer::Yes : MsgAnswer::No);
        doubleClickRow(1);
        QCOMPARE(m_boxes->shown().size(), 1);
        QB_COMPARE_BOX(m_boxes->shown().at(0), kAskEdit, "询问信息", MsgButtons::YesNo, MsgIcon::Question);
        // Either answer leaves the clicked row's values in the boxes; only Yes enables editing.
        QCOMPARE(shown(), seedRow(2));
        if (!yes) {
            QCOMPARE(state(), CopyingWindow::State::Browsing);
            QCOMPARE(editControls(), QStringLiteral("off"));
            return;
        }
        QCOMPARE(state(), CopyingWindow::State::Editing);
        QCOMPARE(editControls(), QStringLiteral("on"));
        QVERIFY(child("cmdAdd")->isEnabled());
        QVERIFY(child("cmdClose")->isEnabled());
        QVERIFY(box(1)->hasFocus());
        // Saved unchanged, the row stays exactly as it was: dates and numbers included.
        click("cmdSave");
        // Saving shows no message of its own: the one box is still the edit confirmation.
        QVERIFY(m_boxes->shown().size() == 1);
        QCOMPARE(state(), CopyingWindow::State::Browsing);
        QCOMPARE(stored().at(1), seedRow(2));
        m_boxes->answer(MsgAnswer::Yes);
        doubleClickRow(1);
        setText(m_w.keyBox, "改过");
        click("cmdSave");
        QCOMPARE(stored().at(1).section(u'|', m_w.keyBox, m_w.keyBox), QStringLiteral("改过"));
        QCOMPARE(stored().size(), 3);
        // An edit changes the key but keeps the row's sequence number and count.
        QCOMPARE(stored().at(1).section(u'|', 0, 0), QStringLiteral("2"));
    }

    // Leaving a row being edited (the next arrow, Add) asks first: Yes stores the edit, No drops
    // it, Cancel stays with it; nothing typed goes without the user's word.
    void leavingAnEditAsks_data()
    {
        // Five windows times two ways of leaving times three answers make thirty data rows; the
        // answer travels as an int and is cast back.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("how");
        QTest::addColumn<int>("answer");
        for (const Window& w : windows())
            for (const char* how : {"next", "add"})
                for (const auto& [name, answer] :
                     {std::pair{"Yes", MsgAnswer::Yes}, {"No", MsgAnswer::No}, {"Cancel", MsgAnswer::Cancel}})
                    QTest::newRow(qPrintable(QStringLiteral("%1 %2 %3").arg(w.kind, how, name)))
                        << w.kind << QString::fromLatin1(how) << int(answer);
    }
    void leavingAnEditAsks()
    {
        QFETCH(QString, kind);
        QFETCH(QString, how);
        QFETCH(int, answer);
        m_w = windowOf(kind);
        seed(3);
        open(kind);
        m_boxes->answer(MsgAnswer::Yes);
        doubleClickRow(1);
        setText(m_w.keyBox, "改过");
        m_boxes->answer(MsgAnswer(answer));
        if (how == "next")
            QTest::mouseClick(control()->findChild<QToolButton*>("navNext"), Qt::LeftButton);
        else
            click("cmdAdd");
        // The first box is the edit confirmation, the second the leave question.
        QCOMPARE(m_boxes->shown().size(), 2);
        QB_COMPARE_BOX(m_boxes->shown().at(1), CloseGuard::leaveQuestionText(), "询问信息", MsgButtons::YesNoCancel,
                       MsgIcon::Question);
        const QString key = stored().at(1).section(u'|', m_w.keyBox, m_w.keyBox);
        // Cancel stays on record 2 with the typed key still shown and the stored key unchanged.
        if (MsgAnswer(answer) == MsgAnswer::Cancel) {
            QCOMPARE(state(), CopyingWindow::State::Editing);
            QCOMPARE(caption(), QStringLiteral("记录：2"));
            QCOMPARE(text(m_w.keyBox), QStringLiteral("改过"));
            QCOMPARE(key, seedRow(2).section(u'|', m_w.keyBox, m_w.keyBox));
            return;
        }
        // Yes stores the typed key, No keeps the seeded one; Add then starts a new row while the
        // next arrow just browses, and neither adds a stored row.
        QCOMPARE(key, MsgAnswer(answer) == MsgAnswer::Yes ? QStringLiteral("改过")
                                                          : seedRow(2).section(u'|', m_w.keyBox, m_w.keyBox));
        QCOMPARE(state(), how == "add" ? CopyingWindow::State::Adding : CopyingWindow::State::Browsing);
        QCOMPARE(stored().size(), 3);
    }

    // A delete while editing ends the edit: the row shown after it takes no typing meant for the
    // deleted one.
    void deleteWhileEditingEndsTheEdit_data() { addAllKinds(); }
    void deleteWhileEditingEndsTheEdit()
    {
        QFETCH(QString, kind);
        m_w = windowOf(kind);
        seed(3);
        open(kind);
        // Two Yes answers are queued: one for the edit confirmation, one for the delete question.
        m_boxes->answer(MsgAnswer::Yes);
        doubleClickRow(1);
        m_boxes->answer(MsgAnswer::Yes);
        click("cmdDelete");
        QCOMPARE(state(), CopyingWindow::State::Browsing);
        QCOMPARE(editControls(), QStringLiteral("off"));
        QVERIFY(child("cmdAdd")->isEnabled());
        QCOMPARE(stored().size(), 2);
    }

    void doubleClickOnAnEmptyGridDoesNothing_data() { addAllKinds(); }
    // Nothing is seeded, so the grid is empty and the double-click at (20, 20) finds no row; no
    // confirmation appears and the window keeps browsing.
    void doubleClickOnAnEmptyGridDoesNothing()
    {
        QFETCH(QString, kind);
        open(kind);
        auto* grid = child<DataGrid>(m_w.grid);
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, QPoint(20, 20));
        QVERIFY(m_boxes->shown().isEmpty());
        QCOMPARE(state(), CopyingWindow::State::Browsing);
    }

    // Telephone boxes keep digits and the signs "()-;,", but not letters, points or blanks; price
    // keeps digits and a point; date boxes keep digits and hyphens; free-text boxes keep anything.
    void keyFilters_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("box");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");
        QTest::addColumn<QString>("message");
        // Each refused key shows one message with Information icon; the data rows hold one refused
        // key each, so one box is expected.
        const QString digits = QStringLiteral("请输入数字!");
        const QString date = QStringLiteral("请输入正确的日期字符('0--9','-').");
        const QString phone = QStringLiteral("(010)6512-34;5,6");
        QTest::newRow("telephone number, whole") << "frmUseTele" << 1 << phone << phone << "";
        QTest::newRow("telephone number, a letter") << "frmUseTele" << 1 << "12a3"
                                                    << "123" << digits;
        QTest::newRow("telephone number, a point") << "frmUseTele" << 1 << "1.2"
                                                   << "12" << digits;
        QTest::newRow("organisation telephone, whole") << "frmUseUnit" << 3 << phone << phone << "";
        QTest::newRow("organisation telephone, a letter") << "frmUseUnit" << 3 << "8x"
                                                          << "8" << digits;
        QTest::newRow("organisation name, anything") << "frmUseUnit" << 1 << "A&B (x)"
                                                     << "A&B (x)"
                                                     << "";
        QTest::newRow("supplier telephone, a blank") << "frmNowThing" << 5 << "1 2"
                                                     << "12" << digits;
        QTest::newRow("price, with a point") << "frmNowThing" << 4 << "12.50"
                                             << "12.50"
                                             << "";
        QTest::newRow("price, a letter") << "frmNowThing" << 4 << "12y"
                                         << "12" << digits;
        QTest::newRow("price, a hyphen") << "frmNowThing" << 4 << "-3"
                                         << "3" << digits;
        QTest::newRow("purchase date, whole") << "frmNowThing" << 3 << "2003-1-5"
                                              << "2003-1-5"
                                              << "";
        QTest::newRow("purchase date, a point") << "frmNowThing" << 3 << "2003.1"
                                                << "20031" << date;
        QTest::newRow("information date, a slash") << "frmOtherInfor" << 3 << "2003/1"
                                                   << "20031" << date;
        QTest::newRow("information source, anything") << "frmOtherInfor" << 1 << "Web 2.0!"
                                                      << "Web 2.0!"
                                                      << "";
        QTest::newRow("site address, anything") << "frmFwebsite" << 1 << "http://a.cn/?q=1"
                                                << "http://a.cn/?q=1"
                                                << "";
    }
    void keyFilters()
    {
        QFETCH(QString, kind);
        QFETCH(int, box);
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        QFETCH(QString, message);
        open(kind);
        click("cmdAdd");
        // The box is cleared and focused first, so typeText adds each key to an empty box and the
        // filter sees every key in turn.
        setText(box, QString());
        this->box(box)->setFocus();
        typeText(this->box(box), typed);
        QCOMPARE(text(box), kept);
        // A refused key neither drops nor moves focus from the box being typed in.
        QVERIFY(this->box(box)->hasFocus());
        if (message.isEmpty()) {
            QVERIFY(m_boxes->shown().isEmpty());
        } else {
            QCOMPARE(m_boxes->shown().size(), 1);
            QB_COMPARE_BOX(m_boxes->shown().at(0), message, "提示信息", MsgButtons::Ok, MsgIcon::Information);
        }
    }

    void escapeDoesNotDropARowBeingTyped_data() { addAllKinds(); }
    void escapeDoesNotDropARowBeingTyped()
    {
        QFETCH(QString, kind);
        open(kind);
        click("cmdAdd");
        setText(m_w.keyBox, "新");
        // Escape must neither close the window nor clear the row being added.
        QTest::keyClick(m_window, Qt::Key_Escape);
        QVERIFY(m_window->isVisible());
        QCOMPARE(text(m_w.keyBox), QStringLiteral("新"));
    }

    void closingWhileAddingSavesOnYes_data() { addAllKinds(); }
    void closingWhileAddingSavesOnYes()
    {
        QFETCH(QString, kind);
        open(kind);
        click("cmdAdd");
        setText(m_w.keyBox, "新");
        // Yes answers the close question, which saves the row before the window goes; the table
        // started empty, so one row results.
        m_boxes->answer(MsgAnswer::Yes);
        m_window->close();
        QCOMPARE(m_boxes->shown().size(), 1);
        QVERIFY(!m_window || !m_window->isVisible());
        QCOMPARE(stored().size(), 1);
        QCOMPARE(stored().at(0).section(u'|', m_w.keyBox, m_w.keyBox), QStringLiteral("新"));
    }

    // The purchase date box is as wide as the date it shows, no wider.
    void dateBoxFitsTheDate()
    {
        // Only three columns are given; the other fields of the row are left to the table's
        // defaults.
        m_db->exec("INSERT INTO NowThing (No, Name, BDate) VALUES (1, '电视', '2003-12-28')");
        open("frmNowThing");
        auto* date = qobject_cast<QLineEdit*>(box(3));
        QVERIFY(date);
        QCOMPARE(date->text(), QStringLiteral("2003-12-28"));
        QVERIFY(showsWhole(date, date->text()));
        // Less than twice the text's width keeps the box from being much wider than the date it
        // shows.
        QVERIFY(date->width() < date->fontMetrics().horizontalAdvance(date->text()) * 2);
    }

    void opensFromTheHost_data() { addAllKinds(); }
    void opensFromTheHost()
    {
        QFETCH(QString, kind);
        // Loads without open, so m_w is untouched; cleanup unloads the window.
        QWidget* window = WindowHost::instance().load(kind);
        QVERIFY(qobject_cast<CopyingWindow*>(window));
        QCOMPARE(window->objectName(), kind);
        // A second load of the same kind returns the same window rather than a new one.
        QCOMPARE(WindowHost::instance().load(kind), window);
    }
};

// The .moc include is needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestCopyingWindows)
#include "tst_copyingwindows.moc"
