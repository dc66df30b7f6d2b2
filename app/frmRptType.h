#pragma once

#include <QDialog>

// The report-type choice. No command opens it; it is kept so that the kind exists.
class frmRptType : public QDialog {
    Q_OBJECT
public:
    explicit frmRptType(QWidget* parent = nullptr);
};
