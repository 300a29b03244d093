// Save: the register view's entries, field by field, into a file that replaces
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

CHAR Error_write[] = "Error in write operation";

namespace {

using namespace register_file;

// Writes fields until one fails; after that it writes nothing more.
class FieldWriter {
public:
    explicit FieldWriter(HFILE hf) : hf_(hf) {}

    void Bytes(const void* data, ULONG size) {
        if (failed_)
            return;
        ULONG written = 0;
        if (DosWrite(hf_, data, size, &written) != NO_ERROR || written != size)
            failed_ = true;
    }
    void ULong(ULONG value) {
        unsigned char bytes[4];
        PutULong(bytes, value);
        Bytes(bytes, sizeof bytes);
    }
    // The text, then zero bytes to the field's width; the last byte is always zero.
    void Text(PCSZ text, ULONG width) {
        char field[kDescriptionField] = {};
        if (text)
            std::memcpy(field, text, strnlen(text, width - 1));
        Bytes(field, width);
    }
    bool failed() const { return failed_; }

private:
    HFILE hf_;
    bool failed_ = false;
};

void WriteEntry(FieldWriter& out, const CNRITEM& entry) {
    out.ULong(entry.Depst);
    out.ULong(entry.Clrd);
    out.ULong(entry.mo);
    out.ULong(entry.dy);
    out.ULong(entry.yr);
    out.ULong(entry.Amt);
    out.ULong(entry.AmtC);
    out.Text(entry.CheckNum, kCheckNumField);
    out.Text(entry.Description, kDescriptionField);
}

// True once the file is on the disk with every entry.
bool WriteRegister(PCNRITEM first, PCNRITEM last, ULONG count) {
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
    FieldWriter out(file.handle());
    out.Bytes(kSignature, kSignatureSize);
    out.ULong(count);
    // The view's item order from the first entry on, walked directly: nothing
    // changes it meanwhile.
    ULONG shown = 0;
    PRECORDCORE const* order = first ? CnrQueryItemOrder(hwndCnr, &shown) : nullptr;
    for (ULONG i = 0; i < shown && !out.failed(); ++i) {
        const auto* entry = reinterpret_cast<const CNRITEM*>(order[i]);
        WriteEntry(out, *entry);
        if (entry == last)
            break;
    }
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

void Save() {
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
