// The file dialog.
#include "file_dialog.h"

#include "platform/wm/manager.h"

#include <pm/win.h>

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>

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

    QFileDialog dialog;
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    dialog.setFileMode(open ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    dialog.setWindowTitle(d.pszTitle ? QString::fromLatin1(d.pszTitle) : (open ? QStringLiteral("Open")
                                                                                : QStringLiteral("Save as")));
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

    // Our windows take no input meanwhile, so no accelerator fires behind it.
    HWND frame = owner && owner != HWND_DESKTOP ? wm::top_level_of(owner) : 0;
    bool disabled = frame && WinIsWindowEnabled(frame);
    if (disabled)
        WinEnableWindow(frame, FALSE);

    bool finished = false;
    QObject::connect(&dialog, &QDialog::finished, [&finished](int) { finished = true; });
    dialog.open();
    HAB hab = wm::manager().hab;
    QMSG q;
    while (!finished) {
        if (!WinGetMsg(hab, &q, 0, 0, 0)) {
            WinPostMsg(0, WM_QUIT, nullptr, nullptr); // for the loops outside this one
            break;
        }
        WinDispatchMsg(hab, &q);
    }
    if (disabled && wm::find_window(frame))
        WinEnableWindow(frame, TRUE);
    if (dialog.result() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    QByteArray name = QFile::encodeName(dialog.selectedFiles().front());
    std::memset(d.szFullFile, 0, sizeof d.szFullFile);
    std::memcpy(d.szFullFile, name.constData(), std::min<size_t>(name.size(), sizeof d.szFullFile));
    d.lReturn = DID_OK;
}

} // namespace pm::qt
