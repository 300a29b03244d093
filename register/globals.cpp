/*
 * Defines the register's shared state with its start values: normal mode, a zero balance, creation
 * numbers from 1, and a case-insensitive forward search from the selected entry.
 */
#include "register/globals.h"

HWND hwndCnr = 0;
PCNRITEM tempcnri = nullptr;
ULONG rec = 0;

LONGLONG Blnce = 0;
LONG Blnce_cents = 0;

ULONG globalIndex = 1;

ULONG notsaved = 0;

ULONG Month = 0;
ULONG Day = 0;
ULONG Year = 0;
ULONG Amt = 0;
ULONG Amt_cnts = 0;
ULONG Clrd = 0;
ULONG Depst = 0;
PSZ szCheckNum = nullptr;
PSZ szDescription = nullptr;
ULONG tDepst = 0;
ULONG tClrd = 0;

ULONG Local = 1;
ULONG Forward = 1;
ULONG Case = 0;
CHAR ss[55] = "";
PSZ pszSS = ss;
