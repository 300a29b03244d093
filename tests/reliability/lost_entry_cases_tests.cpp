// The ways a register once lost entries, each as it was met: a save that could
// not be made beside its file, a register read in part, two copies of the
// program on one file, devices, chains of links, and what a save keeps of the
// old file.
#include "files/held_file.h"
#include "files/new_open.h"
#include "tests/reliability/reliability_fixture.h"
#include "tests/support/child_process.h"

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cstdio>
#include <functional>

namespace {

using namespace reliability;
using files_test::file_of;
using files_test::Record;
using test_support::exists;
using test_support::read_bytes;
using test_support::write_bytes;

std::vector<Record> numbered(ULONG n)
{
    std::vector<Record> out;
    for (ULONG i = 0; i < n; ++i)
        out.push_back({i % 3 == 0, i % 2, i % 12 + 1, i % 28 + 1, 95, i, i % 100, "", "old " + std::to_string(i)});
    return out;
}

class LostEntryCase : public RegisterFileTest {
protected:
    // The child's verdict: 0 when the save was refused with the open error and
    // the changes stayed unsaved; killed when it got as far as writing.
    static int refused_or_killed(const std::string& path, bool drop_root, DosCall kill_call, ULONG kill_nth)
    {
        return test_support::run_in_child([&] {
            if (drop_root && !test_support::drop_root())
                return 10;
            pm::testing::before_dos_call(kill_call, kill_nth, [] { raise(SIGKILL); });
            save_named(path);
            return notsaved == 1 && newfile == 1 ? 0 : 11;
        });
    }
};

// A save that cannot make its new file beside the old one is not made: the old
// file stays byte for byte, the user is told, and the register stays unsaved
// under no name, so that Save asks where.
struct RefusedCase {
    const char* name;
    std::function<void(const std::string& path)> arrange;
    friend std::ostream& operator<<(std::ostream& os, const RefusedCase& c) { return os << c.name; }
};

class RefusedSave : public LostEntryCase, public ::testing::WithParamInterface<RefusedCase> { };

TEST_P(RefusedSave, LeavesTheOldFileAndTheChangesUnsaved)
{
    const std::string path = dir.file("reg.qvl");
    const std::string old = file_of(numbered(20));
    write_bytes(path, old);
    open_named(path);
    add_many(5);
    notsaved = 1;
    GetParam().arrange(path);
    Save();
    EXPECT_EQ(boxes.texts(), std::vector<std::string>{"Error in opening file"});
    EXPECT_EQ(read_bytes(path), old);
    EXPECT_EQ(notsaved, 1u);
    EXPECT_EQ(newfile, 1u);
    EXPECT_EQ(entry_count(), 25u);
    EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"reg.qvl"});
}

INSTANTIATE_TEST_SUITE_P(Table, RefusedSave,
    ::testing::Values(
        // open(2) of the new file beside it fails: the call after the target's.
        RefusedCase{
            "TooManyOpenFiles", [](const std::string&) { pm::testing::fail_dos_call_errno(DosCall::Open, 1, EMFILE); }},
        RefusedCase{
            "NoFreeInode", [](const std::string&) { pm::testing::fail_dos_call_errno(DosCall::Open, 1, ENOSPC); }},
        RefusedCase{
            "InputOutputError", [](const std::string&) { pm::testing::fail_dos_call_errno(DosCall::Open, 1, EIO); }},
        RefusedCase{"PermissionsNotCopied",
            [](const std::string&) { pm::testing::fail_dos_call_errno(DosCall::CopyFileAccess, 1, EPERM); }},
        RefusedCase{"NameNotResolved",
            [](const std::string&) { pm::testing::fail_dos_call_errno(DosCall::QueryPathInfo, 1, EIO); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LostEntryCase, ReadOnlyDirectoryKilledDuringTheSaveKeepsTheOldFile)
{
    const std::string path = dir.file("reg.qvl");
    const std::string old = file_of(numbered(500));
    write_bytes(path, old);
    ASSERT_EQ(chmod(path.c_str(), 0666), 0);
    RemoveAllEntries();
    add_many(500);
    ASSERT_EQ(chmod(dir.path().c_str(), 0555), 0);
    // Killed at its first write, if it ever writes.
    EXPECT_EQ(refused_or_killed(path, true, DosCall::Write, 1), 0);
    EXPECT_EQ(read_bytes(path), old);
}

// A register name holds 260 bytes at most: names this long are met relative to
// the current directory.
class LongName : public LostEntryCase {
protected:
    std::string previous = std::filesystem::current_path().string();
    void SetUp() override
    {
        LostEntryCase::SetUp();
        std::filesystem::current_path(dir.path());
    }
    void TearDown() override
    {
        std::filesystem::current_path(previous);
        LostEntryCase::TearDown();
    }
};

TEST_F(LongName, Of251BytesIsSavedBesideItAndAKillLeavesTheOldFile)
{
    const std::string path = std::string(251, 'n');
    const std::string old = file_of(numbered(500));
    write_bytes(path, old);
    RemoveAllEntries();
    add_many(600);
    pid_t pid = fork();
    if (pid == 0) {
        pm::testing::before_dos_call(DosCall::Write, 1, [] { raise(SIGKILL); });
        save_named(path);
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(read_bytes(path), old);
    // And saved whole when nothing stops it.
    save_named(path);
    EXPECT_TRUE(boxes.texts().empty());
    EXPECT_EQ(notsaved, 0u);
    EXPECT_EQ(read_bytes(path).size(), 16u + 84u * 600u);
    EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{std::string(251, 'n')});
}

TEST_F(LongName, Of255BytesCanBeCreatedAndReplaced)
{
    const std::string path = std::string(255, 'x');
    add_many(3);
    save_named(path);
    add_many(1);
    notsaved = 1;
    Save();
    EXPECT_TRUE(boxes.texts().empty());
    EXPECT_EQ(read_bytes(path).size(), 16u + 84u * 4u);
}

// Read in part, the register is not the file's: saved under its name it would
// put the part in the whole file's place.
TEST_F(LostEntryCase, RegisterReadInPartLosesTheFilesNameAndSaysSoOnce)
{
    const std::string path = dir.file("big.qvl");
    const std::string bytes = file_of(numbered(5000));
    write_bytes(path, bytes);
    pm::testing::fail_dos_call_errno(DosCall::Read, 2 + 3, EIO); // the third block
    open_named(path);
    EXPECT_EQ(boxes.texts(),
        (std::vector<std::string>{
            "Error while reading file", "Only 2048 entries could be read.\nSave will ask for a file name."}));
    EXPECT_EQ(entry_count(), 2048u);
    EXPECT_TRUE(file_name_is_default());
    EXPECT_EQ(newfile, 1u);
    EXPECT_EQ(notsaved, 0u);

    // One entry added and Save: the name is asked for; cancelled, nothing written.
    int dialogs = 0;
    pm::testing::set_file_dialog_handler([&](HWND, FILEDLG& d) {
        ++dialogs;
        d.lReturn = DID_CANCEL;
    });
    add(false, 1, 1, 96, "added", 1, 0);
    notsaved = 1;
    Save();
    EXPECT_EQ(dialogs, 1);
    EXPECT_EQ(read_bytes(path), bytes);
    EXPECT_EQ(notsaved, 1u);
}

// A second copy of the program: the file is held as long as the first has it
// open, across its own save, and the second is told who has it.
TEST_F(LostEntryCase, SecondProgramOnOneFileIsToldAndLosesNothing)
{
    const std::string path = dir.file("shared.qvl");
    write_bytes(path, file_of(numbered(10)));
    int to_child[2], to_parent[2];
    ASSERT_EQ(pipe(to_child), 0);
    ASSERT_EQ(pipe(to_parent), 0);
    pid_t first = fork();
    if (first == 0) {
        char step = 0;
        open_named(path);
        bool ok = entry_count() == 10 && newfile == 0;
        (void)!write(to_parent[1], "r", 1);
        (void)!read(to_child[0], &step, 1);
        add(true, 7, 7, 97, "the first one's entry", 3, 0);
        notsaved = 1;
        Save();
        ok = ok && notsaved == 0 && boxes.texts().empty();
        (void)!write(to_parent[1], "s", 1);
        (void)!read(to_child[0], &step, 1);
        _exit(ok ? 0 : 1);
    }
    char step = 0;
    ASSERT_EQ(read(to_parent[0], &step, 1), 1);

    const std::string in_use = "Error in opening file\nIt is in use by ";
    const std::string holder =
        "(" + std::string(program_invocation_short_name).substr(0, 15) + ", process " + std::to_string(first) + ").";
    open_named(path);
    ASSERT_EQ(boxes.texts().size(), 1u);
    EXPECT_EQ(boxes.texts()[0].rfind(in_use, 0), 0u) << boxes.texts()[0];
    EXPECT_NE(boxes.texts()[0].find(holder), std::string::npos) << boxes.texts()[0];
    EXPECT_EQ(entry_count(), 0u);
    EXPECT_TRUE(file_name_is_default());
    // The second one's own entry, saved over the file anyway: refused, kept.
    add(false, 8, 8, 97, "the second one's entry", 4, 0);
    boxes.clear();
    save_named(path);
    ASSERT_EQ(boxes.texts().size(), 1u);
    EXPECT_EQ(boxes.texts()[0].rfind(in_use, 0), 0u);
    EXPECT_EQ(notsaved, 1u);
    EXPECT_EQ(entry_count(), 1u);

    // The first one saves; its new file is held just the same.
    ASSERT_EQ(write(to_child[1], "g", 1), 1);
    ASSERT_EQ(read(to_parent[0], &step, 1), 1);
    boxes.clear();
    open_named(path);
    ASSERT_EQ(boxes.texts().size(), 1u);
    EXPECT_NE(boxes.texts()[0].find(holder), std::string::npos) << boxes.texts()[0];
    ASSERT_EQ(write(to_child[1], "e", 1), 1);
    int status = 0;
    ASSERT_EQ(waitpid(first, &status, 0), first);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    for (int fd : {to_child[0], to_child[1], to_parent[0], to_parent[1]})
        close(fd);

    // Once the first has ended, the file opens, with the first one's entry.
    boxes.clear();
    open_named(path);
    EXPECT_TRUE(boxes.texts().empty());
    ASSERT_EQ(entry_count(), 11u);
    bool found = false;
    for (const auto& e : entries())
        found = found || e.description == "the first one's entry";
    EXPECT_TRUE(found);
}

// Another program that does not ask for the file may still replace it, or write
// it in place: the save notices, and replaces it only when the user chooses that
// name again.
struct ChangedCase {
    const char* name;
    std::function<void(const std::string& path, const std::string& theirs)> change;
    const char* message;
    friend std::ostream& operator<<(std::ostream& os, const ChangedCase& c) { return os << c.name; }
};

class FileChangedByAnotherProgram : public LostEntryCase, public ::testing::WithParamInterface<ChangedCase> { };

TEST_P(FileChangedByAnotherProgram, IsNotOverwrittenUnasked)
{
    const std::string path = dir.file("reg.qvl");
    write_bytes(path, file_of(numbered(3)));
    open_named(path);
    add_many(1);
    notsaved = 1;
    const std::string theirs = file_of(numbered(7));
    GetParam().change(path, theirs);
    Save();
    EXPECT_EQ(boxes.texts(), std::vector<std::string>{GetParam().message});
    EXPECT_EQ(read_bytes(path), theirs);
    EXPECT_EQ(notsaved, 1u);
    EXPECT_EQ(newfile, 1u);
    boxes.clear();
    save_named(path); // chosen again in Save as
    EXPECT_TRUE(boxes.texts().empty());
    EXPECT_EQ(read_bytes(path).size(), 16u + 84u * 4u);
    // Its own saves are not taken for another's changes.
    add_many(1);
    notsaved = 1;
    Save();
    EXPECT_TRUE(boxes.texts().empty());
    EXPECT_EQ(read_bytes(path).size(), 16u + 84u * 5u);
}

INSTANTIATE_TEST_SUITE_P(Table, FileChangedByAnotherProgram,
    ::testing::Values(ChangedCase{"Replaced",
                          [](const std::string& path, const std::string& theirs) {
                              const std::string other = path + ".theirs";
                              write_bytes(other, theirs);
                              ASSERT_EQ(rename(other.c_str(), path.c_str()), 0);
                          },
                          "Error in opening file\nIt was replaced or removed since it was read."},
        // truncated and written, as a program that takes no lock would
        ChangedCase{"WrittenInPlace",
            [](const std::string& path, const std::string& theirs) { write_bytes(path, theirs); },
            "Error in opening file\nIt was changed by another program since it was read."}),
    [](const auto& info) { return std::string(info.param.name); });

// Only a plain file is saved into.
TEST_F(LostEntryCase, NullDeviceIsNotCountedAsSaved)
{
    add_many(3);
    save_named("/dev/null");
    EXPECT_EQ(boxes.texts(), std::vector<std::string>{"Error in opening file"});
    EXPECT_EQ(notsaved, 1u); // closing still asks
    EXPECT_EQ(newfile, 1u);
}

TEST_F(LostEntryCase, BlockDeviceIsNotWrittenOver)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "a loop device needs root";
    const std::string backing = dir.file("disk.img");
    const std::string image(1 << 20, '\x5a');
    write_bytes(backing, image);
    std::string device;
    if (FILE* p = popen(("losetup -f --show " + backing + " 2>/dev/null").c_str(), "r")) {
        char line[256] = "";
        if (std::fgets(line, sizeof line, p))
            device = line;
        pclose(p);
    }
    while (!device.empty() && device.back() == '\n')
        device.pop_back();
    if (device.empty())
        GTEST_SKIP() << "no loop device";
    add_many(3);
    save_named(device);
    std::system(("losetup -d " + device).c_str());
    EXPECT_EQ(boxes.texts(), std::vector<std::string>{"Error in opening file"});
    EXPECT_EQ(notsaved, 1u);
    EXPECT_EQ(read_bytes(backing), image);
}

// Links: the whole chain is followed to the register's file, or the save is
// refused; the link itself is never replaced.
class LinkChain : public LostEntryCase {
protected:
    std::string real, first;
    const std::string old = file_of(numbered(2));
    // first -> link1 -> ... -> link(n-1) -> real: n links.
    void chain(int n)
    {
        real = dir.file("real.qvl");
        write_bytes(real, old);
        std::string next = "real.qvl";
        for (int i = n - 1; i >= 0; --i) {
            std::string name = "link" + std::to_string(i);
            ASSERT_EQ(symlink(next.c_str(), dir.file(name).c_str()), 0);
            next = name;
        }
        first = dir.file("link0");
    }
    bool all_links_stand(int n) const
    {
        for (int i = 0; i < n; ++i) {
            struct stat st { };
            if (lstat(dir.file("link" + std::to_string(i)).c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
                return false;
        }
        return true;
    }
};

TEST_F(LinkChain, OfExactlyFortyLinksSavesTheRealFile)
{
    chain(40);
    add_many(3);
    save_named(first);
    EXPECT_TRUE(boxes.texts().empty());
    EXPECT_EQ(notsaved, 0u);
    EXPECT_TRUE(all_links_stand(40));
    EXPECT_EQ(read_bytes(real).size(), 16u + 84u * 3u);
}

TEST_F(LinkChain, OfFortyOneLinksIsRefused)
{
    chain(41);
    add_many(3);
    save_named(first);
    EXPECT_EQ(boxes.texts(), std::vector<std::string>{"Error in opening file"});
    EXPECT_EQ(notsaved, 1u);
    EXPECT_TRUE(all_links_stand(41));
    EXPECT_EQ(read_bytes(real), old);
}

TEST_F(LinkChain, WhoseNameGrowsPastTheLongestPathIsRefused)
{
    real = dir.file("real.qvl");
    write_bytes(real, old);
    std::string dots;
    while (dots.size() < 2100)
        dots += "./";
    ASSERT_EQ(symlink((dots + "real.qvl").c_str(), dir.file("inner").c_str()), 0);
    ASSERT_EQ(symlink((dots + "inner").c_str(), dir.file("outer").c_str()), 0);
    ASSERT_EQ(read_bytes(dir.file("outer")), old); // the system follows it
    add_many(3);
    save_named(dir.file("outer"));
    EXPECT_EQ(boxes.texts(), std::vector<std::string>{"Error in opening file"});
    EXPECT_EQ(notsaved, 1u);
    struct stat st { };
    ASSERT_EQ(lstat(dir.file("outer").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    EXPECT_EQ(read_bytes(real), old);
}

// What a save keeps of the file it replaces.
TEST_F(LostEntryCase, ExtendedAttributesAreKept)
{
    const std::string path = dir.file("reg.qvl");
    write_bytes(path, file_of(numbered(2)));
    if (setxattr(path.c_str(), "user.quorvell.note", "kept", 4, 0) != 0)
        GTEST_SKIP() << "no user attributes on this file system";
    open_named(path);
    add_many(1);
    notsaved = 1;
    Save();
    EXPECT_TRUE(boxes.texts().empty());
    char value[16] = "";
    EXPECT_EQ(getxattr(path.c_str(), "user.quorvell.note", value, sizeof value), 4);
    EXPECT_EQ(std::string(value, 4), "kept");
}

TEST_F(LostEntryCase, OwnerIsKeptWhenTheProcessMayGiveIt)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "only root may give a file to another user";
    const std::string path = dir.file("reg.qvl");
    write_bytes(path, file_of(numbered(2)));
    ASSERT_EQ(chown(path.c_str(), test_support::kNobody, test_support::kNobody), 0);
    open_named(path);
    add_many(1);
    notsaved = 1;
    Save();
    EXPECT_TRUE(boxes.texts().empty());
    struct stat st { };
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, test_support::kNobody);
    EXPECT_EQ(st.st_gid, test_support::kNobody);
}

} // namespace
