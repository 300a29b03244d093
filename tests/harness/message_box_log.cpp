// The message box log.
#include "tests/harness/message_box_log.h"

namespace harness {

namespace {
// The low four bits of the style hold the button set, so icon and other flags are masked off
// before the choice; MB_OKCANCEL lands in the default case.
ULONG default_answer(ULONG style)
{
    switch (style & 0x000f) {
    case MB_YESNO:
    case MB_YESNOCANCEL:
        return MBID_YES;
    case MB_RETRYCANCEL:
        return MBID_RETRY;
    case MB_ABORTRETRYIGNORE:
        return MBID_ABORT;
    case MB_CANCEL:
        return MBID_CANCEL;
    case MB_ENTER:
        return MBID_ENTER;
    default:
        return MBID_OK;
    }
}
} // namespace

MessageBoxLog::MessageBoxLog(Mode mode) : m_mode(mode)
{
    // The handler keeps a pointer to this log, so the log must outlive it.
    pm::testing::set_message_box_handler([this](const pm::testing::MessageBoxInfo& info) -> ULONG {
        m_boxes.push_back(info);
        if (m_mode == Mode::LeaveWaiting)
            return 0;
        // With MBID_NO queued, a first MB_YESNO box gets MBID_NO and the next one MBID_YES.
        if (!m_answers.empty()) {
            ULONG answer = m_answers.front();
            m_answers.pop_front();
            return answer;
        }
        return default_answer(info.style);
    });
}

MessageBoxLog::~MessageBoxLog()
{
    pm::testing::set_message_box_handler({});
}

std::vector<std::string> MessageBoxLog::texts() const
{
    std::vector<std::string> result;
    for (const auto& box : m_boxes)
        result.push_back(box.text);
    return result;
}

} // namespace harness
