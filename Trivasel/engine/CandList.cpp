/*
 * Reads candidate strings in place from the core's data, turns them into numbered row entries or
 * reports them to the core, and answers lookups by index. Two small walkers hide the difference in
 * layout, so one template fills a page for both kinds of list. FillPage starts from the list's
 * page number and may change its current page size; FillRange starts where the caller says and
 * records that in nBase. The getters turn an index into a candidate number from this same state,
 * so their answers belong to the latest fill.
 */
#include "engine/CandList.h"
#include <charconv>
#include <cstring>
#include "engine/CallFuc.h"
#include "GbkText.h"

namespace {

// The core's ConvertCode writes into the buffer it is given without knowing its
// size: hand it a zeroed buffer far larger than any conversion of the code
// (a syllable of two stored bytes becomes at most seven), then cut what it wrote.
constexpr size_t CONVERT_WORKBUF = 4096;

uint32_t ConvertInto(const std::string& src, uint32_t mode, std::string& out)
{
    // Codes of up to 504 bytes use the fixed minimum, since 504 * 8 + 64 is exactly 4096; a code
    // of 600 bytes gets 4864.
    const size_t size = src.size() * 8 + 64 > CONVERT_WORKBUF ? src.size() * 8 + 64 : CONVERT_WORKBUF;
    std::vector<char> work(size, '\0');
    uint32_t count = 0;
    // Only the typed form yields a count; for the display form the function returns 0.
    if (mode == CONVERT_TYPED)
        count = g_callFuc.ConvertCodeCount(src.c_str(), work.data());
    else
        g_callFuc.ConvertCode(src.c_str(), work.data());
    // Keeps strlen inside the buffer even when the conversion has filled it to the last byte.
    work[size - 1] = '\0';
    out.assign(work.data(), std::strlen(work.data()));
    return count;
}

// Gives a string without data as "" with length 0, so callers need no null test. Otherwise p
// points into the core's own storage and must not outlive it.
void CoreText(const CoreString& s, const char*& p, size_t& n)
{
    p = s.data();
    n = p ? s.length() : 0;
    if (!p) p = "";
}

bool IsEmptyText(const CoreString& s)
{
    const char* p;
    size_t n;
    CoreText(s, p, n);
    return n == 0;
}

// Accepts null so that the result of NthCand can be passed straight in; a missing candidate then
// reads as an empty string.
std::string CoreTextString(const CoreString* s)
{
    if (!s) return std::string();
    const char* p;
    size_t n;
    CoreText(*s, p, n);
    return std::string(p, n);
}

// Copies a candidate text into a work buffer, cut to fit at a character boundary.
size_t ToWork(char (&work)[CAND_WORKBUF], const char* p, size_t n)
{
    return GbkCopyTerminated(work, sizeof(work), p, n);
}

// "%d.%s" as one row entry, cut to the work-buffer size.
std::string FormatEntry(uint32_t number, const char* text)
{
    char digits[16];
    // to_chars writes no terminator, so the digit count comes from the end pointer. A 32-bit
    // number has at most ten digits and fits the 16 bytes.
    char* end = std::to_chars(digits, digits + sizeof(digits), number).ptr;
    const size_t n = std::strlen(text);
    std::string entry;
    entry.reserve(static_cast<size_t>(end - digits) + 1 + n);
    entry.append(digits, static_cast<size_t>(end - digits));
    entry += '.';
    entry.append(text, n);
    // The number and the dot count towards the 511 bytes: with "10." in front, at most 508 bytes
    // of the text remain.
    entry.resize(GbkCutLength(entry.data(), entry.size(), CAND_WORKBUF - 1));
    return entry;
}

// The position travels in SetInfo's size argument, and only its low 16 bits are passed. The cast
// is needed because SetInfo takes a non-const pointer.
void NotifyCandidate(const char* text, uint32_t position)
{
    g_callFuc.SetInfo(KBI_CAND, KBI_CAND_ADD, const_cast<char*>(text), position & 0xFFFFu);
}

int SystemMapTraditional(const char* src, int srcLen, char* dst, int dstLen)
{
    // Chinese (PRC) with the stroke-count sort order.
    constexpr LCID kChinesePrcStroke = MAKELCID(MAKELANGID(LANG_CHINESE, SUBLANG_CHINESE_SIMPLIFIED), SORT_CHINESE_PRC);
    static_assert(kChinesePrcStroke == 0x20804, "locale of the traditional mapping");
    return LCMapStringA(kChinesePrcStroke, LCMAP_TRADITIONAL_CHINESE, src, srcLen, dst, dstLen);
}

// Shared by all lists. It is looked up on each mapping, so a replacement takes effect with the
// next text; null selects the system mapping.
PFN_MapTraditional g_mapTraditional = nullptr;

// Walks the pinyin candidates from candidate k: groups from the last to the
// first, each in order.
class PyWalk {
public:
    // Finds candidate k by subtracting whole groups from the end. With groups of 3, 2 and 4
    // strings, k = 5 passes the last group, leaving 1, and stops at the second string of the
    // middle group. An empty group can never hold k and is passed over.
    PyWalk(const CoreGroupSeq* element, uint64_t k) : el_(element)
    {
        if (!el_) return;
        group_ = el_->size();
        while (group_ > 0) {
            size_t size = (*el_)[group_ - 1].size();
            if (k < size) {
                pos_ = static_cast<size_t>(k);
                return;
            }
            k -= size;
            --group_;
        }
    }
    bool Valid() const { return el_ && group_ > 0; }
    // group_ is one more than the index of the group being read, so that 0 can mean the end. Call
    // this only while Valid() is true.
    const CoreString& Cur() const { return (*el_)[group_ - 1][pos_]; }
    void Next()
    {
        ++pos_;
        // A loop rather than a single test, because several empty groups may follow one another
        // and Cur() must never land in one.
        while (group_ > 0 && pos_ >= (*el_)[group_ - 1].size()) {
            --group_;
            pos_ = 0;
        }
    }

private:
    const CoreGroupSeq* el_;
    size_t group_ = 0;
    size_t pos_ = 0;
};

// Offers the same four operations as PyWalk, so FillPageWalk can use either. The index stays
// 64-bit until Valid() has compared it with the size, so a large start is not truncated into
// range.
class NormalWalk {
public:
    NormalWalk(const CoreStringSeq* seq, uint64_t k) : seq_(seq), i_(k) {}
    bool Valid() const { return seq_ && i_ < seq_->size(); }
    const CoreString& Cur() const { return (*seq_)[static_cast<size_t>(i_)]; }
    void Next() { ++i_; }

private:
    const CoreStringSeq* seq_;
    uint64_t i_;
};

// One page of a list (see J_CandList::FillPage); skipEmpty for the pinyin list.
template <class Walk, class Source>
uint32_t FillPageWalk(J_CandList& list, const Source* source, uint32_t setsWidth, uint32_t* pWidthSet,
                      uint32_t* pWidth, uint32_t notifyCore, CandRow& row, bool cut, uint32_t traditional,
                      bool skipEmpty)
{
    // Callers may leave out either width pointer. Without pWidthSet the local 0 stands in, which
    // also rules out shrinking the page.
    uint32_t widthSetLocal = 0, widthLocal = 0;
    if (!pWidthSet) pWidthSet = &widthSetLocal;
    if (!pWidth) pWidth = &widthLocal;

    // Only page 0 may settle the page size. The row that sets the width fills up to the configured
    // size, and later rows are shrunk to about that width. Both start again from the configured
    // size, as an earlier fill may have reduced it. Other pages keep the size found on page 0, or
    // their start positions would shift.
    const bool first = list.nPage == 0 && setsWidth != 0;
    const bool shrink = list.nPage == 0 && setsWidth == 0 && *pWidthSet != 0;
    if (first || shrink) list.nCurPageSize = list.nPageSizeCfg;
    if (list.nCurPageSize == 0) list.nCurPageSize = 1;

    uint32_t n = 0;
    uint64_t total = 0;
    char work[CAND_WORKBUF];
    Walk walk(source, static_cast<uint64_t>(list.nPage) * list.nCurPageSize);
    for (; walk.Valid(); walk.Next()) {
        const char* p;
        size_t len;
        CoreText(walk.Cur(), p, len);
        if (skipEmpty && len == 0) continue;
        ToWork(work, p, len);
        if (cut) J_CandList::CutCode(work);
        if (traditional) J_CandList::ToTraditional(work, sizeof(work));
        // Counts bytes after cutting and mapping, without the number prefix, so widths are
        // compared in the form that is shown.
        total += std::strlen(work);
        // The core gets positions from 0 and the row is left alone; row entries are numbered from
        // 1, hence the increment before formatting.
        if (notifyCore) {
            NotifyCandidate(work, n);
            ++n;
        } else {
            ++n;
            row.push_back(FormatEntry(n, work));
        }
        // The candidate that passes the width is still placed and becomes the last one. With width
        // 10 and texts of 4 bytes, the third makes 12, so the page size becomes 3. This must
        // precede the test below, which then ends the page.
        if (shrink && total > *pWidth) list.nCurPageSize = n;
        if (n == list.nCurPageSize) break;
    }
    // If nothing was placed, *pWidthSet stays as it was and the next list can still set the width.
    if (first) {
        *pWidth = static_cast<uint32_t>(total > 0xFFFFFFFFu ? 0xFFFFFFFFu : total);
        if (n > 0) *pWidthSet = 1;
    }
    return n;
}

} // namespace

// ---- J_CandList ----

uint32_t J_CandList::Init(uint32_t pageSize, uint32_t id, uint32_t pinyin)
{
    if (pageSize == 0) pageSize = 1;  // the page arithmetic divides by it
    // The configured size is kept apart from the current one, because FillPage can shrink the
    // latter and later needs the original back.
    nPageSizeCfg = pageSize;
    nCurPageSize = pageSize;
    listId = id;
    bPinyin = pinyin;
    nPage = 0;
    nBase = 0;
    return 1;
}

// The result counts from 0: with 5 per page, 10 candidates give last page 1 and 11 give 2. It
// follows the current page size, so it can change after a fill.
uint32_t J_CandList::GetLastPage()
{
    uint32_t count = GetCount();
    if (count == 0) return 0;
    uint32_t size = nCurPageSize ? nCurPageSize : 1;
    return (count - 1) / size;
}

uint32_t J_CandList::GetPageItemCount()
{
    uint32_t count = GetCount();
    if (count == 0) return 0;
    uint32_t size = nCurPageSize ? nCurPageSize : 1;
    uint32_t last = (count - 1) / size;
    // A page beyond the last is treated like the last. With 5 per page, 11 candidates leave 1
    // there; 10 leave remainder 0, which means a full page of 5.
    if (nPage < last) return size;
    uint32_t r = count % size;
    return r ? r : size;
}

uint64_t J_CandList::CandNumber(uint32_t index, uint32_t absolute) const
{
    // Widened before the arithmetic so that large values do not wrap. On page 2 with 5 per page,
    // index 3 is candidate 13; with absolute set and nBase 7 it is candidate 10.
    if (absolute) return static_cast<uint64_t>(nBase) + index;
    return static_cast<uint64_t>(nPage) * nCurPageSize + index;
}

void J_CandList::CutCode(char* text)
{
    if (!text) return;
    // Only a letter that starts a character: a trail byte in 'a'..'z' at an
    // even offset (after a one-byte character) must not cut a character in two.
    size_t len = std::strlen(text);
    text[GbkCodeCutLength(text, len)] = '\0';
}

void J_CandList::ToTraditional(char* text, uint32_t bufSize)
{
    if (!text || bufSize == 0 || !*text) return;
    PFN_MapTraditional map = g_mapTraditional ? g_mapTraditional : SystemMapTraditional;
    int len = static_cast<int>(BoundedStrLen(text, bufSize - 1));
    // The first call only asks for the length. If either call fails, the text stays unmapped.
    int n = map(text, len, nullptr, 0);
    if (n <= 0) return;
    std::string mapped(static_cast<size_t>(n) + 1, '\0');
    int m = map(text, len, &mapped[0], n);
    if (m <= 0) return;
    // A substituted mapper may report more than it was given room for; the clamp keeps the copy
    // inside mapped.
    if (m > n) m = n;
    // The mapped text need not keep the byte length: keep what fits the buffer.
    size_t keep = GbkCutLength(mapped.data(), static_cast<size_t>(m), bufSize - 1);
    std::memcpy(text, mapped.data(), keep);
    text[keep] = '\0';
}

void J_CandList::SetTraditionalMapper(PFN_MapTraditional mapper)
{
    g_mapTraditional = mapper;
}

// ---- J_CandListPY ----

const CoreGroupSeq* J_CandListPY::Element(uint32_t which) const
{
    // pData points to an array of element pointers, and which is used as its index without a range
    // check, so pass only the PYDATA_ constants.
    auto elements = static_cast<const CoreGroupSeq* const*>(pData);
    return elements ? elements[which] : nullptr;
}

const CoreString* J_CandListPY::NthCand(const CoreGroupSeq* element, uint64_t n)
{
    PyWalk walk(element, n);
    return walk.Valid() ? &walk.Cur() : nullptr;
}

uint32_t J_CandListPY::GetNthCand(const CoreGroupSeq* element, uint64_t n, std::string& out)
{
    // When there is no such candidate, out keeps its previous content.
    const CoreString* s = NthCand(element, n);
    if (!s) return 0;
    out = CoreTextString(s);
    return 1;
}

uint32_t J_CandListPY::GetCount()
{
    const CoreGroupSeq* texts = Element(PYDATA_TEXT);
    if (!texts) return 0;
    uint64_t count = 0;
    // Empty texts are counted too, since candidate numbers include them; ShownCount gives the
    // number of visible entries.
    for (size_t g = 0; g < texts->size(); ++g) count += (*texts)[g].size();
    return static_cast<uint32_t>(count);
}

uint32_t J_CandListPY::FillPage(uint32_t setsWidth, uint32_t* pWidthSet, uint32_t* pWidth, uint32_t notifyCore,
                                CandRow& row, uint32_t, uint32_t traditional)
{
    if (!pData) return 0;
    // The fixed arguments mean that this list ignores cutCode and leaves empty texts out of the
    // row.
    return FillPageWalk<PyWalk>(*this, Element(PYDATA_TEXT), setsWidth, pWidthSet, pWidth, notifyCore, row, false,
                                traditional, true);
}

uint32_t J_CandListPY::FillRange(uint32_t start, uint32_t count, CandRow& row, uint32_t notifyCore, uint32_t,
                                 uint32_t traditional)
{
    if (!pData) return 0;
    // Recorded before the walk so that getters called with absolute set count from this same
    // start.
    nBase = start;
    const size_t before = row.size();
    char work[CAND_WORKBUF];
    // The limit applies to the whole row, including entries of earlier lists: with 3 already there
    // and count 5, at most 2 are added.
    for (PyWalk walk(Element(PYDATA_TEXT), start); walk.Valid() && row.size() < count; walk.Next()) {
        const char* p;
        size_t len;
        CoreText(walk.Cur(), p, len);
        if (len == 0) continue;
        ToWork(work, p, len);
        if (traditional) ToTraditional(work, sizeof(work));
        const uint32_t position = static_cast<uint32_t>(row.size());
        if (notifyCore) NotifyCandidate(work, position);
        row.push_back(FormatEntry(position + 1, work));
    }
    return static_cast<uint32_t>(row.size() - before);
}

std::string J_CandListPY::GetCandText(char* buf, uint32_t bufSize, uint32_t index, uint32_t absolute)
{
    std::string text = CoreTextString(NthCand(Element(PYDATA_TEXT), CandNumber(index, absolute)));
    GbkCopyToBuffer(buf, bufSize, text);
    return text;
}

std::string J_CandListPY::GetCandCode(char* buf, uint32_t bufSize, uint32_t index, uint32_t absolute)
{
    GbkCopyToBuffer(buf, bufSize, nullptr, 0);
    // The same candidate number is used in every element, so text, code, pinyin and tones belong
    // together only if their groups have matching sizes.
    const CoreString* stored = NthCand(Element(PYDATA_CODE), CandNumber(index, absolute));
    if (!stored) return std::string();
    std::string code = CoreTextString(stored);
    std::string display;
    ConvertInto(code, CONVERT_DISPLAY, display);
    if (!display.empty() && display.back() == ' ') display.pop_back();
    GbkCopyToBuffer(buf, bufSize, display);
    return code;
}

std::string J_CandListPY::GetCandPinyin(char* buf, uint32_t bufSize, uint32_t index, uint32_t* pSyllables,
                                        char* bufDisplay, uint32_t absolute, uint32_t displaySize)
{
    GbkCopyToBuffer(buf, bufSize, nullptr, 0);
    if (bufDisplay) GbkCopyToBuffer(bufDisplay, displaySize, nullptr, 0);
    if (pSyllables) *pSyllables = 0;
    const CoreString* stored = NthCand(Element(PYDATA_PINYIN), CandNumber(index, absolute));
    if (!stored) return std::string();
    std::string pinyin = CoreTextString(stored);
    std::string display;
    ConvertInto(pinyin, CONVERT_DISPLAY, display);
    if (bufDisplay) {
        GbkCopyToBuffer(bufDisplay, displaySize, display);
        std::string typed;
        // The stored pinyin is converted a second time, because the typed form and its syllable
        // count come from a different core call than the display form.
        uint32_t count = ConvertInto(pinyin, CONVERT_TYPED, typed);
        GbkCopyToBuffer(buf, bufSize, typed);
        if (pSyllables) *pSyllables = count;
    } else {
        GbkCopyToBuffer(buf, bufSize, display);
        if (pSyllables) {
            uint32_t blanks = 0;
            // The trailing blank is still there, unlike in GetCandCode, so a display form "ni hao
            // " counts 2.
            for (char c : display) blanks += (c == ' ');
            *pSyllables = blanks;
        }
    }
    return pinyin;
}

std::string J_CandListPY::GetCandTones(char* buf, uint32_t bufSize, uint32_t index, uint32_t absolute)
{
    std::string tones = CoreTextString(NthCand(Element(PYDATA_TONES), CandNumber(index, absolute)));
    GbkCopyToBuffer(buf, bufSize, tones);
    return tones;
}

bool J_CandListPY::ShownIndex(uint32_t number, uint32_t absolute, uint32_t& index)
{
    // Numbers start at 1. The page-size limit applies only on the current page; a mixed-page
    // number has none.
    if (number == 0 || (!absolute && number > nCurPageSize)) return false;
    uint32_t seen = 0, offset = 0;
    // offset advances over empty texts while seen does not. For the texts "A", "" and "B", number
    // 2 gives index 2.
    for (PyWalk walk(Element(PYDATA_TEXT), CandNumber(0, absolute)); walk.Valid(); walk.Next(), ++offset) {
        if (IsEmptyText(walk.Cur())) continue;
        if (++seen == number) {
            index = offset;
            return true;
        }
    }
    return false;
}

uint32_t J_CandListPY::ShownCount()
{
    uint32_t seen = 0;
    // Walks on past empty texts until the page is full, as FillPage does, so the count matches the
    // row.
    for (PyWalk walk(Element(PYDATA_TEXT), CandNumber(0, 0)); walk.Valid() && seen < nCurPageSize; walk.Next())
        if (!IsEmptyText(walk.Cur())) ++seen;
    return seen;
}

// ---- J_CandListNormal ----

uint32_t J_CandListNormal::GetCount()
{
    const CoreStringSeq* seq = Seq();
    return seq ? static_cast<uint32_t>(seq->size()) : 0;
}

uint32_t J_CandListNormal::FillPage(uint32_t setsWidth, uint32_t* pWidthSet, uint32_t* pWidth, uint32_t notifyCore,
                                    CandRow& row, uint32_t cutCode, uint32_t traditional)
{
    if (!pData) return 0;
    // Empty texts keep their entry here, so entry k of a page is always index k - 1.
    return FillPageWalk<NormalWalk>(*this, Seq(), setsWidth, pWidthSet, pWidth, notifyCore, row, cutCode != 0,
                                    traditional, false);
}

uint32_t J_CandListNormal::FillRange(uint32_t start, uint32_t count, CandRow& row, uint32_t notifyCore,
                                     uint32_t cutCode, uint32_t traditional)
{
    // A start equal to the count is accepted: it places nothing but still moves nBase. A larger
    // one leaves nBase alone.
    if (!pData || start > GetCount()) return 0;
    nBase = start;
    const size_t before = row.size();
    char stored[CAND_WORKBUF];
    char work[CAND_WORKBUF];
    for (NormalWalk walk(Seq(), start); walk.Valid() && row.size() < count; walk.Next()) {
        const char* p;
        size_t len;
        CoreText(walk.Cur(), p, len);
        const uint32_t position = static_cast<uint32_t>(row.size());
        // The core receives the stored text, before cutting and mapping; only the row shows the
        // changed form. The pinyin list reports the mapped text instead.
        if (notifyCore) {
            ToWork(stored, p, len);
            NotifyCandidate(stored, position);
        }
        ToWork(work, p, len);
        if (cutCode) CutCode(work);
        if (traditional) ToTraditional(work, sizeof(work));
        row.push_back(FormatEntry(position + 1, work));
    }
    return static_cast<uint32_t>(row.size() - before);
}

std::string J_CandListNormal::GetCandText(char* buf, uint32_t bufSize, uint32_t index, uint32_t absolute)
{
    NormalWalk walk(Seq(), CandNumber(index, absolute));
    std::string text = walk.Valid() ? CoreTextString(&walk.Cur()) : std::string();
    GbkCopyToBuffer(buf, bufSize, text);
    return text;
}

std::string J_CandListNormal::GetCandCode(char* buf, uint32_t bufSize, uint32_t, uint32_t)
{
    // A std::string cannot be built from a null pointer, so no input becomes an empty code.
    const char* input = g_callFuc.GetInputBuffer();
    std::string code = input ? std::string(input) : std::string();
    GbkCopyToBuffer(buf, bufSize, code);
    return code;
}
