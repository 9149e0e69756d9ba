// A typed session through a private copy of the real Trivasel.dll: every
// session loads its own copy, so the engine starts fresh (its lists, hotkeys,
// quote flags and the modifier-chord flag), with "tab1.txt", "tab2.txt" and an
// optional "HOTKEY" section in a per-process scratch folder.
#pragma once
#include <windows.h>
#include <memory>
#include <sstream>
#include <string>
#include <vector>
#include "refcore/RefCore.h"
#include "refcore/RefFiles.h"
#include "refcore/RefInstall.h"

namespace keysession {

inline std::string TempFolder()
{
    char tmp[MAX_PATH] = {};
    GetTempPathA(sizeof(tmp), tmp);
    return tmp;
}

inline std::string Unique(const char* stem)
{
    static int counter = 0;
    return std::string(stem) + std::to_string(GetCurrentProcessId()) + "_" + std::to_string(++counter);
}

// A private copy of the library, deleted after it is freed.
class PluginCopy {
public:
    PluginCopy()
    {
        const std::string built = ProgramFolder() + "..\\..\\bin\\Trivasel.dll";
        path_ = TempFolder() + Unique("trvk") + ".dll";
        CopyFileA(built.c_str(), path_.c_str(), FALSE);
        plugin_ = std::make_unique<RefPlugin>(path_.c_str());
    }
    ~PluginCopy()
    {
        plugin_.reset();
        DeleteFileA(path_.c_str());
    }
    RefPlugin& plugin() { return *plugin_; }

private:
    std::string path_;
    std::unique_ptr<RefPlugin> plugin_;
};

class KeySession {
public:
    // hotkeys: lines "id=text" of the "HOTKEY" section (empty: no INI file, the built-in defaults).
    explicit KeySession(RefCoreSetup setup = RefCoreSetup(), const std::string& hotkeys = std::string())
        : core(WithIni(setup, hotkeys)), kb(copy_.plugin())
    {
        core.Init(copy_.plugin());
        core.ClearLog();
        core.ClearResults();
    }
    ~KeySession() { kb.ReleaseAll(); kb.Apply(); }

    bool Loaded() { return copy_.plugin().Loaded(); }
    RefPlugin& plugin() { return copy_.plugin(); }

    // Tokens separated by blanks: a key name of RefKeyboard::KeyByName
    // ("Space", "Enter", "Shift", "RShift", ...), a chord of names joined by
    // '+' ("Ctrl+Shift+K", "RShift+Enter"), "F1".."F12", or "t:" followed by
    // characters to type (Shift added where the character needs it).
    void Keys(const std::string& script)
    {
        std::istringstream in(script);
        std::string token;
        while (in >> token) {
            if (token.rfind("t:", 0) == 0) {
                kb.Type(token.substr(2));
                continue;
            }
            std::vector<std::string> parts;
            size_t start = 0;
            for (size_t plus; (plus = token.find('+', start)) != std::string::npos && plus + 1 < token.size();
                 start = plus + 1)
                parts.push_back(token.substr(start, plus - start));
            parts.push_back(token.substr(start));
            std::vector<std::pair<UINT, bool>> keys;
            for (const std::string& p : parts) keys.push_back(Key(p));
            for (size_t i = 0; i + 1 < keys.size(); ++i) kb.Press(keys[i].first, keys[i].second);
            last = kb.Tap(keys.back().first, keys.back().second);
            for (size_t i = keys.size() - 1; i-- > 0;) kb.Release(keys[i].first, keys[i].second);
        }
    }

    static std::pair<UINT, bool> Key(const std::string& name)
    {
        if (name.size() >= 2 && name[0] == 'F' && isdigit(static_cast<unsigned char>(name[1])))
            return {static_cast<UINT>(VK_F1 + std::stoi(name.substr(1)) - 1), false};
        UINT vk = 0;
        bool right = false;
        if (name.size() == 1 && name[0] >= 'A' && name[0] <= 'Z') return {static_cast<UINT>(name[0]), false};
        if (!RefKeyboard::KeyByName(name, vk, right)) ADD_FAILURE() << "no key named " << name;
        return {vk, right};
    }

    std::vector<std::string> Commits() const { return core.commits; }
    size_t Queries() const { return core.Calls(CoreSlot::QueryList).size(); }

    std::string folder() const { return folder_.Folder(); }

private:
    // Runs before the core is built: folder_ already exists. Left and right
    // modifiers are named apart so that "Right Shift + Enter" can match.
    RefCoreSetup WithIni(RefCoreSetup setup, const std::string& hotkeys)
    {
        folder_.WriteSplitKeyFiles();
        setup.iniPath = folder_.IniPath();
        if (!hotkeys.empty()) folder_.WriteFile("list.ini", "[HOTKEY]\r\n" + hotkeys);
        return setup;
    }

    RefInstallDir folder_{"keys", false};
    PluginCopy copy_;

public:
    RefCore core;
    RefKeyboard kb;
    uint32_t last = 0;
};

}  // namespace keysession

namespace keysession {

// Letters only, unique per run and call: web addresses typed through the
// engine must not hold digits (they would select candidates).
inline std::string Mark()
{
    static int counter = 0;
    static const uint64_t start = [] {
        FILETIME ft;
        GetSystemTimeAsFileTime(&ft);
        return (static_cast<uint64_t>(ft.dwHighDateTime) << 32 | ft.dwLowDateTime) / 10;  // microseconds
    }();
    // Process ids come back between runs; the start time does not.
    std::string s = "mk";
    for (unsigned v = GetCurrentProcessId(); v; v /= 26) s += static_cast<char>('a' + v % 26);
    s += 'y';
    for (uint64_t v = start % 100000000000ull; v; v /= 26) s += static_cast<char>('a' + v % 26);
    s += 'z';
    for (unsigned v = static_cast<unsigned>(++counter); v; v /= 26) s += static_cast<char>('a' + v % 26);
    return s;
}

// Lines of the prefix's browser recorder log that contain text, waiting up to
// timeoutMs for at least one (the recorder runs as a process of its own).
inline std::vector<std::string> OpenedLines(const std::string& text, DWORD timeoutMs = 10000)
{
    std::vector<std::string> found;
    const DWORD start = GetTickCount();
    for (;;) {
        found.clear();
        for (const std::string& line : ::OpenedLines())
            if (line.find(text) != std::string::npos) found.push_back(line);
        if (!found.empty() || GetTickCount() - start > timeoutMs) return found;
        Sleep(50);
    }
}

}  // namespace keysession
