#pragma once

#include <QFileDevice>
#include <QString>

class QSaveFile;

// Every file the program writes holds the user's data (identity-card and account numbers, the
// diary, the password): only the user may read it.
namespace PrivateFile {

constexpr QFileDevice::Permissions kMode = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

// Takes every access of others away from the file at `path`; true when none is left.
bool restrict(const QString& path);
// Opens `file` for writing, readable by the user alone whatever the file it replaces allowed.
bool openForWriting(QSaveFile& file);
// Creates `folder` and any missing parents, readable by the user alone; folders that stand
// already are left as they are.
bool makeFolder(const QString& folder);

} // namespace PrivateFile
