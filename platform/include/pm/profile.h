// Profile (INI) files: named data and text items kept under application names.
#pragma once

#include "types.h"

// A handle to the profile file, which is made when it does not exist; NULLHANDLE
// when it can be neither read nor made. A damaged file gives what can still be
// read in it.
HINI PrfOpenProfile(HAB hab, PCSZ pszFileName);
BOOL PrfCloseProfile(HINI hini);
// TRUE when the item exists and fits: *pulBufferLength becomes its size. A NULL
// pszApp (or pszKey) gives the names of the applications (or of the keys of
// pszApp), each with its terminator, and one terminator more.
BOOL PrfQueryProfileData(HINI hini, PCSZ pszApp, PCSZ pszKey, PVOID pBuffer, PULONG pulBufferLength);
// The length copied, terminator included; 0 when there is no such item and no
// default, or when the text does not fit the buffer (a text is never cut).
ULONG PrfQueryProfileString(HINI hini, PCSZ pszApp, PCSZ pszKey, PCSZ pszDefault, PVOID pBuffer, ULONG ulBufferLength);
// TRUE once the file holds the change. A NULL pData (pszData) removes the key; a
// NULL pszKey removes the application.
BOOL PrfWriteProfileData(HINI hini, PCSZ pszApp, PCSZ pszKey, const void* pData, ULONG ulDataLength);
BOOL PrfWriteProfileString(HINI hini, PCSZ pszApp, PCSZ pszKey, PCSZ pszData);
