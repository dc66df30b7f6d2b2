#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

class BoundForm;
class QPushButton;
class QWidget;

// The buttons an editing flag switches.
struct EditButtons {
    QPushButton* add = nullptr;
    QPushButton* edit = nullptr;
    QPushButton* save = nullptr;
    QPushButton* remove = nullptr;
    QPushButton* close = nullptr;
};

// Bound windows with an editing flag: the boxes stay enabled, but outside edit mode every key
// typed into them is discarded; in edit mode the boxes' own key filters apply. Add begins a row
// carrying the texts of some boxes over from the row shown before (and may propose the next
// number), Edit switches the flag on for the row shown, Save stores the row and switches it off.
// A row the file does not take keeps the window in its edit state with what was typed.
//
//   Viewing: typing discarded; Add, Edit, Delete, Close on; Save and the input lists off.
//   Adding:  typing filtered; Save and the lists on; Add, Edit, Delete, Close off.
//   Editing: typing filtered; Save and the lists on; Add, Delete, Close on; Edit off (or kept on).
class EditingFlag : public QObject {
    Q_OBJECT
public:
    enum class State { Viewing, Adding, Editing };

    // Governs every box bound so far in `form`; connects Add, Edit and Save.
    EditingFlag(BoundForm* form, const EditButtons& buttons, QObject* parent = nullptr);

    // Input-aid lists, usable only in edit mode.
    EditingFlag& inputLists(const QList<QWidget*>& lists);
    // Boxes whose texts Add carries from the row shown into the new row.
    EditingFlag& carryOver(const QList<QWidget*>& boxes);
    // Add proposes the number in this box plus one; a box not holding a number leaves the number
    // proposed before (none at first).
    EditingFlag& proposeNextNumber(QWidget* box);
    // Edit stays enabled while editing.
    EditingFlag& editStaysEnabled(bool on = true);

    bool isEditing() const { return m_state != State::Viewing; }
    State state() const { return m_state; }

    void add();
    void edit();
    // False, with the window still in its edit state, when the row could not be stored.
    bool save();
    // Drops what was typed into the row (a row begun by Add with it) and leaves edit mode.
    void discard();
    // In edit mode with something typed that is not stored yet.
    bool hasUnsavedEntry() const;

    // The texts Add will carry over, and the number it proposed last.
    QStringList carried() const { return m_carried; }
    QString proposedNumber() const { return m_nextNumber; }

signals:
    void stateChanged(EditingFlag::State state);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void enter(State state);
    void remember();

    BoundForm* m_form;
    EditButtons m_buttons;
    QList<QPointer<QWidget>> m_boxes;
    QList<QPointer<QWidget>> m_lists;
    QList<QPointer<QWidget>> m_carry;
    QPointer<QWidget> m_numberBox;
    QStringList m_carried;
    QString m_nextNumber;
    bool m_editStays = false;
    State m_state = State::Viewing;
};
