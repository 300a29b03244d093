// The document state of the one register the program works on.
#include "files/document.h"

HWND hwndFrm = NULLHANDLE;
ULONG newfile = 1;
CHAR FileN[261] = "";
PSZ FileName = FileN;
PCSZ noname = "c:\\noname.qvl";
