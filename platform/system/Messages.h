#pragma once
// Message boxes for code below the window layer. The program installs a window-system sink;
// tests install a recorder with scripted answers. Texts are code page 932 bytes, but for the
// system's own words on a failure and for texts that name paths, which come in other encodings
// and stay apart.

#include <string>

namespace platform {

enum class MessageButtons { Ok, YesNo, OkCancel, YesNoCancel };
enum class MessageIcon { None, Information, Warning, Error, Question };
enum class MessageAnswer { Ok, Cancel, Yes, No };

struct Message {
    std::string text;
    // UTF-8, shown in place of `text` when not empty: a text that names a path, whose names are
    // each UTF-8 or code page 932 and may hold characters that code page 932 lacks.
    std::string screenText;
    // UTF-8, shown on a line of its own after `text`: the reason of a failure as the system words
    // it (see WriteErrorText); empty for none.
    std::string detail;
    // Empty for an empty caption; `defaultCaption` asks for the system's default instead.
    std::string caption;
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

// Shows the message through the installed sink. With none installed nothing is shown and the
// answer is that of the first button (Ok or Yes).
MessageAnswer ShowMessage(const Message& message);

}  // namespace platform
