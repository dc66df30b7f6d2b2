#pragma once

#include <QString>
#include <Qt>

// One thing drawn in a report section. Positions and sizes are in twips (567 to the centimetre),
// measured from the section's top-left corner at the left page margin.
struct ReportItem {
    enum class Kind {
        Label, // a caption; %d/%D (today), %p (page), %P (page count), %i (title) are replaced
        Field, // a box showing one field of the current row
        Rule,  // a horizontal line
        Frame, // a rectangle
    };

    Kind kind = Kind::Label;
    QString text; // the caption of a label, the field name of a field box
    int left = 0;
    int top = 0;
    int width = 0;  // a rule of width 0 runs to the report's right edge
    int height = 0; // 0: one line of the item's font
    // A text too wide for its box wraps inside it; a box that may grow makes its line taller
    // for the extra lines, one that may not shows what fits. Text never runs into the next box.
    bool canGrow = false;
    bool border = false; // a thin frame round the box (table lines)
    qreal pointSize = 0; // 0: the report's font size
    bool bold = false;
    Qt::Alignment alignment = Qt::AlignLeft;
    QString format; // field boxes: a display pattern such as yyyy-mm-dd or #,##0.00
};
