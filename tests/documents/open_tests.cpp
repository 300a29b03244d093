// Open and Save as with names and files that are not what they seem: wrong
// signatures, the default name and names like it, read-only files, directories,
// names longer than the program can hold.
#include "tests/documents/document_fixture.h"

#include "files/document.h"

#include "resources/quorvell_ids.h"
#include "tests/support/lock_holder.h"
#include "tests/support/scratch_dir.h"

#include <filesystem>

using namespace documents;
using harness::Driver;

namespace {

class OpenTest : public DocumentTest {
protected:
    void SetUp() override
    {
        DocumentTest::SetUp();
        put("a.qvl", register_bytes(A));
        put("b.qvl", register_bytes(B));
    }
};

} // namespace

TEST_F(OpenTest, AFileThatIsNotARegisterIsRefusedAndTheEntriesStay)
{
    const std::string good = register_bytes(B);
    struct Case {
        const char* what;
        std::string bytes;
        std::vector<std::string> messages;
    } cases[] = {
        {"signature in other case", "--QUORVELL--" + good.substr(12), {"I can't understand this file"}},
        {"last signature byte differs", "--Quorvell-_" + good.substr(12), {"I can't understand this file"}},
        {"first signature byte differs", "_-Quorvell--" + good.substr(12), {"I can't understand this file"}},
        {"shorter than the signature", "--Quorvell-", {"I can't understand this file"}},
        {"empty", "", {"I can't understand this file"}},
        {"a text file", "Rent,600.00\nSalary,1200.00\n", {"I can't understand this file"}},
        // The signature alone: the count cannot be read, so nothing of it is taken.
        {"no entry count", "--Quorvell--", {"Error while reading file"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        put("other.qvl", c.bytes);
        run([&, this](Driver& d) {
            SCOPED_TRACE(c.what);
            open(d, path("a.qvl"));
            new_boxes(d);
            open(d, path("other.qvl"));
            EXPECT_EQ(new_boxes(d), c.messages);
            EXPECT_EQ(state(d), unnamed(0, entries_of(A)));
        });
        EXPECT_EQ(contents("other.qvl"), c.bytes);
        EXPECT_EQ(contents("a.qvl"), register_bytes(A));
    }
}

TEST_F(OpenTest, OnlyTheDefaultNameItselfStandsForNoFile)
{
    // Names that differ from "c:\noname.qvl" in any way are files like any other,
    // also when they lead to the same file.
    for (const char* name : {"C:\\NONAME.QVL", "c:\\noname.qvl ", "./c:\\noname.qvl"}) {
        SCOPED_TRACE(name);
        put(kDefaultName, register_bytes(B));
        put("C:\\NONAME.QVL", register_bytes(B));
        put("c:\\noname.qvl ", register_bytes(B));
        run([&, this](Driver& d) {
            SCOPED_TRACE(name);
            open(d, path("a.qvl"));
            open(d, name);
            EXPECT_TRUE(new_boxes(d).empty());
            EXPECT_EQ(state(d), named(name, 0, entries_of(B)));
            // And the default name itself reads nothing.
            open(d, kDefaultName);
            EXPECT_TRUE(new_boxes(d).empty());
            EXPECT_EQ(state(d), unnamed(0, entries_of(B)));
        });
    }
}

TEST_F(OpenTest, AReadOnlyFileOrADirectoryCannotBeOpened)
{
    put("locked.qvl", register_bytes(B));
    make_read_only("locked.qvl");
    std::filesystem::create_directory(path("folder.qvl"));
    run([this](Driver& d) {
        for (const char* name : {"locked.qvl", "folder.qvl"}) {
            SCOPED_TRACE(name);
            open(d, path("a.qvl"));
            toggle_first(d);
            new_boxes(d);
            open(d, path(name));
            EXPECT_EQ(new_boxes(d), std::vector<std::string>{"Error in opening file"});
            EXPECT_EQ(state(d), unnamed(1, entries_of(A_TOGGLED)));
        }
    });
    EXPECT_EQ(contents("locked.qvl"), register_bytes(B));
    EXPECT_EQ(contents("a.qvl"), register_bytes(A));
}

TEST_F(OpenTest, ANameLongerThanTheProgramHoldsIsRefusedNotCut)
{
    // A register whose full name is 259 bytes, the longest that fits; the dialog
    // then gives that name with one more byte, filling its whole field.
    std::string dir = scratch();
    while (dir.size() + 1 + 200 < 259) {
        dir += "/" + std::string(100, 'd');
        std::filesystem::create_directory(dir);
    }
    std::string longest = dir + "/" + std::string(259 - dir.size() - 1, 'f');
    ASSERT_EQ(longest.size(), 259u);
    test_support::write_bytes(longest, register_bytes(B));
    const std::string too_long = longest + "x";
    ASSERT_EQ(too_long.size(), static_cast<size_t>(CCHMAXPATH));

    run([&, this](Driver& d) {
        open(d, path("a.qvl"));
        toggle_first(d);
        new_boxes(d);
        const DocState before = state(d);

        open(d, too_long);
        EXPECT_EQ(new_boxes(d), std::vector<std::string>{"Error in opening file"});
        EXPECT_EQ(state(d), before) << "nothing read, nothing changed";

        save_as(d, too_long);
        EXPECT_EQ(new_boxes(d), std::vector<std::string>{"Error in opening file"});
        EXPECT_EQ(state(d), before);

        // The longest name that fits is a name like any other.
        open(d, longest);
        EXPECT_TRUE(new_boxes(d).empty());
        EXPECT_EQ(state(d), named(longest, 0, entries_of(B)));
        toggle_first(d);
        save(d);
        EXPECT_TRUE(new_boxes(d).empty());
    });
    std::vector<Record> b_toggled = B;
    b_toggled[0].cleared = 0; // B's first entry was cleared
    EXPECT_EQ(test_support::read_bytes(longest), register_bytes(b_toggled));
    EXPECT_EQ(contents("a.qvl"), register_bytes(A));
    EXPECT_FALSE(test_support::exists(too_long));
}

TEST_F(OpenTest, ReconcileModeStaysAcrossOpenAndNew)
{
    run([this](Driver& d) {
        open(d, path("a.qvl"));
        d.act([this] { command(IDM_RECONCILE); });
        d.settle();
        ASSERT_EQ(d.get<ULONG>([] { return rec; }), 1u);
        open(d, path("b.qvl"));
        EXPECT_EQ(d.get<ULONG>([] { return rec; }), 1u);
        // Only B's cleared entry counts.
        EXPECT_EQ(d.get<std::vector<std::string>>([] { return balances(); }),
            (std::vector<std::string>{"-$80.05", "-$80.05"}));
        new_register(d);
        EXPECT_EQ(d.get<ULONG>([] { return rec; }), 1u);
        EXPECT_EQ(state(d), unnamed(0, {}));
    });
}

TEST_F(OpenTest, SaveAsToANameWithoutExtensionWritesExactlyThatFile)
{
    run([this](Driver& d) {
        open(d, path("a.qvl"));
        save_as(d, path("register"));
        EXPECT_TRUE(new_boxes(d).empty());
        EXPECT_EQ(state(d), named(path("register"), 0, entries_of(A)));
    });
    EXPECT_EQ(contents("register"), register_bytes(A));
    EXPECT_EQ(files(), (std::vector<std::string>{"a.qvl", "b.qvl", "register"}));
}

TEST_F(OpenTest, SaveAsOverAnotherRegisterReplacesIt)
{
    run([this](Driver& d) {
        open(d, path("a.qvl"));
        save_as(d, path("b.qvl"));
        EXPECT_TRUE(new_boxes(d).empty());
        EXPECT_EQ(state(d), named(path("b.qvl"), 0, entries_of(A)));
    });
    EXPECT_EQ(contents("b.qvl"), register_bytes(A));
    EXPECT_EQ(contents("a.qvl"), register_bytes(A));
    EXPECT_EQ(files(), (std::vector<std::string>{"a.qvl", "b.qvl"}));
}

// The register's file is held from the moment it is read or saved until the
// register lets it go: another copy of the program cannot have it meanwhile.
TEST_F(OpenTest, TheOpenRegistersFileIsHeldUntilNewOpenOrClose)
{
    auto another_copy_can_have = [this](const std::string& name) {
        test_support::LockHolder other(path(name));
        return other.held();
    };
    run([&, this](Driver& d) {
        open(d, path("a.qvl"));
        EXPECT_FALSE(another_copy_can_have("a.qvl"));
        // Across its own save: the new file is held before it takes the name.
        toggle_first(d);
        save(d);
        EXPECT_TRUE(new_boxes(d).empty());
        EXPECT_FALSE(another_copy_can_have("a.qvl"));
        open(d, path("b.qvl"));
        EXPECT_TRUE(another_copy_can_have("a.qvl"));
        EXPECT_FALSE(another_copy_can_have("b.qvl"));
        new_register(d);
        EXPECT_TRUE(another_copy_can_have("b.qvl"));
        typed_entries(d);
        save_as(d, path("typed.qvl"));
        EXPECT_EQ(state(d), named(path("typed.qvl"), 0, entries_of(TYPED)));
        EXPECT_FALSE(another_copy_can_have("typed.qvl"));
        ASSERT_TRUE(exit_program(d));
    });
    EXPECT_TRUE(another_copy_can_have("typed.qvl"));
}

// The second copy is told who has the file, and its own register stays.
TEST_F(OpenTest, AFileAnotherCopyHoldsIsRefusedSayingWho)
{
    test_support::LockHolder other(path("a.qvl"));
    ASSERT_TRUE(other.held());
    run([&, this](Driver& d) {
        typed_entries(d);
        new_boxes(d);
        open(d, path("a.qvl"));
        EXPECT_EQ(
            new_boxes(d), std::vector<std::string>{"Error in opening file\nIt is in use by " + other.holder() + "."});
        EXPECT_EQ(state(d), unnamed(1, entries_of(TYPED)));
        save_as(d, path("a.qvl"));
        EXPECT_EQ(
            new_boxes(d), std::vector<std::string>{"Error in opening file\nIt is in use by " + other.holder() + "."});
        EXPECT_EQ(state(d), unnamed(1, entries_of(TYPED)));
    });
    EXPECT_EQ(contents("a.qvl"), register_bytes(A));
}

// A register read in part is not the file's: it says so once, and Save asks
// for a name instead of putting the part in the whole file's place.
TEST_F(OpenTest, AFileReadInPartGivesAnUnnamedRegister)
{
    const std::string whole = register_bytes(A);
    const std::string cut = whole.substr(0, 16 + 84 * 2 + 40); // two records and a part
    put("cut.qvl", cut);
    run([this](Driver& d) {
        new_boxes(d);
        open(d, path("cut.qvl"));
        EXPECT_EQ(new_boxes(d),
            (std::vector<std::string>{
                "Error while reading file", "Only 2 entries could be read.\nSave will ask for a file name."}));
        EXPECT_EQ(state(d), unnamed(0, {"Rent", "Salary *"}));
        toggle_first(d);
        d.act([this] { cancel_file_dialog(); });
        save(d);
        ASSERT_EQ(file_dialogs.size(), 2u); // Open's, then Save as
        EXPECT_EQ(file_dialogs.back().fl, static_cast<ULONG>(FDS_SAVEAS_DIALOG | FDS_CENTER));
        EXPECT_EQ(state(d), unnamed(1, {"Rent *", "Salary *"}));
    });
    EXPECT_EQ(contents("cut.qvl"), cut);
}
