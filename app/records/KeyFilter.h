#pragma once

#include <QObject>
#include <QString>

class QWidget;

// The characters a box accepts besides backspace, and what the user is told about any other key.
struct KeyRule {
    QString allowed;
    QString message;
};

namespace KeyRules {
// Digits, "." and backspace.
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
} // namespace KeyRules

// The classic key filter: the key code when it passes, else the rule's message (title 提示信息,
// OK, information icon) and 0, so that the key is discarded.
int filterKey(int keyAscii, const KeyRule& rule);

// Filters the keys typed into a box by a rule. With refocus the focus goes back into the box
// after the message. Navigation keys, Enter, Tab and shortcuts are not characters and pass.
class KeyFilter : public QObject {
    Q_OBJECT
public:
    KeyFilter(QWidget* box, KeyRule rule, bool refocus);

    // Whether a typed text passes; shows the message when it does not.
    bool accept(const QString& typed);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* m_box;
    KeyRule m_rule;
    bool m_refocus;
};

KeyFilter* installKeyFilter(QWidget* box, const KeyRule& rule, bool refocus = true);

// Every key press in the box is discarded, so its text changes only by a choice from its list.
void swallowKeys(QWidget* box);
