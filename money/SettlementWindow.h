#pragma once

#include <QDialog>
#include <QString>
#include <QVector>
#include <memory>

#include "KeyFilter.h"
#include "RecordSetModel.h"

class DataControl;
class DataGrid;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class Settlement;

// The three settlement windows (by day, month and year) are one window configured by level:
// two range boxes with their key filters and checks, the statistics button that runs one click
// of the settlement, its progress, and the grid of the totals table.
class SettlementWindow : public QDialog {
    Q_OBJECT
public:
    struct Texts {
        const char* objectName;
        QString caption;
        QString prompt;      // Label2
        QString hint;        // Label1
        QString note;        // Label5, empty for none
        QString computeText; // cmdTDay
        QString closeText;   // cmdClose
        const char* gridName;
        QVector<RecordSetModel::ColumnDef> columns;
        KeyRule fromKeys;
        KeyRule toKeys;
        QString checkMessage; // a box that holds no day (month, year) when it is left
        QString intro;        // shown before a click's runs, empty for none
    };

    SettlementWindow(const Texts& texts, std::unique_ptr<Settlement> settlement, QWidget* parent = nullptr);
    ~SettlementWindow() override;

    // One click of the statistics button; false when a box held no valid range.
    bool cmdTDay_Click();

protected:
    // Sets the run flag this level's completed click sets.
    virtual void markDone() {}
    // A button of the window's own, below the statistics and close buttons.
    void addButton(QPushButton* button);
    QString fromText() const;

private:
    bool boxIsValid(QLineEdit* box) const;

    Texts m_texts;
    std::unique_ptr<Settlement> m_settlement;
    QLineEdit* txtFrom;
    QLineEdit* txtTo;
    QPushButton* cmdTDay;
    QPushButton* cmdClose;
    QProgressBar* pbrCT;
    QLabel* lblInfor;
    DataGrid* m_grid;
    DataControl* Adodc1;
    DataControl* Adodc2;
    class QVBoxLayout* m_buttons = nullptr;
};
