#pragma once

#include "KeyFilter.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <optional>

class DataControl;
struct DbFailure;
class FieldBinding;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QWidget;

// How a bound box shows and takes its field: BoxRule().shownAs("yyyy-MM-dd").accepting(KeyRules::Date).
struct BoxRule {
    QString format;              // display format of the value ("yyyy-MM-dd", "0"); empty: plain
    int maxLength = 0;           // characters the box takes; 0: no limit of its own
    std::optional<KeyRule> keys; // the keys the box accepts; none: every key
    bool refocus = false;        // the focus goes back into the box after a refused key
    bool date = false;           // a year-month-day box of a copying window (see asDate)
    bool lines = false;          // several lines, with a vertical scroll bar (copying windows)

    BoxRule& shownAs(const QString& pattern)
    {
        format = pattern;
        return *this;
    }
    BoxRule& atMost(int characters)
    {
        maxLength = characters;
        return *this;
    }
    BoxRule& accepting(const KeyRule& rule, bool refocusAfterMessage = false)
    {
        keys = rule;
        refocus = refocusAfterMessage;
        return *this;
    }
    // Shown as yyyy-MM-dd, with the date key filter and the date entry check; Save stores a date.
    BoxRule& asDate()
    {
        date = true;
        format = QStringLiteral("yyyy-MM-dd");
        return *this;
    }
    BoxRule& multiLine()
    {
        lines = true;
        return *this;
    }
};

// The bound-window pattern: a window declares which box is bound to which field of its data
// control's current row; every move then shows the row (empty boxes with no current row), and
// what the user types goes into the row. A box the user left alone is never written back, so a
// value shown in a display format stays as stored.
//
// Nothing typed is lost: before the user leaves the row (arrows, grid, Add, Save, closing), the
// row is stored; a text the row cannot take or a row the file refuses is reported naming the
// box, the box gets the focus, and the row stays current with what was typed.
class BoundForm : public QObject {
    Q_OBJECT
public:
    // Guards the control's row against being left with what its boxes hold unstored.
    explicit BoundForm(DataControl* control, QObject* parent = nullptr);

    // `name` is the box's label as messages call it ("开户日期"; a trailing colon is dropped).
    BoundForm& bind(const QString& field, QLineEdit* box, const QString& name, const BoxRule& rule = {});
    BoundForm& bind(const QString& field, QPlainTextEdit* box, const QString& name);
    BoundForm& bind(const QString& field, QComboBox* box, const QString& name);

    // Stores what the boxes hold into the current row. False, after a message naming the box,
    // when a box holds a text its field cannot take or the file refuses the row; the row stays
    // current and the boxes keep their text. A new row nothing was typed into is left to be
    // dropped by the move.
    bool storeRow();
    // Add of the bound windows: stores the row shown, then begins a new row (the boxes go empty)
    // and puts the focus in the first box. False when the row shown could not be stored.
    // `proposed` texts go into their boxes as if typed; a new row that holds nothing else is
    // still dropped by a move.
    bool addNew(const QList<std::pair<QWidget*, QString>>& proposed = {});
    // Save: stores the current row, a new one even when nothing was typed into it, and shows it
    // as stored. False as storeRow().
    bool save();

    // Whether something typed is not stored yet: a change to the row, or a box whose text the
    // row cannot take.
    bool hasUnstoredEntry() const;
    // Drops what was typed into the row (a row begun by Add with it) and shows the row again.
    void discard();

    // Puts a text into a bound box as if the user had typed it (an input-aid list's choice,
    // a value Add carries over).
    void setText(QWidget* box, const QString& text);

    FieldBinding* binding(const QString& field) const;
    FieldBinding* binding(const QWidget* box) const;
    QList<FieldBinding*> bindings() const;
    QString nameOf(const FieldBinding* binding) const;
    DataControl* control() const;

private:
    struct Bound {
        FieldBinding* binding;
        QString name;
    };
    BoundForm& add(FieldBinding* binding, const QString& name);
    bool store(bool keepEmptyNewRow);
    void reportRefused(const Bound& bound);
    void reportNotStored(const DbFailure& failure);

    QPointer<DataControl> m_control;
    QHash<QString, QString> m_proposed; // field -> text Add put into the new row
    QList<Bound> m_bound;
};
