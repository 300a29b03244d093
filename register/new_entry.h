// A new entry at the end of the register.
#pragma once

#include <pm/pm.h>

// Builds one entry from the values given and appends it after the last entry of
// the register view, carrying Blnce/Blnce_cents forward. It takes over
// Description, and CheckNum for a payment (texts made by MakeText); a deposit's
// CheckNum stays the caller's. Texts longer than their bounds are cut. When a
// text taken over is szDescription or szCheckNum, that global is set to null.
void FillInRecord(ULONG Deposit, ULONG mm, ULONG dd, ULONG yy, PSZ Description, ULONG Amount, ULONG Amt_cents,
    PSZ CheckNum, ULONG Cleared);
