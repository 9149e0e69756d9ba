// The real library with hostile settings files and skin folders: after
// LoadUI the core window still takes records, paints and reaches the screen
// in bounded time.
#include <gtest/gtest.h>
#include <string>
#include "BadBitmaps.h"
#include "fixtures/skins/SkinFixtures.h"
#include "WindowSession.h"
#include "refcore/GbkUtf8.h"

namespace {

const COLORREF kFrameColor = RGB(80, 120, 200);   // the fixture's default skin

std::string Props(const std::string& global, const std::string& background, const std::string& distance)
{
    return "[GloBal]\r\n" + global + "[BACKGROUND]\r\n" + background + "[Distance]\r\n" + distance;
}

// Loads, shows two records and paints; the window must stay on a sane size.
void ShowAndPaint(WindowSession& s, int expectLoad)
{
    uint64_t ms = Millis([&] { EXPECT_EQ(s.LoadUI(), expectLoad); });
    EXPECT_LT(ms, 5000u) << "LoadUI";
    ms = Millis([&] {
        s.Type("ni");
        s.Type("nih");
    });
    EXPECT_LT(ms, 5000u) << "SetPropertyUI";
    EXPECT_TRUE(IsWindowVisible(s.hwnd()));
    RECT rc = s.WindowRect();
    EXPECT_GT(rc.right - rc.left, 0);
    EXPECT_GT(rc.bottom - rc.top, 0);
    // Far below the 32767 at which the platform stops a window.
    EXPECT_LE(rc.right - rc.left, 8000);
    EXPECT_LE(rc.bottom - rc.top, 8000);
    WindowPicture pic;
    ms = Millis([&] { EXPECT_TRUE(s.Paint(pic)); });
    EXPECT_LT(ms, 5000u) << "paint";
    EXPECT_EQ(s.ui.OnMouseMoveUI(0, POINT{10, 10}, s.hwnd()), 1);
    EXPECT_EQ(s.ui.OnSizeUI(s.hwnd(), 0, rc.right - rc.left, rc.bottom - rc.top), 1);
}

// Long word-library names are the row labels.
TEST(BadSkinValues, LongWordLibraryNamesStillShowAndPaint)
{
    std::string han;
    for (int i = 0; i < 200; ++i) han += "词";
    WindowSession s("libnames");
    ASSERT_TRUE(s.Ok());
    skinfix::WriteTextFile(s.installDir + "zemq.bin", "[ZEMQ]\r\nWordLibCount=2147483647\r\nLibName0=" + han +
                                                          "\r\nLibName1=" + std::string(5000, 'L') + "\r\nLibName2=\r\n");
    skinfix::WriteTextFile(s.installDir + "skin.ini", "[GloBal]\r\nSkinName=蓝色心情\r\nbTag=√\r\n");
    ShowAndPaint(s, 1);
}

TEST(BadSkinValues, NumbersOutOfEveryRangeStillShowAndPaint)
{
    struct Case {
        const char* what;
        std::string skinIni;   // after "[GloBal]\r\nSkinName=坏皮肤\r\n"
        std::string props;
    } cases[] = {
        {"huge font size", "FontSize=2147483647\r\n", ""},
        {"font size past the 32-bit range", "FontSize=99999999999999\r\n", ""},
        {"negative font size", "FontSize=-2147483648\r\n", ""},
        {"huge tip size", "", Props("TipSize=2000000000\r\n", "", "")},
        {"huge distances", "", Props("", "", "nPYHeight=2000000000\r\nnPYleftDistance=2000000000\r\n"
                                              "nHZleftDistance=2000000000\r\nnDivLine=2000000000\r\n")},
        // Small negative distances are legal (a divider line of -1); at the bound of -256 the
        // layout would leave no window to show.
        {"negative distances", "", Props("", "", "nPYHeight=-3\r\nnPYleftDistance=-8\r\n"
                                                 "nHZleftDistance=-9\r\nnDivLine=-2\r\n")},
        {"huge margins", "", Props("", "nLeft=2000000000\r\nnTop=2000000000\r\nnRight=-2000000000\r\nnBottom=-5\r\n", "")},
        {"colours out of range", "", Props("coPY=-1\r\ncoFirstItem=4294967295\r\ncoOtherItems=99999999999\r\n"
                                           "coCursor=abc\r\ncoNoCurCand=-16777216\r\ncoFocus=16777216\r\n", "", "")},
        {"draw method huge", "", Props("", "nDrawMethod=-1\r\n", "")},
        {"not numbers", "FontSize=big\r\n", Props("TipSize=x\r\n", "nDrawMethod=one\r\n", "nPYHeight=\r\nnDivLine=--3\r\n")},
        {"huge edit show", "bEditShow=-99999999999\r\n", ""},
        {"every number at its bound", "FontSize=256\r\n",
         Props("TipSize=256\r\n", "", "nPYHeight=256\r\nnPYleftDistance=256\r\nnHZleftDistance=256\r\nnDivLine=256\r\n")},
        {"bar huge margins", "", Props("", "nDrawMethod=1\r\nnLeft=2000000000\r\nnTop=2000000000\r\nnRight=2000000000\r\nnBottom=2000000000\r\n", "")},
        {"bar negative margins", "", Props("", "nDrawMethod=1\r\nnLeft=-2000000000\r\nnTop=-2000000000\r\nnRight=-2000000000\r\nnBottom=-2000000000\r\n", "")},
        {"bar huge distances", "FontSize=2000000000\r\n", Props("", "nDrawMethod=1\r\n", "nPYHeight=2000000000\r\nnPYleftDistance=2000000000\r\nnHZleftDistance=-2000000000\r\nnDivLine=2000000000\r\n")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WindowSession s("values");
        if (std::string(c.what).find("bar") != std::string::npos) {
            skinfix::SkinSpec spec = skinfix::BarSkinSpec();
            spec.name = "坏皮肤";
            spec.propertyIni = c.props;
            skinfix::WriteSkin(s.installDir, spec);
            skinfix::WriteTextFile(s.installDir + "skin.ini", "[GloBal]\r\nSkinName=坏皮肤\r\n" + c.skinIni);
            ShowAndPaint(s, 1);
            continue;
        }
        ASSERT_TRUE(s.Ok());
        skinfix::SkinSpec spec = skinfix::DefaultSkinSpec();
        spec.name = "坏皮肤";
        if (!c.props.empty()) spec.propertyIni = c.props;
        skinfix::WriteSkin(s.installDir, spec);
        skinfix::WriteTextFile(s.installDir + "skin.ini", "[GloBal]\r\nSkinName=坏皮肤\r\n" + c.skinIni);
        ShowAndPaint(s, 1);
    }
}

// Skin bitmaps that are broken, tiny, huge or of any depth: the skin either
// loads or falls back to the default skin, in bounded time, and paints.
TEST(BadSkinBitmaps, AnyBitmapFileStillShowsAndPaints)
{
    const COLORREF M = RGB(255, 0, 255);
    const COLORREF F = RGB(80, 120, 200);
    auto frame = [&](int x, int y) -> uint32_t { int c = x / 6; return (c == 0 && x + y < 3) ? M : F; };
    struct Case {
        const char* what;
        const char* file;
        std::string bytes;
    } cases[] = {
        {"zero bytes", "\\Comp_01.bmp", ""},
        {"text", "\\Comp_02.bmp", "hello, not a picture\r\n"},
        {"header only", "\\Comp_01.bmp", badbmp::Headers(48, 6, 24, BI_RGB, 48 * 6 * 3, {})},
        {"truncated data", "\\Comp_01.bmp", badbmp::Bitmap(48, 6, 24, frame).substr(0, 100)},
        {"huge header 24-bit", "\\Comp_01.bmp", badbmp::Headers(100000, 100000, 24, BI_RGB, 0, {})},
        {"negative width", "\\Comp_01.bmp", badbmp::Headers(-48, 6, 24, BI_RGB, 0, {}) + std::string(48 * 6 * 3, 'x')},
        {"1x1 frame", "\\Comp_01.bmp", badbmp::Bitmap(1, 1, 24, [&](int, int) { return M; })},
        {"1x1 panels", "\\Comp_02.bmp", badbmp::Bitmap(1, 1, 24, [&](int, int) { return F; })},
        {"1x1 search", "\\Comp_so.bmp", badbmp::Bitmap(1, 1, 24, [&](int, int) { return M; })},
        {"8-bit frame", "\\Comp_01.bmp", badbmp::Bitmap(48, 6, 8, [&](int x, int y) { return frame(x, y) == M ? 1u : 0u; }, badbmp::Palette({F, M}, 256))},
        {"1-bit frame", "\\Comp_01.bmp", badbmp::Bitmap(48, 6, 1, [&](int x, int y) { return frame(x, y) == M ? 1u : 0u; }, badbmp::Palette({F, M}, 2))},
        {"4-bit frame", "\\Comp_01.bmp", badbmp::Bitmap(48, 6, 4, [&](int x, int y) { return frame(x, y) == M ? 1u : 0u; }, badbmp::Palette({F, M}, 16))},
        {"16-bit frame", "\\Comp_01.bmp", badbmp::Bitmap(48, 6, 16, frame)},
        {"32-bit frame", "\\Comp_01.bmp", badbmp::Bitmap(48, 6, 32, frame)},
        {"frame 1920x1080 no magenta", "\\Comp_01.bmp", badbmp::Bitmap(1920, 1080, 24, [&](int, int) { return F; })},
        {"frame 600x600 all magenta", "\\Comp_01.bmp", badbmp::Bitmap(600, 600, 24, [&](int, int) { return M; })},
        {"rle frame 4000x4000 magenta", "\\Comp_01.bmp", badbmp::Rle8Filled(4000, 4000, 1, badbmp::Palette({F, M}, 256))},
        {"rle search 4000x4000", "\\Comp_so.bmp", badbmp::Rle8Filled(4000, 4000, 0, badbmp::Palette({F, M}, 256))},
        {"rle panels 4000x4000", "\\Comp_02.bmp", badbmp::Rle8Filled(4000, 4000, 0, badbmp::Palette({F, M}, 256))},
        {"rle arrow 4000x4000", "\\down.bmp", badbmp::Rle8Filled(4000, 4000, 0, badbmp::Palette({F, M}, 256))},
        {"rle divider 4000x4000", "\\Comp_03.bmp", badbmp::Rle8Filled(4000, 4000, 0, badbmp::Palette({F, M}, 256))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WindowSession s("bitmaps");
        ASSERT_TRUE(s.Ok());
        skinfix::SkinSpec spec = skinfix::DefaultSkinSpec();
        spec.name = "坏图";
        skinfix::WriteSkin(s.installDir, spec);
        skinfix::WriteTextFile(s.installDir + "skin\\坏图" + c.file, c.bytes);
        skinfix::WriteTextFile(s.installDir + "skin.ini", "[GloBal]\r\nSkinName=坏图\r\nbHorizon=竖列显示\r\n");
        ShowAndPaint(s, 1);
    }
}

}  // namespace

namespace {

std::string Repeat(const std::string& s, int n)
{
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

std::string Garbage(size_t n)
{
    std::string junk;
    uint32_t seed = 777;
    for (size_t i = 0; i < n; ++i) {
        seed = seed * 1103515245u + 12345u;
        junk += char(seed >> 24);
    }
    return junk;
}

// Ctrl + Shift + K (soft keyboard on) taken or not, then typing and Esc.
void TypeThroughTheEngine(RefPlugin& plugin, RefCore& core, bool expectSoftKb)
{
    RefKeyboard keys(plugin);
    uint64_t ms = Millis([&] {
        keys.Type("ni");
        EXPECT_EQ(core.Input(), "ni");
        keys.Press(VK_CONTROL);
        keys.Press(VK_SHIFT);
        keys.Press('K');
        keys.Release('K');
        keys.Release(VK_SHIFT);
        keys.Release(VK_CONTROL);
        keys.ReleaseAll();
        EXPECT_EQ((core.conversion & IME_CMODE_SOFTKBD) != 0, expectSoftKb);
        keys.Tap(VK_ESCAPE);
        keys.Tap(VK_ESCAPE);
        for (int i = 0; i < 20; ++i) keys.Type("a");
    });
    EXPECT_LT(ms, 10000u);
}

}  // namespace

// Key files and "HOTKEY" values of any shape: set-up and every key event end
// in bounded time, and the hotkeys that the files still name work.
TEST(BadKeyFilesDll, KeyFilesOfAnyShapeKeepKeysWorking)
{
    const std::string tab1 = "17\tCtrl\r\n16\tShift\r\n";
    const std::string tab2 = "65\t90\tletters\r\n27\t27\tesc\r\n";
    struct Case {
        const char* what;
        std::string tab1, tab2, hotkey200000;
        bool softKb;
    } cases[] = {
        {"lone CR line ends", "17\tCtrl\r16\tShift\r", "65\t90\tletters\r27\t27\tesc", "", true},
        {"no line end at all", "17\tCtrl\n16\tShift", "65\t90\tletters", "", true},
        {"NUL bytes", std::string("17\tCtrl\n\0\0\0\n16\tShift\n", 22), std::string("65\t90\tletters\n\0", 15), "",
         true},
        {"binary garbage", Garbage(1 << 20), Garbage(1 << 20), "", false},
        {"one line of a megabyte", std::string(1 << 20, '7'), std::string(1 << 20, '9'), "", false},
        {"thousands of lines", Repeat("300\tNoKey\n", 20000) + tab1, Repeat("186\t255\tnothing\n", 20000) + tab2, "",
         true},
        {"huge and negative codes", "-17\tCtrl\n99999999999\tShift\n17\tCtrl\n16\tShift\n",
         "65\t90\tletters\n-99999999999\t99999999999\tall\n", "", true},
        {"GBK names", "17\tCtrl\n16\tShift\n18\t淺键\n91\t表 键\n", tab2, "", true},
        // Cut off inside its second alternative: that alternative is dropped.
        {"overlong value", tab1, tab2, std::string(253, 'x') + "\tCtrl + Shift + K", false},
        {"value of TABs and unknown keys", tab1, tab2, "x" + std::string(200, '\t') + "Ctrl + Ctrl + Ctrl\tNoSuchKey",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RefPlugin plugin;
        ASSERT_TRUE(plugin.Loaded());
        RefInstallDir dir("badkeys", false);
        ASSERT_TRUE(dir.Ok());
        dir.WriteFile("tab1.txt", c.tab1);
        dir.WriteFile("tab2.txt", c.tab2);
        if (!c.hotkey200000.empty())
            WritePrivateProfileStringA("HOTKEY", "200000", c.hotkey200000.c_str(), dir.IniPath().c_str());
        RefCoreSetup setup;
        setup.iniPath = dir.IniPath();
        RefCore core(setup);
        uint64_t ms = Millis([&] { core.Init(plugin); });
        EXPECT_LT(ms, 5000u) << "set-up";
        TypeThroughTheEngine(plugin, core, c.softKb);
    }
}

// The key files lie in the INI file's folder, found by its last backslash:
// "€" (0x80, a character of one byte in code page 936) right before it is no
// lead byte that would take the backslash for its trail byte.
TEST(BadKeyFilesDll, KeyFilesBesideAnIniPathWithOneByteHighCharacters)
{
    for (const char* folder : {"\x80", "价\x80", "\xFF"}) {
        SCOPED_TRACE(folder);
        RefPlugin plugin;
        ASSERT_TRUE(plugin.Loaded());
        RefInstallDir top("highbytes", false);
        ASSERT_TRUE(top.Ok());
        const std::string dir = top.Folder() + folder + "\\";
        if (!CreateDirectoryA(dir.c_str(), nullptr)) {
            ADD_FAILURE() << "the file system takes no such name";
            continue;
        }
        skinfix::WriteTextFile(dir + "tab1.txt", "17\tCtrl\n16\tShift\n");
        skinfix::WriteTextFile(dir + "tab2.txt", "65\t90\tletters\n");
        RefCoreSetup setup;
        setup.iniPath = dir + "list.ini";
        RefCore core(setup);
        core.Init(plugin);
        TypeThroughTheEngine(plugin, core, true);
        DeleteFileA((dir + "tab1.txt").c_str());
        DeleteFileA((dir + "tab2.txt").c_str());
        RemoveDirectoryA(dir.c_str());
    }
}

// The INI file itself is binary garbage of megabytes: the built-in hotkeys
// (no "HOTKEY" section is found), in bounded time.
TEST(BadKeyFilesDll, IniFileOfGarbage)
{
    RefPlugin plugin;
    ASSERT_TRUE(plugin.Loaded());
    RefInstallDir dir("garbageini");
    ASSERT_TRUE(dir.Ok());
    dir.WriteFile("list.ini", Garbage(1 << 20) + "\n[HOTKEY\n200000=\xB1\n" + Garbage(1000));
    RefCoreSetup setup;
    setup.iniPath = dir.IniPath();
    RefCore core(setup);
    uint64_t ms = Millis([&] { core.Init(plugin); });
    EXPECT_LT(ms, 10000u);
    TypeThroughTheEngine(plugin, core, true);
}

// A first selection key list longer than a value holds, cut by the reader
// right after "Shift" of "Shift + 1": a tap of Shift still switches between
// Chinese and English (which commits an empty text), and selects no candidate.
TEST(BadKeyFilesDll, OverlongValueCutAfterAKeyNameIsNoHotkey)
{
    RefPlugin plugin;
    ASSERT_TRUE(plugin.Loaded());
    RefInstallDir dir("longvalue");
    ASSERT_TRUE(dir.Ok());
    WritePrivateProfileStringA("HOTKEY", "210000", (std::string(253, 'x') + "\tShift + 1").c_str(),
                               dir.IniPath().c_str());
    RefCoreSetup setup;
    setup.iniPath = dir.IniPath();
    RefCore core(setup);
    core.Init(plugin);
    RefKeyboard keys(plugin);
    keys.Type("ni");
    const uint32_t before = core.conversion;
    keys.Tap(VK_SHIFT);
    for (const std::string& text : core.commits) EXPECT_EQ("", GbkToUtf8(text));
    EXPECT_NE(before & IME_CMODE_NATIVE, core.conversion & IME_CMODE_NATIVE);
}

// The bar skin's one background picture, loaded by the first paint.
TEST(BadSkinBitmaps, BarBackgroundOfAnyShape)
{
    const COLORREF M = RGB(255, 0, 255);
    const COLORREF F = RGB(80, 120, 200);
    struct Case {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"zero bytes", ""},
        {"text", "not a picture"},
        {"1x1", badbmp::Bitmap(1, 1, 24, [&](int, int) { return F; })},
        {"rle 4000x4000", badbmp::Rle8Filled(4000, 4000, 0, badbmp::Palette({F, M}, 256))},
        {"huge header", badbmp::Headers(100000, 100000, 24, BI_RGB, 0, {})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WindowSession s("barbmp");
        ASSERT_TRUE(s.Ok());
        skinfix::SkinSpec spec = skinfix::BarSkinSpec();
        spec.name = "坏条";
        skinfix::WriteSkin(s.installDir, spec);
        skinfix::WriteTextFile(s.installDir + "skin\\坏条\\zemq_wb.bmp", c.bytes);
        skinfix::WriteTextFile(s.installDir + "skin.ini", "[GloBal]\r\nSkinName=坏条\r\n");
        ShowAndPaint(s, 1);
    }
}

std::vector<std::string> CurrentFolderFiles()
{
    std::vector<std::string> names;
    WIN32_FIND_DATAA fd{};
    HANDLE h = FindFirstFileA("*", &fd);
    if (h == INVALID_HANDLE_VALUE) return names;
    do names.push_back(fd.cFileName);
    while (FindNextFileA(h, &fd));
    FindClose(h);
    return names;
}

// Installation folders with long paths (near and past MAX_PATH) and GBK
// names: the engine and the window neither crash nor overflow; what cannot be
// opened gives the defaults (and LoadUI reports missing skin bitmaps).
TEST(BadPaths, LongAndDoubleBytePathsOfTheInstallationFolder)
{
    char temp[MAX_PATH + 1] = {};
    GetTempPathA(MAX_PATH, temp);
    const std::string base = std::string(temp) + "trv_paths_" + std::to_string(GetCurrentProcessId());
    struct Case {
        const char* what;
        size_t length;        // length of the installation folder, backslash included
        std::string segment;  // repeated to build it
        int expectLoad;       // LoadUI's answer (the skin must be reachable under MAX_PATH)
    } cases[] = {
        {"GBK with 0x5C trail bytes", 0, "淺表", 1},
        {"near MAX_PATH", MAX_PATH - 60, "长路径", 1},
        {"just past MAX_PATH", MAX_PATH + 5, "长路径", 0},
        {"far past MAX_PATH", 1000, "d", 0},
    };
    const std::vector<std::string> filesBefore = CurrentFolderFiles();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Built one folder at a time; beyond MAX_PATH the ANSI functions refuse, so
        // the folder is made through the wide functions with the \\?\ prefix.
        std::string dir = base;
        std::wstring wdir;
        CreateDirectoryA(base.c_str(), nullptr);
        auto wide = [](const std::string& s) {
            int n = MultiByteToWideChar(CP_ACP, 0, s.c_str(), -1, nullptr, 0);
            std::wstring w(size_t(n), L'\0');
            MultiByteToWideChar(CP_ACP, 0, s.c_str(), -1, &w[0], n);
            w.resize(size_t(n - 1));
            return w;
        };
        do {
            dir += "\\" + c.segment;
            CreateDirectoryW((L"\\\\?\\" + wide(dir)).c_str(), nullptr);
        } while (dir.size() + 1 < c.length);
        dir += "\\";
        if (dir.size() < MAX_PATH) skinfix::WriteStandardInstall(dir);

        WindowSession s("paths", dir);
        ASSERT_TRUE(s.Ok());
        // The engine reads its key files beside an INI file in the same folder.
        RefCoreSetup setup;
        setup.iniPath = dir + "list.ini";
        setup.resetHotKeys = 1;   // the built-in hotkeys written to the INI file
        RefCore core(setup);
        core.Init(s.plugin);
        RefKeyboard keys(s.plugin);
        keys.Type("ni");
        EXPECT_EQ(core.Input(), "ni");
        keys.Tap(VK_ESCAPE);
        s.core->Activate();
        ShowAndPaint(s, c.expectLoad);
        EXPECT_EQ(s.LoadUI(1), c.expectLoad) << "the defaults written again";
        // A settings file that cannot be named is neither read nor written
        // elsewhere (a profile function given an overlong path may make up a
        // file name of its own in the current folder).
        EXPECT_EQ(filesBefore, CurrentFolderFiles());
    }
    skinfix::RemoveTree(base);
}
