// The search string and each search text are upper-cased into local buffers, so
// ss itself is never changed, not even while "Text not found." is on screen.
#include "register/search.h"

#include "register/app_base.h"
#include "register/globals.h"
#include "register/view_access.h"

#include <cstring>

namespace {

// Longest search text: a description and a check number.
constexpr std::size_t kSearchTextMax = kDescriptionMax + kCheckNumMax;

char fold(char c, bool fold_case)
{
    // Only a-z have another case here; every other byte matches only itself.
    return (fold_case && c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

std::size_t append(char* out, std::size_t n, PCSZ text, std::size_t max, bool fold_case)
{
    if (!text)
        return n;
    for (std::size_t i = 0; i < max && text[i]; ++i)
        out[n++] = fold(text[i], fold_case);
    return n;
}

// Tries every start position of the text in turn; an empty needle is a hit in
// any non-empty text.
bool contains(const char* text, std::size_t n, const char* needle, std::size_t m)
{
    if (n == 0 || m > n)
        return false;
    for (std::size_t start = 0; start + m <= n; ++start)
        if (std::memcmp(text + start, needle, m) == 0)
            return true;
    return false;
}

bool is_hit(const CNRITEM* entry, const char* needle, std::size_t m, bool fold_case)
{
    char text[kSearchTextMax];
    std::size_t n = append(text, 0, entry->Description, kDescriptionMax, fold_case);
    n = append(text, n, entry->CheckNum, kCheckNumMax, fold_case);
    return contains(text, n, needle, m);
}

} // namespace

void find()
{
    const bool forward = Forward != 0;
    const bool fold_case = Case == 0;

    PCNRITEM p = nullptr;
    if (Local) {
        PCNRITEM selected = SelectedEntry();
        if (selected)
            p = forward ? NextEntry(selected) : PrevEntry(selected);
    } else {
        // The whole register, from the end the direction starts at.
        p = forward ? FirstEntry() : LastEntry();
    }

    char needle[sizeof ss];
    const std::size_t m = append(needle, 0, ss, sizeof ss - 1, fold_case);

    for (; p; p = forward ? NextEntry(p) : PrevEntry(p)) {
        if (is_hit(p, needle, m, fold_case)) {
            WinSendMsg(hwndCnr, CM_SETRECORDEMPHASIS, MPFROMP(p), MPFROM2SHORT(TRUE, CRA_SELECTED | CRA_CURSORED));
            tempcnri = p;
            return;
        }
    }
    AppBase::DisplayMessage("Text not found.");
}

void scroll()
{
    tempcnri = SelectedEntry();
    if (!tempcnri)
        return;
    RECTL r{};
    QUERYRECORDRECT q{};
    q.cb = sizeof(QUERYRECORDRECT);
    q.pRecord = &tempcnri->rc;
    q.fRightSplitWindow = FALSE;
    q.fsExtent = CMA_TEXT;
    if (!WinSendMsg(hwndCnr, CM_QUERYRECORDRECT, MPFROMP(&r), MPFROMP(&q)))
        return;
    RECTL v{};
    if (!WinSendMsg(hwndCnr, CM_QUERYVIEWPORTRECT, MPFROMP(&v), MPFROM2SHORT(CMA_WORKSPACE, FALSE)))
        return;
    WinSendMsg(hwndCnr, CM_SCROLLWINDOW, MPFROMSHORT(CMA_VERTICAL), MPFROMLONG(v.yTop / 2 - r.yTop));
}
