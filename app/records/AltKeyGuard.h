#pragma once

#include <QObject>

// Alt with a letter is a command key: when no access key took it, it types nothing into a text
// box (Qt's boxes would insert the letter). Alt with Control (AltGr on some keyboards) still
// types what it gives. Installed once on the application.
class AltKeyGuard : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    static void install();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
