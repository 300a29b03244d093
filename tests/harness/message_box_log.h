// Records every message box the program shows (caption, text, style, owner)
// and answers it as the test says.
#pragma once

#include "platform/testing/pm_testing.h"

#include <pm/pm.h>

#include <deque>
#include <string>
#include <vector>

namespace harness {

class MessageBoxLog {
public:
    // Boxes are answered at once: with the queued answers in order, then with the
    // default (MBID_OK, or the first button's id for boxes without OK). With
    // leave_waiting, boxes are only recorded and wait for real input.
    enum class Mode { AnswerAtOnce, LeaveWaiting };
    explicit MessageBoxLog(Mode mode = Mode::AnswerAtOnce);
    ~MessageBoxLog();
    MessageBoxLog(const MessageBoxLog&) = delete;
    MessageBoxLog& operator=(const MessageBoxLog&) = delete;

    void answer_next(ULONG mbid) { m_answers.push_back(mbid); }
    const std::vector<pm::testing::MessageBoxInfo>& boxes() const { return m_boxes; }
    size_t count() const { return m_boxes.size(); }
    const pm::testing::MessageBoxInfo& last() const { return m_boxes.back(); }
    std::vector<std::string> texts() const;
    void clear() { m_boxes.clear(); }

private:
    Mode m_mode;
    std::deque<ULONG> m_answers;
    std::vector<pm::testing::MessageBoxInfo> m_boxes;
};

} // namespace harness
