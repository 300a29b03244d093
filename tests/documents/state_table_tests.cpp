// The document's four states, unnamed or named, clean or changed, and every
// event a user can give in each: edits, Save, Save as, Open, New and closing,
// with the register files on disk checked byte for byte after each.
#include "tests/documents/document_fixture.h"

#include "files/document.h"

using namespace documents;
using harness::Driver;

namespace {

// Puts the document into each of its four states and gives it one event, then compares name,
// changed flag, entries, message boxes and files with what that state should lead to. The state is
// the test parameter: reach brings it about through the user's own commands and keeps a snapshot,
// and the test body compares against that snapshot or against a new state. The files are compared
// as a whole set, so a stray file fails a test as much as a wrong byte. Tests about the prompts
// run in the two changed states alone, under a second suite name.
enum class Start { UnnamedClean, UnnamedChanged, NamedClean, NamedChanged };

// Gives the last part of the test's name, as in
// FourStates/StateTableTest.OpenCancelledChangesNothing/NamedClean. GoogleTest needs these names
// to be unique and made of letters and digits, so a new state needs a case of its own here; the
// question mark after the switch would not be accepted.
std::string start_name(const ::testing::TestParamInfo<Start>& info)
{
    switch (info.param) {
    case Start::UnnamedClean:
        return "UnnamedClean";
    case Start::UnnamedChanged:
        return "UnnamedChanged";
    case Start::NamedClean:
        return "NamedClean";
    case Start::NamedChanged:
        return "NamedChanged";
    }
    return "?";
}

// The four nulls are added as a counted string, because a literal with nulls in it would be cut at
// the first one when turned into a std::string. The file is 12 + 4 = 16 bytes long.
const std::string bad_signature = "--quorvell--" + std::string(4, '\0');

class StateTableTest : public DocumentTest, public ::testing::WithParamInterface<Start> {
protected:
    // The two predicates split the four states along their two axes, name and changes. The result
    // of is_changed also serves as the 0 or 1 of the changed flag in an expected state.
    bool is_named() const { return GetParam() == Start::NamedClean || GetParam() == Start::NamedChanged; }
    bool is_changed() const { return GetParam() == Start::UnnamedChanged || GetParam() == Start::NamedChanged; }

    // Brings the program into the state under test, as a user gets there:
    // unnamed and clean with entries after an Open that could not read its file,
    // unnamed and changed after typing entries, named and clean after an Open,
    // named and changed after toggling an entry of the opened file.
    void reach(Driver& d)
    {
        switch (GetParam()) {
        case Start::UnnamedClean:
            open(d, path("a.qvl"));
            // The refused file takes away the name but leaves the entries of a.qvl and the clear
            // changed flag, which is how a register comes to be unnamed and clean yet not empty.
            open(d, path("bad.qvl"));
            current = A;
            break;
        case Start::UnnamedChanged:
            typed_entries(d);
            current = TYPED;
            break;
        case Start::NamedClean:
            open(d, path("a.qvl"));
            current = A;
            break;
        case Start::NamedChanged:
            open(d, path("a.qvl"));
            toggle_first(d);
            current = A_TOGGLED;
            break;
        }
        // The snapshot is checked before a test relies on it. The two unnamed states differ in
        // their name: typed entries leave it empty, while the failed Open leaves the default name.
        // ASSERT_EQ returns from reach alone, so the callers wrap the call in
        // ASSERT_NO_FATAL_FAILURE to stop as well.
        before = state(d);
        DocState expected = is_named()
            ? named(path("a.qvl"), is_changed(), entries_of(current))
            : unnamed(is_changed(), entries_of(current), GetParam() == Start::UnnamedChanged ? "" : kDefaultName);
        ASSERT_EQ(before, expected);
        // Called to drop the boxes shown so far, such as the one for bad.qvl, so that a test's
        // next call returns just those of its own event. The recorded file dialogs are not
        // dropped, hence the counts that tests take beforehand.
        new_boxes(d);
    }

    void SetUp() override
    {
        DocumentTest::SetUp();
        put("a.qvl", register_bytes(A));
        put("b.qvl", register_bytes(B));
        // Needed on disk before reach runs, since one of the states is made by opening it.
        put("bad.qvl", bad_signature);
    }

    // The files as they were made, with changes.
    void expect_files(std::map<std::string, std::string> changed = {}) const
    {
        std::map<std::string, std::string> expected = {
            {"a.qvl", register_bytes(A)}, {"b.qvl", register_bytes(B)}, {"bad.qvl", bad_signature}};
        // A name already in the map gets new bytes, and a new name is added as a further file.
        for (auto& [name, bytes] : changed)
            expected[name] = bytes;
        // The map hands out its names in byte order, and files() has to give the same list. With
        // b2.qvl added that is a.qvl, b.qvl, b2.qvl, bad.qvl, since the full stop sorts before the
        // digit and the digit before the letter. A file that is missing or left over makes the
        // lists differ.
        std::vector<std::string> names;
        for (const auto& [name, bytes] : expected) {
            names.push_back(name);
            EXPECT_EQ(contents(name), bytes) << name;
        }
        EXPECT_EQ(files(), names);
    }

    // Looks at the latest box in full, where new_boxes compares texts alone. It can follow
    // new_boxes, which leaves the recorded boxes in place. The count is asserted first because
    // last() needs a box to return.
    void expect_prompt(Driver& d, const char* text)
    {
        d.act([&, this] {
            ASSERT_GE(boxes->count(), 1u);
            const auto& box = boxes->last();
            EXPECT_EQ(box.text, text);
            EXPECT_EQ(box.caption, "Quorvell");
            EXPECT_EQ(box.style, static_cast<ULONG>(MB_YESNOCANCEL | MB_ICONQUESTION | MB_MOVEABLE));
            EXPECT_EQ(box.window_id, 5u);
            EXPECT_EQ(box.parent, HWND_DESKTOP);
            EXPECT_EQ(box.owner, HWND_DESKTOP);
        });
    }

    // The records behind the state, needed to work out the bytes of a file that a save should
    // write.
    std::vector<Record> current;
    // The state as the program showed it when reach was done; events that should change nothing
    // are compared with it.
    DocState before;
};

// The prompts come only with unsaved changes.
using ChangedStateTest = StateTableTest;

INSTANTIATE_TEST_SUITE_P(FourStates, StateTableTest,
    ::testing::Values(Start::UnnamedClean, Start::UnnamedChanged, Start::NamedClean, Start::NamedChanged), start_name);
// ChangedStateTest is the same class under another name. GoogleTest goes by the name, so tests
// written with it form a suite of their own and run for these two values, not for four.
INSTANTIATE_TEST_SUITE_P(
    ChangedStates, ChangedStateTest, ::testing::Values(Start::UnnamedChanged, Start::NamedChanged), start_name);

// The two prompts differ in one character, a full stop here and a comma in the next, so comparing
// the text also shows whether New or closing asked.
const char* const new_prompt = "The current file is not saved.\nSave?";
const char* const close_prompt = "The current file is not saved,\nSave?";

} // namespace

TEST_P(StateTableTest, EachEditMarksTheRegisterChangedAndKeepsItsName)
{
    enum class Edit { Toggle, Delete, Modify };
    // The program is started afresh for each edit, so that the edits do not build on one another
    // and each begins from the state under test.
    for (Edit edit : {Edit::Toggle, Edit::Delete, Edit::Modify}) {
        SCOPED_TRACE(static_cast<int>(edit));
        run([&, this](Driver& d) {
            SCOPED_TRACE(static_cast<int>(edit));
            ASSERT_NO_FATAL_FAILURE(reach(d));
            std::vector<std::string> after = before.entries;
            switch (edit) {
            case Edit::Toggle:
                d.act([] {
                    select(entries()[1]);
                    press(VK_END);
                });
                // A cleared entry ends in a space and a star. Toggling takes these two characters
                // off or puts them on, so the expectation holds whatever the entry was before.
                after[1] = after[1].ends_with(" *") ? after[1].substr(0, after[1].size() - 2) : after[1] + " *";
                break;
            case Edit::Delete:
                d.act([] {
                    select(entries()[1]);
                    press(VK_DELETE);
                });
                after.erase(after.begin() + 1);
                break;
            case Edit::Modify:
                d.act([] {
                    select(entries()[1]);
                    press(VK_NEWLINE);
                });
                // The second Enter is meant for the dialog's OK, so the dialog has to be active
                // before the key is pressed. The wait after it makes sure that the main window is
                // back before the state is read.
                ASSERT_TRUE(d.wait([] { return harness::active_title_is("Modify..."); }, "the modify dialog"));
                d.act([] { press(VK_NEWLINE); }); // OK, nothing typed: still a modification
                ASSERT_TRUE(d.wait([this] { return harness::active_window() == frame; }, "the main window"));
                break;
            }
            d.settle();
            DocState expected = before;
            // From a clean state the flag goes from 0 to 1, and from a changed one it stays 1.
            // Name and newfile flag are taken over from the snapshot, so an edit that touched them
            // would fail here.
            expected.notsaved = 1;
            expected.entries = after;
            EXPECT_EQ(state(d), expected);
            EXPECT_TRUE(new_boxes(d).empty());
        });
        // Edits stay in memory: not even a named register reaches its file before a save.
        expect_files();
    }
}

TEST_P(StateTableTest, SaveWritesOnlyChangesAndAsksForANameOnlyWithout)
{
    run([this](Driver& d) {
        ASSERT_NO_FATAL_FAILURE(reach(d));
        if (GetParam() == Start::UnnamedChanged)
            d.act([this] { choose_file(path("saved.qvl")); });
        // Taken after reach, because its Opens have already been recorded: two for UnnamedClean,
        // one for each named state and none for UnnamedChanged.
        size_t dialogs_before = file_dialogs.size();
        save(d);
        EXPECT_TRUE(new_boxes(d).empty());
        // The changed flag decides whether something is written, and the name decides whether a
        // dialog comes first. An unnamed register without changes therefore gets neither, although
        // it has entries and no file.
        switch (GetParam()) {
        case Start::UnnamedClean:
        case Start::NamedClean:
            // Nothing has changed: nothing is written and nothing is asked.
            EXPECT_EQ(state(d), before);
            EXPECT_EQ(file_dialogs.size(), dialogs_before);
            expect_files();
            break;
        case Start::UnnamedChanged:
            ASSERT_EQ(file_dialogs.size(), dialogs_before + 1);
            EXPECT_EQ(file_dialogs.back().fl, static_cast<ULONG>(FDS_SAVEAS_DIALOG | FDS_CENTER));
            EXPECT_EQ(file_dialogs.back().initial, "");
            EXPECT_EQ(state(d), named(path("saved.qvl"), 0, entries_of(TYPED)));
            expect_files({{"saved.qvl", register_bytes(TYPED)}});
            break;
        case Start::NamedChanged:
            EXPECT_EQ(file_dialogs.size(), dialogs_before);
            EXPECT_EQ(state(d), named(path("a.qvl"), 0, entries_of(A_TOGGLED)));
            expect_files({{"a.qvl", register_bytes(A_TOGGLED)}});
            break;
        }
    });
}

TEST_P(StateTableTest, SaveAsWritesTheChosenFileAndNamesTheRegister)
{
    run([this](Driver& d) {
        ASSERT_NO_FATAL_FAILURE(reach(d));
        size_t dialogs_before = file_dialogs.size();
        save_as(d, path("copy.qvl"));
        EXPECT_TRUE(new_boxes(d).empty());
        ASSERT_EQ(file_dialogs.size(), dialogs_before + 1);
        const auto& dialog = file_dialogs.back();
        EXPECT_EQ(dialog.fl, static_cast<ULONG>(FDS_SAVEAS_DIALOG | FDS_CENTER));
        EXPECT_EQ(dialog.initial, "");
        EXPECT_EQ(dialog.cbSize, sizeof(FILEDLG));
        EXPECT_EQ(dialog.owner, client);
        EXPECT_EQ(state(d), named(path("copy.qvl"), 0, entries_of(current)));
        expect_files({{"copy.qvl", register_bytes(current)}});
    });
}

TEST_P(StateTableTest, SaveAsCancelledChangesNothing)
{
    run([this](Driver& d) {
        ASSERT_NO_FATAL_FAILURE(reach(d));
        save_as_cancelled(d);
        EXPECT_TRUE(new_boxes(d).empty());
        // Equal to the whole snapshot, so neither the name nor the changed flag may be touched
        // before a file has been chosen.
        EXPECT_EQ(state(d), before);
        expect_files();
    });
}

// A failed Save as takes away the old name and sets the changed flag, even for a register that was
// named and clean. From NamedClean, for example, the state goes from a.qvl with 0 to unnamed with
// 1.
TEST_P(StateTableTest, SaveAsToAFileThatCannotBeOpenedKeepsTheChangesUnnamed)
{
    put("locked.qvl", register_bytes(B));
    make_read_only("locked.qvl");
    run([this](Driver& d) {
        ASSERT_NO_FATAL_FAILURE(reach(d));
        save_as(d, path("locked.qvl"));
        EXPECT_EQ(new_boxes(d), std::vector<std::string>{"Error in opening file"});
        // Nothing reached the disk: the register asks for a name at the next Save
        // and its entries are still protected by the prompts.
        EXPECT_EQ(state(d), unnamed(1, before.entries));
        expect_files({{"locked.qvl", register_bytes(B)}});
        d.act([this] { choose_file(path("other.qvl")); });
        // A plain Save is enough here in each of the four states, because the failure has left the
        // register both changed and unnamed.
        save(d);
        EXPECT_EQ(state(d), named(path("other.qvl"), 0, before.entries));
        expect_files({{"locked.qvl", register_bytes(B)}, {"other.qvl", register_bytes(current)}});
    });
}

TEST_P(StateTableTest, OpenReadsTheFileWithoutAskingAboutChanges)
{
    run([this](Driver& d) {
        ASSERT_NO_FATAL_FAILURE(reach(d));
        size_t dialogs_before = file_dialogs.size();
        open(d, path("b.qvl"));
        EXPECT_TRUE(new_boxes(d).empty()); // no prompt, even with unsaved changes
        ASSERT_EQ(file_dialogs.size(), dialogs_before + 1);
        const auto& dialog = file_dialogs.back();
        EXPECT_EQ(dialog.fl, static_cast<ULONG>(FDS_OPEN_DIALOG | FDS_CENTER));
        EXPECT_EQ(dialog.initial, "*.QVL");
        EXPECT_EQ(dialog.cbSize, sizeof(FILEDLG));
        EXPECT_EQ(dialog.owner, client);
        // The old entries are replaced and the changed flag is cleared. In the changed states the
        // edits are gone, since nothing had written them.
        EXPECT_EQ(state(d), named(path("b.qvl"), 0, entries_of(B)));
        expect_files();
        // The register read is the file's: saving it under another name gives the
        // same bytes.
        save_as(d, path("b2.qvl"));
        expect_files({{"b2.qvl", register_bytes(B)}});
    });
}

// The name is lost although the entries stay, so a later Save cannot put them into a.qvl without
// asking. The changed flag is carried over as it was: clean entries do not become changed, and
// changed ones are still covered by the prompts.
TEST_P(StateTableTest, OpenOfAMissingFileKeepsTheEntriesAndTheirChanges)
{
    run([this](Driver& d) {
        ASSERT_NO_FATAL_FAILURE(reach(d));
        open(d, path("missing.qvl"));
        EXPECT_EQ(new_boxes(d), std::vector<std::string>{"Error in opening file"});
        EXPECT_EQ(state(d), unnamed(before.notsaved, before.entries));
        expect_files(); // and no missing.qvl was made
    });
}

// Here the file can be opened but its content is refused, and the outcome is the same as for a
// missing one: the entries must not be emptied or replaced before the signature has been accepted.
// For UnnamedClean it is the second refusal in a row, which must change nothing more.
TEST_P(StateTableTest, OpenOfAFileWithAWrongSignatureKeepsTheEntriesAndTheirChanges)
{
    run([this](Driver& d) {
        ASSERT_NO_FATAL_FAILURE(reach(d));
        open(d, path("bad.qvl"));
        EXPECT_EQ(new_boxes(d), std::vector<std::string>{"I can't understand this file"});
        EXPECT_EQ(state(d), unnamed(before.notsaved, before.entries));
        expect_files();
    });
}

TEST_P(StateTableTest, OpenOfTheDefaultNameReadsNothingEvenWhenSuchAFileExists)
{
    // On this system the name is a plain file name in the current directory.
    put(kDefaultName, register_bytes(B));
    run([this](Driver& d) {
        ASSERT_NO_FATAL_FAILURE(reach(d));
        open(d, kDefaultName);
        EXPECT_TRUE(new_boxes(d).empty());
        // The entries of B would show here if the file had been read. The register still loses its
        // name, as after a failed open, but without a message.
        EXPECT_EQ(state(d), unnamed(before.notsaved, before.entries));
        expect_files({{kDefaultName, register_bytes(B)}});
    });
}

TEST_P(StateTableTest, OpenCancelledChangesNothing)
{
    run([this](Driver& d) {
        ASSERT_NO_FATAL_FAILURE(reach(d));
        open_cancelled(d);
        EXPECT_TRUE(new_boxes(d).empty());
        // Cancelling keeps the name, where an Open that fails takes it away.
        EXPECT_EQ(state(d), before);
        expect_files();
        if (is_changed()) {
            // The changes are still protected when the program closes.
            d.act([this] { boxes->answer_next(MBID_CANCEL); });
            // The changed flag alone could be right while the prompt is missing, so a close is
            // tried as well. Cancel stops it, which lets the state be compared once more.
            exit_stopped(d);
            EXPECT_EQ(new_boxes(d), std::vector<std::string>{close_prompt});
            EXPECT_EQ(state(d), before);
        }
    });
}

TEST_P(StateTableTest, NewEmptiesTheRegisterAtOnceOrAfterNo)
{
    run([this](Driver& d) {
        ASSERT_NO_FATAL_FAILURE(reach(d));
        // The answer is set in the clean states too, where no prompt comes up to use it. It has to
        // be in place before New, which asks at once.
        d.act([this] { boxes->answer_next(MBID_NO); });
        new_register(d);
        if (is_changed()) {
            EXPECT_EQ(new_boxes(d), std::vector<std::string>{new_prompt});
            expect_prompt(d, new_prompt);
        } else {
            EXPECT_TRUE(new_boxes(d).empty());
        }
        // The same result from all four states: no entries, no changes and no name, even when the
        // register was named before.
        EXPECT_EQ(state(d), unnamed(0, {}));
        expect_files(); // No writes nothing
    });
}

TEST_P(StateTableTest, CloseEndsTheProgramAtOnceOrAfterNoAndStoresTheLastFile)
{
    run([this](Driver& d) {
        ASSERT_NO_FATAL_FAILURE(reach(d));
        d.act([this] { boxes->answer_next(MBID_NO); });
        ASSERT_TRUE(exit_program(d));
        if (is_changed()) {
            EXPECT_EQ(new_boxes(d), std::vector<std::string>{close_prompt});
            expect_prompt(d, close_prompt);
        } else {
            EXPECT_TRUE(new_boxes(d).empty());
        }
        // Read after the program has ended its work but still inside the run, while the entries
        // can be asked for.
        EXPECT_EQ(d.get<size_t>([] { return entries().size(); }), 0u) << "the entries are removed at close";
    });
    expect_files();
    // The name at the close is what counts. UnnamedClean had opened a.qvl as well, but lost the
    // name with the refused file, and so stores the default name.
    EXPECT_EQ(profile_items()["LastFile"], is_named() ? path("a.qvl") : std::string(kDefaultName));
}

TEST_P(ChangedStateTest, NewAnsweredYesSavesThenEmpties)
{
    run([this](Driver& d) {
        ASSERT_NO_FATAL_FAILURE(reach(d));
        // Both answers are set before New, because the prompt and the file dialog follow each
        // other within that one command. A named register saves without a dialog and needs no file
        // chosen.
        d.act([this] {
            boxes->answer_next(MBID_YES);
            if (!is_named())
                choose_file(path("saved.qvl"));
        });
        new_register(d);
        EXPECT_EQ(new_boxes(d), std::vector<std::string>{new_prompt});
        expect_prompt(d, new_prompt);
        // The saved name does not stay with the emptied register. A later Save of new entries
        // would otherwise overwrite the file just written.
        EXPECT_EQ(state(d), unnamed(0, {}));
        if (is_named())
            expect_files({{"a.qvl", register_bytes(A_TOGGLED)}});
        else
            expect_files({{"saved.qvl", register_bytes(TYPED)}});
    });
}

TEST_P(ChangedStateTest, NewAnsweredCancelChangesNothing)
{
    run([this](Driver& d) {
        ASSERT_NO_FATAL_FAILURE(reach(d));
        d.act([this] { boxes->answer_next(MBID_CANCEL); });
        new_register(d);
        EXPECT_EQ(new_boxes(d), std::vector<std::string>{new_prompt});
        // The snapshot includes the name, so Cancel must come before the name is dropped as well
        // as before the entries are removed.
        EXPECT_EQ(state(d), before);
        expect_files();
    });
}

TEST_P(ChangedStateTest, NewAnsweredYesWithAFailingSaveKeepsTheEntries)
{
    // The register's file, or the name chosen for it, is made read-only: the
    // save cannot open it.
    put("locked.qvl", register_bytes(B));
    make_read_only("locked.qvl");
    run([this](Driver& d) {
        ASSERT_NO_FATAL_FAILURE(reach(d));
        make_read_only("a.qvl"); // after it was read
        d.act([this] {
            boxes->answer_next(MBID_YES);
            if (!is_named())
                choose_file(path("locked.qvl"));
        });
        // Emptying has to depend on the save having worked. Yes followed by a failed save leaves
        // the entries in memory, and they are then the one place where the changes exist.
        new_register(d);
        EXPECT_EQ(new_boxes(d), (std::vector<std::string>{new_prompt, "Error in opening file"}));
        // A named register has lost its name through the failure, so both states end up alike:
        // unnamed, changed and with their entries.
        EXPECT_EQ(state(d), unnamed(1, before.entries));
        expect_files({{"locked.qvl", register_bytes(B)}});
        // Still protected: a second New asks again.
        d.act([this] { boxes->answer_next(MBID_CANCEL); });
        new_register(d);
        EXPECT_EQ(new_boxes(d), std::vector<std::string>{new_prompt});
        EXPECT_EQ(state(d), unnamed(1, before.entries));
    });
}

TEST_P(ChangedStateTest, CloseAnsweredYesSavesThenEnds)
{
    run([this](Driver& d) {
        ASSERT_NO_FATAL_FAILURE(reach(d));
        d.act([this] {
            boxes->answer_next(MBID_YES);
            if (!is_named())
                choose_file(path("saved.qvl"));
        });
        ASSERT_TRUE(exit_program(d));
        EXPECT_EQ(new_boxes(d), std::vector<std::string>{close_prompt});
        expect_prompt(d, close_prompt);
    });
    if (is_named())
        expect_files({{"a.qvl", register_bytes(A_TOGGLED)}});
    else
        expect_files({{"saved.qvl", register_bytes(TYPED)}});
    // The unnamed register got its name during this very close, so the last file must be stored
    // after the save and not before it.
    EXPECT_EQ(profile_items()["LastFile"], path(is_named() ? "a.qvl" : "saved.qvl"));
}

TEST_P(ChangedStateTest, CloseAnsweredCancelKeepsRunningAndWritesNoSettings)
{
    run([this](Driver& d) {
        ASSERT_NO_FATAL_FAILURE(reach(d));
        // Read after reach and before the close, so that a write made by the stopped close would
        // show as a difference.
        std::string profile_before = profile_text();
        d.act([this] { boxes->answer_next(MBID_CANCEL); });
        exit_stopped(d);
        EXPECT_EQ(new_boxes(d), std::vector<std::string>{close_prompt});
        EXPECT_EQ(state(d), before);
        EXPECT_EQ(profile_text(), profile_before);
        EXPECT_TRUE(profile_items().empty());
        expect_files();
    });
}

TEST_P(ChangedStateTest, CloseAnsweredYesWithAFailingSaveKeepsRunning)
{
    put("locked.qvl", register_bytes(B));
    make_read_only("locked.qvl");
    run([this](Driver& d) {
        ASSERT_NO_FATAL_FAILURE(reach(d));
        make_read_only("a.qvl"); // after it was read
        d.act([this] {
            boxes->answer_next(MBID_YES);
            if (!is_named())
                choose_file(path("locked.qvl"));
        });
        // The failed save has to stop the close just as Cancel does; ending here would lose the
        // changes that the user asked to keep.
        exit_stopped(d);
        EXPECT_EQ(new_boxes(d), (std::vector<std::string>{close_prompt, "Error in opening file"}));
        EXPECT_EQ(state(d), unnamed(1, before.entries));
        EXPECT_TRUE(profile_items().empty()) << "no settings are written while the program goes on";
        expect_files({{"locked.qvl", register_bytes(B)}});
        // The user gives up on the changes.
        d.act([this] { boxes->answer_next(MBID_NO); });
        ASSERT_TRUE(exit_program(d));
        EXPECT_EQ(new_boxes(d), std::vector<std::string>{close_prompt});
    });
    expect_files({{"locked.qvl", register_bytes(B)}});
    // The default name is stored even where the register began as a.qvl, because the failed save
    // took that name away. Answering No without such a failure keeps a.qvl as the last file.
    EXPECT_EQ(profile_items()["LastFile"], kDefaultName);
}
