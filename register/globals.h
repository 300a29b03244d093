// The register's shared state: the register view, the current entry, the mode,
// the running-balance accumulator, the creation counter, the entry edit buffer
// and the search options.
#pragma once

#include "register/cnritem.h"

#include <pm/pm.h>

extern HWND hwndCnr;      // the register view (container control, id 400)
extern PCNRITEM tempcnri; // the current entry, or null
extern ULONG rec;         // 0 normal mode, 1 reconcile mode

// Running-balance accumulator, a money pair. Dollars are 64-bit like the
// entries' balances.
extern LONGLONG Blnce;
extern LONG Blnce_cents;

extern ULONG globalIndex; // the next creation number; only grows

// Nonzero while the register holds changes that are not in its file.
extern ULONG notsaved;

// Entry edit buffer: one entry's values on their way from the entry dialog or the
// file reader to the register. szCheckNum and szDescription are texts made by
// MakeText each time the buffer is filled; whoever takes them releases them.
extern ULONG Month;
extern ULONG Day;
extern ULONG Year;
extern ULONG Amt;
extern ULONG Amt_cnts;
extern ULONG Clrd;
extern ULONG Depst;
extern PSZ szCheckNum;
extern PSZ szDescription;
extern ULONG tDepst; // deposit flag of the record the file reader is reading
extern ULONG tClrd;  // cleared flag of that record

// Search options and search string (the Find dialog sets them).
extern ULONG Local;   // nonzero: from the selected entry; 0: the entire register
extern ULONG Forward; // nonzero: toward later entries
extern ULONG Case;    // nonzero: case-sensitive
extern CHAR ss[55];   // the search string, at most 49 characters
extern PSZ pszSS;     // points at ss
