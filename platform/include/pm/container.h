// The container control (WC_CONTAINER) in details view: records, columns and the
// messages through which the program fills, walks, sorts and draws them.
#pragma once

#include "types.h"

struct MINIRECORDCORE {
    ULONG cb;
    ULONG flRecordAttr;
    POINTL ptlIcon;
    MINIRECORDCORE* preccNextRecord;
    PSZ pszIcon;
    HPOINTER hptrIcon;
};
typedef MINIRECORDCORE* PMINIRECORDCORE;
// Records of a container made with CCS_MINIRECORDCORE are MINIRECORDCOREs.
typedef MINIRECORDCORE RECORDCORE;
typedef RECORDCORE* PRECORDCORE;

struct CDATE {
    UCHAR day;
    UCHAR month;
    USHORT year;
};

struct FIELDINFO {
    ULONG cb;
    ULONG flData;
    ULONG flTitle;
    PVOID pTitleData;
    ULONG offStruct;
    PVOID pUserData;
    FIELDINFO* pNextFieldInfo;
    ULONG cxWidth;
};
typedef FIELDINFO* PFIELDINFO;

struct FIELDINFOINSERT {
    ULONG cb;
    PFIELDINFO pFieldInfoOrder;
    ULONG fInvalidateFieldInfo;
    ULONG cFieldInfoInsert;
};

struct RECORDINSERT {
    ULONG cb;
    PRECORDCORE pRecordOrder;
    PRECORDCORE pRecordParent;
    ULONG fInvalidateRecord;
    ULONG zOrder;
    ULONG cRecordsInsert;
};

struct CNRINFO {
    ULONG cb;
    PVOID pSortRecord;
    PFIELDINFO pFieldInfoLast;
    PFIELDINFO pFieldInfoObject;
    PSZ pszCnrTitle;
    ULONG flWindowAttr;
    POINTL ptlOrigin;
    ULONG cDelta;
    ULONG cRecords;
    SIZEL slBitmapOrIcon;
    SIZEL slTreeBitmapOrIcon;
    HBITMAP hbmExpanded;
    HBITMAP hbmCollapsed;
    HPOINTER hptrExpanded;
    HPOINTER hptrCollapsed;
    LONG cyLineSpacing;
    LONG cxTreeIndent;
    LONG cxTreeLine;
    ULONG cFields;
    LONG xVertSplitbar;
};
typedef CNRINFO* PCNRINFO;

struct QUERYRECORDRECT {
    ULONG cb;
    PRECORDCORE pRecord;
    ULONG fRightSplitWindow;
    ULONG fsExtent;
};

struct NOTIFYRECORDENTER {
    HWND hwndCnr;
    ULONG fKey;
    PRECORDCORE pRecord;
};

struct CNRDRAWITEMINFO {
    PRECORDCORE pRecord;
    PFIELDINFO pFieldInfo;
};

// Sent with WM_DRAWITEM. hItem is pointer-sized: for a container it points at a
// CNRDRAWITEMINFO.
struct OWNERITEM {
    HWND hwnd;
    HPS hps;
    ULONG fsState;
    ULONG fsAttribute;
    ULONG fsStateOld;
    ULONG fsAttributeOld;
    RECTL rclItem;
    LONG idItem;
    ULONG_PTR hItem;
};
typedef OWNERITEM* POWNERITEM;

// The comparison a sort uses: negative, 0 or positive.
typedef SHORT (*PFNSORT)(PMINIRECORDCORE p1, PMINIRECORDCORE p2, PVOID pStorage);

// An extension of this container: the packed key of a comparison. pfnKey sets
// *pulKey and answers TRUE when the record's key fits 64 bits; comparing such
// keys as unsigned numbers must order records exactly as pfnCompare does. Every
// CM_SORTRECORD with pfnCompare then sorts the keys instead of calling the
// comparison (and calls it as before when some key does not fit).
typedef BOOL (*PFNSORTKEY)(const MINIRECORDCORE* pRecord, unsigned long long* pulKey);
void CnrSetSortKey(PFNSORT pfnCompare, PFNSORTKEY pfnKey);

// An extension of this container: its records in item order, for a walk of
// every record without a message per step (the same records CM_QUERYRECORD
// walks). The container names each record in 32 bits: the number of the chunk
// of memory it lies in (the high bits) and its place in the chunk in units of
// CNR_REF_UNIT bytes (the low CNR_REF_PLACE_BITS); CnrItemAt turns the ith into
// the record. pulRecords stays valid until records are inserted, removed or
// sorted, papbChunks as long as the container.
#define CNR_REF_PLACE_BITS 22
#define CNR_REF_UNIT 8
struct CNRITEMORDER {
    const ULONG* pulRecords; // cRecords references, in item order
    ULONG cRecords;
    unsigned char* const* papbChunks; // the chunks, by number
};
typedef CNRITEMORDER* PCNRITEMORDER;

inline PRECORDCORE CnrItemAt(const CNRITEMORDER& order, ULONG i)
{
    const ULONG ref = order.pulRecords[i];
    return reinterpret_cast<PRECORDCORE>(order.papbChunks[ref >> CNR_REF_PLACE_BITS] +
        static_cast<ULONG_PTR>(ref & ((1u << CNR_REF_PLACE_BITS) - 1)) * CNR_REF_UNIT);
}

// The item order of hwndCnr; no records for any other window.
CNRITEMORDER CnrQueryItemOrder(HWND hwndCnr);

// Container style.
#define CCS_EXTENDSEL 0x00000001L
#define CCS_MULTIPLESEL 0x00000002L
#define CCS_SINGLESEL 0x00000004L
#define CCS_AUTOPOSITION 0x00000008L
#define CCS_VERIFYPOINTERS 0x00000010L
#define CCS_READONLY 0x00000020L
#define CCS_MINIRECORDCORE 0x00000040L

// View attributes (CNRINFO.flWindowAttr).
#define CV_TEXT 0x00000001L
#define CV_NAME 0x00000002L
#define CV_ICON 0x00000004L
#define CV_DETAIL 0x00000008L
#define CV_FLOW 0x00000010L
#define CV_MINI 0x00000020L
#define CV_TREE 0x00000040L
#define CA_CONTAINERTITLE 0x00000200L
#define CA_TITLESEPARATOR 0x00004000L
#define CA_DETAILSVIEWTITLES 0x00000400L

// Record attributes (emphasis).
#define CRA_SELECTED 0x00000001L
#define CRA_TARGET 0x00000002L
#define CRA_CURSORED 0x00000004L
#define CRA_INUSE 0x00000008L
#define CRA_FILTERED 0x00000010L
#define CRA_DROPONABLE 0x00000020L
#define CRA_RECORDREADONLY 0x00000040L
#define CRA_EXPANDED 0x00000080L
#define CRA_COLLAPSED 0x00000100L

// Field attributes (FIELDINFO.flData and flTitle).
#define CFA_LEFT 0x00000001L
#define CFA_RIGHT 0x00000002L
#define CFA_CENTER 0x00000004L
#define CFA_TOP 0x00000008L
#define CFA_VCENTER 0x00000010L
#define CFA_BOTTOM 0x00000020L
#define CFA_INVISIBLE 0x00000040L
#define CFA_BITMAPORICON 0x00000100L
#define CFA_SEPARATOR 0x00000200L
#define CFA_HORZSEPARATOR 0x00000400L
#define CFA_STRING 0x00000800L
#define CFA_OWNER 0x00001000L
#define CFA_DATE 0x00002000L
#define CFA_TIME 0x00004000L
#define CFA_FIREADONLY 0x00008000L
#define CFA_FITITLEREADONLY 0x00010000L
#define CFA_ULONG 0x00020000L

// Placement and query flags. CMA_FIRST..CMA_NEXT and CMA_END double as record
// positions in RECORDINSERT.pRecordOrder and FIELDINFOINSERT.pFieldInfoOrder.
#define CMA_TOP 0x0001
#define CMA_BOTTOM 0x0002
#define CMA_LEFT 0x0004
#define CMA_RIGHT 0x0008
#define CMA_FIRST 0x0010
#define CMA_LAST 0x0020
#define CMA_END 0x0040
#define CMA_PREV 0x0080
#define CMA_NEXT 0x0100
#define CMA_HORIZONTAL 0x0200
#define CMA_VERTICAL 0x0400
#define CMA_ICON 0x0800
#define CMA_TEXT 0x1000
#define CMA_PARTIAL 0x2000
#define CMA_COMPLETE 0x4000
#define CMA_ITEMORDER 0x0001
#define CMA_WINDOW 0x0002
#define CMA_WORKSPACE 0x0004
#define CMA_ZORDER 0x0008
#define CMA_FREE 0x0001
#define CMA_INVALIDATE 0x0002

// CM_SETCNRINFO masks.
#define CMA_PSORTRECORD 0x00000001L
#define CMA_PFIELDINFOLAST 0x00000002L
#define CMA_PFIELDINFOOBJECT 0x00000004L
#define CMA_CNRTITLE 0x00000008L
#define CMA_FLWINDOWATTR 0x00000010L
#define CMA_PTLORIGIN 0x00000020L
#define CMA_DELTA 0x00000040L
#define CMA_SLBITMAPORICON 0x00000080L
#define CMA_LINESPACING 0x00004000L
#define CMA_XVERTSPLITBAR 0x00010000L

// Messages. Flags that travel together are packed with MPFROM2SHORT: for
// CM_QUERYRECORD mp2 is MPFROM2SHORT(CMA_FIRST|CMA_LAST|CMA_NEXT|CMA_PREV,
// CMA_ITEMORDER), the command in the low word and the order in the high word;
// CM_SETRECORDEMPHASIS mp2 is MPFROM2SHORT(on, CRA_*); CM_REMOVERECORD and
// CM_REMOVEDETAILFIELDINFO mp2 are MPFROM2SHORT(count, CMA_FREE|CMA_INVALIDATE).
// Every message's parameters and result: platform/container/container_proc.h.
#define CM_ALLOCDETAILFIELDINFO 0x0330
#define CM_ALLOCRECORD 0x0331
#define CM_ARRANGE 0x0332
#define CM_ERASERECORD 0x0333
#define CM_FILTER 0x0334
#define CM_FREEDETAILFIELDINFO 0x0335
#define CM_FREERECORD 0x0336
#define CM_HORZSCROLLSPLITWINDOW 0x0337
#define CM_INSERTDETAILFIELDINFO 0x0338
#define CM_INSERTRECORD 0x0339
#define CM_INVALIDATEDETAILFIELDINFO 0x033a
#define CM_INVALIDATERECORD 0x033b
#define CM_PAINTBACKGROUND 0x033c
#define CM_QUERYCNRINFO 0x033d
#define CM_QUERYDETAILFIELDINFO 0x033e
#define CM_QUERYDRAGIMAGE 0x033f
#define CM_QUERYRECORD 0x0340
#define CM_QUERYRECORDEMPHASIS 0x0341
#define CM_QUERYRECORDFROMRECT 0x0342
#define CM_QUERYRECORDRECT 0x0343
#define CM_QUERYVIEWPORTRECT 0x0344
#define CM_REMOVEDETAILFIELDINFO 0x0345
#define CM_REMOVERECORD 0x0346
#define CM_SCROLLWINDOW 0x0347
#define CM_SEARCHSTRING 0x0348
#define CM_SETCNRINFO 0x0349
#define CM_SETRECORDEMPHASIS 0x034a
#define CM_SORTRECORD 0x034b

// Notification codes (WM_CONTROL high word) sent to the container's owner.
#define CN_DRAGAFTER 101
#define CN_DRAGLEAVE 102
#define CN_DRAGOVER 103
#define CN_DROP 104
#define CN_DROPHELP 105
#define CN_ENTER 106
#define CN_INITDRAG 107
#define CN_EMPHASIS 108
#define CN_KILLFOCUS 109
#define CN_SCROLL 110
#define CN_QUERYDELTA 111
#define CN_SETFOCUS 112
#define CN_REALLOCPSZ 113
#define CN_HELP 114
#define CN_CONTEXTMENU 115
