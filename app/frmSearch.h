#pragma once

#include "GlobalSearch.h"

#include <QDialog>

class QLineEdit;
class QTreeWidget;
class QTreeWidgetItem;

// 全局搜索: results come as the user types, grouped by the window that keeps them, the matching
// text marked; Enter or a double-click opens that window on that row.
class frmSearch : public QDialog {
    Q_OBJECT
public:
    explicit frmSearch(QWidget* parent = nullptr);

    void setText(const QString& text);
    QTreeWidget* results() const { return tvwResults; }
    // Opens the window of a result on its row; false for a group's line.
    bool openResult(QTreeWidgetItem* item);

    // Whether `hit` is what a window shows on the row: used to check where a result opened.
    static bool openWindowOn(const GlobalSearch::Hit& hit);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void runSearch();

    QLineEdit* txtSearch;
    QTreeWidget* tvwResults;
    QList<GlobalSearch::Hit> m_hits;
};
