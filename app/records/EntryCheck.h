#pragma once

#include "Messages.h"

#include <QObject>
#include <QString>
#include <functional>

class QLineEdit;
class QWidget;

// Checks a box's text when the user leaves it. A text that fails shows the message (title
// 提示信息, OK, information icon) and the focus goes back into the box; a text that passes runs
// the window's follow-up (copying a from-date into the to-box, say). The text is never reformatted.
class EntryCheck : public QObject {
    Q_OBJECT
public:
    using Test = std::function<bool(const QString&)>;

    EntryCheck(QLineEdit* box, Test test, QString message, std::function<void()> onValid = {});

    // Runs the check as leaving the box does; true when the text passed.
    bool check();
    // Whether a failed check puts the focus back into the box (it does unless a window says not).
    void setRefocus(bool refocus) { m_refocus = refocus; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* m_box;
    Test m_test;
    QString m_message;
    std::function<void()> m_onValid;
    bool m_checking = false;
    bool m_refocus = true;
};

// Going for this control (a window's Close) does not check the box being left: the user is
// leaving the window, and a message would keep them in it.
void skipEntryChecks(QWidget* control);

// Year-month-day with a four-digit year; an empty text is not a date.
bool isDateText(const QString& text);

inline constexpr UiText kDateCheckMessage{
    "EntryCheck", QT_TRANSLATE_NOOP("EntryCheck", "请以'年-月-日'的格式输入正确的日期,年、月、日的数据不能超出范围!")};

// The date entry check.
EntryCheck* installDateCheck(QLineEdit* box, std::function<void()> onValid = {});
