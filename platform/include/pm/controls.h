// Dialog controls: buttons, static texts and bitmaps, entry fields, spin buttons.
#pragma once

#include "types.h"

// ---- Buttons ----------------------------------------------------------------
#define BS_PUSHBUTTON 0L
#define BS_CHECKBOX 1L
#define BS_AUTOCHECKBOX 2L
#define BS_RADIOBUTTON 3L
#define BS_AUTORADIOBUTTON 4L
#define BS_3STATE 5L
#define BS_AUTO3STATE 6L
#define BS_USERBUTTON 7L
// The button kinds 0 to 7 are consecutive numbers, not flags, so mask a style with
// BS_PRIMARYSTYLES and compare the result. Testing style & BS_CHECKBOX would also match
// BS_RADIOBUTTON, because 3 & 1 is 1.
#define BS_PRIMARYSTYLES 0x000fL
#define BS_HELP 0x0100L
#define BS_SYSCOMMAND 0x0200L
#define BS_DEFAULT 0x0400L
#define BS_NOPOINTERFOCUS 0x0800L

#define BM_CLICK 0x0120
#define BM_QUERYCHECKINDEX 0x0121
#define BM_QUERYHILITE 0x0122
#define BM_SETHILITE 0x0123
#define BM_QUERYCHECK 0x0124
#define BM_SETCHECK 0x0125
#define BM_SETDEFAULT 0x0126

// WM_CONTROL notification codes of buttons.
#define BN_CLICKED 1
#define BN_DBLCLICKED 2

// ---- Static controls -----------------------------------------------------------
#define SS_TEXT 0x0001L
#define SS_GROUPBOX 0x0002L
// The static kinds are numbers too: SS_ICON (3) has the bits of both SS_TEXT and SS_GROUPBOX.
// SS_AUTOSIZE lies above them and can be ORed in.
#define SS_ICON 0x0003L
#define SS_BITMAP 0x0004L
#define SS_FGNDRECT 0x0005L
#define SS_HALFTONERECT 0x0006L
#define SS_BKGNDRECT 0x0007L
#define SS_AUTOSIZE 0x0040L

// Text alignment in static texts.
#define DT_WORDBREAK_STATIC 0x4000L

// ---- Entry fields ---------------------------------------------------------------
#define ES_LEFT 0x00000000L
#define ES_CENTER 0x00000001L
#define ES_RIGHT 0x00000002L
#define ES_AUTOSCROLL 0x00000004L
#define ES_MARGIN 0x00000008L
#define ES_AUTOTAB 0x00000010L
#define ES_READONLY 0x00000020L
#define ES_UNREADABLE 0x00000080L

#define EM_QUERYCHANGED 0x0140
#define EM_QUERYSEL 0x0141
#define EM_SETSEL 0x0142
#define EM_SETTEXTLIMIT 0x0143
#define EM_QUERYREADONLY 0x014a
#define EM_SETREADONLY 0x014b

// These codes overlap those of other controls: EN_SETFOCUS and BN_CLICKED are both 1. A WM_CONTROL
// handler must therefore look at the control id before the code.
#define EN_SETFOCUS 0x0001
#define EN_KILLFOCUS 0x0002
#define EN_CHANGE 0x0004

// ---- Spin buttons ----------------------------------------------------------------
#define SPBS_ALLCHARACTERS 0x00000000L
#define SPBS_NUMERICONLY 0x00000001L
#define SPBS_READONLY 0x00000002L
#define SPBS_MASTER 0x00000010L
#define SPBS_SERVANT 0x00000000L
#define SPBS_JUSTDEFAULT 0x00000000L
#define SPBS_JUSTLEFT 0x00000008L
#define SPBS_JUSTRIGHT 0x00000004L
// SPBS_JUSTCENTER is SPBS_JUSTLEFT and SPBS_JUSTRIGHT together (8 | 4 = 0xc), so mask with it and
// compare the result instead of testing one bit.
#define SPBS_JUSTCENTER 0x0000000cL
#define SPBS_NOBORDER 0x00000020L
#define SPBS_FASTSPIN 0x00000100L
#define SPBS_PADWITHZEROS 0x00000080L

#define SPBM_OVERRIDESETLIMITS 0x0200
#define SPBM_QUERYLIMITS 0x0201
#define SPBM_SETTEXTLIMIT 0x0202
#define SPBM_SPINUP 0x0203
#define SPBM_SPINDOWN 0x0204
#define SPBM_QUERYVALUE 0x0205
#define SPBM_SETARRAY 0x0206
#define SPBM_SETLIMITS 0x0207
#define SPBM_SETCURRENTVALUE 0x0208
#define SPBM_SETMASTER 0x0209

// SPBM_QUERYVALUE mp2 low word.
#define SPBQ_UPDATEIFVALID 0
#define SPBQ_ALWAYSUPDATE 1
// Compare this option as a whole value: 3 also contains the bit of SPBQ_ALWAYSUPDATE.
#define SPBQ_DONOTUPDATE 3

// The notification codes go on where the SPBM_ messages stop, from 0x20a to 0x20f, which stays
// below HM_MSG_BASE (0x0220).
#define SPBN_UPARROW 0x20a
#define SPBN_DOWNARROW 0x20b
#define SPBN_ENDSPIN 0x20c
#define SPBN_CHANGE 0x20d
#define SPBN_SETFOCUS 0x20e
#define SPBN_KILLFOCUS 0x20f
