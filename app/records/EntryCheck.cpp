#include "EntryCheck.h"

#include "DateText.h"
#include "Messages.h"

#include <QApplication>
#include <QFocusEvent>
#include <QLineEdit>

namespace {
const char* const kSkipsEntryChecks = "skipsEntryChecks";
} // namespace

void skipEntryChecks(QWidget* control)
{
    control->setProperty(kSkipsEntryChecks, true);
}

EntryCheck::EntryCheck(QLineEdit* box, Test test, QString message, std::function<void()> onValid)
    : QObject(box), m_box(box), m_test(std::move(test)), m_message(std::move(message)), m_onValid(std::move(onValid))
{
    box->installEventFilter(this);
}

bool EntryCheck::check()
{
    if (m_test(m_box->text())) {
        if (m_onValid)
            m_onValid();
        return true;
    }
    m_checking = true;
    notice(m_message);
    if (m_refocus)
        m_box->setFocus();
    m_checking = false;
    return false;
}

bool EntryCheck::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_box && event->type() == QEvent::FocusOut && !m_checking && m_box->isEnabled()) {
        // Leaving the box, not the window: a message box or another program taking the focus is
        // not the user leaving the box.
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        // The focus has already moved on when the box hears it has lost it.
        const QWidget* next = QApplication::focusWidget();
        const bool closing = next && next->property(kSkipsEntryChecks).toBool();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason && !closing)
            check();
    }
    return false;
}

bool isDateText(const QString& text)
{
    return parseDateText(text).has_value();
}

EntryCheck* installDateCheck(QLineEdit* box, std::function<void()> onValid)
{
    return new EntryCheck(box, isDateText, kDateCheckMessage, std::move(onValid));
}
