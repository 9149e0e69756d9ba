// The INI layer: the file-name guard and the reads and writes behind it, on
// real files in a private temp folder.
#include <windows.h>
#include <gtest/gtest.h>
#include <string>
#include "IniFile.h"

namespace {

class IniFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        char tmp[MAX_PATH];
        GetTempPathA(MAX_PATH, tmp);
        dir = std::string(tmp) + "trv-ini-" + std::to_string(GetCurrentProcessId());
        CreateDirectoryA(dir.c_str(), nullptr);
        file = dir + "\\list.ini";
        DeleteFileA(file.c_str());
    }
    void TearDown() override
    {
        DeleteFileA(file.c_str());
        RemoveDirectoryA(dir.c_str());
    }
    std::string dir, file;
};

TEST_F(IniFileTest, PathGuard)
{
    EXPECT_FALSE(IniPathUsable(static_cast<const char*>(nullptr)));  // would be WIN.INI
    EXPECT_FALSE(IniPathUsable(""));
    EXPECT_TRUE(IniPathUsable(std::string(MAX_PATH - 1, 'a')));
    EXPECT_FALSE(IniPathUsable(std::string(MAX_PATH, 'a')));
    EXPECT_TRUE(IniPathUsable(file));
}

TEST_F(IniFileTest, WriteThenRead)
{
    EXPECT_EQ("def", IniReadText("S", "k", "def", file));  // no file yet
    EXPECT_EQ("", IniReadText("S", "k", nullptr, file));
    EXPECT_EQ(7, IniReadInt("S", "n", 7, file));

    EXPECT_TRUE(IniWriteText("S", "k", "中文\tShift + 1", file));
    EXPECT_TRUE(IniWriteText("S", "n", "-3", file));
    EXPECT_TRUE(IniWriteText("S", "empty", "", file));
    EXPECT_EQ("中文\tShift + 1", IniReadText("s", "K", "def", file));  // names compare without case
    EXPECT_EQ(-3, IniReadInt("S", "n", 7, file));
    EXPECT_EQ("", IniReadText("S", "empty", "def", file));  // present and empty is not missing
    EXPECT_EQ(7, IniReadInt("S", "empty", 7, file));
    EXPECT_EQ("def", IniReadText("Other", "k", "def", file));

    // Longer values are cut to the length asked for.
    EXPECT_TRUE(IniWriteText("S", "long", std::string(300, 'x').c_str(), file));
    EXPECT_EQ(std::string(259, 'x'), IniReadText("S", "long", "", file));
    EXPECT_EQ(std::string(300, 'x'), IniReadText("S", "long", "", file, 4095));
    EXPECT_EQ("xx", IniReadText("S", "long", "", file, 2));

    EXPECT_TRUE(IniWriteText("S", "k", nullptr, file));  // removes the key
    EXPECT_EQ("def", IniReadText("S", "k", "def", file));
}

TEST_F(IniFileTest, UnusableNamesReadDefaultsAndWriteNothing)
{
    // A name of MAX_PATH bytes or more: nothing is written anywhere, not even
    // a file of a made-up name in the current folder.
    char cwd[MAX_PATH];
    GetCurrentDirectoryA(MAX_PATH, cwd);
    SetCurrentDirectoryA(dir.c_str());
    const std::string longName = dir + "\\" + std::string(MAX_PATH, 'a') + ".ini";
    EXPECT_FALSE(IniWriteText("S", "k", "v", longName));
    EXPECT_EQ("def", IniReadText("S", "k", "def", longName));
    EXPECT_EQ(5, IniReadInt("S", "k", 5, longName));
    EXPECT_FALSE(IniWriteText("S", "k", "v", static_cast<const char*>(nullptr)));
    EXPECT_EQ("def", IniReadText("S", "k", "def", static_cast<const char*>(nullptr)));
    EXPECT_EQ(5, IniReadInt("S", "k", 5, ""));
    WIN32_FIND_DATAA fd;
    HANDLE h = FindFirstFileA((dir + "\\*.ini").c_str(), &fd);
    EXPECT_EQ(INVALID_HANDLE_VALUE, h) << fd.cFileName;
    if (h != INVALID_HANDLE_VALUE) FindClose(h);
    SetCurrentDirectoryA(cwd);
}

}  // namespace
