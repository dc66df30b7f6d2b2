#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QWidget>
#include <functional>
#include <vector>

class DataControl;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QTextEdit;

// The copying-window pattern: a window declares which field goes into which box and which
// controls editing switches on; ShowRecord, EnableEdit and DisableEdit then come from here.
// ShowRecord copies field by field; a field that cannot be read leaves its box as it was, and the
// fields after it are still copied. A null field does the same unless the window asks for empty
// boxes (showNullAsEmpty).
class RecordForm : public QObject {
    Q_OBJECT
public:
    // What a drop-down list shows for a stored text that is not one of its items.
    enum class Unlisted { KeepChoice, ShowEmpty };

    explicit RecordForm(DataControl* control, QObject* parent = nullptr);

    RecordForm& show(const QString& field, QLineEdit* box, const QString& format = QStringLiteral("yyyy-MM-dd"));
    // The stored text selects the matching item; a blank value empties the box; a value not in
    // the list leaves a drop-down list as it was (or empties it, with Unlisted::ShowEmpty) and goes
    // into an editable box's text.
    RecordForm& show(const QString& field, QComboBox* box, Unlisted unlisted = Unlisted::KeepChoice);
    RecordForm& show(const QString& field, QPlainTextEdit* box);
    RecordForm& show(const QString& field, QTextEdit* box);
    RecordForm& show(const QString& field, std::function<void(const QVariant&)> apply);
    RecordForm& editControls(const QList<QWidget*>& controls);
    // A null field empties its box instead of leaving the previous row's value there, for windows
    // whose Save writes the boxes back: another row's value must never be saved into this one.
    // A row just begun by AddNew still leaves the boxes as they were.
    RecordForm& showNullAsEmpty(bool on = true);

    void ShowRecord();
    void EnableEdit();
    void DisableEdit();

    // After every move: the record-position caption, then ShowRecord when a row is shown, then
    // the window's own step.
    void followMoves(std::function<void()> after = {});

    DataControl* control() const { return m_control; }

private:
    struct Copier {
        QString field;
        std::function<void(const QVariant&)> apply;
    };
    QPointer<DataControl> m_control;
    std::vector<Copier> m_copiers;
    QList<QPointer<QWidget>> m_editControls;
    bool m_nullAsEmpty = false;
};
