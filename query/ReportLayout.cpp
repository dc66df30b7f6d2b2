/*
 * Uses the same column bands and twip arithmetic as QueryReportColumns. On top of these it builds
 * one caption line as text, padded by a byte count of two per character, and gives a rule width.
 */
#include "ReportLayout.h"

#include <cmath>

float ReportLayout::columnCm() const
{
    if (m_columns > 12)
        return 1.3f;
    if (m_columns >= 7)
        return 2.0f;
    return 3.9f;
}

int ReportLayout::captionBytes() const
{
    if (m_columns > 12)
        return 9;
    if (m_columns >= 7)
        return 10;
    return 11;
}

int ReportLayout::columnWidth() const
{
    return int(std::lround(float(kTwipsPerCm) * columnCm()));
}

int ReportLayout::columnLeft(int i) const
{
    return int(std::lround(float(i) * float(kTwipsPerCm) * columnCm()));
}

int ReportLayout::reportWidth() const
{
    return m_columns * columnWidth();
}

int ReportLayout::ruleWidth() const
{
    // The whole product is rounded once here, so the result can differ from reportWidth, which
    // sums rounded boxes: 13 columns give 9582 against 9581.
    return int(std::lround(columnCm() * float(m_columns * kTwipsPerCm)));
}

QString ReportLayout::captionLine(const QStringList& captions) const
{
    QString line;
    // Example: 3 columns give a target of 11 × 3.9 = 42.9. A 4-character caption counts 8, so it
    // gets nearbyint(34.9) = 35 blanks.
    const float target = float(captionBytes()) * columnCm();
    for (int i = 0; i < m_columns; ++i) {
        const QString cap = captions.value(i).trimmed();
        // Beyond 12 columns there is no padding at all, just one blank after each caption.
        if (m_columns > 12) {
            line += cap + u' ';
            continue;
        }
        const float bytes = float(cap.size() * 2);
        line += cap;
        if (target > bytes)
            line += QString(int(std::nearbyint(target - bytes)), u' ');
    }
    return line;
}

bool ReportLayout::fits(int paperWidthTwips) const
{
    return m_columns >= 1 && m_columns <= kMaxColumns && reportWidth() + 2 * kMargin <= paperWidthTwips;
}
