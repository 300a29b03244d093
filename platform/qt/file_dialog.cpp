// The file dialog.
#include "file_dialog.h"

#include "cp437.h"
#include "qt_backend.h"

#include "platform/wm/manager.h"

#include <pm/win.h>

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QWindow>

#include <algorithm>
#include <cstring>

namespace pm::qt {

namespace {

// "*.QVL" matches .qvl and .QVL alike: each letter of a mask becomes [xX].
QString case_blind_mask(const QString& mask)
{
    QString out;
    for (QChar c : mask) {
        if (c.isLetter())
            out += QStringLiteral("[%1%2]").arg(c.toLower(), c.toUpper());
        else
            out += c;
    }
    return out;
}

} // namespace

void run_file_dialog(HWND owner, FILEDLG& d)
{
    d.lReturn = DID_CANCEL;
    bool open = (d.fl & FDS_OPEN_DIALOG) != 0;
    std::string initial(d.szFullFile, strnlen(d.szFullFile, sizeof d.szFullFile));
    QString initial_text = QFile::decodeName(QByteArray::fromStdString(initial));
    QString title = d.pszTitle ? QString::fromLatin1(d.pszTitle)
                               : (open ? QStringLiteral("Open") : QStringLiteral("Save as"));

    QFileDialog dialog;
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    // Qt would ask its own question on a nested loop of its own; we ask ours
    // below, as a message box on the program's loop.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setAcceptMode(open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    dialog.setFileMode(open ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    dialog.setWindowTitle(title);
    dialog.setDirectory(QDir::current());
    QFileInfo initial_info(initial_text);
    if (initial_text.contains(QLatin1Char('*')) || initial_text.contains(QLatin1Char('?'))) {
        if (!initial_info.path().isEmpty() && initial_info.path() != QLatin1String("."))
            dialog.setDirectory(initial_info.path());
        dialog.setNameFilters({QStringLiteral("%1 (%2)").arg(initial_info.fileName(),
                                                              case_blind_mask(initial_info.fileName())),
                               QStringLiteral("All files (*)")});
    } else if (!initial_text.isEmpty()) {
        dialog.selectFile(initial_text);
    }
    dialog.setWindowModality(Qt::ApplicationModal);
    // It stays above its owner's window, as our own dialogs do.
    if (HWND above = wm::modal_anchor(owner, wm::manager().active, 0))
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

    HAB hab = wm::manager().hab;
    bool finished = false;
    bool quit = false;
    QObject::connect(&dialog, &QDialog::finished, [&finished](int) {
        finished = true;
        // The loop below waits for a message of ours; this one lets it see the flag.
        WinPostMsg(0, WM_NULL, nullptr, nullptr);
    });
    QString chosen;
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
        if (quit || dialog.result() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            break;
        chosen = dialog.selectedFiles().front();
        if (open || !QFileInfo::exists(chosen))
            break;
        // Replacing a file the user can see in the list is asked first; No
        // goes back to the dialog with the name still there.
        std::string question = to_cp437(QFileInfo(chosen).fileName()) + " already exists.\nDo you want to replace it?";
        std::string caption = to_cp437(title);
        ULONG answer = WinMessageBox(HWND_DESKTOP, owner, question.c_str(), caption.c_str(), 0,
                                     MB_YESNO | MB_WARNING | MB_DEFBUTTON2 | MB_MOVEABLE);
        if (answer == MBID_YES)
            break;
        dialog.selectFile(QFileInfo(chosen).fileName());
        chosen.clear();
    }
    if (disabled && wm::find_window(frame))
        WinEnableWindow(frame, TRUE);
    if (quit || chosen.isEmpty())
        return;
    QByteArray name = QFile::encodeName(chosen);
    std::memset(d.szFullFile, 0, sizeof d.szFullFile);
    std::memcpy(d.szFullFile, name.constData(), std::min<size_t>(name.size(), sizeof d.szFullFile));
    d.lReturn = DID_OK;
}

} // namespace pm::qt
