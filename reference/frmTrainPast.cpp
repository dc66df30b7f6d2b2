#include "frmTrainPast.h"

#include "AppState.h"
#include "SqlDialect.h"

frmTrainPast::frmTrainPast(QWidget* parent) : ReferenceWindow(declaration(), parent) {}

ReferenceDescription frmTrainPast::declaration()
{
    const BoxRule time = BoxRule().shownAs(QStringLiteral("hh:nn:ss")).accepting(KeyRules::Time);
    ReferenceDescription w;
    w.name = QStringLiteral("frmTrainPast");
    w.caption = tr("途经车站");
    w.table = QStringLiteral("TrainPast");
    // The stops of the service chosen in the timetable; with none chosen, every stop by service.
    // A quote in the number is doubled, so it is looked for as typed.
    const QString service = appState().TrainNo;
    w.source = service.isEmpty() ? QStringLiteral("select * from TrainPast order by TrSeq collate PINYIN")
                                 : QStringLiteral("select * from TrainPast where TrSeq=") + quoteSqlText(service);
    w.grid = QStringLiteral("dgTrainSche");
    w.boxes = {
        {"TrSeq", tr("车次:"), BoxRule().atMost(8)},
        {"Sta", tr("到站:"), BoxRule().atMost(12)},
        {"AriTime", tr("到达时间:"), time, tr("形如:16:02:08")},
        {"DriTime", tr("开车时间:"), time, tr("形如:16:02:08")},
        // A distance is one number: the filter takes what Save takes.
        {"HowLong", tr("里程:"), BoxRule().accepting(KeyRules::Digit)},
    };
    w.columns = {column("TrSeq", tr("车次")), column("Sta", tr("到站")), column("AriTime", tr("到达时间"), "hh:nn:ss"),
                 column("DriTime", tr("开车时间"), "hh:nn:ss"), column("HowLong", tr("里程"))};
    w.buttons = boundButtons(tr("保存(&U)"));
    // A stop added here belongs to the service the window was opened for.
    w.proposedBox = service.isEmpty() ? -1 : 0;
    w.proposedText = service;
    return w;
}
