/* The ids of Quorvell's resources, commands, controls and help panels. The program,
   its tests and the resource script quorvell.rc (which includes this file) all use
   these names, so an id is changed here and nowhere else.

   This file is read by the C++ compiler and by the resource script parser: it may
   hold only comments, #pragma once and #define lines of the form
   "#define NAME value" on one line each. */
#pragma once

/* ---- Resources of the main window -------------------------------------------- */
#define ID_MAINWINDOW 1 /* the frame's window id, its menu bar, accelerator table and icon */
#define ID_POPUPMENU 55 /* the register view's pop-up menu */
#define ID_LOGO 1       /* bitmap: the product logo */

/* ---- Dialog templates -------------------------------------------------------- */
#define IDD_ENTRY 300 /* Add Record and Modify Record */
#define IDD_FIND 48
#define IDD_PRODUCT 3      /* product information */
#define ID_DIALOGFRAME 100 /* the window id each dialog's frame is given */

/* ---- Commands: menu bar, pop-up menu and accelerator keys -------------------- */
#define IDM_FILE 100 /* submenu */
#define IDM_NEW 101
#define IDM_OPEN 102
#define IDM_SAVE 103
#define IDM_SAVEAS 104
#define IDM_PRINT 105
#define IDM_EXIT 106
#define IDM_UPDATE 200 /* submenu */
#define IDM_ADD 201
#define IDM_MODIFY 203
#define IDM_DELETE 204
#define IDM_TOGGLECLEARED 56
#define IDM_RECONCILE 303
#define IDM_SEARCH 600 /* submenu */
#define IDM_FIND 302
#define IDM_FINDNEXT 601
#define IDM_HELP 500 /* submenu */
#define IDM_HELPCONTENTS 58
#define IDM_HELPINDEX 59
#define IDM_GENERALHELP 60
#define IDM_USINGHELP 61
#define IDM_PRODUCTINFO 501
#define IDM_CONTEXTHELP 57 /* "Help..." of the pop-up menu */

/* ---- Controls of the main window --------------------------------------------- */
#define IDC_REGISTER 400 /* the register view (container) */

/* ---- Controls of the entry dialog (IDD_ENTRY) -------------------------------- */
#define IDC_CHECKNUMBER_LABEL 102
#define IDC_DATE_LABEL 103
#define IDC_DESCRIPTION_LABEL 107
#define IDC_AMOUNT_LABEL 113      /* "Amount of" */
#define IDC_TRANSACTION_LABEL 110 /* "Transaction", the second line of it */
#define IDC_TYPE_GROUP 114        /* "Type of Transaction" */
#define IDC_DOLLAR_LABEL 117      /* "$" */
#define IDC_CHECKNUMBER 304
#define IDC_MONTH 305
#define IDC_DAY 306
#define IDC_YEAR 307
#define IDC_DESCRIPTION 308
#define IDC_DOLLARS 309
#define IDC_CENTS 310
#define IDC_PAYMENT 301
#define IDC_DEPOSIT 302
#define IDC_CLEARED 313

/* ---- Controls of the find dialog (IDD_FIND) ---------------------------------- */
#define IDC_FINDTEXT_LABEL 102
#define IDC_SEARCH_GROUP 103
#define IDC_DIRECTION_GROUP 106
#define IDC_FINDTEXT 49
#define IDC_FROMCURSOR 50
#define IDC_ENTIREREGISTER 51
#define IDC_FORWARD 52
#define IDC_BACKWARD 53
#define IDC_CASESENSITIVE 54
#define IDC_FINDNOTE_LINE1 101
#define IDC_FINDNOTE_LINE2 55

/* ---- Controls of the product information dialog (IDD_PRODUCT) ---------------- */
#define IDC_PRODUCTLOGO 101

/* ---- Help -------------------------------------------------------------------- */
#define ID_HELPTABLE 1000    /* help table of the main window */
#define ID_HELPSUBTABLE 2000 /* its subtable */
#define IDH_MAINWINDOW 2100  /* the main window's extended ("General") help panel */
#define IDH_POPUPMENU 902    /* the pop-up menu's panel, for its "Help..." */
