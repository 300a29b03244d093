// The new file is "<target>.~tmp" in the target's directory, so that the rename
// stays on one file system; for a name too long to take five more bytes it is a
// shorter name made from the target's. The target is held for sole use all
// along: no other copy of the program reads or writes it meanwhile, and none can
// be using the same temporary name.
#include "files/replacement_file.h"

#include <array>
#include <cstdint>
#include <cstdio>

namespace {

constexpr ULONG kSoleUse = OPEN_ACCESS_READWRITE | OPEN_SHARE_DENYREADWRITE;
// The longest name of one directory entry on the file systems we run on.
constexpr std::size_t kNameMax = 255;

std::string DirectoryOf(const std::string& path)
{
    std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The temporary's name for the attempt'th try: the target's name and ".~tmp"
// (and a digit after the first try) when that fits in a directory entry, else
// the start of the name, a hash of all of it, and ".~tmp".
std::string TemporaryName(const std::string& target, int attempt)
{
    std::size_t slash = target.rfind('/');
    std::string directory = slash == std::string::npos ? "" : target.substr(0, slash + 1);
    std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
    std::string suffix = ".~tmp";
    if (attempt > 0)
        suffix += static_cast<char>('0' + attempt);
    if (base.size() + 6 > kNameMax) {
        std::uint64_t hash = 14695981039346656037ull; // FNV-1a
        for (unsigned char c : base)
            hash = (hash ^ c) * 1099511628211ull;
        char hex[20];
        std::snprintf(hex, sizeof hex, ".%016llx", static_cast<unsigned long long>(hash));
        base = base.substr(0, 200) + hex;
    }
    return directory + base + suffix;
}

} // namespace

ReplacementFile::~ReplacementFile()
{
    if (open_)
        Abandon();
    if (done_ != NULLHANDLE)
        DosClose(done_);
}

APIRET ReplacementFile::Open(PCSZ name, HFILE held)
{
    std::array<char, 4096> full{};
    // A name whose links cannot all be followed is refused: saving beside the
    // last link reached would replace that link, not the register's file.
    if (APIRET rc = DosQueryPathInfo(name, FIL_QUERYFULLNAME, full.data(), full.size()))
        return rc;
    target_ = full.data();
    if (held != NULLHANDLE) {
        // Held since it was read or saved: what the open would refuse now, a
        // file made read-only meanwhile, is refused all the same.
        FILESTATUS3 info{};
        APIRET rc = DosQueryFileInfo(held, FIL_STANDARD, &info, sizeof info);
        if (rc != NO_ERROR)
            return rc;
        if (info.attrFile & FILE_READONLY)
            return ERROR_ACCESS_DENIED;
        held_ = held;
        own_held_ = false;
    } else {
        ULONG action = 0;
        APIRET rc = DosOpen(target_.c_str(), &held_, &action, 0, FILE_NORMAL,
            OPEN_ACTION_CREATE_IF_NEW | OPEN_ACTION_OPEN_IF_EXISTS, kSoleUse, nullptr);
        if (rc != NO_ERROR)
            return rc;
        own_held_ = true;
        created_ = action == FILE_CREATED;
    }
    open_ = true;

    // A register is kept in a plain file only: bytes written into a device or a
    // pipe are kept nowhere (or overwrite what is there), and renaming over one
    // would replace it.
    ULONG type = HANDTYPE_DEVICE, attr = 0;
    if (DosQueryHType(held_, &type, &attr) != NO_ERROR || type != HANDTYPE_FILE) {
        Release();
        return ERROR_ACCESS_DENIED;
    }
    if (APIRET rc = MakeTemporary()) {
        DropCreatedTarget();
        Release();
        return rc;
    }
    return NO_ERROR;
}

APIRET ReplacementFile::MakeTemporary()
{
    APIRET rc = ERROR_OPEN_FAILED;
    int deleted = 0;
    for (int attempt = 0; attempt < 4; ++attempt) {
        std::string candidate = TemporaryName(target_, attempt);
        HFILE hf = NULLHANDLE;
        ULONG made = 0;
        rc = DosOpen(candidate.c_str(), &hf, &made, 0, FILE_NORMAL,
            OPEN_ACTION_CREATE_IF_NEW | OPEN_ACTION_FAIL_IF_EXISTS, kSoleUse, nullptr);
        if (rc == ERROR_OPEN_FAILED) {
            // Left by a save that never finished: we hold the target, so no
            // save is using it now. Never opened as it stands: it might be a
            // link to anywhere.
            if (DosDelete(candidate.c_str()) == NO_ERROR && ++deleted < 4)
                --attempt;
            continue;
        }
        if (rc != NO_ERROR)
            return rc;
        // Without the old file's permissions the new one would open the
        // register to others, or shut its owner out.
        if ((rc = DosCopyFileAccess(held_, hf)) != NO_ERROR) {
            DosClose(hf);
            DosDelete(candidate.c_str());
            return rc;
        }
        temporary_ = candidate;
        writing_ = hf;
        return NO_ERROR;
    }
    return rc;
}

void ReplacementFile::DropCreatedTarget()
{
    // A file that did not exist before is not left behind empty.
    if (created_)
        DosDelete(target_.c_str());
}

void ReplacementFile::Release()
{
    if (own_held_)
        DosClose(held_);
    held_ = NULLHANDLE;
    open_ = false;
}

void ReplacementFile::Abandon()
{
    if (!open_)
        return;
    DosClose(writing_);
    DosDelete(temporary_.c_str());
    DropCreatedTarget();
    Release();
}

ReplacementFile::Result ReplacementFile::Commit()
{
    if (!open_)
        return Result::WriteFailed;
    if (DosResetBuffer(writing_) != NO_ERROR) {
        Abandon();
        return Result::WriteFailed;
    }
    // The new file stays held through a second handle, so that its name is
    // never free once it is the register's; closing the first still reports
    // what the file system keeps for the close.
    HFILE keep = NULLHANDLE;
    if (DosDupHandle(writing_, &keep) != NO_ERROR)
        keep = NULLHANDLE;
    if (keep != NULLHANDLE && DosClose(writing_) != NO_ERROR) {
        DosClose(keep);
        DosDelete(temporary_.c_str());
        DropCreatedTarget();
        Release();
        return Result::CloseFailed;
    }
    if (keep == NULLHANDLE)
        keep = writing_;
    writing_ = NULLHANDLE;
    if (DosMove(temporary_.c_str(), target_.c_str()) != NO_ERROR) {
        DosClose(keep);
        DosDelete(temporary_.c_str());
        DropCreatedTarget();
        Release();
        return Result::WriteFailed;
    }
    done_ = keep;
    // The new file is in place; whether its name is on the disk yet is up to the
    // directory. One that we may not read cannot be flushed by us.
    APIRET rc = DosFlushDirectory(DirectoryOf(target_).c_str());
    Release();
    return rc == NO_ERROR || rc == ERROR_ACCESS_DENIED ? Result::Done : Result::WriteFailed;
}

HFILE ReplacementFile::TakeNewFile()
{
    HFILE hf = done_;
    done_ = NULLHANDLE;
    return hf;
}
