// The settings side of the hotkeys: the key-name files "tab1.txt" and
// "tab2.txt", naming the keys held down, and the combinations bound to each
// hotkey id of the "HOTKEY" section.
#pragma once
#include <windows.h>

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// A line of "tab1.txt": a virtual-key code and the key's name.
struct KeyNameEntry {
    int vKey = 0;
    std::string name;
};
// A line of "tab2.txt": an inclusive range of virtual-key codes.
struct KeyRange {
    int first = 0;
    int last = 0;
};

// Key files larger than this count as missing.
constexpr size_t kMaxKeyFileBytes = 16u * 1024 * 1024;

// "tab1.txt" text, line by line (LF, CR LF or CR): the code up to the first
// TAB, the rest of the line the name. Lines without a TAB, without a name
// (nothing but blanks and TABs), with a code that is not a decimal number, or
// with a name over 259 bytes are skipped whole. Codes saturate to the int range.
void ParseKeyNameLines(std::string_view text, std::vector<KeyNameEntry>& out);
// "tab2.txt" text, line by line: first code, last code and one comment word,
// separated by blanks or TABs. Lines without exactly these three words, with
// codes that are not numbers, or with either code 0 are skipped whole.
void ParseKeyRangeLines(std::string_view text, std::vector<KeyRange>& out);
// Reads the whole file (binary, up to kMaxKeyFileBytes); false when it cannot.
bool ReadKeyFile(const std::string& path, std::string& text);
// Both tables from installDir (ending in a backslash), appended. False when
// "tab1.txt" cannot be read ("tab2.txt" is then not read) or "tab2.txt" cannot.
bool LoadKeyTables(const std::string& installDir, std::vector<KeyNameEntry>& names, std::vector<KeyRange>& ranges);

// The codes the range scan checks: every range clamped to 0..255, each code
// once, in the order first met. At most 256 codes.
std::vector<int> RangeScanCodes(const std::vector<KeyRange>& ranges);

// The system's name of an ordinary key: the key-name text of its scan code.
std::string SystemKeyName(int vKey);
using KeyNamer = std::function<std::string(int vKey)>;

// The keys held in keyState (256 bytes, high bit = down): first the "tab1.txt"
// entries in file order, at most three; then the first held code of scanCodes,
// named by namer; a second held range key ends the scan.
void NameHeldKeys(const BYTE* keyState, const std::vector<KeyNameEntry>& names, const std::vector<int>& scanCodes,
                  const KeyNamer& namer, std::vector<int>& heldKeys, std::vector<std::string>& heldNames);
// True when no code of scanCodes is down; modifiers are not looked at.
bool AllRangeKeysReleased(const BYTE* keyState, const std::vector<int>& scanCodes);
// The captured text: held names joined with " + ".
std::string KeyComboFromNames(const std::vector<std::string>& heldNames);

// The combinations bound to each hotkey id the page model names.
class HotKeyBindings {
public:
    std::vector<std::string> vecIds;                 // each distinct id once, in "dat.txt" order
    std::vector<std::vector<std::string>> vecLists;  // parallel to vecIds

    // Drops repeated ids (the page model lists an id once per row), keeping
    // the first; lists follow their ids.
    void KeepDistinctIds();
    // Position of id in vecIds, or -1.
    int IndexOf(std::string_view id) const;

    // Every id's list from section "HOTKEY" of iniPath: a value over 259 bytes
    // keeps its whole alternatives within them; split at TAB, empty pieces
    // kept except a last one. True when ids and lists have the same count.
    bool ReadHotkeySection(const std::string& iniPath);
    // id = list joined with TAB for every id, an empty list as an empty value. 1.
    int WriteHotkeySection(const std::string& section, const std::string& iniPath) const;

    // The value cell of a hotkey row: the id's list joined with ",", or " "
    // for an id that is not among the ids.
    std::string CellText(std::string_view id) const;

    // The first list (in id order) that holds text exactly, and where.
    static bool FindHotkeyOwner(const std::vector<std::vector<std::string>>& lists, std::string_view text,
                                size_t& owner, size_t& position);

    // Binds text to id. Refused (false, nothing changed) for an empty or " "
    // text, an unknown id, or a text id already holds. A text bound to another
    // id is moved only when confirmMove answers true; movedFrom then names
    // that id. cellText: id's list joined with ",".
    bool AssignHotkey(std::string_view id, std::string_view text, std::string& cellText,
                      const std::function<bool()>& confirmMove, std::string* movedFrom = nullptr);

    // mode 1: drop id's last combination, cellText = the list joined with ",";
    // mode 2: empty the list, cellText = " ". Nothing for an unknown id.
    void RemoveHotkey(std::string_view id, int mode, std::string& cellText);
};
