/*
 * Keeps the converted part of the input as four parallel lists, pushed, popped and cleared
 * together so that one index means one segment in all four. Join and ConvertedLength read the
 * lists without changing them.
 */
#include "engine/SegmentStack.h"
#include "GbkText.h"

void J_SegmentStack::Push(const std::string& text, const std::string& code, const std::string& input,
                          const std::string& tone)
{
    vecText.push_back(text);
    vecCode.push_back(code);
    vecInput.push_back(input);
    vecTone.push_back(tone);
}

void J_SegmentStack::Pop()
{
    // Each list is tested by itself because pop_back on an empty vector is undefined.
    if (!vecText.empty()) vecText.pop_back();
    if (!vecCode.empty()) vecCode.pop_back();
    if (!vecInput.empty()) vecInput.pop_back();
    if (!vecTone.empty()) vecTone.pop_back();
}

void J_SegmentStack::Clear()
{
    vecText.clear();
    vecCode.clear();
    vecInput.clear();
    vecTone.clear();
}

std::string J_SegmentStack::Join(uint32_t kind, char* buf, uint32_t bufSize) const
{
    const std::vector<std::string>* list = nullptr;
    switch (kind) {
    case SEG_TEXT: list = &vecText; break;
    case SEG_CODE: list = &vecCode; break;
    case SEG_INPUT: list = &vecInput; break;
    case SEG_TONE: list = &vecTone; break;
    default: return std::string();
    }
    std::string joined;
    for (const std::string& s : *list) joined += s;
    GbkCopyToBuffer(buf, bufSize, joined);
    return joined;
}

uint32_t J_SegmentStack::ConvertedLength() const
{
    // Counts bytes of input, not of text: inputs "ni" and "hao" give 5.
    size_t n = 0;
    for (const std::string& s : vecInput) n += s.size();
    return static_cast<uint32_t>(n);
}
