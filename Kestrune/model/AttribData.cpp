/*
 * Reads a text file of TAB-indented page lines and row sections into two parallel vectors, and
 * collects the installed font faces. Load splits the file into lines, copies the page list, then
 * finds for each page the first header holding its joined path and parses the rows below it. The
 * lines are views into Load's local buffer, while pages and rows own their text. FillFontList has
 * to run before Load, because ParseItemLine writes the faces into the font rows as it reads them.
 */
#include "Kestrune/model/AttribData.h"

#include "Kestrune/model/ModelFiles.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <map>
#include <unordered_map>

namespace {

constexpr std::string_view kMainHeader = "[main]";
constexpr std::string_view kSectionEnd = ";";
constexpr std::string_view kItemSeparator = "\t>>\t";
constexpr std::string_view kFieldSeparator = "\t";
constexpr std::string_view kOptionEnd = "\\n";
constexpr std::string_view kHotKeyKind = "ST_HotKey";
constexpr const char kEnglishFontRow[] = "英文字体";
constexpr const char kChineseFontRow[] = "中文字体";
// IsFontRow compares raw bytes, so the literals must be compiled to GBK; in UTF-8 each would take
// twelve bytes plus the terminator and the build stops here.
static_assert(sizeof(kEnglishFontRow) == 9 && sizeof(kChineseFontRow) == 9, "GBK: four characters, eight bytes");

// A text known by two polynomial hashes and its length. Headers are looked
// up by key and the first match of each header line is compared byte for
// byte, so a page path is never built twice for the same section and a long
// path shared by many pages costs its length once.
struct TextKey {
    uint32_t h1 = 0, h2 = 0;
    size_t len = 0;
    bool operator==(const TextKey& o) const { return h1 == o.h1 && h2 == o.h2 && len == o.len; }
};
struct TextKeyHash {
    size_t operator()(const TextKey& k) const { return (static_cast<size_t>(k.h1) * 31u) ^ k.h2 ^ (k.len << 7); }
};

// Both moduli lie below 2^31 and each base below its modulus, so a product of reduced values stays
// under 2^62 and fits the 64-bit step in MulMod.
constexpr uint32_t kMod1 = 2147483647u, kMod2 = 2147483629u;
constexpr uint32_t kBase1 = 911382323u, kBase2 = 972663749u;

uint32_t MulMod(uint32_t a, uint32_t b, uint32_t m) { return static_cast<uint32_t>(uint64_t(a) * b % m); }
uint32_t AddMod(uint32_t a, uint32_t b, uint32_t m) { return static_cast<uint32_t>((uint64_t(a) + b) % m); }
uint32_t PowMod(uint32_t b, size_t e, uint32_t m)
{
    uint32_t r = 1 % m;
    for (; e; e >>= 1, b = MulMod(b, b, m))
        if (e & 1) r = MulMod(r, b, m);
    return r;
}

void HashAppend(TextKey& k, std::string_view s)
{
    for (unsigned char c : s) {
        // Each byte moves the earlier ones up by one power of the base, the form Concat relies on.
        // Adding 1 lets a zero byte count too.
        k.h1 = AddMod(MulMod(k.h1, kBase1, kMod1), c + 1u, kMod1);
        k.h2 = AddMod(MulMod(k.h2, kBase2, kMod2), c + 1u, kMod2);
    }
    k.len += s.size();
}

// Key of a followed by b, given b's key and b's length powers.
TextKey Concat(const TextKey& a, const TextKey& b, uint32_t pow1, uint32_t pow2)
{
    TextKey r;
    // Multiplying by base^len(b) shifts a's hash past b, so the sum equals the hash of the joined
    // text without reading either again. An empty a leaves b's key unchanged.
    r.h1 = AddMod(MulMod(a.h1, pow1, kMod1), b.h1, kMod1);
    r.h2 = AddMod(MulMod(a.h2, pow2, kMod2), b.h2, kMod2);
    r.len = a.len + b.len;
    return r;
}

// The depth slots of the page paths, filled one page line at a time. A slot
// keeps the last name seen at its depth; the key of the joined slots 0..d is
// kept per slot and recomputed only where a shallower slot changed since.
class PagePathSlots {
public:
    // Puts "\" + name into slot depth and gives the key of slots 0..depth.
    TextKey Set(size_t depth, std::string_view name)
    {
        Slot& s = m_slots[depth];
        s.name = name;
        s.self = TextKey{};
        HashAppend(s.self, "\\");
        HashAppend(s.self, name);
        s.pow1 = PowMod(kBase1, s.self.len, kMod1);
        s.pow2 = PowMod(kBase2, s.self.len, kMod2);
        // The minimum keeps older stale slots in the range, since a line may skip depths. After A,
        // TAB B and C, a line E at depth 2 first rejoins B under C and then gets the key of
        // \C\B\E.
        m_firstStale = std::min(m_firstStale, depth);

        auto it = m_slots.lower_bound(m_firstStale);
        TextKey prev = it == m_slots.begin() ? TextKey{} : std::prev(it)->second.joined;
        for (; it != m_slots.end() && it->first <= depth; ++it) {
            it->second.joined = Concat(prev, it->second.self, it->second.pow1, it->second.pow2);
            prev = it->second.joined;
        }
        // Deeper slots still hold keys built on the previous name, so they count as stale until a
        // line reaches their depth.
        m_firstStale = depth + 1;
        return s.joined;
    }

    std::string Join(size_t depth) const
    {
        std::string path;
        for (auto it = m_slots.begin(); it != m_slots.end() && it->first <= depth; ++it) {
            path += '\\';
            path.append(it->second.name);
        }
        return path;
    }

private:
    struct Slot {
        std::string_view name;
        TextKey self, joined;
        uint32_t pow1 = 1, pow2 = 1;
    };
    std::map<size_t, Slot> m_slots; // only depths some line has named
    size_t m_firstStale = 0;
};

size_t ItemBytes(const AttribItem& item)
{
    size_t n = sizeof(AttribItem);
    for (const auto* v : {&item.vecLeft, &item.vecRight})
        for (const auto& f : *v) n += sizeof(std::string) + f.size();
    return n;
}

bool IsFontRow(std::string_view line)
{
    return line.size() >= 8 && (line.compare(0, 8, kEnglishFontRow) == 0 || line.compare(0, 8, kChineseFontRow) == 0);
}

} // namespace

// Leaves setFonts alone: it is filled before Load, which starts with this call.
void J_AttribData::Clear()
{
    vecPages.clear();
    vecItems.clear();
}

bool J_AttribData::Load(const std::string& path, std::vector<std::string>& hotkeyIds)
{
    Clear();
    std::string buffer;
    std::vector<std::string_view> lines;
    if (!ReadLines(path, buffer, lines)) return false;
    if (!ReadMainSection(lines)) {
        Clear();
        return false;
    }
    return LoadPages(lines, hotkeyIds);
}

bool J_AttribData::ReadLines(const std::string& path, std::string& buffer, std::vector<std::string_view>& lines)
{
    lines.clear();
    if (!ReadFileBounded(path, kMaxFileBytes, buffer)) return false;

    if (buffer.empty()) return true;
    std::string_view text(buffer);
    size_t start = 0;
    for (;;) {
        size_t lf = text.find('\n', start);
        if (lf == std::string_view::npos) {
            lines.push_back(text.substr(start));
            break;
        }
        // The lf > start test keeps the look back inside this line; for an empty line text[lf - 1]
        // would be the previous LF or lie before the text.
        size_t end = (lf > start && text[lf - 1] == '\r') ? lf - 1 : lf;
        lines.push_back(text.substr(start, end - start));
        start = lf + 1;
    }
    return true;
}

bool J_AttribData::ReadMainSection(const std::vector<std::string_view>& lines)
{
    vecPages.clear();
    auto it = std::find(lines.begin(), lines.end(), kMainHeader);
    if (it == lines.end()) return false;
    // Without a ";" line the list runs to the end of the file. A blank line becomes a page with
    // the empty path, which only a "[]" header matches.
    for (++it; it != lines.end() && *it != kSectionEnd; ++it) vecPages.emplace_back(*it);
    return !vecPages.empty();
}

bool J_AttribData::LoadPages(const std::vector<std::string_view>& lines, std::vector<std::string>& hotkeyIds)
{
    if (lines.empty() || vecPages.empty()) return false;
    vecItems.assign(vecPages.size(), {});

    // First occurrence of every line shaped like a header, by its inner text.
    std::unordered_map<TextKey, size_t, TextKeyHash> firstHeader;
    for (size_t i = 0; i < lines.size(); ++i) {
        std::string_view l = lines[i];
        // The length test comes first because front() and back() need a non-empty line. "[]"
        // passes, and its empty inner text has the key of a nameless page.
        if (l.size() < 2 || l.front() != '[' || l.back() != ']') continue;
        TextKey k;
        HashAppend(k, l.substr(1, l.size() - 2));
        firstHeader.emplace(k, i);
    }
    // sectionEnd[i]: the first line at or after i that is ";", or the line count.
    std::vector<size_t> sectionEnd(lines.size() + 1, lines.size());
    // Filled backwards so that each entry can copy the next: header, row, ";", row gives 2, 2, 2,
    // 4, 4. The extra entry serves a header on the last line, where h + 1 is the line count.
    for (size_t i = lines.size(); i-- > 0;) sectionEnd[i] = lines[i] == kSectionEnd ? i : sectionEnd[i + 1];

    std::vector<char> headerChecked(lines.size(), 0);
    const size_t idsBefore = hotkeyIds.size();
    size_t modelBytes = 0;
    PagePathSlots slots;
    for (size_t k = 0; k < vecPages.size(); ++k) {
        std::string_view page = vecPages[k];
        const size_t depth = PageDepth(page);
        std::string_view name = page.substr(depth);
        TextKey key = name.empty() ? TextKey{} : slots.Set(depth, name);

        auto found = firstHeader.find(key);
        if (found == firstHeader.end()) continue;
        const size_t h = found->second;
        if (!headerChecked[h]) {
            std::string path = name.empty() ? std::string() : slots.Join(depth);
            // A mismatch means two texts share one key. The page then has no rows, and the header
            // stays unchecked, so the next page with this key is compared again.
            if (lines[h].substr(1, lines[h].size() - 2) != path) continue;
            headerChecked[h] = 1;
        }
        auto& rows = vecItems[k];
        // Only ";" ends a section, so a header line met before it is read as a row of this page.
        for (size_t r = h + 1; r < sectionEnd[h + 1]; ++r) {
            rows.emplace_back();
            const size_t idsNow = hotkeyIds.size();
            ParseItemLine(lines[r], rows.back(), hotkeyIds);
            modelBytes += ItemBytes(rows.back());
            if (hotkeyIds.size() > idsNow) modelBytes += sizeof(std::string) + hotkeyIds.back().size();
            if (modelBytes > kMaxModelBytes) {
                // Overlapping open sections or thousands of pages sharing one
                // huge section: too large to hold, read as an unreadable file.
                Clear();
                // Drops the ids added by this call and keeps those the caller already held.
                hotkeyIds.resize(idsBefore);
                return false;
            }
        }
    }
    return true;
}

void J_AttribData::ParseItemLine(std::string_view line, AttribItem& item, std::vector<std::string>& hotkeyIds) const
{
    // With TAB shown as a bar, "Size|Big|>>|k1|ComboBox|int" gives the left fields Size and Big
    // and the right fields k1, ComboBox and int.
    size_t sep = line.find(kItemSeparator);
    if (sep == std::string_view::npos) {
        SplitString(line, item.vecLeft, kFieldSeparator);
    } else {
        SplitString(line.substr(0, sep), item.vecLeft, kFieldSeparator);
        SplitString(line.substr(sep + kItemSeparator.size()), item.vecRight, kFieldSeparator);
    }
    // A font row short of its option field keeps what it holds.
    if (IsFontRow(line) && item.vecRight.size() >= 4) {
        std::string& options = item.vecRight[3];
        options.clear();
        for (const auto& face : setFonts) {
            options += face;
            options += kOptionEnd;
        }
    }
    if (item.vecRight.size() >= 2 && item.vecRight[1] == kHotKeyKind) hotkeyIds.push_back(item.vecRight[0]);
}

void J_AttribData::SplitString(std::string_view text, std::vector<std::string>& fields, std::string_view separator)
{
    // An empty separator would match at pos again and again without advancing.
    if (separator.empty()) return;
    size_t pos = 0;
    for (size_t next; (next = text.find(separator, pos)) != std::string_view::npos; pos = next + separator.size())
        fields.emplace_back(text.substr(pos, next - pos));
    // pos never exceeds the text length, so the subtraction cannot wrap. Split at TAB, "A\tBC"
    // gives A and BC, but "A\tB" gives only A.
    if (text.size() - pos > separator.size()) fields.emplace_back(text.substr(pos));
}

size_t J_AttribData::PageDepth(std::string_view line)
{
    size_t d = line.find_first_not_of('\t');
    return d == std::string_view::npos ? line.size() : d;
}

std::string J_AttribData::PagePath(const std::string* first, const std::string* last)
{
    // Both pointers must lie in one array, first not after last. For A, TAB B, C, TAB TAB E the
    // path is \C\B\E: C replaces A, while B keeps its slot.
    const size_t depth = PageDepth(*last);
    if (depth == last->size()) return std::string();
    std::vector<std::string_view> slots(depth + 1);
    for (const std::string* p = first; p <= last; ++p) {
        size_t d = PageDepth(*p);
        if (d <= depth && d < p->size()) slots[d] = std::string_view(*p).substr(d);
    }
    std::string path;
    for (auto s : slots)
        if (!s.empty()) {
            path += '\\';
            path.append(s);
        }
    return path;
}

std::string J_AttribData::SectionHeader(const std::string* first, const std::string* last)
{
    return "[" + PagePath(first, last) + "]";
}

bool J_AttribData::IsPageEmpty(int page) const
{
    // The cast turns -1 into the largest unsigned value, so one comparison rejects both ends. A
    // page without an entry in vecItems, as after ReadMainSection alone, counts as empty.
    const size_t i = static_cast<unsigned>(page);
    return i < vecPages.size() && (i >= vecItems.size() || vecItems[i].empty());
}

std::string J_AttribData::GetPageName(int page) const
{
    const size_t i = static_cast<unsigned>(page);
    return i < vecPages.size() ? vecPages[i] : std::string();
}

int CALLBACK EnumFontFamExProc(const LOGFONTA* font, const TEXTMETRICA*, DWORD, LPARAM lParam)
{
    auto* data = reinterpret_cast<J_AttribData*>(lParam);
    if (!data) return 0;
    // A face can be reported once per character set; the set keeps one copy. strnlen bounds the
    // read to the array.
    if (font) data->setFonts.emplace(font->lfFaceName, strnlen(font->lfFaceName, LF_FACESIZE));
    return 1;
}

void FillFontList(HDC hdc, J_AttribData& data)
{
    LOGFONTA lf{};
    lf.lfCharSet = DEFAULT_CHARSET;
    ::EnumFontFamiliesExA(hdc, &lf, EnumFontFamExProc, reinterpret_cast<LPARAM>(&data), 0);
}
