// The framework's run loop: temporary window wrappers handed out while a
// message is handled are freed once the queue is empty, not only when the
// call that runs the loop returns.
#include <gtest/gtest.h>
#include "ui/afxframe.h"
#include "ui/afxrun.h"

namespace {

class CountingFrame : public CFrameWnd {
public:
    std::vector<size_t> sizes;  // temporary wrappers at each WM_APP
    HWND other = nullptr;
    int posted = 0;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_APP) {
            sizes.push_back(CWnd::TempMapSize());
            for (int i = 0; i < 50; ++i) CWnd::FromHandle(other);  // one wrapper, found again
            CWnd::FromHandle(::GetDesktopWindow());
            if (++posted < 3) ::PostMessageA(m_hWnd, WM_APP, 0, 0);
            else PostQuitFromFrame(0);
            return 0;
        }
        return CFrameWnd::WindowProc(message, wParam, lParam);
    }
};

TEST(KestruneRunLoop, TemporaryWrappersAreFreedAtIdle)
{
    HWND other = ::CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
    CountingFrame frame;
    frame.other = other;
    ASSERT_TRUE(frame.LoadFrame(1, WS_OVERLAPPEDWINDOW, nullptr));
    ::PostMessageA(frame.GetSafeHwnd(), WM_APP, 0, 0);
    const AfxLoopResult end = AfxRunFrameLoop(&frame);
    EXPECT_TRUE(end.bQuit);
    EXPECT_TRUE(end.bPostedByFrame);
    EXPECT_EQ(frame.sizes, (std::vector<size_t>{0, 0, 0}));
    EXPECT_EQ(CWnd::TempMapSize(), 0u);
    frame.DestroyWindow();
    ::DestroyWindow(other);
    AfxUnregisterOwnClasses();
}

TEST(KestruneRunLoop, EndsWhenTheFrameIsDestroyedWithoutAQuit)
{
    CFrameWnd frame;
    ASSERT_TRUE(frame.LoadFrame(1, WS_OVERLAPPEDWINDOW, nullptr));
    ::PostMessageA(frame.GetSafeHwnd(), WM_CLOSE, 0, 0);  // the base's close destroys the window
    const AfxLoopResult end = AfxRunFrameLoop(&frame);
    EXPECT_FALSE(end.bQuit);
    EXPECT_TRUE(end.bFrameGone);
    MSG m;
    EXPECT_FALSE(::PeekMessageA(&m, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    AfxUnregisterOwnClasses();
}

TEST(KestruneRunLoop, ReportsAQuitThatTheFrameDidNotPost)
{
    CFrameWnd frame;
    ASSERT_TRUE(frame.LoadFrame(1, WS_OVERLAPPEDWINDOW, nullptr));
    ::PostQuitMessage(9);
    const AfxLoopResult end = AfxRunFrameLoop(&frame);
    EXPECT_TRUE(end.bQuit);
    EXPECT_FALSE(end.bPostedByFrame);
    EXPECT_EQ(end.nExitCode, 9);
    EXPECT_TRUE(frame.IsWindow());
    frame.DestroyWindow();
    AfxUnregisterOwnClasses();
}

}  // namespace
