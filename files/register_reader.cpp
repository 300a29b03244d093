// Open2: the header, then the records, a block at a time, into the register
// view. A read
// that fails or comes short ends the reading after its message: no entry is
// made from bytes that were not read, and the count is never trusted further
// than the file goes (nothing is sized by it). A register read whole to be
// edited keeps its file held for sole use (files/held_file.h); one read in part
// loses its name.
#include "files/document.h"
#include "files/held_file.h"
#include "files/register_file.h"
#include "files/register_format.h"
#include "register/app_base.h"
#include "register/entry_batch.h"
#include "register/entry_texts.h"
#include "register/globals.h"
#include "register/new_entry.h"
#include "register/register_commands.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>

namespace {

using namespace register_file;

// Reads the entry count, then the records a block at a time, until a read
// fails or comes short; after that it reads nothing more. The caller shows the
// failure, once the records read before it are entries.
class RecordReader {
public:
    explicit RecordReader(HFILE hf) : hf_(hf) { }

    bool Count(ULONG& count)
    {
        unsigned char bytes[4];
        ULONG got = 0;
        if (DosRead(hf_, bytes, sizeof bytes, &got) != NO_ERROR || got != sizeof bytes) {
            failed_ = true;
            return false;
        }
        count = GetULong(bytes);
        return true;
    }

    // Up to kReadBlockRecords records, with one DosRead, each handed to take
    // (the batch's Add or Place); when the read fails or comes short, the whole
    // records that came. The number of records handed over.
    template <class Take> ULONG Records(ULONG wanted, EntryBatch& batch, Take take)
    {
        if (failed_)
            return 0;
        if (!block_)
            block_ = std::make_unique_for_overwrite<unsigned char[]>(kReadBlockRecords * kRecordSize);
        if (wanted > kReadBlockRecords)
            wanted = kReadBlockRecords;
        const ULONG size = wanted * kRecordSize;
        ULONG got = 0;
        const bool whole = DosRead(hf_, block_.get(), size, &got) == NO_ERROR && got == size;
        const ULONG records = whole ? wanted : std::min(got, size) / kRecordSize;
        constexpr ULONG kAhead = 8;
        for (ULONG i = 0; i < records; ++i) {
            if (i + kAhead < records) {
                const unsigned char* ahead = block_.get() + (i + kAhead) * kRecordSize;
                batch.Ahead(GetULong(ahead + 8), GetULong(ahead + 12), GetULong(ahead + 16));
            }
            unsigned char* record = block_.get() + i * kRecordSize;
            // A text field's last byte counts as zero whatever it holds.
            char* checkNum = reinterpret_cast<char*>(record + 28);
            char* description = checkNum + kCheckNumField;
            checkNum[kCheckNumField - 1] = '\0';
            description[kDescriptionField - 1] = '\0';
            (batch.*take)(GetULong(record), GetULong(record + 4), GetULong(record + 8), GetULong(record + 12),
                GetULong(record + 16), GetULong(record + 20), GetULong(record + 24), checkNum, description);
        }
        batch.EndOfBlock();
        if (!whole)
            failed_ = true;
        return records;
    }

    bool failed() const { return failed_; }
    void Fail() { failed_ = true; }

private:
    HFILE hf_;
    bool failed_ = false;
    std::unique_ptr<unsigned char[]> block_;
};

// The file pointer to offset, in steps that a LONG can name.
bool SeekTo(HFILE hf, std::uint64_t offset)
{
    constexpr std::uint64_t kStep = 0x7fffffff;
    ULONG position = 0;
    ULONG method = FILE_BEGIN;
    do {
        const std::uint64_t step = offset < kStep ? offset : kStep;
        if (DosSetFilePtr(hf, static_cast<LONG>(step), method, &position) != NO_ERROR)
            return false;
        offset -= step;
        method = FILE_CURRENT;
    } while (offset > 0);
    return true;
}

// Reads the records of the register into the batch: once, and those that wait
// for their place in date order a second time. The number of records that
// count; *failed when a read failed or came short.
ULONG ReadRecords(HFILE hf, RecordReader& in, ULONG count, EntryBatch& batch, bool* failed)
{
    ULONG read = 0;
    while (read < count && !in.failed())
        read += in.Records(count - read, batch, &EntryBatch::Add);
    *failed = in.failed();
    if (!batch.Waiting())
        return read;
    const ULONG from = batch.FirstWaiting();
    RecordReader again(hf);
    if (!SeekTo(hf, kHeaderSize + std::uint64_t{from} * kRecordSize))
        again.Fail();
    ULONG placed = 0;
    while (from + placed < read && !again.failed())
        placed += again.Records(read - from - placed, batch, &EntryBatch::Place);
    if (from + placed < read) {
        *failed = true;
        return from + placed;
    }
    return read;
}

void FallBackToDefaultName()
{
    FileName = const_cast<PSZ>(noname);
    newfile = 1;
    notsaved = 0;
}

} // namespace

BOOL fEntriesReplaced = FALSE;

void Open2(RegisterAccess access)
{
    fEntriesReplaced = FALSE;
    // Whatever comes of it, the register is no longer the one of the file held
    // until now.
    ReleaseRegisterFile();
    if (std::strcmp(FileN, noname) == 0) {
        newfile = 1;
        notsaved = 0;
        return;
    }
    HFILE hf = NULLHANDLE;
    ULONG action = 0;
    const ULONG mode = access == RegisterAccess::Read ? OPEN_ACCESS_READONLY | OPEN_SHARE_DENYWRITE
                                                      : OPEN_ACCESS_READWRITE | OPEN_SHARE_DENYREADWRITE;
    if (APIRET rc = DosOpen(FileName, &hf, &action, 0, FILE_NORMAL,
            OPEN_ACTION_OPEN_IF_EXISTS | OPEN_ACTION_FAIL_IF_NEW, mode, nullptr)) {
        ShowOpenError(FileName, rc);
        FallBackToDefaultName();
        return;
    }
    // Only a file is a register: reading a pipe or a terminal would wait for
    // input that never comes, and the program would hang.
    ULONG type = HANDTYPE_DEVICE, attr = 0;
    DosQueryHType(hf, &type, &attr);
    if (type != HANDTYPE_FILE) {
        DosClose(hf);
        AppBase::DisplayMessage("Error in opening file");
        FallBackToDefaultName();
        return;
    }
    ULONG position = 0;
    DosSetFilePtr(hf, 0, FILE_BEGIN, &position);

    char signature[kSignatureSize];
    ULONG got = 0;
    APIRET rc = DosRead(hf, signature, kSignatureSize, &got);
    if (rc != NO_ERROR)
        AppBase::DisplayMessage("Error while reading file");
    if (rc != NO_ERROR || got != kSignatureSize || std::memcmp(signature, kSignature, kSignatureSize) != 0) {
        AppBase::DisplayMessage("I can't understand this file");
        if (DosClose(hf) != NO_ERROR)
            AppBase::DisplayMessage("Error closing file");
        FallBackToDefaultName();
        return;
    }

    RecordReader in(hf);
    ULONG count = 0;
    if (!in.Count(count)) {
        // Nothing of the register was read: the entries on screen stay, and they
        // are not this file's.
        AppBase::DisplayMessage("Error while reading file");
        if (DosClose(hf) != NO_ERROR)
            AppBase::DisplayMessage("Error closing file");
        FallBackToDefaultName();
        return;
    }

    RemoveAllEntries();
    fEntriesReplaced = TRUE;
    Blnce = 0;
    Blnce_cents = 0;
    // The records go to a batch, which makes the entries so that they lie in
    // memory in date order; the view gets them in file order. The records read
    // before a failed read are entries while its message is up.
    bool failed = false;
    ULONG read = 0;
    {
        EntryBatch batch;
        read = ReadRecords(hf, in, count, batch, &failed);
        batch.Build();
    }
    if (failed)
        AppBase::DisplayMessage("Error while reading file");
    if (read < count) {
        // A register read in part is not the file's: saved under its name it
        // would put the part in the whole file's place.
        if (DosClose(hf) != NO_ERROR)
            AppBase::DisplayMessage("Error closing file");
        FallBackToDefaultName();
        AppBase::DisplayMessage(
            "Only %lu entries could be read.\nSave will ask for a file name.", static_cast<unsigned long>(read));
        return;
    }
    if (access == RegisterAccess::Read) {
        if (DosClose(hf) != NO_ERROR)
            AppBase::DisplayMessage("Error closing file");
        return;
    }
    // The file stays held, through a second handle, as long as it is the
    // register's; closing the first still reports what the close reports.
    HFILE keep = NULLHANDLE;
    if (DosDupHandle(hf, &keep) != NO_ERROR) {
        HoldRegisterFile(hf);
        return;
    }
    if (DosClose(hf) != NO_ERROR)
        AppBase::DisplayMessage("Error closing file");
    HoldRegisterFile(keep);
}
