#pragma once

#include <QDialog>

class DataControl;
class DataGrid;
class QTabWidget;

// The whole address book at a glance: three grids on one data control, one tab page each for the
// basic data, the means of contact and the work data.
class frmFriList : public QDialog {
    Q_OBJECT
public:
    explicit frmFriList(QWidget* parent = nullptr);

private:
    DataControl* Adodc = nullptr;
    QTabWidget* SSTab = nullptr;
    DataGrid* dgFBasic = nullptr;
    DataGrid* dgFContact = nullptr;
    DataGrid* dgFWork = nullptr;
};
