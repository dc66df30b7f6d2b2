/*
 * Shows the help page in a WebWindow: the inherited tool bar sits above the browser, and the
 * constructor opens the file that helpFile finds. helpFile returns the first runtime candidate for
 * Help.htm that exists as a regular file. When it finds none, a notice is shown and the browser
 * stays empty.
 */
#include "frmHelp.h"

#include "Messages.h"
#include "RunTimeFiles.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QToolBar>
#include <QVBoxLayout>
#include <QWebEngineView>

frmHelp::frmHelp(QWidget* parent) : WebWindow(parent)
{
    setObjectName(QStringLiteral("frmHelp"));
    setWindowTitle(tr("帮助内容"));
    resize(820, 640);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tbToolBar);
    // The stretch gives the browser all spare height.
    layout->addWidget(brwWebBrowser, 1);

    const QString page = helpFile();
    if (page.isEmpty()) {
        msgBox(tr("帮助文件不存在.此选项不可用."), MsgButtons::Ok, MsgIcon::Information, kTitleNotice);
        return;
    }
    // The path is made absolute because QUrl::fromLocalFile needs a full path to form a usable
    // file URL.
    navigate(QUrl::fromLocalFile(QFileInfo(page).absoluteFilePath()));
}

QString frmHelp::helpFile()
{
    // Candidates are tried in the order given; the first regular file wins.
    for (const QString& candidate : runTimeFileCandidates(QStringLiteral("Help.htm")))
        if (QFileInfo(candidate).isFile())
            return candidate;
    return {};
}
