/*
 * Watches its window for Close and Escape. When the pending callback reports an unsaved entry,
 * Close is held until ask() has run a Yes/No/Cancel question, with Cancel as the default. Yes runs
 * save and closes only if nothing is pending afterwards; No runs discard and closes. mayLeave uses
 * the same question for moves inside the window. The guard is parented to the window.
 */
#include "CloseGuard.h"

#include "Messages.h"
#include "WindowHost.h"

#include <QCloseEvent>
#include <QKeyEvent>

CloseGuard::CloseGuard(QWidget* window, std::function<bool()> pending, std::function<void()> save,
                       std::function<void()> discard)
    : QObject(window), m_window(window), m_pending(std::move(pending)), m_save(std::move(save)),
      m_discard(std::move(discard))
{
    window->installEventFilter(this);
}

QString CloseGuard::questionText()
{
    return tr("正在输入或修改的数据尚未保存,是否保存?") + kLineBreak +
           tr("选\"是\"保存后关闭,选\"否\"放弃这些数据并关闭,选\"取消\"继续编辑.");
}

QString CloseGuard::leaveQuestionText()
{
    return tr("正在输入或修改的数据尚未保存,是否保存?") + kLineBreak +
           tr("选\"是\"保存后继续,选\"否\"放弃这些数据后继续,选\"取消\"继续编辑.");
}

bool CloseGuard::mayClose()
{
    // The program shutting down unloads every window; a modal record window is closed by its
    // user before that can happen.
    if (!m_pending() || WindowHost::instance().unloading())
        return true;
    return ask(questionText());
}

bool CloseGuard::mayLeave()
{
    return !m_pending() || ask(leaveQuestionText());
}

bool CloseGuard::ask(const QString& question)
{
    // A second request arriving while the question is open is refused rather than asked twice.
    if (m_asking)
        return false;
    m_asking = true;
    const MsgAnswer answer = askYesNoCancel(question, kTitleQuestion, MsgDefault::Third);
    m_asking = false;
    switch (answer) {
    case MsgAnswer::Yes:
        m_save();
        // Pending is checked again, so a save that failed keeps the window open.
        return !m_pending();
    case MsgAnswer::No:
        m_discard();
        return true;
    default:
        return false;
    }
}

bool CloseGuard::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_window)
        return false;
    if (event->type() == QEvent::KeyPress) {
        // Escape reaches the window when no box took it; while an entry is pending it does nothing.
        const auto* key = static_cast<QKeyEvent*>(event);
        // Only a bare Escape is held back; with a modifier it passes on.
        if (key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier && m_pending()) {
            event->accept();
            return true;
        }
        return false;
    }
    if (event->type() == QEvent::Close && !mayClose()) {
        // Ignoring the event and returning true keeps the window's own close handling from
        // running.
        event->ignore();
        return true;
    }
    return false;
}
