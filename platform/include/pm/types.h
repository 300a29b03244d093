// Basic types and parameter-packing helpers of our PM-style API.
#pragma once

#include <cstddef>
#include <cstdint>

// The widths are fixed, so ULONG and LONG stay at 32 bits even where the compiler's own long has
// 64. A pointer does not fit in them there; ULONG_PTR is the integer for that.
typedef std::uint32_t ULONG;
typedef std::int32_t LONG;
typedef std::uint16_t USHORT;
typedef std::int16_t SHORT;
typedef std::uint8_t UCHAR;
typedef std::uint8_t BYTE;
typedef char CHAR;
// BOOL is a plain 32-bit number, so test it for zero or non-zero; a result of 2 is true but not
// equal to TRUE.
typedef ULONG BOOL;
typedef void VOID;
typedef void* PVOID;
typedef char* PSZ;
typedef const char* PCSZ;
typedef char* PCH;
typedef const char* PCCH;
typedef ULONG* PULONG;
typedef LONG* PLONG;
typedef std::uintptr_t ULONG_PTR;

#ifndef TRUE
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif
#define NULLHANDLE ((ULONG)0)

// Handles are opaque 32-bit numbers. A handle is never reused while the program runs.
typedef ULONG LHANDLE;
// All handle types are the same integer type, so the compiler does not notice an HPS passed where
// an HWND is wanted.
typedef LHANDLE HWND;
typedef LHANDLE HAB;
typedef LHANDLE HMQ;
typedef LHANDLE HPS;
typedef LHANDLE HRGN;
typedef LHANDLE HMODULE;
typedef LHANDLE HACCEL;
typedef LHANDLE HINI;
typedef LHANDLE HPOINTER;
typedef LHANDLE HBITMAP;
typedef LHANDLE HFILE;
typedef ULONG APIRET;
typedef ULONG ERRORID;
typedef HWND* PHWND;
typedef HFILE* PHFILE;

// Message parameters and results are pointer-sized, so a pointer fits in either.
typedef void* MPARAM;
typedef void* MRESULT;

typedef MRESULT (*PFNWP)(HWND, ULONG, MPARAM, MPARAM);

struct POINTL {
    LONG x;
    LONG y;
};
typedef POINTL* PPOINTL;

struct SIZEL {
    LONG cx;
    LONG cy;
};

// The y axis points upwards, so yTop is the larger one. A rectangle {10, 20, 110, 50} is 110 - 10
// = 100 wide and 50 - 20 = 30 high.
struct RECTL {
    LONG xLeft;
    LONG yBottom;
    LONG xRight;
    LONG yTop;
};
typedef RECTL* PRECTL;

struct QMSG {
    HWND hwnd;
    ULONG msg;
    MPARAM mp1;
    MPARAM mp2;
    ULONG time;
    POINTL ptl;
    ULONG reserved;
};
typedef QMSG* PQMSG;

// cy comes before cx and y before x, the reverse of the argument order of WinSetWindowPos. Set the
// members by name, as a positional initializer easily swaps them.
struct SWP {
    ULONG fl;
    LONG cy;
    LONG cx;
    LONG y;
    LONG x;
    HWND hwndInsertBehind;
    HWND hwnd;
};
typedef SWP* PSWP;

// Packing helpers. An MPARAM carries either a pointer or up to 32 bits of value.
#define MPVOID ((MPARAM)0)
#define MPFROMP(p) ((MPARAM)(void*)(p))
#define MPFROMHWND(h) ((MPARAM)(ULONG_PTR)(ULONG)(h))
// The step through ULONG drops the sign extension: -1 travels as 0xFFFFFFFF. LONGFROMMP gives a
// ULONG back, so cast it to LONG to see -1 again.
#define MPFROMLONG(l) ((MPARAM)(ULONG_PTR)(ULONG)(l))
#define MPFROMSHORT(s) ((MPARAM)(ULONG_PTR)(USHORT)(s))
// s1 goes to the low half and s2 to the high half: (5, 7) gives 0x00070005. The USHORT casts keep
// a negative s1 from spilling ones over s2.
#define MPFROM2SHORT(s1, s2) ((MPARAM)(ULONG_PTR)(((ULONG)(USHORT)(s1)) | (((ULONG)(USHORT)(s2)) << 16)))
#define MPFROMCHAR(c) ((MPARAM)(ULONG_PTR)(UCHAR)(c))
#define MPFROM2UCHAR_SHORT(c1, c2, s)                                                                                  \
    ((MPARAM)(ULONG_PTR)(((ULONG)(UCHAR)(c1)) | (((ULONG)(UCHAR)(c2)) << 8) | (((ULONG)(USHORT)(s)) << 16)))

#define PVOIDFROMMP(mp) ((void*)(mp))
#define HWNDFROMMP(mp) ((HWND)(ULONG)(ULONG_PTR)(mp))
// This keeps only the low 32 bits, so a pointer must be read with PVOIDFROMMP.
#define LONGFROMMP(mp) ((ULONG)(ULONG_PTR)(mp))
#define SHORT1FROMMP(mp) ((USHORT)(ULONG)(ULONG_PTR)(mp))
#define SHORT2FROMMP(mp) ((USHORT)(((ULONG)(ULONG_PTR)(mp)) >> 16))
#define CHAR1FROMMP(mp) ((UCHAR)((ULONG)(ULONG_PTR)(mp)))
#define CHAR2FROMMP(mp) ((UCHAR)(((ULONG)(ULONG_PTR)(mp)) >> 8))
#define CHAR3FROMMP(mp) ((UCHAR)(((ULONG)(ULONG_PTR)(mp)) >> 16))
#define CHAR4FROMMP(mp) ((UCHAR)(((ULONG)(ULONG_PTR)(mp)) >> 24))

#define MRFROMP(p) ((MRESULT)(void*)(p))
#define MRFROMLONG(l) ((MRESULT)(ULONG_PTR)(ULONG)(l))
#define MRFROMSHORT(s) ((MRESULT)(ULONG_PTR)(USHORT)(s))
#define MRFROM2SHORT(s1, s2) ((MRESULT)(ULONG_PTR)(((ULONG)(USHORT)(s1)) | (((ULONG)(USHORT)(s2)) << 16)))
#define LONGFROMMR(mr) ((ULONG)(ULONG_PTR)(mr))
#define SHORT1FROMMR(mr) ((USHORT)(ULONG)(ULONG_PTR)(mr))
#define SHORT2FROMMR(mr) ((USHORT)(((ULONG)(ULONG_PTR)(mr)) >> 16))
#define PVOIDFROMMR(mr) ((void*)(mr))

#define MAKEULONG(l, h) ((ULONG)(((USHORT)(l)) | (((ULONG)(USHORT)(h)) << 16)))
#define LOUSHORT(l) ((USHORT)(ULONG)(l))
#define HIUSHORT(l) ((USHORT)(((ULONG)(l)) >> 16))
