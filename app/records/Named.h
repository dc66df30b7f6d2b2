#pragma once

#include <QObject>
#include <QString>

// Gives a control the name tests and the window's own code find it by, and hands it back.
template <typename T> T* named(T* control, const char* name)
{
    control->setObjectName(QString::fromLatin1(name));
    return control;
}
