/*
 * Runs a popup window whose messages are passed on to a set of plug-in function pointers.
 * UiExports gathers the pointers, by name from a module or from a RefPlugin, and CoreWindow takes
 * them when constructed. Create sends the object along in the creation parameter, WndProc stores
 * it in the window's user data at WM_NCCREATE, and later messages go from there to Handle. Handle
 * calls WndProUI first and then the handler for that message. WM_NCDESTROY cuts the link between
 * window and object.
 */
#include "refcore/CoreWindow.h"
#include "refcore/RefPlugin.h"

const char* const CoreWindow::kClassName = "TrvCoreCandidate";

namespace {
template <class F>
bool Find(HMODULE h, const char* name, F& f)
{
    f = reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(h, name)));
    return f != nullptr;
}

bool RegisterCoreClass(HINSTANCE hInst, WNDPROC proc)
{
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof(wc);
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = proc;
    wc.cbWndExtra = 4;
    wc.hInstance = hInst;
    wc.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
    wc.lpszClassName = CoreWindow::kClassName;
    // Registering again in the same process fails with ERROR_CLASS_ALREADY_EXISTS; that counts as
    // success, so a second CoreWindow can be created.
    return RegisterClassExA(&wc) || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

POINT PointOf(LPARAM lp)
{
    // The casts to short keep the sign: a low word of 0xFFFB gives x = -5, not 65531, when a
    // captured mouse leaves the client area.
    return POINT{static_cast<short>(LOWORD(lp)), static_cast<short>(HIWORD(lp))};
}
}  // namespace

bool UiExports::Load(HMODULE h)
{
    if (!h) return false;
    bool ok = true;
    // The &= does not short-circuit, so the later names are still looked up after a miss. A
    // missing export leaves its pointer null, which Handle tests before a call.
    ok &= Find(h, "LoadUI", LoadUI);
    ok &= Find(h, "OnLButtonDownUI", OnLButtonDownUI);
    ok &= Find(h, "OnLButtonUpUI", OnLButtonUpUI);
    ok &= Find(h, "OnMouseMoveUI", OnMouseMoveUI);
    ok &= Find(h, "OnPaintUI", OnPaintUI);
    ok &= Find(h, "OnRButtonUpUI", OnRButtonUpUI);
    ok &= Find(h, "OnSizeUI", OnSizeUI);
    ok &= Find(h, "SetPropertyUI", SetPropertyUI);
    ok &= Find(h, "WndProUI", WndProUI);
    return ok;
}

UiExports UiExports::From(const RefPlugin& plugin)
{
    UiExports ui;
    ui.LoadUI = plugin.LoadUI;
    ui.OnLButtonDownUI = plugin.OnLButtonDownUI;
    ui.OnLButtonUpUI = plugin.OnLButtonUpUI;
    ui.OnMouseMoveUI = plugin.OnMouseMoveUI;
    ui.OnPaintUI = plugin.OnPaintUI;
    ui.OnRButtonUpUI = plugin.OnRButtonUpUI;
    ui.OnSizeUI = plugin.OnSizeUI;
    ui.SetPropertyUI = plugin.SetPropertyUI;
    ui.WndProUI = plugin.WndProUI;
    return ui;
}

CoreWindow::~CoreWindow() { Destroy(); }

HWND CoreWindow::Create(int x, int y, int cx, int cy, HWND hToggleTarget)
{
    HINSTANCE hInst = GetModuleHandleA(nullptr);
    // One object owns at most one window: a second Create returns nullptr and leaves the first
    // window as it was.
    if (m_hWnd || !RegisterCoreClass(hInst, &CoreWindow::WndProc)) return nullptr;
    // The object travels in the creation parameter, so WM_CREATE already reaches WndProUI.
    m_hWnd = CreateWindowExA(WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_NOACTIVATE, kClassName, "", WS_POPUP, x, y, cx,
                             cy, nullptr, nullptr, hInst, this);
    // Runs after CreateWindowExA has returned, so code that reads this long during WM_CREATE still
    // finds zero.
    if (m_hWnd) SetWindowLongA(m_hWnd, 0, static_cast<LONG>(reinterpret_cast<LONG_PTR>(hToggleTarget)));
    return m_hWnd;
}

void CoreWindow::Destroy()
{
    // DestroyWindow sends WM_NCDESTROY before it returns, so Handle still runs on this object
    // here; the destructor relies on that order.
    if (m_hWnd && IsWindow(m_hWnd)) DestroyWindow(m_hWnd);
    m_hWnd = nullptr;
}

LRESULT CALLBACK CoreWindow::WndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE) {
        auto* cs = reinterpret_cast<CREATESTRUCTA*>(lParam);
        SetWindowLongPtrA(hWnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(cs->lpCreateParams));
        // Set before CreateWindowExA returns, so hwnd() is already valid for handlers that run
        // during creation.
        if (auto* self = static_cast<CoreWindow*>(cs->lpCreateParams)) self->m_hWnd = hWnd;
    }
    auto* self = reinterpret_cast<CoreWindow*>(GetWindowLongPtrA(hWnd, GWLP_USERDATA));
    // No object is attached before WM_NCCREATE or after WM_NCDESTROY; such messages get default
    // handling.
    if (!self) return DefWindowProcA(hWnd, message, wParam, lParam);
    return self->Handle(hWnd, message, wParam, lParam);
}

LRESULT CoreWindow::Handle(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (m_exports.WndProUI) m_exports.WndProUI(hWnd, message, wParam, lParam);
    switch (message) {
    case WM_PAINT:
        ++paintCount;
        if (m_exports.OnPaintUI) m_exports.OnPaintUI(hWnd);
        // Clears the update region even if no handler painted; otherwise Windows would keep
        // sending WM_PAINT.
        ValidateRect(hWnd, nullptr);
        return 0;
    case WM_ERASEBKGND:
        // Nonzero tells Windows the background is done; the class has no background brush.
        return 1;
    case WM_SIZE:
        if (m_exports.OnSizeUI) m_exports.OnSizeUI(hWnd, static_cast<UINT>(wParam), LOWORD(lParam), HIWORD(lParam));
        return 0;
    case WM_LBUTTONDOWN:
        if (m_exports.OnLButtonDownUI) m_exports.OnLButtonDownUI(static_cast<UINT>(wParam), PointOf(lParam), hWnd);
        return 0;
    case WM_LBUTTONUP:
        if (m_exports.OnLButtonUpUI) m_exports.OnLButtonUpUI(static_cast<UINT>(wParam), PointOf(lParam), hWnd);
        return 0;
    case WM_MOUSEMOVE:
        if (m_exports.OnMouseMoveUI) m_exports.OnMouseMoveUI(static_cast<UINT>(wParam), PointOf(lParam), hWnd);
        return 0;
    case WM_RBUTTONUP:
        if (m_exports.OnRButtonUpUI) m_exports.OnRButtonUpUI(static_cast<UINT>(wParam), PointOf(lParam), hWnd);
        return 0;
    case WM_CAND_SELECT:
    case WM_CAND_TOGGLEROWS:
    case WM_NCLBUTTONDOWN:
    case WM_NCLBUTTONUP:
    case WM_NCMOUSEMOVE:
    case WM_NCRBUTTONUP:
    case WM_MOUSELEAVE:
        // These carry client coordinates and key flags: recorded, never
        // handed to DefWindowProc (which would read them as hit-test codes).
        messages.push_back(CoreWindowMessage{message, wParam, lParam});
        return 0;
    case WM_NCDESTROY:
        SetWindowLongPtrA(hWnd, GWLP_USERDATA, 0);
        if (hWnd == m_hWnd) m_hWnd = nullptr;
        return DefWindowProcA(hWnd, message, wParam, lParam);
    default:
        return DefWindowProcA(hWnd, message, wParam, lParam);
    }
}
