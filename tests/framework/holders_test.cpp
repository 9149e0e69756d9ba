// The framework's handle holders: the kernel-handle holder's two empty values,
// the two ways of taking a window's device context, the release of raw skin
// fields.
#include <windows.h>
#include <gtest/gtest.h>
#include <string>
#include "afxgdi.h"
#include "afxhandle.h"

namespace {

// Checks the holders by asking Windows about the raw handles: GetHandleInformation for kernel
// handles, GetDCOrgEx for device contexts, GetObjectType for GDI objects. Handles are copied aside
// before a holder or field gives them up, since afterwards it reads as empty. Kernel handle values
// can be reused, so the closed state is checked right after closing, before another handle is
// created.
bool IsOpen(HANDLE h)
{
    DWORD flags = 0;
    return GetHandleInformation(h, &flags) != 0;
}

TEST(ScopedHandle, ClosesOnceAndTakesBothEmptyValues)
{
    HANDLE raw = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    ASSERT_TRUE(IsOpen(raw));
    {
        ScopedHandle h(raw);
        EXPECT_TRUE(h);
        // The move empties h, so at the end of the scope only moved closes the event.
        ScopedHandle moved(std::move(h));
        EXPECT_FALSE(h);
        EXPECT_EQ(raw, moved.get());
        EXPECT_TRUE(IsOpen(raw));
    }
    EXPECT_FALSE(IsOpen(raw));

    ScopedHandle invalid(INVALID_HANDLE_VALUE), null(nullptr);
    EXPECT_FALSE(invalid);
    EXPECT_FALSE(null);
    // INVALID_HANDLE_VALUE is turned into null, so callers have one empty value to test for.
    EXPECT_EQ(nullptr, invalid.get());
    EXPECT_FALSE(invalid.Close());  // nothing to close: never CloseHandle(INVALID_HANDLE_VALUE)

    ScopedHandle e(CreateEventA(nullptr, TRUE, FALSE, nullptr));
    const HANDLE kept = e.get();
    EXPECT_TRUE(e.Close());
    EXPECT_FALSE(IsOpen(kept));
    EXPECT_FALSE(e.Close());

    // A file that cannot be opened gives INVALID_HANDLE_VALUE: an empty holder.
    ScopedHandle missing(CreateFileA("C:\\no-such-folder-trv\\x.txt", GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                     FILE_ATTRIBUTE_NORMAL, nullptr));
    EXPECT_FALSE(missing);
}

TEST(ScopedGetDC, ClientAreaOrWholeWindow)
{
    HWND w = CreateWindowExA(0, "STATIC", "", WS_POPUP | WS_CAPTION | WS_BORDER | WS_VISIBLE, 100, 80, 200, 120,
                             nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    ASSERT_TRUE(w);
    RECT wr{};
    GetWindowRect(w, &wr);
    POINT client{0, 0};
    ClientToScreen(w, &client);
    // If both origins had the same y, the two kinds of device context could not be told apart
    // vertically.
    ASSERT_NE(client.y, wr.top) << "the caption must move the client area";
    {
        // The inner scope releases both contexts before the window is destroyed.
        ScopedGetDC c(w), whole(w, ScopedGetDC::WholeWindow);
        ASSERT_TRUE(c.get());
        ASSERT_TRUE(whole.get());
        POINT oc{}, ow{};
        GetDCOrgEx(c, &oc);
        GetDCOrgEx(whole, &ow);
        EXPECT_EQ(client.x, oc.x);
        EXPECT_EQ(client.y, oc.y);
        EXPECT_EQ(wr.left, ow.x);
        EXPECT_EQ(wr.top, ow.y);
    }
    // A null window gives the context of the screen.
    ScopedGetDC screen(nullptr);
    EXPECT_TRUE(screen.get());
    DestroyWindow(w);
}

TEST(AfxDeleteObjects, DeletesAndClearsEveryField)
{
    // The null in the middle must be passed over without ending the loop before the third bitmap.
    HBITMAP bitmaps[3] = {CreateBitmap(2, 2, 1, 1, nullptr), nullptr, CreateBitmap(2, 2, 1, 1, nullptr)};
    const HBITMAP first = bitmaps[0], last = bitmaps[2];
    HRGN rgn = CreateRectRgn(0, 0, 1, 1);
    AfxDeleteObjects(bitmaps);
    AfxDeleteObject(rgn);
    for (HBITMAP h : bitmaps) EXPECT_EQ(nullptr, h);
    EXPECT_EQ(nullptr, rgn);
    // GetObjectType returns 0 for a handle that no longer names an object.
    EXPECT_EQ(0u, GetObjectType(first));
    EXPECT_EQ(0u, GetObjectType(last));
    AfxDeleteObject(rgn);  // a cleared field again: nothing
}

}  // namespace

namespace {

// The count sees objects whoever made them, and sees them go.
TEST(AfxLiveGdiObjects, CountsEveryLiveObject)
{
    // A first create and delete before the count is taken, so that anything GDI sets up on first
    // use does not shift it.
    HBITMAP warm = CreateBitmap(1, 1, 1, 1, nullptr);
    DeleteObject(warm);
    const long before = AfxLiveGdiObjects();
    HBITMAP b[5];
    for (HBITMAP& h : b) h = CreateBitmap(2, 2, 1, 1, nullptr);
    HRGN r = CreateRectRgn(0, 0, 2, 2);
    // Five bitmaps and one region.
    EXPECT_EQ(before + 6, AfxLiveGdiObjects());
    AfxDeleteObjects(b);
    AfxDeleteObject(r);
    EXPECT_EQ(before, AfxLiveGdiObjects());
}

}  // namespace
