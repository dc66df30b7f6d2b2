#pragma once

#include "Messages.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QWidget>
#include <functional>
#include <vector>

class CloseGuard;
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
    // What a drop-down list shows for a stored text that is not one of its items: the previous
    // choice, nothing, or the text itself as an extra item until another row is shown (so that a
    // Save writes it back unchanged).
    enum class Unlisted { KeepChoice, ShowEmpty, ShowValue };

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

    // Save's half: which box (or which value) goes into which field. A box is read as its text
    // (a list's current text); an empty box empties the field.
    RecordForm& write(const QString& field, QWidget* box);
    RecordForm& write(const QString& field, std::function<QVariant()> value, QWidget* box = nullptr);
    // Box texts go in without blanks at either end.
    RecordForm& trimOnWrite(bool on = true);
    // What Save says when the file does not take the row (kNotSavedText unless the window has
    // its own word for it).
    RecordForm& notSavedMessage(const QString& text);
    // For windows with one word for every way Save can fail: a box its field refuses and a row the
    // file refuses both say `text` (OK, information icon, 提示信息), and the focus goes to `focus`.
    RecordForm& oneSaveFailure(const QString& text, QWidget* focus);

    void ShowRecord();
    void EnableEdit();
    void DisableEdit();
    // Between EnableEdit and DisableEdit: an entry is being added or edited.
    bool isEditing() const { return m_state.editing; }

    // Writes the declared boxes into the row being added or edited and stores it. A box whose
    // text its field refuses is named in one message and gets the focus, nothing is written, and
    // the window stays as it is with the text as typed; a row the file does not take, or no row
    // to write into, says the not-saved message the same way. When the row being edited was
    // deleted meanwhile, nothing is written and nothing said. True when the window may leave its
    // edit state.
    bool writeBack();

    // Guards the window's close (see CloseGuard) while the form is editing: saving runs the
    // window's save routine, which must DisableEdit on success; discarding drops the entry.
    RecordForm& guardClose(QWidget* window, std::function<void()> save);
    // Before a command that leaves the entry (Add, a find): asks whether to save or drop a
    // pending entry; false when the user stays with it.
    bool mayLeaveEntry();

    // What a message calls a box: the text of the label beside it, without its access key and
    // colon; else its accessible name; else its object name.
    static QString boxCaption(const QWidget* box);

    // After every move: the record-position caption, then ShowRecord when a row is shown, then
    // the window's own step.
    void followMoves(std::function<void()> after = {});

    DataControl* control() const { return m_control; }

signals:
    // Save began the new row again (a find had dropped the one Add began): its number changed.
    void newRowBegun();

private:
    struct Writer {
        QString field;
        std::function<QVariant()> value;
        QPointer<QWidget> box;
    };
    void discardWrites();
    // Tells the user why Save did not store the row, focusing `box`; always false.
    bool refuse(const QString& text, QWidget* box);

    struct Copier {
        QString field;
        std::function<void(const QVariant&)> apply;
    };
    QPointer<DataControl> m_control;
    std::vector<Copier> m_copiers;
    std::vector<Writer> m_writers;
    QList<QPointer<QWidget>> m_editControls;
    bool m_nullAsEmpty = false;
    bool m_trim = false;
    QString m_notSaved = kNotSavedText;
    QString m_oneFailure;
    QPointer<QWidget> m_oneFailureFocus;
    // Where an entry stands: whether editing is on, and which row Save writes into.
    struct EntryState {
        enum class Target {
            Shown,  // the row shown
            NewRow, // the row begun by Add, even after a find has moved away from it
            Gone,   // none: the row of the entry was deleted, Save stores nothing
        };
        bool editing = false;
        Target target = Target::Shown;
    };
    EntryState m_state;
    std::function<void()> m_save; // the window's Save, declared with guardClose
    QPointer<CloseGuard> m_guard;
};
