/*
 * Plays a list of text steps against the library's settings window and prints what it finds.
 * RunHostScript expands step files, prepares the folder and the library, and parses the steps
 * before the call starts; the resulting actions run while the call blocks. The first action waits
 * for the window and stores the pane handles in m_p, which the later ones rely on. Answers for
 * message boxes are collected separately and reach the hook when an action calls HandAnswers. The
 * exit code combines the return value, the stack check and the failure counts.
 */
#include "hostkit/HostScript.h"
#include "hostkit/HostKit.h"
#include "winpic/WindowPicture.h"
#include "ui/afxres.h"
#include <commctrl.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

constexpr int kSavePageCommand = 32776;
constexpr int kHotkeyBoxId = 20000;


// Steps of the command line, with "@FILE" replaced by the lines of the file.
bool ExpandSteps(const std::vector<std::string>& in, std::vector<std::string>& out)
{
    for (const std::string& a : in) {
        // Steps given directly go through unchanged. File lines are converted from UTF-8 to GBK
        // and are not expanded again, so an @ inside a file starts no second file.
        if (a.empty() || a[0] != '@') {
            out.push_back(a);
            continue;
        }
        FILE* f = std::fopen(a.c_str() + 1, "rb");
        if (!f) {
            std::printf("failed: the step file %s cannot be read\n", GbkToUtf8(a.substr(1)).c_str());
            return false;
        }
        std::string text;
        char buf[4096];
        size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) text.append(buf, n);
        std::fclose(f);
        size_t start = 0;
        while (start < text.size()) {
            size_t end = text.find('\n', start);
            if (end == std::string::npos) end = text.size();
            std::string line = text.substr(start, end - start);
            start = end + 1;
            while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t')) line.pop_back();
            size_t lead = line.find_first_not_of(" \t");
            if (lead == std::string::npos || line[lead] == '#') continue;
            out.push_back(Utf8ToGbk(line.substr(lead)));
        }
    }
    return true;
}

// The tree's items in the order of the page lines: depth first.
std::vector<HTREEITEM> TreeItemsDepthFirst(HWND tree)
{
    std::vector<HTREEITEM> out, todo;
    auto pushSiblings = [&](HTREEITEM first) {
        std::vector<HTREEITEM> level;
        for (HTREEITEM it = first; it; it = TreeView_GetNextSibling(tree, it)) level.push_back(it);
        // Siblings go in reversed, so the first is popped first. For roots A, B with a1, a2 under
        // A, the stack runs B A, then B a2 a1, and the output is A, a1, a2, B.
        todo.insert(todo.end(), level.rbegin(), level.rend());
    };
    pushSiblings(TreeView_GetRoot(tree));
    while (!todo.empty()) {
        HTREEITEM it = todo.back();
        todo.pop_back();
        out.push_back(it);
        pushSiblings(TreeView_GetChild(tree, it));
    }
    return out;
}

using ScriptKey = HostScript::Key;

bool KeyByName(const std::string& name, ScriptKey& key)
{
    // vk tells left from right for the keyboard state, generic is the code that key messages carry
    // for a modifier (0 for other keys), and extended feeds bit 24 of lParam.
    static const struct {
        const char* name;
        UINT vk, generic;
        bool extended;
    } kKeys[] = {
        {"Ctrl", VK_LCONTROL, VK_CONTROL, false}, {"RCtrl", VK_RCONTROL, VK_CONTROL, true},
        {"Shift", VK_LSHIFT, VK_SHIFT, false},    {"RShift", VK_RSHIFT, VK_SHIFT, false},
        {"Alt", VK_LMENU, VK_MENU, false},        {"Space", VK_SPACE, 0, false},
        {"Enter", VK_RETURN, 0, false},           {"Tab", VK_TAB, 0, false},
        {"Esc", VK_ESCAPE, 0, false},             {"Home", VK_HOME, 0, true},
        {"End", VK_END, 0, true},                 {"-", VK_OEM_MINUS, 0, false},
        {"=", VK_OEM_PLUS, 0, false},
    };
    for (const auto& k : kKeys)
        if (name == k.name) {
            key = {k.vk, k.generic, k.extended};
            return true;
        }
    if (name.size() == 1 && ((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= '0' && name[0] <= '9'))) {
        key = {static_cast<UINT>(name[0]), 0, false};
        return true;
    }
    if (name.size() >= 2 && name[0] == 'F') {
        const int n = std::atoi(name.c_str() + 1);
        if (n >= 1 && n <= 12) {
            key = {static_cast<UINT>(VK_F1 + n - 1), 0, false};
            return true;
        }
    }
    return false;
}

// A virtual-key code as given: the side of a modifier held with its generic code.
bool KeyByCode(int vk, ScriptKey& key)
{
    if (vk <= 0 || vk > 254) return false;
    UINT generic = 0;
    if (vk == VK_LSHIFT || vk == VK_RSHIFT) generic = VK_SHIFT;
    if (vk == VK_LCONTROL || vk == VK_RCONTROL) generic = VK_CONTROL;
    if (vk == VK_LMENU || vk == VK_RMENU) generic = VK_MENU;
    key = {static_cast<UINT>(vk), generic, vk == VK_RCONTROL || vk == VK_RMENU};
    return true;
}

LPARAM KeyParam(const ScriptKey& k, bool up)
{
    // Repeat count 1 sits in the low word and the scan code in bits 16 to 23. Left Ctrl, scan code
    // 0x1D, gives 0x001D0001 on press and 0xC01D0001 on release, where bits 30 and 31 mark a key
    // that was down and goes up.
    LPARAM lp = 1 | (static_cast<LPARAM>(::MapVirtualKeyA(k.vk, 0) & 0xFF) << 16);
    if (k.extended) lp |= 1 << 24;
    if (up) lp |= static_cast<LPARAM>(3u << 30);
    return lp;
}

void SetKeys(const std::vector<ScriptKey>& held)
{
    // Posted key messages do not change the thread's key state, so it is set here. The whole table
    // is replaced: a key absent from held counts as released, and toggles go off too.
    BYTE state[256] = {};
    for (const ScriptKey& k : held) {
        state[k.vk] = 0x80;
        if (k.generic) state[k.generic] = 0x80;
    }
    ::SetKeyboardState(state);
}

int ButtonByName(const std::string& name)
{
    if (name == "ok") return IDOK;
    if (name == "cancel") return IDCANCEL;
    if (name == "yes") return IDYES;
    if (name == "no") return IDNO;
    return -1;
}


}  // namespace

bool HostScript::Panes::Find()
{
    frame = FindFrame();
    if (!frame || !::IsWindowVisible(frame)) return false;
    for (const BoxRecord& b : BoxHook::Current() ? BoxHook::Current()->boxes : std::vector<BoxRecord>())
        if (::IsWindowVisible(b.hwnd)) return false;  // loading is over once its boxes are answered
    // Two nested splitters: the outer has the tree in column 0 (0xE900) and the inner splitter in
    // column 1 (0xE901); the inner has the chooser in row 0 (0xE900) and the grid in row 1
    // (0xE910). A missing level passes null down and the result is false.
    HWND outer = ChildByIds(frame, {AFX_IDW_PANE_FIRST});
    HWND right = ChildByIds(outer, {AFX_IDW_PANE_FIRST + 1});
    tree = ChildByIds(outer, {AFX_IDW_PANE_FIRST});
    chooser = ChildByIds(right, {AFX_IDW_PANE_FIRST});
    grid = ChildByIds(right, {AFX_IDW_PANE_FIRST + 0x10});
    return tree && chooser && grid;
}

HostScript::HostScript(BoxHook& hook, RunDriver& driver) : m_hook(hook), m_driver(driver)
{
    // Has to stay the first step, as the handles it fills are used by the others without a check.
    Then("window shown", [this] { return m_p.Find(); });
}

void HostScript::HandAnswers()
{
    // The hook takes answers from the front, so appending keeps script order; clearing the list
    // keeps a later step from handing them over twice.
    m_hook.answers.insert(m_hook.answers.end(), m_pendingAnswers.begin(), m_pendingAnswers.end());
    m_pendingAnswers.clear();
}

void HostScript::Fail(const std::string& step, const std::string& why)
{
    std::printf("failed: %s: %s\n", step.c_str(), why.c_str());
    ++failures;
}

bool HostScript::Add(const std::string& step)
{
    // Only the first colon splits, so "capture:2:162,75" gives the name capture and the argument
    // 2:162,75, which the hotkey branch divides further.
    const size_t colon = step.find(':');
    const std::string name = step.substr(0, colon);
    const std::string arg = colon == std::string::npos ? std::string() : step.substr(colon + 1);
    const std::string shown = GbkToUtf8(step);
    if (name == "start") {
        // Taken at once, not during the run: the page is an argument of the call, so the step's
        // position in the script has no effect.
        startPage = std::atoi(arg.c_str());
    } else if (name == "answer") {
        const int b = ButtonByName(arg);
        if (b < 0) return false;
        m_pendingAnswers.push_back(b);
    } else if (name == "page") {
        const int page = std::atoi(arg.c_str());
        Then(shown, [this, page, shown] {
            // Handed over before the selection because SendMessage returns only after it is
            // handled, including a box that it opens and the hook must answer.
            HandAnswers();
            const std::vector<HTREEITEM> items = TreeItemsDepthFirst(m_p.tree);
            if (page < 0 || page >= static_cast<int>(items.size())) {
                Fail(shown, "the tree has " + std::to_string(items.size()) + " items");
                return true;
            }
            ::SendMessageA(m_p.tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(items[page]));
            std::printf("%s: %d rows\n", shown.c_str(), GridRows(m_p.grid));
            return true;
        });
    } else if (name == "skin") {
        Then(shown, [this, arg, shown] {
            HandAnswers();
            const int n = ListView_GetItemCount(m_p.chooser);
            for (int i = 0; i < n; ++i) {
                char buf[300] = {};
                ListView_GetItemText(m_p.chooser, i, 0, buf, sizeof buf);
                if (arg != buf) continue;
                LVITEMA it{};
                it.stateMask = it.state = LVIS_SELECTED | LVIS_FOCUSED;
                ::SendMessageA(m_p.chooser, LVM_SETITEMSTATE, i, reinterpret_cast<LPARAM>(&it));
                std::printf("skin \"%s\" picked: item %d, row 0 shows \"%s\"\n", GbkToUtf8(arg).c_str(), i,
                            GbkToUtf8(GridText(m_p.grid, 0, 1)).c_str());
                return true;
            }
            Fail(shown, "the chooser has no such skin (" + std::to_string(n) + " items)");
            return true;
        });
    } else if (name == "hotkey" || name == "capture") {
        // "hotkey:ROW=Ctrl+Shift+K" (key names) or "capture:ROW:VK,VK,..." (virtual-key codes)
        const bool names = name == "hotkey";
        const size_t sep = arg.find(names ? '=' : ':');
        if (sep == std::string::npos) return false;
        const int row = std::atoi(arg.substr(0, sep).c_str());
        const std::string rest = arg.substr(sep + 1);
        std::vector<ScriptKey> keys;
        // For "Ctrl+-" the search from 1 finds the plus at 4; the next piece starts at 5, and
        // searching from 6 finds none, so "-" is taken as a key name.
        for (size_t start = 0; start < rest.size();) {
            // names: "+" separates, but a name may be "-" or "="; codes: "," separates
            size_t end = rest.find(names ? '+' : ',', names ? start + 1 : start);
            if (end == std::string::npos) end = rest.size();
            Key k;
            const std::string piece = rest.substr(start, end - start);
            if (names ? !KeyByName(piece, k) : !KeyByCode(std::atoi(piece.c_str()), k)) return false;
            keys.push_back(k);
            start = end + 1;
        }
        if (row < 0 || keys.empty()) return false;
        AddHotkey(shown, row, keys);
    } else if (name == "save") {
        Then(shown, [this, shown] {
            HandAnswers();
            ::SendMessageA(m_p.frame, WM_COMMAND, kSavePageCommand, 0);
            std::printf("%s: done\n", shown.c_str());
            return true;
        });
    } else if (name == "grid" || name == "dump") {
        const bool tabs = name == "grid";
        Then(shown, [this, tabs] {
            const int n = GridRows(m_p.grid);
            for (int r = 0; r < n; ++r) {
                const std::string key = GbkToUtf8(GridText(m_p.grid, r, 0)), value = GbkToUtf8(GridText(m_p.grid, r, 1));
                if (tabs) std::printf("grid %d\t%s\t%s\n", r, key.c_str(), value.c_str());
                else std::printf("row: %s = %s\n", key.c_str(), value.c_str());
            }
            return true;
        });
    } else if (name == "png") {
        Then(shown, [this, arg, shown] {
            WindowPicture pic;
            if (CaptureWindow(m_p.frame, pic) && WritePng(arg, pic))
                std::printf("%s: picture of the settings window (%dx%d) saved\n", shown.c_str(), pic.w, pic.h);
            else
                Fail(shown, "the picture could not be saved");
            return true;
        });
    } else if (name == "close") {
        closes = true;
        // WM_CLOSE is posted rather than sent, so this step is finished and counted before the
        // window begins to close and the call can return.
        Then(shown, [this] {
            HandAnswers();
            m_hook.answers.push_back(IDNO);  // when nothing was given for the save question
            ::PostMessageA(m_p.frame, WM_CLOSE, 0, 0);
            return true;
        });
    } else {
        return false;
    }
    return true;
}

// Opens the capture box on the row by a double click on its value cell,
// presses the keys one after the other with the keyboard state set, releases
// them all, and waits until the box has gone (its commit is then done).
void HostScript::AddHotkey(const std::string& shown, int row, const std::vector<Key>& pressed)
{
    // The actions outlive this call, so they share the key list and the box handle through counted
    // pointers; the open step fills in the handle and the rest read it.
    auto keys = std::make_shared<std::vector<Key>>(pressed);
    auto box = std::make_shared<HWND>(nullptr);
    Then(shown + " (open)", [this, row, box, shown] {
        HandAnswers();
        // LVM_GETSUBITEMRECT takes its input in the rectangle: the subitem, here the value column
        // 1, in top and the wanted part in left. The click then goes to the middle of the cell.
        RECT cell{};
        cell.top = 1;
        cell.left = LVIR_BOUNDS;
        ::SendMessageA(m_p.grid, LVM_GETSUBITEMRECT, row, reinterpret_cast<LPARAM>(&cell));
        ::SendMessageA(m_p.grid, LVM_SETSELECTIONMARK, 0, row);
        ::SendMessageA(m_p.grid, WM_LBUTTONDBLCLK, MK_LBUTTON,
                       MAKELPARAM((cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2));
        *box = ::GetDlgItem(m_p.grid, kHotkeyBoxId);
        if (!*box || !::IsWindowVisible(*box)) {
            // With the handle cleared, the remaining steps of this hotkey pass without doing
            // anything, and the failure is reported once.
            Fail(shown, "no capture box opened on row " + std::to_string(row));
            *box = nullptr;
        }
        return true;
    });
    for (size_t i = 0; i < keys->size(); ++i)
        Then(shown + " (press)", [box, keys, i] {
            if (!*box) return true;
            // Each press is a step of its own, so the loop can deliver one key before the state
            // changes for the next. For Ctrl+Shift+K the states are Ctrl, then Ctrl and Shift,
            // then all three.
            SetKeys(std::vector<ScriptKey>(keys->begin(), keys->begin() + i + 1));
            const ScriptKey& k = (*keys)[i];
            ::PostMessageA(*box, k.vk == VK_LMENU ? WM_SYSKEYDOWN : WM_KEYDOWN, k.generic ? k.generic : k.vk,
                           KeyParam(k, false));
            return true;
        });
    Then(shown + " (release)", [box, keys] {
        if (!*box) return true;
        SetKeys({});
        for (auto k = keys->rbegin(); k != keys->rend(); ++k)
            ::PostMessageA(*box, k->vk == VK_LMENU ? WM_SYSKEYUP : WM_KEYUP, k->generic ? k->generic : k->vk,
                           KeyParam(*k, true));
        return true;
    });
    Then(shown + " (committed)", [this, box, row, shown] {
        // Returning false tries again at a later tick, up to the 3000 ms below; a destroyed box
        // counts as gone, because IsWindowVisible is false for it.
        if (*box && ::IsWindowVisible(*box)) return false;
        if (*box)
            std::printf("%s: row %d shows \"%s\"\n", shown.c_str(), row, GbkToUtf8(GridText(m_p.grid, row, 1)).c_str());
        return true;
    }, 3000);
}

bool PrepareHostRun(std::string& folder, KestruneLib& lib)
{
    if (!folder.empty() && folder.back() != '\\') folder += '\\';
    // Not owned, so the caller's folder remains when this object ends; a dat.txt already there is
    // kept.
    InstallFolder install(folder, false);
    if (!install.Exists("dat.txt")) {
        install.Write("dat.txt", SampleDatText());
        std::printf("sample dat.txt written to %s\n", GbkToUtf8(folder).c_str());
    }
    if (!install.Exists("skin\\attrib_tree.bmp")) {
        install.WriteSamplePictures();
        std::printf("sample page icons and skin \"default\" written\n");
    }
    if (lib.Load(KestruneDllPath())) return true;
    std::printf("Kestrune.dll did not load\n");
    return false;
}

int RunHostScript(const std::vector<std::string>& args)
{
    if (args.empty()) {
        std::printf("usage: kestrune_host --script FOLDER STEP...\n");
        return 2;
    }
    std::vector<std::string> steps;
    if (!ExpandSteps(std::vector<std::string>(args.begin() + 1, args.end()), steps)) return 2;
    std::string folder = args[0];
    KestruneLib lib;
    if (!PrepareHostRun(folder, lib)) return 1;
    BoxHook boxes;
    RunDriver driver(60000);
    HostScript script(boxes, driver);
    int failedSteps = 0;
    for (const std::string& s : steps)
        if (!script.Add(s)) {
            std::printf("failed: unknown step \"%s\"\n", GbkToUtf8(s).c_str());
            ++failedSteps;
        }
    // With no step to close it, the window could stay open until the watchdog ended the process.
    if (!script.closes) script.Add("close");
    bool stackKept = false;
    const int result = driver.Run([&] {
        return CallDoModul(lib.doModul, 0, folder.c_str(), script.startPage, &RecordingCallback, &stackKept);
    });
    for (const BoxRecord& b : boxes.boxes)
        if (b.activated)
            std::printf("message box \"%s\": %s\n", GbkToUtf8(b.caption).c_str(), GbkToUtf8(b.text).c_str());
    for (const CallbackCall& c : Callbacks().calls) std::printf("host callback: code %d\n", c.code);
    for (const std::string& f : driver.failures) std::printf("failed: %s\n", f.c_str());
    std::printf("KestruneDoModul returned %d (%s)\n", result,
                stackKept ? "arguments removed by the callee" : "STACK NOT RESTORED");
    // Steps refused while parsing, steps that failed in the run and steps the driver timed out are
    // counted apart, and one of them is enough for exit code 1; code 2 is kept for bad usage or an
    // unreadable step file.
    return result == 0 && stackKept && driver.failures.empty() && failedSteps == 0 && script.failures == 0 ? 0 : 1;
}
