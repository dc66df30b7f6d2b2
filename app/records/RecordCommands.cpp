#include "RecordCommands.h"

#include "DataControl.h"
#include "Database.h"
#include "Messages.h"
#include "RecordSet.h"

#include <QApplication>
#include <QCoreApplication>

bool showRecordPosition(DataControl* control)
{
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
    RecordSet* rs = control->recordset();
    if (rs->recordCount() == 0) {
        control->setCaption(QCoreApplication::translate("RecordCommands", "无记录"));
        return false;
    }
    const int position = rs->absolutePosition();
    if (position < 0) {
        control->setCaption(QCoreApplication::translate("RecordCommands", "记录末"));
        return false;
    }
    control->setCaption(QCoreApplication::translate("RecordCommands", "记录：%1").arg(position));
    return true;
}

bool guardedDelete(DataControl* control, const QString& numberField)
{
    RecordSet* rs = control->recordset();
    if (rs->recordCount() == 0) {
        msgBox(QCoreApplication::translate("RecordCommands", "文件中无记录!"), MsgButtons::Ok, MsgIcon::Stop,
               kTitleNotice);
        return false;
    }
    // Before the first row there is no row to delete either: renumbering from there would
    // shift every number of the table.
    if (!rs->hasCurrent()) {
        msgBox(QCoreApplication::translate("RecordCommands", "记录指针已到文件尾,请先") + kLineBreak +
                   QCoreApplication::translate("RecordCommands", "选定一条记录再删除之."),
               MsgButtons::Ok, MsgIcon::Stop, kTitleOperationError);
        return false;
    }
    if (!askYesNo(QCoreApplication::translate("RecordCommands", "是否一定要删除? "), kTitleConfirm))
        return false;
    const int deletedAt = rs->currentIndex();
    const bool wasNew = rs->isNewRow();
    int following = RecordSet::PosUnknown;
    bool kept = false;
    {
        // The delete and the renumbering behind it are one unit of work: never a gap in the numbers.
        Database::Transaction work(rs->database());
        if (rs->deleteCurrent()) {
            rs->moveNext();
            following = rs->absolutePosition();
            // A row never stored had no number to close up behind it.
            kept = (wasNew || rs->adjustFieldFrom(deletedAt, numberField, -1)) && work.commit();
        }
    }
    if (!kept) {
        // Nothing of it was kept: show the table as it is, and say so.
        control->refresh();
        msgBox(kNotDeletedText, MsgButtons::Ok, MsgIcon::Stop, kTitleNotice);
        return false;
    }
    emit control->rowDeleted();
    rs->move(following - 1);
    return true;
}

void simpleDelete(DataControl* control)
{
    if (msgBox(QCoreApplication::translate("RecordCommands", "确信要删除?"), MsgButtons::YesNo, MsgIcon::Question,
               QString(), MsgDefault::Second) != MsgAnswer::Yes)
        return;
    RecordSet* rs = control->recordset();
    // With no row shown there is nothing to delete and nothing to report.
    if (rs->hasCurrent() && deleteCurrentRow(control))
        rs->moveNext();
}

bool deleteCurrentRow(DataControl* control)
{
    if (!control->recordset()->deleteCurrent()) {
        msgBox(kNotDeletedText, MsgButtons::Ok, MsgIcon::Stop, kTitleNotice);
        return false;
    }
    emit control->rowDeleted();
    return true;
}

bool resumeNewRow(DataControl* control)
{
    RecordSet* rs = control->recordset();
    if (rs->isNewRow())
        return false;
    return rs->addNew();
}

bool editPrompt()
{
    return askYesNo(QCoreApplication::translate("RecordCommands", "是否要编辑当前记录?"), kTitleQuestion);
}
