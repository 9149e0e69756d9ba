// The browser fallback's start: the program by its full path, quoted in its
// command line, and shown as the caller asks (the search box's Enter asks for
// SW_SHOW, the other searches leave the show state to the system).
#include <gtest/gtest.h>
#include <windows.h>
#include <string>
#include "candwnd/OpenUrl.h"

namespace {
std::string WinPath(const char* unixPath)
{
    std::string p = std::string("Z:") + unixPath;
    for (char& c : p)
        if (c == '/') c = '\\';
    return p;
}

std::string ReadAll(const std::string& path)
{
    std::string data;
    for (int i = 0; i < 500 && data.empty(); ++i) {
        HANDLE f = CreateFileA(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
        if (f != INVALID_HANDLE_VALUE) {
            char buf[4096];
            DWORD got = 0;
            if (ReadFile(f, buf, sizeof(buf), &got, nullptr)) data.assign(buf, got);
            CloseHandle(f);
        }
        if (data.empty()) Sleep(20);
    }
    return data;
}
}  // namespace

TEST(BrowserStart, QuotedPathAndTheShowStateAsked)
{
    char temp[MAX_PATH] = {};
    ASSERT_NE(0u, GetTempPathA(MAX_PATH, temp));
    // A folder with a blank, as "Program Files" has.
    const std::string dir = std::string(temp) + "trv probe " + std::to_string(GetCurrentProcessId()) + "\\";
    CreateDirectoryA(dir.c_str(), nullptr);
    const std::string program = dir + "iexplore.exe";
    ASSERT_TRUE(CopyFileA(WinPath(SHOWPROBE_EXE).c_str(), program.c_str(), FALSE));

    struct { int nShow; const char* expected; } cases[] = {
        {SW_SHOW, "flags=1 show=5"},
        {kShowAsStarted, "flags=0 show=0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nShow);
        const std::string out = dir + "out" + std::to_string(c.nShow) + ".txt";
        DeleteFileA(out.c_str());
        ASSERT_TRUE(StartProgram(program, out, c.nShow));
        const std::string got = ReadAll(out);
        EXPECT_EQ(std::string(c.expected) + "\n\"" + program + "\" " + out + "\n" + out + "\n", got);
        DeleteFileA(out.c_str());
    }
    EXPECT_FALSE(StartProgram(dir + "missing.exe", "x", SW_SHOW));
    DeleteFileA(program.c_str());
    RemoveDirectoryA(dir.c_str());
}
