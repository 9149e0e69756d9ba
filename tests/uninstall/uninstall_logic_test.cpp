// The uninstaller's pure parts: which tool fits, where its own folder is, what the tool receives.
#include <gtest/gtest.h>
#include <cstring>

#include "Uninstall/UninstallLogic.h"
#include "Uninstall/Wow64Api.h"

TEST(ToolFileName, SixtyFourBitOnlyWhenTheFunctionExistsSucceedsAndSaysWow64)
{
    struct { bool present; BOOL callResult; BOOL wow64; const char* expected; } cases[] = {
        {true, TRUE, TRUE, "Daskerin64.exe"},
        {true, TRUE, FALSE, "Daskerin32.exe"},
        {true, FALSE, TRUE, "Daskerin32.exe"},   // failed call: its flag is not an answer
        {true, FALSE, FALSE, "Daskerin32.exe"},
        {false, FALSE, FALSE, "Daskerin32.exe"}, // a system without IsWow64Process
        {false, TRUE, TRUE, "Daskerin32.exe"},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(c.expected, ToolFileName(c.present, c.callResult, c.wow64))
            << c.present << c.callResult << c.wow64;
}

TEST(ProgramFolder, CutsAfterTheLastRealBackslash)
{
    // 0x95 0x5C and 0xD6 0x5C are double-byte characters whose trail byte equals '\'.
    struct { const char* path; const char* expected; } cases[] = {
        {"C:\\Borvane\\Uninstall.exe", "C:\\Borvane\\"},
        {"C:\\\x95\x5c\xd6\x5c\\Uninstall.exe", "C:\\\x95\x5c\xd6\x5c\\"},
        {"C:\\Borvane\\\xd6\x5c.exe", "C:\\Borvane\\"},
        {"C:\\\x95\x5c\\\xd6\x5c", "C:\\\x95\x5c\\"},
        {"\\\\server\\share\\u.exe", "\\\\server\\share\\"},
        {"C:\\", "C:\\"},
        {"Uninstall.exe", ""},
        {"", ""},
        {"C:\\a\\\x95", "C:\\a\\"},  // a lead byte cut off by the end of the text
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, ProgramFolder(c.path, 936)) << c.path;
}

namespace {
// Writes the path as GetModuleFileNameA does: cut to the size given, a terminator only when
// one fits. When the path fills them, the byte after them (the reader's one byte more) gets a
// backslash, so a reader that scans past what the system wrote finds a wrong folder.
struct FakePath {
    std::string path;
    DWORD askedFor = 0;
    static DWORD Read(char* buffer, DWORD size, void* context)
    {
        FakePath* f = static_cast<FakePath*>(context);
        f->askedFor = size;
        const DWORD n = f->path.size() < size ? DWORD(f->path.size()) : size;
        memcpy(buffer, f->path.data(), n);
        if (n < size)
            buffer[n] = '\0';
        else
            buffer[size] = '\\';  // the byte past the system's ones, promised to the reader
        return n;
    }
};
}  // namespace

TEST(OwnProgramFolder, APathThatFillsTheBufferEndsAtTheBuffer)
{
    const std::string folder = "C:\\" + std::string(200, 'f') + "\\";
    struct { size_t total; std::string expected; } cases[] = {
        {259, folder},          // fits with its terminator
        {260, folder},          // fills the buffer exactly: no terminator written
        {283, folder},          // cut inside the file name
        {400, folder},
    };
    for (const auto& c : cases) {
        FakePath f;
        f.path = folder + std::string(c.total - folder.size() - 4, 'u') + ".exe";
        ASSERT_EQ(c.total, f.path.size());
        EXPECT_EQ(c.expected, OwnProgramFolder(&FakePath::Read, &f, 936)) << c.total;
        EXPECT_EQ(DWORD(MAX_PATH), f.askedFor);
    }
    FakePath none;
    EXPECT_EQ("", OwnProgramFolder(&FakePath::Read, &none, 936));
}

TEST(ProgramFolder, SystemCodePageIs936Here)
{
    // The program walks its path in the system code page; under 936 a trail 0x5C is skipped.
    EXPECT_EQ("C:\\\x95\x5c\\", ProgramFolder("C:\\\x95\x5c\\\xd6\x5c.exe", CP_ACP));
}

TEST(ToolCommandLine, PathThenTwoBlanksSwitchBlankCoreNameBlank)
{
    EXPECT_EQ("C:\\Temp\\Uninst.exe  /DelDirectory zemq.ime ",
              ToolCommandLine("C:\\Temp\\Uninst.exe"));
    EXPECT_EQ("C:\\Temp Files\\Uninst.exe  /DelDirectory zemq.ime ",
              ToolCommandLine("C:\\Temp Files\\Uninst.exe"));
}

TEST(Wow64Api, BindsIsWow64ProcessAndReleasesOnce)
{
    Wow64Api api;
    ASSERT_NE(nullptr, api.hKernel);
    EXPECT_NE(nullptr, api.pIsWow64Process);
    EXPECT_NE(0, api.Release());
    EXPECT_EQ(nullptr, api.hKernel);
    EXPECT_EQ(0, api.Release());
}
