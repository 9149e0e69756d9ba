#include "afxwnd.h"
#include "afxmodule.h"
#include <atomic>
#include <cstdio>
#include <cstring>

namespace {
// The permanent wrapper of a window is kept in a window property, not in a
// global container, so nothing here needs a destructor at library unload.
// The property's name carries the module, so that two modules of this
// framework in one process never take each other's objects.
const char* WrapperProp()
{
    static char name[40];
    if (!name[0])
        std::snprintf(name, sizeof name, "TrvFwCWnd%p",
                      static_cast<void*>(AfxGetStaticModuleState()->m_hCurrentInstanceHandle));
    return name;
}
// The permanent wrappers of this thread's windows again, in a small table
// looked at first: a property read is a server call under Wine, and every
// message of a wrapped window needs its wrapper. A handle not found here
// is looked up by its property, unless every wrapper the module has
// attached is in this table: then the handle has none (the host's own
// windows, such as the candidate window, come through every export call).
constexpr int kMaxCached = 64;
struct CachedWrapper {
    HWND h;
    CWnd* w;
};
thread_local CachedWrapper g_cached[kMaxCached];
thread_local int g_nCached = 0;
std::atomic<int> g_nAttached{0};   // wrappers attached now, on every thread

void CacheWrapper(HWND h, CWnd* w)
{
    if (g_nCached < kMaxCached) g_cached[g_nCached++] = {h, w};
}
void UncacheWrapper(HWND h)
{
    for (int i = 0; i < g_nCached; ++i)
        if (g_cached[i].h == h) {
            g_cached[i] = g_cached[--g_nCached];
            return;
        }
}

// Temporary wrappers, a singly linked list per thread: a call on another
// thread that ends its outermost guard frees only its own.
thread_local CWnd* g_pTempHead = nullptr;
thread_local size_t g_nTemp = 0;

// Names of the own classes registered now (fixed slots: nothing to destroy at unload).
constexpr int kMaxOwnClasses = 16;
char g_ownClasses[kMaxOwnClasses][64];
}  // namespace

BOOL AfxRegisterOwnClass(const char* lpszClassName, UINT style, HICON hIcon, HCURSOR hCursor, HBRUSH hbrBackground)
{
    if (!lpszClassName || std::strlen(lpszClassName) >= sizeof g_ownClasses[0]) return FALSE;
    HINSTANCE inst = AfxGetInstanceHandle();
    int free = -1;
    for (int i = 0; i < kMaxOwnClasses; ++i) {
        if (!g_ownClasses[i][0]) { if (free < 0) free = i; continue; }
        if (std::strcmp(g_ownClasses[i], lpszClassName) == 0) return TRUE;
    }
    if (free < 0) return FALSE;
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof wc;
    wc.style = style;
    wc.lpfnWndProc = &CWnd::AfxWndProc;
    wc.hInstance = inst;
    wc.hIcon = hIcon;
    wc.hCursor = hCursor;
    wc.hbrBackground = hbrBackground;
    wc.lpszClassName = lpszClassName;
    if (!::RegisterClassExA(&wc)) return FALSE;
    std::strcpy(g_ownClasses[free], lpszClassName);
    return TRUE;
}

void AfxUnregisterOwnClasses()
{
    HINSTANCE inst = AfxGetInstanceHandle();
    for (auto& name : g_ownClasses) {
        if (!name[0]) continue;
        ::UnregisterClassA(name, inst);
        name[0] = '\0';
    }
}

CWnd::~CWnd()
{
    if (m_pfnSuper) UnsubclassWindow();
    else if (!m_bTemporary && m_hWnd) Detach();
}

CWnd* CWnd::FromHandlePermanent(HWND hWnd)
{
    if (!hWnd) return nullptr;
    for (int i = 0; i < g_nCached; ++i)
        if (g_cached[i].h == hWnd) return g_cached[i].w;
    if (g_nCached == g_nAttached.load(std::memory_order_relaxed)) return nullptr;
    return static_cast<CWnd*>(::GetPropA(hWnd, WrapperProp()));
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
    ++g_nTemp;
    return p;
}

void CWnd::DeleteTempMap()
{
    while (CWnd* p = g_pTempHead) {
        g_pTempHead = p->m_pNextTemp;
        p->m_hWnd = nullptr;
        delete p;
    }
    g_nTemp = 0;
}

size_t CWnd::TempMapSize() { return g_nTemp; }

BOOL CWnd::CreateEx(DWORD dwExStyle, const char* lpszClassName, const char* lpszWindowName, DWORD dwStyle,
                    int x, int y, int cx, int cy, HWND hWndParent, HMENU nIDorHMenu)
{
    if (m_hWnd) return FALSE;
    HINSTANCE inst = AfxGetInstanceHandle();
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof wc;
    const bool own = ::GetClassInfoExA(inst, lpszClassName, &wc) && wc.lpfnWndProc == &CWnd::AfxWndProc;
    HWND h = ::CreateWindowExA(dwExStyle, lpszClassName, lpszWindowName, dwStyle, x, y, cx, cy, hWndParent,
                               nIDorHMenu, inst, own ? this : nullptr);
    if (!h) {
        if (own && m_hWnd) Detach();
        return FALSE;
    }
    if (own) return m_hWnd == h;
    if (!SubclassWindow(h)) {
        ::DestroyWindow(h);
        return FALSE;
    }
    return TRUE;
}

bool CWnd::ReflectToChild(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    HWND child = nullptr;
    if (message == WM_NOTIFY && lParam)
        child = reinterpret_cast<NMHDR*>(lParam)->hwndFrom;
    else if (message == WM_COMMAND && lParam)
        child = reinterpret_cast<HWND>(lParam);
    else if (message == WM_DRAWITEM && lParam && reinterpret_cast<DRAWITEMSTRUCT*>(lParam)->CtlType != ODT_MENU)
        child = reinterpret_cast<DRAWITEMSTRUCT*>(lParam)->hwndItem;
    // only from the control's own parent: a message passed on upwards is not offered again
    if (!child || child == hWnd || ::GetParent(child) != hWnd) return false;
    CWnd* w = FromHandlePermanent(child);
    return w && w->OnChildNotify(message, wParam, lParam, pResult);
}

BOOL CWnd::Attach(HWND hWnd)
{
    if (!hWnd || m_hWnd) return FALSE;
    m_hWnd = hWnd;
    ::SetPropA(hWnd, WrapperProp(), this);
    CacheWrapper(hWnd, this);
    ++g_nAttached;
    return TRUE;
}

HWND CWnd::Detach()
{
    HWND h = m_hWnd;
    if (h && ::GetPropA(h, WrapperProp()) == this) ::RemovePropA(h, WrapperProp());
    if (h && !m_bTemporary) {
        UncacheWrapper(h);
        --g_nAttached;
    }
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
    // subclassed and own-class windows detach themselves at WM_NCDESTROY
    if (!m_pfnSuper && !m_bOwnClass) Detach();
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
    if (!w && message == WM_NCCREATE) {
        // a window of an own class: its object comes as the creation parameter
        auto* cs = reinterpret_cast<CREATESTRUCTA*>(lParam);
        w = cs ? static_cast<CWnd*>(cs->lpCreateParams) : nullptr;
        if (w && !w->m_hWnd && !w->m_pfnSuper) {
            w->Attach(hWnd);
            w->m_bOwnClass = true;
        } else {
            w = nullptr;
        }
    }
    if (!w || (!w->m_pfnSuper && !w->m_bOwnClass)) return ::DefWindowProcA(hWnd, message, wParam, lParam);
    if (message == WM_NCDESTROY) {
        LRESULT r = 0;
        if (w->m_pfnSuper) {
            WNDPROC super = w->m_pfnSuper;
            r = ::CallWindowProcA(super, hWnd, message, wParam, lParam);
            w->UnsubclassWindow();
        } else {
            r = ::DefWindowProcA(hWnd, message, wParam, lParam);
            w->Detach();
            w->m_bOwnClass = false;
        }
        w->PostNcDestroy();
        return r;
    }
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    LRESULT reflected = 0;
    if (ReflectToChild(hWnd, message, wParam, lParam, &reflected)) return reflected;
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
