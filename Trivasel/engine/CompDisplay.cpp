#include "engine/CompDisplay.h"
#include <cstring>
#include "GbkText.h"
#include "engine/InputEditing.h"
#include "engine/KbEngine.h"

namespace compdisp {

const char kToneMarks[6][9] = {
    "āáǎà", // a
    "ōóǒò", // o
    "ēéěè", // e
    "īíǐì", // i
    "ūúǔù", // u
    "ǖǘǚǜ", // v
};

namespace {

// Appends to a fixed NUL-terminated buffer while the text fits, never
// splitting a double-byte character.
class BoundedText {
public:
    BoundedText(char* buf, uint32_t size) : m_buf(buf), m_size(size)
    {
        if (m_buf && m_size) std::memset(m_buf, 0, m_size);
    }
    void Append(const char* s, size_t n)
    {
        if (!m_buf || m_size == 0 || !s) return;
        size_t k = GbkCutLength(s, n, m_size - 1 - m_len);
        std::memcpy(m_buf + m_len, s, k);
        m_len += k;
        m_buf[m_len] = '\0';
    }
    void Append(const std::string& s) { Append(s.data(), s.size()); }
    void DropTrailingBlank()
    {
        if (m_len > 0 && m_buf[m_len - 1] == ' ') m_buf[--m_len] = '\0';
    }
    size_t Length() const { return m_len; }

private:
    char* m_buf;
    uint32_t m_size;
    size_t m_len = 0;
};

int VowelRow(char c)
{
    switch (c) {
    case 'a': return 0;
    case 'o': return 1;
    case 'e': return 2;
    case 'i': return 3;
    case 'u': return 4;
    case 'v': return 5;
    default: return -1;
    }
}

// Position of the vowel that carries the tone mark in one syllable (its
// trailing blank excluded), or npos.
size_t ToneVowel(const std::string& syl)
{
    const size_t end = syl.size() - 1;
    for (char v : {'a', 'o', 'e'}) {
        size_t p = syl.find(v);
        if (p < end) return p;
    }
    for (size_t j = end; j-- > 1;)
        if (syl[j] == 'i' || syl[j] == 'u' || syl[j] == 'v') return j;
    return std::string::npos;
}

} // namespace

uint32_t MarkTones(const char* storedPinyin, const char* display, const char* tones, uint32_t toneCount,
                   char* out, uint32_t outSize)
{
    if (!out || outSize == 0) return 0;
    std::memset(out, 0, outSize);
    if (!display || !tones) return 0;
    const size_t dlen = std::strlen(display);
    const size_t slen = storedPinyin ? std::strlen(storedPinyin) : 0;
    size_t pos = 0, len = 0;
    uint32_t marked = 0;
    // Syllables past the tone values are copied unmarked: the display must
    // still show, and cover, every syllable of the candidate.
    for (uint32_t i = 0;; ++i) {
        size_t e = pos;
        while (e - pos < 10 && e < dlen && display[e] != ' ') ++e;
        if (e - pos == 10 || e >= dlen) break;
        std::string syl(display + pos, e - pos + 1);
        pos = e + 1;

        // Tone values 2 to 5 stand for the first to fourth tone; the core may
        // hand them over as digits.
        unsigned tv = i < toneCount ? static_cast<unsigned char>(tones[i]) : 0;
        if (tv >= '0' && tv <= '9') tv -= '0';
        const bool noTone = 2 * size_t(i) + 1 < slen && storedPinyin[2 * i + 1] == '<';
        bool counted = false;
        if (tv >= 2 && tv <= 5 && !noTone) {
            size_t p = ToneVowel(syl);
            if (p != std::string::npos) {
                syl.replace(p, 1, kToneMarks[VowelRow(syl[p])] + 2 * (tv - 2), 2);
                counted = true;
            }
        }
        if (len + syl.size() > outSize - 1) break;
        std::memcpy(out + len, syl.data(), syl.size());
        len += syl.size();
        if (counted) ++marked;
    }
    return marked;
}

uint32_t BuildCompDisplay(const DisplayParts& d, char* out, uint32_t outSize)
{
    BoundedText text(out, outSize);
    const char* input = d.input ? d.input : "";
    text.Append(d.joined);
    const size_t T = text.Length();

    const uint32_t apostropheEnd = d.c > d.v ? d.c : d.n;
    int64_t a = 0;
    for (uint32_t i = d.v; i < apostropheEnd; ++i)
        if (input[i] == '\'') ++a;

    if (!d.pinyinCand) {
        if (d.v < d.n) text.Append(input + d.v, d.n - d.v);
    } else {
        text.Append(d.P);
        int64_t covered = int64_t(d.P.size()) - d.x;
        if (covered < 0) covered = 0;
        // A pinyin that ends right at the caret shows without its last blank,
        // unless the caret stands after a separator.
        if (d.c > 0 && int64_t(d.c) - a == int64_t(d.v) + covered && input[d.c - 1] != '\'')
            text.DropTrailingBlank();
        int64_t restFrom = int64_t(d.v) + covered + a;
        // A pinyin that ends inside a double-byte character of the input covers all of it.
        if (restFrom < int64_t(d.n) && GbkCutLength(input, d.n, size_t(restFrom)) != size_t(restFrom)) ++restFrom;
        if (restFrom < int64_t(d.n)) text.Append(input + restFrom, size_t(d.n - restFrom));
    }

    int64_t caret = int64_t(T);
    if (d.c > d.v) {
        caret = int64_t(d.c) - int64_t(d.n) + int64_t(text.Length());
        if (caret < 0) caret = 0;
        if (caret > int64_t(text.Length())) caret = int64_t(text.Length());
    }

    if (d.doublePinyin && d.pinyinList) {
        text.Append("  [ ", 4);
        text.Append(d.Q);
        text.Append("]", 1);
    }
    return static_cast<uint32_t>(caret);
}

} // namespace compdisp

uint32_t J_KbEngine::MarkTones(const char* storedPinyin, const char* display, const char* tones,
                               uint32_t toneCount, char* out, uint32_t outSize)
{
    return compdisp::MarkTones(storedPinyin, display, tones, toneCount, out, outSize);
}

void J_KbEngine::UpdateCompStr(uint32_t)
{
    const inputedit::InputState in = inputedit::ReadInputState(segments);
    const uint32_t opts = g_callFuc.GetOptions();
    const uint32_t absolute = (opts & OPT_MIXEDPAGE) ? 1 : 0;
    const bool tones = (opts & OPT_TONEMARKS) != 0;

    compdisp::DisplayParts d;
    d.joined = segments.Join(SEG_TEXT);
    d.input = in.text;
    d.n = in.n;
    d.c = in.c;
    d.v = in.v;
    d.doublePinyin = (opts & OPT_DOUBLEPINYIN) != 0;

    J_CandList* list = GetCandList(LIST_CURRENT);
    d.pinyinList = list && pPyList && list == pPyList.get();
    uint32_t first = 0;   // the first entry the row shows
    if (d.pinyinList && list->GetPageItemCount() > 0 && ShownCand(list, 1, absolute, first)) {
        char form[512], display[512], marked[512];
        uint32_t count = 0;
        std::string stored = pPyList->GetCandPinyin(form, sizeof(form), first, &count,
                                                    d.doublePinyin ? display : nullptr, absolute, sizeof(display));
        const char* displayForm = d.doublePinyin ? display : form;
        std::string shown = displayForm;
        if (tones) {
            std::string toneValues = pPyList->GetCandTones(nullptr, 0, first, absolute);
            uint32_t nMarked = compdisp::MarkTones(stored.c_str(), displayForm, toneValues.c_str(),
                                                   static_cast<uint32_t>(toneValues.size()), marked, sizeof(marked));
            shown = marked;
            // What P stands for: the blanks the marked text really holds and one byte per mark.
            if (!d.doublePinyin) {
                count = nMarked;
                for (char ch : shown) count += (ch == ' ');
            }
        }
        if (d.doublePinyin) {
            d.P = form;
            d.Q = shown;
        } else {
            d.P = shown;
        }
        d.x = count;
        d.pinyinCand = true;
    }

    const uint32_t caret = compdisp::BuildCompDisplay(d, szCompDisplay, sizeof(szCompDisplay));
    g_callFuc.SetCompDisplay(szCompDisplay, caret);
    g_callFuc.UpdateComposition();
}
