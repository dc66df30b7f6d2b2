#pragma once

#include <QDialog>
#include <QVector>

class DataControl;
class QLabel;
class QPushButton;
class QTreeView;
class QTreeWidget;
class QTreeWidgetItem;
class RecordSetModel;

// The overview query: the tables of the dictionary in a tree; a click on one opens the condition
// builder, Show runs the query it left and lists the rows, Report prints them as a text file or
// a banded report, and the rows can be exported for a spreadsheet.
class frmQuery : public QDialog {
    Q_OBJECT
public:
    explicit frmQuery(QWidget* parent = nullptr);

    void Form_Activate();
    void tvwTable_NodeClick(QTreeWidgetItem* node);
    void cmdShow_Click();
    void cmdReport_Click();
    void cmdCsv_Click();

    QString tableCaption() const { return TableCaption; }
    bool tableLines() const { return TableLines; }

    // The list's columns share its width in proportion to the dictionary widths.
    static QVector<int> columnWidths(const QVector<int>& widths, int listWidth);

    // Where the text report is written, relative to the working folder.
    static QString textFilePath();

protected:
    bool event(QEvent* event) override;

private:
    void FillTableTree();
    void GenHead();
    // Runs the query applied last into the list; on an engine error says so, keeps the list as it
    // was and gives false.
    bool runQuery();
    bool showsAppliedQuery() const;
    void writeTextFile();
    void ShowTableReport();

    QString TableCaption;
    bool TableLines = false;

    QLabel* Label1;
    QTreeWidget* tvwTable;
    QTreeView* lvwQuery;
    RecordSetModel* m_result;
    QPushButton* cmdShow;
    QPushButton* cmdReport;
    QPushButton* cmdCsv;
    QPushButton* cmdClose;
    DataControl* Adodc;
    DataControl* AdoTran;
};
