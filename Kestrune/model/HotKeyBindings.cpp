/*
 * Parses two key files into a name table and a list of code ranges, names the keys that a keyboard
 * state shows as down, and edits the combinations bound to each hotkey id. LoadKeyTables supplies
 * the tables, RangeScanCodes flattens the ranges, and NameHeldKeys applies both to the state so
 * that KeyComboFromNames can build one text. The binding methods share vecIds and vecLists,
 * matched by index, so the ids must be in place before ReadHotkeySection rebuilds the lists.
 * AssignHotkey and RemoveHotkey change memory only; WriteHotkeySection stores the result.
 */
#include "Kestrune/model/HotKeyBindings.h"

#include <algorithm>
#include <climits>
#include <unordered_set>

#include "Kestrune/model/GridLogic.h"
#include "Kestrune/model/ModelFiles.h"
#include "Kestrune/model/SettingsIni.h"

namespace {
constexpr size_t kMaxName = 259;
const std::string kHotkeySection = "HOTKEY";

// Calls take(line) for every line of text, ends being LF, CR LF or a lone CR.
template <class Take>
void ForEachLine(std::string_view text, Take take)
{
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find_first_of("\r\n", pos);
        if (end == std::string_view::npos) end = text.size();
        take(text.substr(pos, end - pos));
        // CR LF is stepped over as one end: in "a\r\nb" the CR is at 1 and the next line starts at
        // 3. The size test comes first, so text[end] is not read when the last line has no end.
        pos = end + (end + 1 < text.size() && text[end] == '\r' && text[end + 1] == '\n' ? 2 : 1);
    }
}

// A whole decimal integer with an optional sign, saturated to the int range.
bool ParseCode(std::string_view word, int& value)
{
    size_t i = 0;
    bool negative = false;
    if (i < word.size() && (word[i] == '+' || word[i] == '-')) negative = word[i++] == '-';
    if (i == word.size()) return false;
    long long v = 0;
    for (; i < word.size(); ++i) {
        if (word[i] < '0' || word[i] > '9') return false;
        // Digits stop being added once v passes INT_MAX, so v cannot overflow however long the
        // word is: 99999999999 stops at 9999999999 and is clamped to 2147483647. Later characters
        // must still be digits.
        if (v <= INT_MAX) v = v * 10 + (word[i] - '0');
    }
    if (negative) v = -v;
    value = static_cast<int>(std::clamp<long long>(v, INT_MIN, INT_MAX));
    return true;
}

std::vector<std::string_view> Words(std::string_view line)
{
    std::vector<std::string_view> words;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
        if (i > start) words.push_back(line.substr(start, i - start));
    }
    return words;
}

// Codes come from a text file and may be negative or above 255; the range test keeps them from
// indexing outside the 256-byte state.
bool KeyDown(const BYTE* keyState, int code) { return code >= 0 && code <= 255 && (keyState[code] & 0x80); }
} // namespace

// ---- key files

void ParseKeyNameLines(std::string_view text, std::vector<KeyNameEntry>& out)
{
    ForEachLine(text, [&](std::string_view line) {
        const size_t tab = line.find('\t');
        if (tab == std::string_view::npos) return;
        std::string_view number = line.substr(0, tab), name = line.substr(tab + 1);
        while (!number.empty() && number.front() == ' ') number.remove_prefix(1);
        while (!number.empty() && number.back() == ' ') number.remove_suffix(1);
        KeyNameEntry e;
        if (name.find_first_not_of(" \t") == std::string_view::npos || name.size() > kMaxName ||
            !ParseCode(number, e.vKey))
            return;
        e.name.assign(name);
        out.push_back(std::move(e));
    });
}

void ParseKeyRangeLines(std::string_view text, std::vector<KeyRange>& out)
{
    ForEachLine(text, [&](std::string_view line) {
        auto words = Words(line);
        KeyRange r;
        if (words.size() != 3 || words[2].size() > kMaxName) return;
        if (!ParseCode(words[0], r.first) || !ParseCode(words[1], r.last)) return;
        // Negative codes pass this test and are left for RangeScanCodes to clamp.
        if (r.first == 0 || r.last == 0) return;
        out.push_back(r);
    });
}

bool ReadKeyFile(const std::string& path, std::string& text) { return ReadFileBounded(path, kMaxKeyFileBytes, text); }

bool LoadKeyTables(const std::string& installDir, std::vector<KeyNameEntry>& names, std::vector<KeyRange>& ranges)
{
    std::string text;
    if (!ReadKeyFile(installDir + "tab1.txt", text)) return false;
    ParseKeyNameLines(text, names);
    // A failure here leaves the entries of the first file already appended to names.
    if (!ReadKeyFile(installDir + "tab2.txt", text)) return false;
    ParseKeyRangeLines(text, ranges);
    return true;
}

std::vector<int> RangeScanCodes(const std::vector<KeyRange>& ranges)
{
    std::vector<int> codes;
    bool seen[256] = {};
    for (const KeyRange& r : ranges) {
        // Clamping keeps c inside seen and a huge range short: 250 to 300 gives 250..255, and a
        // reversed range such as 70 to 65 gives nothing.
        const int lo = std::max(r.first, 0), hi = std::min(r.last, 255);
        for (int c = lo; c <= hi && codes.size() < 256; ++c)
            if (!seen[c]) {
                seen[c] = true;
                codes.push_back(c);
            }
    }
    return codes;
}

// ---- held keys

std::string SystemKeyName(int vKey)
{
    char name[256] = {};
    // GetKeyNameTextA expects the scan code in bits 16 to 23, so a scan code of 0x1E becomes
    // 0x1E0000.
    const LONG lParam = static_cast<LONG>((::MapVirtualKeyA(static_cast<UINT>(vKey), 0) & 0xFFu) << 16);
    int n = ::GetKeyNameTextA(lParam, name, sizeof(name));
    if (n <= 0) return std::string();
    name[sizeof(name) - 1] = '\0';
    return std::string(name);
}

void NameHeldKeys(const BYTE* keyState, const std::vector<KeyNameEntry>& names, const std::vector<int>& scanCodes,
                  const KeyNamer& namer, std::vector<int>& heldKeys, std::vector<std::string>& heldNames)
{
    heldKeys.clear();
    heldNames.clear();
    for (const KeyNameEntry& e : names) {
        if (heldNames.size() >= 3) break;
        if (KeyDown(keyState, e.vKey)) {
            heldKeys.push_back(e.vKey);
            heldNames.push_back(e.name);
        }
    }
    for (int code : scanCodes)
        if (KeyDown(keyState, code)) {
            heldKeys.push_back(code);
            heldNames.push_back(namer ? namer(code) : SystemKeyName(code));
            break;  // one range key at most: a second one ends the scan
        }
}

bool AllRangeKeysReleased(const BYTE* keyState, const std::vector<int>& scanCodes)
{
    return std::none_of(scanCodes.begin(), scanCodes.end(), [&](int c) { return KeyDown(keyState, c); });
}

std::string KeyComboFromNames(const std::vector<std::string>& heldNames) { return JoinStrings(heldNames, " + "); }

// ---- bindings

void HotKeyBindings::KeepDistinctIds()
{
    std::unordered_set<std::string> seen;
    std::vector<std::string> ids;
    std::vector<std::vector<std::string>> lists;
    for (size_t i = 0; i < vecIds.size(); ++i) {
        // The insert reports false for an id already seen: ids a, b, a with lists x, y, z become
        // a, b with x, y, and z is dropped.
        if (!seen.insert(vecIds[i]).second) continue;
        ids.push_back(vecIds[i]);
        lists.push_back(i < vecLists.size() ? vecLists[i] : std::vector<std::string>());
    }
    vecIds.swap(ids);
    if (!vecLists.empty()) vecLists.swap(lists);
}

int HotKeyBindings::IndexOf(std::string_view id) const
{
    for (size_t i = 0; i < vecIds.size(); ++i)
        if (vecIds[i] == id) return static_cast<int>(i);
    return -1;
}

bool HotKeyBindings::ReadHotkeySection(const std::string& iniPath)
{
    // Repeats go first, so that the lists made next have one slot per distinct id and each key is
    // read once.
    KeepDistinctIds();
    vecLists.assign(vecIds.size(), {});
    for (size_t i = 0; i < vecIds.size(); ++i) {
        std::string value = ReadSettingsValueWhole(iniPath, kHotkeySection, vecIds[i]);
        if (value.size() > kSettingsValueMax) {
            // As the engine reads it: the whole alternatives within the limit.
            const size_t tab = value.rfind('\t', kSettingsValueMax);
            // A TAB at index 259 still counts, since the 259 bytes before it fit whole. With no
            // TAB that early the first alternative alone is too long, and the value becomes empty.
            value.resize(tab == std::string::npos ? 0 : tab);
        }
        if (!value.empty()) GridSplitString(value, vecLists[i], "\t");
    }
    return vecIds.size() == vecLists.size();
}

int HotKeyBindings::WriteHotkeySection(const std::string& section, const std::string& iniPath) const
{
    // Stopping at the shorter vector means that ids without a list are not written, so their
    // stored values are not replaced by empty ones.
    for (size_t i = 0; i < vecIds.size() && i < vecLists.size(); ++i)
        WriteSettingsValue(iniPath, section, vecIds[i], JoinStrings(vecLists[i], "\t"));
    return 1;
}

std::string HotKeyBindings::CellText(std::string_view id) const
{
    const int i = IndexOf(id);
    if (i < 0 || static_cast<size_t>(i) >= vecLists.size()) return " ";
    return JoinStrings(vecLists[i], ",");
}

// Comparison is byte for byte, so "Ctrl + A" and "A + Ctrl" count as different texts. owner and
// position are left untouched when nothing matches.
bool HotKeyBindings::FindHotkeyOwner(const std::vector<std::vector<std::string>>& lists, std::string_view text,
                                     size_t& owner, size_t& position)
{
    for (size_t i = 0; i < lists.size(); ++i)
        for (size_t j = 0; j < lists[i].size(); ++j)
            if (lists[i][j] == text) {
                owner = i;
                position = j;
                return true;
            }
    return false;
}

bool HotKeyBindings::AssignHotkey(std::string_view id, std::string_view text, std::string& cellText,
                                  const std::function<bool()>& confirmMove, std::string* movedFrom)
{
    if (text.empty() || text == " ") return false;
    const int self = IndexOf(id);
    if (self < 0) return false;
    if (vecLists.size() < vecIds.size()) vecLists.resize(vecIds.size());
    size_t owner = 0, position = 0;
    if (FindHotkeyOwner(vecLists, text, owner, position)) {
        if (owner == static_cast<size_t>(self)) return false;
        // Asked before any combination is moved, so a refusal leaves both lists as they were; a
        // missing callback counts as a refusal.
        if (!confirmMove || !confirmMove()) return false;
        // text must not be a view of the stored string, because this erase removes that string
        // before text is copied below.
        vecLists[owner].erase(vecLists[owner].begin() + static_cast<std::ptrdiff_t>(position));
        if (movedFrom) *movedFrom = vecIds[owner];
    }
    vecLists[self].emplace_back(text);
    cellText = JoinStrings(vecLists[self], ",");
    return true;
}

void HotKeyBindings::RemoveHotkey(std::string_view id, int mode, std::string& cellText)
{
    const int i = IndexOf(id);
    if (i < 0) return;
    if (vecLists.size() < vecIds.size()) vecLists.resize(vecIds.size());
    auto& list = vecLists[i];
    // Any other mode changes neither the list's contents nor cellText.
    if (mode == 1) {
        if (!list.empty()) list.pop_back();
        cellText = JoinStrings(list, ",");
    } else if (mode == 2) {
        list.clear();
        cellText = " ";
    }
}
