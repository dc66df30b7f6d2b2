/*
 * Turns a picture name into an icon. ownIcon registers the compiled-in resources on its first
 * call, then loads the SVG of that name, or the information picture when no such file exists. icon
 * asks the desktop theme first, but only for names with a freedesktop name in the table, and it
 * passes the own drawing as the fallback.
 */
#include "AppIcons.h"

#include <QFile>
#include <QHash>

// The resources live in this static library; nothing else references them, so they are pulled in
// explicitly the first time a picture is asked for.
static void initShellIcons()
{
    // Q_INIT_RESOURCE cannot be used inside a namespace, so it is kept in this file-level
    // function.
    Q_INIT_RESOURCE(icons);
}

namespace {

// Our picture name -> the freedesktop icon name that means the same (empty: ours only).
const QHash<QString, QString>& themeNames()
{
    // Built once, on the first call, and shared by every later lookup.
    static const QHash<QString, QString> names{
        {QStringLiteral("friend"), QStringLiteral("x-office-address-book")},
        {QStringLiteral("diary"), QStringLiteral("accessories-text-editor")},
        {QStringLiteral("lottery"), QStringLiteral("applications-games")},
        {QStringLiteral("website"), QStringLiteral("applications-internet")},
        {QStringLiteral("telephone"), QStringLiteral("call-start")},
        {QStringLiteral("money"), QString()},
        {QStringLiteral("bill"), QStringLiteral("x-office-spreadsheet")},
        {QStringLiteral("things"), QStringLiteral("package-x-generic")},
        {QStringLiteral("organisation"), QString()},
        {QStringLiteral("information"), QStringLiteral("dialog-information")},
        {QStringLiteral("query"), QStringLiteral("system-search")},
        {QStringLiteral("stock"), QString()},
        {QStringLiteral("timetable"), QString()},
        {QStringLiteral("bank"), QString()},
        {QStringLiteral("exit"), QStringLiteral("application-exit")},
        {QStringLiteral("contacts"), QString()},
        {QStringLiteral("password"), QStringLiteral("dialog-password")},
        {QStringLiteral("calendar"), QStringLiteral("x-office-calendar")},
        {QStringLiteral("quillbox"), QString()},
    };
    return names;
}

} // namespace

QIcon AppIcons::ownIcon(const QString& name)
{
    // The flag limits the resource registration to the first call.
    static bool initialised = false;
    if (!initialised) {
        initShellIcons();
        initialised = true;
    }
    const QString path = QStringLiteral(":/icons/%1.svg").arg(name);
    // For a name with no drawing, such as "foo", the path ":/icons/foo.svg" does not exist, so the
    // information picture is returned in its place.
    if (!QFile::exists(path))
        return QIcon(QStringLiteral(":/icons/information.svg"));
    return QIcon(path);
}

QIcon AppIcons::icon(const QString& name)
{
    const QIcon own = ownIcon(name);
    // value() gives an empty string for names missing from the table, so unknown names get only
    // the own drawing, as "money" does.
    const QString themeName = themeNames().value(name);
    if (themeName.isEmpty())
        return own;
    // fromTheme returns own when the theme has no icon of that name.
    return QIcon::fromTheme(themeName, own);
}
