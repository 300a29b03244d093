// What every folder of the program shares with the application object: the
// anchor block, the message queue, and the one way the program reports an error
// in a message box. PMApp (app/pmapp.h) adds start-up, the loop and shut-down;
// app/ and what links it (qvl, the tests) name these members through PMApp.
#pragma once

#include <pm/pm.h>

class AppBase {
public:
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
