// The settings library's files as the plug-in reads them, and the plug-in's
// as the settings library shows them. The 32-bit host (build/i686) runs the
// real Kestrune.dll as a child process; the plug-in's objects are linked in.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "TrivaselApp.h"
#include "engine/HotKeyTable.h"
#include "fixtures/skins/SkinFixtures.h"
#include "refcore/RefHost.h"
#include "winpic/WindowPicture.h"

namespace {

std::string HostPath()
{
    char exe[MAX_PATH] = {};
    ::GetModuleFileNameA(nullptr, exe, MAX_PATH);
    std::string dir(exe);
    dir.resize(dir.rfind('\\') + 1);
    char full[MAX_PATH] = {};
    // this program sits in build/x86_64/tests/<name>/, the host in build/i686/bin/
    ::GetFullPathNameA((dir + "..\\..\\..\\i686\\bin\\kestrune_host.exe").c_str(), MAX_PATH, full, nullptr);
    return full;
}

// Runs the host on the folder; its output (UTF-8) in out. False when it did not run or failed.
bool RunHost(const std::string& folder, const std::string& args, std::string& out)
{
    const std::string host = HostPath();
    if (::GetFileAttributesA(host.c_str()) == INVALID_FILE_ATTRIBUTES) {
        out = "the 32-bit host is missing: " + host + " (build the i686 tree)";
        return false;
    }
    std::string f = folder;
    if (!f.empty() && f.back() == '\\') f.pop_back();
    std::string cmd = "\"" + host + "\" \"" + f + "\" \"" + folder + "shot.png\" " + args;
    SECURITY_ATTRIBUTES sa{sizeof sa, nullptr, TRUE};
    HANDLE rd = nullptr, wr = nullptr;
    if (!::CreatePipe(&rd, &wr, &sa, 0)) return false;
    ::SetHandleInformation(rd, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOA si{};
    si.cb = sizeof si;
    si.dwFlags = STARTF_USESTDHANDLES;
    si.hStdOutput = si.hStdError = wr;
    PROCESS_INFORMATION pi{};
    const BOOL started = ::CreateProcessA(host.c_str(), &cmd[0], nullptr, nullptr, TRUE, 0, nullptr, nullptr, &si, &pi);
    ::CloseHandle(wr);
    if (!started) {
        ::CloseHandle(rd);
        out = "the 32-bit host did not start: " + host;
        return false;
    }
    char buf[4096];
    DWORD n = 0;
    while (::ReadFile(rd, buf, sizeof buf, &n, nullptr) && n) out.append(buf, n);
    ::CloseHandle(rd);
    ::WaitForSingleObject(pi.hProcess, 60000);
    DWORD code = 1;
    ::GetExitCodeProcess(pi.hProcess, &code);
    ::CloseHandle(pi.hProcess);
    ::CloseHandle(pi.hThread);
    return code == 0;
}

std::string Ini(const std::string& file, const char* section, const char* key)
{
    char buf[512] = {};
    ::GetPrivateProfileStringA(section, key, "<none>", buf, sizeof buf, file.c_str());
    return buf;
}

TEST(KestruneCross, TheInterfacePageSavedByTheSettingsLibraryIsTheSkinThePlugInLoads)
{
    const std::string dir = skinfix::MakeInstallDir("kcross_skin");
    skinfix::WriteStandardInstall(dir, "[GloBal]\r\nSkinName=蓝色心情\r\nbHorizon=竖列显示\r\nbTag=×\r\n");
    std::string out;
    // start on the interface page, choose the second fixture skin, save
    ASSERT_TRUE(RunHost(dir, std::string("2 --pick ") + skinfix::kSecondSkin + " --save", out)) << out;
    EXPECT_NE(out.find("picked"), std::string::npos) << out;
    EXPECT_EQ(Ini(dir + "skin.ini", "GloBal", "SkinName"), skinfix::kSecondSkin);
    EXPECT_EQ(Ini(dir + "skin.ini", "GloBal", "bHorizon"), "竖列显示");
    EXPECT_EQ(Ini(dir + "skin.ini", "GloBal", "bTag"), "×");

    CCandidateWindow& w = theApp.m_wndCand;
    ASSERT_EQ(w.LoadSkin(dir.c_str(), 0, nullptr), 1);
    EXPECT_EQ(w.m_strSkinName, skinfix::kSecondSkin);
    EXPECT_EQ(w.m_bHorizontal, 0);  // vertical rows
    EXPECT_EQ(w.m_bTag, 0);         // no row labels
    // the skin's frame colour, away from the transparent corners
    HDC dc = ::CreateCompatibleDC(nullptr);
    HGDIOBJ old = ::SelectObject(dc, w.m_hSkinBitmaps[SKINBMP_FRAME]);
    EXPECT_EQ(::GetPixel(dc, 6 + 3, 3), skinfix::SecondSkinSpec().frameColor);
    ::SelectObject(dc, old);
    ::DeleteDC(dc);
    skinfix::RemoveTree(dir);
}

TEST(KestruneCross, TheEnginesDefaultHotkeysAreWhatTheHotkeyRowsShow)
{
    const std::string dir = skinfix::MakeInstallDir("kcross_keys");
    // the engine's reset: the built-in table written to the section
    J_HotKeyTable table;
    table.LoadHotKeys((dir + "list.ini").c_str(), 1);
    table.SaveHotKeys((dir + "list.ini").c_str());
    std::string dat = "[main]\r\nR\r\n\t快捷键\r\n;\r\n[\\R\\快捷键]\r\nid\tkeys\t>>\t\r\n";
    for (const HotKeyDefault& d : kHotKeyDefaults) dat += std::string(d.id) + "\t\t\t>>\t" + d.id + "\tST_HotKey\tstr\t\r\n";
    dat += ";\r\n";
    ASSERT_TRUE(skinfix::WriteTextFile(dir + "dat.txt", dat));
    std::string out;
    ASSERT_TRUE(RunHost(dir, "1 --dump", out)) << out;
    int rows = 0;
    for (const HotKeyDefault& d : kHotKeyDefaults) {
        // an unassigned command's " " is stored empty by Wine: an empty row
        const std::string shown = std::string(d.text) == " " ? "" : d.text;
        const std::string line = std::string("row: ") + d.id + " = " + shown + "\r\n";
        EXPECT_NE(out.find(line), std::string::npos) << line;
        ++rows;
    }
    EXPECT_EQ(rows, 45);
    skinfix::RemoveTree(dir);
}

TEST(KestruneCross, ThroughTheRealPlugInTheSavedSkinIsPaintedInVerticalRows)
{
    RefHost host(skinfix::WindowHostOptions(
        "kcross_dll", "[GloBal]\r\nSkinName=蓝色心情\r\nbHorizon=竖列显示\r\nbTag=×\r\nbEditShow=0\r\n"));
    ASSERT_TRUE(host.Ok());
    const std::string dir = host.Folder();
    std::string out;
    ASSERT_TRUE(RunHost(dir, std::string("2 --pick ") + skinfix::kSecondSkin + " --save", out)) << out;
    auto snapshot = [&](WindowPicture& pic) {
        ASSERT_EQ(host.ui.LoadUI(dir.c_str(), 0, nullptr), 1);
        EXPECT_EQ(host.Type("ni"), 1);
        ASSERT_TRUE(CaptureWindow(host.hwnd(), pic));
    };
    WindowPicture vertical, horizontal;
    snapshot(vertical);
    auto at = [](const WindowPicture& p, int x, int y) {
        const uint32_t v = p.px[size_t(y) * p.w + x];
        return RGB((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
    };
    // the second skin's frame along the top edge
    EXPECT_EQ(at(vertical, vertical.w / 2, 1), skinfix::SecondSkinSpec().frameColor);
    ::WritePrivateProfileStringA("GloBal", "bHorizon", "横排显示", (dir + "skin.ini").c_str());
    snapshot(horizontal);
    // candidates one under the other: a narrower window than side by side
    EXPECT_LT(vertical.w, horizontal.w);
}

}  // namespace
