// The standard file dialog call; the dialog itself is the backend's.
#include "manager.h"

#include "platform/testing/pm_testing.h"

#include <pm/filedlg.h>
#include <pm/win.h>

namespace pm::testing {
namespace {
// Passes the caller's FILEDLG to the handler set through set_file_dialog_handler, or to the
// backend when there is none, and derives the result from the lReturn left in it.
FileDialogHandler file_dialog_handler;
}
void set_file_dialog_handler(FileDialogHandler handler)
{
    file_dialog_handler = std::move(handler);
}
} // namespace pm::testing

using namespace pm::wm;

HWND WinFileDlg(HWND, HWND hwndOwner, PFILEDLG pfild)
{
    if (!initialized() || !pfild || pfild->cbSize != sizeof(FILEDLG))
        return 0;
    // Set beforehand, so a handler that leaves lReturn alone counts as cancelled.
    pfild->lReturn = DID_CANCEL;
    if (pm::testing::file_dialog_handler)
        pm::testing::file_dialog_handler(hwndOwner, *pfild);
    else
        backend()->file_dialog(hwndOwner, *pfild);
    return pfild->lReturn == DID_OK ? HWND_DESKTOP : 1;
}
