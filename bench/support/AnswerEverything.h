#pragma once

#include "Messages.h"

// Answers every message box without showing it: OK where that is the only button, otherwise the
// answer given (Yes to go through with a delete, No to decline). Counts the boxes.
class AnswerEverything : public MessageService {
public:
    explicit AnswerEverything(MsgAnswer otherwise) : m_otherwise(otherwise) { setMessageService(this); }
    ~AnswerEverything() override { setMessageService(nullptr); }
    AnswerEverything(const AnswerEverything&) = delete;
    AnswerEverything& operator=(const AnswerEverything&) = delete;

    MsgAnswer show(const MessageRequest& request) override
    {
        ++shown;
        return request.buttons == MsgButtons::Ok ? MsgAnswer::Ok : m_otherwise;
    }
    QString input(const QString&, const QString&, const QString&) override { return {}; }

    int shown = 0;

private:
    MsgAnswer m_otherwise;
};
