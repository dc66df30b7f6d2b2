/*
 * Builds a fixed dialog: a wrapped note pointing to the query menu's report output and a close
 * button aligned right beneath it. It reads no data, and closing is its only action.
 */
#include "frmRptType.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

frmRptType::frmRptType(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmRptType"));
    setWindowTitle(tr("报表类型"));

    auto* label = new QLabel(tr("报表请从“查询 › 任意条件查询与报表”中输出。"), this);
    label->setObjectName(QStringLiteral("lblNote"));
    label->setWordWrap(true);

    auto* close = new QPushButton(tr("关闭(&C)"), this);
    close->setObjectName(QStringLiteral("cmdClose"));
    connect(close, &QPushButton::clicked, this, &QWidget::close);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(close);
    layout->addLayout(buttons);
}
