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
// (empty with no current row), and what the user types goes into the row.
class FieldBinding : public QObject {
    Q_OBJECT
public:
    FieldBinding(DataControl* control, QLineEdit* box, const QString& field, const QString& format = QString());
    FieldBinding(DataControl* control, QComboBox* box, const QString& field);
    FieldBinding(DataControl* control, QPlainTextEdit* box, const QString& field);

    QString field() const { return m_field; }
    // Shows the current row's value again.
    void show();

private:
    void write(const QString& text);
    void markRefused(bool refused);

    QPointer<DataControl> m_control;
    QPointer<QWidget> m_box;
    QString m_field;
    QString m_format;
    bool m_showing = false;
};
