/*
 * Builds the settlement dialog for one level around a Settlement it owns: two range boxes filled
 * with the source's span, the statistics and close buttons, a progress bar, and a grid bound to
 * Adodc2 on the totals table. A click validates the boxes through the Settlement, runs its click
 * with a callback that repaints the bar, then points the grid at gridSource whether or not the
 * runs succeeded. markDone is called only after a successful click, and subclasses can add their
 * own buttons below the two.
 */
#include "SettlementWindow.h"

#include "ControlMakers.h"
#include "DataControl.h"
#include "DataGrid.h"
#include "Database.h"
#include "EntryCheck.h"
#include "Messages.h"
#include "Named.h"
#include "RecordCommands.h"
#include "Settlement.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

SettlementWindow::SettlementWindow(const Texts& texts, std::unique_ptr<Settlement> settlement, QWidget* parent)
    : QDialog(parent), m_texts(texts), m_settlement(std::move(settlement))
{
    setObjectName(QString::fromLatin1(texts.objectName));
    setWindowTitle(texts.caption);
    resize(620, 480);

    auto* Label2 = named(new QLabel(texts.prompt, this), "Label2");
    auto* Label3 = named(new QLabel(tr("从:"), this), "Label3");
    auto* Label4 = named(new QLabel(tr("到:"), this), "Label4");
    auto* Label1 = named(new QLabel(texts.hint, this), "Label1");
    txtFrom = named(new QLineEdit(this), "txtFrom");
    txtTo = named(new QLineEdit(this), "txtTo");
    Label3->setBuddy(txtFrom);
    Label4->setBuddy(txtTo);
    cmdTDay = namedButton(QStringLiteral("cmdTDay"), texts.computeText, this);
    cmdClose = namedButton(QStringLiteral("cmdClose"), texts.closeText, this);
    pbrCT = named(new QProgressBar(this), "pbrCT");
    pbrCT->setRange(0, 100);
    pbrCT->setValue(0);
    lblInfor = named(new QLabel(tr("计算信息."), this), "lblInfor");
    lblInfor->setStyleSheet(QStringLiteral("color: red;"));

    Adodc1 = named(new DataControl(this), "Adodc1");
    Adodc1->hide(); // the work record set of a run, never shown
    Adodc2 = named(new DataControl(this), "Adodc2");
    m_grid = named(new DataGrid(this), texts.gridName);
    m_grid->setColumns(texts.columns);
    m_grid->setDataControl(Adodc2);

    auto* boxes = new QGridLayout;
    boxes->addWidget(Label2, 0, 0, 1, 4);
    boxes->addWidget(Label3, 1, 0);
    boxes->addWidget(txtFrom, 1, 1);
    boxes->addWidget(Label4, 1, 2);
    boxes->addWidget(txtTo, 1, 3);
    boxes->addWidget(Label1, 2, 0, 1, 4);
    m_buttons = new QVBoxLayout;
    auto* buttons = m_buttons;
    buttons->addWidget(cmdTDay);
    buttons->addWidget(cmdClose);
    buttons->addStretch();
    auto* top = new QHBoxLayout;
    top->addLayout(boxes, 1);
    top->addLayout(buttons);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    if (!texts.note.isEmpty())
        layout->addWidget(named(new QLabel(texts.note, this), "Label5"));
    layout->addWidget(pbrCT);
    layout->addWidget(lblInfor);
    layout->addWidget(m_grid, 1);
    layout->addWidget(Adodc2);

    installKeyFilter(txtFrom, texts.fromKeys);
    installKeyFilter(txtTo, texts.toKeys);
    // Besides the check, the last callback copies the from text into the to box.
    new EntryCheck(
        txtFrom, [this](const QString&) { return boxIsValid(txtFrom); }, texts.checkMessage,
        [this] { txtTo->setText(txtFrom->text()); });
    new EntryCheck(
        txtTo, [this](const QString&) { return boxIsValid(txtTo); }, texts.checkMessage);
    skipEntryChecks(cmdClose);

    connect(cmdTDay, &QPushButton::clicked, this, &SettlementWindow::cmdTDay_Click);
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::close);
    connect(Adodc2, &DataControl::moveComplete, this, [this] { showRecordPosition(Adodc2); });

    // The boxes propose the whole span of the source; an empty source leaves them empty.
    const Settlement::Range span = m_settlement->proposedRange();
    txtFrom->setText(span.from);
    txtTo->setText(span.to);
    // The grid starts on the bare table name; a click switches it to the command text of
    // gridSource, which orders the rows by key.
    Adodc2->setRecordSource(m_settlement->totalsTable());
    Adodc2->refresh();
}

SettlementWindow::~SettlementWindow() = default;

bool SettlementWindow::boxIsValid(QLineEdit* box) const
{
    return m_settlement->isValidText(box->text());
}

bool SettlementWindow::cmdTDay_Click()
{
    // A box that does not hold a range is reported and nothing runs.
    switch (m_settlement->validate(txtFrom->text(), txtTo->text())) {
    case Settlement::RangeError::BadFrom:
        notice(m_texts.checkMessage);
        txtFrom->setFocus();
        return false;
    case Settlement::RangeError::BadTo:
        notice(m_texts.checkMessage);
        txtTo->setFocus();
        return false;
    case Settlement::RangeError::None:
        break;
    }
    // The intro is shown before the wait cursor is set, so the user can read it first.
    if (!m_texts.intro.isEmpty())
        msgBox(m_texts.intro, MsgButtons::Ok, MsgIcon::Information);

    lblInfor->setVisible(true);
    lblInfor->setText(tr("正在统计,请稍后..."));
    pbrCT->setValue(0);
    // click reports failure by its result, so the restore below runs on both outcomes and the
    // cursor never stays busy.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The window takes no input during a run, but its progress is painted as it moves.
    const auto progress = [this](int percent) {
        // Percentages only grow, so an unchanged value is skipped without the cost of pumping
        // events on every call.
        if (percent == pbrCT->value())
            return;
        pbrCT->setValue(percent);
        // Paint and timer events are handled, but keys and clicks are not delivered, so no second
        // click can start a run inside this one.
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
    // Paints the message and the emptied bar before the first run takes the thread.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    const bool done = m_settlement->click(txtFrom->text(), txtTo->text(), progress);
    QApplication::restoreOverrideCursor();

    // Refreshed on failure too: the failed run keeps nothing of its own, but earlier runs of the
    // same click were committed and should be shown.
    Adodc2->setCommandType(DataControl::CmdText);
    Adodc2->setRecordSource(m_settlement->gridSource());
    Adodc2->refresh();
    if (!done) {
        lblInfor->setText(tr("统计未完成."));
        msgBox(tr("统计未能完成,请稍后再试."), MsgButtons::Ok, MsgIcon::Stop, kTitleNotice);
        return false;
    }
    // The bar is set full here whatever percentage the last run reported.
    pbrCT->setValue(100);
    lblInfor->setText(tr("统计完毕."));
    markDone();
    return true;
}

void SettlementWindow::addButton(QPushButton* button)
{
    // The stretch added last in the constructor stays at the end: with the statistics button, the
    // close button and the stretch, count is 3 and the new button goes in at index 2.
    m_buttons->insertWidget(m_buttons->count() - 1, button);
}

QString SettlementWindow::fromText() const
{
    // The box text as typed, blanks included.
    return txtFrom->text();
}
