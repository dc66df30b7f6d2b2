#pragma once

#include <QString>

class QFileInfo;

// The four attributes the file browser shows and filters by, as bits numbered like its check
// boxes. On this system "system" and "archive" files do not exist: those bits are never set.
namespace FileAttributes {

enum Bit : int {
    System = 1 << 0,
    Hidden = 1 << 1,   // the name starts with "." (or the file system marks it hidden)
    ReadOnly = 1 << 2, // the user may not write it
    Archive = 1 << 3,
};
inline constexpr int kCount = 4;

// The bit of check box k (0 system, 1 hidden, 2 read-only, 3 archive).
constexpr int bitOf(int index)
{
    return 1 << index;
}

// At start the list leaves out system and hidden files.
inline constexpr int kStartSwitches = ReadOnly | Archive;

int of(const QFileInfo& file);

// A file is listed when none of its attributes has its switch off; a plain file always is.
constexpr bool shown(int attributes, int switchesOn)
{
    return (attributes & ~switchesOn) == 0;
}

// "存档 隐藏 只读 系统 ", each set attribute in this order followed by one blank.
QString text(int attributes);

} // namespace FileAttributes
