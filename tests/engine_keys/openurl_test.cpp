// Opening a web address: through the shell, or the browser by full path.
#include <windows.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "KeySession.h"
#include "TrivaselApp.h"

namespace {

using keysession::Mark;
using keysession::OpenedLines;

TEST(OpenUrl, TheShellOpensAnAddressItHasAHandlerFor)
{
    const std::string address = "http://" + Mark() + ".example/path?q=1";
    theApp.m_wndCand.OpenUrl(address.c_str());
    const std::vector<std::string> lines = OpenedLines(address);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].find("iexplore.exe"), std::string::npos) << lines[0];
}

// A scheme without a handler makes the shell fail, so the browser is started
// by path. The recorder logs the arguments its start-up code found after the
// program's name: with the path quoted in the command line, the address alone
// (an unquoted path would leave "Files\Internet Explorer\iexplore.exe" before it).
TEST(OpenUrl, FallbackStartsTheBrowserWithTheAddress)
{
    const std::string address = "zq" + Mark() + "://host/page";
    theApp.m_wndCand.OpenUrl(address.c_str());
    const std::vector<std::string> lines = OpenedLines(address);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], address);
}

// Far beyond the fallback's 260-byte command line of old. (Wine's own
// ShellExecuteA faults on addresses of about 1000 bytes, so this stays below.)
TEST(OpenUrl, LongAddressIsPassedWhole)
{
    const std::string address = "zq" + Mark() + "://host/" + std::string(800, 'p');
    theApp.m_wndCand.OpenUrl(address.c_str());
    const std::vector<std::string> lines = OpenedLines(address);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], address);
}

TEST(OpenUrl, APlantedProgramPathIsNotRun)
{
    char exe[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, exe, sizeof(exe));
    std::string planted(exe);
    planted = planted.substr(0, planted.find_last_of('\\') + 1) + "planted.exe";
    ASSERT_TRUE(CopyFileA(planted.c_str(), "C:\\Program.exe", FALSE));
    const std::string address = "zq" + Mark() + "://planted";
    theApp.m_wndCand.OpenUrl(address.c_str());
    const std::vector<std::string> lines = OpenedLines(address);
    DeleteFileA("C:\\Program.exe");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].find("PLANTED"), std::string::npos) << lines[0];
    EXPECT_EQ(lines[0], address);
}

TEST(OpenUrl, NullAddressDoesNothing)
{
    theApp.m_wndCand.OpenUrl(nullptr);
}

}  // namespace
