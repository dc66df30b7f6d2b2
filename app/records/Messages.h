#pragma once

#include <QCoreApplication>
#include <QString>

// Message boxes and the input dialog, behind one small interface so that tests answer them.
// Every box has a text, a title, a button set, an icon and a default button; an empty title shows
// the application title.

// A text the user reads, kept as written and translated each time it is used.
struct UiText {
    const char* context;
    const char* source;
    operator QString() const { return QCoreApplication::translate(context, source); }
    QString text() const { return *this; }
};

inline constexpr UiText kAppTitle{"Messages", QT_TRANSLATE_NOOP("Messages", "云笺百事")};

// Titles of the record windows' boxes.
inline constexpr UiText kTitleNotice{"Messages", QT_TRANSLATE_NOOP("Messages", "提示信息")};
inline constexpr UiText kTitleQuestion{"Messages", QT_TRANSLATE_NOOP("Messages", "询问信息")};
inline constexpr UiText kTitleConfirm{"Messages", QT_TRANSLATE_NOOP("Messages", "确认")};
inline constexpr UiText kTitleOperationError{"Messages", QT_TRANSLATE_NOOP("Messages", "操作误")};

// What a window says when the database file did not take a row it was asked to store (a full
// disk, a file that became read-only): the window stays as it was so nothing typed is lost.
inline constexpr UiText kNotSavedText{"Messages", QT_TRANSLATE_NOOP("Messages", "数据未能保存,请检查后再试!")};
// The same for a delete the file did not take: the row is still there.
inline constexpr UiText kNotDeletedText{"Messages", QT_TRANSLATE_NOOP("Messages", "记录未能删除,请检查后再试!")};

// Texts of several lines join their pieces with line feed, line feed, carriage return.
inline const QString kLineBreak = QStringLiteral("\n\n\r");

// YesNoCancel: the three-way question (是, 否, 取消); Escape answers Cancel.
enum class MsgButtons { Ok, YesNo, YesNoCancel };
enum class MsgIcon { None, Information, Stop, Question, Exclamation };
enum class MsgDefault { First, Second, Third }; // Yes, No or Cancel by default
enum class MsgAnswer { Ok, Yes, No, Cancel };

struct MessageRequest {
    QString text;
    QString title;
    MsgButtons buttons = MsgButtons::Ok;
    MsgIcon icon = MsgIcon::None;
    MsgDefault defaultButton = MsgDefault::First;
};

class MessageService {
public:
    virtual ~MessageService() = default;
    virtual MsgAnswer show(const MessageRequest& request) = 0;
    // A modal box with a prompt, a title and one line of text; Cancel yields the empty text.
    virtual QString input(const QString& prompt, const QString& title, const QString& defaultText) = 0;
    // The same for a secret (a passphrase): what is typed is not shown.
    virtual QString secret(const QString& prompt, const QString& title) { return input(prompt, title, QString()); }
};

MessageService& messageService();
// Replaces the service (tests); nullptr restores the real message boxes.
void setMessageService(MessageService* service);

MsgAnswer msgBox(const QString& text, MsgButtons buttons, MsgIcon icon, const QString& title = QString(),
                 MsgDefault defaultButton = MsgDefault::First);
// The notices of the record windows: OK, information icon, title 提示信息.
void notice(const QString& text);
// A Yes/No/Cancel question (question icon).
MsgAnswer askYesNoCancel(const QString& text, const QString& title, MsgDefault defaultButton = MsgDefault::Third);
// A Yes/No question; true on Yes.
bool askYesNo(const QString& text, const QString& title, MsgDefault defaultButton = MsgDefault::First);
QString inputBox(const QString& prompt, const QString& title = QCoreApplication::translate("Messages", "查询"),
                 const QString& defaultText = QString());
// A passphrase asked for, its characters hidden; Cancel yields the empty text.
QString secretBox(const QString& prompt, const QString& title);
