#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>

enum class ShowMode { Modal, Modeless };

// Opens windows by kind ("frmCurrency"), one instance per kind. Closing a window unloads it.
// Modal windows block the caller until they close, except in tests, where the host shows them
// and returns at once so the test can drive them.
class WindowHost : public QObject {
    Q_OBJECT
public:
    using Factory = std::function<QWidget*()>;

    static WindowHost& instance();

    void registerWindow(const QString& kind, Factory factory);
    bool isRegistered(const QString& kind) const { return m_factories.contains(kind); }

    // The loaded instance of a kind, or nullptr.
    QWidget* window(const QString& kind) const;
    // Loads a window without showing it (its set-up runs now); returns the loaded instance.
    QWidget* load(const QString& kind);
    // Loads and shows; for a modal window, returns when it has closed (blocking mode).
    QWidget* show(const QString& kind, ShowMode mode = ShowMode::Modal);
    void unload(const QString& kind);
    // Unloads every window, last loaded first.
    void unloadAll();
    QStringList loadedKinds() const; // in load order

    // Whether unloadAll() is closing the windows (the program is ending).
    bool unloading() const { return m_unloading; }

    void setBlockingModal(bool blocking) { m_blocking = blocking; }
    bool blockingModal() const { return m_blocking; }

signals:
    void windowLoaded(const QString& kind, QWidget* window);

private:
    QHash<QString, Factory> m_factories;
    QList<QPair<QString, QPointer<QWidget>>> m_loaded;
    bool m_blocking = true;
    bool m_unloading = false;
};

// Runs a widget modally: blocks in the real program, returns at once in tests.
void runModal(QWidget* window);
