// The host stand-in itself: what each option puts into the installation
// folder, the private copy of the library and its removal, the configuration
// the engine receives.
#include <windows.h>
#include <gtest/gtest.h>
#include <string>
#include "refcore/RefFiles.h"
#include "refcore/RefHost.h"

namespace {

bool Exists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

TEST(RefHost, DefaultHostUsesTheBuiltLibraryAndTheFolderIni)
{
    // The path is copied out because the host is destroyed at the inner brace, and the last check
    // needs it afterwards.
    std::string folder;
    {
        RefHost host;
        ASSERT_TRUE(host.Ok());
        folder = host.Folder();
        EXPECT_EQ(RefPlugin().Path(), host.plugin.Path());
        EXPECT_EQ(ReadWholeFile(host.Install().Path("tab1.txt")), RefTab1Text());
        EXPECT_EQ(host.Install().IniPath(), host.core.iniPath);
        EXPECT_STREQ(host.Install().IniPath().c_str(), host.core.Config().pszIniPath);
        EXPECT_EQ(nullptr, host.hwnd());
    }
    EXPECT_FALSE(Exists(folder)) << "the folder goes with the host";
}

TEST(RefHost, PrivateCopySplitKeysHotkeysAndPreparedFolder)
{
    // Both strings outlive the host: prepared is filled through a reference capture, and copy is
    // looked up again once the host is gone.
    std::string copy, prepared;
    {
        RefHostOptions o;
        o.tag = "hostopts";
        o.privateCopy = true;
        o.keyFiles = RefHostOptions::kSplitKeyFiles;
        o.hotkeys = "200000=Ctrl + K\r\n";
        o.prepareFolder = [&](const std::string& f) { prepared = f; };
        RefHost host(o);
        ASSERT_TRUE(host.Loaded());
        copy = host.plugin.Path();
        EXPECT_NE(RefPlugin().Path(), copy);
        EXPECT_TRUE(Exists(copy));
        EXPECT_EQ(host.Folder(), prepared);
        EXPECT_EQ(ReadWholeFile(host.Install().Path("tab1.txt")), kRefSplitTab1Text);
        const auto section = ReadHotKeySection(host.Install().IniPath());
        // Stops here on an empty section, since the next two lines index its first entry.
        ASSERT_FALSE(section.empty());
        EXPECT_EQ("200000", section[0].first);
        EXPECT_EQ("Ctrl + K", section[0].second);
    }
    EXPECT_FALSE(Exists(copy)) << "the private copy is deleted after it is freed";
}

TEST(RefHost, WindowHostWithoutIniAndWithFixedCandidates)
{
    RefHostOptions o;
    o.tag = "hostwin";
    o.iniInFolder = false;
    o.keyFiles = RefHostOptions::kNoKeyFiles;
    o.fillOnQuery = false;
    o.candidates = {{"甲", "乙"}};
    o.window = true;
    RefHost host(o);
    // Ok is asserted before the core and the folder are looked at, because the checks below mean
    // nothing for a host that did not come up.
    ASSERT_TRUE(host.Ok());
    EXPECT_EQ(nullptr, host.core.Config().pszIniPath);
    EXPECT_FALSE(Exists(host.Install().Path("tab1.txt")));
    ASSERT_TRUE(IsWindow(host.hwnd()));
    EXPECT_EQ(host.hwnd(), host.disp.get()->hWnd);
    // Three letters are typed with no list refilled on a query, and the core must still hold them
    // as "jia", which shows that keys reach it when the host has a window.
    EXPECT_EQ(1, host.Type("jia"));
    EXPECT_EQ("jia", host.core.Input());
}

}  // namespace
