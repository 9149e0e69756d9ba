// Bad installation folders and files: every run still opens its window,
// closes and returns 0 in bounded time (the driver's deadline and the
// watchdog turn a hang into a failure).
#include <gtest/gtest.h>
#include "hostkit/HostKit.h"

namespace {

// Opens the window, closes it; true when both happened and the call returned 0.
bool OpenAndClose(KestruneLib& lib, const char* dir, int page)
{
    RunDriver driver(60000);
    bool shown = false;
    driver.Step("shown, then closed", [&] {
        HWND f = FindFrame();
        if (!f || !::IsWindowVisible(f)) return false;
        shown = true;
        ::PostMessageA(f, WM_CLOSE, 0, 0);
        return true;
    }, 20000);
    bool stackKept = false;
    const int r = RunOnce(lib, driver, dir, page, &stackKept);
    EXPECT_TRUE(driver.failures.empty()) << ::testing::PrintToString(driver.failures);
    return r == 0 && stackKept && shown && Leftovers(lib.h).empty();
}

std::string Pages(size_t n, bool deeper)
{
    std::string s = "[main]\n";
    for (size_t i = 0; i < n; ++i) s += std::string(deeper ? i : (i ? 1 : 0), '\t') + "P" + std::to_string(i) + "\n";
    return s + ";\n";
}

TEST(KestruneBadInput, PageFilesOfEveryKindOpenAndClose)
{
    // last: the page written at the close; a page line the tree cannot show
    // as written (a NUL byte, a lone lead byte) gives the tree's -1
    struct File { const char* name; std::string bytes; bool present; const char* last = "0"; };
    const File files[] = {
        {"missing", "", false},
        {"empty", "", true},
        {"no [main]", "[mainx]\r\nA\r\n;\r\n", true},
        {"binary", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\xff\xfe\x80\x81", 24), true},
        {"NUL bytes", std::string("[main]\nA\0B\n\tC\n;\n[\\A\0B]\nx\t>>\tk\tComboBox\tint\ta\\n\n;\n", 48), true, "-1"},
        {"lone lead bytes", "[main]\n\xB1\n\t\xC9\xE8\xB1\n;\n[\\\xB1]\n\xB1\t>>\t\xB1\n;\n", true, "-1"},
        {"CR-only line ends", "[main]\rA\r\tB\r;\r[\\A\\B]\rx\t>>\tk\tStaticText\tvoid\t\r;\r", true},
        {"a 1 MB line", "[main]\nA\n\tB\n;\n[\\A\\B]\n" + std::string(1 << 20, 'x') + "\t>>\tk\tComboBox\n;\n", true},
        {"100,000 pages", Pages(100000, false), true},
        {"5,000 levels (12 MB)", Pages(5000, true), true},
        {"10,000 levels (50 MB)", Pages(10000, true), true},
        {"over 16 MB", "[main]\nA\n;\n" + std::string(17u << 20, 'y'), true},
    };
    KestruneLib lib;
    ASSERT_TRUE(lib.Load(KestruneDllPath()));
    BoxHook hook;
    for (const File& f : files) {
        SCOPED_TRACE(f.name);
        InstallFolder dir;
        if (f.present) dir.Write("dat.txt", f.bytes);
        const DWORD t0 = ::GetTickCount();
        EXPECT_TRUE(OpenAndClose(lib, dir.Path().c_str(), -1));
        EXPECT_LT(::GetTickCount() - t0, 20000u);
        EXPECT_EQ(dir.Ini("list.ini", "STATUS", "iItemLast"), f.last);
    }
    // none of these folders has a skin: that is the one message
    for (const BoxRecord& b : hook.boxes)
        EXPECT_FALSE(b.activated && b.text != "没有找到皮肤文件") << "a message box: " << b.text;
}

TEST(KestruneBadInput, LastPageThatIsNoNumberIsReadAsTheProfileFunctionsDo)
{
    // written: the page the tree selected; a number that is no page of the
    // eight leaves the root's first child (1) selected
    struct Case { const char* stored; const char* written; };
    const Case cases[] = {{"abc", "0"}, {"-3", "1"}, {"", "0"}, {"7x", "7"}, {"-2147483648", "1"}};
    KestruneLib lib;
    ASSERT_TRUE(lib.Load(KestruneDllPath()));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        InstallFolder dir;
        dir.WriteSample();
        dir.Write("dat.txt", "[main]\r\nR\r\n\tA\r\n\tB\r\n\tC\r\n\tD\r\n\tE\r\n\tF\r\n\tG\r\n;\r\n");
        ::WritePrivateProfileStringA("STATUS", "iItemLast", c.stored, (dir.Path() + "list.ini").c_str());
        EXPECT_TRUE(OpenAndClose(lib, dir.Path().c_str(), -1));
        EXPECT_EQ(dir.Ini("list.ini", "STATUS", "iItemLast"), c.written);
    }
    // a number too large for 32 bits comes back as some 32-bit number, never as text
    InstallFolder dir;
    ::WritePrivateProfileStringA("STATUS", "iItemLast", "99999999999", (dir.Path() + "list.ini").c_str());
    EXPECT_TRUE(OpenAndClose(lib, dir.Path().c_str(), -1));
    const std::string w = dir.Ini("list.ini", "STATUS", "iItemLast");
    EXPECT_FALSE(w.empty());
    EXPECT_EQ(w.find_first_not_of("-0123456789"), std::string::npos) << w;
}

TEST(KestruneBadInput, FoldersLongWithATrailBackslashOrWithoutTheirBackslash)
{
    KestruneLib lib;
    ASSERT_TRUE(lib.Load(KestruneDllPath()));
    // a GBK character whose trail byte is 0x5C ("\") inside the folder's name
    InstallFolder base;
    InstallFolder trail(base.Path() + "设置\x95\x5C" + "\\", true);
    trail.WriteSample();
    EXPECT_TRUE(OpenAndClose(lib, trail.Path().c_str(), 4));
    EXPECT_EQ(trail.Ini("list.ini", "STATUS", "iItemLast"), "4");

    // far longer than any path: nothing can be read or written, the window still works
    const std::string longDir = base.Path() + std::string(5000, 'd') + "\\";
    EXPECT_TRUE(OpenAndClose(lib, longDir.c_str(), 1));

    // without its backslash the file names are appended as they are: "…xlist.ini"
    InstallFolder plain;
    std::string noSlash = plain.Path();
    noSlash.pop_back();
    EXPECT_TRUE(OpenAndClose(lib, noSlash.c_str(), 5));
    EXPECT_FALSE(plain.Exists("list.ini"));
    char buf[16] = {};
    ::GetPrivateProfileStringA("STATUS", "iItemLast", "", buf, sizeof buf, (noSlash + "list.ini").c_str());
    EXPECT_STREQ(buf, "5");
    ::DeleteFileA((noSlash + "list.ini").c_str());
}

}  // namespace
