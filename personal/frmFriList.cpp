/*
 * Shows the Friend table in three grids, one per tab page, all attached to one data control, so a
 * move made in any grid or with the control's arrows applies to all three. The record source is
 * set before the grids are attached, the move handler is connected next, and the refresh comes
 * last.
 */
#include "frmFriList.h"

#include "DataControl.h"
#include "DataGrid.h"
#include "Named.h"
#include "RecordCommands.h"

#include <QTabWidget>
#include <QVBoxLayout>

frmFriList::frmFriList(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmFriList"));
    setWindowTitle(tr("通讯录列表"));

    // named sets the object name and hands back the same pointer, so creation and naming fit on
    // one line.
    Adodc = named(new DataControl(this), "Adodc");
    Adodc->setRecordSource(QStringLiteral("Friend"));

    dgFBasic = named(new DataGrid, "dgFBasic");
    dgFBasic->addColumn(QStringLiteral("No"), tr("序号"));
    dgFBasic->addColumn(QStringLiteral("Name"), tr("姓名"));
    dgFBasic->addColumn(QStringLiteral("QueCode"), tr("拼音名"));
    dgFBasic->addColumn(QStringLiteral("Sex"), tr("性别"));
    dgFBasic->addColumn(QStringLiteral("Birthday"), tr("出生日期"), QStringLiteral("yyyy-MM-dd"));
    dgFBasic->addColumn(QStringLiteral("Nation"), tr("籍贯"));
    dgFBasic->addColumn(QStringLiteral("Relation"), tr("关系"));
    dgFBasic->addColumn(QStringLiteral("HomeAddr"), tr("住址"));
    dgFBasic->addColumn(QStringLiteral("ID"), tr("身份证号"));
    dgFBasic->addColumn(QStringLiteral("Http"), tr("QQ号"));
    dgFBasic->addColumn(QStringLiteral("Other"), tr("其他信息"));

    // Name appears again on this page and the next, so each page shows whose row it is.
    dgFContact = named(new DataGrid, "dgFContact");
    dgFContact->addColumn(QStringLiteral("Name"), tr("姓名"));
    dgFContact->addColumn(QStringLiteral("PostCode"), tr("邮编"));
    dgFContact->addColumn(QStringLiteral("HomeTele"), tr("宅电"));
    dgFContact->addColumn(QStringLiteral("Pager"), tr("寻呼"));
    dgFContact->addColumn(QStringLiteral("Mobile"), tr("手提电话"));
    dgFContact->addColumn(QStringLiteral("Email"), tr("电子邮件地址"));
    dgFContact->addColumn(QStringLiteral("Fax"), tr("传真"));
    dgFContact->addColumn(QStringLiteral("ComAddr"), tr("通讯地址"));

    dgFWork = named(new DataGrid, "dgFWork");
    dgFWork->addColumn(QStringLiteral("Name"), tr("姓名"));
    dgFWork->addColumn(QStringLiteral("Unit"), tr("工作单位"));
    dgFWork->addColumn(QStringLiteral("Title"), tr("职业"));
    dgFWork->addColumn(QStringLiteral("OfficeTele"), tr("工作电话"));
    dgFWork->addColumn(QStringLiteral("CompAddr"), tr("单位地址"));

    // The list only shows: the address book window is where entries change.
    SSTab = named(new QTabWidget, "SSTab");
    SSTab->addTab(dgFBasic, tr("基本信息"));
    SSTab->addTab(dgFContact, tr("通讯方式"));
    SSTab->addTab(dgFWork, tr("工作信息"));
    // A single data control serves all three grids.
    for (DataGrid* grid : {dgFBasic, dgFContact, dgFWork}) {
        grid->setDataControl(Adodc);
    }

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(SSTab, 1);
    layout->addWidget(Adodc);

    // The bar between the arrows tells where the list stands.
    connect(Adodc, &DataControl::moveComplete, this, [this] { showRecordPosition(Adodc); });
    Adodc->refresh();
    SSTab->setCurrentIndex(0);
    resize(900, 480);
}
