#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>

class Database;
class QLabel;
class QToolButton;
class RecordSet;

// A window's data control: a record set on a table or SQL text, and a navigation bar with the
// first, previous, next and last arrows around its caption. Every move of its record set is
// announced as moveComplete().
class DataControl : public QWidget {
    Q_OBJECT
public:
    enum CommandType { CmdUnknown = 8, CmdText = 1, CmdTable = 2 };

    explicit DataControl(QWidget* parent = nullptr, Database* db = nullptr);
    ~DataControl() override;

    void setRecordSource(const QString& source) { m_source = source; }
    QString recordSource() const { return m_source; }
    void setCommandType(int type) { m_commandType = type; }
    int commandType() const { return m_commandType; }

    // Runs the record source again; the first row becomes current.
    bool refresh();
    RecordSet* recordset() const { return m_recordset; }

    QString caption() const;
    void setCaption(const QString& caption);

    // For windows whose Save writes their boxes into the row begun by Add: until it is saved,
    // that row stays current; the arrows and the grid wait. (Windows bound field by field let
    // the user move on, which stores the row.)
    void setKeepsNewRowCurrent(bool keep);
    bool keepsNewRowCurrent() const { return m_keepNewRow; }
    // Whether the current row is a row begun by Add that must stay current.
    bool holdsNewRow() const;
    // Before a move by the user: stores what was typed into the current row. A change the file
    // refuses is not dropped by the move: the user is told (kNotSavedText) and the move waits.
    bool storePending();

    // Asked before the arrows or a grid take the user to another row: false keeps the current row
    // (the window has told the user why, say a box whose text the row cannot take).
    void setLeaveGuard(std::function<bool()> guard) { m_leaveGuard = std::move(guard); }
    // Whether the user may leave the current row now: the window's guard allows it and what was
    // typed into the row is stored.
    bool mayLeaveRow();

signals:
    void moveComplete();
    // The user deleted the current row (the delete commands say so after a delete that was kept).
    void rowDeleted();
    void refreshed();

private:
    void updateArrows();

    QString m_source;
    int m_commandType = CmdTable;
    bool m_keepNewRow = false;
    std::function<bool()> m_leaveGuard;
    RecordSet* m_recordset = nullptr;
    QLabel* m_caption = nullptr;
    QToolButton* m_first = nullptr;
    QToolButton* m_previous = nullptr;
    QToolButton* m_next = nullptr;
    QToolButton* m_last = nullptr;
};
