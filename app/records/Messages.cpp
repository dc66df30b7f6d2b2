/*
 * Puts up the program's message boxes and text prompts as modal Qt dialogs over the active window,
 * behind the MessageService that messageService() hands out. That service is the widget-backed one
 * unless setMessageService has installed another. The free helpers below all reach that one
 * service, so a replacement answers every box the program shows. Each dialog is built afresh per
 * call, so nothing is kept between boxes except the installed service pointer.
 */
#include "Messages.h"

#include <QApplication>
#include <QCoreApplication>
#include <QGridLayout>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSpacerItem>

namespace {

// A short text ("清空完毕") makes a narrow box, and the window manager then cuts the title to
// "提…". The box is made at least as wide as its title with the frame's buttons beside it.
void fitTitle(QMessageBox& box)
{
    // The title is measured in the application font registered for MDI subwindow title bars;
    // QApplication::font falls back to the default font when no font is set for that class.
    const QFontMetrics metrics(QApplication::font("QMdiSubWindowTitleBar"));
    // The title bar's buttons and margins, and the box's own margins.
    constexpr int kFrameAndButtons = 180;
    // For example, a title 80 pixels wide asks for a box at least 260 pixels wide.
    const int width = metrics.horizontalAdvance(box.windowTitle()) + kFrameAndButtons;
    // The spacer goes into a new row below everything else and spans every column, so it sets a
    // minimum width and adds no height; a box whose layout is not a grid keeps its natural width.
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout()))
        grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Fixed), grid->rowCount(), 0, 1,
                      grid->columnCount());
}

class WidgetMessages : public MessageService {
public:
    MsgAnswer show(const MessageRequest& request) override
    {
        QMessageBox box(QApplication::activeWindow());
        box.setText(request.text);
        // The title is defaulted here too, because a replacement or a direct caller of show can
        // pass an empty title.
        box.setWindowTitle(request.title.isEmpty() ? kAppTitle : request.title);
        // Stop becomes Qt's Critical icon and Exclamation becomes Warning; the others map by name.
        switch (request.icon) {
        case MsgIcon::Information:
            box.setIcon(QMessageBox::Information);
            break;
        case MsgIcon::Stop:
            box.setIcon(QMessageBox::Critical);
            break;
        case MsgIcon::Question:
            box.setIcon(QMessageBox::Question);
            break;
        case MsgIcon::Exclamation:
            box.setIcon(QMessageBox::Warning);
            break;
        case MsgIcon::None:
            box.setIcon(QMessageBox::NoIcon);
            break;
        }
        fitTitle(box);
        // An OK box answers Ok however it was closed.
        if (request.buttons == MsgButtons::Ok) {
            box.addButton(QCoreApplication::translate("Messages", "确定"), QMessageBox::AcceptRole);
            box.exec();
            return MsgAnswer::Ok;
        }
        // Yes and No are always present; Cancel is added only for the three-way question.
        QPushButton* yes = box.addButton(QCoreApplication::translate("Messages", "是(&Y)"), QMessageBox::YesRole);
        QPushButton* no = box.addButton(QCoreApplication::translate("Messages", "否(&N)"), QMessageBox::NoRole);
        QPushButton* cancel =
            request.buttons == MsgButtons::YesNoCancel
                ? box.addButton(QCoreApplication::translate("Messages", "取消"), QMessageBox::RejectRole)
                : nullptr;
        // First picks Yes, and Second or Third pick No. Third picks Cancel only when Cancel
        // exists, so Third on a Yes/No box falls back to No.
        QPushButton* byDefault = request.defaultButton == MsgDefault::First ? yes : no;
        if (cancel && request.defaultButton == MsgDefault::Third)
            byDefault = cancel;
        box.setDefaultButton(byDefault);
        // Escape means Cancel when there is one, otherwise No.
        box.setEscapeButton(cancel ? cancel : no);
        box.exec();
        if (box.clickedButton() == yes)
            return MsgAnswer::Yes;
        // With Cancel present, anything but Yes or No counts as Cancel; without it, anything but
        // Yes counts as No. For example, a Yes/No box closed by Escape answers No.
        return cancel && box.clickedButton() != no ? MsgAnswer::Cancel : MsgAnswer::No;
    }

    QString input(const QString& prompt, const QString& title, const QString& defaultText) override
    {
        QInputDialog dialog(QApplication::activeWindow());
        dialog.setWindowTitle(title);
        dialog.setLabelText(prompt);
        dialog.setTextValue(defaultText);
        dialog.setOkButtonText(QCoreApplication::translate("Messages", "确定"));
        dialog.setCancelButtonText(QCoreApplication::translate("Messages", "取消"));
        // A cancelled dialog and an accepted empty entry both give the empty text, so callers
        // cannot tell them apart.
        return dialog.exec() == QDialog::Accepted ? dialog.textValue() : QString();
    }

    QString secret(const QString& prompt, const QString& title) override
    {
        QInputDialog dialog(QApplication::activeWindow());
        dialog.setWindowTitle(title);
        dialog.setLabelText(prompt);
        dialog.setTextEchoMode(QLineEdit::Password);
        dialog.setOkButtonText(QCoreApplication::translate("Messages", "确定"));
        dialog.setCancelButtonText(QCoreApplication::translate("Messages", "取消"));
        return dialog.exec() == QDialog::Accepted ? dialog.textValue() : QString();
    }
};

// While this is null, messageService() returns the built-in widget service.
MessageService* g_service = nullptr;

} // namespace

MessageService& messageService()
{
    // Built on first use and kept until the program ends.
    static WidgetMessages widgets;
    return g_service ? *g_service : widgets;
}

void setMessageService(MessageService* service)
{
    // The pointer is stored without taking ownership, so the caller must keep the service alive
    // until it is replaced or reset to nullptr.
    g_service = service;
}

MsgAnswer msgBox(const QString& text, MsgButtons buttons, MsgIcon icon, const QString& title, MsgDefault defaultButton)
{
    // An empty title becomes the application title before the request reaches the service.
    return messageService().show({text, title.isEmpty() ? kAppTitle : title, buttons, icon, defaultButton});
}

void notice(const QString& text)
{
    msgBox(text, MsgButtons::Ok, MsgIcon::Information, kTitleNotice);
}

MsgAnswer askYesNoCancel(const QString& text, const QString& title, MsgDefault defaultButton)
{
    return msgBox(text, MsgButtons::YesNoCancel, MsgIcon::Question, title, defaultButton);
}

bool askYesNo(const QString& text, const QString& title, MsgDefault defaultButton)
{
    return msgBox(text, MsgButtons::YesNo, MsgIcon::Question, title, defaultButton) == MsgAnswer::Yes;
}

QString inputBox(const QString& prompt, const QString& title, const QString& defaultText)
{
    return messageService().input(prompt, title, defaultText);
}

QString secretBox(const QString& prompt, const QString& title)
{
    return messageService().secret(prompt, title);
}
