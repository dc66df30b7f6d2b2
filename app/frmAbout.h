#pragma once

#include <QDialog>

// The About box: product name, version and what the program is for. frmRptTyp1 is a second copy
// of it under its own kind.
class frmAbout : public QDialog {
    Q_OBJECT
public:
    explicit frmAbout(const QString& kind = QStringLiteral("frmAbout"), QWidget* parent = nullptr);
};
