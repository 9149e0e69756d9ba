// Hotkey table: the 45 commands with their key-combination texts (section
// "HOTKEY"), the key names of "tab1.txt", the key ranges of "tab2.txt", and
// the matching of the keys held now against the table.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Command indexes, in the order of the built-in table (and of "HOTKEY" ids).
enum HotKeyCommand : int32_t {
    HK_SOFTKB_0 = 0,
    HK_SOFTKB_1, HK_SOFTKB_2, HK_SOFTKB_3, HK_SOFTKB_4, HK_SOFTKB_5, HK_SOFTKB_6,
    HK_SOFTKB_7, HK_SOFTKB_8, HK_SOFTKB_9, HK_SOFTKB_10, HK_SOFTKB_11, HK_SOFTKB_12,
    HK_SOFTKB_OFF = 13,
    HK_SELECT_1 = 14,
    HK_SELECT_2, HK_SELECT_3, HK_SELECT_4, HK_SELECT_5, HK_SELECT_6, HK_SELECT_7, HK_SELECT_8,
    HK_SELECT_9 = 22,
    HK_TOGGLE_CHINESE = 23,
    HK_PAGE_PREV = 24,
    HK_PAGE_NEXT = 25,
    HK_PAGE_FIRST = 26,
    HK_PAGE_LAST = 27,
    HK_FIRST_CHAR = 28,
    HK_LAST_CHAR = 29,
    HK_TEMP_ENGLISH = 30,
    HK_SEPARATOR = 31,
    HK_RESERVED = 32,
    HK_NEXTLIST_SELECT_1 = 33,
    HK_NEXTLIST_SELECT_2, HK_NEXTLIST_SELECT_3, HK_NEXTLIST_SELECT_4, HK_NEXTLIST_SELECT_5,
    HK_NEXTLIST_SELECT_6, HK_NEXTLIST_SELECT_7, HK_NEXTLIST_SELECT_8,
    HK_NEXTLIST_SELECT_9 = 41,
    HK_COMMIT_AUXTEXT = 42,
    HK_NEXT_LIST = 43,
    HK_PREV_LIST = 44,
    HK_COUNT = 45,
    HK_NONE = -1,
};

// Built-in table: "HOTKEY" id and default key-combination text of each command.
struct HotKeyDefault {
    const char* id;
    const char* text;
};
extern const HotKeyDefault kHotKeyDefaults[HK_COUNT];

// One line of "tab1.txt".
struct KeyNameEntry {
    int32_t vKey = 0;
    std::string name;
};

// One line of "tab2.txt": an inclusive range of virtual-key codes.
struct KeyRange {
    int32_t first = 0;
    int32_t last = -1;
};

class J_HotKeyTable {
public:
    // Appends the lines of folder + "tab1.txt" and "tab2.txt"; 1 when both opened.
    uint32_t LoadKeyNameFiles(const char* folder);
    // Rebuilds vecIds/vecKeyLists from the "HOTKEY" section of iniPath, or from
    // the built-in table when useDefaults is set or there is no INI path.
    uint32_t LoadHotKeys(const char* iniPath, uint32_t useDefaults);
    void LoadDefaultHotKeys();
    // Writes every command to the "HOTKEY" section; nothing without an INI path.
    void SaveHotKeys(const char* iniPath);

    // The keys held now (GetKeyState): tab1 names in file order (at most three),
    // then at most one ordinary key of the tab2 ranges, named by the system.
    void GetPressedKeys(std::vector<uint32_t>& codes, std::vector<std::string>& names) const;
    // The same scan over a 256-byte key state (entries held when bit 0x80 is set).
    void PressedKeysIn(const uint8_t* state, std::vector<uint32_t>& codes, std::vector<std::string>& names) const;
    // Command index of the keys held now, followed, when lKeyData is not 0, by
    // the released key of that key-message parameter; -1 for none.
    int32_t MatchHotKey(uint64_t lKeyData) const;
    // The same for the keys held in the key state that came with the event
    // (the thread's state is not read, a round trip to the window system).
    int32_t ScreenHotKey(uint64_t lKeyData, const uint8_t* eventKeyState) const;
    // The combination text MatchHotKey looks up (keys held now, or in state).
    std::string BuildComboText(uint64_t lKeyData) const;
    std::string ComboTextIn(const uint8_t* state, uint64_t lKeyData) const;
    // Command index of the first alternative equal to text; -1 for none or an empty text.
    int32_t MatchText(const std::string& text) const;

    static uint32_t FindKeyCombination(const std::vector<std::vector<std::string>>& lists, const std::string& text,
                                       int32_t* pCommand, int32_t* pAlternative);
    // Alternative j of command i, or null when either index is out of range.
    const char* GetHotKeyText(int32_t i, int32_t j) const;

    static uint32_t SplitString(const std::string& text, char separator, std::vector<std::string>& out);
    static std::string JoinStrings(const std::vector<std::string>& items, const char* separator);

    // Parsers of the two key files' contents (lines that break the format are skipped).
    static void ParseKeyNames(const std::string& content, std::vector<KeyNameEntry>& out);
    static void ParseKeyRanges(const std::string& content, std::vector<KeyRange>& out);
    // The system's key-name text of a key-message parameter ("" when it has none).
    static std::string KeyNameText(uint32_t lParam);

    std::vector<KeyNameEntry> vecKeyNames;
    std::vector<KeyRange> vecKeyRanges;
    std::vector<std::string> vecIds;
    // Filled by LoadHotKeys and LoadDefaultHotKeys, which index it for MatchText.
    std::vector<std::vector<std::string>> vecKeyLists;

private:
    // Calls visit(code, name) for each key PressedKeysIn names, in its order.
    template <class Visit>
    void ForEachPressedKey(const uint8_t* state, Visit visit) const;
    // Every alternative of vecKeyLists in one block, in table order: a key
    // event's match walks a few hundred bytes instead of one allocation per
    // command and alternative.
    struct IndexedAlternative {
        uint32_t offset, length;
        int32_t command;
    };
    void IndexAlternatives();
    std::string m_indexTexts;
    std::vector<IndexedAlternative> m_index;
};
