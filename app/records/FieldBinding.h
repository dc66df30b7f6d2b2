#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

class DataControl;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QWidget;

// A box bound to one field of a data control's current row: it shows the field after every move
// (empty with no current row), and what the user types goes into the row. With no current row
// (an empty table, past either end, a row just deleted) the box takes no typing: there is no row
// for it to go into.
class FieldBinding : public QObject {
    Q_OBJECT
public:
    FieldBinding(DataControl* control, QLineEdit* box, const QString& field, const QString& format = QString());
    FieldBinding(DataControl* control, QComboBox* box, const QString& field);
    FieldBinding(DataControl* control, QPlainTextEdit* box, const QString& field);

    QString field() const { return m_field; }
    QWidget* box() const { return m_box; }
    // Shows the current row's value again.
    void show();

    // The box's text as the user sees it.
    QString text() const;
    // Puts a text into the box as if the user had typed it: it goes into the row.
    void setText(const QString& text);
    // Whether the user changed the box since the row was shown; a box left alone is never
    // written back, so a value shown in a display format stays as stored.
    bool isEdited() const { return m_edited; }
    // Whether the box holds a text the field cannot take (it is not in the row).
    bool isRefused() const;

    // Keeps the box from taking typing even with a current row (a window outside its edit mode).
    void setReadOnly(bool readOnly);
    bool isReadOnly() const { return m_readOnly; }

private:
    void write(const QString& text);
    void connectRowChanges();
    bool hasRow() const;
    void applyReadOnly();
    void markRefused(bool refused);

    QPointer<DataControl> m_control;
    QPointer<QWidget> m_box;
    QString m_field;
    QString m_format;
    bool m_showing = false;
    bool m_edited = false;
    bool m_readOnly = false;
};
