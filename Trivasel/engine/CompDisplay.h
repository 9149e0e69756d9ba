// Composition display string over plain data: tone marks and the assembly of
// converted texts, the first pinyin candidate and the raw rest of the input.
#pragma once
#include <cstdint>
#include <string>

namespace compdisp {

// Toned forms of a, o, e, i, u and v (u with diaeresis): four two-byte GBK
// characters per vowel, first tone to fourth, then a terminator.
extern const char kToneMarks[6][9];

// Writes the display form with tone marks into out (outSize bytes, cleared
// first); syllables past the tone values are copied unmarked, syllables that
// do not fit whole are left out. Returns the number of syllables marked.
uint32_t MarkTones(const char* storedPinyin, const char* display, const char* tones, uint32_t toneCount,
                   char* out, uint32_t outSize);

struct DisplayParts {
    std::string joined;          // texts of the converted segments
    const char* input = "";      // the core's input, with n, c, v clamped to it
    uint32_t n = 0;
    uint32_t c = 0;
    uint32_t v = 0;
    bool pinyinList = false;     // the current list is the pinyin list
    bool pinyinCand = false;     // ... and its page has a first candidate (P, x, Q below)
    bool doublePinyin = false;
    std::string P;               // pinyin shown for the first candidate
    int64_t x = 0;               // bytes of P that stand for no input (blanks, tone marks)
    std::string Q;               // bracket text under double pinyin
};

// Fills out (outSize bytes) with the display string and returns its caret.
uint32_t BuildCompDisplay(const DisplayParts& parts, char* out, uint32_t outSize);

} // namespace compdisp
