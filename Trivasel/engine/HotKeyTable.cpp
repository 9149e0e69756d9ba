#include "engine/HotKeyTable.h"
#include <algorithm>
#include <iterator>
#include <windows.h>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include "IniFile.h"
#include "afxhandle.h"
#include "engine/KeyTables.h"

const HotKeyDefault kHotKeyDefaults[HK_COUNT] = {
    {"200000", "Ctrl + Shift + K"},
    {"200001", " "}, {"200002", " "}, {"200003", " "}, {"200004", " "}, {"200005", " "}, {"200006", " "},
    {"200007", " "}, {"200008", " "}, {"200009", " "}, {"200010", " "}, {"200011", " "}, {"200012", " "},
    {"200013", "Esc"},
    {"210000", "1"}, {"210001", "2"}, {"210002", "3"}, {"210003", "4"}, {"210004", "5"},
    {"210005", "6"}, {"210006", "7"}, {"210007", "8"}, {"210008", "9"},
    {"200014", "Shift"},
    {"200015", "-"},
    {"200016", "="},
    {"200017", "Home"},
    {"200018", "End"},
    {"200019", "["},
    {"200020", "]"},
    {"200021", "`"},
    {"200022", "'"},
    {"200023", "Ctrl + Shift + C"},
    {"210010", "Shift + 1"},
    {"210011", "Shift + 2"},
    {"210012", "Shift + 3"},
    {"210013", " "}, {"210014", " "}, {"210015", " "}, {"210016", " "}, {"210017", " "}, {"210018", " "},
    {"200024", "Right Shift + Enter"},
    {"200025", "Tab"},
    {"200026", "Shift + Tab"},
};

namespace {

const char kSection[] = "HOTKEY";

constexpr size_t kMaxWord = 259;        // names, comments and values
constexpr DWORD kMaxKeyFile = 1 << 20;  // key files are a few kilobytes
constexpr size_t kMaxValueRead = 4096;

bool ReadWholeFile(const std::string& path, std::string& out)
{
    ScopedHandle h(CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                               OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!h) return false;
    out.clear();
    char chunk[4096];
    DWORD got = 0;
    while (out.size() < kMaxKeyFile && ReadFile(h.get(), chunk, sizeof(chunk), &got, nullptr) && got > 0)
        out.append(chunk, got);
    return true;
}

// Splits content into lines (LF, CR LF, or a lone CR as old editors write),
// each into words separated by blanks and TABs, and hands each line's words
// to take. Trail bytes of GBK characters are never one of these bytes.
template <class Take>
void ForEachLineWords(const std::string& content, Take take)
{
    std::vector<std::string> words;
    size_t pos = 0;
    while (pos < content.size()) {
        size_t end = content.find_first_of("\r\n", pos);
        if (end == std::string::npos) end = content.size();
        words.clear();
        size_t i = pos;
        while (i < end) {
            while (i < end && (content[i] == ' ' || content[i] == '\t')) ++i;
            size_t start = i;
            while (i < end && content[i] != ' ' && content[i] != '\t') ++i;
            if (i > start) words.emplace_back(content, start, i - start);
        }
        if (!words.empty()) take(words);
        pos = end + 1;
    }
}

// A decimal integer (optional sign), saturated to the i32 range; the whole
// word must be the number (a NUL byte inside it is not the word's end).
bool ParseCode(const std::string& word, int32_t& value)
{
    const char* s = word.c_str();
    char* end = nullptr;
    errno = 0;
    long long v = std::strtoll(s, &end, 10);
    if (end == s || end != s + word.size()) return false;
    if (errno == ERANGE || v > INT32_MAX) v = v < 0 ? INT32_MIN : INT32_MAX;
    if (v < INT32_MIN) v = INT32_MIN;
    value = static_cast<int32_t>(v);
    return true;
}

} // namespace

void J_HotKeyTable::ParseKeyNames(const std::string& content, std::vector<KeyNameEntry>& out)
{
    ForEachLineWords(content, [&](const std::vector<std::string>& words) {
        KeyNameEntry entry;
        if (words.size() < 2 || words.size() > 3 || !ParseCode(words[0], entry.vKey)) return;
        entry.name = words[1];
        if (words.size() == 3) entry.name += ' ' + words[2];
        if (entry.name.size() > kMaxWord) return;
        out.push_back(std::move(entry));
    });
}

void J_HotKeyTable::ParseKeyRanges(const std::string& content, std::vector<KeyRange>& out)
{
    ForEachLineWords(content, [&](const std::vector<std::string>& words) {
        KeyRange range;
        if (words.size() != 3 || words[2].size() > kMaxWord) return;
        if (!ParseCode(words[0], range.first) || !ParseCode(words[1], range.last)) return;
        out.push_back(range);
    });
}

uint32_t J_HotKeyTable::LoadKeyNameFiles(const char* folder)
{
    if (!folder || !*folder) return 0;
    std::string content;
    if (!ReadWholeFile(std::string(folder) + "tab1.txt", content)) return 0;
    ParseKeyNames(content, vecKeyNames);
    if (!ReadWholeFile(std::string(folder) + "tab2.txt", content)) return 0;
    ParseKeyRanges(content, vecKeyRanges);
    return 1;
}

void J_HotKeyTable::LoadDefaultHotKeys()
{
    for (const HotKeyDefault& d : kHotKeyDefaults) {
        vecIds.emplace_back(d.id);
        vecKeyLists.emplace_back(1, std::string(d.text));
    }
    IndexAlternatives();
}

void J_HotKeyTable::IndexAlternatives()
{
    m_indexTexts.clear();
    m_index.clear();
    for (size_t i = 0; i < vecKeyLists.size(); ++i) {
        for (const std::string& alternative : vecKeyLists[i]) {
            m_index.push_back({static_cast<uint32_t>(m_indexTexts.size()), static_cast<uint32_t>(alternative.size()),
                               static_cast<int32_t>(i)});
            m_indexTexts += alternative;
        }
    }
}

uint32_t J_HotKeyTable::LoadHotKeys(const char* iniPath, uint32_t useDefaults)
{
    vecIds.clear();
    vecKeyLists.clear();
    // A file name the profile functions cannot use: the built-in hotkeys.
    if (useDefaults || !IniPathUsable(iniPath)) {
        LoadDefaultHotKeys();
    } else {
        // Read more than a value may hold, so that a longer one is seen to be
        // longer: it keeps its whole alternatives within the first 259 bytes,
        // never a cut-off piece ("Shift" of "Shift + 1" would be a hotkey).
        for (const HotKeyDefault& d : kHotKeyDefaults) {
            std::string text = IniReadText(kSection, d.id, d.text, iniPath, kMaxValueRead - 1);
            if (text.size() > kMaxWord) {
                const size_t tab = text.rfind('\t', kMaxWord);
                text.resize(tab == std::string::npos ? 0 : tab);
            }
            std::vector<std::string> alternatives;
            SplitString(text, '\t', alternatives);
            vecIds.emplace_back(d.id);
            vecKeyLists.push_back(std::move(alternatives));
        }
    }
    IndexAlternatives();
    return vecIds.size() == vecKeyLists.size() ? 1 : 0;
}

void J_HotKeyTable::SaveHotKeys(const char* iniPath)
{
    if (!IniPathUsable(iniPath)) return;
    const size_t n = vecIds.size() < vecKeyLists.size() ? vecIds.size() : vecKeyLists.size();
    for (size_t i = 0; i < n; ++i)
        IniWriteText(kSection, vecIds[i].c_str(), JoinStrings(vecKeyLists[i], "\t").c_str(), iniPath);
}

std::string J_HotKeyTable::KeyNameText(uint32_t lParam)
{
    char name[256] = {};
    int n = GetKeyNameTextA(static_cast<LONG>(lParam), name, sizeof(name));
    if (n <= 0) return std::string();
    name[sizeof(name) - 1] = '\0';
    return std::string(name, std::strlen(name));
}

namespace {

// The system's name of an ordinary key: looked up once per code and keyboard
// layout rather than on every key event (each lookup is a round trip to the
// window system).
const std::string& OrdinaryKeyName(uint32_t code)
{
    static HKL layout = nullptr;
    static std::string names[256];
    static bool known[256] = {};
    const HKL now = GetKeyboardLayout(0);
    if (now != layout) {
        layout = now;
        std::fill(std::begin(known), std::end(known), false);
    }
    if (!known[code]) {
        names[code] = J_HotKeyTable::KeyNameText(MapVirtualKeyA(code, 0) * 65536u + 1u);
        known[code] = true;
    }
    return names[code];
}

}  // namespace

void J_HotKeyTable::GetPressedKeys(std::vector<uint32_t>& codes, std::vector<std::string>& names) const
{
    // One read of the thread's key state for the whole scan, not one per code.
    BYTE state[256] = {};
    GetKeyboardState(state);
    PressedKeysIn(state, codes, names);
}

template <class Visit>
void J_HotKeyTable::ForEachPressedKey(const uint8_t* state, Visit visit) const
{
    size_t named = 0;
    for (const KeyNameEntry& e : vecKeyNames) {
        if (named >= 3) break;
        if (e.vKey < 0 || e.vKey > 255) continue;
        if (Held(state, static_cast<uint32_t>(e.vKey))) {
            visit(static_cast<uint32_t>(e.vKey), e.name);
            ++named;
        }
    }
    // Ranges are clamped to the 256 virtual-key codes: a file's range can never
    // make a key event walk more than that.
    for (const KeyRange& r : vecKeyRanges) {
        const int32_t lo = r.first < 0 ? 0 : r.first;
        const int32_t hi = r.last > 255 ? 255 : r.last;
        for (int32_t code = lo; code <= hi; ++code) {
            if (!Held(state, static_cast<uint32_t>(code))) continue;
            visit(static_cast<uint32_t>(code), OrdinaryKeyName(static_cast<uint32_t>(code)));
            return;  // one ordinary key at most
        }
    }
}

void J_HotKeyTable::PressedKeysIn(const uint8_t* state, std::vector<uint32_t>& codes,
                                  std::vector<std::string>& names) const
{
    codes.clear();
    names.clear();
    ForEachPressedKey(state, [&](uint32_t code, const std::string& name) {
        codes.push_back(code);
        names.push_back(name);
    });
}

std::string J_HotKeyTable::BuildComboText(uint64_t lKeyData) const
{
    BYTE state[256] = {};
    GetKeyboardState(state);
    return ComboTextIn(state, lKeyData);
}

std::string J_HotKeyTable::ComboTextIn(const uint8_t* state, uint64_t lKeyData) const
{
    // The held keys' names joined by " + ", built in place: this runs for every key event.
    std::string text;
    bool first = true;
    ForEachPressedKey(state, [&](uint32_t, const std::string& name) {
        if (!first) text += " + ";
        text += name;
        first = false;
    });
    if (lKeyData != 0) {
        if (!text.empty()) text += " + ";
        text += KeyNameText(static_cast<uint32_t>(lKeyData & 0xFFFFFFFFu));
    }
    return text;
}

int32_t J_HotKeyTable::MatchText(const std::string& text) const
{
    if (text.empty()) return HK_NONE;
    // The first equal alternative in table order, as FindKeyCombination finds it.
    for (const IndexedAlternative& a : m_index) {
        if (a.length == text.size() && std::memcmp(m_indexTexts.data() + a.offset, text.data(), a.length) == 0)
            return a.command;
    }
    return HK_NONE;
}

int32_t J_HotKeyTable::MatchHotKey(uint64_t lKeyData) const
{
    return MatchText(BuildComboText(lKeyData));
}

int32_t J_HotKeyTable::ScreenHotKey(uint64_t lKeyData, const uint8_t* eventKeyState) const
{
    return MatchText(ComboTextIn(eventKeyState, lKeyData));
}

uint32_t J_HotKeyTable::FindKeyCombination(const std::vector<std::vector<std::string>>& lists,
                                           const std::string& text, int32_t* pCommand, int32_t* pAlternative)
{
    for (size_t i = 0; i < lists.size(); ++i) {
        for (size_t j = 0; j < lists[i].size(); ++j) {
            if (lists[i][j] == text) {
                if (pCommand) *pCommand = static_cast<int32_t>(i);
                if (pAlternative) *pAlternative = static_cast<int32_t>(j);
                return 1;
            }
        }
    }
    return 0;
}

const char* J_HotKeyTable::GetHotKeyText(int32_t i, int32_t j) const
{
    if (i < 0 || static_cast<size_t>(i) >= vecKeyLists.size()) return nullptr;
    const std::vector<std::string>& list = vecKeyLists[static_cast<size_t>(i)];
    if (j < 0 || static_cast<size_t>(j) >= list.size()) return nullptr;
    return list[static_cast<size_t>(j)].c_str();
}

uint32_t J_HotKeyTable::SplitString(const std::string& text, char separator, std::vector<std::string>& out)
{
    out.clear();
    size_t pos = 0;
    for (;;) {
        size_t at = text.find(separator, pos);
        if (at == std::string::npos) {
            out.emplace_back(text, pos);
            break;
        }
        out.emplace_back(text, pos, at - pos);
        pos = at + 1;
    }
    return out.empty() ? 0 : 1;
}

std::string J_HotKeyTable::JoinStrings(const std::vector<std::string>& items, const char* separator)
{
    std::string joined;
    for (size_t i = 0; i < items.size(); ++i) {
        if (i) joined += separator;
        joined += items[i];
    }
    return joined;
}
