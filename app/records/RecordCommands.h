#pragma once

#include <QString>

class DataControl;

// The behaviour the record windows share.

// The record-position caption, after every move: "无记录" with no rows, "记录末" with no current
// row, else "记录：" and the row's number. True when a row was shown, so that the window then
// copies it into its boxes.
bool showRecordPosition(DataControl* control);

// The guarded delete: refuses with a message on an empty table or with no current row, asks
// "是否一定要删除? ", deletes the row, renumbers the sequence field of the rows behind it in one
// transaction, and returns to the row that followed the deleted one (none when it was the last).
// True when a row was deleted.
bool guardedDelete(DataControl* control, const QString& numberField = QStringLiteral("No"));

// The simple delete confirmation: "确信要删除?" with No as the default; on Yes the current row is
// deleted and the next row becomes current. No renumbering.
void simpleDelete(DataControl* control);

// The delete itself, once the window has asked: deletes the current row and announces it
// (rowDeleted); a delete the file refuses is reported (kNotDeletedText) and false is returned.
// Where the window goes next is its own choice.
bool deleteCurrentRow(DataControl* control);

// While a window is adding, its Save belongs in the new row. A find or a delete can have dropped
// that row (nothing was written into it yet); then a new row is begun again, so that Save never
// writes over the row that became current. True when it had to be begun again.
bool resumeNewRow(DataControl* control);

// The edit prompt on a grid double-click; true on Yes.
bool editPrompt();
