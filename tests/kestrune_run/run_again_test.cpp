// What outlives a run (the folder and the start page), runs one after the
// other and after a reload, and the caller's own windows during a run.
#include <gtest/gtest.h>
#include "hostkit/HostKit.h"
#include "ui/afxres.h"
#include <commctrl.h>

namespace {

// A run that closes its window as soon as it is shown.
int OpenAndClose(KestruneLib& lib, const char* dir, int page, bool* shown = nullptr)
{
    RunDriver driver;
    driver.Step("shown, then closed", [&] {
        HWND f = FindFrame();
        // The close below is posted, not sent, so the window handles it from the message queue
        // after this step has returned.
        if (!f || !::IsWindowVisible(f)) return false;
        if (shown) *shown = true;
        ::PostMessageA(f, WM_CLOSE, 0, 0);
        return true;
    });
    bool stackKept = false;
    const int r = RunOnce(lib, driver, dir, page, &stackKept);
    EXPECT_TRUE(stackKept);
    EXPECT_TRUE(driver.failures.empty()) << ::testing::PrintToString(driver.failures);
    return r;
}

// SB_GETTEXTA carries no buffer length, so the pane's text has to fit in 256 bytes. The raw
// address works because the status bar belongs to this process. If nothing is written, the zeroed
// buffer gives an empty string.
std::string StatusText(HWND frame, int pane)
{
    char buf[256] = {};
    ::SendMessageA(ChildByIds(frame, {AFX_IDW_STATUS_BAR}), SB_GETTEXTA, pane, reinterpret_cast<LPARAM>(buf));
    return buf;
}

TEST(KestruneRunAgain, StartPageIsStoredOnEveryCallAndTheLastPageIsRead)
{
    KestruneLib lib;
    ASSERT_TRUE(lib.Load(KestruneDllPath()));
    InstallFolder dir;
    dir.WriteSample();
    EXPECT_EQ(OpenAndClose(lib, dir.Path().c_str(), 3), 0);
    EXPECT_EQ(dir.Ini("list.ini", "STATUS", "iItemLast"), "3");
    // -1: the page stored by the last close, not the 3 of the last call
    ::WritePrivateProfileStringA("STATUS", "iItemLast", "4", (dir.Path() + "list.ini").c_str());
    // The stored page was changed from 3 to 4 while the library stayed loaded, so a page
    // remembered in memory would show up as 3 below.
    EXPECT_EQ(OpenAndClose(lib, dir.Path().c_str(), -1), 0);
    EXPECT_EQ(dir.Ini("list.ini", "STATUS", "iItemLast"), "4");
}

TEST(KestruneRunAgain, NullFolderKeepsTheFolderOfTheLastCall)
{
    KestruneLib lib;
    ASSERT_TRUE(lib.Load(KestruneDllPath()));
    InstallFolder first, second;
    first.WriteSample();
    second.WriteSample();
    OpenAndClose(lib, first.Path().c_str(), 1);
    OpenAndClose(lib, second.Path().c_str(), 2);
    ::DeleteFileA((second.Path() + "list.ini").c_str());
    bool shown = false;
    // The second folder's list.ini was just deleted, so the 4 found there can only come from this
    // call; the first folder must still hold its 1.
    EXPECT_EQ(OpenAndClose(lib, nullptr, 4, &shown), 0);
    EXPECT_TRUE(shown);
    EXPECT_EQ(second.Ini("list.ini", "STATUS", "iItemLast"), "4");
    EXPECT_EQ(first.Ini("list.ini", "STATUS", "iItemLast"), "1");
}

TEST(KestruneRunAgain, RunsAfterUnloadAndReloadAndByOrdinal)
{
    InstallFolder dir;
    dir.WriteSample();
    // The folder is shared by all three rounds, so the start page alternates 3, 2, 3: each round
    // must replace the value the round before it left.
    for (bool byOrdinal : {false, true, false}) {
        KestruneLib lib;
        ASSERT_TRUE(lib.Load(KestruneDllPath(), byOrdinal));
        // GetCurrentThread returns a constant pudo-handle, the same value on every thread, so this
        // compares that constant and does not identify a thread.
        EXPECT_EQ(lib.getAttribThread(), ::GetCurrentThread());
        bool shown = false;
        EXPECT_EQ(OpenAndClose(lib, dir.Path().c_str(), byOrdinal ? 2 : 3, &shown), 0);
        EXPECT_TRUE(shown);
        EXPECT_EQ(dir.Ini("list.ini", "STATUS", "iItemLast"), byOrdinal ? "2" : "3");
        EXPECT_TRUE(Leftovers(lib.h).empty()) << ::testing::PrintToString(Leftovers(lib.h));
        lib.Free();
        // A null handle proves that no reference to the module is left, so the next round really
        // loads it afresh.
        EXPECT_EQ(::GetModuleHandleA("Kestrune.dll"), nullptr);
    }
}

// The caller's window of the same thread while the settings window is open.
LRESULT CALLBACK HostWndProc(HWND h, UINT m, WPARAM wp, LPARAM lp)
{
    // The user data is null until the test stores its vector there, so messages that arrive during
    // window creation are passed on unrecorded.
    auto* seen = reinterpret_cast<std::vector<UINT>*>(::GetWindowLongPtrA(h, GWLP_USERDATA));
    if (seen && (m == WM_APP + 5 || m == WM_KEYDOWN)) seen->push_back(m);
    return ::DefWindowProcA(h, m, wp, lp);
}

// Carries the function in and the result out. It lives on the stack of the caller, which waits for
// the thread before reading the result.
struct OtherThreadCall {
    DoModulFn fn;
    int result;
};
DWORD WINAPI CallFromOtherThread(void* p)
{
    auto* c = static_cast<OtherThreadCall*>(p);
    c->result = CallDoModul(c->fn, 0, nullptr, 0, nullptr, nullptr);
    return 0;
}

TEST(KestruneRunAgain, CallerWindowKeepsItsMessagesAndItsCtrlS)
{
    KestruneLib lib;
    ASSERT_TRUE(lib.Load(KestruneDllPath()));
    InstallFolder dir;
    dir.WriteSample();
    WNDCLASSA wc{};
    wc.lpfnWndProc = &HostWndProc;
    wc.hInstance = ::GetModuleHandleA(nullptr);
    wc.lpszClassName = "KstHostWindow";
    ::RegisterClassA(&wc);
    ScopedHostWindow host(::CreateWindowExA(0, wc.lpszClassName, "host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10,
                                            200, 100, nullptr, nullptr, wc.hInstance, nullptr));
    std::vector<UINT> seen;
    ::SetWindowLongPtrA(host.h, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&seen));

    BYTE keys[256] = {};
    RunDriver driver;
    HWND frame = nullptr;
    bool enabled = false;
    int nested = -1;
    size_t before = 0;
    driver.Step("shown", [&] { frame = FindFrame(); return frame && ::IsWindowVisible(frame); })
        .Step("caller's messages and Ctrl+S", [&] {
            // Counted while both the host window and the frame are open, as the baseline for the
            // refused calls further down.
            before = ProcessTopWindows().size();
            enabled = ::IsWindowEnabled(host.h) != FALSE;
            ::GetKeyboardState(keys);
            // A posted WM_KEYDOWN does not change the key state, so Ctrl has to be marked as held
            // in this thread's table; 0x80 is the bit for a pressed key. It stays held until the
            // closing step, so the frame's own Ctrl+S uses it too.
            keys[VK_CONTROL] = 0x80;
            ::SetKeyboardState(keys);
            ::PostMessageA(host.h, WM_APP + 5, 0, 0);
            ::PostMessageA(host.h, WM_KEYDOWN, 'S', 1);
            return true;
        })
        .Step("delivered", [&] { return seen.size() == 2; })
        .Step("a call from inside the run is refused", [&] {
            // Both posted messages have reached the host by now, so a save wrongly triggered by
            // its Ctrl+S would already show here.
            EXPECT_EQ(StatusText(frame, 0), "就绪");  // the caller's Ctrl+S saved nothing
            bool kept = false;
            // A refused call returns 0, just as a completed run does, so the result alone cannot
            // tell them apart; the window count below does.
            nested = CallDoModul(lib.doModul, 0, dir.Path().c_str(), 0, nullptr, &kept);
            EXPECT_TRUE(kept);
            // and from another thread
            OtherThreadCall call{lib.doModul, -1};
            HANDLE t = ::CreateThread(nullptr, 0, &CallFromOtherThread, &call, 0, nullptr);
            // This wait handles no posted messages, so the call on the other thread has to return
            // without waiting for the run to go on.
            EXPECT_EQ(::WaitForSingleObject(t, 5000), WAIT_OBJECT_0);
            ::CloseHandle(t);
            EXPECT_EQ(call.result, 0);
            EXPECT_EQ(ProcessTopWindows().size(), before);  // nothing was opened
            return true;
        })
        .Step("the frame's own Ctrl+S saves", [&] {
            ::PostMessageA(frame, WM_KEYDOWN, 'S', 1);
            return true;
        })
        .Step("saved", [&] { return StatusText(frame, 0) == "保存成功"; })
        .Step("close", [&] {
            // Ctrl is released before the close so that the simulated key does not stay down in
            // this thread's table after the run.
            keys[VK_CONTROL] = 0;
            ::SetKeyboardState(keys);
            ::PostMessageA(frame, WM_CLOSE, 0, 0);
            return true;
        });
    bool stackKept = false;
    EXPECT_EQ(RunOnce(lib, driver, dir.Path().c_str(), 0, &stackKept), 0);
    EXPECT_TRUE(driver.failures.empty()) << ::testing::PrintToString(driver.failures);
    EXPECT_TRUE(enabled);
    // It started at -1, so 0 also shows that the step with the nested call was reached.
    EXPECT_EQ(nested, 0);
    // Comparing the whole vector requires each message exactly once and in the order posted.
    EXPECT_EQ(seen, (std::vector<UINT>{WM_APP + 5, WM_KEYDOWN}));
    EXPECT_TRUE(Leftovers(lib.h).empty());
}

// Reports through the bool behind p, which is written only after a full run; a failed load returns
// early and leaves the caller's false in place.
DWORD WINAPI RunOnOtherThread(void* p)
{
    auto* ok = static_cast<bool*>(p);
    KestruneLib lib;
    if (!lib.Load(KestruneDllPath())) return 1;
    InstallFolder dir;
    dir.WriteSample();
    BoxHook hook;
    bool shown = false;
    *ok = OpenAndClose(lib, dir.Path().c_str(), 2, &shown) == 0 && shown &&
          dir.Ini("list.ini", "STATUS", "iItemLast") == "2" && Leftovers(lib.h).empty();
    return 0;
}

TEST(KestruneRunAgain, RunsOnAThreadOtherThanTheLoader)
{
    // Holding the library here means the module is already in the process when the worker loads
    // it, so its initialisation took place on this thread and the run takes place on another.
    KestruneLib keep;  // loaded here, run there
    ASSERT_TRUE(keep.Load(KestruneDllPath()));
    bool ok = false;
    HANDLE t = ::CreateThread(nullptr, 0, &RunOnOtherThread, &ok, 0, nullptr);
    ASSERT_NE(t, nullptr);
    ::WaitForSingleObject(t, 60000);
    ::CloseHandle(t);
    EXPECT_TRUE(ok);
}

}  // namespace
