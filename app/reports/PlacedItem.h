#pragma once

#include "ReportItem.h"

#include <QRect>
#include <QStringList>

// An item as it lands on one page: its box in twips from the top-left page margin and, for
// labels and field boxes, its text already split into the lines drawn.
struct PlacedItem {
    ReportItem::Kind kind = ReportItem::Kind::Label;
    QString source; // the label's caption as declared, or the field name
    QRect box;
    QStringList lines;
    bool border = false;
    qreal pointSize = 0;
    bool bold = false;
    Qt::Alignment alignment = Qt::AlignLeft;

    QString text() const { return lines.join(QString()); }
};
