/*
 * An application-wide key filter that eats Alt plus a printable character when the key is aimed at
 * a text, plain-text or spin box.
 */
#include "AltKeyGuard.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

void AltKeyGuard::install()
{
    // The function-local static makes repeated calls do nothing. Without a QApplication nothing is
    // installed, and a later call may still install.
    static AltKeyGuard* guard = nullptr;
    if (guard || !qApp)
        return;
    guard = new AltKeyGuard(qApp);
    qApp->installEventFilter(guard);
}

bool AltKeyGuard::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    // Shift and keypad are masked out, so Alt+Shift+letter is also eaten. Control keeps the
    // modifiers from equalling Alt alone, so AltGr passes.
    const Qt::KeyboardModifiers mods = key->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier);
    if (mods != Qt::AltModifier || key->text().isEmpty() || !key->text().at(0).isPrint())
        return false;
    // Returning true drops the key only for these box types; buttons and other widgets still
    // receive it.
    return qobject_cast<QLineEdit*>(watched) || qobject_cast<QTextEdit*>(watched) ||
           qobject_cast<QPlainTextEdit*>(watched) || qobject_cast<QAbstractSpinBox*>(watched);
}
