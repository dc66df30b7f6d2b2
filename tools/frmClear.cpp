/*
 * Builds a dialog that empties one of three statistics tables, picked by its position in a combo
 * box, and shows progress while it works. cmdClear_Click checks the choice, asks for confirmation,
 * points the hidden DataControl at the table name for that position and runs TableClearer against
 * the current database. The progress bar is fed from TableClearer's callback, and each update
 * pumps non-user events so the window repaints while the work runs. A failed clear restores the
 * label and reports that nothing changed.
 */
#include "frmClear.h"

#include "ControlMakers.h"
#include "DataControl.h"
#include "Database.h"
#include "KeyFilter.h"
#include "Messages.h"
#include "Named.h"
#include "TableClearer.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

namespace {

constexpr UiText kChoose{"frmClear", QT_TRANSLATE_NOOP("frmClear", "请选择需要删除的数据")};

} // namespace

frmClear::frmClear(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmClear"));
    setWindowTitle(tr("删除统计数据"));
    resize(420, 180);

    cboTable = named(new QComboBox(this), "cboTable");
    // Editable only so that it can show its prompt; typing is swallowed below.
    cboTable->setEditable(true);
    cboTable->setInsertPolicy(QComboBox::NoInsert);
    cboTable->addItems({tr("年费用统计数据"), tr("月费用统计数据"), tr("日费用统计数据")});
    // No item is selected at first, so the edit text shows the prompt instead of a table name.
    cboTable->setCurrentIndex(-1);
    cboTable->setEditText(kChoose);
    swallowKeys(cboTable);
    cmdClear = namedButton(QStringLiteral("cmdClear"), tr("清空(&C)"), this);
    cmdClose = namedButton(QStringLiteral("cmdClose"), tr("关闭(&Q)"), this);
    lblInfor = named(new QLabel(tr("进程信息."), this), "lblInfor");
    pbrClear = named(new QProgressBar(this), "pbrClear");
    pbrClear->setRange(0, 100);
    pbrClear->setValue(0);
    Adodc1 = named(new DataControl(this), "Adodc1");
    Adodc1->hide();

    auto* layout = new QGridLayout(this);
    layout->addWidget(cboTable, 0, 0);
    layout->addWidget(cmdClear, 0, 1);
    layout->addWidget(lblInfor, 1, 0);
    layout->addWidget(cmdClose, 1, 1);
    layout->addWidget(pbrClear, 2, 0, 1, 2);
    layout->setColumnStretch(0, 1);

    connect(cmdClear, &QPushButton::clicked, this, &frmClear::cmdClear_Click);
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::close);
}

void frmClear::cmdClear_Click()
{
    // findText gives -1 for any text that is not one of the three items, such as the prompt or
    // empty text.
    const int index = cboTable->findText(cboTable->currentText().trimmed());
    if (cboTable->currentText().trimmed() == kChoose.text() || index < 0) {
        msgBox(tr("请先选择数据."), MsgButtons::Ok, MsgIcon::Information);
        return;
    }
    if (msgBox(tr("确实要清空") + cboTable->currentText() + QStringLiteral("?"), MsgButtons::YesNo, MsgIcon::Question,
               kTitleQuestion, MsgDefault::Second) != MsgAnswer::Yes)
        return;
    lblInfor->setText(tr("正在删除,请稍后..."));
    // The index is 0, 1 or 2 here, because the box holds three items and a negative index returned
    // above.
    Adodc1->setRecordSource(TableClearer::tableName(index));
    pbrClear->setValue(0);
    // Lets the new label and empty bar paint before the blocking work starts; user input stays
    // queued, so a second click cannot re-enter this method meanwhile.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    TableClearer clearer(*Database::current());
    const bool cleared = clearer.clear(index, [this](int percent) {
        // Repaints only when the percentage moves: a callback that reports 37 twice paints once.
        if (percent == pbrClear->value())
            return;
        pbrClear->setValue(percent);
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    });
    if (!cleared) {
        // On failure the label goes back to its initial text.
        lblInfor->setText(tr("进程信息."));
        msgBox(tr("未能清空") + cboTable->currentText() + tr(",数据未作改动."), MsgButtons::Ok, MsgIcon::Stop,
               kTitleNotice);
        return;
    }
    // Set to 100 whatever percentage the callback last reported.
    pbrClear->setValue(100);
    lblInfor->setText(tr("删除完毕."));
    msgBox(tr("清空完毕"), MsgButtons::Ok, MsgIcon::Information, kTitleNotice);
}
