// The checks follow the file format: a 16-byte header of the signature and the
// entry count, then exactly that many 84-byte records; flags 0 or 1, a month
// 1-12, a day 1-31, a two-digit year, cents 0-99, dollars at most 99,999 (what
// the entry dialog takes), and text fields that end in a zero byte with only
// zero bytes after it.
#include "cli/file_check.h"

#include "files/register_format.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace qvl {

namespace {

using namespace register_file;

// Keeps the first max faults in the order found and only counts later ones, so a badly damaged
// file cannot grow the list without limit. It writes into the caller's CheckResult, which must
// outlive it.
class Collector {
public:
    Collector(CheckResult& result, std::size_t max) : result_(result), max_(max) { }
    void Add(std::uint64_t offset, long record, std::string text)
    {
        if (result_.faults.size() < max_)
            result_.faults.push_back({offset, record, std::move(text)});
        else
            ++result_.more_faults;
    }

private:
    CheckResult& result_;
    std::size_t max_;
};

// Makes bytes from the file fit for a quoted message: plain ASCII stays, the rest becomes \x and
// two hex digits, so byte 0x1f gives \x1f. The quote and the backslash are escaped too, or they
// could be mistaken for the closing quote or an escape.
std::string Printable(const unsigned char* bytes, std::size_t n)
{
    std::string out;
    static const char hex[] = "0123456789abcdef";
    for (std::size_t i = 0; i < n; ++i) {
        const unsigned char c = bytes[i];
        if (c >= 0x20 && c < 0x7f && c != '"' && c != '\\')
            out.push_back(static_cast<char>(c));
        else {
            out += "\\x";
            out.push_back(hex[c >> 4]);
            out.push_back(hex[c & 15]);
        }
    }
    return out;
}

// Reports at most one fault per field: a missing end, or else the first stray byte after it. For a
// field at offset 44 that holds A, 0, 0, 7, the fault lies at 44 + 3 = 47.
void CheckText(
    Collector& faults, const unsigned char* field, ULONG width, std::uint64_t offset, long record, const char* name)
{
    const void* zero = std::memchr(field, 0, width);
    if (!zero) {
        faults.Add(offset, record,
            std::string("the ") + name + " has no zero byte in its " + std::to_string(width) +
                " bytes (the program drops its last character)");
        return;
    }
    const auto* end = static_cast<const unsigned char*>(zero);
    for (const unsigned char* p = end; p < field + width; ++p)
        if (*p != 0) {
            faults.Add(offset + static_cast<std::uint64_t>(p - field), record,
                std::string("the ") + name + " has bytes other than zero after its end");
            return;
        }
}

// Needs all 84 bytes of the record at r. Each number is judged alone, so a February 30 passes
// here.
void CheckRecord(Collector& faults, const unsigned char* r, std::uint64_t offset, long record)
{
    struct Range {
        const char* name;
        ULONG min, max;
    } const ranges[] = {
        {"deposit flag", 0, 1},
        {"cleared flag", 0, 1},
        {"month", 1, 12},
        {"day", 1, 31},
        {"year", 0, 99},
        {"dollars", 0, 99999},
        {"cents", 0, 99},
    };
    // The rows of ranges stand in file order, each for a 4-byte number, so row i is read at r + 4
    // * i. Record 2 starts at 16 + 84 = 100, so its bad month (row 2) is reported at byte 108.
    for (int i = 0; i < 7; ++i) {
        const ULONG value = GetULong(r + 4 * i);
        if (value < ranges[i].min || value > ranges[i].max)
            faults.Add(offset + 4 * i, record,
                std::string("the ") + ranges[i].name + " is " + std::to_string(value) + ", outside " +
                    std::to_string(ranges[i].min) + "-" + std::to_string(ranges[i].max));
    }
    CheckText(faults, r + 28, kCheckNumField, offset + 28, record, "check number");
    CheckText(faults, r + 28 + kCheckNumField, kDescriptionField, offset + 28 + kCheckNumField, record, "description");
}

} // namespace

CheckResult CheckRegisterFile(const std::string& path, std::size_t max_faults)
{
    CheckResult result;
    Collector faults(result, max_faults);
    // O_NONBLOCK keeps the open of a named pipe from waiting for a writer, and O_NOCTTY keeps a
    // terminal from becoming the controlling one; the file type test below then turns both away.
    const int fd = open(path.c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
        faults.Add(0, 0, std::strerror(errno));
        return result;
    }
    struct stat st { };
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        faults.Add(0, 0, "not a plain file");
        close(fd);
        return result;
    }
    // From here on a fault concerns the contents: a wrong signature still leaves readable true,
    // with records at 0.
    result.readable = true;
    const std::uint64_t size = static_cast<std::uint64_t>(st.st_size);

    unsigned char header[kHeaderSize] = {};
    const ssize_t got = pread(fd, header, kHeaderSize, 0);
    // A failed read returns -1, which as an unsigned number would pass for a huge length.
    const std::uint64_t have = got > 0 ? static_cast<std::uint64_t>(got) : 0;
    if (have < kSignatureSize || std::memcmp(header, kSignature, kSignatureSize) != 0) {
        if (have < kSignatureSize)
            faults.Add(0, 0,
                "the file is " + std::to_string(size) + " bytes long, too short for the 12-byte signature \"" +
                    kSignature + "\"");
        else
            faults.Add(0, 0,
                "the signature is \"" + Printable(header, kSignatureSize) + "\", not \"" + kSignature +
                    "\": this is no register file");
        close(fd);
        return result;
    }
    if (have < kHeaderSize) {
        faults.Add(
            kSignatureSize, 0, "the file is " + std::to_string(size) + " bytes long and ends inside the entry count");
        close(fd);
        return result;
    }
    const ULONG count = GetULong(header + kSignatureSize);
    const std::uint64_t body = size - kHeaderSize;
    const std::uint64_t whole = body / kRecordSize;
    const std::uint64_t expected = kHeaderSize + static_cast<std::uint64_t>(count) * kRecordSize;
    if (count == 0)
        faults.Add(kSignatureSize, 0, "the entry count is 0: the program never saves an empty register");
    // A 300-byte file with a count of 5 has a body of 284 bytes: 3 whole records and 32 bytes
    // over. It would need 16 + 5 * 84 = 436 bytes, so 2 records are missing, the cut record 4
    // among them.
    if (expected > size) {
        const std::uint64_t missing = count - std::min<std::uint64_t>(whole, count);
        std::string text = "the entry count is " + std::to_string(count) + ", which needs " + std::to_string(expected) +
            " bytes, but the file has " + std::to_string(size) + ": " + std::to_string(missing) +
            (missing == 1 ? " record is" : " records are") + " missing";
        if (body % kRecordSize)
            text += ", and record " + std::to_string(whole + 1) + " is cut short after " +
                std::to_string(body % kRecordSize) + " of its 84 bytes";
        faults.Add(kSignatureSize, 0, text);
    } else if (expected < size) {
        faults.Add(expected, 0,
            std::to_string(size - expected) + " bytes follow the last of the " + std::to_string(count) +
                " counted records (the program ignores them)");
    }

    // Neither a cut record nor bytes past the counted ones are checked: a 300-byte file gives 2
    // records to check with a count of 2, and 3 with a count of 5.
    const std::uint64_t to_check = std::min<std::uint64_t>(whole, count);
    result.records = to_check;
    constexpr std::size_t kBatch = 4096;
    std::vector<unsigned char> buffer(kBatch * kRecordSize);
    for (std::uint64_t first = 0; first < to_check; first += kBatch) {
        const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(kBatch, to_check - first));
        const std::uint64_t offset = kHeaderSize + first * kRecordSize;
        std::size_t done = 0;
        // pread may return less than asked, so it is repeated until the batch is whole; only then
        // are its records checked.
        while (done < n * kRecordSize) {
            const ssize_t r =
                pread(fd, buffer.data() + done, n * kRecordSize - done, static_cast<off_t>(offset + done));
            if (r <= 0) {
                // done / kRecordSize is the number of whole records already read in this batch:
                // with first 4096 and done 200, record 4096 + 2 + 1 = 4099 is named. Faults from
                // earlier batches stay in the result.
                faults.Add(offset + done, static_cast<long>(first + done / kRecordSize + 1),
                    std::string("cannot be read: ") + (r < 0 ? std::strerror(errno) : "the file ended"));
                close(fd);
                return result;
            }
            done += static_cast<std::size_t>(r);
        }
        for (std::size_t i = 0; i < n; ++i)
            CheckRecord(
                faults, buffer.data() + i * kRecordSize, offset + i * kRecordSize, static_cast<long>(first + i + 1));
    }
    close(fd);
    return result;
}

} // namespace qvl
