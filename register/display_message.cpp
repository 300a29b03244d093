// The error message box, and the handles the application object shares.
#include "register/app_base.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

// Formats an error text into a fixed buffer and hands it to the sink if one is set, otherwise to a
// message box; a text that does not fit ends the process.
HAB AppBase::hab = 0;
HMQ AppBase::hmq = 0;

namespace {
AppBase::MessageSink message_sink = nullptr;
}

void AppBase::SetMessageSink(MessageSink sink)
{
    message_sink = sink;
}

void AppBase::DisplayMessage(const char* fmt, ...)
{
    char String[256];
    va_list args;
    va_start(args, fmt);
    int length = std::vsnprintf(String, sizeof String, fmt, args);
    va_end(args);
    // vsnprintf returns the full length wanted, so 255 still fits with its terminator and 256 was
    // cut short.
    if (length < 0 || length > 255) {
        if (message_sink) {
            message_sink("String Buffer Overflow");
            std::exit(-1);
        }
        WinMessageBox(
            HWND_DESKTOP, HWND_DESKTOP, "String Buffer Overflow", "Message:", 5, MB_OK | MB_ICONHAND | MB_MOVEABLE);
        std::exit(-1);
    }
    if (message_sink) {
        message_sink(String);
        return;
    }
    WinMessageBox(HWND_DESKTOP, HWND_DESKTOP, String, "Message:", 5, MB_OK | MB_ICONHAND | MB_MOVEABLE);
}
