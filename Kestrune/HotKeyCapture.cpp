/*
 * Records a key combination in a small box laid over a grid cell. BeginEdit shows and focuses the
 * box, PreTranslateMessage rebuilds the text on each key press, and the release of all keys starts
 * a short flash driven by a timer. The flash ends by hiding the box, and the lost focus sends
 * WM_EDITOR_COMMIT to the grid, which reads the text and cell from this object. The conflict
 * question and the hotkey menu are kept here for the grid as well.
 */
#include "Kestrune/HotKeyCapture.h"
#include "Kestrune/res/resource.h"
#include "ui/afxdefwnd.h"
#include "ui/afxholders.h"
#include "ui/afxrun.h"
#include "afxgdi.h"
#include "afxmodule.h"

BOOL ST_ListCtrl_HotKey::CreateBox(CWnd* pGrid)
{
    const RECT rc{0, 0, 1, 1};
    if (!AfxCreateDefaultWindow(*this, "HOT_KEY", WS_CHILD, rc, pGrid ? pGrid->GetSafeHwnd() : nullptr,
                                IDC_HOTKEY_BOX))
        return FALSE;
    ShowWindow(SW_HIDE);
    return TRUE;
}

bool ST_ListCtrl_HotKey::LoadKeyTables(const std::string& installDir)
{
    const bool ok = ::LoadKeyTables(installDir, m_vecKeyNames, m_vecKeyRanges);
    // Rebuilt even after a failed load, so the scan codes match the ranges now held. Capture and
    // release checks both depend on them.
    m_vecScanCodes = RangeScanCodes(m_vecKeyRanges);
    return ok;
}

void ST_ListCtrl_HotKey::ResetEditor()
{
    m_nBlink = m_nFlash = m_bDone = m_nFlashCount = 0;
    // The low bit of m_nBlink picks the background and that of m_nFlash the text colour: blinking
    // swaps two blues, flashing swaps yellow and red.
    m_crBack[0] = RGB(0, 0, 150);
    m_crBack[1] = RGB(0, 0, 200);
    m_crText[0] = RGB(255, 255, 0);
    m_crText[1] = RGB(255, 0, 0);
    m_vecHeldKeys.clear();
    m_vecHeldNames.clear();
    m_strCaptured.clear();
    m_nCellColumn = m_nCellRow = -1;
}

void ST_ListCtrl_HotKey::BeginEdit(const RECT& rect, const GridCell& cell, const std::string&)
{
    if (!m_hWnd) return;
    ResetEditor();  // the box starts empty, whatever the cell holds
    // Has to follow ResetEditor, which sets both to -1.
    m_nCellColumn = cell.nColumn;
    m_nCellRow = cell.nRow;
    ::KillTimer(m_hWnd, TIMER_FLASH);
    MoveWindow(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, TRUE);
    ShowWindow(SW_SHOW);
    SetFocus();
    ::SetTimer(m_hWnd, TIMER_BLINK, kBlinkFirstMs, nullptr);
}

// Runs on key-down only, so letting go of one key after another leaves the text of the last press
// in place.
void ST_ListCtrl_HotKey::CaptureKeys()
{
    BYTE state[256] = {};
    ::GetKeyboardState(state);
    NameHeldKeys(state, m_vecKeyNames, m_vecScanCodes, &SystemKeyName, m_vecHeldKeys, m_vecHeldNames);
    m_strCaptured = KeyComboFromNames(m_vecHeldNames);
}

// Looks only at keys in the loaded ranges; another key still held does not delay the end of the
// capture.
bool ST_ListCtrl_HotKey::AllKeysReleased() const
{
    BYTE state[256] = {};
    ::GetKeyboardState(state);
    return AllRangeKeysReleased(state, m_vecScanCodes);
}

BOOL ST_ListCtrl_HotKey::PreTranslateMessage(MSG* pMsg)
{
    // Once the capture is done, later keys no longer alter it while the box flashes.
    if (m_bDone || pMsg->hwnd != m_hWnd) return FALSE;
    switch (pMsg->message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        CaptureKeys();
        Repaint();
        // TRUE swallows the key, so it is not dispatched and does not act as a command. The SYSKEY
        // messages cover combinations with Alt.
        return TRUE;
    case WM_KEYUP:
    case WM_SYSKEYUP:
        if (AllKeysReleased()) {
            m_bDone = 1;
            ::KillTimer(m_hWnd, TIMER_BLINK);
            ::SetTimer(m_hWnd, TIMER_FLASH, kFlashFirstMs, nullptr);
        }
        return TRUE;
    default:
        return FALSE;
    }
}

void ST_ListCtrl_HotKey::Repaint()
{
    ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
}

// Each tick stops its timer and sets it again, because the first interval differs from the
// following ones.
void ST_ListCtrl_HotKey::OnTimer(UINT_PTR id)
{
    if (id == TIMER_BLINK) {
        ::KillTimer(m_hWnd, TIMER_BLINK);
        m_nBlink ^= 1;
        Repaint();
        ::SetTimer(m_hWnd, TIMER_BLINK, kBlinkMs, nullptr);
    } else if (id == TIMER_FLASH) {
        ::KillTimer(m_hWnd, TIMER_FLASH);
        // From m_nFlash 0, ticks one to three paint red, yellow and red and bring the count to 3;
        // the fourth tick hides the box.
        if (m_nFlashCount >= 3) {
            ShowWindow(SW_HIDE);  // the focus goes to the grid, which commits
            return;
        }
        ++m_nFlashCount;
        m_nFlash ^= 1;
        Repaint();
        ::SetTimer(m_hWnd, TIMER_FLASH, kFlashMs, nullptr);
    }
}

// The one place that commits, also when the user clicks away in mid-capture, as m_bDone is not
// checked. The message is sent, so the grid has read the text and cell before the box is hidden
// and its timers stop.
void ST_ListCtrl_HotKey::OnKillFocus(CWnd* pNewWnd)
{
    Default();
    if (HWND parent = ::GetParent(m_hWnd))
        ::SendMessageA(parent, WM_EDITOR_COMMIT, reinterpret_cast<WPARAM>(m_hWnd), 1);
    ShowWindow(SW_HIDE);
    ::KillTimer(m_hWnd, TIMER_BLINK);
    ::KillTimer(m_hWnd, TIMER_FLASH);
}

void ST_ListCtrl_HotKey::OnPaint()
{
    CPaintDC dc(m_hWnd);
    if (!dc) return;
    RECT client{};
    GetClientRect(&client);
    DrawEditor(dc, client);
}

// Paints into a bitmap and copies it over in one step, which avoids flicker since the background
// is not erased separately.
void ST_ListCtrl_HotKey::DrawEditor(HDC hdc, const RECT& client)
{
    const int w = client.right - client.left, h = client.bottom - client.top;
    if (w <= 0 || h <= 0) return;
    ScopedMemDC mem(hdc);
    ScopedBitmap bmp(::CreateCompatibleBitmap(hdc, w, h));
    if (!mem || !bmp) return;
    // Declared after mem and bmp and so destroyed before them; a bitmap should not be deleted
    // while selected in a device context.
    ScopedSelectObject selBmp(mem, bmp);
    const COLORREF back = m_crBack[m_nBlink & 1];
    // Pen and brush share one colour, so the rectangle shows no border.
    ScopedPen pen(::CreatePen(PS_SOLID, 1, back));
    ScopedGdiObject<HBRUSH> brush(::CreateSolidBrush(back));
    {
        ScopedSelectObject selPen(mem, pen);
        ScopedSelectObject selBrush(mem, brush);
        ::Rectangle(mem, 0, 0, w, h);
    }
    HWND parent = ::GetParent(m_hWnd);
    HFONT font = parent ? reinterpret_cast<HFONT>(::SendMessageA(parent, WM_GETFONT, 0, 0)) : nullptr;
    ScopedSelectObject selFont(mem, font);
    ::SetTextColor(mem, m_crText[m_nFlash & 1]);
    ::SetBkColor(mem, back);
    ::TextOutA(mem, 3, 3, m_strCaptured.c_str(), static_cast<int>(m_strCaptured.size()));
    ::BitBlt(hdc, client.left, client.top, w, h, mem, 0, 0, SRCCOPY);
}

LRESULT ST_ListCtrl_HotKey::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE: {
        ::SetTimer(m_hWnd, TIMER_BLINK, kBlinkMs, nullptr);
        HWND parent = ::GetParent(m_hWnd);
        HFONT font = parent ? reinterpret_cast<HFONT>(::SendMessageA(parent, WM_GETFONT, 0, 0)) : nullptr;
        if (font) SetFont(font, TRUE);
        return 0;
    }
    case WM_PAINT:
        OnPaint();
        return 0;
    case WM_ERASEBKGND:
        return 1;  // the paint covers the whole client area
    case WM_TIMER:
        OnTimer(wParam);
        return 0;
    case WM_GETDLGCODE:
        // Keeps Tab, Enter, Escape and the arrows from being used for dialog navigation, so they
        // reach the box.
        return DLGC_WANTALLKEYS;
    default:
        return CWnd::WindowProc(message, wParam, lParam);
    }
}

// True only for OK; Cancel or closing the message counts as a refusal.
bool ST_ListCtrl_HotKey::ConfirmConflict(HWND owner)
{
    return AfxMessageBox("与原有键有冲突,是否继续?", MB_OKCANCEL, "警告", owner) == IDOK;
}

// The choice reaches owner as WM_COMMAND with lParam 0, which the grid's WindowProc tests for.
void ST_ListCtrl_HotKey::TrackMenu(HWND owner, POINT clientPoint)
{
    CLoadedMenu menu;
    if (!menu.Load(AfxGetInstanceHandle(), IDR_HOTKEY_MENU)) return;
    // The resource is a menu bar; its first submenu is the popup that can be tracked.
    HMENU sub = ::GetSubMenu(menu, 0);
    if (!sub) return;
    ::ClientToScreen(owner, &clientPoint);
    ::TrackPopupMenu(sub, TPM_LEFTALIGN | TPM_LEFTBUTTON, clientPoint.x, clientPoint.y, 0, owner, nullptr);
}
