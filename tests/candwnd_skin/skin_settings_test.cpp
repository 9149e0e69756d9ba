// The window object at load, the host-process test, and skin loading: the
// "skin.ini" defaults writer and readers, "skinProperty.ini", "zemq.bin", the
// skin folder and bitmap fallbacks, and the GDI objects a load replaces.
#include <gtest/gtest.h>
#include <chrono>
#include <memory>
#include "fixtures/skins/SkinFixtures.h"
#include "TrivaselApp.h"
#include "SkinTestSupport.h"

using namespace skintest;

// This reads the window inside the global theApp, so its values hold only while nothing in the
// same process has loaded a skin through it. The other tests here build their own CCandidateWindow
// and leave that object alone.
TEST(WindowObject, StartsWithItsInitialValues)
{
    const CCandidateWindow& w = theApp.m_wndCand;
    EXPECT_EQ(&theApp, AfxGetApp());
    EXPECT_EQ(-1, w.m_nDragRow);
    EXPECT_EQ(-1, w.m_nCurRow);
    EXPECT_EQ(0, w.m_bHorizontal);
    EXPECT_EQ(0, w.m_nWordLibCount);
    EXPECT_EQ(0, w.m_nDrawMethod);
    EXPECT_EQ(0, w.m_bEditShow);
    EXPECT_EQ(nullptr, w.m_pProperty);
    EXPECT_EQ(nullptr, w.m_hPopup);
    EXPECT_STREQ("ZEMQUIComp", w.m_pszPopupClass);
    // The two arrays are paired by position, so a field added here needs its value at the same
    // place in expected. For example, index 11 is m_nLeft with 80 and index 13 is m_nRight with
    // 360.
    const int spacing[] = {w.m_nPYHeight,       w.m_nPYBottomGap,     w.m_nPYleftDistance, w.m_nHZleftDistance,
                           w.m_nCompMargin,     w.m_nCandGap,         w.m_nFrameCellWidth, w.m_nFrameCellHeight,
                           w.m_nRowHeadGap,     w.m_nRowGap,          w.m_nDivLine,        w.m_nLeft,
                           w.m_nTop,            w.m_nRight,           w.m_nBottom};
    const int expected[] = {6, 3, 6, 6, 5, 11, 6, 6, 16, 6, 3, 80, 0, 360, 0};
    for (size_t i = 0; i < sizeof(expected) / sizeof(expected[0]); ++i) EXPECT_EQ(expected[i], spacing[i]) << i;
    for (HBITMAP h : w.m_hSkinBitmaps) EXPECT_EQ(nullptr, h);
    for (HRGN h : w.m_hRgnCorner) EXPECT_EQ(nullptr, h);
    EXPECT_EQ(nullptr, w.m_fontHz.GetSafeHandle());
    // The search-box font is the only GDI object made at construction.
    ASSERT_NE(nullptr, w.m_fontEdit.GetSafeHandle());
    LOGFONTA lf = FontInfo(w.m_fontEdit);
    EXPECT_EQ(12, lf.lfHeight);
    EXPECT_EQ(FW_NORMAL, lf.lfWeight);
    EXPECT_EQ(DEFAULT_CHARSET, lf.lfCharSet);
    EXPECT_STREQ("宋体", lf.lfFaceName);
    // This test program's path does not name EXCEL.EXE.
    EXPECT_EQ(1, w.m_bNotInExcel);
    // InitInstance runs after the checks, so nothing it does can affect the values compared above.
    EXPECT_TRUE(theApp.InitInstance());
}

TEST(HostProcess, ExcelAnywhereInTheUpperCasedPath)
{
    // The match is a caseless search for the whole text "EXCEL.EXE" at any place, so a folder name
    // or a longer file name counts too. The near misses are one letter short or have an underscore
    // for the dot. The "\x81" literal is split because a hex escape would otherwise take the
    // following 'e' as one more digit.
    struct { const char* path; BOOL excel; } cases[] = {
        {"C:\\Program Files\\Microsoft Office\\EXCEL.EXE", TRUE},
        {"c:\\office\\excel.exe", TRUE},
        {"C:\\Excel.Exe.files\\host.exe", TRUE},
        {"C:\\tools\\oldexcel.exe.bak.exe", TRUE},
        {"C:\\中文\\excel.exe", TRUE},
        {"C:\\tools\\excel.ex", FALSE},
        {"C:\\tools\\winword.exe", FALSE},
        {"C:\\tools\\excel_exe\\a.exe", FALSE},
        // "\x81e" is one double-byte character: its trail byte is not a letter 'e'.
        {"C:\\\x81" "excel.exe", FALSE},
        {"", FALSE},
    };
    for (const auto& c : cases) EXPECT_EQ(c.excel, PathNamesExcel(c.path)) << c.path;
    // A null path must answer FALSE, the same as the empty string in the table.
    EXPECT_FALSE(PathNamesExcel(nullptr));
}

TEST(HostProcess, PathThatFillsTheBufferStaysTerminated)
{
    // The buffer is zeroed and one byte longer than the size passed on, so the text ends in a zero
    // even if the call fills all MAX_PATH bytes.
    char full[MAX_PATH + 1] = {};
    GetModuleFileNameA(nullptr, full, MAX_PATH);
    const std::string path = full;
    // The path must be longer than the 5 bytes tried below, or that size would not cut anything.
    ASSERT_GT(path.size(), 8u);
    // The platform leaves such a buffer unterminated; the reader must not run past it.
    for (DWORD size : {DWORD(5), DWORD(path.size())})
        EXPECT_EQ(path.substr(0, size), ModuleFilePath(nullptr, size)) << size;
    // For a path of n characters, size n holds the text but no terminator, and n + 1 is the first
    // size that holds both. All n characters are expected either way.
    EXPECT_EQ(path, ModuleFilePath(nullptr, DWORD(path.size() + 1)));
    EXPECT_EQ(path, GetHostExePath());
}

// A process cannot change its own path, so the Excel case is tried by copying a small probe
// program under different names and running each copy. The probe reports its finding through its
// exit code.
TEST(HostProcess, ProgramsRunUnderExcelNamesTurnSearchBoxesOff)
{
    char self[MAX_PATH + 1] = {};
    GetModuleFileNameA(nullptr, self, MAX_PATH);
    std::string probe = self;
    // The probe must lie next to this test program. Cutting after the last backslash keeps the
    // separator, so "C:\out\tests.exe" becomes "C:\out\excel_probe.exe".
    probe = probe.substr(0, probe.rfind('\\') + 1) + "excel_probe.exe";
    const std::string dir = skinfix::MakeInstallDir("excelprobe");
    // A non-empty folder must end in a backslash, since it is joined directly to the file name.
    // The last row expects 0 because the 'x' after "excel" breaks up the text "EXCEL.EXE".
    struct { const char* folder; const char* file; int exitCode; } cases[] = {
        {"", "EXCEL.EXE", 3},
        {"", "myExcel.exe.2.exe", 3},
        {"Excel.Exe.d\\", "host.exe", 3},
        {"", "excelx.exe", 0},
    };
    for (const auto& c : cases) {
        std::string folder = dir + c.folder;
        // The result is not checked, because rows with an empty folder name a directory that is
        // already there. If a folder is really missing, the copy below fails and stops the test.
        CreateDirectoryA(folder.c_str(), nullptr);
        std::string exe = folder + c.file;
        ASSERT_TRUE(CopyFileA(probe.c_str(), exe.c_str(), FALSE)) << exe;
        STARTUPINFOA si{};
        si.cb = sizeof(si);
        PROCESS_INFORMATION pi{};
        // The quotes keep a path with spaces together as one argument. The text is held in a
        // std::string because CreateProcessA takes a non-const pointer for the command line.
        std::string cmd = "\"" + exe + "\"";
        ASSERT_TRUE(CreateProcessA(exe.c_str(), &cmd[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi));
        // The exit code means something only once the process has ended, so the wait must succeed
        // before the code is read.
        ASSERT_EQ(WAIT_OBJECT_0, WaitForSingleObject(pi.hProcess, 60000));
        DWORD code = 99;
        GetExitCodeProcess(pi.hProcess, &code);
        CloseHandle(pi.hThread);
        CloseHandle(pi.hProcess);
        // Only zero against nonzero is compared, so the 3 in the table stands for any failure
        // code.
        EXPECT_EQ(c.exitCode != 0, code != 0) << exe << " exit " << code;
    }
    // The copies can be deleted only after their processes have ended, since Windows does not
    // delete a running program's file.
    skinfix::RemoveTree(dir);
}

// Each test gets a fresh install folder and a fresh window object. A test writes its ini files
// first and then calls Load, often several times on the same object, so a load must also replace
// whatever the previous one left.
class SkinLoad : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = StandardInstallForTest("");
        wnd = std::make_unique<CCandidateWindow>();
    }
    void TearDown() override
    {
        // Resetting an empty pointer does nothing, so a test may destroy the window itself before
        // this runs.
        wnd.reset();
        skinfix::RemoveTree(dir);
    }
    // Callers pass key lines only, each with its own line end; the section header is added here.
    void WriteSkinIni(const std::string& lines) { skinfix::WriteTextFile(SkinIni(), "[GloBal]\r\n" + lines); }
    void WriteZemq(const std::string& text) { skinfix::WriteTextFile(dir + "zemq.bin", text); }
    std::string SkinIni() const { return dir + "skin.ini"; }
    // Returns 1 when the skin is loaded and 0 when it is not. The default flag 0 keeps an existing
    // "skin.ini" as it is.
    int Load(UINT reload = 0) { return wnd->LoadSkin(dir.c_str(), reload, nullptr); }

    std::string dir;
    std::unique_ptr<CCandidateWindow> wnd;
};

TEST_F(SkinLoad, MissingSkinIniGetsFifteenDefaultsAndEditShowStaysUnwritten)
{
    ASSERT_EQ(1, Load());
    // The defaults are checked as file text here and as members below. The horizontal text and the
    // check mark are stored as words or signs in the file and come back as 1 in m_bHorizontal and
    // m_bTag.
    struct { const char* key; const char* value; } written[] = {
        {"bHorizon", "横排显示"}, {"FontSize", "16"}, {"HzFont", "宋体"}, {"EnFont", "Times New Roman"},
        {"SkinName", "蓝色心情"}, {"TipSize", "12"},  {"bTag", "√"},      {"bToolTip", "0"},
        {"nLayer", "2"},          {"nLeft", "0"},     {"nTop", "0"},      {"nRight", "0"},
        {"nBottom", "0"},         {"nDrawMethod", "0"}, {"strWndPicturePath", ""},
    };
    for (const auto& k : written) EXPECT_EQ(k.value, IniText(SkinIni(), "GloBal", k.key)) << k.key;
    EXPECT_EQ("<none>", IniText(SkinIni(), "GloBal", "bEditShow"));

    EXPECT_EQ(dir, wnd->m_strInstallDir);
    EXPECT_EQ("蓝色心情", wnd->m_strSkinName);
    EXPECT_EQ(dir + "skin\\蓝色心情", wnd->m_strSkinDir);
    EXPECT_EQ(1, wnd->m_bHorizontal);
    EXPECT_EQ(16, wnd->m_nFontSize);
    EXPECT_EQ("宋体", wnd->m_strHzFont);
    EXPECT_EQ("Times New Roman", wnd->m_strEnFont);
    EXPECT_EQ(1, wnd->m_bTag);
    EXPECT_EQ(1, wnd->m_bEditShow);  // no "bEditShow": search boxes on
    // The libraries come from the fixture's "zemq.bin" and not from the defaults just written;
    // without that file the count is 0.
    EXPECT_EQ(3, wnd->m_nWordLibCount);
    EXPECT_EQ((std::vector<std::string>{"拼音", "五笔", "英文"}), wnd->m_vecLibNames);
    for (HBITMAP h : wnd->m_hSkinBitmaps) EXPECT_NE(nullptr, h);
    for (HRGN h : wnd->m_hRgnCorner) EXPECT_NE(nullptr, h);
}

TEST_F(SkinLoad, OnlyReloadFlagOneRewritesAnExistingSkinIni)
{
    // Flag 2 is here to show that the flag is compared with 1 and not merely tested for nonzero.
    struct { UINT flag; bool rewritten; } cases[] = {{0, false}, {2, false}, {1, true}};
    for (const auto& c : cases) {
        // The file is written anew for each flag, so every pass starts from the same text. MyKey,
        // the [Other] section and bEditShow are not among the fifteen defaults and must survive
        // the rewrite.
        skinfix::WriteTextFile(SkinIni(),
                               "[GloBal]\r\nFontSize=20\r\nSkinName=雅致灰\r\nbTag=1\r\nbEditShow=0\r\nMyKey=abc\r\n"
                               "[Other]\r\nx=1\r\n");
        ASSERT_EQ(1, Load(c.flag)) << c.flag;
        EXPECT_EQ(c.rewritten ? "16" : "20", IniText(SkinIni(), "GloBal", "FontSize")) << c.flag;
        EXPECT_EQ(c.rewritten ? "蓝色心情" : "雅致灰", IniText(SkinIni(), "GloBal", "SkinName")) << c.flag;
        EXPECT_EQ(c.rewritten ? "√" : "1", IniText(SkinIni(), "GloBal", "bTag")) << c.flag;
        EXPECT_EQ(c.rewritten ? "横排显示" : "<none>", IniText(SkinIni(), "GloBal", "bHorizon")) << c.flag;
        EXPECT_EQ("0", IniText(SkinIni(), "GloBal", "bEditShow")) << c.flag;
        EXPECT_EQ("abc", IniText(SkinIni(), "GloBal", "MyKey")) << c.flag;
        EXPECT_EQ("1", IniText(SkinIni(), "Other", "x")) << c.flag;
        EXPECT_EQ(c.rewritten ? 16 : 20, wnd->m_nFontSize) << c.flag;
        // The "1" in the file is not the check mark, so it reads as 0; after the rewrite the file
        // holds "√", which reads as 1.
        EXPECT_EQ(c.rewritten ? 1 : 0, wnd->m_bTag) << c.flag;
        EXPECT_EQ(0, wnd->m_bEditShow) << c.flag;
    }
}

TEST_F(SkinLoad, EmptyInstallFolderWritesNoDefaults)
{
    char windir[MAX_PATH + 1] = {};
    GetWindowsDirectoryA(windir, MAX_PATH);
    // The Windows profile functions look in the Windows folder when a file name has no path, so
    // this is where a write without an install folder would land.
    const std::string stray = std::string(windir) + "\\skin.ini";
    // The file must be absent beforehand, or the same check at the end would prove nothing.
    ASSERT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesA(stray.c_str()));
    EXPECT_EQ(0, wnd->LoadSkin("", 1, nullptr));       // no bitmaps without a folder
    EXPECT_EQ(0, wnd->LoadSkin(nullptr, 1, nullptr));
    EXPECT_EQ("", wnd->m_strInstallDir);
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesA(stray.c_str()));
}

TEST_F(SkinLoad, OnlyTheExactVerticalTextGivesVerticalRows)
{
    // The quotes keep the trailing space in the second value, so it differs from the exact text.
    // Anything that differs, even an empty value, gives horizontal rows.
    struct { const char* value; BOOL horizontal; } cases[] = {
        {"竖列显示", 0}, {"\"竖列显示 \"", 1}, {"横排显示", 1}, {"", 1}, {"vertical", 1}, {"0", 1},
    };
    for (const auto& c : cases) {
        WriteSkinIni(std::string("bHorizon=") + c.value + "\r\n");
        ASSERT_EQ(1, Load());
        EXPECT_EQ(c.horizontal, wnd->m_bHorizontal) << c.value;
    }
}

TEST_F(SkinLoad, OnlyTheExactCheckMarkShowsRowLabels)
{
    // A missing line takes the default "√" and gives 1, while a line with an empty value is a
    // value of its own and gives 0.
    struct { const char* line; BOOL tag; } cases[] = {
        {"bTag=√", 1}, {"bTag=1", 0}, {"bTag=0", 0}, {"bTag=", 0}, {"bTag=√√", 0}, {"", 1},
    };
    for (const auto& c : cases) {
        WriteSkinIni(std::string(c.line) + "\r\n");
        ASSERT_EQ(1, Load());
        EXPECT_EQ(c.tag, wnd->m_bTag) << c.line;
    }
}

TEST_F(SkinLoad, EditShowIsANumberDefaultingToOn)
{
    struct { const char* line; BOOL on; } cases[] = {{"bEditShow=0", 0}, {"bEditShow=1", 1}, {"bEditShow=5", 1}, {"", 1}};
    for (const auto& c : cases) {
        WriteSkinIni(std::string(c.line) + "\r\n");
        ASSERT_EQ(1, Load());
        // Compared as nonzero, because 5 only has to count as on and need not be stored as 1.
        EXPECT_EQ(c.on, wnd->m_bEditShow != 0) << c.line;
    }
}

TEST_F(SkinLoad, UnknownSkinNameFallsBackToTheDefaultSkin)
{
    WriteSkinIni("SkinName=不存在的皮肤\r\n");
    ASSERT_EQ(1, Load());
    EXPECT_EQ("蓝色心情", wnd->m_strSkinName);
    EXPECT_EQ(dir + "skin\\蓝色心情", wnd->m_strSkinDir);
    // The fallback changes the members only; the file keeps the name that was asked for.
    EXPECT_EQ("不存在的皮肤", IniText(SkinIni(), "GloBal", "SkinName"));
}

// There are two separate fallbacks. A missing folder changes both the skin name and the directory,
// while missing bitmaps change the name only. Here just the second one runs, so the two members
// end up naming different places.
TEST_F(SkinLoad, EmptySkinNameNamesTheSkinFolderItself)
{
    WriteSkinIni("SkinName=\r\n");
    ASSERT_EQ(1, Load());
    EXPECT_EQ(dir + "skin\\", wnd->m_strSkinDir);   // exists: no folder fallback
    EXPECT_EQ(12, wnd->m_nTipSize);                 // no "skinProperty.ini" there
    EXPECT_EQ("蓝色心情", wnd->m_strSkinName);        // the bitmaps came from the default skin
}

TEST_F(SkinLoad, SecondSkinGivesItsOwnSettingsAndColours)
{
    WriteSkinIni("SkinName=雅致灰\r\nFontSize=18\r\nHzFont=黑体\r\nEnFont=Arial\r\n");
    ASSERT_EQ(1, Load());
    EXPECT_EQ("雅致灰", wnd->m_strSkinName);
    EXPECT_EQ(18, wnd->m_nFontSize);
    EXPECT_EQ("黑体", wnd->m_strHzFont);
    EXPECT_EQ("Arial", wnd->m_strEnFont);
    EXPECT_EQ(14, wnd->m_nTipSize);
    EXPECT_EQ(dir + "skin\\雅致灰\\zemq_wb.bmp", wnd->m_strWndPicturePath);
    const int values[] = {wnd->m_nLeft,   wnd->m_nTop,           wnd->m_nRight,          wnd->m_nBottom,
                          wnd->m_nDrawMethod, wnd->m_nPYHeight,  wnd->m_nPYleftDistance, wnd->m_nHZleftDistance,
                          wnd->m_nDivLine};
    const int expected[] = {7, 8, 9, 10, 2, 5, 8, 9, 2};
    for (size_t i = 0; i < 9; ++i) EXPECT_EQ(expected[i], values[i]) << i;
    // The fixture gives this skin the colours 1, 2, 3 and so on in key order, so two swapped keys
    // would show up.
    for (int i = 0; i < COLOR_KEY_COUNT; ++i) EXPECT_EQ(COLORREF(i + 1), wnd->m_crColors[i]) << i;
    for (HBITMAP h : wnd->m_hSkinBitmaps) EXPECT_NE(nullptr, h);  // nDrawMethod 2 is a normal skin
}

TEST_F(SkinLoad, SkinWithoutPropertyFileTakesTheReaderDefaults)
{
    // Only the property file goes; the bitmaps stay, so the load still succeeds.
    DeleteFileA((dir + "skin\\蓝色心情\\skinProperty.ini").c_str());
    ASSERT_EQ(1, Load());
    const int values[] = {wnd->m_nTipSize,   wnd->m_nLeft,     wnd->m_nTop,           wnd->m_nRight,
                          wnd->m_nBottom,    wnd->m_nDrawMethod, wnd->m_nPYHeight,    wnd->m_nPYleftDistance,
                          wnd->m_nHZleftDistance, wnd->m_nDivLine};
    // These differ from the values set at construction, for instance 3 against 6 for m_nPYHeight
    // and 0 against 80 for m_nLeft, so they show that the reader stores its own defaults over the
    // old values.
    const int expected[] = {12, 0, 0, 0, 0, 0, 3, 10, 10, 3};
    for (size_t i = 0; i < 10; ++i) EXPECT_EQ(expected[i], values[i]) << i;
    // A COLORREF holds blue, green and red from the high byte down, so 0x804000 is blue 0x80,
    // green 0x40 and red 0.
    const COLORREF colours[] = {0x804000, 0x003CFE, 0xBD7900, 0x0141FE, 0x9A9A9A, 0xF7554D};
    for (int i = 0; i < COLOR_KEY_COUNT; ++i) EXPECT_EQ(colours[i], wnd->m_crColors[i]) << i;
}

TEST_F(SkinLoad, WordLibraryNamesFollowTheCount)
{
    // The list always has as many entries as the count, with empty text where a name is missing.
    // "LibName01" is not taken for "LibName1", the section name may be in lower case, and a
    // missing or negative count gives 0.
    struct { const char* text; std::vector<std::string> names; } cases[] = {
        {"[ZEMQ]\r\nWordLibCount=3\r\nLibName0=拼音\r\n", {"拼音", "", ""}},
        {"[zemq]\r\nWordLibCount=2\r\nLibName1=五笔\r\nLibName01=x\r\n", {"", "五笔"}},
        {"[ZEMQ]\r\nLibName0=拼音\r\n", {}},
        {"[ZEMQ]\r\nWordLibCount=0\r\nLibName0=拼音\r\n", {}},
        {"[ZEMQ]\r\nWordLibCount=-2\r\nLibName0=拼音\r\n", {}},
    };
    for (const auto& c : cases) {
        WriteZemq(c.text);
        ASSERT_EQ(1, Load());
        EXPECT_EQ(int(c.names.size()), wnd->m_nWordLibCount) << c.text;
        EXPECT_EQ(c.names, wnd->m_vecLibNames) << c.text;
    }
    DeleteFileA((dir + "zemq.bin").c_str());
    ASSERT_EQ(1, Load());
    EXPECT_EQ(0, wnd->m_nWordLibCount);
    EXPECT_TRUE(wnd->m_vecLibNames.empty());
}

TEST_F(SkinLoad, HugeWordLibraryCountIsCapped)
{
    WriteZemq("[ZEMQ]\r\nWordLibCount=2147483647\r\nLibName0=拼音\r\n");
    auto start = std::chrono::steady_clock::now();
    ASSERT_EQ(1, Load());
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_EQ(256, wnd->m_nWordLibCount);
    ASSERT_EQ(256u, wnd->m_vecLibNames.size());
    EXPECT_EQ("拼音", wnd->m_vecLibNames[0]);
    // The time limit catches a load that walks through the uncapped count of 2147483647, even if
    // the result were trimmed afterwards.
    EXPECT_LT(seconds, 20.0);
}

TEST_F(SkinLoad, LongHzFontIsCutTo29Bytes)
{
    WriteSkinIni("HzFont=ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789\r\n");
    ASSERT_EQ(1, Load());
    // The 26 letters and "012" make 29 bytes. m_strEnFont has no such short limit: the font tests
    // expect a name of 100 bytes to be kept whole.
    EXPECT_EQ("ABCDEFGHIJKLMNOPQRSTUVWXYZ012", wnd->m_strHzFont);
}

// Bitmaps are taken from one skin as a set, so a single missing picture sends all eight to the
// default skin. The folder and the settings still belong to the chosen skin.
TEST_F(SkinLoad, SkinLackingABitmapTakesAllEightFromTheDefaultSkin)
{
    WriteSkinIni("SkinName=缺图皮肤\r\n");
    ASSERT_EQ(1, Load());
    EXPECT_EQ("蓝色心情", wnd->m_strSkinName);
    EXPECT_EQ(dir + "skin\\缺图皮肤", wnd->m_strSkinDir);   // the folder stays as computed
    EXPECT_EQ(13, wnd->m_nTipSize);                          // settings of the chosen folder
    for (HBITMAP h : wnd->m_hSkinBitmaps) ASSERT_NE(nullptr, h);
    // The frame is the default skin's, not the partial skin's own Comp_01.bmp.
    HDC dc = CreateCompatibleDC(nullptr);
    // The first object is kept and selected back before the DC is deleted. A bitmap that is still
    // selected into a DC cannot be deleted, and wnd has to free these later.
    HGDIOBJ old = SelectObject(dc, wnd->m_hSkinBitmaps[SKINBMP_PANELS]);
    EXPECT_EQ(skinfix::DefaultSkinSpec().panelColor, GetPixel(dc, 2, 100));
    SelectObject(dc, wnd->m_hSkinBitmaps[SKINBMP_FRAME]);
    EXPECT_EQ(skinfix::DefaultSkinSpec().frameColor, GetPixel(dc, 9, 3));
    SelectObject(dc, old);
    DeleteDC(dc);
}

TEST_F(SkinLoad, FailsWhenTheDefaultSkinLacksABitmapToo)
{
    // A complete skin is loaded first so that there are old bitmaps, regions, fonts and colours;
    // the failed load below then shows which of them go and which stay.
    WriteSkinIni("SkinName=雅致灰\r\n");
    ASSERT_EQ(1, Load());
    WriteSkinIni("SkinName=缺图皮肤\r\n");
    DeleteFileA((dir + "skin\\蓝色心情\\Comp_03.bmp").c_str());
    EXPECT_EQ(0, Load());
    EXPECT_EQ(nullptr, wnd->m_hSkinBitmaps[SKINBMP_DIVIDER]);
    // The missing Comp_03.bmp belongs to SKINBMP_DIVIDER, and from that index on there are no
    // bitmaps. Lower indexes are left unchecked.
    for (int i = SKINBMP_DIVIDER; i < SKIN_BITMAP_COUNT; ++i) EXPECT_EQ(nullptr, wnd->m_hSkinBitmaps[i]) << i;
    for (HRGN h : wnd->m_hRgnCorner) EXPECT_EQ(nullptr, h);
    EXPECT_EQ(nullptr, wnd->m_fontHz.GetSafeHandle());
    EXPECT_EQ(nullptr, wnd->m_fontEn.GetSafeHandle());
    EXPECT_EQ(nullptr, wnd->m_fontTip.GetSafeHandle());
    // The search-box font belongs to the window object and not to the skin, so a failed load
    // leaves it alone.
    EXPECT_NE(nullptr, wnd->m_fontEdit.GetSafeHandle());
    EXPECT_EQ(13, wnd->m_nTipSize);                             // settings are in place
    for (int i = 0; i < COLOR_KEY_COUNT; ++i) EXPECT_EQ(COLORREF(i + 1), wnd->m_crColors[i]);  // earlier colours

    // A later load of a complete skin works again.
    WriteSkinIni("SkinName=雅致灰\r\n");
    EXPECT_EQ(1, Load());
    EXPECT_NE(nullptr, wnd->m_fontHz.GetSafeHandle());
}

TEST_F(SkinLoad, BarSkinIsHorizontalWithoutSkinBitmaps)
{
    // The file asks for vertical rows on purpose: a skin with draw method 1 is horizontal whatever
    // bHorizon says.
    WriteSkinIni("SkinName=条形皮肤\r\nbHorizon=竖列显示\r\nFontSize=30\r\n");
    ASSERT_EQ(1, Load());
    EXPECT_EQ(1, wnd->m_nDrawMethod);
    EXPECT_EQ(1, wnd->m_bHorizontal);
    EXPECT_EQ(dir + "skin\\条形皮肤\\zemq_wb.bmp", wnd->m_strWndPicturePath);
    EXPECT_EQ(80, wnd->m_nLeft);
    EXPECT_EQ(360, wnd->m_nRight);
    for (HBITMAP h : wnd->m_hSkinBitmaps) EXPECT_EQ(nullptr, h);
    for (HRGN h : wnd->m_hRgnCorner) EXPECT_EQ(nullptr, h);
    // The Latin font is 16 high although FontSize is 30, unlike in a normal skin, where its height
    // is at least FontSize.
    EXPECT_EQ(16, FontInfo(wnd->m_fontEn).lfHeight);
    EXPECT_EQ(30, FontInfo(wnd->m_fontHz).lfHeight);
}

namespace {
// Keeps plain copies of the handles without owning them. The copies stay unchanged when the window
// clears its members, so a test can ask GDI afterwards whether the old objects still exist. The
// search-box font is left out because a load does not replace it.
struct SkinHandles {
    std::vector<HGDIOBJ> objects;
    explicit SkinHandles(const CCandidateWindow& w)
    {
        for (HBITMAP h : w.m_hSkinBitmaps) objects.push_back(h);
        for (HRGN h : w.m_hRgnCorner) objects.push_back(h);
        objects.push_back(w.m_fontHz.GetSafeHandle());
        objects.push_back(w.m_fontEn.GetSafeHandle());
        objects.push_back(w.m_fontTip.GetSafeHandle());
        if (w.m_hBarBackground) objects.push_back(w.m_hBarBackground);
    }
};
}  // namespace

TEST_F(SkinLoad, SecondLoadFreesThePreviousSkinObjects)
{
    ASSERT_EQ(1, Load());
    wnd->m_hBarBackground = CreateBitmap(4, 4, 1, 32, nullptr);  // as painting caches it
    SkinHandles first(*wnd);
    // Eight bitmaps, four corner regions, three fonts and the background set above make 16.
    ASSERT_EQ(16u, first.objects.size());
    for (HGDIOBJ h : first.objects) ASSERT_NE(0u, GetObjectType(h));
    HFONT edit = wnd->m_fontEdit.GetSafeHandle();

    WriteSkinIni("SkinName=雅致灰\r\n");
    ASSERT_EQ(1, Load());
    // GetObjectType returns 0 for a handle that no longer names a GDI object.
    for (HGDIOBJ h : first.objects) EXPECT_EQ(0u, GetObjectType(h)) << h;
    EXPECT_EQ(nullptr, wnd->m_hBarBackground);
    // The same handle, still of font type, means that the font was neither freed nor made again.
    EXPECT_EQ(edit, wnd->m_fontEdit.GetSafeHandle());
    EXPECT_EQ(DWORD(OBJ_FONT), GetObjectType(edit));
    SkinHandles second(*wnd);
    for (HGDIOBJ h : second.objects) EXPECT_NE(0u, GetObjectType(h));

    // A bar skin's load frees the normal skin's objects as well.
    WriteSkinIni("SkinName=条形皮肤\r\n");
    ASSERT_EQ(1, Load());
    for (HGDIOBJ h : second.objects) EXPECT_EQ(0u, GetObjectType(h)) << h;
}

TEST_F(SkinLoad, DestroyingTheWindowObjectFreesItsObjects)
{
    ASSERT_EQ(1, Load());
    SkinHandles held(*wnd);
    // A reload keeps this font, but the destructor must free it along with the skin's objects.
    held.objects.push_back(wnd->m_fontEdit.GetSafeHandle());
    for (HGDIOBJ h : held.objects) ASSERT_NE(0u, GetObjectType(h));
    wnd.reset();
    for (HGDIOBJ h : held.objects) EXPECT_EQ(0u, GetObjectType(h)) << h;
}
