// Resource and command ids of the settings library.
#pragma once

#define IDR_MAINFRAME 128
#define IDR_HOTKEY_MENU 130
#define IDB_TOOLBAR 137
#define IDD_DIALOG_TEMP 140
#define IDB_TOOLBAR_HOT 141
#define IDD_ABOUTBOX 100

#define ID_ADD_HOTKEY 32771
#define ID_DELETE_HOTKEY 32772
#define ID_CLEAR_HOTKEYS 32773
#define ID_RESTORE_DEFAULTS 32775
#define ID_SAVE_PAGE 32776
