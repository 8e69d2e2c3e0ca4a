#pragma once
// Message boxes for code below the window layer. The program installs a window-system sink;
// tests install a recorder with scripted answers.

#include "platform/system/ScreenText.h"

#include <string_view>

namespace platform {

enum class MessageButtons { Ok, YesNo, OkCancel, YesNoCancel };
enum class MessageIcon { None, Information, Warning, Error, Question };
enum class MessageAnswer { Ok, Cancel, Yes, No };

struct Message {
    ScreenText text;
    // Empty for an empty caption; `defaultCaption` asks for the system's default instead.
    ScreenText caption;
    bool defaultCaption = false;
    MessageButtons buttons = MessageButtons::Ok;
    MessageIcon icon = MessageIcon::None;
};

class MessageSink {
public:
    virtual ~MessageSink() = default;
    virtual MessageAnswer Show(const Message& message) = 0;
};

// Installs the sink used by ShowMessage (nullptr removes it); returns the previous one.
MessageSink* InstallMessageSink(MessageSink* sink);

// What the window library says of a picture or clip it cannot open: "The file <path> cannot be
// opened", in every language, as its other errors are.
ScreenText FileCannotBeOpenedText(std::string_view path);

// Shows the message through the installed sink. With none installed nothing is shown and the
// answer is that of the first button (Ok or Yes).
MessageAnswer ShowMessage(const Message& message);

}  // namespace platform
