// The application object: the connection to the window system, the message
// queue, the start-up product dialog, the message loop, and the one way the
// program reports an error in a message box.
#pragma once

#include <pm/pm.h>

class PMApp {
public:
    PMApp();
    ~PMApp();

    static BOOL Initialize();
    static BOOL Run();
    static void Terminate();

    // Shows the formatted text in a "Message:" box with an OK button. Callers pass
    // a fixed text as the format. A text longer than 255 characters shows
    // "String Buffer Overflow" and ends the program with exit status -1.
    static void DisplayMessage(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

    // Where DisplayMessage's texts go instead of a message box, for a program
    // without windows (qvl reports them on its error output); null, as at
    // start, brings the box back.
    using MessageSink = void (*)(const char* text);
    static void SetMessageSink(MessageSink sink);

    static HAB hab;
    static HMQ hmq;
};
