// file: shows a text file read-only, in a fixed-width font that has the Chinese characters, so
// that the columns of the query's text report line up.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QStringDecoder>
#include <QVBoxLayout>
#include <QWidget>

namespace {

void tell(const QString& text)
{
    QMessageBox box(QMessageBox::Information, QStringLiteral("云笺百事"), text);
    box.addButton(QStringLiteral("确定"), QMessageBox::AcceptRole);
    box.exec();
}

// The report file is written in UTF-8; a file from elsewhere may be in the Chinese national
// encoding, which is tried when the bytes are not UTF-8.
QString decode(const QByteArray& bytes)
{
    QStringDecoder utf8(QStringConverter::Utf8);
    QString text = utf8(bytes);
    if (!utf8.hasError())
        return text;
    QStringDecoder gb("GB18030");
    if (gb.isValid()) {
        text = gb(bytes);
        if (!gb.hasError())
            return text;
    }
    return QString::fromLatin1(bytes);
}

QFont viewerFont()
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setFamilies({QStringLiteral("Noto Sans Mono CJK SC"), QStringLiteral("WenQuanYi Zen Hei Mono"),
                      QStringLiteral("Sarasa Mono SC"), font.family(), QStringLiteral("monospace")});
    font.setStyleHint(QFont::Monospace);
    font.setFixedPitch(true);
    return font;
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("file"));

    const QStringList arguments = app.arguments();
    if (arguments.size() < 2) {
        tell(QStringLiteral("没有指定要查看的文件。\n\n用法：file 文件名"));
        return 1;
    }
    const QString path = arguments.at(1);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        tell(QStringLiteral("无法打开文件 %1。\n\n请检查该文件是否存在。").arg(QDir::toNativeSeparators(path)));
        return 1;
    }
    const QString text = decode(file.readAll());
    file.close();

    QWidget window;
    window.setObjectName(QStringLiteral("frmFileView"));
    window.setWindowTitle(QStringLiteral("%1 - 云笺百事").arg(QFileInfo(path).fileName()));

    auto* view = new QPlainTextEdit(&window);
    view->setObjectName(QStringLiteral("txtFile"));
    view->setReadOnly(true);
    view->setLineWrapMode(QPlainTextEdit::NoWrap);
    view->setFont(viewerFont());
    view->setPlainText(text);

    auto* close = new QPushButton(QStringLiteral("关闭(&C)"), &window);
    close->setObjectName(QStringLiteral("cmdClose"));
    QObject::connect(close, &QPushButton::clicked, &window, &QWidget::close);

    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(view);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(close);
    layout->addLayout(buttons);

    // Inside the screen's free area, the title bar and the frame included.
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    window.resize(std::min(860, area.width() - 16), std::min(620, area.height() - 48));
    window.move(area.left() + (area.width() - window.width()) / 2, area.top() + 40);
    window.show();
    return app.exec();
}
