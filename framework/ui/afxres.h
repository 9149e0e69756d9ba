// Command, bar, pane and string ids of the framework, and the names of its
// own window classes. Plain macros: the resource compiler reads this file too.
#pragma once

#define ID_APP_ABOUT 57664
#define ID_APP_EXIT 57665
#define ID_VIEW_TOOLBAR 59392
#define ID_VIEW_STATUS_BAR 59393

#define ID_SEPARATOR 0
#define ID_INDICATOR_CAPS 0xE701
#define ID_INDICATOR_NUM 0xE702
#define ID_INDICATOR_SCRL 0xE703

#define AFX_IDW_TOOLBAR 0xE800
#define AFX_IDW_STATUS_BAR 0xE801
#define AFX_IDW_REBAR 0xE804
#define AFX_IDW_PANE_FIRST 0xE900

#define AFX_IDS_APP_TITLE 57344
#define AFX_IDS_IDLEMESSAGE 57345
#define AFX_IDP_FAILED_TO_CREATE_DOC 61700

#define FWS_ADDTOTITLE 0x00008000L

// Toolbar resources: 16-bit words version 1, width, height, count, then one
// command id per button (0: a separator).
#define RT_TOOLBAR_RES 241

#define AFX_WNDCLASS_FRAME "TrvFwFrame"
#define AFX_WNDCLASS_SPLITTER "TrvFwSplitter"
#define AFX_WNDCLASS_DEFAULT "TrvFwWnd"
