#include "KeyFilter.h"

#include "Messages.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QWidget>

namespace KeyRules {
const KeyRule Digit{QStringLiteral("0123456789."), QStringLiteral("请输入数字!")};
const KeyRule Date{QStringLiteral("0123456789-"), QStringLiteral("请输入正确的日期字符('0--9','-').")};
const KeyRule Telephone{QStringLiteral("0123456789();,-"), QStringLiteral("请输入数字!")};
const KeyRule MonthFrom{QStringLiteral("0123456789"), QStringLiteral("请输入正确的月份.")};
const KeyRule MonthTo{QStringLiteral("0123456789"), QStringLiteral("请输入正确的月份字符('0--9').")};
const KeyRule Year{QStringLiteral("0123456789"), QStringLiteral("请输入正确的年份字符('0--9').")};
const KeyRule Time{QStringLiteral("0123456789- :"), QStringLiteral("请输入正确的时间字符(空格,'0--9','-',':').")};
const KeyRule NumberList{QStringLiteral("0123456789.,"), QStringLiteral("请输入数字!")};
} // namespace KeyRules

namespace {

constexpr int kBackspace = 8;

constexpr int kDelete = 0x7f;

// Keys that type nothing: navigation, Enter, Tab, Escape, Delete and shortcuts.
bool typesNothing(const QString& text)
{
    if (text.isEmpty())
        return true;
    const QChar c = text.at(0);
    return text.size() == 1 && ((c.unicode() < 0x20 && c.unicode() != kBackspace) || c.unicode() == kDelete);
}

class KeySwallower : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        // Tab and Escape keep moving the focus and closing windows.
        return key->key() != Qt::Key_Tab && key->key() != Qt::Key_Backtab && key->key() != Qt::Key_Escape &&
               (!key->text().isEmpty() || key->key() == Qt::Key_Delete || key->key() == Qt::Key_Backspace);
    }
};

} // namespace

int filterKey(int keyAscii, const KeyRule& rule)
{
    if (keyAscii == kBackspace || rule.allowed.contains(QChar(keyAscii)))
        return keyAscii;
    notice(rule.message);
    return 0;
}

KeyFilter::KeyFilter(QWidget* box, KeyRule rule, bool refocus)
    : QObject(box), m_box(box), m_rule(std::move(rule)), m_refocus(refocus)
{
    box->setAttribute(Qt::WA_InputMethodEnabled, false);
    box->installEventFilter(this);
}

bool KeyFilter::accept(const QString& typed)
{
    for (const QChar c : typed) {
        if (filterKey(c.unicode(), m_rule) == 0) {
            if (m_refocus)
                m_box->setFocus();
            return false;
        }
    }
    return true;
}

bool KeyFilter::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_box || event->type() != QEvent::KeyPress)
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    if (typesNothing(key->text()))
        return false;
    return !accept(key->text());
}

KeyFilter* installKeyFilter(QWidget* box, const KeyRule& rule, bool refocus)
{
    return new KeyFilter(box, rule, refocus);
}

void swallowKeys(QWidget* box)
{
    box->setAttribute(Qt::WA_InputMethodEnabled, false);
    auto* swallower = new KeySwallower(box);
    box->installEventFilter(swallower);
    // An editable combo box types into its line edit.
    if (auto* combo = qobject_cast<QComboBox*>(box); combo && combo->lineEdit()) {
        combo->lineEdit()->setAttribute(Qt::WA_InputMethodEnabled, false);
        combo->lineEdit()->installEventFilter(swallower);
    }
}
