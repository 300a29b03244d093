// What the qvl tests share: register files made byte by byte, and the built
// program run as a user runs it, in a scratch directory.
#pragma once

#include "tests/support/child_process.h"
#include "tests/support/scratch_dir.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <pm/types.h>

#include <string>
#include <vector>

namespace cli_test {

// One record of a register file; texts as the bytes of their fields.
struct Record {
    ULONG deposit = 0, cleared = 0, month = 1, day = 1, year = 26, dollars = 0, cents = 0;
    std::string check, description;
};

inline std::string le(ULONG value)
{
    std::string out(4, '\0');
    for (int i = 0; i < 4; ++i)
        out[i] = static_cast<char>((value >> (8 * i)) & 0xff);
    return out;
}

inline std::string field(const std::string& bytes, std::size_t width)
{
    std::string out = bytes.substr(0, width);
    out.resize(width, '\0');
    return out;
}

inline std::string record_bytes(const Record& r)
{
    return le(r.deposit) + le(r.cleared) + le(r.month) + le(r.day) + le(r.year) + le(r.dollars) + le(r.cents) +
        field(r.check, 6) + field(r.description, 50);
}

inline std::string register_bytes(const std::vector<Record>& records)
{
    std::string out = std::string("--Quorvell--") + le(static_cast<ULONG>(records.size()));
    for (const Record& r : records)
        out += record_bytes(r);
    return out;
}

// A register with what makes the window's texts worth comparing: entries out
// of date order, two on one date, a negative stretch, thousands, zero dollars,
// a deposit whose file holds a check number, a code page 437 letter, and the
// years 05 and 93 (which the window orders by their two digits).
inline std::vector<Record> sample_register()
{
    return {
        {1, 1, 3, 1, 26, 2500, 0, " ", "Salary March"},
        {0, 1, 1, 15, 26, 1200, 0, "1001", "Rent"},
        {0, 0, 2, 3, 26, 0, 45, "", "Stamp"},
        {0, 1, 2, 3, 26, 1999, 99, "1002", "Caf\x82 Z\x81rich"},
        {1, 0, 1, 2, 26, 300, 5, "777", "Gift"},
        {0, 0, 12, 31, 93, 10, 0, "12345", "Old year"},
        {1, 1, 6, 30, 5, 99000, 0, " ", "Year 05"},
        {0, 0, 2, 3, 26, 5, 10, "1003", "Same day, later"},
    };
}

struct Outcome {
    int status = -1;
    std::string out, err;
};

// Runs the built qvl with the arguments, the standard input from input_file
// (or /dev/null), in directory dir.
inline Outcome run_qvl(const std::vector<std::string>& args, const std::string& dir, const std::string& input_file = "",
    const std::vector<std::string>& environment = {}, bool as_nobody = false)
{
    const std::string out_path = dir + "/.qvl-stdout", err_path = dir + "/.qvl-stderr";
    pid_t pid = fork();
    if (pid == 0) {
        if (chdir(dir.c_str()) != 0)
            _exit(127);
        int in = open(input_file.empty() ? "/dev/null" : input_file.c_str(), O_RDONLY);
        int out = open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        int err = open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (in < 0 || out < 0 || err < 0)
            _exit(127);
        dup2(in, 0);
        dup2(out, 1);
        dup2(err, 2);
        for (const std::string& e : environment)
            putenv(const_cast<char*>(e.c_str()));
        if (as_nobody && !test_support::drop_root())
            _exit(126);
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>(QVL_PROGRAM));
        for (const std::string& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(QVL_PROGRAM, argv.data());
        _exit(127);
    }
    Outcome run;
    int status = 0;
    if (pid > 0 && waitpid(pid, &status, 0) == pid)
        run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
    run.out = test_support::read_bytes(out_path);
    run.err = test_support::read_bytes(err_path);
    unlink(out_path.c_str());
    unlink(err_path.c_str());
    return run;
}

// The output of a program run through the shell, and its exit status.
inline Outcome run_shell(const std::string& command)
{
    Outcome run;
    std::string full = command + " 2>&1";
    FILE* p = popen(full.c_str(), "r");
    if (!p)
        return run;
    char buffer[4096];
    std::size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, p)) > 0)
        run.out.append(buffer, n);
    int status = pclose(p);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

inline std::vector<std::string> lines_of(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

} // namespace cli_test
