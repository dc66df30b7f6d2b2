/*
 * Build the button descriptions for reference forms, each with an object name, a caption and a
 * role. boundButtons gives four buttons with a caller-chosen save caption. flagButtons gives six,
 * with the object names of the edit and save buttons chosen by the caller.
 */
#include "ReferenceDescription.h"

#include <QObject>

QList<ReferenceButton> boundButtons(const QString& saveCaption)
{
    return {{QStringLiteral("cmdAdd"), QObject::tr("添加(&A)"), ButtonRole::Add},
            {QStringLiteral("cmdDelete"), QObject::tr("删除(&D)"), ButtonRole::Delete},
            {QStringLiteral("cmdUpdate"), saveCaption, ButtonRole::Save},
            {QStringLiteral("cmdClose"), QObject::tr("关闭(&C)"), ButtonRole::Close}};
}

QList<ReferenceButton> flagButtons(const QString& editName, const QString& saveName)
{
    return {{QStringLiteral("cmdQuery"), QObject::tr("查询(&Q)"), ButtonRole::Query},
            {QStringLiteral("cmdAdd"), QObject::tr("添加(&A)"), ButtonRole::Add},
            {QStringLiteral("cmdDelete"), QObject::tr("删除(&D)"), ButtonRole::Delete},
            {editName, QObject::tr("编辑(&E)"), ButtonRole::Edit},
            {saveName, QObject::tr("保存(&U)"), ButtonRole::Save},
            {QStringLiteral("cmdClose"), QObject::tr("关闭(&C)"), ButtonRole::Close}};
}
