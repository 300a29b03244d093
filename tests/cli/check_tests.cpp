// qvl check against a table of damaged register files: it names the fault, the
// record and the byte offset, and exits 0 only for a sound file.
#include "tests/cli/cli_fixture.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

using namespace cli_test;

// Feeds qvl check damaged register files and looks in its report for the pieces of text that name
// each fault. damages() builds the table with the fixture's byte makers, and the first test writes
// each row to a scratch file, runs the program on it and then makes sure the file kept its bytes.
// The other tests cover a sound file and paths that hold no readable file. Faults are expected on
// the standard output, read errors on the error output.
struct Damage {
    const char* name;
    std::string bytes;
    std::vector<std::string> expected; // each in the output
};

// The expected offsets follow from the layout: a 16-byte header (12 of signature, 4 of count),
// then 84 bytes a record, made of seven 4-byte numbers, 6 bytes of check number and 50 of
// description. Records 1, 2 and 3 so start at bytes 16, 100 and 184.
std::vector<Damage> damages()
{
    const std::vector<Record> sound = {{0, 1, 3, 15, 26, 12, 7, "101", "Groceries"},
        {1, 0, 3, 16, 26, 1500, 0, " ", "Salary"}, {0, 0, 3, 17, 26, 80, 5, "102", "Fuel"}};
    const std::string good = register_bytes(sound);
    std::vector<Damage> out;
    // Keeps 140 bytes: record 1 whole and 40 bytes of record 2. The count still says 3, which
    // needs 16 + 3 * 84 = 268, and the record cut short is one of the 2 missing.
    out.push_back({"truncated in a record", good.substr(0, 16 + 84 + 40),
        {"header, byte 12", "the entry count is 3", "needs 268 bytes, but the file has 140", "2 records are missing",
            "record 2 is cut short after 40 of its 84 bytes"}});
    std::string signature = good;
    signature[2] = 'q';
    out.push_back({"wrong signature", signature, {"header, byte 0", "\"--quorvell--\"", "this is no register file"}});
    out.push_back({"shorter than the signature", "--Quo", {"header, byte 0", "5 bytes long", "too short"}});
    std::string count = good;
    // The count is stored low byte first, so this one byte turns 3 into 9.
    count[12] = 9;
    out.push_back({"count larger than the file", count, {"the entry count is 9", "6 records are missing"}});
    std::string no_zero = good;
    // Fills the whole description of record 2, which starts at 100 + 28 + 6 = 134, so that no zero
    // byte is left in its 50.
    for (int i = 0; i < 50; ++i)
        no_zero[16 + 84 + 34 + i] = 'x';
    out.push_back({"text without its zero byte", no_zero, {"record 2, byte 134", "the description has no zero byte"}});
    std::vector<Record> month = sound;
    // The month is the third number of a record: 184 + 2 * 4 = 192.
    month[2].month = 13;
    out.push_back({"a month of 13", register_bytes(month), {"record 3, byte 192", "the month is 13, outside 1-12"}});
    std::vector<Record> ranges = sound;
    ranges[0].cents = 100;
    ranges[0].year = 126;
    ranges[1].deposit = 2;
    // Three faults in two records: the check has to go on after the first one it finds.
    out.push_back({"fields out of range", register_bytes(ranges),
        {"record 1, byte 40: the cents is 100", "record 1, byte 32: the year is 126",
            "record 2, byte 100: the deposit flag is 2"}});
    std::string check_no_zero = good;
    for (int i = 0; i < 6; ++i)
        check_no_zero[16 + 28 + i] = '9';
    out.push_back({"check number without its zero byte", check_no_zero,
        {"record 1, byte 44", "the check number has no zero byte"}});
    out.push_back({"bytes after the last record", good + "junk", {"header, byte 268", "4 bytes follow"}});
    return out;
}

TEST(QvlCheck, NamesEachFaultWithItsRecordAndOffset)
{
    test_support::ScratchDir dir;
    for (const Damage& d : damages()) {
        SCOPED_TRACE(d.name);
        test_support::write_bytes(dir.file("damaged.qvl"), d.bytes);
        Outcome run = run_qvl({"check", "damaged.qvl"}, dir.path());
        EXPECT_EQ(run.status, 1);
        for (const std::string& e : d.expected)
            EXPECT_NE(run.out.find(e), std::string::npos) << "missing \"" << e << "\" in:\n" << run.out;
        EXPECT_EQ(test_support::read_bytes(dir.file("damaged.qvl")), d.bytes);
    }
}

TEST(QvlCheck, ASoundFileExitsZeroAndIsNotWritten)
{
    test_support::ScratchDir dir;
    const std::string bytes = register_bytes(sample_register());
    test_support::write_bytes(dir.file("a.qvl"), bytes);
    chmod(dir.file("a.qvl").c_str(), 0444); // check never needs to write
    Outcome run = run_qvl({"check", "a.qvl"}, dir.path());
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_EQ(run.out, "a.qvl: sound, 8 entries\n");
    EXPECT_EQ(test_support::read_bytes(dir.file("a.qvl")), bytes);
}

TEST(QvlCheck, AFileThatCannotBeReadIsAnError)
{
    test_support::ScratchDir dir;
    Outcome missing = run_qvl({"check", "none.qvl"}, dir.path());
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.err.find("none.qvl: No such file or directory"), std::string::npos) << missing.err;
    Outcome directory = run_qvl({"check", "."}, dir.path());
    EXPECT_EQ(directory.status, 1);
    EXPECT_NE(directory.err.find("not a plain file"), std::string::npos) << directory.err;
}

} // namespace
