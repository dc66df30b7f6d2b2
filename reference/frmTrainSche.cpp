/*
 * Declares the timetable window, a bound window on table TrainSche, and adds one button of its own
 * that opens the stops of the service shown. The click stores the row, puts the trimmed service
 * number into appState().TrainNo, and then shows frmTrainPast by name. frmTrainPast builds its
 * declaration from that value, so the number must be set before the show.
 */
#include "frmTrainSche.h"

#include "AppState.h"
#include "BoundForm.h"
#include "FieldBinding.h"
#include "WindowHost.h"

#include <QPushButton>

// cmdTrainPast has role Other, so connectButtons leaves it alone and it is connected only here.
frmTrainSche::frmTrainSche(QWidget* parent) : ReferenceWindow(declaration(), parent)
{
    // The stops of the service shown: its number, without blanks at either end, goes to the stops
    // window, which opens modally over the timetable.
    connect(button(QStringLiteral("cmdTrainPast")), &QPushButton::clicked, this, [this] {
        if (!boundForm()->storeRow())
            return;
        // frmTrainPast reads this value when it is built, both to limit its rows and to propose
        // the number for new stops. A blank number makes it list every stop.
        appState().TrainNo = boundForm()->binding(box(0))->text().trimmed();
        WindowHost::instance().show(QStringLiteral("frmTrainPast"));
    });
}

ReferenceDescription frmTrainSche::declaration()
{
    const BoxRule moment = BoxRule().shownAs(kMomentShown).accepting(KeyRules::Time);
    const BoxRule money = BoxRule().accepting(KeyRules::Digit);
    // The sleeper fares take up to 19 characters as a list of numbers, such as 321,322,323.
    const BoxRule fares = BoxRule().atMost(19).accepting(KeyRules::NumberList);
    ReferenceDescription w;
    w.name = QStringLiteral("frmTrainSche");
    w.caption = tr("车辆时刻表");
    w.table = QStringLiteral("TrainSche");
    w.grid = QStringLiteral("dgTrainSche");
    // Eleven boxes are laid out in two columns, of six and of five.
    w.boxes = {
        {"TrSeq", tr("车次:"), BoxRule().atMost(8)},
        {"BeginSt", tr("发站:"), BoxRule().atMost(12)},
        {"BeginTime", tr("开车时间:"), moment, tr("形如:1959-02-08 15:02:08")},
        {"EndSt", tr("到站:"), BoxRule().atMost(12)},
        {"EndTime", tr("到达时间:"), moment, tr("形如:1959-02-08 16:02:08")},
        {"HowLong", tr("里程:"), money},
        {"HardSeatFee", tr("硬座费:"), money},
        {"SoftSeatFee", tr("软座费:"), money},
        {"HardSleeper", tr("硬卧(上,中,下):"), fares, tr("形如:321,322,323 表示“上，中，下”的票价 ")},
        {"SoftSleeper", tr("软卧(上,下):"), fares, tr("形如:521,522")},
        {"OtherInf", tr("备注:"), BoxRule().atMost(19), tr("输入车的类型，您可以输入别的类型")},
    };
    // Choosing 列车, 汽车 or 公共汽车 writes that text into box 10, OtherInf.
    w.lists = {{QStringLiteral("cboHelpIn"), {tr("列车"), tr("汽车"), tr("公共汽车")}, 10}};
    w.columns = {column("TrSeq", tr("车次")),
                 column("BeginSt", tr("发站")),
                 column("BeginTime", tr("开车时间"), kMomentShown),
                 column("EndSt", tr("到站")),
                 column("EndTime", tr("到达时间"), kMomentShown),
                 column("HowLong", tr("里程")),
                 column("HardSeatFee", tr("硬座费")),
                 column("SoftSeatFee", tr("软座费")),
                 column("HardSleeper", tr("硬卧(上,中,下)")),
                 column("SoftSleeper", tr("软卧(上,下)")),
                 column("OtherInf", tr("备注"))};
    w.buttons = boundButtons(tr("保存(&U)"));
    // Appended after the four bound buttons, so it appears last in the button row.
    w.buttons.append({QStringLiteral("cmdTrainPast"), tr("途经车站(&N)"), ButtonRole::Other});
    return w;
}
