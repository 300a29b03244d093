// A headless register: the window system without a display, one container
// window as the register view, the program's globals back at their start
// values, and every message box recorded and answered.
#pragma once

#include "files/document.h"
#include "platform/testing/pm_testing.h"
#include "register/register.h"
#include "register/view_access.h"
#include "tests/harness/message_box_log.h"
#include "tests/harness/program_state.h"

#include <pm/pm.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

class RegisterTest : public harness::HeadlessRegisterTest {
protected:
    harness::MessageBoxLog boxes;

    // Adds an entry the way the entry dialog does: fresh texts in the edit
    // buffer, FillInRecord, and a deposit's untaken check number released.
    PCNRITEM add(bool deposit, ULONG mm, ULONG dd, ULONG yy, const char* description, ULONG dollars, ULONG cents,
        const char* check = "", bool cleared = false)
    {
        szDescription = MakeText(description, kDescriptionMax);
        szCheckNum = MakeText(check, kCheckNumMax);
        FillInRecord(deposit, mm, dd, yy, szDescription, dollars, cents, szCheckNum, cleared);
        FreeText(szCheckNum); // null when the entry took it
        szCheckNum = nullptr;
        return entries().empty() ? nullptr : entries().back();
    }
    PCNRITEM payment(ULONG mm, ULONG dd, ULONG yy, const char* description, ULONG dollars, ULONG cents,
        const char* check = "", bool cleared = false)
    {
        return add(false, mm, dd, yy, description, dollars, cents, check, cleared);
    }
    PCNRITEM deposit(
        ULONG mm, ULONG dd, ULONG yy, const char* description, ULONG dollars, ULONG cents, bool cleared = false)
    {
        return add(true, mm, dd, yy, description, dollars, cents, "", cleared);
    }

    static std::vector<PCNRITEM> entries()
    {
        std::vector<PCNRITEM> out;
        auto* p = FirstEntry();
        while (p) {
            out.push_back(p);
            p = NextEntry(p);
        }
        return out;
    }
    static std::vector<std::string> balances()
    {
        std::vector<std::string> out;
        for (PCNRITEM p : entries())
            out.emplace_back(p->Balance);
        return out;
    }
    static std::vector<std::string> descriptions()
    {
        std::vector<std::string> out;
        for (PCNRITEM p : entries())
            out.emplace_back(p->Description);
        return out;
    }
    static void select(PCNRITEM p)
    {
        ASSERT_TRUE(
            WinSendMsg(hwndCnr, CM_SETRECORDEMPHASIS, MPFROMP(p), MPFROM2SHORT(TRUE, CRA_SELECTED | CRA_CURSORED)));
    }
    static PCNRITEM selected() { return SelectedEntry(); }
    // Every entry's invariants: texts agree with the fields.
    static void expect_consistent(const CNRITEM* p)
    {
        char text[kAmountTextSize];
        FormatAmount(text, p->currBalance, p->currBalanceC);
        EXPECT_STREQ(p->Balance, text);
        FormatCents(text, AmountCents(p->Amt, p->AmtC));
        if (p->Depst) {
            EXPECT_STREQ(p->Deposit, text);
            EXPECT_STREQ(p->Payment, " ");
            EXPECT_STREQ(p->CheckNum, " ");
        } else {
            EXPECT_STREQ(p->Payment, text);
            EXPECT_STREQ(p->Deposit, " ");
        }
        EXPECT_STREQ(p->Cleared, p->Clrd ? "\xFB" : " ");
        EXPECT_EQ(p->Date.day, static_cast<UCHAR>(p->dy));
        EXPECT_EQ(p->Date.month, static_cast<UCHAR>(p->mo));
        EXPECT_EQ(p->Date.year, static_cast<USHORT>(p->yr));
        EXPECT_TRUE(p->currBalance == 0 || p->currBalanceC == 0 || ((p->currBalance < 0) == (p->currBalanceC < 0)));
        EXPECT_LE(std::strlen(p->Description), kDescriptionMax);
        EXPECT_LE(std::strlen(p->CheckNum), kCheckNumMax);
    }
};
