// The command line of one command: its words, the options it knows (with or
// without a value, "--name value" or "--name=value"), and what is left over.
#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace qvl {

class Options {
public:
    // flags: options without a value; valued: options that take one. Both with
    // their dashes ("--reconcile", "-o"). A command that takes -o takes
    // --output as the same option.
    Options(std::set<std::string> flags, std::set<std::string> valued)
        : flags_(std::move(flags)), valued_(std::move(valued))
    { }

    // False with the reason in error() when an option is unknown or its value
    // is missing. "--help" is always known.
    bool Parse(const std::vector<std::string>& words);

    bool Has(const std::string& name) const { return seen_.count(name) != 0; }
    std::optional<std::string> Value(const std::string& name) const;
    const std::vector<std::string>& positional() const { return positional_; }
    const std::string& error() const { return error_; }

private:
    std::set<std::string> flags_, valued_;
    std::set<std::string> seen_;
    std::map<std::string, std::string> values_;
    std::vector<std::string> positional_;
    std::string error_;
};

} // namespace qvl
