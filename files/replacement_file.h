// A file written beside the one it replaces, put in its place only once it is
// complete on the disk, so that a failure or a crash leaves the old file. Where
// no such file can be made, nothing is written at all: the old file is never
// rewritten in place.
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

    // Makes the new file beside the file that name leads to (through symbolic
    // links), after taking that file for sole use (creating it when missing):
    // held, when it is already open so, is used instead. Refused (a DosOpen
    // error) when the name cannot be resolved, leads to anything but a plain
    // file, or the new file cannot be made with the old one's permissions.
    APIRET Open(PCSZ name, HFILE held);

    // Where the new contents are written.
    HFILE handle() const { return writing_; }

    // Puts the new contents on the disk and in the old file's place; on failure
    // the old file is still there as it was. When Done, the new file stays open
    // for sole use, and TakeNewFile hands it over.
    Result Commit();
    HFILE TakeNewFile();

    // Forgets the new contents; the old file stays as it was.
    void Abandon();

private:
    APIRET MakeTemporary();
    void Release();
    void DropCreatedTarget();

    std::string target_;
    std::string temporary_;
    HFILE held_ = NULLHANDLE;    // the target, held for sole use
    HFILE writing_ = NULLHANDLE; // the new file
    HFILE done_ = NULLHANDLE;    // the new file once in place
    bool own_held_ = false;      // held_ was opened here, and is closed here
    bool created_ = false;       // the target did not exist before
    bool open_ = false;
};
