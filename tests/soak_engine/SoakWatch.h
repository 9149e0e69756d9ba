// Callbacks that stand between the real Trivasel.dll and the reference core and
// check, call by call, what the engine hands the core: every text bounded and
// cut on a character boundary, the display caret inside the display, pages
// delivered position by position, list ids that name lists, commits made
// only after a full reset, carets inside the core's input.
#pragma once
#include <cstdio>
#include <cstring>
#include <set>
#include <string>
#include <vector>
#include "GbkText.h"
#include "refcore/RefCore.h"

namespace soak {

constexpr size_t kTextLimit = 512;   // texts the engine sends end within this many bytes

// Length of a NUL-terminated text, or kTextLimit when no NUL comes within it.
inline size_t BoundedLength(const char* s)
{
    size_t n = 0;
    while (n < kTextLimit && s[n]) ++n;
    return n;
}

// By the engine's own rule (lead bytes 0x81 to 0xFE).
inline bool EndsInLoneLead(const char* s, size_t n) { return GbkWholeLength(s, n) != n; }

// pos starts a character of s (or is its end), by the engine's rule.
inline bool IsBoundary(const std::string& s, size_t pos)
{
    return pos <= s.size() && GbkCutLength(s.data(), s.size(), pos) == pos;
}

// Whole GBK characters only: a lead 0x81-0xFE and a trail 0x40-0xFE other than 0x7F.
inline bool WellFormedGbk(const char* s, size_t n)
{
    for (size_t i = 0; i < n;) {
        const unsigned char b = static_cast<unsigned char>(s[i]);
        if (b < 0x80) {
            ++i;
            continue;
        }
        if (b == 0x80 || b == 0xFF || i + 1 >= n) return false;
        const unsigned char t = static_cast<unsigned char>(s[i + 1]);
        if (t < 0x40 || t == 0x7F || t == 0xFF) return false;
        i += 2;
    }
    return true;
}

inline std::string Hex(const std::string& s, size_t max = 48)
{
    std::string out;
    char b[8];
    for (size_t i = 0; i < s.size() && i < max; ++i) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        if (c >= 0x20 && c < 0x7F) {
            out += static_cast<char>(c);
        } else {
            std::snprintf(b, sizeof b, "\\x%02X", c);
            out += b;
        }
    }
    if (s.size() > max) out += "...(" + std::to_string(s.size()) + " bytes)";
    return out;
}

class Watch {
public:
    static Watch& Get()
    {
        static Watch w;
        return w;
    }

    // The list ids the engine may send with KBI_CAND_CLEAR, from the first
    // record it was given: the pinyin list its position, the others their
    // 1-based ordinal.
    void FirstInit(const J_KbConfig& cfg)
    {
        validIds.clear();
        listCount = cfg.nListCount;
        const bool py = cfg.nPyList < cfg.nListCount && cfg.nPyList < 0xFF;
        uint32_t k = 0;
        for (uint32_t i = 0; i < cfg.nListCount; ++i)
            validIds.insert(py && i == cfg.nPyList ? i : ++k);
        pageSize = cfg.nPageSize ? cfg.nPageSize : 1;
    }
    // A later record changes the page size when it reaches that field.
    void LaterInit(const J_KbConfig& cfg, uint32_t cfgSize)
    {
        if (cfgSize >= offsetof(J_KbConfig, nPageSize) + sizeof(cfg.nPageSize))
            pageSize = cfg.nPageSize ? cfg.nPageSize : 1;
    }

    J_CallFucSlots Slots(const J_CallFucSlots& core)
    {
        inner = core;
        J_CallFucSlots s;
        s.QueryList = &QueryList;
        s.ConvertCode = &ConvertCode;
        s.LearnPhrase = &LearnPhrase;
        s.SetInfo = &SetInfo;
        s.GetInfo = &GetInfo;
        s.SoftKbInfo = &SoftKbInfo;
        return s;
    }

    // One step of a session: checks made at its end, violations kept.
    void BeginStep()
    {
        RefCore* core = RefCore::Active();
        tainted = core && !WellFormedGbk(core->InputBuffer(), core->Input().size());
    }
    void EndStep()
    {
        if (addsSinceDone) Fail("page of " + std::to_string(addsSinceDone) + " candidates not completed by CAND_DONE");
        addsSinceDone = 0;
    }

    void Fail(const std::string& what)
    {
        if (violations.size() < 20) violations.push_back(what);
    }

    std::vector<std::string> violations;
    std::set<uint32_t> validIds;
    uint32_t listCount = 0;
    uint32_t pageSize = 1;
    uint32_t addsSinceDone = 0;
    bool tainted = false;   // the core's input held split characters during this step
    uint64_t commits = 0, displays = 0, pages = 0, learned = 0, dones = 0, choices = 0;
    J_CallFucSlots inner{};

private:
    // A text the engine sends: within the limit, and not ending in half a character.
    void CheckText(const char* what, const char* text, bool fromInput)
    {
        if (!text) {
            Fail(std::string(what) + ": null text");
            return;
        }
        const size_t n = BoundedLength(text);
        if (n == kTextLimit) {
            Fail(std::string(what) + ": not NUL-terminated within 512 bytes: " + Hex(std::string(text, 64)));
            return;
        }
        if (fromInput && tainted) return;
        if (EndsInLoneLead(text, n)) Fail(std::string(what) + " ends in a lone lead byte: " + Hex(std::string(text, n)));
    }

    // A text of any length that does not end in half a character.
    void CheckWholeText(const char* what, const char* text)
    {
        if (!text) {
            Fail(std::string(what) + ": null text");
            return;
        }
        const size_t n = std::strlen(text);
        if (!tainted && EndsInLoneLead(text, n))
            Fail(std::string(what) + " ends in a lone lead byte: " + Hex(std::string(text, n)));
    }

    void NoteInput()
    {
        RefCore* core = RefCore::Active();
        if (core && !WellFormedGbk(core->InputBuffer(), core->Input().size())) tainted = true;
    }

    void OnSet(uint32_t category, uint32_t id, void* data, uint32_t size)
    {
        NoteInput();
        RefCore* core = RefCore::Active();
        const char* text = static_cast<const char*>(data);
        if (category == KBI_COMP && id == KBI_COMP_INSERTCHAR) {
            const uint16_t ch = data ? *static_cast<const uint16_t*>(data) : 0;
            if ((ch & 0xFF) == 0) Fail("NUL inserted into the input");
            if (ch > 0xFF) Fail("inserted character " + std::to_string(ch) + " is not one byte");
        } else if (category == KBI_COMP && id == KBI_COMP_DISPLAY) {
            ++displays;
            CheckText("display", text, true);
            if (text) {
                const size_t n = BoundedLength(text);
                if (size > n)
                    Fail("display caret " + std::to_string(size) + " past the display's end " + std::to_string(n) +
                         ": " + Hex(std::string(text, n)));
            }
        } else if (category == KBI_COMP && id == KBI_COMP_SETCARET) {
            if (core && text != core->InputBuffer()) Fail("SETCARET not given the input pointer");
            if (core && size > core->Input().size())
                Fail("caret set to " + std::to_string(size) + " past the input's length " +
                     std::to_string(core->Input().size()));
            else if (core && !IsBoundary(core->Input(), size))
                Fail("caret set to " + std::to_string(size) + " inside a character of " + Hex(core->Input()));
        } else if (category == KBI_CAND && id == KBI_CAND_ADD) {
            CheckText("candidate", text, false);
            const uint32_t pos = size & 0xFFFF;
            if (pos != addsSinceDone)
                Fail("candidate at position " + std::to_string(pos) + ", expected " + std::to_string(addsSinceDone));
            if (pos >= pageSize)
                Fail("candidate position " + std::to_string(pos) + " beyond page size " + std::to_string(pageSize));
            ++addsSinceDone;
        } else if (category == KBI_CAND && id == KBI_CAND_DONE) {
            ++dones;
            if (addsSinceDone) ++pages;
            addsSinceDone = 0;
        } else if (category == KBI_CAND && id == KBI_CAND_CLEAR) {
            const uint32_t list = data ? *static_cast<const uint32_t*>(data) : 0xFFFFFFFFu;
            if (!validIds.count(list)) Fail("CAND_CLEAR with list id " + std::to_string(list) + ", no such list");
        } else if (category == KBI_RESULT && id == KBI_RESULT_COMMIT) {
            ++commits;
            if (!text) {
                Fail("commit: null text");
            } else if (size >= kTextLimit) {
                Fail("commit of " + std::to_string(size) + " bytes");
            } else {
                if (std::memchr(text, 0, size)) Fail("commit holds a NUL: " + Hex(std::string(text, size)));
                if (text[size] != '\0') Fail("commit text not terminated at its length");
                if (!tainted && EndsInLoneLead(text, size))
                    Fail("commit ends in a lone lead byte: " + Hex(std::string(text, size)));
            }
            if (core && !core->Input().empty()) Fail("commit while the input still holds " + Hex(core->Input()));
            if (core && (core->options & OPT_TEMPENGLISH)) Fail("commit with temporary English still on");
        }
    }

    static uint32_t QueryList(const char* text, uint32_t listIndex, uint32_t mode)
    {
        Watch& w = Get();
        w.NoteInput();
        if (!text) {
            w.Fail("query without text");
        } else if (BoundedLength(text) == kTextLimit) {
            w.Fail("query text not terminated within 512 bytes");
        }
        if (listIndex >= w.listCount) w.Fail("query of list " + std::to_string(listIndex));
        if (mode != QUERY_MODE_ONE && mode != QUERY_MODE_ALL) w.Fail("query mode " + std::to_string(mode));
        return w.inner.QueryList ? w.inner.QueryList(text, listIndex, mode) : 0;
    }
    static uint32_t ConvertCode(const char* src, char* dst, uint32_t mode)
    {
        Watch& w = Get();
        return w.inner.ConvertCode ? w.inner.ConvertCode(src, dst, mode) : 0;
    }
    static uint32_t LearnPhrase(const char* code, const char* textAndTones, uint32_t listId)
    {
        Watch& w = Get();
        w.NoteInput();
        ++w.learned;
        // Learned codes and tones are handed over whole, however long: only
        // the committed text in front of the tones is bounded.
        w.CheckWholeText("learned code", code);
        w.CheckWholeText("learned text", textAndTones);
        return w.inner.LearnPhrase ? w.inner.LearnPhrase(code, textAndTones, listId) : 0;
    }
    static uint32_t SetInfo(uint32_t category, uint32_t id, void* data, uint32_t size)
    {
        Watch& w = Get();
        w.OnSet(category, id, data, size);
        return w.inner.SetInfo ? w.inner.SetInfo(category, id, data, size) : 0;
    }
    static uint32_t GetInfo(uint32_t category, uint32_t id, void* data, uint32_t size)
    {
        Watch& w = Get();
        return w.inner.GetInfo ? w.inner.GetInfo(category, id, data, size) : 0;
    }
    static uint32_t SoftKbInfo(uint32_t op, uint32_t* layout, uint32_t size)
    {
        Watch& w = Get();
        if (op == SOFTKB_SET && layout && *layout > 12 && *layout != SOFTKB_NONE)
            w.Fail("soft keyboard set to layout " + std::to_string(*layout));
        return w.inner.SoftKbInfo ? w.inner.SoftKbInfo(op, layout, size) : 0;
    }
};

}  // namespace soak
