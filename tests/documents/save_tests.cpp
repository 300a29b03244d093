// Save and Save as at their edges: the empty register, a name asked for again
// after a cancel, the default name as a file name, failures while writing.
#include "tests/documents/document_fixture.h"

#include "files/document.h"
#include "platform/testing/dos_faults.h"

using namespace documents;
using harness::Driver;

namespace {

const char* const refusal = "Why do you want to save an empty\nfile?  Please add some records first.";

class SaveTest : public DocumentTest { };

} // namespace

TEST_F(SaveTest, AnEmptyRegisterIsRefusedWithoutADialog)
{
    put("a.qvl", register_bytes(A));
    run([this](Driver& d) {
        // At start: no name, no changes, no entries.
        save(d);
        d.act([this] {
            ASSERT_EQ(boxes->count(), 1u);
            const auto& box = boxes->last();
            EXPECT_EQ(box.text, refusal);
            EXPECT_EQ(box.caption, "Attention:");
            EXPECT_EQ(box.style, static_cast<ULONG>(MB_OK | MB_ICONEXCLAMATION | MB_MOVEABLE));
            EXPECT_EQ(box.window_id, 5u);
            EXPECT_EQ(box.parent, HWND_DESKTOP);
            EXPECT_EQ(box.owner, HWND_DESKTOP);
        });
        EXPECT_TRUE(file_dialogs.empty());
        EXPECT_EQ(state(d), unnamed(0, {}, ""));

        // A named register whose entries were all deleted: changed, and refused.
        open(d, path("a.qvl"));
        for (size_t i = 0; i < A.size(); ++i) {
            d.act([] {
                select(entries()[0]);
                press(VK_DELETE);
            });
            d.settle();
        }
        new_boxes(d);
        save(d);
        EXPECT_EQ(new_boxes(d), std::vector<std::string>{refusal});
        EXPECT_EQ(state(d), named(path("a.qvl"), 1, {}));
    });
    EXPECT_EQ(contents("a.qvl"), register_bytes(A));
    EXPECT_EQ(files(), std::vector<std::string>{"a.qvl"});
}

TEST_F(SaveTest, SaveAsOfAnEmptyRegisterTakesTheNameButWritesNothing)
{
    run([this](Driver& d) {
        save_as(d, path("empty.qvl"));
        EXPECT_EQ(new_boxes(d), std::vector<std::string>{refusal});
        EXPECT_EQ(state(d), named(path("empty.qvl"), 1, {}));
    });
    EXPECT_TRUE(files().empty());
}

TEST_F(SaveTest, AfterACancelledSaveAsTheNextSaveAsksAgain)
{
    run([this](Driver& d) {
        typed_entries(d);
        save_as_cancelled(d);
        d.act([this] { cancel_file_dialog(); });
        save(d);
        EXPECT_EQ(file_dialogs.size(), 2u);
        EXPECT_EQ(state(d), unnamed(1, entries_of(TYPED), ""));
        d.act([this] { choose_file(path("typed.qvl")); });
        save(d);
        ASSERT_EQ(file_dialogs.size(), 3u);
        for (const auto& dialog : file_dialogs)
            EXPECT_EQ(dialog.fl, static_cast<ULONG>(FDS_SAVEAS_DIALOG | FDS_CENTER));
        EXPECT_EQ(state(d), named(path("typed.qvl"), 0, entries_of(TYPED)));
        // Named now: a change is saved without a dialog.
        toggle_first(d);
        save(d);
        EXPECT_EQ(file_dialogs.size(), 3u);
        EXPECT_TRUE(new_boxes(d).empty());
    });
    std::vector<Record> toggled = TYPED;
    toggled[0].cleared = 1;
    EXPECT_EQ(contents("typed.qvl"), register_bytes(toggled));
    EXPECT_EQ(files(), std::vector<std::string>{"typed.qvl"});
}

TEST_F(SaveTest, AFailingWriteOrCloseKeepsTheOldFileAndTheChanges)
{
    struct Case {
        pm::testing::DosCall call;
        ULONG nth;
        const char* message;
    } cases[] = {
        // A register this small is written by one call; the writes of a
        // register of several blocks fail in turn in the writer's own tests.
        {pm::testing::DosCall::Write, 1, "Error in write operation"},
        {pm::testing::DosCall::Close, 1, "Error closing file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nth);
        put("a.qvl", register_bytes(A));
        run([&, this](Driver& d) {
            SCOPED_TRACE(c.nth);
            open(d, path("a.qvl"));
            toggle_first(d);
            new_boxes(d);
            d.act([&] { pm::testing::fail_dos_call(c.call, c.nth, ERROR_DISK_FULL); });
            save(d);
            EXPECT_EQ(new_boxes(d), std::vector<std::string>{c.message});
            EXPECT_EQ(state(d), named(path("a.qvl"), 1, entries_of(A_TOGGLED)));
            EXPECT_EQ(contents("a.qvl"), register_bytes(A));
            // Once the disk takes it, the same Save writes the register.
            d.act([] { pm::testing::reset_dos_faults(); });
            save(d);
            EXPECT_TRUE(new_boxes(d).empty());
            EXPECT_EQ(state(d), named(path("a.qvl"), 0, entries_of(A_TOGGLED)));
        });
        EXPECT_EQ(contents("a.qvl"), register_bytes(A_TOGGLED));
        EXPECT_EQ(files(), std::vector<std::string>{"a.qvl"});
    }
}

TEST_F(SaveTest, ASaveThatCannotOpenItsFileAsksForANameNext)
{
    put("a.qvl", register_bytes(A));
    run([this](Driver& d) {
        open(d, path("a.qvl"));
        toggle_first(d);
        make_read_only("a.qvl");
        new_boxes(d);
        save(d);
        EXPECT_EQ(new_boxes(d), std::vector<std::string>{"Error in opening file"});
        EXPECT_EQ(state(d), unnamed(1, entries_of(A_TOGGLED)));
        d.act([this] { choose_file(path("elsewhere.qvl")); });
        save(d);
        EXPECT_EQ(file_dialogs.size(), 2u);
        EXPECT_EQ(state(d), named(path("elsewhere.qvl"), 0, entries_of(A_TOGGLED)));
    });
    EXPECT_EQ(contents("a.qvl"), register_bytes(A));
    EXPECT_EQ(contents("elsewhere.qvl"), register_bytes(A_TOGGLED));
    EXPECT_EQ(files(), (std::vector<std::string>{"a.qvl", "elsewhere.qvl"}));
}

TEST_F(SaveTest, SavedUnderTheDefaultNameTheRegisterIsNotReopened)
{
    run([this](Driver& d) {
        typed_entries(d);
        save_as(d, kDefaultName);
        EXPECT_TRUE(new_boxes(d).empty());
        // Named for this run: a change is saved under that name without a dialog.
        EXPECT_EQ(state(d), named(kDefaultName, 0, entries_of(TYPED)));
        toggle_first(d);
        save(d);
        EXPECT_EQ(file_dialogs.size(), 1u);
        ASSERT_TRUE(exit_program(d));
    });
    std::vector<Record> toggled = TYPED;
    toggled[0].cleared = 1;
    EXPECT_EQ(contents(kDefaultName), register_bytes(toggled));
    EXPECT_EQ(profile_items()["LastFile"], kDefaultName);
    run([this](Driver& d) {
        // The next start counts it as no file.
        EXPECT_TRUE(new_boxes(d).empty());
        EXPECT_EQ(state(d), unnamed(0, {}, kDefaultName));
        open(d, kDefaultName);
        EXPECT_EQ(state(d), unnamed(0, {}, kDefaultName));
    });
    EXPECT_EQ(contents(kDefaultName), register_bytes(toggled));
}
