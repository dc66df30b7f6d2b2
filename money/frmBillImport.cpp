/*
 * Shows a parsed bill file as a table of entries to tick and classify before anything is stored,
 * then stores the ticked rows on request. The constructor asks BillStore to prepare entries from
 * the file and hands them to BillEntryModel. The model's takenChanged signal drives showTotals,
 * which recounts the ticked rows and enables 导入 only when at least one is ticked. Class edits go
 * through ClassDelegate, which offers only the class words, and mark the row as chosen by the
 * user, so a reclass after the rules dialog leaves that row alone. cmdImport_Click hands the whole
 * entry list, ticked or not, to BillStore::store and accepts the dialog only when that succeeds.
 */
#include "frmBillImport.h"

#include "BillClassRules.h"
#include "CloseGuard.h"
#include "ControlMakers.h"
#include "CurrencyValue.h"
#include "Database.h"
#include "DateText.h"
#include "Messages.h"
#include "Named.h"
#include "WindowHost.h"
#include "frmBillRules.h"

#include <QComboBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// The class column is chosen from the ledger's class words.
class ClassDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // Each edit gets a new combo box filled from BillClassRules::classWords(), parented to the
    // view's editor parent.
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const override
    {
        auto* box = new QComboBox(parent);
        box->addItems(BillClassRules::classWords());
        return box;
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        // When the row's class is not in the list, setCurrentText finds no match and the new box
        // stays on its first item.
        static_cast<QComboBox*>(editor)->setCurrentText(index.data(Qt::EditRole).toString());
    }
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override
    {
        // The committed text always comes from the class word list, so the classWords check in
        // setData accepts it.
        model->setData(index, static_cast<QComboBox*>(editor)->currentText(), Qt::EditRole);
    }
};

} // namespace

void BillEntryModel::setEntries(QList<BillStore::Entry> entries)
{
    // The whole list is replaced at once, so a model reset is used rather than row inserts.
    beginResetModel();
    m_entries = std::move(entries);
    // One flag per entry, index for index; reclass and setData index into it by row, so it must be
    // rebuilt with every new list.
    m_chosenByUser = QList<bool>(m_entries.size(), false);
    // A fresh list counts as unchanged, so the close guard asks nothing about it.
    m_changedByUser = false;
    endResetModel();
    // Emitted after the reset so that showTotals counts the new list; the constructor connects
    // first and relies on this to fill lblTotals.
    emit takenChanged();
}

void BillEntryModel::reclass(const BillClassRules& rules)
{
    for (qsizetype i = 0; i < m_entries.size(); ++i) {
        BillStore::Entry& entry = m_entries[i];
        // Rows the user classed by hand keep their class, and refund rows are never reclassed
        // here: they keep the class prepare gave them.
        if (!m_chosenByUser.at(i) && !entry.row.refund)
            entry.cls = rules.classOf(entry.row.counterparty, entry.row.goods, entry.row.kind);
    }
    // One signal covers the class column from row 0 to the last row, for example rows 0 to 4 for
    // five entries; on an empty list there is no valid range, so nothing is emitted.
    if (!m_entries.isEmpty())
        emit dataChanged(index(0, Class), index(int(m_entries.size()) - 1, Class));
}

int BillEntryModel::rowCount(const QModelIndex& parent) const
{
    // A flat table: a valid parent would be a child level, and it has no rows.
    return parent.isValid() ? 0 : int(m_entries.size());
}

int BillEntryModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant BillEntryModel::data(const QModelIndex& index, int role) const
{
    // Rows past the end of the list give an empty value.
    if (!index.isValid() || index.row() >= m_entries.size())
        return {};
    const BillStore::Entry& entry = m_entries.at(index.row());
    // The Take column shows only a check box: for display it falls through to the switch's default
    // and is empty.
    if (role == Qt::CheckStateRole && index.column() == Take)
        return entry.take ? Qt::Checked : Qt::Unchecked;
    if (role == Qt::TextAlignmentRole && index.column() == Amount)
        return int(Qt::AlignRight | Qt::AlignVCenter);
    // Only the display and edit roles carry text; the class delegate reads the current class
    // through the edit role.
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return {};
    switch (index.column()) {
    case Date:
        return isoDate(entry.row.date);
    case Direction:
        return entry.row.income ? tr("收入") : tr("支出");
    case Item:
        return entry.item;
    case Class:
        return entry.cls;
    case Amount:
        return yuanText(entry.row.units);
    case Note:
        return entry.note;
    default:
        return {};
    }
}

QVariant BillEntryModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    // Captions follow the Column enum, Take through Note; value() gives an empty string for any
    // section past the seventh.
    static const QStringList captions{tr("导入"), tr("日期"), tr("收支"), tr("费用项目"),
                                      tr("类别"), tr("金额"), tr("说明")};
    return captions.value(section);
}

Qt::ItemFlags BillEntryModel::flags(const QModelIndex& index) const
{
    // Only Take can be checked and only Class edited; every other column stays read-only.
    Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    if (index.column() == Take)
        flags |= Qt::ItemIsUserCheckable;
    if (index.column() == Class)
        flags |= Qt::ItemIsEditable;
    return flags;
}

bool BillEntryModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || index.row() >= m_entries.size())
        return false;
    BillStore::Entry& entry = m_entries[index.row()];
    if (index.column() == Take && role == Qt::CheckStateRole) {
        // A transaction the ledger has from this source already is never stored again.
        if (entry.status == BillStore::Status::Imported || entry.status == BillStore::Status::RepeatedInFile)
            return false;
        // The check state arrives as an int; any value other than Checked unticks.
        entry.take = value.toInt() == Qt::Checked;
        // Setting this flag is what lets the close guard ask before closing.
        m_changedByUser = true;
        emit dataChanged(index, index);
        emit takenChanged();
        return true;
    }
    // A class word outside the list is refused, so this path only ever sets classes from
    // classWords.
    if (index.column() == Class && role == Qt::EditRole && BillClassRules::classWords().contains(value.toString())) {
        entry.cls = value.toString();
        // Marked as chosen, so that reclass leaves this row alone from now on.
        m_chosenByUser[index.row()] = true;
        m_changedByUser = true;
        emit dataChanged(index, index);
        return true;
    }
    return false;
}

frmBillImport::frmBillImport(const QString& fileName, BillFile::Result file, QWidget* parent)
    : QDialog(parent), m_file(std::move(file)), m_model(new BillEntryModel(this))
{
    setObjectName(QStringLiteral("frmBillImport"));
    setWindowTitle(tr("导入账单"));
    resize(900, 620);

    // Only the file name is shown, not its folder, together with the source name of the format the
    // reader recognised.
    lblFile =
        named(new QLabel(tr("文件:%1(%2账单)").arg(QFileInfo(fileName).fileName(), BillFile::sourceName(m_file.format)),
                         this),
              "lblFile");
    lblSummary = named(new QLabel(this), "lblSummary");
    lblSummary->setText(m_file.summary.isEmpty()
                            ? tr("账单自带的统计:(无)")
                            : tr("账单自带的统计:%1").arg(m_file.summary.join(QStringLiteral("  "))));
    lblSummary->setWordWrap(true);
    lblTotals = named(new QLabel(this), "lblTotals");
    grdRows = named(new QTableView(this), "grdRows");
    grdRows->setModel(m_model);
    // The delegate is parented to the view and applies only to the class column.
    grdRows->setItemDelegateForColumn(BillEntryModel::Class, new ClassDelegate(grdRows));
    grdRows->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked |
                             QAbstractItemView::EditKeyPressed);
    grdRows->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Rows get a fixed height of the font height plus 6 pixels.
    grdRows->verticalHeader()->setDefaultSectionSize(grdRows->fontMetrics().height() + 6);
    grdRows->horizontalHeader()->setStretchLastSection(true);
    lblSkipped = named(new QLabel(this), "lblSkipped");
    lstSkipped = named(new QTreeWidget(this), "lstSkipped");
    lstSkipped->setHeaderLabels({tr("行"), tr("交易"), tr("原因")});
    lstSkipped->setRootIsDecorated(false);
    // One line per skipped row, giving its line number, text and reason; only the first two
    // columns are sized to their contents.
    for (const BillFile::Skipped& skipped : m_file.skipped)
        new QTreeWidgetItem(lstSkipped, {QString::number(skipped.line), skipped.text, skipped.reason});
    for (int column = 0; column < 2; ++column)
        lstSkipped->resizeColumnToContents(column);
    lblSkipped->setText(tr("未导入的行:%1行").arg(m_file.skipped.size()));

    cmdImport = namedButton(QStringLiteral("cmdImport"), tr("导入(&I)"), this);
    cmdRules = namedButton(QStringLiteral("cmdRules"), tr("分类规则(&R)..."), this);
    cmdCancel = namedButton(QStringLiteral("cmdCancel"), tr("取消(&C)"), this);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdRules);
    buttons->addStretch(1);
    buttons->addWidget(cmdImport);
    buttons->addWidget(cmdCancel);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblFile);
    layout->addWidget(lblSummary);
    layout->addWidget(lblTotals);
    layout->addWidget(grdRows, 3);
    layout->addWidget(lblSkipped);
    layout->addWidget(lstSkipped, 1);
    layout->addLayout(buttons);

    // Connected before setEntries, so the first takenChanged fills lblTotals and sets whether
    // cmdImport is enabled.
    connect(m_model, &BillEntryModel::takenChanged, this, &frmBillImport::showTotals);
    connect(cmdImport, &QPushButton::clicked, this, &frmBillImport::cmdImport_Click);
    connect(cmdRules, &QPushButton::clicked, this, &frmBillImport::cmdRules_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::close);

    // Entries are prepared against the current database; each carries the status and take values
    // that setData and showTotals read.
    m_model->setEntries(BillStore(*Database::current()).prepare(m_file));
    grdRows->resizeColumnsToContents();
    // With nothing ticked there is nothing to import, and so nothing to ask; once imported, the
    // dialog is accepted and nothing is pending.
    new CloseGuard(
        this, [this] { return result() != Accepted && m_model->changedByUser() && cmdImport->isEnabled(); },
        [this] { cmdImport_Click(); }, [] {});
}

void frmBillImport::showTotals()
{
    // Unticked entries only add to left; ticked ones are counted and summed by direction. For
    // example, ticked incomes of 1200 and 300 units, one ticked expense of 500 and two unticked
    // rows give 2 incomes totalling 1500, 1 expense of 500 and 2 left.
    int incomes = 0;
    int expenses = 0;
    // The sums are 64-bit, so a long bill's total cannot overflow an int.
    qint64 income = 0;
    qint64 expense = 0;
    int left = 0;
    for (const BillStore::Entry& entry : m_model->entries()) {
        if (!entry.take) {
            ++left;
            continue;
        }
        if (entry.row.income) {
            ++incomes;
            income += entry.row.units;
        } else {
            ++expenses;
            expense += entry.row.units;
        }
    }
    lblTotals->setText(tr("将要导入:收入:%1笔 %2元  支出:%3笔 %4元(另有%5笔未勾选)")
                           .arg(incomes)
                           .arg(yuanText(income))
                           .arg(expenses)
                           .arg(yuanText(expense))
                           .arg(left));
    // Disabling 导入 also quiets the close guard, which checks whether cmdImport is enabled.
    cmdImport->setEnabled(incomes + expenses > 0);
}

// The rules dialog deletes itself when closed; its destroyed signal reloads the stored rules and
// reclasses the rows the user has not classed, whether or not anything was saved.
void frmBillImport::cmdRules_Click()
{
    Database& db = *Database::current();
    auto* rules = new frmBillRules(db, this);
    rules->setAttribute(Qt::WA_DeleteOnClose);
    connect(rules, &QObject::destroyed, this, [this] { m_model->reclass(BillClassRules::load(*Database::current())); });
    runModal(rules);
}

void frmBillImport::cmdImport_Click()
{
    const BillStore::Stored stored = BillStore(*Database::current()).store(m_file.format, m_model->entries());
    // On failure the dialog stays open with its ticks and classes as they were, so the import can
    // be tried again.
    if (!stored.ok) {
        msgBox(tr("账单未能导入,当天费用没有改动,请检查后再试!"), MsgButtons::Ok, MsgIcon::Stop, kTitleNotice);
        return;
    }
    // Set before accept so that handlers of the accepted signal can read imported().
    m_imported = stored.added;
    notice(tr("已导入%1笔交易.").arg(stored.added));
    // accept() makes result() Accepted, which the close guard checks, so the closing that follows
    // asks nothing.
    accept();
}
