/*
 * Calls into the library while scripted steps run on the same thread. Run blocks inside the call,
 * and a 10 ms timer on a hidden window executes the steps through whichever message loop is
 * pumping at that moment. Dialogs opened meanwhile are seen by a CBT hook, recorded and answered
 * with posted clicks, and the same timer picks up those the hook could not answer at activation.
 * The hook covers only the thread that constructed the BoxHook, so construct it on the calling
 * thread before the call. The other helpers inspect windows, cells and menus.
 */
#include "hostkit/HostKit.h"
#include "ui/afxres.h"
#include <commctrl.h>
#include <cstdio>

// ---- the library ----

std::string KestruneDllPath()
{
    char exe[MAX_PATH] = {};
    ::GetModuleFileNameA(nullptr, exe, MAX_PATH);
    std::string p(exe);
    // The cut keeps the last separator, so "C:\t\host.exe" gives "C:\t\Kestrune.dll"; a path
    // without one gives npos + 1 = 0 and just the file name.
    return p.substr(0, p.find_last_of("\\/") + 1) + "Kestrune.dll";
}

bool KestruneLib::Load(const std::string& path, bool byOrdinal)
{
    Free();
    h = ::LoadLibraryA(path.c_str());
    if (!h) return false;
    doModul = reinterpret_cast<DoModulFn>(
        reinterpret_cast<void*>(::GetProcAddress(h, byOrdinal ? MAKEINTRESOURCEA(1) : "KestruneDoModul")));
    getAttribThread = reinterpret_cast<GetAttribThreadFn>(
        reinterpret_cast<void*>(::GetProcAddress(h, byOrdinal ? MAKEINTRESOURCEA(2) : "GetAttribThread")));
    return doModul && getAttribThread;
}

void KestruneLib::Free()
{
    if (h) ::FreeLibrary(h);
    h = nullptr;
    doModul = nullptr;
    getAttribThread = nullptr;
}

int CallDoModul(DoModulFn fn, DWORD reserved, const char* installDir, int startPage, HostCommandProc callback,
                bool* stackKept)
{
    // The assembly reads these fields by offset: in 32-bit code the arguments lie at 0, 4, 8 and
    // 12 and fn at 16, so the order and types must stay as they are.
    struct {
        DWORD a0;
        const char* a1;
        int a2;
        HostCommandProc a3;
        DoModulFn fn;
    } args{reserved, installDir, startPage, callback, fn};
    int result;
    // Old stack pointer minus new: 0 when the callee popped its arguments, 16 when four 4-byte
    // values remain. The old one waits in edi, which the callee must preserve, and is put back in
    // both cases.
    int moved;
    // The arguments are pushed by hand and the stack pointer compared after
    // the call: a callee that did not remove them leaves it 16 bytes lower.
    asm volatile(
        "movl %%esp, %%edi\n\t"
        "pushl 12(%%esi)\n\t"
        "pushl 8(%%esi)\n\t"
        "pushl 4(%%esi)\n\t"
        "pushl 0(%%esi)\n\t"
        "call *16(%%esi)\n\t"
        "movl %%edi, %%ecx\n\t"
        "subl %%esp, %%ecx\n\t"
        "movl %%edi, %%esp\n\t"
        : "=a"(result), "=c"(moved)
        : "S"(&args)
        : "edi", "edx", "memory", "cc");
    if (stackKept) *stackKept = moved == 0;
    return result;
}

// ---- callbacks ----

CallbackScript& Callbacks()
{
    static CallbackScript s;
    return s;
}

int CALLBACK RecordingCallback(HWND owner, int code)
{
    CallbackScript& s = Callbacks();
    s.calls.push_back({owner, code});
    if (s.action) s.action(owner, code);
    // Read after the action has run, so an action can still choose the value returned for its own
    // call.
    return s.result;
}

// ---- message boxes ----

namespace {
// A hook procedure receives no user pointer, so Proc finds its object here; the latest BoxHook
// constructed on the thread is the one in use.
thread_local BoxHook* t_hook = nullptr;

BOOL CALLBACK CollectChild(HWND h, LPARAM lp)
{
    auto* r = reinterpret_cast<BoxRecord*>(lp);
    const std::string cls = ClassOf(h);
    if (_stricmp(cls.c_str(), "Button") == 0) {
        r->buttons.push_back(WindowText(h));
        r->buttonIds.push_back(::GetDlgCtrlID(h));
    } else if (_stricmp(cls.c_str(), "Static") == 0) {
        std::string t = WindowText(h);
        if (!t.empty()) r->text += (r->text.empty() ? "" : "\n") + t;
    }
    return TRUE;
}
}  // namespace

std::string CreationClass(const CREATESTRUCTA& cs)
{
    if (!cs.lpszClass) return std::string();
    if (!HIWORD(reinterpret_cast<UINT_PTR>(cs.lpszClass))) {
        char name[256] = {};
        // Registered class names and clipboard formats share one atom table, which lets this call
        // name a class atom. The dialog class atom 32770 has no name there and comes out as
        // "#32770".
        if (::GetClipboardFormatNameA(LOWORD(reinterpret_cast<UINT_PTR>(cs.lpszClass)), name, sizeof name) > 0)
            return name;
        return "#" + std::to_string(LOWORD(reinterpret_cast<UINT_PTR>(cs.lpszClass)));
    }
    return cs.lpszClass;
}

BoxHook::BoxHook()
{
    t_hook = this;
    m_hook = ::SetWindowsHookExA(WH_CBT, &BoxHook::Proc, nullptr, ::GetCurrentThreadId());
}

BoxHook::~BoxHook()
{
    if (m_hook) ::UnhookWindowsHookEx(m_hook);
    if (t_hook == this) t_hook = nullptr;
}

void BoxHook::Click(HWND box, int id)
{
    ::PostMessageA(box, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(::GetDlgItem(box, id)));
}

void BoxHook::Answer(HWND h)
{
    for (BoxRecord& r : boxes) {
        // A box still hidden at activation is passed over and taken by a later Poll; the activated
        // flag keeps a box from using up a second answer.
        if (r.hwnd != h || r.activated || !::IsWindow(h) || !::IsWindowVisible(h)) continue;
        r.activated = true;
        r.caption = WindowText(h);
        ::EnumChildWindows(h, &CollectChild, reinterpret_cast<LPARAM>(&r));
        // A message box keeps its text in the control 0xFFFF, which replaces the joined static
        // texts; a dialog without such a control keeps them.
        if (HWND t = ::GetDlgItem(h, 0xFFFF)) r.text = WindowText(t);
        r.owner = ::GetWindow(h, GW_OWNER);
        r.ownerEnabled = r.owner ? ::IsWindowEnabled(r.owner) != FALSE : true;
        r.topmost = (::GetWindowLongA(h, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
        int answer = IDCANCEL;
        if (!answers.empty()) {
            answer = answers.front();
            answers.erase(answers.begin());
        }
        if (answer != kHold) Click(h, answer);
    }
}

void BoxHook::Poll()
{
    for (size_t i = 0; i < boxes.size(); ++i) Answer(boxes[i].hwnd);
}

BoxHook* BoxHook::Current() { return t_hook; }

int BoxHook::Count(const std::string& part) const
{
    int n = 0;
    for (const BoxRecord& b : boxes)
        if (b.caption.find(part) != std::string::npos || b.text.find(part) != std::string::npos) ++n;
    return n;
}

LRESULT CALLBACK BoxHook::Proc(int code, WPARAM wParam, LPARAM lParam)
{
    BoxHook* self = t_hook;
    if (self && code == HCBT_CREATEWND) {
        auto* cw = reinterpret_cast<CBT_CREATEWNDA*>(lParam);
        const CREATESTRUCTA& cs = *cw->lpcs;
        // A nonzero return makes Windows abandon the creation, and no record is kept.
        if (self->veto && self->veto(cs)) return 1;
        if (CreationClass(cs) == "#32770" || CreationClass(cs) == "#32770 ") {
            BoxRecord r;
            r.hwnd = reinterpret_cast<HWND>(wParam);
            if (cs.lpszName && HIWORD(reinterpret_cast<UINT_PTR>(cs.lpszName))) r.caption = cs.lpszName;
            r.owner = cs.hwndParent;
            self->boxes.push_back(r);
        }
    } else if (self && code == HCBT_ACTIVATE) {
        self->Answer(reinterpret_cast<HWND>(wParam));
    }
    return ::CallNextHookEx(nullptr, code, wParam, lParam);
}

// ---- driver ----

namespace {
const char kDriverClass[] = "HostKitDriver";

DWORD WINAPI Watchdog(void* p)
{
    auto* args = static_cast<std::pair<HANDLE, DWORD>*>(p);
    if (::WaitForSingleObject(args->first, args->second) == WAIT_TIMEOUT) {
        std::printf("[  FAILED  ] watchdog: the run did not end within %lu ms\n",
                    static_cast<unsigned long>(args->second));
        std::fflush(stdout);
        ::TerminateProcess(::GetCurrentProcess(), 3);
    }
    return 0;
}
}  // namespace

RunDriver::RunDriver(DWORD watchdogMs) : m_watchdogMs(watchdogMs)
{
    WNDCLASSA wc{};
    wc.lpfnWndProc = &RunDriver::Proc;
    wc.hInstance = ::GetModuleHandleA(nullptr);
    wc.lpszClassName = kDriverClass;
    ::RegisterClassA(&wc);
    m_hwnd = ::CreateWindowExA(0, kDriverClass, "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, wc.hInstance, nullptr);
    ::SetWindowLongPtrA(m_hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

RunDriver::~RunDriver()
{
    if (m_hwnd) ::DestroyWindow(m_hwnd);
}

RunDriver& RunDriver::Step(std::string name, std::function<bool()> fn, DWORD deadlineMs)
{
    m_steps.push_back({std::move(name), std::move(fn), deadlineMs});
    return *this;
}

LRESULT CALLBACK RunDriver::Proc(HWND h, UINT m, WPARAM wp, LPARAM lp)
{
    if (m == WM_TIMER) {
        if (auto* d = reinterpret_cast<RunDriver*>(::GetWindowLongPtrA(h, GWLP_USERDATA))) d->Tick();
        return 0;
    }
    return ::DefWindowProcA(h, m, wp, lp);
}

void RunDriver::Tick()
{
    // Boxes that opened without being activated are answered here.
    if (BoxHook* hook = BoxHook::Current()) hook->Poll();
    // A step may block in a modal loop that dispatches this timer again. The flag keeps the step
    // from being entered twice, while the poll above it still answers the box that the step is
    // waiting on.
    if (m_busy || m_next >= m_steps.size()) return;
    m_busy = true;
    // A reference into the step list, so a step must not call Step on its own driver.
    Item& it = m_steps[m_next];
    // Timing starts at the first attempt, with 0 meaning not started. The unsigned difference
    // below stays right when the tick count wraps: 0x10 - 0xFFFFFFF0 is 32 ms.
    if (!m_stepStart) m_stepStart = ::GetTickCount();
    bool done = false;
    // An exception must not unwind through the window procedure into the foreign message loop; it
    // ends the step as a failure and the next one follows.
    try {
        done = it.fn();
    } catch (...) {
        failures.push_back(it.name + ": threw");
        done = true;
    }
    if (done) {
        ++m_next;
        m_stepStart = 0;
    } else if (::GetTickCount() - m_stepStart > it.deadline) {
        failures.push_back(it.name + ": not done in time");
        // Skipping to the end leaves Run nothing to report as not reached, so only the late step
        // is listed.
        m_next = m_steps.size();
        if (HWND f = FindFrame()) ::DestroyWindow(f);
    }
    m_busy = false;
}

int RunDriver::Run(const std::function<int()>& call)
{
    HANDLE done = ::CreateEventA(nullptr, TRUE, FALSE, nullptr);
    // The thread reads this pair on the stack, so Run signals it and waits for its end before
    // returning.
    std::pair<HANDLE, DWORD> args(done, m_watchdogMs);
    HANDLE dog = ::CreateThread(nullptr, 0, &Watchdog, &args, 0, nullptr);
    ::SetTimer(m_hwnd, 1, 10, nullptr);
    const int r = call();
    ::KillTimer(m_hwnd, 1);
    ::SetEvent(done);
    ::WaitForSingleObject(dog, INFINITE);
    ::CloseHandle(dog);
    ::CloseHandle(done);
    // Steps still waiting when the call returned count as failed; the failures are kept, while the
    // step list is emptied for another run.
    for (size_t i = m_next; i < m_steps.size(); ++i) failures.push_back(m_steps[i].name + ": not reached");
    m_steps.clear();
    m_next = 0;
    return r;
}

// ---- windows ----

namespace {
BOOL CALLBACK CollectOwn(HWND h, LPARAM lp)
{
    DWORD pid = 0;
    ::GetWindowThreadProcessId(h, &pid);
    if (pid == ::GetCurrentProcessId()) reinterpret_cast<std::vector<HWND>*>(lp)->push_back(h);
    return TRUE;
}
}  // namespace

std::vector<HWND> ProcessTopWindows()
{
    std::vector<HWND> out;
    ::EnumWindows(&CollectOwn, reinterpret_cast<LPARAM>(&out));
    return out;
}

HWND FindFrame()
{
    for (HWND h : ProcessTopWindows())
        if (ClassOf(h) == AFX_WNDCLASS_FRAME) return h;
    return nullptr;
}

HWND ChildByIds(HWND parent, std::initializer_list<int> ids)
{
    HWND h = parent;
    for (int id : ids) {
        if (!h) return nullptr;
        h = ::GetDlgItem(h, id);
    }
    return h;
}

std::string WindowText(HWND h)
{
    char buf[1024] = {};
    ::GetWindowTextA(h, buf, sizeof buf);
    return buf;
}

std::string GridText(HWND grid, int row, int col)
{
    char buf[2048] = {};
    LVITEMA it{};
    it.iSubItem = col;
    it.pszText = buf;
    it.cchTextMax = sizeof buf;
    ::SendMessageA(grid, LVM_GETITEMTEXTA, row, reinterpret_cast<LPARAM>(&it));
    return buf;
}

int GridRows(HWND grid) { return static_cast<int>(::SendMessageA(grid, LVM_GETITEMCOUNT, 0, 0)); }

RECT RectIn(HWND h, HWND parent)
{
    RECT rc{};
    ::GetWindowRect(h, &rc);
    ::MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&rc), 2);
    return rc;
}

std::string ClassOf(HWND h)
{
    char buf[256] = {};
    ::GetClassNameA(h, buf, sizeof buf);
    return buf;
}

std::vector<std::string> LibraryClassesLeft(HMODULE lib)
{
    std::vector<std::string> left;
    for (const char* name : {AFX_WNDCLASS_FRAME, AFX_WNDCLASS_SPLITTER, AFX_WNDCLASS_DEFAULT}) {
        WNDCLASSEXA wc{};
        wc.cbSize = sizeof wc;
        if (::GetClassInfoExA(lib, name, &wc)) left.push_back(name);
    }
    return left;
}

namespace {
std::string Recode(const std::string& text, UINT from, UINT to)
{
    // Zero lengths are errors for the conversion calls, so empty text returns early. Otherwise
    // each half is measured, then converted, through UTF-16: a two-byte GBK character becomes one
    // unit and, for a Chinese character, three UTF-8 bytes.
    if (text.empty()) return std::string();
    int n = ::MultiByteToWideChar(from, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring w(n, L'\0');
    ::MultiByteToWideChar(from, 0, text.data(), static_cast<int>(text.size()), &w[0], n);
    int m = ::WideCharToMultiByte(to, 0, w.data(), n, nullptr, 0, nullptr, nullptr);
    std::string out(m, '\0');
    ::WideCharToMultiByte(to, 0, w.data(), n, &out[0], m, nullptr, nullptr);
    return out;
}
}  // namespace

std::string GbkToUtf8(const std::string& gbk) { return Recode(gbk, 936, CP_UTF8); }
std::string Utf8ToGbk(const std::string& utf8) { return Recode(utf8, CP_UTF8, 936); }

int RunOnce(KestruneLib& lib, RunDriver& driver, const char* installDir, int startPage, bool* stackKept,
            HostCommandProc callback)
{
    return driver.Run([&] { return CallDoModul(lib.doModul, 0, installDir, startPage, callback, stackKept); });
}

std::vector<std::string> Leftovers(HMODULE lib)
{
    std::vector<std::string> left;
    for (HWND h : ProcessTopWindows()) {
        const std::string cls = ClassOf(h);
        if (cls == AFX_WNDCLASS_FRAME || cls == "#32770") left.push_back("window " + cls + " \"" + WindowText(h) + "\"");
    }
    for (const std::string& c : LibraryClassesLeft(lib)) left.push_back("class " + c);
    return left;
}

int MenuItemId(HWND frame, const std::string& text)
{
    HMENU bar = ::GetMenu(frame);
    for (int i = 0; bar && i < ::GetMenuItemCount(bar); ++i) {
        HMENU sub = ::GetSubMenu(bar, i);
        for (int k = 0; sub && k < ::GetMenuItemCount(sub); ++k) {
            char buf[256] = {};
            ::GetMenuStringA(sub, k, buf, sizeof buf, MF_BYPOSITION);
            // The match is exact, so the text must include any ampersand or tab part of the item.
            // Only direct items of the bar's menus are searched, and an entry that opens a submenu
            // yields -1 as well.
            if (text == buf) return static_cast<int>(::GetMenuItemID(sub, k));
        }
    }
    return -1;
}
