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
#include <cstring>
#include <memory>

namespace {

using namespace register_file;

// Reads the entry count, then the records a block at a time, until a read
// fails or comes short, which is shown once; after that it reads nothing more.
class RecordReader {
public:
    explicit RecordReader(HFILE hf) : hf_(hf) { }
    // The batch the records read go to: it makes its entries before a read error
    // is shown.
    void BuildBeforeMessages(EntryBatch* batch) { batch_ = batch; }

    bool Count(ULONG& count)
    {
        if (failed_)
            return false;
        unsigned char bytes[4];
        ULONG got = 0;
        if (DosRead(hf_, bytes, sizeof bytes, &got) != NO_ERROR || got != sizeof bytes) {
            Fail();
            return false;
        }
        count = GetULong(bytes);
        return true;
    }

    // Up to kReadBlockRecords records into the batch, with one DosRead; when
    // it fails or comes short, the whole records that came, before the message.
    // The number of records added.
    ULONG Records(ULONG wanted, EntryBatch& batch)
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
        for (ULONG i = 0; i < records; ++i)
            Add(block_.get() + i * kRecordSize, batch);
        if (!whole)
            Fail();
        return records;
    }

    bool failed() const { return failed_; }

private:
    static void Add(unsigned char* record, EntryBatch& batch)
    {
        // A text field's last byte counts as zero whatever it holds.
        char* checkNum = reinterpret_cast<char*>(record + 28);
        char* description = checkNum + kCheckNumField;
        checkNum[kCheckNumField - 1] = '\0';
        description[kDescriptionField - 1] = '\0';
        batch.Add(GetULong(record), GetULong(record + 4), GetULong(record + 8), GetULong(record + 12),
            GetULong(record + 16), GetULong(record + 20), GetULong(record + 24), checkNum, description);
    }

    void Fail()
    {
        failed_ = true;
        if (batch_)
            batch_->Build(); // the records read so far are entries while the message is up
        AppBase::DisplayMessage("Error while reading file");
    }

    HFILE hf_;
    bool failed_ = false;
    EntryBatch* batch_ = nullptr;
    std::unique_ptr<unsigned char[]> block_;
};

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
    // memory in date order; the view gets them in file order.
    EntryBatch batch;
    in.BuildBeforeMessages(&batch);
    ULONG read = 0;
    while (read < count && !in.failed())
        read += in.Records(count - read, batch);
    batch.Build();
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
