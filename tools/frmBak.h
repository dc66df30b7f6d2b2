#pragma once

#include <QDialog>

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

// Copies the database file to a removable medium or a chosen folder while the program runs, and
// restores it from such a copy.
class frmBak : public QDialog {
    Q_OBJECT
public:
    explicit frmBak(QWidget* parent = nullptr);

    // Where the backup goes: the first or the second removable medium, or a chosen folder.
    enum class Target { DriveA, DriveB, Other };
    Target target() const { return m_target; }
    // The folder the copy is written to now; empty when that medium is not mounted.
    QString BackupDrive() const;

    void cmdOK_Click();
    void cmdRestore_Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void opnOther_Click();
    void refreshTips();
    // Shows under the options the folder the copy goes to now.
    void showTarget();

    QGroupBox* Frame1;
    QRadioButton* opnA;
    QRadioButton* opnB;
    QRadioButton* opnOther;
    QLabel* lblTarget;
    QCheckBox* chkEncrypt;
    QPushButton* cmdOK;
    QPushButton* cmdRestore;
    QPushButton* cmdClose;
    Target m_target = Target::DriveA;
    QString m_otherFolder;
};
