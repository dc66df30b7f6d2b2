/*
 * Helpers that create widgets with an object name and shared settings, and size a line edit to fit
 * a given text.
 */
#include "ControlMakers.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>

QPushButton* namedButton(const QString& name, const QString& caption, QWidget* parent)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    // With auto-default off, Enter in a dialog box does not press this button.
    button->setAutoDefault(false);
    return button;
}

QLabel* buddyLabel(const QString& name, const QString& text, QWidget* buddy, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setBuddy(buddy);
    return label;
}

QComboBox* namedList(const QString& name, const QStringList& items)
{
    // The list has no parent until the caller places it in a layout or widget.
    auto* list = new QComboBox;
    list->setObjectName(name);
    list->setMinimumContentsLength(4);
    list->addItems(items);
    // With index -1 no item is shown selected until one is picked.
    list->setCurrentIndex(-1);
    return list;
}

void fitWidthTo(QLineEdit* box, const QString& widest)
{
    const QFontMetrics metrics = box->fontMetrics();
    const QMargins text = box->textMargins();
    const int frame = box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, box);
    // Qt's line edit keeps two pixels each side inside its frame, and room for the cursor.
    const int width =
        metrics.horizontalAdvance(widest) + text.left() + text.right() + 2 * frame + 2 * 2 + metrics.averageCharWidth();
    // An existing larger minimum width is kept, so the box never shrinks.
    box->setMinimumWidth(std::max(box->minimumWidth(), width));
}
