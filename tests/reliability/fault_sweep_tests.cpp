// Every call a save or an open makes, failed in turn with each kind of fault:
// EIO, ENOSPC, EMFILE, and a read or write that comes short. Whatever fails, the
// file is the old one or the new one whole, success is never reported for a
// file that is not on the disk, a failure is always shown, and no entry is lost.
#include "files/held_file.h"
#include "files/new_open.h"
#include "tests/reliability/reliability_fixture.h"

#include <sys/stat.h>

#include <iostream>
#include <map>

namespace {

using namespace reliability;
using files_test::file_of;
using files_test::Record;
using test_support::exists;
using test_support::read_bytes;
using test_support::write_bytes;

const std::string kOld = file_of({{1, 0, 1, 2, 93, 100, 0, " ", "old deposit"}, {0, 1, 1, 3, 93, 20, 5, "7", "old"}});

// The three ways a save meets its file.
enum class Situation {
    HeldFile,  // read from the file, changed, saved back: the file is held
    OtherFile, // saved as an existing file it was not read from
    NewFile,   // saved as a name that is no file yet
};

const char* situation_name(Situation s)
{
    switch (s) {
    case Situation::HeldFile:
        return "HeldFile";
    case Situation::OtherFile:
        return "OtherFile";
    case Situation::NewFile:
        return "NewFile";
    }
    return "?";
}

class SaveSweep : public RegisterFileTest, public ::testing::WithParamInterface<Situation> {
protected:
    std::string work, path;

    void SetUp() override
    {
        RegisterFileTest::SetUp();
        work = dir.file("work");
        ASSERT_EQ(mkdir(work.c_str(), 0700), 0);
        path = work + "/reg.qvl";
    }

    // The register and its file as they stand before the save.
    void prepare()
    {
        ReleaseRegisterFile();
        RemoveAllEntries();
        Blnce = Blnce_cents = 0;
        notsaved = 0;
        newfile = 1;
        FileName = FileN;
        FileN[0] = '\0';
        std::filesystem::remove_all(work);
        mkdir(work.c_str(), 0700);
        if (GetParam() != Situation::NewFile)
            write_bytes(path, kOld);
        if (GetParam() == Situation::HeldFile) {
            open_named(path);
            add_many(3);
            notsaved = 1;
        } else {
            add_many(5);
        }
    }
    void act()
    {
        if (GetParam() == Situation::HeldFile)
            Save();
        else
            save_named(path);
    }
    std::string now() const { return exists(path) ? read_bytes(path) : std::string("<none>"); }
    std::string old() const { return GetParam() == Situation::NewFile ? std::string("<none>") : kOld; }
};

TEST_P(SaveSweep, EveryCallFailedInTurnLeavesTheOldFileOrTheNew)
{
    prepare();
    pm::testing::count_dos_calls();
    act();
    std::map<DosCall, ULONG> counts;
    for (DosCall call : all_calls())
        counts[call] = pm::testing::dos_call_count(call);
    pm::testing::reset_dos_faults();
    ASSERT_TRUE(boxes.texts().empty());
    ASSERT_EQ(notsaved, 0u);
    const std::string fresh = now();
    ASSERT_EQ(fresh.size(), 16u + 84u * 5u);
    ASSERT_EQ(counts[DosCall::Write], 1u); // five records: one block

    ULONG runs = 0, failures_shown = 0;
    for (DosCall call : all_calls()) {
        for (ULONG nth = 1; nth <= counts[call]; ++nth) {
            for (const FaultKind& kind : kFaultKinds) {
                prepare();
                const std::vector<files_test::Entry> shown = entries();
                boxes.clear();
                if (!arm(call, nth, kind))
                    continue;
                act();
                pm::testing::reset_dos_faults();
                ++runs;
                const std::string where = std::string(call_name(call)) + " #" + std::to_string(nth) + " " + kind.name;
                const std::string after = now();
                EXPECT_TRUE(after == old() || after == fresh) << where << ": " << after.size() << " bytes";
                if (notsaved == 0) {
                    EXPECT_EQ(after, fresh) << where << ": reported saved";
                } else {
                    EXPECT_FALSE(boxes.texts().empty()) << where << ": failed silently";
                }
                failures_shown += notsaved;
                EXPECT_EQ(entries(), shown) << where;
                EXPECT_EQ(names_in(work), std::vector<std::string>(exists(path), "reg.qvl")) << where;

                // The user saves again, under a name chosen again if the save
                // forgot it; nothing of the failed save stands in the way.
                boxes.clear();
                notsaved = 1;
                if (newfile)
                    save_named(path);
                else
                    Save();
                EXPECT_TRUE(boxes.texts().empty()) << where << ": " << ::testing::PrintToString(boxes.texts());
                EXPECT_EQ(now(), fresh) << where << ": the next save";
            }
        }
    }
    std::cout << situation_name(GetParam()) << ": " << runs << " faults swept, " << failures_shown
              << " shown as failed saves\n";
}

INSTANTIATE_TEST_SUITE_P(Situations, SaveSweep,
    ::testing::Values(Situation::HeldFile, Situation::OtherFile, Situation::NewFile),
    [](const auto& info) { return std::string(situation_name(info.param)); });

class OpenSweep : public RegisterFileTest {
protected:
    std::string path;
    std::vector<Record> records;

    void SetUp() override
    {
        RegisterFileTest::SetUp();
        path = dir.file("reg.qvl");
        for (ULONG i = 0; i < 4; ++i)
            records.push_back(
                {i % 2, 0, 2, i + 1, 94, 10 * i, i, i % 2 ? " " : std::to_string(i), "r" + std::to_string(i)});
        write_bytes(path, file_of(records));
    }
    // An unsaved register on screen, then the Open command choosing the file.
    void open_command()
    {
        ReleaseRegisterFile();
        RemoveAllEntries();
        Blnce = Blnce_cents = 0;
        add(false, 5, 5, 95, "typed before", 1, 0);
        notsaved = 1;
        newfile = 1;
        FileName = const_cast<PSZ>(noname);
        pm::testing::set_file_dialog_handler([this](HWND, FILEDLG& d) {
            d.lReturn = DID_OK;
            std::snprintf(d.szFullFile, sizeof d.szFullFile, "%s", path.c_str());
        });
        Open();
    }
    std::vector<std::string> descriptions() const
    {
        std::vector<std::string> out;
        for (const auto& e : entries())
            out.push_back(e.description);
        return out;
    }
};

TEST_F(OpenSweep, EveryCallFailedInTurnNeverLeavesAPartAsTheFilesRegister)
{
    const std::string bytes = read_bytes(path);
    std::vector<std::string> whole;
    for (const Record& r : records)
        whole.push_back(r.description);
    pm::testing::count_dos_calls();
    open_command();
    std::map<DosCall, ULONG> counts;
    for (DosCall call : all_calls())
        counts[call] = pm::testing::dos_call_count(call);
    pm::testing::reset_dos_faults();
    ASSERT_TRUE(boxes.texts().empty());
    ASSERT_EQ(descriptions(), whole);
    ASSERT_EQ(counts[DosCall::Read], 2u + 1u); // the header, one block

    ULONG runs = 0;
    for (DosCall call : all_calls()) {
        for (ULONG nth = 1; nth <= counts[call]; ++nth) {
            for (const FaultKind& kind : kFaultKinds) {
                boxes.clear();
                if (!arm(call, nth, kind))
                    continue;
                open_command();
                pm::testing::reset_dos_faults();
                ++runs;
                const std::string where = std::string(call_name(call)) + " #" + std::to_string(nth) + " " + kind.name;
                EXPECT_EQ(read_bytes(path), bytes) << where;
                const std::vector<std::string> got = descriptions();
                if (newfile == 0) {
                    // The file's register: every entry of it, and no change yet.
                    EXPECT_EQ(got, whole) << where;
                    EXPECT_EQ(notsaved, 0u) << where;
                } else {
                    EXPECT_FALSE(boxes.texts().empty()) << where << ": failed silently";
                    bool before = got == std::vector<std::string>{"typed before"};
                    bool prefix = got.size() < whole.size() && std::equal(got.begin(), got.end(), whole.begin());
                    EXPECT_TRUE(before || prefix) << where;
                    // What was typed before stays protected when it stays.
                    if (before) {
                        EXPECT_EQ(notsaved, 1u) << where;
                    }
                }

                // One entry added and saved: over the file only when the file
                // was read whole; otherwise Save asks for a name (cancelled).
                const bool named = newfile == 0;
                int dialogs = 0;
                pm::testing::set_file_dialog_handler([&](HWND, FILEDLG& d) {
                    ++dialogs;
                    d.lReturn = DID_CANCEL;
                });
                add(true, 6, 6, 96, "added", 2, 0);
                notsaved = 1;
                boxes.clear();
                Save();
                if (named) {
                    EXPECT_EQ(dialogs, 0) << where;
                    EXPECT_EQ(read_bytes(path).size(), 16u + 84u * 5u) << where;
                    write_bytes(path, bytes);
                } else {
                    EXPECT_EQ(dialogs, 1) << where;
                    EXPECT_EQ(read_bytes(path), bytes) << where;
                }
            }
        }
    }
    std::cout << "open: " << runs << " faults swept\n";
}

} // namespace
