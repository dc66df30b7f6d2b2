#pragma once

#include <QDialog>

// A month calendar standing on today, and a close button.
class frmCalendar : public QDialog {
    Q_OBJECT
public:
    explicit frmCalendar(QWidget* parent = nullptr);
};
