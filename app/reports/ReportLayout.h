#pragma once

#include "ReportSection.h"

#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QString>

inline constexpr int kTwipsPerCm = 567;
inline constexpr int kTwipsPerInch = 1440;

// A banded report described as data: what it reads, its paper, and its five sections. Drawing
// lives in ReportDocument; a report itself is only this declaration.
class ReportLayout {
public:
    enum class Band { ReportHeader, PageHeader, Detail, PageFooter, ReportFooter };

    ReportLayout() = default;
    // `name` is the report's kind ("rptFriend"), `caption` its window title.
    ReportLayout(const QString& name, const QString& caption);

    QString name() const { return m_name; }
    QString caption() const { return m_caption; }

    // The text of %i.
    ReportLayout& setTitle(const QString& title);
    QString title() const { return m_title; }

    // A table name or a SQL text in the classic dialect.
    ReportLayout& setSource(const QString& source);
    QString source() const { return m_source; }

    ReportLayout& setPaper(QPageSize::PageSizeId paper, QPageLayout::Orientation orientation = QPageLayout::Portrait);
    // Page margins in twips: left, top, right, bottom.
    ReportLayout& setMargins(int left, int top, int right, int bottom);
    ReportLayout& setMargins(int all) { return setMargins(all, all, all, all); }
    QMarginsF marginsTwips() const { return m_margins; }
    // Paper, orientation and margins, for printers and PDF writers.
    QPageLayout pageLayout() const;

    ReportLayout& setFont(const QString& family, qreal pointSize);
    QString fontFamily() const { return m_fontFamily; }
    qreal fontPointSize() const { return m_fontPointSize; }

    // The report's width in twips; unless set, the right edge of its rightmost item.
    ReportLayout& setWidth(int twips);
    int width() const;

    ReportSection& reportHeader() { return m_sections[0]; }
    ReportSection& pageHeader() { return m_sections[1]; }
    ReportSection& detail() { return m_sections[2]; }
    ReportSection& pageFooter() { return m_sections[3]; }
    ReportSection& reportFooter() { return m_sections[4]; }
    const ReportSection& section(Band band) const { return m_sections[int(band)]; }
    ReportSection& section(Band band) { return m_sections[int(band)]; }

private:
    QString m_name;
    QString m_caption;
    QString m_title;
    QString m_source;
    QPageSize::PageSizeId m_paper = QPageSize::A4;
    QPageLayout::Orientation m_orientation = QPageLayout::Portrait;
    QMarginsF m_margins{567, 720, 567, 720};
    QString m_fontFamily = QStringLiteral("Noto Sans CJK SC");
    qreal m_fontPointSize = 9;
    int m_width = 0;
    ReportSection m_sections[5];
};
