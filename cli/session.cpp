// The core is started the way the headless tests start it: WinInitialize
// without a Qt backend gets the null backend, so no display is needed, and the
// register view is a container window of the desktop. Its columns come from the
// window's SetUpContainer, so every cell text is the window's.
#include "cli/session.h"

#include "app/pmapp.h"
#include "cli/report.h"
#include "files/document.h"
#include "files/held_file.h"
#include "files/register_file.h"
#include "mainwindow/main_window.h"
#include "register/register.h"
#include "register/view_access.h"
#include "resources/quorvell_ids.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace qvl {

namespace {

int reported = 0;

void ReportCoreMessage(const char* text)
{
    ++reported;
    // The core's texts are fixed and may span lines ("...empty\nfile?").
    std::string line(text);
    for (char& c : line)
        if (c == '\n')
            c = ' ';
    Error(line);
}

} // namespace

Session::Session()
{
    PMApp::SetMessageSink(ReportCoreMessage);
    hab_ = WinInitialize(0);
    if (!hab_) {
        Error("cannot start the register core");
        return;
    }
    PMApp::hab = hab_;
    hmq_ = WinCreateMsgQueue(hab_, 0);
    if (!hmq_) {
        Error("cannot start the register core");
        return;
    }
    PMApp::hmq = hmq_;
    hwndCnr = WinCreateWindow(HWND_DESKTOP, WC_CONTAINER, nullptr, WS_VISIBLE | CCS_MINIRECORDCORE, 0, 0, 600, 201,
        HWND_DESKTOP, HWND_BOTTOM, IDC_REGISTER, nullptr, nullptr);
    if (!hwndCnr) {
        Error("cannot start the register core");
        return;
    }
    splitbar = 323;
    SetUpContainer();
    Blnce = 0;
    Blnce_cents = 0;
    rec = 0;
    notsaved = 0;
    newfile = 1;
    FileN[0] = '\0';
    FileName = FileN;
    ready_ = true;
}

Session::~Session()
{
    // A file made by Create and never saved is still the empty one made: no
    // register is empty, so nothing of anyone's is lost by removing it.
    struct stat st { };
    if (!made_.empty() && stat(made_.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_size == 0)
        unlink(made_.c_str());
    ReleaseRegisterFile();
    if (hwndCnr) {
        RemoveAllEntries();
        WinDestroyWindow(hwndCnr);
        hwndCnr = 0;
    }
    if (hmq_)
        WinDestroyMsgQueue(hmq_);
    if (hab_)
        WinTerminate(hab_);
    PMApp::hab = 0;
    PMApp::hmq = 0;
    PMApp::SetMessageSink(nullptr);
}

bool Session::SetName(const std::string& path)
{
    if (path.empty() || path.size() >= sizeof FileN || path.find('\0') != std::string::npos) {
        Error(path + ": the name is too long for a register file name (at most " + std::to_string(sizeof FileN - 1) +
            " bytes)");
        return false;
    }
    if (path == noname) {
        Error(path + ": this name stands for a register without a file");
        return false;
    }
    std::memcpy(FileN, path.c_str(), path.size() + 1);
    FileName = FileN;
    return true;
}

bool Session::Open(const std::string& path, RegisterAccess access)
{
    if (!ready_ || !SetName(path))
        return false;
    struct stat st { };
    if (stat(path.c_str(), &st) != 0) {
        Error(path + ": " + std::strerror(errno));
        return false;
    }
    if (S_ISDIR(st.st_mode)) {
        Error(path + ": is a directory");
        return false;
    }
    // The reader refuses all but a file once it has it open; opened for
    // reading alone, a named pipe would not even open until someone writes.
    if (!S_ISREG(st.st_mode)) {
        Error(path + ": is not a plain file");
        return false;
    }
    notsaved = 0;
    newfile = 0;
    const int before = reported;
    SetContext(path);
    Open2(access);
    if (newfile != 0 && access == RegisterAccess::Edit && ::access(path.c_str(), W_OK) != 0)
        Error(
            "the register is opened, as in the window, for reading and writing, and this file cannot be "
            "written");
    SetContext("");
    // Any message of the reader means that what is in the register view is not
    // the whole file (or not this file at all).
    return reported == before && newfile == 0;
}

bool Session::Create(const std::string& path)
{
    if (!ready_ || !SetName(path))
        return false;
    HFILE hf = NULLHANDLE;
    ULONG action = 0;
    APIRET rc = DosOpen(FileN, &hf, &action, 0, FILE_NORMAL, OPEN_ACTION_CREATE_IF_NEW | OPEN_ACTION_FAIL_IF_EXISTS,
        OPEN_ACCESS_READWRITE | OPEN_SHARE_DENYREADWRITE, nullptr);
    if (rc == ERROR_OPEN_FAILED) {
        Error(path + ": was made by another program meanwhile");
        return false;
    }
    if (rc != NO_ERROR) {
        SetContext(path);
        ShowOpenError(FileN, rc);
        SetContext("");
        return false;
    }
    HoldRegisterFile(hf);
    made_ = path;
    RemoveAllEntries();
    Blnce = 0;
    Blnce_cents = 0;
    notsaved = 0;
    newfile = 0;
    return true;
}

void Session::Refresh(bool reconcile)
{
    rec = reconcile ? 1 : 0;
    RefreshContainer();
}

bool Session::Save()
{
    if (Count() == 0) {
        Error(std::string(FileName) + ": an empty register is not saved");
        return false;
    }
    notsaved = 1;
    newfile = 0;
    const std::string name = FileName;
    const int before = reported;
    SetContext(name);
    ::Save();
    SetContext("");
    const bool saved = reported == before && notsaved == 0;
    if (saved)
        made_.clear();
    return saved;
}

std::vector<PCNRITEM> Session::Entries()
{
    std::vector<PCNRITEM> out;
    out.reserve(Count());
    for (PCNRITEM p = FirstEntry(); p; p = NextEntry(p))
        out.push_back(p);
    return out;
}

ULONG Session::Count()
{
    CNRINFO info{};
    WinSendMsg(hwndCnr, CM_QUERYCNRINFO, MPFROMP(&info), MPFROMSHORT(sizeof info));
    return info.cRecords;
}

std::vector<PFIELDINFO> Session::Columns()
{
    std::vector<PFIELDINFO> out;
    auto field = static_cast<PFIELDINFO>(
        PVOIDFROMMR(WinSendMsg(hwndCnr, CM_QUERYDETAILFIELDINFO, MPVOID, MPFROMSHORT(CMA_FIRST))));
    while (field) {
        out.push_back(field);
        field = static_cast<PFIELDINFO>(
            PVOIDFROMMR(WinSendMsg(hwndCnr, CM_QUERYDETAILFIELDINFO, MPFROMP(field), MPFROMSHORT(CMA_NEXT))));
    }
    return out;
}

int Session::Reported()
{
    return reported;
}

} // namespace qvl
