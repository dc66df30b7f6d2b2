#pragma once

#include "Messages.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

class QKeyEvent;
class QWidget;

// The characters a box accepts besides backspace, and what the user is told about any other
// character. An empty set accepts every character but the control characters (tab and line
// breaks excepted). With onePoint a second "." is refused too.
struct KeyRule {
    QString allowed;
    QString message;
    bool onePoint = false;
    MsgIcon icon = MsgIcon::Information;
};

namespace KeyRules {
// Digits, one "." and backspace.
extern const KeyRule Digit;
// Digits, "-" and backspace.
extern const KeyRule Date;
// Digits, backspace, "(", ")", ";", "," and "-".
extern const KeyRule Telephone;
// Digits and backspace; the two month boxes of the monthly settlement word it differently.
extern const KeyRule MonthFrom;
extern const KeyRule MonthTo;
// Digits and backspace.
extern const KeyRule Year;
// Digits, backspace, "-", space and ":".
extern const KeyRule Time;
// Digits, ".", "," and backspace.
extern const KeyRule NumberList;
// Any text but control characters (a NUL, a form feed): what every text box takes.
extern const KeyRule Text;
} // namespace KeyRules

// The classic key filter: the key code when it passes, else the rule's message (title 提示信息,
// OK, information icon) and 0, so that the key is discarded.
int filterKey(int keyAscii, const KeyRule& rule);

// Filters what goes into a box by a rule: the text a key inserts whatever modifiers are held
// (Alt+A inserts "a"), pasted text (keys, context menu, middle click, drops) and text committed
// by an input method. Text that fails is refused whole with the rule's message; with refocus the
// focus goes back into the box after it. Keys that insert nothing (navigation, Enter, Tab,
// shortcuts) pass. Works on line edits, editable lists and the two multi-line boxes.
// Into a one-line box, pasted or dropped line breaks come as blanks, as the box shows them, and
// text longer than the box takes is refused whole with a message naming its limit.
class KeyFilter : public QObject {
    Q_OBJECT
public:
    KeyFilter(QWidget* box, KeyRule rule, bool refocus);

    // Judges what comes next by another rule (a box whose field changes).
    void setRule(KeyRule rule);
    // Whether typed text passes; shows the message when it does not.
    bool accept(const QString& typed);
    // Whether inserting `inserted` giving the box's text `result` passes (a second point is
    // judged on the result); shows the message when it does not.
    bool accept(const QString& inserted, const QString& result);

    // What a key press inserts into a text box: its text unless that is no printable character
    // or Control (with or without Shift) is held, as Qt's boxes decide.
    static QString insertedText(const QKeyEvent* key);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool passes(const QString& inserted, const QString& result) const;
    // The editor's text with `inserted` in place of its selection.
    QString resultOf(const QString& inserted) const;
    bool editable() const;
    // Pastes the clipboard when its text passes.
    void paste();
    // Inserts pasted or dropped text at `position` (the cursor when negative) when it passes;
    // false when it was refused.
    bool insertPasted(QString text, int position = -1);
    bool showContextMenu(const class QContextMenuEvent* event);

    QPointer<QWidget> m_box;
    QPointer<QWidget> m_editor; // the widget typed into (an editable list's line edit)
    KeyRule m_rule;
    bool m_refocus;
};

KeyFilter* installKeyFilter(QWidget* box, const KeyRule& rule, bool refocus = true);
// The filter every text box has (KeyRules::Text), installed once; the record pieces install it on
// the boxes they know.
void refuseControlCharacters(QWidget* box);

// Every key press in the box is discarded, so its text changes only by a choice from its list.
void swallowKeys(QWidget* box);
