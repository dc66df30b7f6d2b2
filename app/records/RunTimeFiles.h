#pragma once

#include <QString>
#include <QStringList>

// Where a file of the run-time folder UseFile may be, in the order the program looks: the
// working folder's UseFile, the one beside the program (a build folder), and the installed
// share/quillbox/UseFile beside bin/.
QStringList runTimeFileCandidates(const QString& name);
// The installed run-time folder, or empty when the program runs from its build folder.
QString installedRunTimeFolder();
