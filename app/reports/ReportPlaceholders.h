#pragma once

#include <QDate>
#include <QString>

// What the placeholders of a label stand for on one page.
struct PageContext {
    QDate today;
    int page = 1;
    int pageCount = 1; // 0 while not yet known
    QString title;
};

// Replaces %d and %D (today as yyyy-mm-dd), %p (page number), %P (page count) and %i (the
// report title); any other % sign stays as it is.
QString expandPlaceholders(const QString& text, const PageContext& context);
