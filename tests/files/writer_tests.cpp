// Save: the bytes of the file, the gates before writing, and the file it
// replaces (permissions, links, in place where nothing can be made beside it).
#include "tests/files/register_file_fixture.h"
#include "tests/support/child_process.h"

#include <sys/stat.h>
#include <unistd.h>

namespace {

using namespace files_test;
using pm::testing::DosCall;
using test_support::exists;
using test_support::read_bytes;
using test_support::write_bytes;

// The inode number tells a replaced file from a rewritten one: renaming a new file into place
// changes it, while writing into the old file keeps it.
ino_t inode_of(const std::string& path)
{
    struct stat st { };
    stat(path.c_str(), &st);
    return st.st_ino;
}

// Shows that no temporary was left behind. An empty directory passes as well, so the tests using
// this also check the contents of the file.
bool only_the_file_in(const std::string& dir, const std::string& name)
{
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        if (entry.path().filename() != name)
            return false;
    return true;
}

class Writer : public RegisterFileTest { };

TEST_F(Writer, OneEntryIsAHundredBytes)
{
    // The texts are as long as their fields allow with a closing zero: 5 characters in the 6 bytes
    // of the check number and 49 in the 50 of the description.
    add(false, 12, 31, 94, std::string(49, 'D').c_str(), 99999, 99, "12345", true);
    std::string path = dir.file("one.qvl");
    save_named(path);
    EXPECT_TRUE(boxes.texts().empty());
    // Spelled out field by field instead of through record(), so the order of the numbers and the
    // zero after each text are visible here. The sizes are 16 + 7 * 4 + 6 + 50 = 100.
    std::string expected = header(1) + le(0) + le(1) + le(12) + le(31) + le(94) + le(99999) + le(99) + "12345" +
        std::string(1, '\0') + std::string(49, 'D') + std::string(1, '\0');
    EXPECT_EQ(read_bytes(path), expected);
    EXPECT_EQ(read_bytes(path).size(), 100u);
    EXPECT_EQ(notsaved, 0u);
    EXPECT_TRUE(only_the_file_in(dir.path(), "one.qvl"));
}

TEST_F(Writer, TextsArePaddedWithZerosAndADepositStoresABlank)
{
    // The check number given for this deposit must not reach the file, where a single blank stands
    // in its place.
    add(true, 1, 2, 95, "Salary", 2500, 0, "777");
    add(false, 1, 3, 95, "", 10, 5, "");
    std::string path = dir.file("texts.qvl");
    save_named(path);
    std::string expected =
        header(2) + record({1, 0, 1, 2, 95, 2500, 0, " ", "Salary"}) + record({0, 0, 1, 3, 95, 10, 5, "", ""});
    EXPECT_EQ(read_bytes(path), expected);
    // Offset 16 + 28 skips the header and the seven numbers of the first record and lands on its
    // check number. The explicit length of 6 is needed because the literal contains zero bytes.
    EXPECT_EQ(expected.substr(16 + 28, 6), std::string("\x20\0\0\0\0\0", 6));
}

TEST_F(Writer, RegisterOfNEntriesIsSixteenPlusEightyFourN)
{
    add_many(257);
    std::string path = dir.file("n.qvl");
    save_named(path);
    std::string bytes = read_bytes(path);
    // A fatal check, because the loop below cuts pieces out of bytes at computed offsets, and
    // substr throws when an offset lies past the end.
    ASSERT_EQ(bytes.size(), 16u + 84u * 257u);
    // Records in the order of the register view.
    std::vector<Entry> shown = entries();
    // A description starts 28 + 6 = 34 bytes into its record, so the one of the second entry is
    // found at 16 + 84 + 34 = 134.
    for (std::size_t i = 0; i < shown.size(); ++i)
        EXPECT_EQ(bytes.substr(16 + 84 * i + 34, shown[i].description.size()), shown[i].description);
}

TEST_F(Writer, ReadingThenSavingGivesBackTheSameBytes)
{
    // The values go beyond what a calendar or a yes/no flag allows: month 0 and 13, day 32, flags
    // of 2 and 7, the largest 32-bit number, and bytes above 0x7f. Reading and saving must neither
    // correct nor reorder them; the year 100 stays behind 4294967295.
    std::string original = file_of({{2, 2, 5, 6, 97, 3, 4, " ", "two"},
        {0, 1, 12, 31, 99, 4294967295u, 4294967295u, "12345", std::string(49, 'z')},
        {1, 7, 0, 0, 4294967295u, 0, 0, " ", ""}, {0, 0, 13, 32, 100, 100000, 100, "", "\x82\x9b\xfb"}});
    std::string path = dir.file("round.qvl");
    write_bytes(path, original);
    open_named(path);
    ASSERT_EQ(entry_count(), 4u);
    // Opening leaves the register without unsaved changes, and Save would then write nothing. The
    // comparison below would hold without proving anything.
    notsaved = 1;
    Save();
    EXPECT_TRUE(boxes.texts().empty());
    EXPECT_EQ(read_bytes(path), original);
}

TEST_F(Writer, EmptyRegisterIsRefusedBeforeAnyOtherGate)
{
    // All four combinations of the two flags must give the same single message, which shows that
    // the check for an empty register comes before the checks of both flags.
    for (ULONG changed : {0u, 1u}) {
        for (ULONG unnamed : {0u, 1u}) {
            boxes.clear();
            std::string path = dir.file("empty.qvl");
            std::strcpy(FileN, path.c_str());
            FileName = FileN;
            notsaved = changed;
            newfile = unnamed;
            bool dialog_shown = false;
            // The handler notes a dialog that should not appear, and cancels it so that the test
            // can go on to report it.
            pm::testing::set_file_dialog_handler([&](HWND, FILEDLG& d) {
                dialog_shown = true;
                d.lReturn = DID_CANCEL;
            });
            Save();
            ASSERT_EQ(boxes.count(), 1u);
            const auto& box = boxes.last();
            EXPECT_EQ(box.text, "Why do you want to save an empty\nfile?  Please add some records first.");
            EXPECT_EQ(box.caption, "Attention:");
            EXPECT_EQ(box.window_id, 5u);
            EXPECT_EQ(box.style, static_cast<ULONG>(MB_OK | MB_ICONEXCLAMATION | MB_MOVEABLE));
            EXPECT_EQ(box.parent, HWND_DESKTOP);
            EXPECT_EQ(box.owner, HWND_DESKTOP);
            EXPECT_FALSE(dialog_shown);
            EXPECT_FALSE(exists(path));
            // The refusal must leave both flags and the name as they were.
            EXPECT_EQ(notsaved, changed);
            EXPECT_EQ(newfile, unnamed);
            EXPECT_EQ(FileName, FileN);
        }
    }
}

TEST_F(Writer, NoUnsavedChangesWritesNothing)
{
    add_many(3);
    std::string path = dir.file("clean.qvl");
    // These three bytes are no register file, so any write by Save would show.
    write_bytes(path, "old");
    std::strcpy(FileN, path.c_str());
    FileName = FileN;
    newfile = 0;
    notsaved = 0;
    Save();
    EXPECT_TRUE(boxes.texts().empty());
    EXPECT_EQ(read_bytes(path), "old");
}

TEST_F(Writer, ReplacesTheFileKeepingItsPermissions)
{
    add_many(5);
    std::string path = dir.file("perm.qvl");
    write_bytes(path, "old contents");
    ASSERT_EQ(chmod(path.c_str(), 0640), 0);
    ino_t before = inode_of(path);
    save_named(path);
    EXPECT_EQ(read_bytes(path).size(), 16u + 84u * 5u);
    // A newly made file gets its mode from the process defaults, so 0640 has to be carried over
    // from the old file to the one that replaces it.
    EXPECT_EQ(test_support::mode_of(path), 0640u);
    EXPECT_NE(inode_of(path), before); // a new file took the old one's place
    EXPECT_TRUE(only_the_file_in(dir.path(), "perm.qvl"));
}

TEST_F(Writer, SymbolicLinkStaysAndItsFileIsReplaced)
{
    add_many(2);
    ASSERT_EQ(mkdir(dir.file("real").c_str(), 0700), 0);
    std::string real = dir.file("real/reg.qvl");
    write_bytes(real, "old");
    std::string link = dir.file("link.qvl");
    // The link's target is relative and counts from the directory of the link, not from the
    // current directory. Save has to resolve it that way to find the real file.
    ASSERT_EQ(symlink("real/reg.qvl", link.c_str()), 0);
    save_named(link);
    struct stat st { };
    // lstat looks at the link itself, whereas stat would follow it and report the plain file
    // behind it.
    ASSERT_EQ(lstat(link.c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    EXPECT_EQ(read_bytes(real).size(), 16u + 84u * 2u);
    EXPECT_TRUE(only_the_file_in(dir.file("real"), "reg.qvl"));
}

TEST_F(Writer, LeftoverTemporaryOfACrashedSaveIsReplacedNotFollowed)
{
    add_many(2);
    std::string path = dir.file("reg.qvl");
    write_bytes(path, "old");
    write_bytes(dir.file("victim"), "must stay");
    // A link waits under the very name the temporary will get. Opening that name for writing
    // without removing the link first would overwrite the file it points to.
    ASSERT_EQ(symlink(dir.file("victim").c_str(), (path + ".~tmp").c_str()), 0);
    save_named(path);
    EXPECT_TRUE(boxes.texts().empty());
    EXPECT_EQ(read_bytes(dir.file("victim")), "must stay");
    EXPECT_EQ(read_bytes(path).size(), 16u + 84u * 2u);
    EXPECT_FALSE(exists(path + ".~tmp"));
}

// Rewriting the file in place would leave it cut short by a failure or a kill:
// where no new file can be made beside it, the save is refused instead.
TEST_F(Writer, WhereNoFileCanBeMadeBesideItNothingIsWritten)
{
    add_many(4);
    std::string path = dir.file("inplace.qvl");
    // The old file is 1000 bytes and the new one would be 16 + 84 * 4 = 352, so writing in place
    // would change both length and contents.
    const std::string old(1000, 'o');
    write_bytes(path, old);
    // The first open is that of the register file itself and succeeds; only the second one fails.
    pm::testing::fail_dos_call(DosCall::Open, 2, ERROR_ACCESS_DENIED); // the temporary
    save_named(path);
    EXPECT_EQ(boxes.texts(), std::vector<std::string>{"Error in opening file"});
    EXPECT_EQ(read_bytes(path), old);
    EXPECT_EQ(notsaved, 1u);
    EXPECT_EQ(newfile, 1u); // the next Save asks where
    EXPECT_TRUE(only_the_file_in(dir.path(), "inplace.qvl"));
}

TEST_F(Writer, DirectoryWithoutWritePermissionRefusesTheSave)
{
    add_many(4);
    std::string path = dir.file("shared.qvl");
    write_bytes(path, "old");
    // Anyone may write to the file itself, so the only obstacle is the directory, in which no
    // temporary can be made.
    ASSERT_EQ(chmod(path.c_str(), 0666), 0);
    ASSERT_EQ(chmod(dir.path().c_str(), 0555), 0);
    int result = test_support::run_in_child([&] {
        // Root is not held back by permission bits, so the test would prove nothing with root's
        // rights. They are given up in a child, which leaves the test program's own rights alone.
        if (!test_support::drop_root())
            return 10;
        boxes.clear();
        save_named(path);
        // The messages and flags are checked here because the child's changes to them do not reach
        // the parent, which sees only the result and the files.
        return boxes.texts() == std::vector<std::string>{"Error in opening file"} && notsaved == 1 && newfile == 1 ? 0
                                                                                                                   : 11;
    });
    EXPECT_EQ(result, 0);
    EXPECT_EQ(read_bytes(path), "old");
    EXPECT_TRUE(only_the_file_in(dir.path(), "shared.qvl"));
}

// With no old file to replace, the save must create one, and the register then counts as named and
// saved.
TEST_F(Writer, NewFileIsCreated)
{
    add_many(3);
    std::string path = dir.file("new.qvl");
    save_named(path);
    EXPECT_EQ(read_bytes(path).size(), 16u + 84u * 3u);
    EXPECT_EQ(notsaved, 0u);
    EXPECT_EQ(newfile, 0u);
    EXPECT_EQ(FileName, FileN);
}

} // namespace
