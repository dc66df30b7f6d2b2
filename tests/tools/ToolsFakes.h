#pragma once

#include "FileChooser.h"
#include "Volumes.h"

#include <QStringList>

// Mounted volumes of the test's choosing, in place of the machine's.
class FakeVolumes : public Volumes {
public:
    FakeVolumes() { setVolumes(this); }
    ~FakeVolumes() override { setVolumes(nullptr); }
    QList<Volume> mounted() const override { return list; }
    QList<Volume> list;
};

// Answers the folder and file dialogs from a queue; an empty answer is a cancel.
class ScriptedChooser : public FileChooser {
public:
    ScriptedChooser() { setFileChooser(this); }
    ~ScriptedChooser() override { setFileChooser(nullptr); }
    QString chooseFolder(QWidget*, const QString& title, const QString&) override { return next(title); }
    QString chooseFile(QWidget*, const QString& title, const QString&, const QString&) override { return next(title); }

    QStringList answers;
    QStringList titles; // of the dialogs shown

private:
    QString next(const QString& title)
    {
        titles << title;
        return answers.isEmpty() ? QString() : answers.takeFirst();
    }
};
