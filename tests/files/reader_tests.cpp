// Open2: register files read from small byte fixtures, and every way a file can
// be wrong or fail to be read.
#include "files/register_format.h"
#include "register/packed_texts.h"
#include "tests/files/register_file_fixture.h"
#include "tests/support/lock_holder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <ostream>

namespace {

using namespace files_test;
using pm::testing::DosCall;
using test_support::read_bytes;
using test_support::write_bytes;

const std::string kMark = "\xfb";

class Reader : public RegisterFileTest {
protected:
    // An entry already on screen, to see whether a failed read keeps it.
    void add_old_entry() { add(true, 3, 4, 95, "old entry", 7, 0); }
    std::vector<std::string> texts() const { return boxes.texts(); }
    static std::string partly_read(ULONG entries)
    {
        return "Only " + std::to_string(entries) + " entries could be read.\nSave will ask for a file name.";
    }
};

TEST_F(Reader, ReadsEveryFieldInFileOrderAndRebuildsTheBalances)
{
    add_old_entry();
    std::string path = dir.file("home.qvl");
    write_bytes(path,
        file_of({{1, 0, 12, 31, 93, 100, 0, " ", "Pay check"}, {0, 1, 1, 2, 94, 12, 7, "12345", "Grocer"},
            {0, 0, 1, 3, 94, 1000, 50, "", ""}}));
    open_named(path);
    EXPECT_TRUE(texts().empty());
    std::vector<Entry> got = entries();
    std::vector<Entry> expected = {
        {1, 0, 12, 31, 93, 100, 0, " ", "Pay check", " ", "$100.00", "$100.00", " "},
        {0, 1, 1, 2, 94, 12, 7, "12345", "Grocer", "$12.07", " ", "$87.93", kMark},
        {0, 0, 1, 3, 94, 1000, 50, "", "", "$1,000.50", " ", "-$912.57", " "},
    };
    EXPECT_EQ(got, expected);
    EXPECT_EQ(Blnce, -912);
    EXPECT_EQ(Blnce_cents, -57);
    // A successful read leaves the state its caller set.
    EXPECT_EQ(newfile, 0u);
    EXPECT_EQ(notsaved, 0u);
    EXPECT_EQ(FileName, FileN);
}

TEST_F(Reader, FlagsOfAnyNonzeroValueReadAsACleardDeposit)
{
    std::string path = dir.file("flags.qvl");
    write_bytes(path, file_of({{2, 2, 5, 6, 97, 3, 4, " ", "two"}}));
    open_named(path);
    ASSERT_EQ(entry_count(), 1u);
    Entry e = entries()[0];
    EXPECT_EQ(e.deposit, 2u);
    EXPECT_EQ(e.cleared, 2u);
    EXPECT_EQ(e.mark, kMark);
    EXPECT_EQ(e.deposit_text, "$3.04");
    EXPECT_EQ(e.check, " ");
}

struct TextCase {
    const char* name;
    std::string check_field;
    std::string description_field;
    std::string check;
    std::string description;
    friend std::ostream& operator<<(std::ostream& os, const TextCase& c) { return os << c.name; }
};

class ReaderTexts : public Reader, public ::testing::WithParamInterface<TextCase> { };

TEST_P(ReaderTexts, EndAtTheFirstZeroAndNeverPassTheLastByte)
{
    const TextCase& c = GetParam();
    std::string path = dir.file("texts.qvl");
    write_bytes(path, file_of({{0, 0, 1, 1, 94, 1, 0, c.check_field, c.description_field}}));
    open_named(path);
    ASSERT_EQ(entry_count(), 1u);
    EXPECT_EQ(entries()[0].check, c.check);
    EXPECT_EQ(entries()[0].description, c.description);
    EXPECT_TRUE(texts().empty());
}

INSTANTIATE_TEST_SUITE_P(Table, ReaderTexts,
    ::testing::Values(TextCase{"FiveAndFortyNine", "12345", std::string(49, 'd'), "12345", std::string(49, 'd')},
        TextCase{"LastByteNonzero", "123456", std::string(50, 'x'), "12345", std::string(49, 'x')},
        TextCase{"GarbageAfterTheTerminator", std::string("12\0zz\x01", 6),
            std::string("ab\0junk", 7) + std::string(43, '\x7f'), "12", "ab"},
        TextCase{"Empty", "", "", "", ""},
        TextCase{"HighBytesAsTheyAre", "\x9b\xfb", "caf\x82", "\x9b\xfb", "caf\x82"}),
    [](const auto& info) { return std::string(info.param.name); });

struct SignatureCase {
    const char* name;
    std::string bytes;
    friend std::ostream& operator<<(std::ostream& os, const SignatureCase& c) { return os << c.name; }
};

class ReaderSignature : public Reader, public ::testing::WithParamInterface<SignatureCase> { };

TEST_P(ReaderSignature, WrongOrShortIsRefusedAndKeepsTheEntries)
{
    add_old_entry();
    std::string path = dir.file("bad.qvl");
    write_bytes(path, GetParam().bytes);
    open_named(path);
    EXPECT_EQ(texts(), std::vector<std::string>{"I can't understand this file"});
    EXPECT_EQ(boxes.last().caption, "Message:");
    ASSERT_EQ(entry_count(), 1u);
    EXPECT_EQ(entries()[0].description, "old entry");
    EXPECT_TRUE(file_name_is_default());
    EXPECT_EQ(newfile, 1u);
    EXPECT_EQ(notsaved, 0u);
    EXPECT_EQ(read_bytes(path), GetParam().bytes);
}

std::string with_byte(std::string s, std::size_t at, char c)
{
    s[at] = c;
    return s;
}

INSTANTIATE_TEST_SUITE_P(Table, ReaderSignature,
    ::testing::Values(SignatureCase{"Empty", ""}, SignatureCase{"FiveBytes", "--Quo"},
        SignatureCase{"ElevenBytes", "--Quorvell-"}, SignatureCase{"LowerCase", "--quorvell--" + le(0)},
        SignatureCase{"FirstByte", with_byte(header(1), 0, '+') + record({})},
        SignatureCase{"LastByte", with_byte(header(1), 11, '_') + record({})}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Reader, SignatureWithoutACountIsAReadErrorAndKeepsTheEntries)
{
    add_old_entry();
    std::string path = dir.file("twelve.qvl");
    write_bytes(path, "--Quorvell--\x02\x00");
    open_named(path);
    EXPECT_EQ(texts(), std::vector<std::string>{"Error while reading file"});
    ASSERT_EQ(entry_count(), 1u);
    EXPECT_EQ(entries()[0].description, "old entry");
    EXPECT_TRUE(file_name_is_default());
    EXPECT_EQ(newfile, 1u);
}

TEST_F(Reader, CountOfZeroEmptiesTheRegister)
{
    add_old_entry();
    std::string path = dir.file("zero.qvl");
    write_bytes(path, header(0));
    open_named(path);
    EXPECT_TRUE(texts().empty());
    EXPECT_EQ(entry_count(), 0u);
    EXPECT_EQ(newfile, 0u);
}

struct ShortCase {
    const char* name;
    std::string bytes;
    ULONG entries_kept;
    friend std::ostream& operator<<(std::ostream& os, const ShortCase& c) { return os << c.name; }
};

class ReaderShortFile : public Reader, public ::testing::WithParamInterface<ShortCase> { };

TEST_P(ReaderShortFile, KeepsTheWholeRecordsAndSaysSoOnce)
{
    add_old_entry();
    std::string path = dir.file("short.qvl");
    write_bytes(path, GetParam().bytes);
    open_named(path);
    EXPECT_EQ(texts(), (std::vector<std::string>{"Error while reading file", partly_read(GetParam().entries_kept)}));
    ASSERT_EQ(entry_count(), GetParam().entries_kept);
    for (ULONG i = 0; i < GetParam().entries_kept; ++i)
        EXPECT_EQ(entries()[i].description, std::string("r").append(std::to_string(i)));
    // Not the file's register: a Save must not put the part in the whole's place.
    EXPECT_TRUE(file_name_is_default());
    EXPECT_EQ(newfile, 1u);
    EXPECT_EQ(notsaved, 0u);
}

Record numbered(ULONG i)
{
    return {i % 2, 0, 1, i + 1, 94, i, 0, "", std::string("r").append(std::to_string(i))};
}

INSTANTIATE_TEST_SUITE_P(Table, ReaderShortFile,
    ::testing::Values(ShortCase{"CountLargerThanTheFile", header(1000) + record(numbered(0)) + record(numbered(1)), 2},
        ShortCase{"LargestCount", header(0xffffffff) + record(numbered(0)), 1},
        ShortCase{"CountButNoRecord", header(1), 0},
        ShortCase{"HalfARecord", header(2) + record(numbered(0)) + record(numbered(1)).substr(0, 42), 1},
        ShortCase{"CutInTheDescription", header(1) + record(numbered(0)).substr(0, 83), 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Reader, BytesAfterTheLastCountedRecordAreIgnored)
{
    std::string path = dir.file("extra.qvl");
    write_bytes(path, header(1) + record(numbered(0)) + record(numbered(1)) + "trailing junk");
    open_named(path);
    EXPECT_TRUE(texts().empty());
    ASSERT_EQ(entry_count(), 1u);
    EXPECT_EQ(entries()[0].description, "r0");
}

TEST_F(Reader, DefaultNameReadsNothingEvenWhenThatFileExists)
{
    add_old_entry();
    std::string good = file_of({numbered(0), numbered(1)});
    char* old = getcwd(nullptr, 0);
    ASSERT_EQ(chdir(dir.path().c_str()), 0);
    // On this system the default name is an ordinary name in the current directory.
    write_bytes("c:\\noname.qvl", good);
    write_bytes("C:\\NONAME.QVL", good);
    notsaved = 1;
    open_named("c:\\noname.qvl");
    EXPECT_TRUE(texts().empty());
    EXPECT_EQ(entry_count(), 1u);
    EXPECT_EQ(newfile, 1u);
    EXPECT_EQ(notsaved, 0u);
    // The same name in capitals is just another name.
    open_named("C:\\NONAME.QVL");
    EXPECT_EQ(entry_count(), 2u);
    EXPECT_EQ(newfile, 0u);
    ASSERT_EQ(chdir(old), 0);
    free(old);
}

struct OpenFailureCase {
    const char* name;
    enum { Missing, ReadOnly, Directory, Pipe, Injected } kind;
    friend std::ostream& operator<<(std::ostream& os, const OpenFailureCase& c) { return os << c.name; }
};

class ReaderOpenFailure : public Reader, public ::testing::WithParamInterface<OpenFailureCase> { };

TEST_P(ReaderOpenFailure, SaysErrorInOpeningAndKeepsTheEntries)
{
    add_old_entry();
    std::string path = dir.file("r.qvl");
    std::string bytes = file_of({numbered(0)});
    switch (GetParam().kind) {
    case OpenFailureCase::Missing:
        break;
    case OpenFailureCase::ReadOnly:
        write_bytes(path, bytes);
        ASSERT_EQ(chmod(path.c_str(), 0444), 0);
        break;
    case OpenFailureCase::Directory:
        ASSERT_EQ(mkdir(path.c_str(), 0700), 0);
        break;
    case OpenFailureCase::Pipe: // reading it would wait forever
        ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
        break;
    case OpenFailureCase::Injected:
        write_bytes(path, bytes);
        pm::testing::fail_dos_call(DosCall::Open, 1, ERROR_ACCESS_DENIED);
        break;
    }
    open_named(path);
    EXPECT_EQ(texts(), std::vector<std::string>{"Error in opening file"});
    ASSERT_EQ(entry_count(), 1u);
    EXPECT_EQ(entries()[0].description, "old entry");
    EXPECT_TRUE(file_name_is_default());
    EXPECT_EQ(newfile, 1u);
    EXPECT_EQ(notsaved, 0u);
}

INSTANTIATE_TEST_SUITE_P(Table, ReaderOpenFailure,
    ::testing::Values(OpenFailureCase{"Missing", OpenFailureCase::Missing},
        OpenFailureCase{"ReadOnly", OpenFailureCase::ReadOnly},
        OpenFailureCase{"Directory", OpenFailureCase::Directory}, OpenFailureCase{"Pipe", OpenFailureCase::Pipe},
        OpenFailureCase{"Injected", OpenFailureCase::Injected}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Reader, FileHeldByAnotherProcessCannotBeOpened)
{
    std::string path = dir.file("held.qvl");
    write_bytes(path, file_of({numbered(0)}));
    {
        test_support::LockHolder other(path);
        ASSERT_TRUE(other.held());
        open_named(path);
        EXPECT_EQ(texts(), std::vector<std::string>{"Error in opening file\nIt is in use by " + other.holder() + "."});
        EXPECT_EQ(entry_count(), 0u);
    }
    boxes.clear();
    open_named(path);
    EXPECT_TRUE(texts().empty());
    EXPECT_EQ(entry_count(), 1u);
}

// Every read of a file of two blocks of records and two more, failing in turn:
// the first two are the header, then one per block.
class ReaderReadFailure : public Reader, public ::testing::WithParamInterface<ULONG> { };

TEST_P(ReaderReadFailure, StopsAtTheFailedReadAndKeepsTheWholeRecords)
{
    const ULONG nth = GetParam();
    add_old_entry();
    std::string path = dir.file("io.qvl");
    std::vector<Record> records;
    for (ULONG i = 0; i < 2 * register_file::kReadBlockRecords + 2; ++i)
        records.push_back(numbered(i));
    write_bytes(path, file_of(records));
    pm::testing::fail_dos_call(DosCall::Read, nth, ERROR_READ_FAULT);
    open_named(path);
    if (nth == 1) {
        EXPECT_EQ(texts(), (std::vector<std::string>{"Error while reading file", "I can't understand this file"}));
        EXPECT_EQ(entries().at(0).description, "old entry");
        EXPECT_TRUE(file_name_is_default());
        return;
    }
    if (nth == 2) {
        EXPECT_EQ(texts(), std::vector<std::string>{"Error while reading file"});
        EXPECT_EQ(entries().at(0).description, "old entry");
        EXPECT_TRUE(file_name_is_default());
        return;
    }
    const ULONG whole = (nth - 3) * register_file::kReadBlockRecords;
    EXPECT_EQ(texts(), (std::vector<std::string>{"Error while reading file", partly_read(whole)}));
    ASSERT_EQ(entry_count(), whole);
    for (ULONG i = 0; i < whole; ++i)
        EXPECT_EQ(entries()[i].description, std::string("r").append(std::to_string(i)));
    EXPECT_TRUE(file_name_is_default());
    EXPECT_EQ(newfile, 1u);
}

INSTANTIATE_TEST_SUITE_P(EveryRead, ReaderReadFailure, ::testing::Range<ULONG>(1, 6));

// A file out of date order is read a second time from its first record out of
// order: a read of the second reading that fails or comes short keeps, in file
// order, the records before the place it stopped, and says so once.
class ReaderSecondReadingFailure : public Reader, public ::testing::WithParamInterface<bool> { };

TEST_P(ReaderSecondReadingFailure, KeepsTheRecordsBeforeIt)
{
    std::string path = dir.file("random.qvl");
    std::vector<Record> records;
    const ULONG n = 2 * register_file::kReadBlockRecords + 2;
    for (ULONG i = 0; i < n; ++i)
        records.push_back({i % 3 == 0, 0, 1 + (i * 7) % 12, 1 + (i * 13) % 28, 94, i, 0, "",
            std::string("r").append(std::to_string(i))});
    write_bytes(path, file_of(records));
    // Records 0 and 1 are in date order, 2 is not. Reads: signature, count,
    // three blocks, then the second reading from record 2: its second block
    // fails, or brings 100 bytes (one whole record).
    const ULONG from = 2;
    if (GetParam())
        pm::testing::fail_dos_call(DosCall::Read, 7, ERROR_READ_FAULT);
    else
        pm::testing::shorten_dos_call(DosCall::Read, 7, 100);
    open_named(path);
    const ULONG kept = from + register_file::kReadBlockRecords + (GetParam() ? 0 : 1);
    EXPECT_EQ(texts(), (std::vector<std::string>{"Error while reading file", partly_read(kept)}));
    ASSERT_EQ(entry_count(), kept);
    for (ULONG i = 0; i < kept; ++i)
        ASSERT_EQ(entries()[i].description, std::string("r").append(std::to_string(i)));
    EXPECT_TRUE(file_name_is_default());
}

INSTANTIATE_TEST_SUITE_P(FailedOrShort, ReaderSecondReadingFailure, ::testing::Bool());

TEST_F(Reader, FailedCloseIsShownAndTheEntriesStay)
{
    std::string path = dir.file("close.qvl");
    write_bytes(path, file_of({numbered(0), numbered(1)}));
    pm::testing::fail_dos_call(DosCall::Close, 1, ERROR_WRITE_FAULT);
    open_named(path);
    EXPECT_EQ(texts(), std::vector<std::string>{"Error closing file"});
    EXPECT_EQ(entry_count(), 2u);
}

TEST_F(Reader, CreationNumbersGoOnAcrossReads)
{
    std::string path = dir.file("index.qvl");
    write_bytes(path, file_of({numbered(0), numbered(1)}));
    open_named(path);
    LONG first = FirstEntry()->index;
    open_named(path);
    EXPECT_GT(FirstEntry()->index, first + 1);
}

// A file in no date order: the view holds the entries in file order, with the
// creation numbers and the balances carried in file order, as record after
// record appended would give; but they lie in memory in date order, so after
// the refresh the walk of the register goes through memory one way.
TEST_F(Reader, EntriesOfAFileInNoDateOrderLieInMemoryInDateOrder)
{
    std::string path = dir.file("shuffled.qvl");
    write_bytes(path,
        file_of({{0, 0, 1, 1, 95, 1, 0, "0", "first, in order"}, {0, 0, 3, 1, 95, 10, 0, "1", "march"},
            {1, 1, 1, 5, 95, 100, 0, " ", "january pay"}, {0, 1, 3, 1, 95, 2, 50, "2", "march again"},
            {0, 0, 1, 5, 5, 1, 1, "3", "year five"}, {0, 0, 1, 5, 95, 7, 0, "4", "january bill"}}));
    const ULONG first_index = globalIndex;
    open_named(path);
    EXPECT_TRUE(texts().empty());
    std::vector<std::string> order;
    std::vector<LONG> numbers;
    for (PCNRITEM p = FirstEntry(); p; p = NextEntry(p)) {
        order.push_back(p->Description);
        numbers.push_back(p->index - static_cast<LONG>(first_index));
    }
    EXPECT_EQ(order,
        (std::vector<std::string>{
            "first, in order", "march", "january pay", "march again", "year five", "january bill"}));
    EXPECT_EQ(numbers, (std::vector<LONG>{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(globalIndex, first_index + 6);
    std::vector<std::string> carried;
    for (const Entry& e : entries())
        carried.push_back(e.balance);
    EXPECT_EQ(carried, (std::vector<std::string>{"-$1.00", "-$11.00", "$89.00", "$86.50", "$85.49", "$78.49"}));
    EXPECT_EQ(Blnce, 78);
    EXPECT_EQ(Blnce_cents, 49);

    RefreshContainer();
    order.clear();
    std::vector<PCNRITEM> walk;
    for (PCNRITEM p = FirstEntry(); p; p = NextEntry(p)) {
        order.push_back(p->Description);
        walk.push_back(p);
    }
    EXPECT_EQ(order,
        (std::vector<std::string>{
            "year five", "first, in order", "january pay", "january bill", "march", "march again"}));
    // The first two came in date order and were made at once; the others, from
    // the first one out of order on, lie in memory in date order behind them.
    EXPECT_LT(walk[1], walk[4]);
    EXPECT_LT(walk[4], walk[0]);
    EXPECT_LT(walk[0], walk[2]);
    EXPECT_LT(walk[2], walk[3]);
    EXPECT_LT(walk[3], walk[5]);
    EXPECT_EQ(entries().back().balance, "$78.49");
}

// Records out of order that find no memory together: with no text room for
// them all, each is made by itself as it comes back; one that finds no memory
// then is reported, and the balances after it are carried without it, as when
// every record is appended in turn.
TEST_F(Reader, ARecordOutOfOrderWithoutMemoryCountsInNoBalance)
{
    std::string path = dir.file("lost.qvl");
    write_bytes(path,
        file_of({{0, 0, 5, 1, 95, 1, 0, "1", "may"}, {1, 0, 1, 1, 95, 100, 0, " ", "january"},
            {0, 0, 2, 1, 95, 10, 0, "2", "february"}, {0, 0, 3, 1, 95, 20, 0, "3", "march"}}));
    // Made at once: may (record 1, text room 1). The room for the others (2)
    // fails; then january, february (no memory), march, one by one.
    packed_texts::FailTake(2);
    pm::testing::fail_record_allocation(3);
    open_named(path);
    EXPECT_EQ(texts(), std::vector<std::string>{"Could not allocate record"});
    std::vector<std::string> shown;
    for (const Entry& e : entries())
        shown.push_back(e.description + " " + e.balance);
    EXPECT_EQ(shown, (std::vector<std::string>{"may -$1.00", "january $99.00", "march $79.00"}));
    EXPECT_EQ(Blnce, 79);
    EXPECT_EQ(Blnce_cents, 0);
    RefreshContainer();
    EXPECT_EQ(entries().back().description, "may");
    EXPECT_EQ(entries().back().balance, "$79.00");
}

// A day whose records find no memory together has them made one by one: no
// record is lost, and the register is the same.
TEST_F(Reader, ADayWithoutMemoryForAllItsRecordsLosesNone)
{
    std::string path = dir.file("day.qvl");
    write_bytes(path,
        file_of({{0, 0, 5, 1, 95, 1, 0, "1", "may"}, {1, 0, 1, 1, 95, 100, 0, " ", "january"},
            {0, 0, 2, 1, 95, 10, 0, "2", "february"}, {0, 0, 2, 1, 95, 20, 0, "3", "february too"}}));
    pm::testing::fail_record_allocation(3); // may, january's day, february's day
    open_named(path);
    EXPECT_TRUE(texts().empty());
    std::vector<std::string> shown;
    for (const Entry& e : entries())
        shown.push_back(e.description + " " + e.balance);
    EXPECT_EQ(
        shown, (std::vector<std::string>{"may -$1.00", "january $99.00", "february $89.00", "february too $69.00"}));
    RefreshContainer();
    shown.clear();
    for (const Entry& e : entries())
        shown.push_back(e.description + " " + e.balance);
    EXPECT_EQ(
        shown, (std::vector<std::string>{"january $100.00", "february $90.00", "february too $70.00", "may $69.00"}));
}

// A file cut short: while "Error while reading file" is on the screen (and the
// main window may repaint behind it), every record read before is an entry,
// those made at once and those that waited alike.
TEST_F(Reader, RecordsReadBeforeAFailedReadAreEntriesWhileTheMessageIsUp)
{
    std::string path = dir.file("cut.qvl");
    write_bytes(path,
        header(3) + record({0, 0, 5, 1, 95, 1, 0, "1", "may"}) + record({0, 0, 1, 1, 95, 2, 0, "2", "january"}) +
            record({0, 0, 2, 1, 95, 3, 0, "3", "february"}).substr(0, 40));
    std::vector<std::string> shown_at_message;
    pm::testing::set_message_box_handler([&](const pm::testing::MessageBoxInfo& box) -> ULONG {
        if (box.text == "Error while reading file")
            for (const Entry& e : entries())
                shown_at_message.push_back(e.description + " " + e.balance);
        return MBID_OK;
    });
    open_named(path);
    pm::testing::set_message_box_handler({});
    EXPECT_EQ(shown_at_message, (std::vector<std::string>{"may -$1.00", "january -$3.00"}));
    EXPECT_EQ(entry_count(), 2u);
}

// Dates too wide for the packed order (only a strange file has them) leave the
// entries in file order; the refresh sorts them.
TEST_F(Reader, EntriesWithWideDatesAreSortedByTheRefresh)
{
    std::string path = dir.file("wide.qvl");
    write_bytes(path, file_of({{0, 0, 1, 1, 70000, 1, 0, "1", "far"}, {0, 0, 1, 1, 95, 2, 0, "2", "near"}}));
    open_named(path);
    EXPECT_EQ(entries().at(0).description, "far");
    RefreshContainer();
    EXPECT_EQ(entries().at(0).description, "near");
    EXPECT_EQ(entries().at(1).balance, "-$3.00");
}

// A record that finds no memory is reported, and the others are built.
TEST_F(Reader, ARecordWithoutMemoryIsReportedAndTheOthersStay)
{
    std::string path = dir.file("memory.qvl");
    write_bytes(path, file_of({numbered(0), numbered(1), numbered(2)}));
    pm::testing::fail_next(pm::testing::Failure::RecordAllocation);
    open_named(path);
    EXPECT_EQ(texts(), std::vector<std::string>{"Could not allocate record"});
    EXPECT_EQ(entry_count(), 2u);
}

} // namespace
