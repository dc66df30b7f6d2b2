#pragma once

#include "BillFile.h"
#include "BillStore.h"

#include <QAbstractTableModel>
#include <QDialog>

class QLabel;
class QPushButton;
class QTableView;
class QTreeWidget;

// The rows of a bill as they would go into the ledger: tick to take, class to change.
class BillEntryModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { Take, Date, Direction, Item, Class, Amount, Note, ColumnCount };

    explicit BillEntryModel(QObject* parent = nullptr) : QAbstractTableModel(parent) {}
    void setEntries(QList<BillStore::Entry> entries);
    const QList<BillStore::Entry>& entries() const { return m_entries; }
    // Classes the rules give again, where the user has not chosen one.
    void reclass(const class BillClassRules& rules);
    // Whether the user has ticked, unticked or classed a row since the entries were set.
    bool changedByUser() const { return m_changedByUser; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

signals:
    void takenChanged();

private:
    QList<BillStore::Entry> m_entries;
    QList<bool> m_chosenByUser;
    bool m_changedByUser = false;
};

// 导入账单: what a bill file will add to the ledger, what it leaves out and why, and the totals
// beside the file's own summary, before anything is stored; 导入 stores the ticked rows in one
// unit of work. Closing it after the user has ticked or classed rows asks first, as any window
// holding an unsaved entry does: 是 imports, 否 drops the changes, 取消 stays.
class frmBillImport : public QDialog {
    Q_OBJECT
public:
    frmBillImport(const QString& fileName, BillFile::Result file, QWidget* parent = nullptr);

    // Rows stored by 导入; 0 until then.
    int imported() const { return m_imported; }
    BillEntryModel* model() const { return m_model; }

    void cmdImport_Click();
    void cmdRules_Click();

private:
    void showTotals();

    BillFile::Result m_file;
    BillEntryModel* m_model;
    int m_imported = 0;

    QLabel* lblFile;
    QLabel* lblSummary;
    QLabel* lblTotals;
    QTableView* grdRows;
    QLabel* lblSkipped;
    QTreeWidget* lstSkipped;
    QPushButton* cmdImport;
    QPushButton* cmdRules;
    QPushButton* cmdCancel;
};
