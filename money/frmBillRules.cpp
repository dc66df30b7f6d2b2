/*
 * Edits the ordered keyword-to-class rules in a two-column grid, with keywords as plain items and
 * classes as combo boxes limited to the class words. The constructor fills the grid from the
 * stored rules. 保存 writes whatever shownRules reads back from the grid, and hasUnsavedChange
 * compares that reading with a fresh load so the close guard can offer to save.
 */
#include "frmBillRules.h"

#include "BillClassRules.h"
#include "CloseGuard.h"
#include "ControlMakers.h"
#include "Messages.h"
#include "Named.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

frmBillRules::frmBillRules(Database& db, QWidget* parent) : QDialog(parent), m_db(db)
{
    setObjectName(QStringLiteral("frmBillRules"));
    setWindowTitle(tr("分类规则"));
    resize(420, 480);
    auto* hint = new QLabel(
        tr("交易对方、商品或交易类型中含有关键字的交易归入其类别;按从上到下的次序,第一条相符的规则有效."), this);
    hint->setWordWrap(true);
    // Column 0 stretches; column 1 holds a combo box cell widget for each row, added by addRow.
    grdRules = named(new QTableWidget(0, 2, this), "grdRules");
    grdRules->setHorizontalHeaderLabels({tr("关键字"), tr("类别")});
    grdRules->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    grdRules->setSelectionBehavior(QAbstractItemView::SelectRows);
    // The loaded rules are kept while the loop runs: rules() is a view into them.
    const BillClassRules stored = BillClassRules::load(db);
    for (const BillClassRules::Rule& rule : stored.rules())
        addRow(rule.keyword, rule.cls);

    cmdAdd = namedButton(QStringLiteral("cmdAdd"), tr("增加(&A)"), this);
    cmdDelete = namedButton(QStringLiteral("cmdDelete"), tr("删除(&D)"), this);
    cmdSave = namedButton(QStringLiteral("cmdSave"), tr("保存(&S)"), this);
    cmdClose = namedButton(QStringLiteral("cmdClose"), tr("关闭(&C)"), this);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {cmdAdd, cmdDelete, cmdSave})
        buttons->addWidget(b);
    buttons->addStretch(1);
    buttons->addWidget(cmdClose);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(hint);
    layout->addWidget(grdRules, 1);
    layout->addLayout(buttons);

    connect(cmdAdd, &QPushButton::clicked, this, &frmBillRules::cmdAdd_Click);
    connect(cmdDelete, &QPushButton::clicked, this, &frmBillRules::cmdDelete_Click);
    connect(cmdSave, &QPushButton::clicked, this, &frmBillRules::cmdSave_Click);
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::close);
    // Closing with rules changed and not saved asks whether to save them.
    new CloseGuard(
        this, [this] { return hasUnsavedChange(); }, [this] { cmdSave_Click(); }, [] {});
}

QList<BillClassRules::Rule> frmBillRules::shownRules() const
{
    QList<BillClassRules::Rule> rules;
    for (int row = 0; row < grdRules->rowCount(); ++row) {
        // Keywords are trimmed. A row whose keyword is blank, or which has no combo box, is
        // dropped, so an added row left empty is neither saved nor counted as a change.
        const QString keyword = grdRules->item(row, 0) ? grdRules->item(row, 0)->text().trimmed() : QString();
        const auto* classes = qobject_cast<QComboBox*>(grdRules->cellWidget(row, 1));
        if (!keyword.isEmpty() && classes)
            rules.append({keyword, classes->currentText()});
    }
    return rules;
}

bool frmBillRules::hasUnsavedChange() const
{
    const QList<BillClassRules::Rule> shown = shownRules();
    const QList<BillClassRules::Rule> stored = BillClassRules::load(m_db).rules();
    // Rules are compared in order, one by one: the same rules in another order count as a change,
    // and the four-iterator std::equal also fails when the counts differ.
    return !std::equal(shown.cbegin(), shown.cend(), stored.cbegin(), stored.cend(),
                       [](const auto& a, const auto& b) { return a.keyword == b.keyword && a.cls == b.cls; });
}

void frmBillRules::addRow(const QString& keyword, const QString& cls)
{
    const int row = grdRules->rowCount();
    grdRules->insertRow(row);
    grdRules->setItem(row, 0, new QTableWidgetItem(keyword));
    auto* classes = new QComboBox(grdRules);
    classes->addItems(BillClassRules::classWords());
    // A class not in the word list finds no match and leaves the box on its first word.
    classes->setCurrentText(cls);
    grdRules->setCellWidget(row, 1, classes);
}

void frmBillRules::cmdAdd_Click()
{
    // A new row starts with an empty keyword and the fallback class, and its keyword cell opens
    // for typing at once.
    addRow(QString(), BillClassRules::fallback());
    grdRules->setCurrentCell(grdRules->rowCount() - 1, 0);
    grdRules->editItem(grdRules->item(grdRules->rowCount() - 1, 0));
}

void frmBillRules::cmdDelete_Click()
{
    // currentRow is -1 when no row is current; then nothing is removed.
    const int row = grdRules->currentRow();
    if (row >= 0)
        grdRules->removeRow(row);
}

void frmBillRules::cmdSave_Click()
{
    const QList<BillClassRules::Rule> rules = shownRules();
    // After a failed save the grid stays as it is, so the user can try again.
    if (!BillClassRules::save(m_db, rules)) {
        msgBox(kNotSavedText, MsgButtons::Ok, MsgIcon::Stop, kTitleNotice);
        return;
    }
    // m_saved stays true after any successful save, even if the grid is edited afterwards.
    m_saved = true;
    notice(tr("分类规则已保存,共%1条.").arg(rules.size()));
}
