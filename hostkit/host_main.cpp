// kestrune_host.exe FOLDER PNG [START_PAGE [STEP ...]]: opens the settings
// window through the real Kestrune.dll beside it on the installation folder
// FOLDER (a sample "dat.txt" is written there when it has none), runs the
// steps (those of HostScript.h: answer:ok|cancel|yes|no, capture:ROW:VK,...,
// hotkey:ROW=KEYS, save, ...; and "--pick SKIN", "--save", "--dump": a skin
// chosen in the chooser, the shown page saved, the grid's rows printed as
// "row: name = value"), saves a picture of the whole frame to PNG, closes the
// window and prints what happened, in UTF-8.
// "kestrune_host --script FOLDER STEP..." runs a script of steps without the
// picture (HostScript.h).
#include "hostkit/HostKit.h"
#include "hostkit/HostScript.h"
#include "winpic/WindowPicture.h"
#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv)
{
    if (argc > 1 && std::strcmp(argv[1], "--script") == 0)
        return RunHostScript(std::vector<std::string>(argv + 2, argv + argc));
    if (argc < 3) {
        std::printf("usage: kestrune_host FOLDER PNG [START_PAGE [STEP ...] [--pick SKIN] [--save] [--dump]]\n"
                    "       kestrune_host --script FOLDER STEP...\n");
        return 2;
    }
    std::string folder = argv[1];
    const std::string png = argv[2];
    const int startPage = argc > 3 ? std::atoi(argv[3]) : -1;
    KestruneLib lib;
    if (!PrepareHostRun(folder, lib)) return 1;
    InstallFolder install(folder, false);
    BoxHook boxes;
    RunDriver driver(60000);
    HostScript script(boxes, driver);
    for (int i = 4; i < argc; ++i) {
        std::string step = argv[i];
        if (step == "--pick" && i + 1 < argc) step = std::string("skin:") + argv[++i];
        else if (step == "--save") step = "save";
        else if (step == "--dump") step = "dump";
        if (!script.Add(step)) {
            std::printf("unknown step: %s\n", argv[i]);
            return 2;
        }
    }
    bool saved = false;
    driver.Step("picture", [&] {
        HWND f = FindFrame();
        if (!f) return false;
        std::printf("settings window: \"%s\"\n", GbkToUtf8(WindowText(f)).c_str());
        WindowPicture pic;
        saved = CaptureWindow(f, pic) && WritePng(png, pic);
        if (saved) std::printf("picture of the settings window (%dx%d) saved to %s\n", pic.w, pic.h, png.c_str());
        else std::printf("the picture could not be saved to %s\n", png.c_str());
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
    if (argc > 4) {
        std::printf("list.ini [HOTKEY]:");
        char keys[8192] = {};
        ::GetPrivateProfileStringA("HOTKEY", nullptr, "", keys, sizeof keys, (folder + "list.ini").c_str());
        for (const char* k = keys; *k; k += std::strlen(k) + 1)
            std::printf(" %s=\"%s\"", k, GbkToUtf8(install.Ini("list.ini", "HOTKEY", k, "")).c_str());
        std::printf("\n");
    }
    return result == 0 && stackKept && saved && driver.failures.empty() && script.failures == 0 ? 0 : 1;
}
