// A headless register for the file tests: the window system without a display,
// one container window as the register view, the document state at its start,
// every message box recorded, a temporary directory, and builders for the bytes
// of register files.
#pragma once

#include "files/document.h"
#include "files/held_file.h"
#include "files/register_file.h"
#include "platform/testing/dos_faults.h"
#include "platform/testing/pm_testing.h"
#include "register/register.h"
#include "register/view_access.h"
#include "tests/harness/message_box_log.h"
#include "tests/harness/program_state.h"
#include "tests/support/scratch_dir.h"

#include <pm/pm.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace files_test {

// One record of a register file, its texts as the raw bytes of their fields
// (shorter ones are padded with zero bytes).
struct Record {
    ULONG deposit = 0, cleared = 0, month = 1, day = 1, year = 94, dollars = 0, cents = 0;
    std::string check;
    std::string description;
};

inline std::string le(ULONG value)
{
    std::string out(4, '\0');
    for (int i = 0; i < 4; ++i)
        out[i] = static_cast<char>((value >> (8 * i)) & 0xff);
    return out;
}

inline std::string field(const std::string& bytes, std::size_t width)
{
    std::string out = bytes.substr(0, width);
    out.resize(width, '\0');
    return out;
}

inline std::string header(ULONG count)
{
    return std::string("--Quorvell--") + le(count);
}

inline std::string record(const Record& r)
{
    return le(r.deposit) + le(r.cleared) + le(r.month) + le(r.day) + le(r.year) + le(r.dollars) + le(r.cents) +
        field(r.check, 6) + field(r.description, 50);
}

inline std::string file_of(const std::vector<Record>& records)
{
    std::string out = header(static_cast<ULONG>(records.size()));
    for (const Record& r : records)
        out += record(r);
    return out;
}

// What the register view holds of one entry.
struct Entry {
    ULONG deposit, cleared, month, day, year, dollars, cents;
    std::string check, description, payment, deposit_text, balance, mark;
    bool operator==(const Entry&) const = default;
};

class RegisterFileTest : public harness::HeadlessRegisterTest {
protected:
    harness::MessageBoxLog boxes;
    const test_support::ScratchDir& dir = scratch_dir;

    // An entry added the way the entry dialog adds it.
    void add(bool deposit, ULONG mm, ULONG dd, ULONG yy, const char* description, ULONG dollars, ULONG cents,
        const char* check = "", bool cleared = false)
    {
        szDescription = MakeText(description, kDescriptionMax);
        szCheckNum = MakeText(check, kCheckNumMax);
        FillInRecord(deposit, mm, dd, yy, szDescription, dollars, cents, szCheckNum, cleared);
        FreeText(szCheckNum);
        szCheckNum = nullptr;
    }

    // A register of n entries of every kind, different for each seed.
    void add_many(ULONG n, ULONG seed = 0)
    {
        for (ULONG i = 0; i < n; ++i) {
            ULONG k = i + seed;
            std::string description = "entry " + std::to_string(k);
            std::string check = std::to_string(k % 100000);
            add(k % 3 == 0, k % 12 + 1, k % 28 + 1, 90 + k % 10, description.c_str(), k % 100000, k % 100,
                check.c_str(), k % 2 == 0);
        }
    }

    static std::vector<Entry> entries()
    {
        std::vector<Entry> out;
        for (PCNRITEM p = FirstEntry(); p; p = NextEntry(p))
            out.push_back({p->Depst, p->Clrd, p->mo, p->dy, p->yr, p->Amt, p->AmtC, p->CheckNum, p->Description,
                p->Payment, p->Deposit, p->Balance, p->Cleared});
        return out;
    }

    static ULONG entry_count()
    {
        CNRINFO info{};
        WinSendMsg(hwndCnr, CM_QUERYCNRINFO, MPFROMP(&info), MPFROMSHORT(sizeof info));
        return info.cRecords;
    }

    // The Open command once a name is chosen: named, clean, then the reader.
    static void open_named(const std::string& path)
    {
        std::strcpy(FileN, path.c_str());
        FileName = FileN;
        notsaved = 0;
        newfile = 0;
        Open2();
    }

    // A named register with unsaved changes, saved: Save as once the name is
    // chosen.
    static void save_named(const std::string& path)
    {
        std::strcpy(FileN, path.c_str());
        FileName = FileN;
        newfile = 0;
        notsaved = 1;
        ReleaseRegisterFileUnlessAt(FileName);
        Save();
    }

    bool file_name_is_default() const { return FileName != nullptr && std::strcmp(FileName, noname) == 0; }
};

} // namespace files_test
