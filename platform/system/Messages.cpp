/*
 * Sends messages to one process-wide sink, whose pointer is swapped and read atomically. Without a
 * sink, the answer of the first button is returned.
 */
#include "platform/system/Messages.h"

#include <atomic>

namespace platform {
namespace {

std::atomic<MessageSink*> installedSink{nullptr};

MessageAnswer FirstButton(MessageButtons buttons)
{
    // Ok and OkCancel answer Ok; YesNo and YesNoCancel answer Yes.
    return buttons == MessageButtons::Ok || buttons == MessageButtons::OkCancel ? MessageAnswer::Ok
                                                                                 : MessageAnswer::Yes;
}

}  // namespace

ScreenText FileCannotBeOpenedText(std::string_view path)
{
    return ScreenText::FromCp932("The file ") + ScreenText::FromPath(path) + ScreenText::FromCp932(" cannot be opened");
}

MessageSink* InstallMessageSink(MessageSink* sink)
{
    return installedSink.exchange(sink);
}

MessageAnswer ShowMessage(const Message& message)
{
    MessageSink* sink = installedSink.load();
    return sink != nullptr ? sink->Show(message) : FirstButton(message.buttons);
}

}  // namespace platform
