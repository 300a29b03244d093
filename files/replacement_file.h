// A file written beside the one it replaces, put in its place only once it is
// complete on the disk, so that a failure or a crash leaves the old file.
#pragma once

#include <pm/pm.h>

#include <string>

class ReplacementFile {
public:
    enum class Result { Done, WriteFailed, CloseFailed };

    ReplacementFile() = default;
    ~ReplacementFile();
    ReplacementFile(const ReplacementFile&) = delete;
    ReplacementFile& operator=(const ReplacementFile&) = delete;

    // Opens the file that name leads to (through symbolic links) for sole use,
    // creating it when missing, and makes the new file beside it. Where no file
    // can be made beside it, or it is no plain file, the file itself is emptied
    // and written in place. The DosOpen error when it cannot be opened so.
    APIRET Open(PCSZ name);

    // Where the new contents are written.
    HFILE handle() const { return writing_; }

    // Puts the new contents on the disk and in the old file's place. On failure
    // the old file is still there (except when written in place).
    Result Commit();

    // Forgets the new contents; the old file stays as it was.
    void Abandon();

    bool in_place() const { return temporary_.empty(); }

private:
    void Release();
    void DropCreatedTarget();

    std::string target_;
    std::string temporary_; // empty when writing in place
    HFILE held_ = NULLHANDLE;    // the target, held for sole use
    HFILE writing_ = NULLHANDLE; // the temporary, or the target itself
    bool created_ = false;       // the target did not exist before
    bool open_ = false;
};
