#pragma once

#include "ReferenceDescription.h"

#include <QDialog>
#include <QList>
#include <QPointer>

class BoundForm;
class DataControl;
class DataGrid;
class EditingFlag;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// A reference-table window built from its declaration: the data control Adodc1 on the table,
// boxes txtFields(i) bound to the fields of its current row, a grid, the buttons and input lists.
// Add, Delete, Save, Edit, Query and Close behave as the family does; the windows with more of
// their own (the timetable's stops) add it in their own class.
class ReferenceWindow : public QDialog {
    Q_OBJECT
public:
    explicit ReferenceWindow(const ReferenceDescription& desc, QWidget* parent = nullptr);

    const ReferenceDescription& desc() const { return m_desc; }
    DataControl* dataControl() const { return Adodc1; }
    BoundForm* boundForm() const { return m_form; }
    // Null in the bound family.
    EditingFlag* editingFlag() const { return m_flag; }
    QWidget* box(int index) const { return m_boxes.value(index); }
    QPushButton* button(const QString& name) const;

public slots:
    void reject() override;

private:
    void buildControls();
    void connectButtons();
    void deleteRow();
    void openQuery();

    ReferenceDescription m_desc;
    DataControl* Adodc1 = nullptr;
    DataGrid* m_grid = nullptr;
    BoundForm* m_form = nullptr;
    EditingFlag* m_flag = nullptr;
    QList<QWidget*> m_boxes;
    QList<QPushButton*> m_buttons;
};
