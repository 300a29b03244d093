// Fuzz target for the register file reader: any bytes as a register file. The
// reader must never crash, never build an entry from bytes the file lacks, and
// never make a text longer than an entry may hold.
#include "files/document.h"
#include "files/register_file.h"
#include "platform/testing/pm_testing.h"
#include "register/register.h"
#include "register/view_access.h"

#include <pm/pm.h>

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>

namespace {

int file = -1;
char file_name[64];

void check(bool condition)
{
    if (!condition)
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    pm::testing::use_null_backend();
    HAB hab = WinInitialize(0);
    WinCreateMsgQueue(hab, 0);
    hwndCnr = WinCreateWindow(HWND_DESKTOP, WC_CONTAINER, nullptr, WS_VISIBLE | CCS_MINIRECORDCORE, 0, 0, 600, 201,
        HWND_DESKTOP, HWND_BOTTOM, 400, nullptr, nullptr);
    pm::testing::set_message_box_handler([](const pm::testing::MessageBoxInfo&) -> ULONG { return MBID_OK; });
    // The input lives in memory; the reader opens it by name like any file.
    file = memfd_create("register", 0);
    std::snprintf(file_name, sizeof file_name, "/proc/self/fd/%d", file);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (ftruncate(file, 0) != 0 || pwrite(file, data, size, 0) != static_cast<ssize_t>(size))
        return 0;
    std::strcpy(FileN, file_name);
    FileName = FileN;
    notsaved = 0;
    newfile = 0;
    Open2();

    CNRINFO info{};
    WinSendMsg(hwndCnr, CM_QUERYCNRINFO, MPFROMP(&info), MPFROMSHORT(sizeof info));
    check(size < 16 ? info.cRecords == 0 : info.cRecords <= (size - 16) / 84);
    ULONG walked = 0;
    for (PCNRITEM p = FirstEntry(); p; p = NextEntry(p), ++walked) {
        check(std::strlen(p->CheckNum) <= kCheckNumMax);
        check(std::strlen(p->Description) <= kDescriptionMax);
    }
    check(walked == info.cRecords);
    RemoveAllEntries();
    return 0;
}
