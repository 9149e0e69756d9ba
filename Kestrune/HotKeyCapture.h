// The settings grid's hotkey capture box: a small window over a hotkey row's
// value cell that shows the keys held down and, once the ordinary keys are
// released, flashes and hands the combination to the grid.
#pragma once
#include <windows.h>
#include <string>
#include <vector>
#include "afxwnd.h"
#include "Kestrune/model/GridLogic.h"
#include "Kestrune/model/HotKeyBindings.h"

#define IDC_HOTKEY_BOX 20000
#ifndef WM_EDITOR_COMMIT
#define WM_EDITOR_COMMIT (WM_USER + 100)  // wParam: the editor's window; lParam 1: commit
#endif

class ST_ListCtrl_HotKey : public CWnd {
public:
    enum { TIMER_BLINK = 1, TIMER_FLASH = 2 };
    static constexpr UINT kBlinkFirstMs = 500, kBlinkMs = 750, kFlashFirstMs = 1, kFlashMs = 500;

    // The hidden box, a child of the grid (default window class, "HOT_KEY").
    BOOL CreateBox(CWnd* pGrid);
    // Adds the key names of "tab1.txt" and the ranges of "tab2.txt" of the
    // folder; false when either file cannot be read.
    bool LoadKeyTables(const std::string& installDir);
    // Opens the box empty on a cell: blinking, capturing keys.
    void BeginEdit(const RECT& rect, const GridCell& cell, const std::string& currentText);
    void ResetEditor();
    void HideBox() { if (m_hWnd) ShowWindow(SW_HIDE); }

    BOOL PreTranslateMessage(MSG* pMsg) override;

    // The conflict question of a commit, owned by the grid: true on OK.
    static bool ConfirmConflict(HWND owner);
    // The context menu of hotkey rows at a client point of owner; its
    // commands go to owner as WM_COMMAND.
    static void TrackMenu(HWND owner, POINT clientPoint);

    // What the grid reads after WM_EDITOR_COMMIT.
    std::vector<std::string> m_vecHeldNames;
    std::vector<int> m_vecHeldKeys;
    std::vector<KeyNameEntry> m_vecKeyNames;
    std::vector<KeyRange> m_vecKeyRanges;
    std::string m_strCaptured;
    int m_nBlink = 0;
    COLORREF m_crBack[2] = {RGB(0, 0, 150), RGB(0, 0, 200)};
    COLORREF m_crText[2] = {RGB(255, 255, 0), RGB(255, 0, 0)};
    int m_nFlash = 0;
    int m_bDone = 0;
    int m_nFlashCount = 0;
    int m_nCellColumn = -1;
    int m_nCellRow = -1;

    GridCell Cell() const { return GridCell{m_nCellColumn, m_nCellRow}; }
    const std::vector<int>& ScanCodes() const { return m_vecScanCodes; }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnKillFocus(CWnd* pNewWnd) override;

private:
    void CaptureKeys();
    bool AllKeysReleased() const;
    void OnTimer(UINT_PTR id);
    void OnPaint();
    void DrawEditor(HDC hdc, const RECT& client);
    void Repaint();

    std::vector<int> m_vecScanCodes;  // the range codes, each once, in scan order
};
