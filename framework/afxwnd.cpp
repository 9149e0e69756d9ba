#include "afxwnd.h"
#include "afxmodule.h"

namespace {
// The permanent wrapper of a window is kept in a window property, not in a
// global container, so nothing here needs a destructor at library unload.
const char kWrapperProp[] = "TrvFwCWnd";
CWnd* g_pTempHead = nullptr;  // temporary wrappers, a singly linked list
}  // namespace

CWnd::~CWnd()
{
    if (m_pfnSuper) UnsubclassWindow();
    else if (!m_bTemporary && m_hWnd) Detach();
}

CWnd* CWnd::FromHandlePermanent(HWND hWnd)
{
    if (!hWnd) return nullptr;
    return static_cast<CWnd*>(::GetPropA(hWnd, kWrapperProp));
}

CWnd* CWnd::FromHandle(HWND hWnd)
{
    if (!hWnd) return nullptr;
    if (CWnd* p = FromHandlePermanent(hWnd)) return p;
    for (CWnd* p = g_pTempHead; p; p = p->m_pNextTemp)
        if (p->m_hWnd == hWnd) return p;
    CWnd* p = new CWnd;
    p->m_hWnd = hWnd;
    p->m_bTemporary = true;
    p->m_pNextTemp = g_pTempHead;
    g_pTempHead = p;
    return p;
}

void CWnd::DeleteTempMap()
{
    while (CWnd* p = g_pTempHead) {
        g_pTempHead = p->m_pNextTemp;
        p->m_hWnd = nullptr;
        delete p;
    }
}

BOOL CWnd::Attach(HWND hWnd)
{
    if (!hWnd || m_hWnd) return FALSE;
    m_hWnd = hWnd;
    ::SetPropA(hWnd, kWrapperProp, this);
    return TRUE;
}

HWND CWnd::Detach()
{
    HWND h = m_hWnd;
    if (h && ::GetPropA(h, kWrapperProp) == this) ::RemovePropA(h, kWrapperProp);
    m_hWnd = nullptr;
    return h;
}

BOOL CWnd::SubclassWindow(HWND hWnd)
{
    if (!Attach(hWnd)) return FALSE;
    m_pfnSuper = reinterpret_cast<WNDPROC>(
        ::SetWindowLongPtrA(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CWnd::AfxWndProc)));
    if (!m_pfnSuper) {
        Detach();
        return FALSE;
    }
    return TRUE;
}

HWND CWnd::UnsubclassWindow()
{
    if (m_pfnSuper && m_hWnd && ::IsWindow(m_hWnd))
        ::SetWindowLongPtrA(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_pfnSuper));
    m_pfnSuper = nullptr;
    return Detach();
}

BOOL CWnd::DestroyWindow()
{
    if (!m_hWnd) return FALSE;
    HWND h = m_hWnd;
    if (!m_pfnSuper) Detach();  // a subclassed window detaches itself at WM_NCDESTROY
    return ::DestroyWindow(h);
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (m_pfnSuper) return ::CallWindowProcA(m_pfnSuper, m_hWnd, message, wParam, lParam);
    return ::DefWindowProcA(m_hWnd, message, wParam, lParam);
}

LRESULT CWnd::Default()
{
    return DefWindowProc(m_curMessage, m_curWParam, m_curLParam);
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CHAR:
        OnChar(static_cast<UINT>(wParam), LOWORD(lParam), HIWORD(lParam));
        return 0;
    case WM_KILLFOCUS:
        OnKillFocus(FromHandle(reinterpret_cast<HWND>(wParam)));
        return 0;
    case WM_SETFOCUS:
        OnSetFocus(FromHandle(reinterpret_cast<HWND>(wParam)));
        return 0;
    default:
        return DefWindowProc(message, wParam, lParam);
    }
}

void CWnd::OnChar(UINT, UINT, UINT) { Default(); }
void CWnd::OnKillFocus(CWnd*) { Default(); }
void CWnd::OnSetFocus(CWnd*) { Default(); }

LRESULT CALLBACK CWnd::AfxWndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    CWnd* w = FromHandlePermanent(hWnd);
    if (!w || !w->m_pfnSuper) return ::DefWindowProcA(hWnd, message, wParam, lParam);
    if (message == WM_NCDESTROY) {
        WNDPROC super = w->m_pfnSuper;
        LRESULT r = ::CallWindowProcA(super, hWnd, message, wParam, lParam);
        w->UnsubclassWindow();
        w->PostNcDestroy();
        return r;
    }
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    // Save and restore the current message: handlers may send messages to their own window.
    UINT m = w->m_curMessage; WPARAM wp = w->m_curWParam; LPARAM lp = w->m_curLParam;
    w->m_curMessage = message; w->m_curWParam = wParam; w->m_curLParam = lParam;
    LRESULT r = 0;
    try {
        r = w->WindowProc(message, wParam, lParam);
    } catch (...) {
        // nothing may leave a window procedure
    }
    w->m_curMessage = m; w->m_curWParam = wp; w->m_curLParam = lp;
    return r;
}

BOOL CEdit::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    HWND h = ::CreateWindowExA(0, "EDIT", "", dwStyle, rect.left, rect.top, rect.right - rect.left,
                               rect.bottom - rect.top, pParentWnd ? pParentWnd->GetSafeHwnd() : nullptr,
                               reinterpret_cast<HMENU>(static_cast<UINT_PTR>(nID)), AfxGetInstanceHandle(), nullptr);
    if (!h) return FALSE;
    if (!SubclassWindow(h)) {
        ::DestroyWindow(h);
        return FALSE;
    }
    return TRUE;
}
