/*
 * Builds the splash window and nothing else. A raised box frame fills the window. The logo sits at
 * the left, and to its right are a small line, the product name in large bold type, and a platform
 * line at the bottom right. The window stays on top of others.
 */
#include "frmSplash.h"

#include "AppIcons.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

frmSplash::frmSplash(QWidget* parent) : QWidget(parent, Qt::SplashScreen | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("frmSplash"));
    setWindowTitle(tr("云笺百事"));

    auto* frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("fraMainFrame"));
    frame->setFrameShape(QFrame::Box);
    frame->setFrameShadow(QFrame::Raised);
    frame->setLineWidth(2);

    auto* logo = new QLabel(frame);
    logo->setObjectName(QStringLiteral("picLogo"));
    logo->setPixmap(AppIcons::ownIcon(QStringLiteral("quillbox")).pixmap(96, 96));
    logo->setAlignment(Qt::AlignCenter);

    auto* product = new QLabel(tr("云笺百事"), frame);
    product->setObjectName(QStringLiteral("lblProductName"));
    QFont big = product->font();
    // The name is scaled from the label's own font size, so a 9 pt default becomes 23.4 pt.
    big.setPointSizeF(big.pointSizeF() * 2.6);
    big.setBold(true);
    product->setFont(big);

    auto* company = new QLabel(tr("公司产品"), frame);
    company->setObjectName(QStringLiteral("lblCompanyProduct"));
    auto* platformLabel = new QLabel(tr("平台:视窗平台"), frame);
    platformLabel->setObjectName(QStringLiteral("lblPlatform"));
    platformLabel->setAlignment(Qt::AlignRight | Qt::AlignBottom);

    auto* grid = new QGridLayout(frame);
    grid->setContentsMargins(24, 24, 24, 18);
    grid->setHorizontalSpacing(24);
    // The logo spans rows 0 to 2 of column 0, so the three texts stack beside it.
    grid->addWidget(logo, 0, 0, 3, 1);
    grid->addWidget(company, 0, 1);
    grid->addWidget(product, 1, 1);
    grid->addWidget(platformLabel, 2, 1);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(frame);
    // Each dimension is at least 420 by 200, and a larger layout hint wins per dimension. For
    // example, a hint of 380×240 gives 420×240.
    setFixedSize(sizeHint().expandedTo(QSize(420, 200)));
}
