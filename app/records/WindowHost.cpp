/*
 * Keeps one factory per window kind and at most one live instance per kind, held by QPointer so
 * that a window deleted on close drops out of the list. show loads on demand, then raises a
 * modeless window or hands it to runModal, which blocks through exec or a local event loop unless
 * blocking is turned off. unloadAll closes windows newest first, with the unloading flag raised
 * meanwhile.
 */
#include "WindowHost.h"

#include "ScreenPlacement.h"

#include <QDialog>
#include <QEventLoop>

WindowHost& WindowHost::instance()
{
    static WindowHost host;
    return host;
}

void WindowHost::registerWindow(const QString& kind, Factory factory)
{
    m_factories.insert(kind, std::move(factory));
}

QWidget* WindowHost::window(const QString& kind) const
{
    // Entries whose window is gone are skipped here and pruned in load.
    for (const auto& entry : m_loaded)
        if (entry.first == kind && entry.second)
            return entry.second;
    return nullptr;
}

QWidget* WindowHost::load(const QString& kind)
{
    if (QWidget* loaded = window(kind))
        return loaded;
    const auto factory = m_factories.constFind(kind);
    if (factory == m_factories.constEnd())
        return nullptr;
    QWidget* created = (*factory)();
    if (!created)
        return nullptr;
    // Closing deletes the window and nulls its QPointer, so the next load creates a new instance.
    created->setAttribute(Qt::WA_DeleteOnClose);
    if (created->objectName().isEmpty())
        created->setObjectName(kind);
    // Dead entries go before the new one is appended, so the list does not grow with each reload.
    m_loaded.erase(std::remove_if(m_loaded.begin(), m_loaded.end(), [](const auto& e) { return !e.second; }),
                   m_loaded.end());
    m_loaded.append({kind, created});
    emit windowLoaded(kind, created);
    return created;
}

QWidget* WindowHost::show(const QString& kind, ShowMode mode)
{
    QWidget* target = load(kind);
    if (!target)
        return nullptr;
    if (mode == ShowMode::Modeless) {
        // Placed only when hidden, so a visible window stays where it is.
        if (!target->isVisible())
            placeOnScreen(target);
        target->show();
        target->raise();
        target->activateWindow();
        return target;
    }
    QPointer<QWidget> guard(target);
    runModal(target);
    // Null when the window was deleted while it ran modally.
    return guard;
}

void runModal(QWidget* window)
{
    window->setWindowModality(Qt::ApplicationModal);
    placeOnScreen(window);
    if (!WindowHost::instance().blockingModal()) {
        window->show();
        return;
    }
    if (auto* dialog = qobject_cast<QDialog*>(window)) {
        dialog->exec();
        return;
    }
    QPointer<QWidget> guard(window);
    QEventLoop loop;
    // Destruction wakes the loop, so the wait below does not sleep on after the window is gone.
    QObject::connect(window, &QObject::destroyed, &loop, &QEventLoop::quit);
    window->show();
    // Waits for events instead of spinning, until the window is hidden or deleted.
    while (guard && guard->isVisible())
        loop.processEvents(QEventLoop::WaitForMoreEvents);
}

void WindowHost::unload(const QString& kind)
{
    if (QWidget* loaded = window(kind)) {
        loaded->close();
        // close runs the window's close handling; delete removes it at once instead of waiting for
        // the deferred deletion that WA_DeleteOnClose schedules.
        delete loaded;
    }
}

void WindowHost::unloadAll()
{
    m_unloading = true;
    // Newest first, reverse load order.
    for (int i = int(m_loaded.size()) - 1; i >= 0; --i) {
        QPointer<QWidget> w = m_loaded.at(i).second;
        if (w) {
            w->close();
            delete w.data();
        }
    }
    m_loaded.clear();
    m_unloading = false;
}

QStringList WindowHost::loadedKinds() const
{
    QStringList kinds;
    for (const auto& entry : m_loaded)
        if (entry.second)
            kinds << entry.first;
    return kinds;
}
