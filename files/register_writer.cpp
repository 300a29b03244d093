// Save: the register view's entries, a block of records at a time, into a file that replaces
// the old one only when it is complete. Any failure leaves the old file and the
// unsaved changes, and is shown once. The file saved is then held for sole use
// as the register's (files/held_file.h).
#include "files/document.h"
#include "files/file_commands.h"
#include "files/held_file.h"
#include "files/register_file.h"
#include "files/register_format.h"
#include "files/replacement_file.h"
#include "register/app_base.h"
#include "register/globals.h"
#include "register/view_access.h"

#include <cstring>
#include <memory>

CHAR Error_write[] = "Error in write operation";

namespace {

using namespace register_file;

// The file's bytes, built a block of records at a time and written with one
// DosWrite per block: a block is larger than the file layer's buffer, so it goes
// to the system as it stands. Once a write fails, nothing more is written.
class BlockWriter {
public:
    static constexpr ULONG kBlockRecords = kWriteBlockRecords;

    explicit BlockWriter(HFILE hf) : hf_(hf), block_(new unsigned char[kHeaderSize + kBlockRecords * kRecordSize]) { }

    void Header(ULONG count)
    {
        std::memcpy(block_.get(), kSignature, kSignatureSize);
        PutULong(block_.get() + kSignatureSize, count);
        used_ = kHeaderSize;
    }

    void Entry(const CNRITEM& entry)
    {
        unsigned char* out = block_.get() + used_;
        PutULong(out + 0, entry.Depst);
        PutULong(out + 4, entry.Clrd);
        PutULong(out + 8, entry.mo);
        PutULong(out + 12, entry.dy);
        PutULong(out + 16, entry.yr);
        PutULong(out + 20, entry.Amt);
        PutULong(out + 24, entry.AmtC);
        Text(out + 28, entry.CheckNum, kCheckNumField);
        Text(out + 28 + kCheckNumField, entry.Description, kDescriptionField);
        used_ += kRecordSize;
        if (++records_ == kBlockRecords)
            Flush();
    }

    // Writes what the block holds.
    void Flush()
    {
        if (used_ > 0 && !failed_) {
            ULONG written = 0;
            if (DosWrite(hf_, block_.get(), used_, &written) != NO_ERROR || written != used_)
                failed_ = true;
        }
        used_ = 0;
        records_ = 0;
    }

    bool failed() const { return failed_; }

private:
    // The text, then zero bytes to the field's width; the last byte is always zero.
    // A byte loop: the texts are short, and a call each for their length, the
    // copy and the zero bytes cost more than the loop.
    static void Text(unsigned char* field, PCSZ text, ULONG width)
    {
        ULONG at = 0;
        if (text)
            for (; at + 1 < width && text[at] != '\0'; ++at)
                field[at] = static_cast<unsigned char>(text[at]);
        for (; at < width; ++at)
            field[at] = 0;
    }

    HFILE hf_;
    std::unique_ptr<unsigned char[]> block_;
    ULONG used_ = 0;
    ULONG records_ = 0;
    bool failed_ = false;
};

// True once the file is on the disk with every entry.
bool WriteRegister(PCNRITEM first, PCNRITEM last, ULONG count)
{
    // The file the register was read from or saved to is held; another under
    // its name now, or one written since by a program that did not ask for it,
    // is someone else's, and is not replaced unasked.
    PCSZ taken = nullptr;
    if (HeldFileLost(FileName))
        taken = "Error in opening file\nIt was replaced or removed since it was read.";
    else if (HeldFileChanged())
        taken = "Error in opening file\nIt was changed by another program since it was read.";
    ReplacementFile file;
    APIRET rc = taken ? ERROR_ACCESS_DENIED : file.Open(FileName, HeldFileAt(FileName));
    if (rc != NO_ERROR) {
        if (taken)
            AppBase::DisplayMessage("%s", taken);
        else
            ShowOpenError(FileName, rc);
        // A register whose file cannot be written asks for another name at the
        // next Save; its changes stay marked unsaved, and the file it came from
        // is not its file any more.
        ReleaseRegisterFile();
        FileName = const_cast<PSZ>(noname);
        newfile = 1;
        return false;
    }
    BlockWriter out(file.handle());
    out.Header(count);
    // The view's item order from the first entry on, walked directly: nothing
    // changes it meanwhile.
    const CNRITEMORDER walk = first ? CnrQueryItemOrder(hwndCnr) : CNRITEMORDER{nullptr, 0, nullptr};
    for (ULONG i = 0; i < walk.cRecords && !out.failed(); ++i) {
        const auto* entry = reinterpret_cast<const CNRITEM*>(CnrItemAt(walk, i));
        out.Entry(*entry);
        if (entry == last)
            break;
    }
    out.Flush();
    if (out.failed()) {
        file.Abandon();
        AppBase::DisplayMessage("%s", Error_write);
        return false;
    }
    ReplacementFile::Result result = file.Commit();
    // Once in place, the new file is the register's, whatever came after.
    if (HFILE now = file.TakeNewFile())
        HoldRegisterFile(now);
    switch (result) {
    case ReplacementFile::Result::Done:
        return true;
    case ReplacementFile::Result::WriteFailed:
        AppBase::DisplayMessage("%s", Error_write);
        return false;
    case ReplacementFile::Result::CloseFailed:
        AppBase::DisplayMessage("Error closing file");
        return false;
    }
    return false;
}

} // namespace

void Save()
{
    PCNRITEM first = FirstEntry();
    PCNRITEM last = LastEntry();
    CNRINFO info{};
    WinSendMsg(hwndCnr, CM_QUERYCNRINFO, MPFROMP(&info), MPFROMSHORT(sizeof info));
    if (info.cRecords == 0) {
        WinMessageBox(HWND_DESKTOP, HWND_DESKTOP,
            "Why do you want to save an empty\nfile?  Please add some records first.", "Attention:", 5,
            MB_OK | MB_ICONEXCLAMATION | MB_MOVEABLE);
        return;
    }
    if (!notsaved)
        return;
    if (newfile) {
        SaveAs();
        return;
    }
    if (WriteRegister(first, last, info.cRecords))
        notsaved = 0;
}
