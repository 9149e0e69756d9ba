// From the settings library to the plug-in: the 32-bit host captures key
// combinations on hotkey rows through the real Kestrune.dll and saves; the
// real Trivasel.dll, configured on the same folder, then runs the commands
// bound to those keys.
#include <windows.h>
#include <gtest/gtest.h>
#include <string>
#include "refcore/RefHost.h"
#include "refcore/SettingsHost.h"

namespace {

// The hotkey page: list rows 0 to 3 bind "200000" to "200003" (soft keyboards 0 to 3).
const char kDat[] =
    "[main]\r\n根\r\n\t键\r\n;\r\n[\\根\\键]\r\n功能\t快捷键\t>>\t\r\n"
    "软零\t\t\t>>\t200000\tST_HotKey\tstr\t\r\n软一\t\t\t>>\t200001\tST_HotKey\tstr\t\r\n"
    "软二\t\t\t>>\t200002\tST_HotKey\tstr\t\r\n软三\t\t\t>>\t200003\tST_HotKey\tstr\t\r\n;\r\n";

std::string Hotkey(const std::string& ini, const char* id)
{
    char buf[512] = {};
    ::GetPrivateProfileStringA("HOTKEY", id, "<none>", buf, sizeof buf, ini.c_str());
    return buf;
}

TEST(SettingsToPlugin, CapturedCombinationsRunTheirCommandsInThePlugin)
{
    ASSERT_FALSE(SettingsHostPath().empty()) << "the 32-bit host kestrune_host.exe is missing (build the i686 tree)";

    RefHostOptions o;
    o.tag = "cross";
    o.init = false;
    o.privateCopy = true;
    o.keyFiles = RefHostOptions::kFixtureKeyFiles;
    o.hotkeys = "200000=Ctrl + Shift + K\r\n";
    o.prepareFolder = [](const std::string& folder) {
        FILE* f = std::fopen((folder + "dat.txt").c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fwrite(kDat, 1, sizeof kDat - 1, f);
        std::fclose(f);
    };
    RefHost h(o);
    ASSERT_TRUE(h.Loaded());
    const std::string ini = h.Install().IniPath();

    std::string folder = h.Folder();
    if (!folder.empty() && folder.back() == '\\') folder.pop_back();
    // Ctrl + Shift + K moved from "200000" to "200001" with OK at the conflict,
    // Right Shift alone to "200002", F5 (a range key) alone to "200003".
    const SettingsHostRun run = RunSettingsHost(
        {folder, folder + "\\settings.png", "1", "answer:ok", "capture:1:162,160,75", "capture:2:161", "capture:3:116",
         "save"});
    std::string out;
    for (const std::string& line : run.lines) out += line + "\n";
    ASSERT_TRUE(run.started) << run.error;
    EXPECT_EQ(run.exitCode, 0u) << out;
    EXPECT_NE(out.find(u8"与原有键有冲突"), std::string::npos) << out;
    EXPECT_EQ(Hotkey(ini, "200000"), "");
    EXPECT_EQ(Hotkey(ini, "200001"), "Ctrl + Shift + K");
    EXPECT_EQ(Hotkey(ini, "200002"), "Right Shift");
    EXPECT_EQ(Hotkey(ini, "200003"), "F5");

    h.core.Init(h.plugin);
    struct Case {
        const char* name;
        std::vector<std::pair<UINT, bool>> keys;  // pressed in order, released in reverse
        uint32_t layout;
    };
    const Case cases[] = {
        {"Ctrl + Shift + K", {{VK_CONTROL, false}, {VK_SHIFT, false}, {'K', false}}, 1},
        {"Right Shift", {{VK_SHIFT, true}}, 2},
        {"F5", {{VK_F5, false}}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        h.core.softKbLayout = SOFTKB_NONE;
        for (const auto& [vk, right] : c.keys) h.kb.Press(vk, right);
        for (auto it = c.keys.rbegin(); it != c.keys.rend(); ++it) h.kb.Release(it->first, it->second);
        EXPECT_EQ(h.core.softKbLayout, c.layout);
    }
}

}  // namespace
