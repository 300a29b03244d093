// Where a command's text goes: the standard output (through the pager when it
// is a terminal), or a file named with -o, which is written beside its old
// self and put in its place only when complete, so a failed command leaves
// the old file.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace qvl {

class Output {
public:
    Output() = default;
    ~Output();
    Output(const Output&) = delete;
    Output& operator=(const Output&) = delete;

    // The standard output; with page, through $PAGER (less when unset) when the
    // standard output is a terminal.
    void ToStdout(bool page);
    // True when the text goes to a terminal (directly or through the pager),
    // where colour may be used (unless NO_COLOR is set).
    bool colour() const { return colour_; }

    // The file path ("-" for the standard output). False, reported, when it
    // cannot be made.
    bool ToFile(const std::string& path);

    // The text waiting to be written; append to it, then call Written.
    std::string& text() { return text_; }
    void Written()
    {
        if (text_.size() >= kChunk)
            Drain();
    }
    void Write(std::string_view text)
    {
        text_.append(text);
        Written();
    }

    // Writes the rest and, for a file, puts it in place. False, reported, when
    // anything failed.
    bool Finish();

private:
    static constexpr std::size_t kChunk = 1 << 20;
    void Drain();

    std::string text_;
    std::FILE* stream_ = nullptr;
    bool pager_ = false;
    bool colour_ = false;
    bool failed_ = false;
    std::string target_, temporary_;
};

// True when both names lead to one file (so that no output is written over
// the register it comes from).
bool SameFile(const std::string& a, const std::string& b);

// Appends code page 437 bytes as UTF-8.
void AppendUtf8(std::string& out, std::string_view cp437);

// A file name for a line of text: its bytes as given (the desktop's names are
// UTF-8, no register text), control codes as '?', so that no name breaks its
// line or drives the terminal.
std::string ShownName(std::string_view name);

} // namespace qvl
