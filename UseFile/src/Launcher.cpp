// MyCalc.exe and Player.exe: start the desktop's own calculator or media player, whichever of the
// usual ones is installed. The same source is built twice; QB_LAUNCHER_PLAYER picks the kind.
#include <QApplication>
#include <QFileInfo>
#include <QMessageBox>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>

#ifndef QB_LAUNCHER_PLAYER
#define QB_LAUNCHER_PLAYER 0
#endif

namespace {

struct Candidate {
    const char* program;
    QStringList arguments; // given before the files passed on to a player
};

QList<Candidate> candidates()
{
#if QB_LAUNCHER_PLAYER
    return {
        {"vlc", {}},
        {"totem", {}},
        {"celluloid", {}},
        {"smplayer", {}},
        {"parole", {}},
        {"haruna", {}},
        {"dragon", {}},
        {"audacious", {}},
        // mpv shows no window of its own unless asked to.
        {"mpv", {QStringLiteral("--player-operation-mode=pseudo-gui"), QStringLiteral("--")}},
    };
#else
    return {
        {"gnome-calculator", {}}, {"kcalc", {}},     {"galculator", {}},  {"qalculate-gtk", {}},
        {"qalculate-qt", {}},     {"mate-calc", {}}, {"speedcrunch", {}}, {"xcalc", {}},
    };
#endif
}

QString kindName()
{
    return QB_LAUNCHER_PLAYER ? QStringLiteral("媒体播放器") : QStringLiteral("计算器");
}

void tell(const QString& text)
{
    QMessageBox box(QMessageBox::Information, QStringLiteral("云笺百事"), text);
    box.addButton(QStringLiteral("确定"), QMessageBox::AcceptRole);
    box.exec();
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QFileInfo(QString::fromLocal8Bit(argv[0])).completeBaseName());

    // A player passes on the files it was given; a calculator takes none.
    const QStringList files = QB_LAUNCHER_PLAYER ? app.arguments().mid(1) : QStringList();

    QStringList names;
    QStringList failed;
    for (const Candidate& candidate : candidates()) {
        const QString name = QString::fromLatin1(candidate.program);
        names << name;
        const QString path = QStandardPaths::findExecutable(name);
        if (path.isEmpty())
            continue;
        if (QProcess::startDetached(path, candidate.arguments + files))
            return 0;
        failed << name;
    }

    if (!failed.isEmpty()) {
        tell(QStringLiteral("已找到%1程序 %2，但无法启动它。\n\n请检查该程序是否能单独运行。")
                 .arg(kindName(), failed.join(QStringLiteral("、"))));
        return 1;
    }
    tell(QStringLiteral("没有找到可用的%1程序。\n\n请先安装下列程序中的任意一个，再使用本功能：\n%2")
             .arg(kindName(), names.join(QStringLiteral("、"))));
    return 1;
}
