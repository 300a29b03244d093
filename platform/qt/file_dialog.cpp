// The file dialog: our own window (file_chooser.h), which keeps names as the
// system's bytes, run on the window manager's loop.
#include "file_dialog.h"

#include "cp437.h"
#include "file_chooser.h"
#include "qt_backend.h"
#include "qt_window_system.h"

#include "platform/wm/backend.h"
#include "platform/wm/window_queries.h"

#include <pm/win.h>

#include <QWindow>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <utility>

namespace pm::qt {

namespace {

// The directory and the last part of a name, as bytes.
std::pair<QByteArray, QByteArray> split_name(const QByteArray& name)
{
    qsizetype slash = name.lastIndexOf('/');
    if (slash < 0)
        return {QByteArray(), name};
    return {slash == 0 ? QByteArray("/") : name.left(slash), name.mid(slash + 1)};
}

QByteArray current_directory()
{
    char buffer[PATH_MAX];
    return getcwd(buffer, sizeof buffer) ? QByteArray(buffer) : QByteArray("/");
}

} // namespace

void run_file_dialog(HWND owner, FILEDLG& d)
{
    d.lReturn = DID_CANCEL;
    bool open = (d.fl & FDS_OPEN_DIALOG) != 0;
    // The name given is the system's bytes: a mask ("*.QVL", maybe with a
    // directory) or a name to start from.
    const QByteArray initial(d.szFullFile, static_cast<qsizetype>(strnlen(d.szFullFile, sizeof d.szFullFile)));
    QString title =
        d.pszTitle ? QString::fromLatin1(d.pszTitle) : (open ? QStringLiteral("Open") : QStringLiteral("Save as"));

    FileChooser dialog(open, title);
    dialog.set_directory(current_directory());
    auto [initial_dir, initial_name] = split_name(initial);
    if (!initial_dir.isEmpty())
        dialog.set_directory(initial_dir.startsWith('/') ? initial_dir : current_directory() + '/' + initial_dir);
    if (initial_name.contains('*') || initial_name.contains('?'))
        dialog.set_mask(initial_name);
    else if (!initial_name.isEmpty())
        dialog.set_name(initial_name);
    dialog.setWindowModality(Qt::ApplicationModal);
    // It stays above its owner's window, as our own dialogs do.
    if (HWND above = wm::modal_anchor(owner, wm::active_window(), 0))
        if (QWidget* w = widget_for(above)) {
            dialog.winId();
            if (dialog.windowHandle() && w->window()->windowHandle())
                dialog.windowHandle()->setTransientParent(w->window()->windowHandle());
        }

    // Our windows take no input meanwhile, so no accelerator fires behind it.
    HWND frame = owner && owner != HWND_DESKTOP ? wm::top_level_of(owner) : 0;
    bool disabled = frame && WinIsWindowEnabled(frame);
    if (disabled)
        WinEnableWindow(frame, FALSE);

    HAB hab = wm::anchor_block();
    bool finished = false;
    bool quit = false;
    QObject::connect(&dialog, &QDialog::finished, [&finished](int) {
        finished = true;
        // The loop below waits for a message of ours; this one lets it see the flag.
        WinPostMsg(0, WM_NULL, nullptr, nullptr);
    });
    QByteArray chosen;
    while (!quit) {
        finished = false;
        dialog.open();
        QMSG q;
        while (!finished) {
            if (!WinGetMsg(hab, &q, 0, 0, 0)) {
                WinPostMsg(0, WM_QUIT, nullptr, nullptr); // for the loops outside this one
                quit = true;
                break;
            }
            WinDispatchMsg(hab, &q);
        }
        if (quit || dialog.result() != QDialog::Accepted || dialog.chosen().isEmpty())
            break;
        chosen = dialog.chosen();
        struct stat st;
        const bool exists = stat(chosen.constData(), &st) == 0;
        if (open ? exists : !exists)
            break;
        // Open needs a file that is there: a name that is not goes back to the
        // dialog. Replacing a file is asked first; No goes back to the dialog
        // with the name still there.
        const std::string shown = to_cp437(shown_name(split_name(chosen).second));
        std::string caption = to_cp437(title);
        if (open) {
            std::string text = shown + "\nFile not found.\nCheck the name and try again.";
            WinMessageBox(HWND_DESKTOP, owner, text.c_str(), caption.c_str(), 0, MB_OK | MB_WARNING | MB_MOVEABLE);
        } else {
            std::string question = shown + " already exists.\nDo you want to replace it?";
            ULONG answer = WinMessageBox(HWND_DESKTOP, owner, question.c_str(), caption.c_str(), 0,
                MB_YESNO | MB_WARNING | MB_DEFBUTTON2 | MB_MOVEABLE);
            if (answer == MBID_YES)
                break;
        }
        auto [dir, name] = split_name(chosen);
        dialog.set_directory(dir);
        dialog.set_name(name);
        chosen.clear();
    }
    if (disabled && wm::query_window(frame)) {
        WinEnableWindow(frame, TRUE);
        // The dialog went while our window took no focus, so the desktop's window
        // manager gave the keyboard to nobody: hand it back to our active window.
        if (QtBackend* backend = QtBackend::current())
            backend->active_changed(wm::active_window(), wm::active_window());
    }
    if (quit || chosen.isEmpty())
        return;
    std::memset(d.szFullFile, 0, sizeof d.szFullFile);
    std::memcpy(d.szFullFile, chosen.constData(), std::min<size_t>(chosen.size(), sizeof d.szFullFile));
    d.lReturn = DID_OK;
}

} // namespace pm::qt
