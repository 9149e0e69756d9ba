// The framework layer on its own: application start-up through the library
// entry, temporary and permanent window wrappers, subclassed edit controls,
// fonts and the handle holders.
#include <gtest/gtest.h>
#include <cstring>
#include <memory>
#include <string>
#include <vector>
#include "afxwin.h"

namespace {

// InitInstance answers FALSE on purpose: the first test uses it to show that a refusing
// application does not make the library entry refuse the load. ExitInstance returns its new count,
// 1 on the first call.
class TestApp : public CWinApp {
public:
    BOOL InitInstance() override
    {
        ++inits;
        return FALSE;
    }
    int ExitInstance() override { return ++exits; }
    int inits = 0, exits = 0;
};
// Constructing this global is enough for AfxGetApp to return it, with no call from the test.
TestApp theTestApp;

HWND Popup()
{
    return CreateWindowExA(WS_EX_TOOLWINDOW, "STATIC", "", WS_POPUP, 0, 0, 20, 20, nullptr, nullptr,
                           GetModuleHandleA(nullptr), nullptr);
}

TEST(Framework, LibraryEntryRunsTheApplicationAndNeverRefusesTheLoad)
{
    EXPECT_EQ(&theTestApp, AfxGetApp());
    HINSTANCE self = GetModuleHandleA(nullptr);
    // Windows drops a library whose process attach returns FALSE, so the entry must return TRUE
    // although InitInstance just said FALSE.
    EXPECT_TRUE(AfxDllMain(self, DLL_PROCESS_ATTACH));
    EXPECT_EQ(1, theTestApp.inits);
    EXPECT_EQ(self, theTestApp.m_hInstance);
    EXPECT_EQ(self, AfxGetInstanceHandle());
    // A thread attach must not start the application a second time, so inits stays 1.
    EXPECT_TRUE(AfxDllMain(self, DLL_THREAD_ATTACH));
    EXPECT_EQ(1, theTestApp.inits);
    EXPECT_TRUE(AfxDllMain(self, DLL_PROCESS_DETACH));
    EXPECT_EQ(1, theTestApp.exits);
}

TEST(Framework, FromHandleGivesThePermanentWrapperOrOneTemporaryPerHandle)
{
    // Both windows are declared outside the block below, so they outlive the wrappers made in it
    // and can be checked after those are gone.
    ScopedWindow a(Popup()), b(Popup());
    EXPECT_EQ(nullptr, CWnd::FromHandle(nullptr));
    {
        AFX_MANAGE_STATE(AfxGetStaticModuleState());
        CWnd* ta = CWnd::FromHandle(a);
        ASSERT_NE(nullptr, ta);
        EXPECT_EQ(a.get(), ta->GetSafeHwnd());
        {
            AFX_MANAGE_STATE(AfxGetStaticModuleState());  // a nested call keeps the outer call's temporaries
            EXPECT_EQ(ta, CWnd::FromHandle(a));
            EXPECT_NE(ta, CWnd::FromHandle(b));
        }
        EXPECT_EQ(ta, CWnd::FromHandle(a));
        EXPECT_EQ(a.get(), ta->GetSafeHwnd());

        CWnd permanent;
        ASSERT_TRUE(permanent.Attach(b));
        // A wrapper that already holds a window refuses a second one and keeps the first, as the
        // lookups of b that follow show.
        EXPECT_FALSE(permanent.Attach(a));
        EXPECT_EQ(&permanent, CWnd::FromHandle(b));
        EXPECT_EQ(&permanent, CWnd::FromHandlePermanent(b));
        EXPECT_EQ(nullptr, CWnd::FromHandlePermanent(a));
        EXPECT_EQ(b.get(), permanent.Detach());
        // With the permanent wrapper detached, the lookup falls back to a temporary one. Attaching
        // again must win over that temporary, and leaves the wrapper attached when its destructor
        // runs.
        EXPECT_NE(&permanent, CWnd::FromHandle(b));
        ASSERT_TRUE(permanent.Attach(b));
    }  // the wrapper goes, the window stays
    EXPECT_TRUE(IsWindow(b));
    EXPECT_EQ(nullptr, CWnd::FromHandlePermanent(b));
}

// Wrappers are found through a table of this thread's wrappers first; a
// wrapper past the table, or attached on another thread, is found through
// its window property, and a window with none gets none.
TEST(Framework, WrappersPastTheTableOrOfAnotherThreadAreFoundToo)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    // This window never gets a permanent wrapper. It is looked up again after each stage to show
    // that neither a full table nor another thread's wrapper produces a false match.
    ScopedWindow bare(Popup());
    EXPECT_EQ(nullptr, CWnd::FromHandlePermanent(bare));
    {
        constexpr int kWindows = 70;   // more than this thread's table holds
        std::vector<std::unique_ptr<ScopedWindow>> windows;
        // Declared after windows and so destroyed before it: no wrapper outlives the vector that
        // owns its window.
        std::vector<std::unique_ptr<CWnd>> wrappers;
        for (int i = 0; i < kWindows; ++i) {
            windows.push_back(std::make_unique<ScopedWindow>(Popup()));
            wrappers.push_back(std::make_unique<CWnd>());
            ASSERT_TRUE(wrappers.back()->Attach(*windows.back()));
        }
        for (int i = 0; i < kWindows; ++i) EXPECT_EQ(wrappers[i].get(), CWnd::FromHandlePermanent(*windows[i])) << i;
        EXPECT_EQ(nullptr, CWnd::FromHandlePermanent(bare));
        for (auto& w : wrappers) w->Detach();
    }
    EXPECT_EQ(nullptr, CWnd::FromHandlePermanent(bare));

    // Attached on another thread, looked up here, detached there.
    struct Other {
        // Both events are manual-reset and start unsignalled, so a wait succeeds even when the
        // event was set before the wait began.
        HANDLE attached = CreateEventA(nullptr, TRUE, FALSE, nullptr);
        HANDLE done = CreateEventA(nullptr, TRUE, FALSE, nullptr);
        HWND hWnd = nullptr;
        CWnd wrapper;
    } other;
    HANDLE thread = CreateThread(
        nullptr, 0,
        [](void* p) -> DWORD {
            auto* o = static_cast<Other*>(p);
            // The window is created and destroyed on this thread because DestroyWindow fails when
            // called from a thread other than the creator.
            o->hWnd = Popup();
            o->wrapper.Attach(o->hWnd);
            SetEvent(o->attached);
            // The window and its wrapper have to stay alive while the main thread looks them up.
            // The ten second limit keeps a failed test from leaving the thread waiting forever.
            WaitForSingleObject(o->done, 10000);
            o->wrapper.Detach();
            DestroyWindow(o->hWnd);
            return 0;
        },
        &other, 0, nullptr);
    ASSERT_NE(nullptr, thread);
    ASSERT_EQ(WAIT_OBJECT_0, WaitForSingleObject(other.attached, 10000));
    // The event is set only after hWnd is stored and Attach has returned, so both can be relied on
    // here.
    EXPECT_EQ(&other.wrapper, CWnd::FromHandlePermanent(other.hWnd));
    EXPECT_EQ(nullptr, CWnd::FromHandlePermanent(bare));
    SetEvent(other.done);
    // The thread works on other through a pointer, so it has to finish before its events are
    // closed and other leaves scope.
    WaitForSingleObject(thread, 10000);
    CloseHandle(thread);
    CloseHandle(other.attached);
    CloseHandle(other.done);
    EXPECT_EQ(nullptr, CWnd::FromHandlePermanent(bare));
}

// Records each message, then passes it to CEdit. Without the base call in OnChar the typed
// characters would be recorded but would never reach the control's text.
class RecordingEdit : public CEdit {
public:
    std::string chars;
    int setFocus = 0, killFocus = 0, ncDestroyed = 0;

protected:
    void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags) override
    {
        chars += char(nChar);
        CEdit::OnChar(nChar, nRepCnt, nFlags);
    }
    void OnSetFocus(CWnd* pOld) override
    {
        ++setFocus;
        CEdit::OnSetFocus(pOld);
    }
    void OnKillFocus(CWnd* pNew) override
    {
        ++killFocus;
        CEdit::OnKillFocus(pNew);
    }
    void PostNcDestroy() override { ++ncDestroyed; }
};

TEST(Framework, SubclassedEditGetsItsMessagesAndTheDefaultHandling)
{
    ScopedWindow parent(CreateWindowExA(0, "STATIC", "", WS_POPUP | WS_VISIBLE, 0, 0, 200, 40, nullptr, nullptr,
                                        GetModuleHandleA(nullptr), nullptr));
    CWnd* pParent = CWnd::FromHandle(parent);
    RecordingEdit edit;
    ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, RECT{0, 0, 120, 16}, pParent, 1000));
    EXPECT_EQ(1000, GetDlgCtrlID(edit));
    EXPECT_EQ(&edit, CWnd::FromHandle(edit));
    // Sending to a window of the same thread calls its procedure directly, so the results can be
    // checked on the next lines without pumping messages.
    edit.SendMessage(WM_CHAR, 'a', 1);
    edit.SendMessage(WM_CHAR, 'b', 1);
    EXPECT_EQ("ab", edit.chars);
    char text[16] = {};
    GetWindowTextA(edit, text, sizeof(text));
    // The recorded characters prove the override ran; the control's own text proves the default
    // handling ran after it.
    EXPECT_STREQ("ab", text);
    EXPECT_EQ(2, edit.GetWindowTextLength());
    edit.SendMessage(WM_SETFOCUS, 0, 0);
    edit.SendMessage(WM_KILLFOCUS, 0, 0);
    EXPECT_EQ(1, edit.setFocus);
    EXPECT_EQ(1, edit.killFocus);

    EXPECT_TRUE(edit.DestroyWindow());
    EXPECT_EQ(1, edit.ncDestroyed);
    EXPECT_EQ(nullptr, edit.GetSafeHwnd());
    // This test opens no AFX_MANAGE_STATE scope, so it drops the temporary wrapper made for parent
    // itself.
    CWnd::DeleteTempMap();
}

TEST(Framework, FaceNamesFitTheFaceFieldWithoutSplittingACharacter)
{
    // Each of these characters takes two bytes, so the fifteen make 30. One letter in front gives
    // 31, which fits the 32-byte field with its terminator. Two letters give 32, so the last
    // character is dropped whole, leaving 2 + 28 = 30 bytes.
    std::string han15;
    for (int i = 0; i < 15; ++i) han15 += "宋";
    struct { std::string in, out; } cases[] = {
        {std::string(100, 'F'), std::string(31, 'F')},
        {"宋体", "宋体"},
        {"A" + han15, "A" + han15},                        // exactly 31 bytes
        {"AB" + han15, "AB" + han15.substr(0, 28)},        // 32 bytes: the last character does not fit
        {"", ""},
    };
    for (const auto& c : cases) {
        char face[LF_FACESIZE];
        // Filled with a visible character so that a missing terminator makes the comparison fail
        // instead of passing on leftover zeros.
        std::memset(face, 'X', sizeof(face));
        AfxCopyFaceName(face, c.in.c_str());
        EXPECT_EQ(c.out, face);
    }
    char face[LF_FACESIZE];
    AfxCopyFaceName(face, nullptr);
    EXPECT_STREQ("", face);
}

TEST(Framework, FontsAndHandleHoldersReleaseWhatTheyHold)
{
    HGDIOBJ first;
    {
        CFont f;
        // An empty holder has nothing to delete and reports that with FALSE.
        EXPECT_FALSE(f.DeleteObject());
        ASSERT_TRUE(f.CreateFont(12, 0, 0, 0, FW_BOLD, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "Arial"));
        first = f.GetSafeHandle();
        ASSERT_TRUE(f.CreateFont(14, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "Arial"));
        // GetObjectType returns 0 for a handle that no longer names a GDI object; the checks below
        // use it the same way.
        EXPECT_EQ(0u, GetObjectType(first));  // replaced: the old font is gone
        first = f.GetSafeHandle();
        LOGFONTA lf{};
        GetObjectA(f, sizeof(lf), &lf);
        EXPECT_EQ(14, lf.lfHeight);
    }
    EXPECT_EQ(0u, GetObjectType(first));

    HDC dc = CreateCompatibleDC(nullptr);
    // A new memory DC already holds a default bitmap, which has to be back in place once the
    // selection scope ends.
    HGDIOBJ original = GetCurrentObject(dc, OBJ_BITMAP);
    HBITMAP kept;
    {
        ScopedBitmap bm(CreateBitmap(4, 4, 1, 1, nullptr));
        ScopedBitmap other(CreateBitmap(2, 2, 1, 1, nullptr));
        // After release the holder no longer deletes the bitmap, so kept survives the block and is
        // deleted by hand further down.
        kept = other.release();
        {
            // The inner block ends the selection before bm goes: GDI does not delete a bitmap that
            // is still selected into a DC.
            ScopedSelectObject sel(dc, bm);
            EXPECT_EQ(static_cast<HGDIOBJ>(bm.get()), GetCurrentObject(dc, OBJ_BITMAP));
        }
        EXPECT_EQ(original, GetCurrentObject(dc, OBJ_BITMAP));
        first = bm.get();
    }
    EXPECT_EQ(0u, GetObjectType(first));
    EXPECT_EQ(DWORD(OBJ_BITMAP), GetObjectType(kept));
    DeleteObject(kept);
    DeleteDC(dc);

    HWND w;
    {
        ScopedWindow win(Popup());
        w = win;
        EXPECT_TRUE(IsWindow(w));
    }
    EXPECT_FALSE(IsWindow(w));
}

}  // namespace
