#pragma once

#include <QString>
#include <QVariant>

// Formats a value with a classic format pattern, the kind the grids' number formats and the SQL
// function format() use:
//   numbers: 0 and # digit places, "," thousands, "." decimals, text in double quotes
//            ("￥"#,##0.00 -> ￥1,234.56; #,##0"￥" -> 1,235￥; 0 -> 1235), up to three sections
//            (positive;negative;zero);
//   dates:   yyyy, yy, m, mm, d, dd, h, hh, n, nn, s, ss in any case, m after h meaning minutes
//            (yyyy-mm-dd, yyyymm, yyyy-MM-dd, yy-MM-dd).
// A value the pattern does not fit (text under a number pattern, say) is returned as text;
// an empty pattern or a null value gives the value's plain text.
QString vbFormat(const QVariant& value, const QString& pattern);

// The plain text of a value: dates as yyyy-MM-dd, whole doubles without ".0".
QString plainText(const QVariant& value);
