// Input editing over plain data: the state of the core's input as the engine
// sees it, the walk that finds how much input a pinyin candidate consumes, and
// the caret's step back by one syllable.
#pragma once
#include <cstdint>
#include <string>

class J_SegmentStack;

namespace inputedit {

// The core's input with its length n, caret c and converted position v, all
// clamped to the text that is really there: the core may have changed its
// input under converted segments or left its caret past the end.
struct InputState {
    const char* text = "";
    uint32_t n = 0;
    uint32_t c = 0;
    uint32_t v = 0;

    // Pending input: from v to the caret, or to the end when the caret is not past v.
    uint32_t PendingEnd() const { return c > v ? c : n; }
};

InputState MakeInputState(const char* text, uint32_t reportedLength, uint32_t caret, uint32_t converted);
// Reads the core's input through the callbacks, with the segments' converted length.
InputState ReadInputState(const J_SegmentStack& segments);

// Longest result of the walk: the consumed input of one candidate.
constexpr size_t MATCH_MAX = 80;

// How much of the input from v a candidate with this pinyin (display form; its
// blanks do not count) consumes: matching bytes advance both, an apostrophe
// only the input, any other byte ends the walk and stays counted; when input
// or pinyin ran out, the apostrophes that follow are taken too.
std::string MatchInputWalk(const InputState& in, const std::string& pinyin);

// The caret one syllable back from c (never below v): one byte over an
// apostrophe, else the length of the pinyin's last syllable (after its last
// blank), else the whole pinyin.
uint32_t CaretBackOneSyllable(const InputState& in, const std::string& pinyin);

} // namespace inputedit
