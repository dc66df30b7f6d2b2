/*
 * Character tests for wrap: which characters allow a break around them, and which may not begin a
 * line.
 */
#include "LineBreaking.h"

namespace LineBreaking {

bool breaksAround(QChar c)
{
    // Full-width letters and digits (FF01–FF5E) are left out and break like Latin text.
    return c.unicode() >= 0x2E80 && !(c.unicode() >= 0xFF01 && c.unicode() <= 0xFF5E && c.isLetterOrNumber());
}

bool mayStartLine(QChar c)
{
    static const QString closing = QStringLiteral("，。、；：？！）》」』】,.;:?!)]}%");
    return !closing.contains(c);
}

} // namespace LineBreaking
