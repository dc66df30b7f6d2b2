/*
 * Keeps what goes into a text box within a KeyRule's set of characters: typed keys, committed
 * input-method text, pastes by key, menu or middle button, and drops all meet one check before the
 * box takes them. A KeyFilter watches the box as an event filter, along with a combo box's line
 * edit and a multi-line box's viewport. insertedText picks out what a key would insert, resultOf
 * predicts the box's text afterwards, passes judges both, and accept shows the rule's message on a
 * refusal. One-line boxes take every paste through insertPasted, which also flattens line breaks
 * and checks the length. swallowKeys instead drops every typing key without a word.
 */
#include "KeyFilter.h"

#include "Messages.h"
#include "TextCheck.h"

#include <QAbstractScrollArea>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QDropEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QWidget>

namespace KeyRules {
// The messages are kept as written and translated when they are shown (shownMessage).
const KeyRule Digit{QStringLiteral("0123456789."), QString::fromUtf8(QT_TRANSLATE_NOOP("KeyRules", "请输入数字!")),
                    true};
const KeyRule Date{QStringLiteral("0123456789-"),
                   QString::fromUtf8(QT_TRANSLATE_NOOP("KeyRules", "请输入正确的日期字符('0--9','-')."))};
// Telephone numbers also take brackets, semicolons, commas and hyphens, so several numbers fit in
// one box.
const KeyRule Telephone{QStringLiteral("0123456789();,-"),
                        QString::fromUtf8(QT_TRANSLATE_NOOP("KeyRules", "请输入数字!"))};
const KeyRule MonthFrom{QStringLiteral("0123456789"),
                        QString::fromUtf8(QT_TRANSLATE_NOOP("KeyRules", "请输入正确的月份."))};
const KeyRule MonthTo{QStringLiteral("0123456789"),
                      QString::fromUtf8(QT_TRANSLATE_NOOP("KeyRules", "请输入正确的月份字符('0--9')."))};
const KeyRule Year{QStringLiteral("0123456789"),
                   QString::fromUtf8(QT_TRANSLATE_NOOP("KeyRules", "请输入正确的年份字符('0--9')."))};
// Dates with times: the blank between date and time and the colons are allowed too.
const KeyRule Time{QStringLiteral("0123456789- :"),
                   QString::fromUtf8(QT_TRANSLATE_NOOP("KeyRules", "请输入正确的时间字符(空格,'0--9','-',':')."))};
const KeyRule NumberList{QStringLiteral("0123456789.,"),
                         QString::fromUtf8(QT_TRANSLATE_NOOP("KeyRules", "请输入数字!"))};
// An empty set of allowed characters sets no limit beyond refusing control characters, and leaves
// the input method on (see setRule).
const KeyRule Text{QString(), QString::fromUtf8(QT_TRANSLATE_NOOP("KeyRules", "输入的内容含有控制字符,不能接受!"))};
} // namespace KeyRules

namespace {

// The message is kept untranslated as UTF-8 and looked up in the KeyRules context only when shown,
// so the language in use at that moment applies.
QString shownMessage(const KeyRule& rule)
{
    return QCoreApplication::translate("KeyRules", rule.message.toUtf8().constData());
}

// The key code of Backspace, which filterKey lets through under every rule.
constexpr int kBackspace = 8;

// An event filter that discards every key press that would type or delete; swallowKeys puts it on
// boxes that must take no typing at all.
class KeySwallower : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        // Tab carries text, so it is named apart; arrows, Home and End carry none and still move
        // the cursor.
        const auto* key = static_cast<QKeyEvent*>(event);
        // Tab and Escape keep moving the focus and closing windows.
        return key->key() != Qt::Key_Tab && key->key() != Qt::Key_Backtab && key->key() != Qt::Key_Escape &&
               (!key->text().isEmpty() || key->key() == Qt::Key_Delete || key->key() == Qt::Key_Backspace);
    }
};

} // namespace

// Returns the key code to keep, or 0 for a refused key after showing the rule's message; under
// Date, '-' (45) comes back as 45, and 'a' comes back as 0.
int filterKey(int keyAscii, const KeyRule& rule)
{
    if (keyAscii == kBackspace || rule.allowed.contains(QChar(keyAscii)))
        return keyAscii;
    notice(shownMessage(rule));
    return 0;
}

KeyFilter::KeyFilter(QWidget* box, KeyRule rule, bool refocus)
    : QObject(box), m_box(box), m_editor(box), m_refocus(refocus)
{
    // m_editor is the widget that really holds the text: the box itself, or an editable combo
    // box's line edit.
    if (auto* combo = qobject_cast<QComboBox*>(box); combo && combo->lineEdit())
        m_editor = combo->lineEdit();
    setRule(std::move(rule));
    // Qt runs the filter installed last first, so this filter sees the keys before filters
    // installed earlier and before the widget itself.
    m_editor->installEventFilter(this);
    // A combo box with the focus hands its keys to its line edit past that edit's filters.
    if (m_editor != box)
        box->installEventFilter(this);
    // The multi-line boxes take mouse events and drops on their viewport.
    if (auto* area = qobject_cast<QAbstractScrollArea*>(m_editor.data()))
        area->viewport()->installEventFilter(this);
}

void KeyFilter::setRule(KeyRule rule)
{
    m_rule = std::move(rule);
    // A box for digits and signs has nothing to gain from an input method.
    const bool inputMethod = m_rule.allowed.isEmpty();
    if (m_box)
        m_box->setAttribute(Qt::WA_InputMethodEnabled, inputMethod);
    if (m_editor)
        m_editor->setAttribute(Qt::WA_InputMethodEnabled, inputMethod);
}

// Returns what a key would insert, or nothing: Ctrl and Ctrl+Shift chords carry text but are
// commands, and control characters such as Tab's fail isPrint. Format characters, private-use
// characters and surrogate pairs are kept, so that they are still judged.
QString KeyFilter::insertedText(const QKeyEvent* key)
{
    const QString text = key->text();
    if (text.isEmpty())
        return QString();
    // The keypad flag is masked off, so Ctrl with a keypad key still counts as a chord.
    const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
    if (mods == Qt::ControlModifier || mods == (Qt::ShiftModifier | Qt::ControlModifier))
        return QString();
    const QChar c = text.at(0);
    if (c.isPrint() || c.category() == QChar::Other_Format || c.category() == QChar::Other_PrivateUse ||
        (c.isHighSurrogate() && text.size() > 1))
        return text;
    return QString();
}

// Each inserted character must not be a control character and, when the rule lists characters,
// must be one of them. A one-point rule also refuses a second '.': typing '.' at the end of '1.5'
// gives '1.5.', which is refused.
bool KeyFilter::passes(const QString& inserted, const QString& result) const
{
    for (const QChar c : inserted) {
        if (isControlCharacter(c))
            return false;
        if (!m_rule.allowed.isEmpty() && !m_rule.allowed.contains(c))
            return false;
    }
    return !m_rule.onePoint || result.count(u'.') <= 1;
}

// Predicts the box's text after the insertion: a selection is replaced, otherwise the text goes in
// at the cursor ('12|34' with '5' gives '12534'). Boxes that are not QLineEdits are judged on the
// inserted text alone.
QString KeyFilter::resultOf(const QString& inserted) const
{
    if (auto* line = qobject_cast<QLineEdit*>(m_editor.data())) {
        QString text = line->text();
        if (line->hasSelectedText())
            return text.replace(line->selectionStart(), line->selectedText().size(), inserted);
        return text.insert(line->cursorPosition(), inserted);
    }
    return inserted;
}

bool KeyFilter::accept(const QString& typed)
{
    return accept(typed, resultOf(typed));
}

// On a refusal the message box takes the focus; m_refocus brings it back to the editor.
bool KeyFilter::accept(const QString& inserted, const QString& result)
{
    if (passes(inserted, result))
        return true;
    msgBox(shownMessage(m_rule), MsgButtons::Ok, m_rule.icon, kTitleNotice);
    if (m_refocus && m_editor)
        m_editor->setFocus();
    return false;
}

// Only text editors that are not read-only count, so nothing is pasted into any other widget.
bool KeyFilter::editable() const
{
    if (auto* line = qobject_cast<QLineEdit*>(m_editor.data()))
        return !line->isReadOnly();
    if (auto* rich = qobject_cast<QTextEdit*>(m_editor.data()))
        return !rich->isReadOnly();
    if (auto* plain = qobject_cast<QPlainTextEdit*>(m_editor.data()))
        return !plain->isReadOnly();
    return false;
}

// One-line boxes paste through insertPasted; multi-line boxes have the whole clipboard text
// checked first and then paste it themselves.
void KeyFilter::paste()
{
    if (!editable())
        return;
    if (qobject_cast<QLineEdit*>(m_editor.data())) {
        insertPasted(QApplication::clipboard()->text());
        return;
    }
    if (!accept(QApplication::clipboard()->text()))
        return;
    if (auto* rich = qobject_cast<QTextEdit*>(m_editor.data()))
        rich->paste();
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(m_editor.data()))
        plain->paste();
}

// A position of 0 or more clears the selection and moves the cursor there first (the point of a
// drop or a middle click).
bool KeyFilter::insertPasted(QString text, int position)
{
    auto* line = qobject_cast<QLineEdit*>(m_editor.data());
    if (!line)
        return accept(text);
    // The box shows a line break as a blank; it stores what it shows.
    text.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    // A Windows line end was already turned into one blank above, so it does not become two.
    text.replace(u'\n', u' ').replace(u'\r', u' ');
    if (position >= 0) {
        line->deselect();
        line->setCursorPosition(position);
    }
    if (!accept(text))
        return false;
    const QString result = resultOf(text);
    // The length is checked on the whole result: 8 characters in a box of at most 10, with 5
    // pasted, gives 13, and nothing is pasted.
    if (result.size() > line->maxLength()) {
        msgBox(QCoreApplication::translate("KeyFilter", "粘贴的内容共%1个字符,超过了此栏的长度(最多%2个字符),未能粘贴.")
                   .arg(text.size())
                   .arg(line->maxLength()),
               MsgButtons::Ok, MsgIcon::Information, kTitleNotice);
        if (m_refocus)
            line->setFocus();
        return false;
    }
    // insert replaces the selection just as resultOf assumed, so the box ends with the result that
    // was checked.
    line->insert(text);
    return true;
}

// Builds the editor's own menu but routes its Paste through paste(), so a paste from the menu
// meets the rule; returns false, leaving the event to the widget, when the widget has no standard
// menu.
bool KeyFilter::showContextMenu(const QContextMenuEvent* event)
{
    QMenu* menu = nullptr;
    if (auto* line = qobject_cast<QLineEdit*>(m_editor.data()))
        menu = line->createStandardContextMenu();
    else if (auto* rich = qobject_cast<QTextEdit*>(m_editor.data()))
        menu = rich->createStandardContextMenu(event->pos());
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(m_editor.data()))
        menu = plain->createStandardContextMenu(event->pos());
    if (!menu)
        return false;
    // The menu's Paste goes through the rule like a typed key.
    // Qt names it "edit-paste" in newer versions; all of them show its key after a tab.
    const QString pasteKey = u'\t' + QKeySequence(QKeySequence::Paste).toString(QKeySequence::NativeText);
    for (QAction* action : menu->actions()) {
        // Paste is found by its object name, or by its shortcut text after the tab, such as a tab
        // followed by Ctrl+V.
        if (action->objectName() != QLatin1String("edit-paste") && !action->text().endsWith(pasteKey))
            continue;
        // Cuts the action's own connection to the editor, so the editor's paste, which skips the
        // check, does not also run.
        action->disconnect(m_editor);
        connect(action, &QAction::triggered, this, &KeyFilter::paste);
    }
    // popup returns at once, so the menu deletes itself when it closes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
    return true;
}

bool KeyFilter::eventFilter(QObject* watched, QEvent* event)
{
    // Handles only events for the editor, the combo box, or a child of the editor such as the
    // viewport.
    if (!m_editor || (watched != m_editor && watched != m_box && watched->parent() != m_editor))
        return false;
    // From the combo box itself only key and input-method events matter; its other events are left
    // to it.
    if (watched == m_box && watched != m_editor && event->type() != QEvent::KeyPress &&
        event->type() != QEvent::InputMethod)
        return false;
    switch (event->type()) {
    case QEvent::KeyPress: {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Paste keys go through paste() and never reach the editor's own paste, so the clipboard
        // text meets the rule.
        if (key->matches(QKeySequence::Paste) && editable()) {
            paste();
            return true;
        }
        const QString inserted = insertedText(key);
        // True, which drops the key, only when the key inserts text that the rule refuses.
        return !inserted.isEmpty() && !accept(inserted);
    }
    case QEvent::InputMethod: {
        // Input-method text is judged only when it is committed; the composing text shown before
        // that is let through.
        const QString commit = static_cast<QInputMethodEvent*>(event)->commitString();
        return !commit.isEmpty() && !accept(commit);
    }
    case QEvent::ContextMenu:
        return showContextMenu(static_cast<QContextMenuEvent*>(event));
    case QEvent::MouseButtonRelease:
        // The middle button pastes the mouse selection where the desktop has one.
        if (static_cast<QMouseEvent*>(event)->button() == Qt::MiddleButton && editable() &&
            QApplication::clipboard()->supportsSelection()) {
            const QString selection = QApplication::clipboard()->text(QClipboard::Selection);
            // A one-line box takes the selection at the clicked point; other boxes are only
            // checked, and an accepted selection goes on to the widget's own paste.
            if (auto* line = qobject_cast<QLineEdit*>(m_editor.data())) {
                insertPasted(selection, line->cursorPositionAt(static_cast<QMouseEvent*>(event)->position().toPoint()));
                return true;
            }
            return !accept(selection);
        }
        return false;
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        const QMimeData* data = drop->mimeData();
        if (!data || !data->hasText())
            return false;
        // Text moved inside the box is text it has already taken.
        if (auto* line = qobject_cast<QLineEdit*>(m_editor.data()); line && drop->source() != line) {
            // Dropped into a one-line box, the text goes in as a paste would.
            if (editable())
                insertPasted(data->text(), line->cursorPositionAt(drop->position().toPoint()));
            // Ignoring the drop keeps the box from inserting the text a second time after
            // insertPasted has done so.
            drop->ignore();
            return true;
        }
        // Multi-line boxes take an accepted drop themselves; a refused drop is ignored and stops
        // here.
        if (!accept(data->text())) {
            event->ignore();
            return true;
        }
        return false;
    }
    default:
        return false;
    }
}

KeyFilter* installKeyFilter(QWidget* box, const KeyRule& rule, bool refocus)
{
    return new KeyFilter(box, rule, refocus);
}

void refuseControlCharacters(QWidget* box)
{
    // Any filter refuses control characters; a box with one needs no other. (A filter installed
    // later sees the keys first and judges them by its own rule.)
    if (!box || box->findChild<KeyFilter*>(QString(), Qt::FindDirectChildrenOnly))
        return;
    // refocus is true: after the message, the focus goes back to the box.
    installKeyFilter(box, KeyRules::Text, true);
}

void swallowKeys(QWidget* box)
{
    // Unlike a KeyFilter, this refuses typing with no message, and turning the input method off
    // keeps composed text from arriving.
    box->setAttribute(Qt::WA_InputMethodEnabled, false);
    // Parented to the box, so it is deleted with the box; the same swallower also serves the combo
    // box's line edit.
    auto* swallower = new KeySwallower(box);
    box->installEventFilter(swallower);
    // An editable combo box types into its line edit.
    if (auto* combo = qobject_cast<QComboBox*>(box); combo && combo->lineEdit()) {
        combo->lineEdit()->setAttribute(Qt::WA_InputMethodEnabled, false);
        combo->lineEdit()->installEventFilter(swallower);
    }
}
