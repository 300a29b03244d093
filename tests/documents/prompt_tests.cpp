// The unsaved-changes prompts of New and of closing answered Yes when the save
// does not reach the disk: a cancelled Save as, a file that cannot be opened, a
// failing write or close. The entries and their changes stay and the program
// goes on; the old file is left as it was.
#include "tests/documents/document_fixture.h"

#include "files/document.h"
#include "platform/testing/dos_faults.h"

#include <filesystem>

using namespace documents;
using harness::Driver;
using pm::testing::DosCall;

namespace {

// New and closing ask in almost the same words: New ends its first line with a full stop, closing
// with a comma. The tests compare the whole text, so the punctuation also shows which of the two
// flows asked.
const char* const new_prompt = "The current file is not saved.\nSave?";
const char* const close_prompt = "The current file is not saved,\nSave?";

enum class Flow { New, Close };

// Shared by tests that run one body for both flows. An answer is queued first, the flow is
// started, and then the boxes shown, the entries and the files on disk are compared.
class PromptTest : public DocumentTest {
protected:
    // Answers the flow's prompt with Yes; returns whether the program still runs.
    bool yes(Driver& d, Flow flow)
    {
        // The answer has to be queued before the flow starts, because the prompt comes up while
        // the flow is running.
        d.act([this] { boxes->answer_next(MBID_YES); });
        if (flow == Flow::New)
            new_register(d);
        else
            exit_stopped(d);
        return !d.quit_seen();
    }
    static const char* prompt(Flow flow) { return flow == Flow::New ? new_prompt : close_prompt; }
};

// One way for a save to fail: the DOS call that is made to fail, the message that must follow the
// prompt, and whether the register still has its file name afterwards.
struct SaveFault {
    const char* name;
    DosCall call;
    const char* message;
    bool keeps_name; // a file that could not be opened loses its name
};

const SaveFault save_faults[] = {
    {"open", DosCall::Open, "Error in opening file", false},
    {"write", DosCall::Write, "Error in write operation", true},
    {"close", DosCall::Close, "Error closing file", true},
};

} // namespace

// Runs six combinations, two flows by three faults. In each, Yes must show the prompt and then the
// fault's message, leave the toggled entries marked as changed, and leave the file on disk with
// its old bytes.
TEST_F(PromptTest, YesWithAFailingSaveKeepsTheEntriesTheChangesAndTheOldFile)
{
    for (Flow flow : {Flow::New, Flow::Close}) {
        for (const SaveFault& fault : save_faults) {
            SCOPED_TRACE(std::string(flow == Flow::New ? "New, " : "close, ") + fault.name);
            put("a.qvl", register_bytes(A));
            run([&, this](Driver& d) {
                // googletest keeps scoped traces per thread, so the body sets its own; a failure
                // inside it is then labelled whichever thread runs it.
                SCOPED_TRACE(std::string(flow == Flow::New ? "New, " : "close, ") + fault.name);
                open(d, path("a.qvl"));
                toggle_first(d);
                // Takes the boxes shown so far, so that the next call returns only those of the
                // flow under test.
                new_boxes(d);
                // Armed only after the file is open and changed, so the fault meets the save and
                // not the earlier Open. The error code is the same for all three calls, so the
                // different messages come from which call failed.
                d.act([&] { pm::testing::fail_dos_call(fault.call, 1, ERROR_WRITE_FAULT); });
                EXPECT_TRUE(yes(d, flow));
                EXPECT_EQ(new_boxes(d), (std::vector<std::string>{prompt(flow), fault.message}));
                EXPECT_EQ(state(d),
                    fault.keeps_name ? named(path("a.qvl"), 1, entries_of(A_TOGGLED))
                                     : unnamed(1, entries_of(A_TOGGLED)));
                // The next try asks again.
                d.act([this] { boxes->answer_next(MBID_CANCEL); });
                if (flow == Flow::New)
                    new_register(d);
                else
                    exit_stopped(d);
                EXPECT_EQ(new_boxes(d), std::vector<std::string>{prompt(flow)});
                // Cleared before the body ends, so that no fault carries over into the next
                // combination.
                d.act([] { pm::testing::reset_dos_faults(); });
            });
            EXPECT_EQ(contents("a.qvl"), register_bytes(A));
            // The listing is compared whole, so a partly written file under another name would
            // fail here.
            EXPECT_EQ(files(), std::vector<std::string>{"a.qvl"}) << "no file is left behind";
            EXPECT_TRUE(profile_items().empty()) << "no settings are written while the program goes on";
        }
    }
}

// Covers a register that has no file yet, where Yes leads to Save as. Cancelling that dialog must
// stop the flow with nothing changed; a second Yes with a name chosen must save and let the flow
// finish.
TEST_F(PromptTest, YesWithACancelledSaveAsKeepsTheTypedEntries)
{
    for (Flow flow : {Flow::New, Flow::Close}) {
        SCOPED_TRACE(flow == Flow::New ? "New" : "close");
        run([&, this](Driver& d) {
            SCOPED_TRACE(flow == Flow::New ? "New" : "close");
            typed_entries(d);
            new_boxes(d);
            size_t dialogs_before = file_dialogs.size();
            DocState before = state(d);
            // The empty last argument is the name expected when no file has been opened since the
            // start; after New the two-argument form is used.
            ASSERT_EQ(before, unnamed(1, entries_of(TYPED), ""));
            d.act([this] { cancel_file_dialog(); });
            EXPECT_TRUE(yes(d, flow));
            EXPECT_EQ(new_boxes(d), std::vector<std::string>{prompt(flow)});
            // Exactly one more dialog shows that Yes did reach Save as and that the cancel was not
            // followed by another try.
            EXPECT_EQ(file_dialogs.size(), dialogs_before + 1);
            EXPECT_EQ(state(d), before);
            // Saved after all: then the flow goes on.
            d.act([this] {
                // Both answers are queued together because one command uses them in turn: Yes to
                // the prompt, then the name for the dialog that follows.
                boxes->answer_next(MBID_YES);
                choose_file(path("typed.qvl"));
            });
            if (flow == Flow::New) {
                new_register(d);
                EXPECT_EQ(state(d), unnamed(0, {}));
            } else {
                ASSERT_TRUE(exit_program(d));
            }
        });
        EXPECT_EQ(contents("typed.qvl"), register_bytes(TYPED));
        EXPECT_EQ(files(), std::vector<std::string>{"typed.qvl"});
        // Removed so that the close round starts with an empty directory and its own save has to
        // create the file.
        std::filesystem::remove(path("typed.qvl"));
    }
}

TEST_F(PromptTest, YesOnAnEmptiedRegisterShowsTheRefusalAndGoesOn)
{
    // Every entry deleted: Save refuses, and there is nothing left to lose.
    for (Flow flow : {Flow::New, Flow::Close}) {
        SCOPED_TRACE(flow == Flow::New ? "New" : "close");
        put("a.qvl", register_bytes(A));
        run([&, this](Driver& d) {
            SCOPED_TRACE(flow == Flow::New ? "New" : "close");
            open(d, path("a.qvl"));
            // Each deletion moves the next entry to the front, so taking entry 0 as many times as
            // A has entries empties the list.
            for (size_t i = 0; i < A.size(); ++i) {
                d.act([] {
                    select(entries()[0]);
                    press(VK_DELETE);
                });
                d.settle();
            }
            // The register is empty but still has its name and counts as changed; without the
            // change there would be no prompt to answer.
            ASSERT_EQ(state(d), named(path("a.qvl"), 1, {}));
            new_boxes(d);
            d.act([this] { boxes->answer_next(MBID_YES); });
            if (flow == Flow::New) {
                new_register(d);
                EXPECT_EQ(state(d), unnamed(0, {}));
            } else {
                EXPECT_TRUE(exit_program(d));
            }
            // The order matters: the prompt, then Save's refusal. Unlike a failed write, this
            // refusal does not stop the flow.
            EXPECT_EQ(new_boxes(d),
                (std::vector<std::string>{prompt(flow),
                    "Why do you want to save an empty\nfile?  Please add some "
                    "records first."}));
        });
        EXPECT_EQ(contents("a.qvl"), register_bytes(A));
        if (flow == Flow::Close) {
            EXPECT_EQ(profile_items()["LastFile"], path("a.qvl"));
        }
    }
}

TEST_F(PromptTest, TheFramesOwnCloseAsksLikeExit)
{
    run([this](Driver& d) {
        typed_entries(d);
        new_boxes(d);
        d.act([this] {
            boxes->answer_next(MBID_CANCEL);
            // Posted, not sent, so the prompt comes up later from the program's loop; the answer
            // is queued first and the checks wait for the loop.
            WinPostMsg(frame, WM_SYSCOMMAND, MPFROMSHORT(SC_CLOSE), MPFROM2SHORT(CMDSRC_MENU, FALSE));
        });
        d.settle();
        EXPECT_EQ(new_boxes(d), std::vector<std::string>{close_prompt});
        EXPECT_FALSE(d.quit_seen());
        EXPECT_EQ(state(d), unnamed(1, entries_of(TYPED), ""));
        d.act([this] {
            boxes->answer_next(MBID_NO);
            WinPostMsg(frame, WM_SYSCOMMAND, MPFROMSHORT(SC_CLOSE), MPFROM2SHORT(CMDSRC_MENU, FALSE));
        });
        EXPECT_TRUE(d.wait([&d] { return d.quit_seen(); }, "the loop to end"));
        EXPECT_EQ(new_boxes(d), std::vector<std::string>{close_prompt});
    });
    EXPECT_TRUE(files().empty()) << "No writes no register";
    // With no file open, the default name is stored as the last file, not an empty string.
    EXPECT_EQ(profile_items()["LastFile"], kDefaultName);
}

TEST_F(PromptTest, AnAnswerOtherThanYesOrNoCountsAsCancel)
{
    run([this](Driver& d) {
        typed_entries(d);
        new_boxes(d);
        // MBID_ERROR is what WinMessageBox returns when it fails, so a prompt that could not be
        // shown must not cost the user the entries.
        for (ULONG answer : {static_cast<ULONG>(MBID_ERROR), static_cast<ULONG>(MBID_OK)}) {
            d.act([&, this] { boxes->answer_next(answer); });
            new_register(d);
            d.act([&, this] { boxes->answer_next(answer); });
            exit_stopped(d);
        }
        // Four prompts, two for each answer: had either answer discarded or saved the entries, the
        // later flows would have had nothing to ask about.
        EXPECT_EQ(new_boxes(d), (std::vector<std::string>{new_prompt, close_prompt, new_prompt, close_prompt}));
        EXPECT_EQ(state(d), unnamed(1, entries_of(TYPED), ""));
    });
    EXPECT_TRUE(files().empty());
}
