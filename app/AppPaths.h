#pragma once

#include <QString>

// Where the program keeps its files. The working folder is the program's own folder, so that
// Quillbox.mdb and UseFile are found by relative names; when that folder is not writable (a
// system-wide install) the per-user data folder takes its place with the same layout. The
// environment variable QUILLBOX_HOME names another folder, for tests and for keeping several
// databases apart.
namespace AppPaths {

inline const QString kDatabaseFile = QStringLiteral("Quillbox.mdb");

// Chooses the working folder, makes it current and returns it.
QString enterWorkingFolder();

// A file under UseFile: in the working folder when it is there, else beside the program, else in
// the installed share/quillbox/UseFile.
QString useFile(const QString& name);
// The installed run-time folder (share/quillbox/UseFile beside bin/), or empty when the program
// runs from its build folder.
QString installedUseFile();

} // namespace AppPaths
