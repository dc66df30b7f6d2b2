/*
 * Builds the loading notice: a splash-style window holding a raised box frame with a large, bold,
 * centred label. It has no behaviour of its own; whoever opens it also shows and closes it.
 */
#include "frmLoad.h"

#include <QFrame>
#include <QLabel>
#include <QVBoxLayout>

// Not kept on top: while a window opened through it is in use, the notice waits behind it.
frmLoad::frmLoad(QWidget* parent) : QWidget(parent, Qt::SplashScreen)
{
    setObjectName(QStringLiteral("frmLoad"));
    setWindowTitle(tr("云笺百事"));

    auto* frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("Frame1"));
    frame->setFrameShape(QFrame::Box);
    frame->setFrameShadow(QFrame::Raised);
    frame->setLineWidth(2);

    auto* label = new QLabel(tr("正 在 装 载 ......"), frame);
    label->setObjectName(QStringLiteral("lblLoad"));
    label->setAlignment(Qt::AlignCenter);
    QFont font = label->font();
    font.setPointSizeF(font.pointSizeF() * 1.4);
    font.setBold(true);
    label->setFont(font);

    auto* inner = new QVBoxLayout(frame);
    inner->setContentsMargins(36, 22, 36, 22);
    inner->addWidget(label);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(frame);
    // Fixed to the layout's size, but never smaller than 300 by 90.
    setFixedSize(sizeHint().expandedTo(QSize(300, 90)));
}
