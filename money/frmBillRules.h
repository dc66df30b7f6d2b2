#pragma once

#include "BillClassRules.h"

#include <QDialog>

class Database;
class QPushButton;
class QTableWidget;

// 分类规则: the keywords that give an imported transaction its class, first match first. The
// user adds, changes, removes and saves them.
class frmBillRules : public QDialog {
    Q_OBJECT
public:
    explicit frmBillRules(Database& db, QWidget* parent = nullptr);

    bool saved() const { return m_saved; }
    void cmdAdd_Click();
    void cmdDelete_Click();
    void cmdSave_Click();

    // The rules as the grid shows them (rows without a keyword left out), and whether they
    // differ from the stored ones.
    QList<BillClassRules::Rule> shownRules() const;
    bool hasUnsavedChange() const;

private:
    void addRow(const QString& keyword, const QString& cls);

    Database& m_db;
    bool m_saved = false;
    QTableWidget* grdRules;
    QPushButton* cmdAdd;
    QPushButton* cmdDelete;
    QPushButton* cmdSave;
    QPushButton* cmdClose;
};
