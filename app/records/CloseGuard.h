#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>

// Keeps a window from losing an entry being added or edited. While one is pending, Escape does
// not close the window, and closing it (the window frame, a Close button) asks whether to save
// the entry, throw it away or stay; staying is the default. Saving closes only when the save
// routine has stored the entry (pending() is false afterwards); a failed save has said why and
// the window stays as it was.
class CloseGuard : public QObject {
    Q_OBJECT
public:
    CloseGuard(QWidget* window, std::function<bool()> pending, std::function<void()> save,
               std::function<void()> discard);

    // The question closing asks.
    static QString questionText();
    // The question a move away from a pending entry asks.
    static QString leaveQuestionText();

    // Asks as closing does; true when the window may close.
    bool mayClose();
    // Asks the same before the user goes to another row (the arrows, the grid, a find, Add):
    // true when the entry was saved or dropped and the move may go on.
    bool mayLeave();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWidget> m_window;
    std::function<bool()> m_pending;
    std::function<void()> m_save;
    std::function<void()> m_discard;
    bool ask(const QString& question);

    bool m_asking = false;
};
