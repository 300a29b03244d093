// Records the messages that chosen windows receive and compares them with an
// expected table, printing both side by side on a mismatch.
#pragma once

#include "platform/testing/pm_testing.h"

#include <pm/pm.h>

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <set>
#include <string>
#include <vector>

namespace harness {

using pm::testing::Delivery;

enum ExpectFlags : unsigned {
    None = 0,
    Optional = 1u << 0, // may be missing
    CheckMp1 = 1u << 1,
    CheckMp2 = 1u << 2,
};

struct Expected {
    HWND hwnd = 0;
    ULONG msg = 0;
    Delivery how = Delivery::Sent;
    unsigned flags = None;
    MPARAM mp1 = nullptr;
    MPARAM mp2 = nullptr;
};

struct Recorded {
    HWND hwnd;
    ULONG msg;
    Delivery how;
    MPARAM mp1;
    MPARAM mp2;
};

class MessageSpy {
public:
    MessageSpy();
    ~MessageSpy();
    MessageSpy(const MessageSpy&) = delete;
    MessageSpy& operator=(const MessageSpy&) = delete;

    // Records messages of these windows only (all windows when none is named).
    void watch(HWND hwnd) { m_watched.insert(hwnd); }
    // Messages not to record at all (mouse moves and the like).
    void ignore(ULONG msg) { m_ignored.insert(msg); }
    // Records these messages only (all messages when none is named).
    void only(ULONG msg) { m_only.insert(msg); }
    // Decides at the moment of each message which handle it is recorded under,
    // 0 to leave it out: a test can so name windows that do not exist yet
    // (a dialog, the main window before start-up) by symbolic handles of its own.
    // Replaces watch().
    using Classifier = std::function<HWND(HWND hwnd, ULONG msg)>;
    void classify(Classifier classifier) { m_classifier = std::move(classifier); }
    void clear() { m_recorded.clear(); }
    const std::vector<Recorded>& recorded() const { return m_recorded; }

    // Compares what was recorded with the expected sequence; the names map
    // handles to readable labels in the report.
    ::testing::AssertionResult matches(const std::vector<Expected>& expected) const;
    void name(HWND hwnd, std::string label) { m_names.emplace_back(hwnd, std::move(label)); }

private:
    std::string describe(HWND hwnd) const;
    std::set<HWND> m_watched;
    std::set<ULONG> m_ignored;
    std::set<ULONG> m_only;
    Classifier m_classifier;
    std::vector<Recorded> m_recorded;
    std::vector<std::pair<HWND, std::string>> m_names;
};

std::string message_name(ULONG msg);

} // namespace harness

// Checks a recorded sequence; on failure prints the context, both sequences and
// the caller's file and line.
#define EXPECT_SEQUENCE(spy, context, ...)                                                                             \
    EXPECT_TRUE((spy).matches(std::vector<harness::Expected>{__VA_ARGS__})) << "sequence: " << (context)
