// Profile (INI) files: named data and text items kept under application names.
#pragma once

#include "types.h"

HINI PrfOpenProfile(HAB hab, PCSZ pszFileName);
BOOL PrfCloseProfile(HINI hini);
BOOL PrfQueryProfileData(HINI hini, PCSZ pszApp, PCSZ pszKey, PVOID pBuffer, PULONG pulBufferLength);
ULONG PrfQueryProfileString(HINI hini, PCSZ pszApp, PCSZ pszKey, PCSZ pszDefault, PVOID pBuffer,
                            ULONG ulBufferLength);
BOOL PrfWriteProfileData(HINI hini, PCSZ pszApp, PCSZ pszKey, const void* pData, ULONG ulDataLength);
BOOL PrfWriteProfileString(HINI hini, PCSZ pszApp, PCSZ pszKey, PCSZ pszData);
