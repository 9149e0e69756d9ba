// kestrune_host.exe FOLDER PNG [START_PAGE] [--pick SKIN] [--save] [--dump] [STEP ...]:
// opens the settings window through the real Kestrune.dll beside it on the
// installation folder FOLDER (a sample "dat.txt" is written there when it has
// none), runs the steps, saves a picture of the whole frame to PNG, closes the
// window and prints what happened, in UTF-8. Before closing: --pick selects
// the skin of that (GBK) name in the chooser, --save saves the shown page,
// --dump prints the grid's rows as "row: name = value". Steps:
//   answer:ok|cancel|yes|no   the answer to the next message box
//   capture:ROW:VK,VK,...     double-clicks grid row ROW (its capture box opens),
//                             holds the keys (virtual-key codes, in order), lets
//                             them go in reverse order and waits for the commit
//   save                      saves the page (Ctrl+S's command)
#include "hostkit/HostKit.h"
#include "winpic/WindowPicture.h"
#include <cstdio>
#include <cstdlib>
#include <commctrl.h>
#include <cstring>
#include <sstream>

namespace {

constexpr int kCaptureBoxId = 20000;
constexpr int kSavePageCommand = 32776;

// Looked up again at each use, because the steps are added before the call that opens the window.
HWND Grid(HWND frame) { return ChildByIds(frame, {0xE900, 0xE901, 0xE910}); }

// One scripted step as driver steps; false for a step it does not know.
bool AddScriptStep(RunDriver& driver, BoxHook& boxes, const std::string& step)
{
    if (step.rfind("answer:", 0) == 0) {
        const std::string a = step.substr(7);
        // Zero marks an unknown word, so a misspelt answer is refused when the script is read.
        const int id = a == "ok" ? IDOK : a == "cancel" ? IDCANCEL : a == "yes" ? IDYES : a == "no" ? IDNO : 0;
        if (!id) return false;
        // The answer is queued when the step runs, not when it is added, so it keeps its place
        // among the other steps. The hook is captured by reference and must outlive the run.
        driver.Step(step, [&boxes, id] {
            boxes.answers.push_back(id);
            return true;
        });
        return true;
    }
    if (step == "save") {
        driver.Step(step, [] {
            ::SendMessageA(FindFrame(), WM_COMMAND, kSavePageCommand, 0);
            return true;
        });
        return true;
    }
    if (step.rfind("capture:", 0) == 0) {
        // For "capture:2:17,75" this reads row 2, the colon, then the keys 17 and 75; a negative
        // row or an empty key list is refused.
        std::istringstream in(step.substr(8));
        int row = -1;
        char colon = 0;
        std::vector<int> keys;
        if (!(in >> row >> colon) || colon != ':') return false;
        for (int vk; in >> vk;) {
            // Keeps the code within the 256-entry key state tables that the later steps index with
            // it.
            keys.push_back(vk & 0xFF);
            if (in.peek() == ',') in.get();
        }
        if (row < 0 || keys.empty()) return false;
        // Opens the capture box as a user would: it marks the row, then double-clicks the middle
        // of its value cell. It succeeds only once the box is visible, as the next steps post
        // their keys to that box.
        driver.Step(step + " (open)", [row] {
            HWND grid = Grid(FindFrame());
            RECT rc{};
            // LVM_GETSUBITEMRECT reads its input from the rectangle it fills: top holds the
            // column, here 1 for the value, and left the kind of rectangle wanted. Both are
            // overwritten by the result.
            rc.top = 1;
            rc.left = LVIR_BOUNDS;
            if (!grid || !::SendMessageA(grid, LVM_GETSUBITEMRECT, row, reinterpret_cast<LPARAM>(&rc))) return false;
            ::SendMessageA(grid, LVM_SETSELECTIONMARK, 0, row);
            ::SendMessageA(grid, WM_LBUTTONDBLCLK, MK_LBUTTON,
                           MAKELPARAM((rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2));
            return ::IsWindowVisible(::GetDlgItem(grid, kCaptureBoxId)) != FALSE;
        });
        // The state table grows key by key, so each key-down is posted with the earlier keys still
        // held: for 17,75 the second state has both entries at 0x80.
        driver.Step(step + " (keys)", [keys] {
            HWND box = ::GetDlgItem(Grid(FindFrame()), kCaptureBoxId);
            BYTE state[256] = {};
            for (int vk : keys) {
                state[vk] = 0x80;
                ::SetKeyboardState(state);
                ::PostMessageA(box, WM_KEYDOWN, vk, 1);
            }
            return true;
        });
        // Starts from the table with all keys down and clears them from the last to the first. For
        // 17,75 key 75 goes up while 17 is still held, then 17 follows.
        driver.Step(step + " (release)", [keys] {
            HWND box = ::GetDlgItem(Grid(FindFrame()), kCaptureBoxId);
            BYTE state[256] = {};
            for (int vk : keys) state[vk] = 0x80;
            for (auto it = keys.rbegin(); it != keys.rend(); ++it) {
                state[*it] = 0;
                ::SetKeyboardState(state);
                ::PostMessageA(box, WM_KEYUP, *it, 0xC0000001);
            }
            return true;
        });
        // The box going away is taken as the sign of the commit; IsWindowVisible is also false for
        // a box that no longer exists.
        driver.Step(step + " (committed)", [] {
            return !::IsWindowVisible(::GetDlgItem(Grid(FindFrame()), kCaptureBoxId));
        }, 4000);
        return true;
    }
    return false;
}

}  // namespace

// Queues the whole run first and then makes the library call through the driver: wait for the
// window, the script steps in their given order, and last the picture step, which also picks,
// saves, dumps and closes. Returns 2 for bad arguments, 1 for a failed load or run, and 0 for
// success.
int main(int argc, char** argv)
{
    if (argc < 3) {
        std::printf("usage: kestrune_host FOLDER PNG [START_PAGE] [--pick SKIN] [--save] [--dump] "
                    "[answer:ok|cancel|yes|no | capture:ROW:VK,... | save ...]\n");
        return 2;
    }
    std::string folder = argv[1];
    // InstallFolder and the list.ini path below join file names directly to this string.
    if (!folder.empty() && folder.back() != '\\') folder += '\\';
    const std::string png = argv[2];
    const int startPage = argc > 3 ? std::atoi(argv[3]) : -1;
    std::string pick;
    bool save = false, dump = false;
    std::vector<std::string> steps;
    for (int i = 4; i < argc; ++i) {
        const std::string a = argv[i];
        // A final "--pick" without a name falls through to the steps and is then refused there as
        // unknown.
        if (a == "--pick" && i + 1 < argc) pick = argv[++i];
        else if (a == "--save") save = true;
        else if (a == "--dump") dump = true;
        else steps.push_back(a);
    }
    // Not owned, so the caller's folder stays on disk after the run.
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
        for (const BoxRecord& b : boxes.boxes)
            if (::IsWindowVisible(b.hwnd)) return false;  // loading is over once its boxes are answered
        return true;
    });
    for (const std::string& step : steps) {
        // Steps are checked before the call, so an unknown one ends the program without opening
        // the window.
        if (!AddScriptStep(driver, boxes, step)) {
            std::printf("unknown step: %s\n", step.c_str());
            return 2;
        }
    }
    // The picture is taken before the pick and the save, so it shows the frame as the script steps
    // left it.
    driver.Step("picture", [&] {
        HWND f = FindFrame();
        if (!f) return false;
        std::printf("settings window: \"%s\"\n", GbkToUtf8(WindowText(f)).c_str());
        WindowPicture pic;
        saved = CaptureWindow(f, pic) && WritePng(png, pic);
        if (saved) std::printf("picture of the settings window (%dx%d) saved to %s\n", pic.w, pic.h, png.c_str());
        else std::printf("the picture could not be saved to %s\n", png.c_str());
        HWND outer = ChildByIds(f, {0xE900});
        HWND chooser = ChildByIds(outer, {0xE901, 0xE900});
        HWND grid = ChildByIds(outer, {0xE901, 0xE910});
        // The order matters: the skin is picked, then the page saved, then the grid dumped, so the
        // dump shows the grid after both.
        if (!pick.empty()) {
            bool found = false;
            for (int i = 0; i < ListView_GetItemCount(chooser); ++i) {
                char name[300] = {};
                ListView_GetItemText(chooser, i, 0, name, sizeof name);
                // Both names are compared as GBK bytes; conversion to UTF-8 is for printing only.
                // The loop does not stop at a match, so further items of the same name are set
                // too.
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
        // The close above is posted, not sent, so this step does not wait for the frame to handle
        // it.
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
    if (!steps.empty()) {
        std::printf("list.ini [HOTKEY]:");
        // With a null key name the call returns all key names of the section, each ended by a zero
        // and the list by one more. The loop below therefore advances by length plus one, 7 bytes
        // for "200000", and stops at the empty name.
        char keys[8192] = {};
        ::GetPrivateProfileStringA("HOTKEY", nullptr, "", keys, sizeof keys, (folder + "list.ini").c_str());
        for (const char* k = keys; *k; k += std::strlen(k) + 1)
            std::printf(" %s=\"%s\"", k, GbkToUtf8(install.Ini("list.ini", "HOTKEY", k, "")).c_str());
        std::printf("\n");
    }
    // A skin that was not found is only printed; it does not change the exit code.
    return result == 0 && stackKept && saved && driver.failures.empty() ? 0 : 1;
}
