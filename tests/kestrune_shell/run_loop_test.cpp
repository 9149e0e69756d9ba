// The framework's run loop: temporary window wrappers handed out while a
// message is handled are freed once the queue is empty, not only when the
// call that runs the loop returns.
#include <gtest/gtest.h>
#include "ui/afxframe.h"
#include "ui/afxrun.h"
#include "ui/afxsplit.h"
#include "ui/afxview.h"

namespace {

// These tests exercise the framework's frame loop and message routing directly, on windows they
// create themselves. Messages are posted first, then AfxRunFrameLoop handles them on the same
// thread and reports in its result why it ended. The derived frames and controls note what reaches
// them, and their flags decide whether they claim a message. In each test the frame's window is
// gone before AfxUnregisterOwnClasses is called, since Windows refuses to unregister a class that
// still has windows.
class CountingFrame : public CFrameWnd {
public:
    std::vector<size_t> sizes;  // temporary wrappers at each WM_APP
    HWND other = nullptr;
    int posted = 0;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_APP) {
            // Measured before this message makes its own wrappers, so it shows what survived from
            // the message before.
            sizes.push_back(CWnd::TempMapSize());
            // Fifty lookups of one handle may add only one entry, and the desktop window adds a
            // second. If nothing were freed, the sizes would be 0, 2, 4.
            for (int i = 0; i < 50; ++i) CWnd::FromHandle(other);  // one wrapper, found again
            CWnd::FromHandle(::GetDesktopWindow());
            // Handling the first and second message posts the next one; the third ends the loop
            // through the frame's own quit call.
            if (++posted < 3) ::PostMessageA(m_hWnd, WM_APP, 0, 0);
            else PostQuitFromFrame(0);
            return 0;
        }
        return CFrameWnd::WindowProc(message, wParam, lParam);
    }
};

TEST(KestruneRunLoop, TemporaryWrappersAreFreedAtIdle)
{
    // Created with plain Windows calls, so no framework object belongs to it and FromHandle has to
    // make a temporary wrapper.
    HWND other = ::CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
    CountingFrame frame;
    frame.other = other;
    ASSERT_TRUE(frame.LoadFrame(1, WS_OVERLAPPEDWINDOW, nullptr));
    ::PostMessageA(frame.GetSafeHwnd(), WM_APP, 0, 0);
    const AfxLoopResult end = AfxRunFrameLoop(&frame);
    EXPECT_TRUE(end.bQuit);
    EXPECT_TRUE(end.bPostedByFrame);
    EXPECT_EQ(frame.sizes, (std::vector<size_t>{0, 0, 0}));
    // The sizes cannot show the wrappers made by the last message, because each was noted
    // beforehand; this check covers them.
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
    // The loop has to notice the lost window by itself, since no WM_QUIT comes to stop it.
    EXPECT_FALSE(end.bQuit);
    EXPECT_TRUE(end.bFrameGone);
    MSG m;
    // A quit left in the queue would end the next loop on this thread, for instance the caller's.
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
    // PostQuitMessage was called directly and not through the frame's PostQuitFromFrame, which is
    // how the loop can tell the two apart.
    EXPECT_FALSE(end.bPostedByFrame);
    EXPECT_EQ(end.nExitCode, 9);
    // A foreign quit ends the loop but leaves the window alive, so destroying it is up to the
    // caller.
    EXPECT_TRUE(frame.IsWindow());
    frame.DestroyWindow();
    AfxUnregisterOwnClasses();
}

}  // namespace

namespace {

// A frame that notes the child messages and posted messages reaching it.
class NotingFrame : public CFrameWnd {
public:
    std::vector<UINT> got, pre;
    bool takePre = false;
    BOOL PreTranslateMessage(MSG* m) override
    {
        // Only WM_APP and above are noted, so paint and other system messages cannot disturb the
        // exact comparisons.
        if (m->message >= WM_APP) pre.push_back(m->message);
        return takePre;
    }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // Noted on entry, before the base class acts. A message claimed by the child must
        // therefore be diverted before this method is reached, or the list would not stay empty.
        if (message == WM_COMMAND || message == WM_NOTIFY || message == WM_DRAWITEM) got.push_back(message);
        return CFrameWnd::WindowProc(message, wParam, lParam);
    }
};

// A control that takes its reflected messages when told to.
template <class Base>
class Reflecting : public Base {
public:
    std::vector<UINT> got, pre;
    bool take = false;
    bool takePre = false;
    BOOL OnChildNotify(UINT message, WPARAM, LPARAM, LRESULT* pResult) override
    {
        // Noted whether or not it is taken. The result is written only when taken, and 42 must
        // then come back from SendMessageA.
        got.push_back(message);
        if (take) *pResult = 42;
        return take;
    }
    BOOL PreTranslateMessage(MSG* m) override
    {
        if (m->message >= WM_APP) pre.push_back(m->message);
        return takePre;
    }
};

class ListPane : public CListView {};

// For two of the messages lParam is a pointer, so a value of this type must not outlive the
// structures it refers to.
struct Sent {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

// The caller supplies both structures because the returned messages point into them; as locals
// here they would be gone on return.
std::vector<Sent> ChildMessages(HWND child, NMHDR& hdr, DRAWITEMSTRUCT& dis)
{
    hdr = NMHDR{child, 5, NM_CLICK};
    dis = DRAWITEMSTRUCT{};
    dis.CtlType = ODT_BUTTON;
    dis.CtlID = 5;
    dis.hwndItem = child;
    return {{WM_COMMAND, MAKEWPARAM(5, BN_CLICKED), reinterpret_cast<LPARAM>(child)},
            {WM_NOTIFY, 5, reinterpret_cast<LPARAM>(&hdr)},
            {WM_DRAWITEM, 5, reinterpret_cast<LPARAM>(&dis)}};
}

TEST(KestruneFramework, ChildMessagesAreOfferedToTheChildFirst)
{
    NotingFrame frame;
    ASSERT_TRUE(frame.LoadFrame(1, WS_OVERLAPPEDWINDOW, nullptr));
    Reflecting<CWnd> child;
    ASSERT_TRUE(child.CreateEx(0, "BUTTON", "", WS_CHILD, 0, 0, 10, 10, frame, reinterpret_cast<HMENU>(5)));
    NMHDR hdr;
    DRAWITEMSTRUCT dis;
    // One round for each answer. The lists are cleared in between, so each comparison covers
    // exactly three messages in the order sent.
    for (bool take : {true, false}) {
        SCOPED_TRACE(take ? "taken by the child" : "left to the parent");
        child.take = take;
        child.got.clear();
        frame.got.clear();
        for (const Sent& s : ChildMessages(child, hdr, dis)) {
            const LRESULT r = ::SendMessageA(frame, s.message, s.wParam, s.lParam);
            if (take) {
                EXPECT_EQ(r, 42);
            }
        }
        const std::vector<UINT> all{WM_COMMAND, WM_NOTIFY, WM_DRAWITEM};
        EXPECT_EQ(child.got, all);
        // Either the child or the parent handles a message: taken means nothing for the frame,
        // refused means all three reach it.
        EXPECT_EQ(frame.got, take ? std::vector<UINT>{} : all);
    }
    // a menu's drawing is not a child's
    child.got.clear();
    // The structure still holds the child's handle from the last round, so only the control type
    // can keep this message from the child.
    dis.CtlType = ODT_MENU;
    ::SendMessageA(frame, WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&dis));
    EXPECT_TRUE(child.got.empty());
    frame.DestroyWindow();
    AfxUnregisterOwnClasses();
}

TEST(KestruneFramework, SplitterPanesReflectThenReachTheFrame)
{
    NotingFrame frame;
    ASSERT_TRUE(frame.LoadFrame(1, WS_OVERLAPPEDWINDOW, nullptr));
    CSplitterWnd split;
    ASSERT_TRUE(split.CreateStatic(&frame, 1, 1, WS_CHILD | WS_VISIBLE, 0xE900));
    Reflecting<ListPane> pane;
    ASSERT_TRUE(split.CreateView(0, 0, &pane, SIZE{50, 50}));
    // The pane was given no id by the test; row 0, column 0 yields the first pane id.
    EXPECT_EQ(::GetDlgCtrlID(pane), 0xE900);
    EXPECT_EQ(split.GetPane(0, 0), &pane);
    NMHDR hdr;
    DRAWITEMSTRUCT dis;
    frame.got.clear();
    // The messages carry control id 5 while the pane's id is 0xE900, so the pane has to be found
    // by its window handle.
    for (const Sent& s : ChildMessages(pane, hdr, dis))
        if (s.message != WM_DRAWITEM) ::SendMessageA(split, s.message, s.wParam, s.lParam);
    EXPECT_EQ(pane.got, (std::vector<UINT>{WM_COMMAND, WM_NOTIFY}));
    // The pane noted both messages but did not take them, so the splitter has to pass them on to
    // its own parent.
    EXPECT_EQ(frame.got, (std::vector<UINT>{WM_COMMAND, WM_NOTIFY}));

    // ideal sizes below their minimum give 0
    CSplitterWnd rows;
    ASSERT_TRUE(rows.CreateStatic(&frame, 2, 1, WS_CHILD | WS_VISIBLE, 0xE901));
    ::MoveWindow(rows, 0, 0, 100, 406, TRUE);
    rows.SetRowInfo(0, 260, 0);
    rows.RecalcLayout();
    int cur = 0, min = 0;
    rows.GetRowInfo(0, cur, min);
    EXPECT_EQ(cur, 260);
    rows.GetRowInfo(1, cur, min);
    // The last row gets whatever remains: 406 less 260 leaves 146, less the width of the bar.
    EXPECT_EQ(cur, 406 - 260 - CSplitterWnd::kSplitBar);
    rows.SetRowInfo(0, 0, 1000);
    rows.RecalcLayout();
    rows.GetRowInfo(0, cur, min);
    EXPECT_EQ(cur, 0);
    // The boundary just below the minimum: 999 is far more than the 406 available, yet the row
    // collapses to 0 and is not cut to fit.
    rows.SetRowInfo(0, 999, 1000);
    rows.RecalcLayout();
    rows.GetRowInfo(0, cur, min);
    EXPECT_EQ(cur, 0);
    frame.DestroyWindow();
    AfxUnregisterOwnClasses();
}

TEST(KestruneFramework, PreTranslationWalksFromTheWindowUpToTheFrame)
{
    // Frame and child are created anew in each round, so their lists start empty.
    for (int taker : {0, 1, 2}) {  // nobody, the child, the frame
        SCOPED_TRACE(taker);
        NotingFrame frame;
        ASSERT_TRUE(frame.LoadFrame(1, WS_OVERLAPPEDWINDOW, nullptr));
        Reflecting<CWnd> child;
        ASSERT_TRUE(child.CreateEx(0, "STATIC", "", WS_CHILD, 0, 0, 10, 10, frame, reinterpret_cast<HMENU>(6)));
        child.takePre = taker == 1;
        frame.takePre = taker == 2;
        ::PostMessageA(child, WM_APP + 1, 0, 0);
        ::PostMessageA(frame, WM_APP + 2, 0, 0);
        ::PostQuitMessage(0);  // taken once the queue is empty
        EXPECT_TRUE(AfxRunFrameLoop(&frame).bQuit);
        // The child sees its own message in all three rounds and never the one posted to the
        // frame, as the walk only goes upwards.
        EXPECT_EQ(child.pre, std::vector<UINT>{WM_APP + 1});
        // Only a child that takes the message hides it from the frame. Rounds 0 and 2 give the
        // same list because the frame notes a message before it answers.
        EXPECT_EQ(frame.pre, taker == 1 ? std::vector<UINT>{WM_APP + 2}
                                        : (std::vector<UINT>{WM_APP + 1, WM_APP + 2}));
        frame.DestroyWindow();
        AfxUnregisterOwnClasses();
    }
}

}  // namespace
