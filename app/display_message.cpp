// The error message box, and the placing of dialogs in the middle of the screen.
#include "app/center_dialog.h"
#include "app/pmapp.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

namespace {
PMApp::MessageSink message_sink = nullptr;
}

// A null sink, the starting state, sends messages to a message box; any other value receives the
// text instead, so that no box opens.
void PMApp::SetMessageSink(MessageSink sink)
{
    message_sink = sink;
}

void PMApp::DisplayMessage(const char* fmt, ...)
{
    char String[256];
    va_list args;
    va_start(args, fmt);
    int length = std::vsnprintf(String, sizeof String, fmt, args);
    va_end(args);
    // vsnprintf returns the length the whole text needs, without its terminator. 255 is the
    // longest that fits; 256 means the text was cut and a negative value that formatting failed.
    // Both end the program.
    if (length < 0 || length > 255) {
        if (message_sink) {
            message_sink("String Buffer Overflow");
            std::exit(-1);
        }
        WinMessageBox(HWND_DESKTOP, HWND_DESKTOP, "String Buffer Overflow", "Message:", 5,
                      MB_OK | MB_ICONHAND | MB_MOVEABLE);
        std::exit(-1);
    }
    if (message_sink) {
        message_sink(String);
        return;
    }
    WinMessageBox(HWND_DESKTOP, HWND_DESKTOP, String, "Message:", 5, MB_OK | MB_ICONHAND | MB_MOVEABLE);
}

void CenterDialog(HWND hDlg)
{
    RECTL r;
    WinQueryWindowRect(hDlg, &r);
    LONG width = r.xRight - r.xLeft;
    LONG height = r.yTop - r.yBottom;
    // On a screen 1024 wide, a dialog 300 wide goes to x = (1024 - 300) / 2 = 362. A dialog larger
    // than the screen gets a negative position.
    LONG x = (WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN) - width) / 2;
    LONG y = (WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN) - height) / 2;
    // With SWP_MOVE alone, the size and the sibling window passed here are ignored.
    WinSetWindowPos(hDlg, NULLHANDLE, x, y, width, height, SWP_MOVE);
}
