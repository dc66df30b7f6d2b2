#pragma once

#include <QString>
#include <QStringList>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

// The small controls every record window makes, named so that the window's code and tests find
// them.

// A button with its caption; it never becomes the default button, so Enter in a box does not
// press it. A parent given here places the button in the tab order at once.
QPushButton* namedButton(const QString& name, const QString& caption, QWidget* parent = nullptr);
// A label that names a box; its access key moves the focus into the box. A label nothing else
// refers to may go without a name.
QLabel* buddyLabel(const QString& name, const QString& text, QWidget* buddy, QWidget* parent = nullptr);
// A drop-down list with its items, none chosen.
QComboBox* namedList(const QString& name, const QStringList& items = {});
// Makes a box at least wide enough to show `widest` whole, with its frame and the cursor.
void fitWidthTo(QLineEdit* box, const QString& widest);
