/*
 * Sorts a command's words in one pass into options seen, their values and positional words, which
 * the accessors then hand out. Parse must run first; it stops at the first bad word with the
 * reason in error_, and earlier words stay recorded.
 */
#include "cli/options.h"

namespace qvl {

bool Options::Parse(const std::vector<std::string>& words)
{
    bool options_end = false;
    for (std::size_t i = 0; i < words.size(); ++i) {
        const std::string& word = words[i];
        if (options_end || word == "-" || word.empty() || word[0] != '-') {
            positional_.push_back(word);
            continue;
        }
        if (word == "--") {
            options_end = true;
            continue;
        }
        std::string name = word, value;
        bool has_value = false;
        // Only two-dash words are split, at the first "=": "--to=a=b" gives "--to" and "a=b".
        if (const auto eq = word.find('='); word.rfind("--", 0) == 0 && eq != std::string::npos) {
            name = word.substr(0, eq);
            value = word.substr(eq + 1);
            has_value = true;
        }
        // The long spelling of -o, one option under either name.
        const std::string spelled = name;
        // Both spellings share one key, so "-o x --output y" counts as given twice.
        if (name == "--output")
            name = "-o";
        if (name == "--help" || name == "-h" || flags_.count(name)) {
            if (has_value) {
                error_ = "option " + name + " takes no value";
                return false;
            }
            seen_.insert(name == "-h" ? "--help" : name);
            continue;
        }
        if (!valued_.count(name)) {
            error_ = "unknown option " + spelled;
            return false;
        }
        if (!has_value) {
            if (i + 1 >= words.size()) {
                error_ = "option " + spelled + " needs a value";
                return false;
            }
            // The next word is the value even when it starts with a dash, as in "-o -"; ++i keeps
            // the loop from reading it again.
            value = words[++i];
        }
        if (seen_.count(name)) {
            error_ = "option " + spelled + " given twice";
            return false;
        }
        seen_.insert(name);
        values_[name] = value;
    }
    return true;
}

std::optional<std::string> Options::Value(const std::string& name) const
{
    auto it = values_.find(name);
    if (it == values_.end())
        return std::nullopt;
    return it->second;
}

} // namespace qvl
