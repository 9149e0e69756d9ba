// The converted segments of the current input, first converted first.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

enum : uint32_t {
    SEG_TEXT = 1,
    SEG_CODE = 2,
    SEG_INPUT = 3,
    SEG_TONE = 4,
};

class J_SegmentStack {
public:
    void Push(const std::string& text, const std::string& code, const std::string& input, const std::string& tone);
    void Pop();
    void Clear();
    // All entries of one kind joined; with a buffer, also copied into it (cut to fit).
    std::string Join(uint32_t kind, char* buf = nullptr, uint32_t bufSize = 0) const;
    // Offset in the core's input where the pending input begins.
    uint32_t ConvertedLength() const;
    uint32_t Count() const { return static_cast<uint32_t>(vecText.size()); }

    std::vector<std::string> vecText;
    std::vector<std::string> vecCode;
    std::vector<std::string> vecInput;
    std::vector<std::string> vecTone;
};
