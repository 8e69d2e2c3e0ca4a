#pragma once
// Takes the messages shown while it lives, records them and answers each with the next of
// `answers` (Ok once they run out).

#include <deque>
#include <vector>

#include "platform/system/Messages.h"

class RecordingSink : public platform::MessageSink {
public:
    RecordingSink() { previous_ = platform::InstallMessageSink(this); }
    ~RecordingSink() override { platform::InstallMessageSink(previous_); }
    RecordingSink(const RecordingSink&) = delete;
    RecordingSink& operator=(const RecordingSink&) = delete;

    platform::MessageAnswer Show(const platform::Message& message) override
    {
        shown.push_back(message);
        if (answers.empty())
            return platform::MessageAnswer::Ok;
        const auto answer = answers.front();
        answers.pop_front();
        return answer;
    }

    std::vector<platform::Message> shown;
    std::deque<platform::MessageAnswer> answers;

private:
    platform::MessageSink* previous_ = nullptr;
};
