// The new file is "<target>.~tmp" in the target's directory, so that the rename
// stays on one file system. The target is held open for sole use all along: no
// other copy of the program reads or writes it meanwhile, and none can be using
// the same temporary name.
#include "files/replacement_file.h"

#include <array>

namespace {

constexpr ULONG kSoleUse = OPEN_ACCESS_READWRITE | OPEN_SHARE_DENYREADWRITE;

std::string DirectoryOf(const std::string& path) {
    std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string FullName(PCSZ name) {
    std::array<char, 4096> full{};
    if (DosQueryPathInfo(name, FIL_QUERYFULLNAME, full.data(), full.size()) == NO_ERROR)
        return full.data();
    return name;
}

} // namespace

ReplacementFile::~ReplacementFile() {
    if (open_)
        Abandon();
}

APIRET ReplacementFile::Open(PCSZ name) {
    target_ = FullName(name);
    ULONG action = 0;
    APIRET rc = DosOpen(target_.c_str(), &held_, &action, 0, FILE_NORMAL,
                        OPEN_ACTION_CREATE_IF_NEW | OPEN_ACTION_OPEN_IF_EXISTS, kSoleUse, nullptr);
    if (rc != NO_ERROR)
        return rc;
    open_ = true;
    created_ = action == FILE_CREATED;

    ULONG type = HANDTYPE_DEVICE, attr = 0;
    DosQueryHType(held_, &type, &attr);
    // Bytes written into a pipe are not saved anywhere, and a large register
    // would block once the pipe is full: refuse it as a file we cannot open.
    if (type == HANDTYPE_PIPE) {
        DosClose(held_);
        open_ = false;
        return ERROR_ACCESS_DENIED;
    }
    // A device or pipe is written where it is; renaming over it would replace it.
    if (type == HANDTYPE_FILE) {
        int deleted = 0;
        for (int attempt = 0; attempt < 4 && temporary_.empty(); ++attempt) {
            std::string candidate = target_ + ".~tmp";
            if (attempt > 0)
                candidate += static_cast<char>('0' + attempt);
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
                break;
            if (DosCopyFileAccess(held_, hf) != NO_ERROR) {
                DosClose(hf);
                DosDelete(candidate.c_str());
                break;
            }
            temporary_ = candidate;
            writing_ = hf;
        }
    }
    if (temporary_.empty()) {
        if (type == HANDTYPE_FILE && (rc = DosSetFileSize(held_, 0)) != NO_ERROR) {
            DosClose(held_);
            open_ = false;
            return rc;
        }
        writing_ = held_;
    }
    return NO_ERROR;
}

void ReplacementFile::DropCreatedTarget() {
    // A file that did not exist before is not left behind empty or cut short.
    if (created_)
        DosDelete(target_.c_str());
}

void ReplacementFile::Release() {
    DosClose(held_);
    open_ = false;
}

void ReplacementFile::Abandon() {
    if (!open_)
        return;
    if (!in_place()) {
        DosClose(writing_);
        DosDelete(temporary_.c_str());
    }
    DropCreatedTarget();
    Release();
}

ReplacementFile::Result ReplacementFile::Commit() {
    if (!open_)
        return Result::WriteFailed;
    if (DosResetBuffer(writing_) != NO_ERROR) {
        Abandon();
        return Result::WriteFailed;
    }
    if (in_place()) {
        open_ = false;
        if (DosClose(held_) != NO_ERROR)
            return Result::CloseFailed;
        if (created_ && DosFlushDirectory(DirectoryOf(target_).c_str()) != NO_ERROR)
            return Result::WriteFailed;
        return Result::Done;
    }
    if (DosClose(writing_) != NO_ERROR) {
        DosDelete(temporary_.c_str());
        DropCreatedTarget();
        Release();
        return Result::CloseFailed;
    }
    if (DosMove(temporary_.c_str(), target_.c_str()) != NO_ERROR) {
        DosDelete(temporary_.c_str());
        DropCreatedTarget();
        Release();
        return Result::WriteFailed;
    }
    // The new file is in place; whether its name is on the disk yet is up to the
    // directory. One that we may not read cannot be flushed by us.
    APIRET rc = DosFlushDirectory(DirectoryOf(target_).c_str());
    Release();
    return rc == NO_ERROR || rc == ERROR_ACCESS_DENIED ? Result::Done : Result::WriteFailed;
}
