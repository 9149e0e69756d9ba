// The 32-bit caller's side of the settings library, for the tests and the
// main job: loading the library, calling its export with a stack check,
// recording callbacks and message boxes, driving a run from inside its
// message loop, finding the library's windows, writing installation folders.
#pragma once
#include <windows.h>
#include <functional>
#include <string>
#include <vector>
#include "Kestrune/HostCommand.h"

using DoModulFn = int(WINAPI*)(DWORD, const char*, int, HostCommandProc);
using GetAttribThreadFn = HANDLE(WINAPI*)();

// The library loaded by name (its exports found by name or by ordinal).
struct KestruneLib {
    HMODULE h = nullptr;
    DoModulFn doModul = nullptr;
    GetAttribThreadFn getAttribThread = nullptr;
    // path: the DLL's path; byOrdinal: look the exports up as @1 and @2.
    bool Load(const std::string& path, bool byOrdinal = false);
    void Free();
    ~KestruneLib() { Free(); }
};
// Kestrune.dll beside the running program.
std::string KestruneDllPath();

// Calls the export with the Windows standard convention; *stackKept tells
// whether the stack pointer is back where it was (the callee removed its
// four arguments).
int CallDoModul(DoModulFn fn, DWORD reserved, const char* installDir, int startPage, HostCommandProc callback,
                bool* stackKept);

// ---- callbacks of the library ----
struct CallbackCall {
    HWND owner;
    int code;
};
struct CallbackScript {
    std::vector<CallbackCall> calls;
    int result = 1;
    std::function<void(HWND, int)> action;  // run inside the callback, before it returns
};
CallbackScript& Callbacks();
int CALLBACK RecordingCallback(HWND owner, int code);

// ---- message boxes and dialogs ----
struct BoxRecord {
    HWND hwnd = nullptr;
    std::string caption;       // GBK
    std::string text;          // the message (or the dialog's static texts joined by '\n')
    std::vector<std::string> buttons;
    std::vector<int> buttonIds;
    HWND owner = nullptr;
    bool ownerEnabled = true;  // at activation
    bool topmost = false;
    bool activated = false;
};
// A thread-local CBT hook: records every dialog class window ("#32770") and
// answers each activated one by posting a click of the next scripted button
// (kHold: leave it open; none scripted: IDCANCEL). Veto: return true to make
// that CreateWindowEx fail.
class BoxHook {
public:
    static constexpr int kHold = 0;
    BoxHook();
    ~BoxHook();
    std::vector<BoxRecord> boxes;
    std::vector<int> answers;  // consumed from the front
    std::function<bool(const CREATESTRUCTA&)> veto;
    static void Click(HWND box, int id);
    static BoxHook* Current();
    // Records and answers a box once it is visible (at activation, or from the driver's poll).
    void Answer(HWND box);
    void Poll();
    // The boxes whose caption or text contains the text.
    int Count(const std::string& textPart) const;

private:
    static LRESULT CALLBACK Proc(int code, WPARAM wParam, LPARAM lParam);
    HHOOK m_hook;
};
// The class name of a creation (atoms as "#n").
std::string CreationClass(const CREATESTRUCTA& cs);

// ---- driving a run ----
// Steps run one after the other from a hidden window's timer, inside
// whatever message loop is running (the library's, a message box's). A step
// returns true when it is done; one that is not done by its deadline fails,
// and the run is ended by destroying the library's frame. A watchdog thread
// ends the process with a failure line when the whole call hangs.
class RunDriver {
public:
    explicit RunDriver(DWORD watchdogMs = 30000);
    ~RunDriver();
    RunDriver& Step(std::string name, std::function<bool()> fn, DWORD deadlineMs = 5000);
    // Runs the call with the steps ticking; steps left when it returns fail.
    int Run(const std::function<int()>& call);
    std::vector<std::string> failures;
    HWND Window() const { return m_hwnd; }

private:
    struct Item {
        std::string name;
        std::function<bool()> fn;
        DWORD deadline;
    };
    static LRESULT CALLBACK Proc(HWND, UINT, WPARAM, LPARAM);
    void Tick();
    HWND m_hwnd = nullptr;
    std::vector<Item> m_steps;
    size_t m_next = 0;
    DWORD m_stepStart = 0;
    bool m_busy = false;
    DWORD m_watchdogMs;
};

// ---- the library's windows ----
std::vector<HWND> ProcessTopWindows();
HWND FindFrame();  // the visible or hidden settings frame of this process
// A child reached through a chain of control ids from the parent.
HWND ChildByIds(HWND parent, std::initializer_list<int> ids);
std::string WindowText(HWND h);
// The text of a list view cell (the grid's), and the list's row count.
std::string GridText(HWND grid, int row, int col);
int GridRows(HWND grid);
// A window's rectangle in the client coordinates of another window.
RECT RectIn(HWND h, HWND parent);
inline int Width(const RECT& r) { return r.right - r.left; }
inline int Height(const RECT& r) { return r.bottom - r.top; }
std::string ClassOf(HWND h);
// Registered own classes of the library's module.
std::vector<std::string> LibraryClassesLeft(HMODULE lib);

// ---- installation folders ----
class InstallFolder {
public:
    // A fresh folder under the temporary folder (the name holds the process id).
    InstallFolder();
    // An existing folder given by path (ending in '\'); removed at the end when owned.
    explicit InstallFolder(std::string path, bool owned);
    ~InstallFolder();
    const std::string& Path() const { return m_path; }
    bool Write(const std::string& name, const std::string& bytes) const;
    std::string Read(const std::string& name) const;
    bool Exists(const std::string& name) const;
    // A 24-bit bitmap file of w x h COLORREF pixels, rows top-down.
    bool WriteBmp(const std::string& name, int w, int h, const std::vector<COLORREF>& px) const;
    // The sample "dat.txt" (GBK, CR LF), "list.ini", "skin.ini", key files,
    // the page icons "skin\attrib_tree.bmp" and one skin "default" (100 x 60 preview).
    void WriteSample() const;
    // Of the sample: the page icons and the skin "default" with its preview.
    void WriteSamplePictures() const;
    std::string Ini(const std::string& file, const char* section, const char* key, const char* def = "<none>") const;

private:
    std::string m_path;
    bool m_owned = true;
};
// The sample page description.
const std::string& SampleDatText();

// GBK text as UTF-8, for printing, and UTF-8 text (of script files) as GBK.
std::string GbkToUtf8(const std::string& gbk);
std::string Utf8ToGbk(const std::string& utf8);

// One call of the export with the driver's steps ticking.
int RunOnce(KestruneLib& lib, RunDriver& driver, const char* installDir, int startPage, bool* stackKept,
            HostCommandProc callback = &RecordingCallback);
// What a finished run left behind: windows of the library and message boxes
// still open, and own classes still registered (empty: nothing).
std::vector<std::string> Leftovers(HMODULE lib);
// The command id of the frame menu item with this text (-1: none).
int MenuItemId(HWND frame, const std::string& text);

// A window of the caller's, destroyed at the end of the scope.
struct ScopedHostWindow {
    explicit ScopedHostWindow(HWND hwnd) : h(hwnd) {}
    ~ScopedHostWindow() { if (h) ::DestroyWindow(h); }
    ScopedHostWindow(const ScopedHostWindow&) = delete;
    ScopedHostWindow& operator=(const ScopedHostWindow&) = delete;
    HWND h;
};
