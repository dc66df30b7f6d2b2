#pragma once

#include <QDate>
#include <QDialog>

// A month calendar standing on today, each day with its lunar date, solar term or festival; the
// chosen day in words below it; and a close button.
class frmCalendar : public QDialog {
    Q_OBJECT
public:
    explicit frmCalendar(QWidget* parent = nullptr);

    // 2026年9月25日 星期五  农历八月十五  中秋
    static QString dayText(const QDate& day);
};
