// The window object with hostile "skin.ini", "skinProperty.ini", "zemq.bin"
// and skin folders: what LoadSkin keeps, what it refuses and how long it takes.
#include <gtest/gtest.h>
#include <windows.h>
#include <chrono>
#include <climits>
#include <memory>
#include <string>
#include "candwnd/Arrange.h"
#include "BadBitmaps.h"
#include "fixtures/skins/SkinFixtures.h"
#include "TrivaselApp.h"

namespace {

class BadSkin : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = skinfix::MakeInstallDir(std::string("bad_") +
                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        skinfix::WriteStandardInstall(dir);
        wnd = std::make_unique<CCandidateWindow>();
    }
    void TearDown() override
    {
        wnd.reset();
        CWnd::DeleteTempMap();
        skinfix::RemoveTree(dir);
    }
    void WriteSkinIni(const std::string& lines) { skinfix::WriteTextFile(dir + "skin.ini", "[GloBal]\r\n" + lines); }
    // A complete normal skin at folder (relative to the installation folder)
    // whose TipSize tells it apart.
    void WriteMarkedSkin(const std::string& folder, int tipSize)
    {
        skinfix::SkinSpec spec = skinfix::DefaultSkinSpec();
        spec.name = folder;
        spec.propertyIni = "[GloBal]\r\nTipSize=" + std::to_string(tipSize) + "\r\n";
        // WriteSkin puts the skin under "skin\"; a folder elsewhere is made by hand.
        if (folder.compare(0, 5, "skin\\") == 0) {
            spec.name = folder.substr(5);
            skinfix::WriteSkin(dir, spec);
            return;
        }
        const std::string full = dir + folder;
        CreateDirectoryA(full.c_str(), nullptr);
        skinfix::WriteTextFile(full + "\\skinProperty.ini", spec.propertyIni);
        for (const char* f : {"\\Comp_01.bmp", "\\Comp_02.bmp", "\\Comp_03.bmp", "\\Comp_so.bmp", "\\down.bmp",
                              "\\up.bmp", "\\left.bmp", "\\right.bmp"})
            CopyFileA((dir + "skin\\蓝色心情" + f).c_str(), (full + f).c_str(), FALSE);
    }
    int Load(UINT reload = 0) { return wnd->LoadSkin(dir.c_str(), reload, nullptr); }

    std::string dir;
    std::unique_ptr<CCandidateWindow> wnd;
};

// A skin name names one folder under "skin\": names that lead elsewhere are
// refused like a missing folder, even when the folder they reach is a skin.
TEST_F(BadSkin, SkinNamesThatLeaveTheSkinFolderFallBackToTheDefault)
{
    WriteMarkedSkin("外部", 21);                 // install\外部: a skin outside "skin\"
    WriteMarkedSkin("skin\\外部", 22);           // install\skin\外部: the real one of that name
    const std::string outside = dir + "外部";
    const std::string cases[] = {
        "..\\外部",
        "../外部",
        "..",
        "...",
        ". .",
        "外部\\..\\..\\外部",
        outside,                                // an absolute path
        outside.substr(2),                      // the same without its drive
        "C:外部",
        std::string(1, outside[0]) + ":..\\外部",
        "外部\\",
        "\xCD\xE2\xB2",                         // "外" and half a character
    };
    for (const std::string& name : cases) {
        SCOPED_TRACE(name);
        WriteSkinIni("SkinName=" + name + "\r\n");
        ASSERT_EQ(1, Load());
        EXPECT_EQ("蓝色心情", wnd->m_strSkinName);
        EXPECT_EQ(dir + "skin\\蓝色心情", wnd->m_strSkinDir);
        EXPECT_EQ(12, wnd->m_nTipSize);
    }
    // The plain name is a folder under "skin\" and is taken.
    WriteSkinIni("SkinName=外部\r\n");
    ASSERT_EQ(1, Load());
    EXPECT_EQ("外部", wnd->m_strSkinName);
    EXPECT_EQ(22, wnd->m_nTipSize);
}

TEST_F(BadSkin, SkinNamesWithTrailByte5CAreFolderNames)
{
    // "淺" is 0x9C 0x5C and "表" ends in 0xED; "乗" does not exist in GBK.
    for (const char* name : {"淺色", "色淺", "表淺淺"}) {
        SCOPED_TRACE(name);
        WriteMarkedSkin(std::string("skin\\") + name, 17);
        WriteSkinIni(std::string("SkinName=") + name + "\r\n");
        ASSERT_EQ(1, Load());
        EXPECT_EQ(name, wnd->m_strSkinName);
        EXPECT_EQ(17, wnd->m_nTipSize);
        EXPECT_NE(nullptr, wnd->m_hSkinBitmaps[SKINBMP_RIGHT]) << "bitmaps from its own folder";
    }
}

TEST_F(BadSkin, OverlongSkinAndFaceNames)
{
    std::string han;
    for (int i = 0; i < 200; ++i) han += "宋";
    WriteSkinIni("SkinName=" + std::string(5000, 'S') + "\r\nHzFont=" + han + "\r\nEnFont=" + std::string(5000, 'E') +
                 "\r\n");
    ASSERT_EQ(1, Load());
    EXPECT_EQ("蓝色心情", wnd->m_strSkinName);
    // Cut to at most 29 bytes, at a character boundary.
    EXPECT_EQ(han.substr(0, 28), wnd->m_strHzFont);
    EXPECT_LE(wnd->m_strEnFont.size(), 259u);
    EXPECT_NE(nullptr, static_cast<HFONT>(wnd->m_fontHz));
    EXPECT_NE(nullptr, static_cast<HFONT>(wnd->m_fontEn));

    WriteSkinIni("HzFont=A" + han.substr(0, 28) + "\r\n");   // 29 bytes: kept whole
    ASSERT_EQ(1, Load());
    EXPECT_EQ("A" + han.substr(0, 28), wnd->m_strHzFont);
}

TEST_F(BadSkin, NumbersOutOfRangeAreBounded)
{
    struct Case {
        const char* what;
        std::string skinIni, props;
        int font, tip, pyHeight, pyLeft, hzLeft, divLine;
    } cases[] = {
        {"largest", "FontSize=2147483647\r\n",
         "[GloBal]\r\nTipSize=2147483647\r\n[Distance]\r\nnPYHeight=2147483647\r\nnPYleftDistance=99999\r\n"
         "nHZleftDistance=257\r\nnDivLine=2000000000\r\n",
         256, 256, 256, 256, 256, 256},
        {"smallest", "FontSize=-2147483648\r\n",
         "[GloBal]\r\nTipSize=-300\r\n[Distance]\r\nnPYHeight=-1\r\nnPYleftDistance=-2147483648\r\n"
         "nHZleftDistance=-5\r\nnDivLine=-2000000000\r\n",
         -256, -256, -1, -256, -5, -256},   // distances keep their sign, as font sizes do
        {"in range", "FontSize=-20\r\n",
         "[GloBal]\r\nTipSize=0\r\n[Distance]\r\nnPYHeight=0\r\nnPYleftDistance=256\r\nnHZleftDistance=1\r\n"
         "nDivLine=7\r\n",
         -20, 0, 0, 256, 1, 7},
        {"not numbers", "FontSize=big\r\n",
         "[GloBal]\r\nTipSize=\r\n[Distance]\r\nnPYHeight=x\r\nnPYleftDistance=--3\r\nnHZleftDistance=1e9\r\n"
         "nDivLine= \r\n",
         0, 12, 0, 0, 1, 3},   // an empty value takes the default
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        skinfix::SkinSpec spec = skinfix::DefaultSkinSpec();
        spec.name = "坏数";
        spec.propertyIni = c.props;
        skinfix::WriteSkin(dir, spec);
        WriteSkinIni("SkinName=坏数\r\n" + c.skinIni);
        ASSERT_EQ(1, Load());
        EXPECT_EQ(c.font, wnd->m_nFontSize);
        EXPECT_EQ(c.tip, wnd->m_nTipSize);
        EXPECT_EQ(c.pyHeight, wnd->m_nPYHeight);
        EXPECT_EQ(c.pyLeft, wnd->m_nPYleftDistance);
        EXPECT_EQ(c.hzLeft, wnd->m_nHZleftDistance);
        EXPECT_EQ(c.divLine, wnd->m_nDivLine);
    }
}

TEST_F(BadSkin, WordLibraryFileOfAnyShape)
{
    const std::string longName = std::string(1000, 'L');
    struct Case {
        const char* what;
        std::string zemq;
        size_t count;
    } cases[] = {
        {"not a number", "[ZEMQ]\r\nWordLibCount=many\r\n", 0},
        {"past the 32-bit range", "[ZEMQ]\r\nWordLibCount=99999999999999999999\r\n", 256},
        {"names missing", "[ZEMQ]\r\nWordLibCount=4\r\n", 4},
        {"long names", "[ZEMQ]\r\nWordLibCount=2\r\nLibName0=" + longName + "\r\nLibName1=" + longName + "\r\n", 2},
        {"binary", std::string("\x00\xFF\xFE[ZEMQ\r\n\x00WordLibCount=\x01\r\n", 24) + std::string(100000, '\xB0'), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        skinfix::WriteTextFile(dir + "zemq.bin", c.zemq);
        ASSERT_EQ(1, Load());
        EXPECT_EQ(c.count, wnd->m_vecLibNames.size());
        EXPECT_EQ(int(c.count), wnd->m_nWordLibCount);
        for (const std::string& name : wnd->m_vecLibNames) EXPECT_LE(name.size(), 259u);
    }
}

}  // namespace

namespace {

// The window region a frame picture gives a 100 x 40 window.
class FrameShape : public BadSkin {
protected:
    void SetUp() override
    {
        BadSkin::SetUp();
        hwnd = CreateWindowExA(WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, "STATIC", "", WS_POPUP, 50, 50, 100, 40, nullptr,
                               nullptr, GetModuleHandleA(nullptr), nullptr);
        ASSERT_NE(nullptr, hwnd);
        skinfix::SkinSpec spec = skinfix::DefaultSkinSpec();
        spec.name = "框";
        skinfix::WriteSkin(dir, spec);
        WriteSkinIni("SkinName=框\r\n");
    }
    void TearDown() override
    {
        DestroyWindow(hwnd);
        BadSkin::TearDown();
    }
    // Loads the skin with the given "Comp_01.bmp" bytes; the window's region afterwards.
    HRGN Shape(const std::string& frameBytes, double* seconds = nullptr)
    {
        skinfix::WriteTextFile(dir + "skin\\框\\Comp_01.bmp", frameBytes);
        auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(1, Load());
        if (seconds) *seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        EXPECT_EQ("框", wnd->m_strSkinName);
        wnd->ApplyWindowRegion(CWnd::FromHandle(hwnd));
        HRGN r = CreateRectRgn(0, 0, 0, 0);
        GetWindowRgn(hwnd, r);
        return r;
    }
    static bool Same(HRGN a, HRGN b)
    {
        HRGN x = CreateRectRgn(0, 0, 0, 0);
        const bool same = CombineRgn(x, a, b, RGN_XOR) == NULLREGION;
        DeleteObject(x);
        return same;
    }
    HWND hwnd = nullptr;
};

const COLORREF kM = RGB(255, 0, 255);
const COLORREF kF = RGB(80, 120, 200);
// Corner cells cut by a quarter circle of radius 3; a notch in the top edge cell.
uint32_t FramePixel(int x, int y)
{
    const int cell = x / 6, cx = x % 6;
    const int dx = (cell == 2 || cell == 7) ? 5 - cx : cx, dy = (cell == 5 || cell == 7) ? 5 - y : y;
    if ((cell == 0 || cell == 2 || cell == 5 || cell == 7) && dx + dy < 3) return kM;
    if (cell == 1 && cx == 2 && y == 0) return kM;
    return kF;
}

}  // namespace

// Every bit depth a picture editor may save gives the same window shape.
TEST_F(FrameShape, EveryBitDepthGivesTheSameCorners)
{
    HRGN expected = Shape(badbmp::Bitmap(48, 6, 24, FramePixel));
    RECT box{};
    ASSERT_EQ(COMPLEXREGION, GetRgnBox(expected, &box));
    auto index = [](int x, int y) { return FramePixel(x, y) == kM ? 1u : 0u; };
    struct Case {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"32-bit", badbmp::Bitmap(48, 6, 32, FramePixel)},
        {"16-bit", badbmp::Bitmap(48, 6, 16, FramePixel)},
        {"8-bit", badbmp::Bitmap(48, 6, 8, index, badbmp::Palette({kF, kM}, 256))},
        {"4-bit", badbmp::Bitmap(48, 6, 4, index, badbmp::Palette({kF, kM}, 16))},
        {"1-bit", badbmp::Bitmap(48, 6, 1, index, badbmp::Palette({kF, kM}, 2))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HRGN r = Shape(c.bytes);
        EXPECT_TRUE(Same(expected, r));
        DeleteObject(r);
    }
    DeleteObject(expected);
}

// A frame picture of any size and content: tiny, without magenta, or an RLE
// file of a few kilobytes that unpacks to sixteen million magenta pixels.
TEST_F(FrameShape, FramesOfAnySizeShapeTheWindowInBoundedTime)
{
    const RECT full{0, 0, 100, 40};
    HRGN rect = CreateRectRgnIndirect(&full);
    for (const std::string& bytes : {badbmp::Bitmap(1, 1, 24, [](int, int) { return kM; }),
                                     badbmp::Bitmap(3, 6, 24, [](int, int) { return kM; }),
                                     badbmp::Bitmap(48, 6, 24, [](int, int) { return kF; })}) {
        HRGN r = Shape(bytes);
        EXPECT_TRUE(Same(rect, r)) << "no whole cells, or no magenta: the plain rectangle";
        DeleteObject(r);
    }

    // All magenta, 4000 x 4000: each mask covers its quarter, 1000 columns
    // wide, placed on the window with the fixed cell size 6. What is left of
    // the window is the part that no placed mask reaches: here nothing.
    double seconds = 0;
    HRGN r = Shape(badbmp::Rle8Filled(4000, 4000, 1, badbmp::Palette({kF, kM}, 256)), &seconds);
    EXPECT_LT(seconds, 5.0);
    RECT box{};
    EXPECT_EQ(NULLREGION, GetRgnBox(r, &box));
    DeleteObject(r);
    DeleteObject(rect);
}

// Only the part of a picture inside the target is composed, with the same
// pixels as a whole copy would leave there; the picture keeps its pixels.
TEST(BadTransparentCopy, PicturesPartlyOutsideOrHugerThanTheTarget)
{
    CCandidateWindow wnd;
    HDC screen = GetDC(nullptr);
    HDC target = CreateCompatibleDC(screen);
    HBITMAP tbm = CreateCompatibleBitmap(screen, 40, 30);
    HGDIOBJ oldT = SelectObject(target, tbm);
    auto clear = [&] {
        RECT all{0, 0, 40, 30};
        HBRUSH grey = CreateSolidBrush(RGB(10, 20, 30));
        FillRect(target, &all, grey);
        DeleteObject(grey);
    };
    // 8 x 8: magenta where x + y is even, red elsewhere.
    HDC src = CreateCompatibleDC(screen);
    HBITMAP sbm = CreateCompatibleBitmap(screen, 8, 8);
    HGDIOBJ oldS = SelectObject(src, sbm);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) SetPixel(src, x, y, (x + y) % 2 ? RGB(200, 0, 0) : kM);
    SelectObject(src, oldS);

    const POINT spots[] = {{-3, -2}, {36, 25}, {-7, 10}, {39, -7}, {-20, -20}, {100, 5}};
    for (POINT at : spots) {
        SCOPED_TRACE(std::to_string(at.x) + "," + std::to_string(at.y));
        clear();
        wnd.DrawTransparentBitmap(target, sbm, short(at.x), short(at.y), 0xFF00FF);
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 40; ++x) {
                const int px = x - at.x, py = y - at.y;
                const bool inside = px >= 0 && py >= 0 && px < 8 && py < 8;
                const COLORREF want = inside && (px + py) % 2 ? RGB(200, 0, 0) : RGB(10, 20, 30);
                ASSERT_EQ(want, GetPixel(target, x, y)) << x << "," << y;
            }
    }
    SelectObject(src, sbm);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) ASSERT_EQ((x + y) % 2 ? RGB(200, 0, 0) : kM, GetPixel(src, x, y));
    SelectObject(src, oldS);
    DeleteObject(sbm);

    // A picture of 4000 x 4000 on a 40 x 30 target costs what the target costs.
    HBITMAP huge = CreateCompatibleBitmap(screen, 4000, 4000);
    ASSERT_NE(nullptr, huge);
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < 20; ++i) wnd.DrawTransparentBitmap(target, huge, -100, -100, 0xFF00FF);
    EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 2.0);
    DeleteObject(huge);

    DeleteDC(src);
    SelectObject(target, oldT);
    DeleteObject(tbm);
    DeleteDC(target);
    ReleaseDC(nullptr, screen);
}

// Names that exist but are of the wrong kind: a skin "folder" that is a file,
// settings files that are folders.
TEST_F(BadSkin, FilesAndFoldersOfTheWrongKind)
{
    skinfix::WriteTextFile(dir + "skin\\文件", "not a folder");
    WriteSkinIni("SkinName=文件\r\nFontSize=20\r\n");
    ASSERT_EQ(1, Load());
    EXPECT_EQ("蓝色心情", wnd->m_strSkinName) << "the bitmaps come from the default skin";
    EXPECT_EQ(12, wnd->m_nTipSize);
    EXPECT_EQ(20, wnd->m_nFontSize);

    // "skin.ini" and "zemq.bin" as folders: read as missing, and no defaults written into them.
    DeleteFileA((dir + "skin.ini").c_str());
    DeleteFileA((dir + "zemq.bin").c_str());
    CreateDirectoryA((dir + "skin.ini").c_str(), nullptr);
    CreateDirectoryA((dir + "zemq.bin").c_str(), nullptr);
    ASSERT_EQ(1, Load(1));
    EXPECT_EQ("蓝色心情", wnd->m_strSkinName);
    EXPECT_EQ(16, wnd->m_nFontSize);
    EXPECT_EQ(0, wnd->m_nWordLibCount);
    const DWORD attrs = GetFileAttributesA((dir + "skin.ini").c_str());
    EXPECT_TRUE(attrs != INVALID_FILE_ATTRIBUTES && (attrs & FILE_ATTRIBUTE_DIRECTORY));
    RemoveDirectoryA((dir + "skin.ini").c_str());
    RemoveDirectoryA((dir + "zemq.bin").c_str());

    // "skinProperty.ini" as a folder: the reader defaults.
    skinfix::SkinSpec spec = skinfix::DefaultSkinSpec();
    spec.name = "夹";
    spec.propertyIni.clear();
    skinfix::WriteSkin(dir, spec);
    CreateDirectoryA((dir + "skin\\夹\\skinProperty.ini").c_str(), nullptr);
    WriteSkinIni("SkinName=夹\r\n");
    ASSERT_EQ(1, Load());
    EXPECT_EQ("夹", wnd->m_strSkinName);
    EXPECT_EQ(12, wnd->m_nTipSize);
    EXPECT_EQ(10, wnd->m_nPYleftDistance);
    RemoveDirectoryA((dir + "skin\\夹\\skinProperty.ini").c_str());
}

