// Window wrappers. A CWnd wraps an HWND without owning it: destroying the
// object never destroys the window. An object attached to a handle is that
// handle's permanent wrapper (found again by FromHandle); for any other handle
// FromHandle hands out a temporary wrapper (one list per thread) that lives
// until the outermost module-state guard of the thread ends or a message loop
// of the framework frees them at idle (DeleteTempMap).
//
// Two kinds of windows reach WindowProc: system-class windows hooked by
// SubclassWindow, and windows of the module's own classes (registered with
// AfxRegisterOwnClass, procedure AfxWndProc), whose object is passed as the
// creation parameter and attached at WM_NCCREATE.
#pragma once
#include <windows.h>
#include <cstddef>

class CWnd {
public:
    CWnd() = default;
    virtual ~CWnd();
    CWnd(const CWnd&) = delete;
    CWnd& operator=(const CWnd&) = delete;

    HWND m_hWnd = nullptr;

    static CWnd* FromHandle(HWND hWnd);       // null for a null handle
    static CWnd* FromHandlePermanent(HWND hWnd);
    static void DeleteTempMap();
    static size_t TempMapSize();

    // Creates a window of one of the module's own classes (this object is
    // attached at WM_NCCREATE) or of a system class (subclassed once created).
    BOOL CreateEx(DWORD dwExStyle, const char* lpszClassName, const char* lpszWindowName, DWORD dwStyle,
                  int x, int y, int cx, int cy, HWND hWndParent, HMENU nIDorHMenu);

    // Offered every message the framework's loop is about to dispatch whose
    // window is this one or a child of it; TRUE: the message is consumed.
    virtual BOOL PreTranslateMessage(MSG* pMsg) { return FALSE; }
    // A WM_NOTIFY, WM_COMMAND or WM_DRAWITEM of this child, reflected from its
    // parent before the parent sees it; TRUE with *pResult: the parent's answer.
    virtual BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) { return FALSE; }

    BOOL Attach(HWND hWnd);                    // FALSE when already attached or the handle is null
    HWND Detach();
    HWND GetSafeHwnd() const { return m_hWnd; }
    operator HWND() const { return GetSafeHwnd(); }

    // Hooks the window's procedure so that its messages reach WindowProc.
    BOOL SubclassWindow(HWND hWnd);
    HWND UnsubclassWindow();

    BOOL DestroyWindow();
    BOOL IsWindow() const { return m_hWnd && ::IsWindow(m_hWnd); }
    BOOL ShowWindow(int nCmdShow) { return ::ShowWindow(m_hWnd, nCmdShow); }
    void GetClientRect(RECT* rc) const { ::GetClientRect(m_hWnd, rc); }
    void GetWindowRect(RECT* rc) const { ::GetWindowRect(m_hWnd, rc); }
    void ClientToScreen(POINT* pt) const { ::ClientToScreen(m_hWnd, pt); }
    void Invalidate(BOOL bErase = TRUE) { ::InvalidateRect(m_hWnd, nullptr, bErase); }
    void UpdateWindow() { ::UpdateWindow(m_hWnd); }
    void MoveWindow(int x, int y, int cx, int cy, BOOL bRepaint = TRUE) { ::MoveWindow(m_hWnd, x, y, cx, cy, bRepaint); }
    int SetWindowRgn(HRGN hRgn, BOOL bRedraw) { return ::SetWindowRgn(m_hWnd, hRgn, bRedraw); }
    int GetWindowRgn(HRGN hRgn) const { return ::GetWindowRgn(m_hWnd, hRgn); }
    LRESULT SendMessage(UINT msg, WPARAM wp = 0, LPARAM lp = 0) { return ::SendMessageA(m_hWnd, msg, wp, lp); }
    void SetFont(HFONT hFont, BOOL bRedraw = TRUE) { SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(hFont), bRedraw); }
    CWnd* SetFocus() { return FromHandle(::SetFocus(m_hWnd)); }

protected:
    // Messages of a subclassed window. The handlers' defaults pass the
    // message on to the window's original procedure.
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    virtual void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
    virtual void OnKillFocus(CWnd* pNewWnd);
    virtual void OnSetFocus(CWnd* pOldWnd);
    virtual void PostNcDestroy() {}
    LRESULT Default();                        // the current message, to the original procedure
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);

public:
    // The window procedure of the module's own classes.
    static LRESULT CALLBACK AfxWndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);

private:

    static bool ReflectToChild(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);

    WNDPROC m_pfnSuper = nullptr;
    bool m_bOwnClass = false;
    bool m_bTemporary = false;
    CWnd* m_pNextTemp = nullptr;
    UINT m_curMessage = 0;
    WPARAM m_curWParam = 0;
    LPARAM m_curLParam = 0;
};

// An edit control; Create makes a child "EDIT" window and subclasses it.
class CEdit : public CWnd {
public:
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    int GetWindowTextLength() const { return ::GetWindowTextLengthA(m_hWnd); }
    void SetWindowText(const char* text) { ::SetWindowTextA(m_hWnd, text); }
};

// The module's own window classes: registered (procedure CWnd::AfxWndProc,
// the module's instance) for as long as a run needs them, then unregistered
// all together. Registering a name again while it is registered succeeds.
BOOL AfxRegisterOwnClass(const char* lpszClassName, UINT style, HICON hIcon, HCURSOR hCursor, HBRUSH hbrBackground);
void AfxUnregisterOwnClasses();
