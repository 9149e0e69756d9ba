// kestrune_host.exe FOLDER PNG [START_PAGE] [--pick SKIN] [--save] [--dump]: opens the settings window through
// the real Kestrune.dll beside it on the installation folder FOLDER (a sample
// "dat.txt" is written there when it has none),
// saves a picture of the whole frame to PNG, closes the window and prints
// what happened, in UTF-8. Before closing: --pick selects the skin of that
// (GBK) name in the chooser, --save saves the shown page, --dump prints the
// grid's rows as "row: name = value".
#include "hostkit/HostKit.h"
#include "winpic/WindowPicture.h"
#include <cstdio>
#include <cstdlib>
#include <commctrl.h>

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::printf("usage: kestrune_host FOLDER PNG [START_PAGE]\n");
        return 2;
    }
    std::string folder = argv[1];
    if (!folder.empty() && folder.back() != '\\') folder += '\\';
    const std::string png = argv[2];
    const int startPage = argc > 3 ? std::atoi(argv[3]) : -1;
    std::string pick;
    bool save = false, dump = false;
    for (int i = 4; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--pick" && i + 1 < argc) pick = argv[++i];
        else if (a == "--save") save = true;
        else if (a == "--dump") dump = true;
    }
    InstallFolder install(folder, false);
    if (!install.Exists("dat.txt")) {
        install.Write("dat.txt", SampleDatText());
        std::printf("sample dat.txt written to %s\n", GbkToUtf8(folder).c_str());
    }
    if (!install.Exists("skin\\attrib_tree.bmp")) {
        install.WriteSamplePictures();
        std::printf("sample page icons and skin \"default\" written\n");
    }

    KestruneLib lib;
    if (!lib.Load(KestruneDllPath())) {
        std::printf("Kestrune.dll did not load\n");
        return 1;
    }
    BoxHook boxes;
    RunDriver driver(60000);
    bool saved = false;
    driver.Step("window shown", [&] {
        HWND f = FindFrame();
        if (!f || !::IsWindowVisible(f)) return false;
        std::printf("settings window: \"%s\"\n", GbkToUtf8(WindowText(f)).c_str());
        WindowPicture pic;
        saved = CaptureWindow(f, pic) && WritePng(png, pic);
        if (saved) std::printf("picture of the settings window (%dx%d) saved to %s\n", pic.w, pic.h, png.c_str());
        else std::printf("the picture could not be saved to %s\n", png.c_str());
        HWND outer = ChildByIds(f, {0xE900});
        HWND chooser = ChildByIds(outer, {0xE901, 0xE900});
        HWND grid = ChildByIds(outer, {0xE901, 0xE910});
        if (!pick.empty()) {
            bool found = false;
            for (int i = 0; i < ListView_GetItemCount(chooser); ++i) {
                char name[300] = {};
                ListView_GetItemText(chooser, i, 0, name, sizeof name);
                if (pick != name) continue;
                LVITEMA it{};
                it.stateMask = it.state = LVIS_SELECTED | LVIS_FOCUSED;
                ::SendMessageA(chooser, LVM_SETITEMSTATE, i, reinterpret_cast<LPARAM>(&it));
                found = true;
            }
            std::printf("skin \"%s\" %s\n", GbkToUtf8(pick).c_str(), found ? "picked" : "NOT FOUND");
        }
        if (save) {
            ::SendMessageA(f, WM_COMMAND, 32776, 0);
            std::printf("page saved\n");
        }
        for (int r = 0; dump && r < ListView_GetItemCount(grid); ++r) {
            char name[512] = {}, value[2048] = {};
            ListView_GetItemText(grid, r, 0, name, sizeof name);
            ListView_GetItemText(grid, r, 1, value, sizeof value);
            std::printf("row: %s = %s\n", GbkToUtf8(name).c_str(), GbkToUtf8(value).c_str());
        }
        ::PostMessageA(f, WM_CLOSE, 0, 0);
        return true;
    });
    bool stackKept = false;
    const int result = driver.Run([&] { return CallDoModul(lib.doModul, 0, folder.c_str(), startPage,
                                                            &RecordingCallback, &stackKept); });
    for (const BoxRecord& b : boxes.boxes)
        if (b.activated)
            std::printf("message box \"%s\": %s\n", GbkToUtf8(b.caption).c_str(), GbkToUtf8(b.text).c_str());
    for (const std::string& f : driver.failures) std::printf("failed: %s\n", f.c_str());
    std::printf("KestruneDoModul returned %d (%s); host callbacks: %zu; list.ini [STATUS] iItemLast=%s\n", result,
                stackKept ? "arguments removed by the callee" : "STACK NOT RESTORED", Callbacks().calls.size(),
                install.Ini("list.ini", "STATUS", "iItemLast").c_str());
    return result == 0 && stackKept && saved && driver.failures.empty() ? 0 : 1;
}
