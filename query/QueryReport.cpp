/*
 * Builds the ReportLayout for a query result. QueryReportColumns derives the column width, left
 * edges and paper from the column count, and the bands are then filled: report header, page
 * header, detail, page footer and report footer.
 */
#include "QueryReport.h"

#include "QueryReportColumns.h"

#include <QCoreApplication>

ReportLayout QueryReport::layout(const QString& title, const QString& sql, const QStringList& fields,
                                 const QStringList& captions, bool tableLines)
{
    const auto tr = [](const char* text) { return QCoreApplication::translate("QueryReport", text); };
    const int n = int(fields.size());
    const QueryReportColumns columns(n);
    const int width = columns.reportWidth();

    ReportLayout report(QStringLiteral("Rpt"), tr("任意数据报表"));
    report.setTitle(title).setSource(sql).setMargins(QueryReportColumns::kMargin).setWidth(width);
    const auto paper = columns.paper();
    // When no paper fits, the report is set to A4 upright.
    report.setPaper(paper ? paper->size : QPageSize::A4, paper ? paper->orientation : QPageLayout::Portrait);

    report.reportHeader().title(tr("%i"), 0, width, 120).frame(0, 0, width, 720).setHeight(840);
    // items()[0] is the title added on the line above, centred across the report width.
    report.reportHeader().items()[0].alignment = Qt::AlignHCenter;

    // Each caption over its own column, so the captions line up with the boxes in any font.
    ReportSection& head = report.pageHeader();
    // captions.value(i) gives an empty label when there are fewer captions than fields, whereas
    // fields.at(i) needs all n fields.
    for (int i = 0; i < n; ++i)
        head.label(captions.value(i), columns.columnLeft(i), columns.columnWidth());
    head.rule(330, 0, width);

    ReportSection& detail = report.detail();
    for (int i = 0; i < n; ++i) {
        detail.field(fields.at(i), columns.columnLeft(i), columns.columnWidth());
        detail.last().canGrow = true;
        detail.last().border = tableLines;
    }

    report.pageFooter().rule(0, 0, width).label(tr("第%p页，共%P页 "), 0, width, 60);
    report.reportFooter().label(tr("打印日期： %D"), 0, width, 120);
    return report;
}
