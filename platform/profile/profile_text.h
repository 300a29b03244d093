// The profile in memory, and its text form: an INI file a person can read.
//
//   [Application]
//   Key=text                 a text item, taken as it stands
//   Key="text\twith\x01"     a text item that needs escapes (C style)
//   Key=hex:d4000000 1b01    a data item, two hex digits a byte
//
// A text item is kept as its bytes with the terminator, as the profile calls see
// it; any item that is not such a text is written as data. Lines that cannot be
// read are skipped, so a damaged file gives what can still be read.
#pragma once

#include <string>
#include <vector>

namespace pm::profile {

struct Item {
    std::string key;
    std::string bytes;
};

struct Application {
    std::string name;
    std::vector<Item> items;
};

struct Contents {
    std::vector<Application> applications;

    const Item* find(const std::string& app, const std::string& key) const;
    const Application* find(const std::string& app) const;
    void set(const std::string& app, const std::string& key, std::string bytes);
    void erase(const std::string& app, const std::string& key);
    void erase(const std::string& app);
};

Contents parse_profile(const std::string& text);
std::string format_profile(const Contents& contents);

} // namespace pm::profile
