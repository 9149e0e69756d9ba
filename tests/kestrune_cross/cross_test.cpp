// The two libraries on one installation folder: the 32-bit settings library,
// driven by its host program (a child process, from the i686 build tree),
// writes the settings files, and the real plug-in reads them through the
// reference core; and the other way round.
#include <gtest/gtest.h>
#include <functional>
#include <string>
#include <vector>
#include "fixtures/skins/SkinFixtures.h"
#include "refcore/GbkUtf8.h"
#include "refcore/RefHost.h"
#include "refcore/SettingsHost.h"
#include "winpic/WindowPicture.h"

namespace {

// The host's run of a script on the folder; a missing host fails here.
struct HostRun {
    std::vector<std::string> lines;  // GBK
    bool ok = false;
    // The grid as printed by "grid" steps: name and value of each row, the last print.
    std::vector<std::pair<std::string, std::string>> grid;
};

HostRun RunScript(const std::string& folder, const std::vector<std::string>& steps)
{
    std::vector<std::string> args = {"--script", folder};
    args.insert(args.end(), steps.begin(), steps.end());
    const SettingsHostRun run = RunSettingsHost(args);
    HostRun r;
    std::string all;
    for (const std::string& line : run.lines) {
        r.lines.push_back(Utf8ToGbk(line));
        all += line + "\n";
    }
    EXPECT_TRUE(run.error.empty()) << run.error;
    EXPECT_EQ(run.exitCode, 0u) << all;
    r.ok = run.started && run.exitCode == 0;
    bool fresh = true;
    for (const std::string& line : r.lines) {
        if (line.rfind("grid ", 0) != 0) {
            fresh = true;
            continue;
        }
        if (fresh) r.grid.clear();
        fresh = false;
        const size_t a = line.find('\t'), b = line.find('\t', a + 1);
        if (a == std::string::npos || b == std::string::npos) continue;
        r.grid.emplace_back(line.substr(a + 1, b - a - 1), line.substr(b + 1));
    }
    return r;
}

std::string Ini(const std::string& path, const char* section, const char* key)
{
    char buf[1024] = {};
    GetPrivateProfileStringA(section, key, "<none>", buf, sizeof buf, path.c_str());
    return buf;
}

COLORREF At(const WindowPicture& pic, int x, int y)
{
    const uint32_t v = pic.px[size_t(y) * pic.w + x];
    return RGB((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
}

// ---- settings library -> candidate window

constexpr COLORREF kSecondFrame = RGB(120, 120, 120);  // the second fixture skin's frame

// The fixture skins with previews for the chooser, and the page icons.
void WriteChooserPictures(const std::string& dir)
{
    const char* const skins[] = {skinfix::kDefaultSkin, skinfix::kSecondSkin, skinfix::kPartialSkin,
                                 skinfix::kBarSkin};
    int i = 0;
    for (const char* s : skins)
        skinfix::WriteBmp24(dir + "skin\\" + s + "\\All.bmp", skinfix::Image(100, 60, RGB(40 * ++i, 90, 160)));
    skinfix::WriteBmp24(dir + "skin\\attrib_tree.bmp", skinfix::MakeIcon(8 * 16, 16, RGB(30, 60, 200)));
}

// Five candidates in the first row and one in each of the two others: five
// lines downward in vertical rows, three in horizontal ones.
RefHostOptions SkinHostOptions()
{
    RefHostOptions o = skinfix::WindowHostOptions(
        "kcross", "[GloBal]\r\nSkinName=蓝色心情\r\nbHorizon=竖列显示\r\nbTag=×\r\nbEditShow=0\r\n");
    o.candidates = {{"你", "尼", "泥", "呢", "拟"}, {"逆"}, {"匿"}};
    return o;
}

class SkinCross : public ::testing::Test {
protected:
    SkinCross() : host_(SkinHostOptions()), dir(host_.Folder()) {}
    void SetUp() override
    {
        ASSERT_TRUE(host_.Ok());
        WriteChooserPictures(dir);
    }
    // LoadUI on the folder, one typed input, the window's picture.
    WindowPicture Show()
    {
        WindowPicture pic;
        EXPECT_EQ(host_.ui.LoadUI(dir.c_str(), 0, nullptr), 1);
        EXPECT_EQ(host_.Type("ni"), 1);
        EXPECT_TRUE(CaptureWindow(host_.hwnd(), pic));
        return pic;
    }
    RefHost host_;
    const std::string dir;
};

TEST_F(SkinCross, TheSkinChosenAndSavedInTheSettingsIsWhatTheCandidateWindowShows)
{
    const HostRun run = RunScript(dir, {"page:2", std::string("skin:") + skinfix::kSecondSkin, "save", "grid", "close"});
    ASSERT_TRUE(run.ok);
    ASSERT_GE(run.grid.size(), 3u);
    EXPECT_EQ(run.grid[0].second, skinfix::kSecondSkin);
    EXPECT_EQ(run.grid[1].second, "竖列显示");
    EXPECT_EQ(run.grid[2].second, "×");
    const std::string skinIni = dir + "skin.ini";
    EXPECT_EQ(Ini(skinIni, "GloBal", "SkinName"), skinfix::kSecondSkin);

    const WindowPicture saved = Show();
    ASSERT_GT(saved.w, 0);
    // the second skin's frame all round
    EXPECT_EQ(At(saved, saved.w / 2, 0), kSecondFrame);
    EXPECT_EQ(At(saved, saved.w / 2, saved.h - 1), kSecondFrame);
    EXPECT_EQ(At(saved, 0, saved.h / 2), kSecondFrame);

    // The same window as from a "skin.ini" written in the plug-in's own forms:
    // vertical rows, no labels; and unlike horizontal rows or rows with labels.
    auto showWith = [&](const char* horizon, const char* tag) {
        skinfix::WriteTextFile(skinIni, std::string("[GloBal]\r\nSkinName=") + skinfix::kSecondSkin +
                                            "\r\nbHorizon=" + horizon + "\r\nbTag=" + tag + "\r\nbEditShow=0\r\n");
        return Show();
    };
    const WindowPicture vertical = showWith("竖列显示", "0");
    const WindowPicture horizontal = showWith("横排显示", "0");
    const WindowPicture labelled = showWith("竖列显示", "√");
    EXPECT_EQ(saved.w, vertical.w);
    EXPECT_EQ(saved.h, vertical.h);
    EXPECT_TRUE(saved.px == vertical.px) << "the saved settings paint another window";
    EXPECT_GT(vertical.h, horizontal.h) << "a vertical row runs downward";
    EXPECT_LT(vertical.w, horizontal.w);
    EXPECT_GT(labelled.h, vertical.h) << "each column stands under its label";
}

// ---- plug-in -> settings library

// The 45 hotkey ids, in the engine's command order.
std::vector<std::string> HotkeyIds()
{
    std::vector<std::string> ids;
    for (int i = 0; i <= 13; ++i) ids.push_back(std::to_string(200000 + i));
    for (int i = 0; i <= 8; ++i) ids.push_back(std::to_string(210000 + i));
    for (int i = 14; i <= 23; ++i) ids.push_back(std::to_string(200000 + i));
    for (int i = 10; i <= 18; ++i) ids.push_back(std::to_string(210000 + i));
    for (int i = 24; i <= 26; ++i) ids.push_back(std::to_string(200000 + i));
    return ids;
}

// A page description whose one page holds a hotkey row for every id.
std::string HotkeyPages(const std::vector<std::string>& ids)
{
    std::string s = "[main]\r\n设置\r\n\t快捷键设置\r\n;\r\n[\\设置\\快捷键设置]\r\n功能\t快捷键\t>>\t\r\n";
    for (const std::string& id : ids) s += "热键" + id + "\t\t\t>>\t" + id + "\tST_HotKey\tstr\t\r\n";
    return s + ";\r\n";
}

TEST(HotkeyCross, TheEnginesResetDefaultsAreWhatTheHotkeyRowsShow)
{
    RefHostOptions o;
    o.tag = "kcrosskeys";
    o.core.resetHotKeys = 1;  // the engine takes its defaults and writes them to "list.ini"
    RefHost host(o);
    ASSERT_TRUE(host.Ok());
    const std::string list = host.Folder() + "list.ini";
    const std::vector<std::string> ids = HotkeyIds();
    ASSERT_EQ(ids.size(), 45u);
    ASSERT_EQ(Ini(list, "HOTKEY", "200000"), "Ctrl + Shift + K");
    ASSERT_TRUE(skinfix::WriteTextFile(host.Folder() + "dat.txt", HotkeyPages(ids)));

    const HostRun run = RunScript(host.Folder(), {"page:1", "grid", "close"});
    ASSERT_TRUE(run.ok);
    ASSERT_EQ(run.grid.size(), ids.size());
    int empty = 0;
    for (size_t i = 0; i < ids.size(); ++i) {
        SCOPED_TRACE(ids[i]);
        EXPECT_EQ(run.grid[i].first, "热键" + ids[i]);
        // the engine's single-combination defaults, shown as stored
        EXPECT_EQ(run.grid[i].second, Ini(list, "HOTKEY", ids[i].c_str()));
        empty += run.grid[i].second.empty();
    }
    // the unassigned commands ("200001" to "200012", "210013" to "210018"): " " is stored empty
    EXPECT_EQ(empty, 18);
    EXPECT_EQ(run.grid[0].second, "Ctrl + Shift + K");
    EXPECT_EQ(run.grid[42].second, "Right Shift + Enter");
    EXPECT_EQ(run.grid[44].second, "Shift + Tab");
}

}  // namespace

namespace {

// ---- hotkeys captured in the settings -> the engine's key matching

TEST(HotkeyCross, CombinationsCapturedInTheSettingsAreTheKeysTheEngineTakes)
{
    RefHostOptions o;
    o.tag = "kcrosscapture";
    o.core.resetHotKeys = 1;  // the engine's defaults in "list.ini" first
    RefHost host(o);
    ASSERT_TRUE(host.Ok());
    const std::string list = host.Folder() + "list.ini";
    const std::vector<std::string> ids = HotkeyIds();
    ASSERT_TRUE(skinfix::WriteTextFile(host.Folder() + "dat.txt", HotkeyPages(ids)));

    // Rows 1 to 4 are "200001" to "200004" (soft keyboards 1 to 4). Ctrl + Shift + K
    // belongs to "200000": the conflict question is answered with OK. Row 2
    // gets two combinations (joined with a TAB in the file); Home is an
    // extended key, named alike by both sides.
    const HostRun run =
        RunScript(host.Folder(), {"page:1", "answer:ok", "hotkey:1=Ctrl+Shift+K", "hotkey:2=RShift", "hotkey:2=Ctrl+F5",
                                  "hotkey:3=F5", "hotkey:4=Home", "save", "grid", "close"});
    ASSERT_TRUE(run.ok);
    int conflicts = 0;
    for (const std::string& line : run.lines) conflicts += line.find("与原有键有冲突,是否继续?") != std::string::npos;
    EXPECT_EQ(conflicts, 1);
    ASSERT_EQ(run.grid.size(), ids.size());
    EXPECT_EQ(run.grid[0].second, "");
    EXPECT_EQ(run.grid[1].second, "Ctrl + Shift + K");
    EXPECT_EQ(run.grid[2].second, "Right Shift,Ctrl + F5");
    EXPECT_EQ(run.grid[3].second, "F5");
    const std::string home = run.grid[4].second;  // the system's name of the key
    EXPECT_FALSE(home.empty());
    EXPECT_EQ(Ini(list, "HOTKEY", "200000"), "");
    EXPECT_EQ(Ini(list, "HOTKEY", "200001"), "Ctrl + Shift + K");
    EXPECT_EQ(Ini(list, "HOTKEY", "200002"), "Right Shift\tCtrl + F5");
    EXPECT_EQ(Ini(list, "HOTKEY", "200003"), "F5");
    EXPECT_EQ(Ini(list, "HOTKEY", "200004"), home);

    // The engine configured again on the same folder reads what was saved.
    host.core.resetHotKeys = 0;
    host.core.Init(host.plugin);
    RefKeyboard& kb = host.kb;
    RefCore& core = host.core;
    struct Case {
        const char* what;
        std::function<uint32_t()> keys;
        uint32_t layout;
    };
    const Case cases[] = {
        {"Ctrl + Shift + K: soft keyboard 1, no longer 0",
         [&] {
             kb.Press(VK_CONTROL);
             kb.Press(VK_SHIFT);
             const uint32_t taken = kb.Tap('K');
             kb.Release(VK_SHIFT);
             kb.Release(VK_CONTROL);
             return taken;
         },
         1},
        {"Right Shift alone: soft keyboard 2",
         [&] {
             kb.Press(VK_SHIFT, true);
             return kb.Release(VK_SHIFT, true);
         },
         2},
        {"F5 alone: soft keyboard 3", [&] { return kb.Tap(VK_F5); }, 3},
        {"Ctrl + F5, the second combination of a row: soft keyboard 2",
         [&] {
             kb.Press(VK_CONTROL);
             const uint32_t taken = kb.Tap(VK_F5);
             kb.Release(VK_CONTROL);
             return taken;
         },
         2},
        {"Home: soft keyboard 4", [&] { return kb.Tap(VK_HOME); }, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.keys(), 1u);
        EXPECT_EQ(core.softKbLayout, c.layout);
        EXPECT_NE(core.conversion & IME_CMODE_SOFTKBD, 0u);
    }
}

}  // namespace
