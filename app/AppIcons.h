#pragma once

#include <QIcon>
#include <QString>

// The pictures of the shell. Each picture has a name of our own ("friend", "money"); the desktop's
// icon theme supplies it where the theme has a fitting freedesktop icon, and the program's own
// drawing (compiled in) stands in everywhere else, so that no button is ever blank.
namespace AppIcons {

QIcon icon(const QString& name);
// The program's own drawing only, without asking the theme.
QIcon ownIcon(const QString& name);

} // namespace AppIcons
