// A typed session through a private copy of the real Trivasel.dll (the host
// stand-in RefHost): every session loads its own copy, so the engine starts
// fresh, with "tab1.txt", "tab2.txt" and an optional "HOTKEY" section in a
// per-process scratch folder.
#pragma once
#include <windows.h>
#include <memory>
#include <sstream>
#include <string>
#include <vector>
#include "refcore/RefCore.h"
#include "refcore/RefFiles.h"
#include "refcore/RefHost.h"

namespace keysession {

class KeySession {
public:
    // hotkeys: lines "id=text" of the "HOTKEY" section (empty: no INI file, the built-in defaults).
    explicit KeySession(RefCoreSetup setup = RefCoreSetup(), const std::string& hotkeys = std::string())
        : host_(Options(std::move(setup), hotkeys)), core(host_.core), kb(host_.kb)
    {
        core.ClearLog();
        core.ClearResults();
    }

    bool Loaded() { return host_.Loaded(); }
    RefPlugin& plugin() { return host_.plugin; }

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

    std::string folder() const { return host_.Folder(); }

private:
    // A private copy of the library, so that the engine starts fresh (its
    // lists, hotkeys, quote flags and the modifier-chord flag). Left and right
    // modifiers are named apart so that "Right Shift + Enter" can match.
    static RefHostOptions Options(RefCoreSetup setup, const std::string& hotkeys)
    {
        RefHostOptions o;
        o.tag = "keys";
        o.core = std::move(setup);
        o.core.iniPath.clear();
        o.privateCopy = true;
        o.keyFiles = RefHostOptions::kSplitKeyFiles;
        o.hotkeys = hotkeys;
        return o;
    }

    RefHost host_;

public:
    RefCore& core;
    RefKeyboard& kb;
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
