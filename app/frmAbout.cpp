/*
 * Builds the About dialog: icon on the left, and on the right the bold product name, a version
 * line and a wrapped description, with a sunken rule and a single OK button below that closes the
 * window. The kind given becomes the object name, so the same box can be made under another name.
 * The version text comes from QUILLBOX_VERSION when the build defines it, and from the fallback
 * below otherwise.
 */
#include "frmAbout.h"

#include "AppIcons.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#ifndef QUILLBOX_VERSION
#define QUILLBOX_VERSION "1.0.0"
#endif

frmAbout::frmAbout(const QString& kind, QWidget* parent) : QDialog(parent)
{
    setObjectName(kind);
    setWindowTitle(tr("关于云笺百事"));

    auto* icon = new QLabel(this);
    icon->setObjectName(QStringLiteral("picIcon"));
    icon->setPixmap(AppIcons::ownIcon(QStringLiteral("quillbox")).pixmap(64, 64));
    icon->setAlignment(Qt::AlignTop | Qt::AlignHCenter);

    auto* title = new QLabel(tr("云笺百事"), this);
    title->setObjectName(QStringLiteral("lblTitle"));
    QFont big = title->font();
    // 1.8 times the inherited size, so the title scales with the system font.
    big.setPointSizeF(big.pointSizeF() * 1.8);
    big.setBold(true);
    title->setFont(big);

    auto* version = new QLabel(tr("版本 %1").arg(QStringLiteral(QUILLBOX_VERSION)), this);
    version->setObjectName(QStringLiteral("lblVersion"));

    auto* description = new QLabel(tr("个人信息管理程序：记事本、通讯录、日常收支与日、月、年结算、"
                                      "借贷帐单、有用资讯和常用信息，全部保存在程序目录中的一个数据文件里。"),
                                   this);
    description->setObjectName(QStringLiteral("lblDescription"));
    description->setWordWrap(true);

    auto* line = new QFrame(this);
    line->setObjectName(QStringLiteral("Line1"));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);

    auto* ok = new QPushButton(tr("确定(&O)"), this);
    ok->setObjectName(QStringLiteral("cmdOK"));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QWidget::close);

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(18, 18, 18, 14);
    grid->setHorizontalSpacing(18);
    grid->addWidget(icon, 0, 0, 3, 1);
    grid->addWidget(title, 0, 1);
    grid->addWidget(version, 1, 1);
    grid->addWidget(description, 2, 1);
    grid->addWidget(line, 3, 0, 1, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    grid->addLayout(buttons, 4, 0, 1, 2);
    // The width is fixed at 420 while the height follows the finished layout, whose wrapped
    // description decides it.
    resize(420, sizeHint().height());
}
