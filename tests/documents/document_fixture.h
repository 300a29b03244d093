// The whole program with real register files in its scratch directory: the
// bytes a register file must hold, the document state as the user's actions
// leave it, and the user's steps of the file commands.
#pragma once

#include "tests/harness/program_fixture.h"

#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace documents {

// One record of a register file as its fields stand.
struct Record {
    ULONG deposit = 0;
    ULONG cleared = 0;
    ULONG month = 1;
    ULONG day = 1;
    ULONG year = 26;
    ULONG dollars = 0;
    ULONG cents = 0;
    std::string check;       // up to 5 bytes
    std::string description; // up to 49 bytes
};

// The file a register of these records is: "--Quorvell--", the count, then the
// records of 84 bytes, made here field by field.
std::string register_bytes(const std::vector<Record>& records);

// Registers the tests use. a.qvl holds A; A with its first entry toggled to
// cleared is A_TOGGLED; B is another register; TYPED is what the test types
// into the add dialog (typed_entries).
extern const std::vector<Record> A;
extern const std::vector<Record> A_TOGGLED;
extern const std::vector<Record> B;
extern const std::vector<Record> TYPED;

// What the user's register is: its naming, its changes and its entries (each
// description, with " *" when cleared), in display order.
struct DocState {
    ULONG newfile = 1;
    ULONG notsaved = 0;
    std::string file_name;
    std::vector<std::string> entries;
    bool operator==(const DocState&) const = default;
};
void PrintTo(const DocState& state, std::ostream* out);
std::vector<std::string> entries_of(const std::vector<Record>& records);

inline const char* const kDefaultName = "c:\\noname.qvl";

class DocumentTest : public program::ProgramTest {
protected:
    // Files in the scratch directory, by bare name.
    void put(const std::string& name, const std::string& bytes) const;
    std::string contents(const std::string& name) const;
    bool exists(const std::string& name) const;
    void make_read_only(const std::string& name) const;
    // Every name in the scratch directory but the profile, sorted: a save leaves
    // no stray file behind.
    std::vector<std::string> files() const;

    // The document state, read on the program's thread.
    DocState state(harness::Driver& d) const;
    // An unnamed register's FileName is the default name, or at start the empty
    // FileN.
    static DocState unnamed(ULONG notsaved, std::vector<std::string> entries, std::string file_name = kDefaultName);
    DocState named(const std::string& name, ULONG notsaved, std::vector<std::string> entries) const;

    // The user's steps; each returns once the program has settled.
    void open(harness::Driver& d, const std::string& name);
    void open_cancelled(harness::Driver& d);
    void save(harness::Driver& d); // Ctrl+S
    void save_as(harness::Driver& d, const std::string& name);
    void save_as_cancelled(harness::Driver& d);
    void new_register(harness::Driver& d);  // File New; queue the prompt's answer first
    void toggle_first(harness::Driver& d);  // End on the first entry
    void typed_entries(harness::Driver& d); // TYPED through the add dialog
    // Exit; true once the message loop has ended.
    bool exit_program(harness::Driver& d);
    // Exit when the close is expected to stop: the loop still runs.
    void exit_stopped(harness::Driver& d);

    // The message boxes since the last call (texts), and their whole records.
    std::vector<std::string> new_boxes(harness::Driver& d);

    // The items of the application "Quorvell" in the profile of the directory,
    // read from its text as a person reads it: key -> the text after '='.
    std::map<std::string, std::string> profile_items(const std::string& dir = "") const;
    std::string profile_text(const std::string& dir = "") const;

private:
    size_t boxes_seen_ = 0;
};

// The frame's position and size as WinQueryWindowPos gives them.
struct FramePos {
    LONG x, y, cx, cy;
    bool operator==(const FramePos&) const = default;
};
void PrintTo(const FramePos& pos, std::ostream* out);
FramePos frame_pos(HWND frame);
LONG split_bar();
// The 32-bit little-endian values of a data item as the profile's text shows
// it ("hex:d4000000 1b010000"); empty when the text is not of that form.
std::vector<LONG> longs_of(const std::string& item_text);

} // namespace documents
