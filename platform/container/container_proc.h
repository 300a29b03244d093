// The window procedure of the container class (WC_CONTAINER) and the way to
// reach a container's records from the code that draws it.
//
// Message parameters, as this container reads them:
//   CM_ALLOCRECORD          mp1 extra bytes beyond MINIRECORDCORE, mp2 count;
//                           returns the first record (a chain through
//                           preccNextRecord when count > 1) or null.
//   CM_INSERTRECORD         mp1 first record, mp2 RECORDINSERT*; returns the
//                           number of records, 0 on failure.
//   CM_QUERYRECORD          mp1 record (for CMA_NEXT/CMA_PREV), mp2
//                           MPFROM2SHORT(CMA_FIRST|CMA_LAST|CMA_NEXT|CMA_PREV,
//                           CMA_ITEMORDER); returns the record or null.
//   CM_QUERYRECORDEMPHASIS  mp1 record to search after, or CMA_FIRST as a pointer
//                           value; mp2 MPFROMSHORT(CRA_*); returns record or null.
//   CM_SETRECORDEMPHASIS    mp1 record, mp2 MPFROM2SHORT(on, CRA_*); TRUE/FALSE.
//   CM_REMOVERECORD         mp1 PRECORDCORE array or null (all), mp2
//                           MPFROM2SHORT(count, CMA_FREE|CMA_INVALIDATE); returns
//                           the records left, or -1.
//   CM_FREERECORD           mp1 PRECORDCORE array, mp2 count (records not inserted).
//   CM_INVALIDATERECORD     mp1 array or null, mp2 MPFROM2SHORT(count, flags):
//                           every record is redrawn.
//   CM_SORTRECORD           mp1 PFNSORT, mp2 user data; TRUE.
//   CM_QUERYCNRINFO         mp1 CNRINFO*, mp2 its size; returns bytes copied.
//   CM_SETCNRINFO           mp1 CNRINFO*, mp2 CMA_* mask; TRUE/FALSE.
//   CM_ALLOCDETAILFIELDINFO mp1 count; returns the first FIELDINFO of a chain.
//   CM_INSERTDETAILFIELDINFO mp1 first FIELDINFO, mp2 FIELDINFOINSERT*; returns
//                           the number of columns, 0 on failure.
//   CM_REMOVEDETAILFIELDINFO mp1 PFIELDINFO array or null (all), mp2
//                           MPFROM2SHORT(count, CMA_FREE); columns left, or -1.
//   CM_FREEDETAILFIELDINFO  mp1 PFIELDINFO array, mp2 count (columns not inserted).
//   CM_QUERYDETAILFIELDINFO mp1 column, mp2 CMA_FIRST|CMA_LAST|CMA_NEXT|CMA_PREV.
//   CM_INVALIDATEDETAILFIELDINFO: the columns are redrawn.
//   CM_QUERYRECORDRECT      mp1 RECTL* to fill, mp2 QUERYRECORDRECT*; TRUE/FALSE.
//   CM_QUERYVIEWPORTRECT    mp1 RECTL* to fill, mp2 MPFROM2SHORT(CMA_WINDOW or
//                           CMA_WORKSPACE, right split window); TRUE/FALSE.
//   CM_SCROLLWINDOW         mp1 CMA_VERTICAL, mp2 pixels (positive toward later
//                           records), clamped to the scrollable range; TRUE.
//                           Horizontal scrolling is not supported (FALSE).
//   WM_SIZE                 mp2 new size: cx in the low word, cy in the high word.
// Rectangles are in the viewport frame described in record_store.h: origin at the
// viewport's lower-left corner, y up; CMA_WINDOW and CMA_WORKSPACE give the same
// viewport rectangle there. Other messages go to WinDefWindowProc.
#pragma once

#include "record_store.h"

#include <pm/types.h>

namespace pm {

MRESULT container_window_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

// The records of a container window, or null for any other window (and for a
// container that is being destroyed).
container::RecordStore* container_store(HWND hwnd);

} // namespace pm
