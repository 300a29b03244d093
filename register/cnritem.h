// One register entry: the register view's record header followed by the entry's
// texts, flags, date, amount, running balance and creation number.
#pragma once

#include "register/money.h"

#include <pm/pm.h>

struct CNRITEM {
    MINIRECORDCORE rc; // the register view's; the register sets only rc.cb
    PSZ CheckNum;      // a payment's own text (at most 5 characters), a deposit's blank text
    PSZ Description;   // own text, at most 49 characters
    PSZ Cleared;       // the cleared mark or the blank text, as Clrd says
    ULONG Clrd;        // nonzero: cleared
    ULONG Depst;       // nonzero: deposit; 0: payment
    PSZ Balance;       // amount text of (currBalance, currBalanceC), own
    PSZ Payment;       // a payment's amount text (own), a deposit's blank text
    PSZ Deposit;       // a deposit's amount text (own), a payment's blank text
    CDATE Date;        // dy, mo, yr cut to 8, 8 and 16 bits
    ULONG mo;          // 1-12
    ULONG dy;          // 1-31
    ULONG yr;          // two-digit year as entered
    ULONG Amt;         // amount, whole dollars
    ULONG AmtC;        // amount, cents
    // Running balance after this entry. Dollars are 64-bit so that no register
    // can overflow them; cents carry the same sign.
    LONGLONG currBalance;
    LONG currBalanceC;
    LONG index; // creation number, unique within a run
};
typedef CNRITEM* PCNRITEM;

// Longest own texts, without their terminators.
constexpr ULONG kCheckNumMax = 5;
constexpr ULONG kDescriptionMax = 49;

// The shared display texts; never released and never written.
extern const CHAR szBlank[2];       // " "
extern const CHAR szClearedMark[2]; // 0xFB, a check mark in code page 437
// The balance text of an entry whose balance found no memory for its text: a
// marker that cannot be taken for an amount. Shared like the two above; an entry
// shows it until its balance is made again.
extern const CHAR szNoMemoryBalance[10]; // "$########"

inline PSZ BlankText()
{
    return const_cast<PSZ>(szBlank);
}
inline PSZ ClearedMarkText()
{
    return const_cast<PSZ>(szClearedMark);
}
inline PSZ NoMemoryBalanceText()
{
    return const_cast<PSZ>(szNoMemoryBalance);
}
