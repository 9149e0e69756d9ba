// The engine's only way into the core: the six callback slots and the thin
// operations every other part of the engine calls them through.
#pragma once
#include <string>
#include "zemq_core_abi.h"

class J_CandList;

// Holds nothing but the slot table, so its methods add no size; a virtual method or another data
// member would break the size check below.
class J_CallFuc {
public:
    // Value-initialised, so the slots start out as null until Assign fills them.
    J_CallFucSlots slots{};

    void Assign(const J_CallFucSlots* table, uint32_t size);

    uint32_t QueryList(const char* text, uint32_t listIndex, uint32_t mode);
    // No destination size is passed, so the caller must supply room for the whole result, as
    // ConvertInto does in CandList.cpp.
    uint32_t ConvertCode(const char* src, char* dst);
    uint32_t ConvertCodeCount(const char* src, char* dst);
    uint32_t LearnPhrase(const std::string& code, const std::string& textAndTones, uint32_t listId);
    // The meaning of size depends on the category: for KBI_CAND with KBI_CAND_ADD it carries the
    // candidate's position, not a byte count.
    uint32_t SetInfo(uint32_t category, uint32_t id, void* data, uint32_t size);
    const char* GetInputBuffer();
    const char* GetAuxText();
    uint32_t GetInputLength();
    uint32_t GetCaret();
    uint32_t IsOpen();
    uint32_t GetConversion();
    uint32_t GetOptions();
    uint32_t Commit(const char* text, uint32_t length);
    uint32_t ToggleConversion(uint32_t mask);
    uint32_t ToggleOption(uint32_t mask);
    uint32_t InsertChar(uint16_t ch);
    uint32_t DeleteChar(uint32_t backspace);
    uint32_t ClearInput();
    uint32_t StartComposition();
    uint32_t UpdateComposition();
    uint32_t SetCaret(const char* input, uint32_t caret);
    uint32_t SetCompDisplay(const char* display, uint32_t caret);
    void ClearCandList(uint32_t listId);
    void ClearCandList(const J_CandList& list);
    uint32_t CandListDone();
    void SetSoftKbLayout(uint32_t layout);
    uint32_t GetSoftKbLayout();
};
// Six slots in 48 bytes means eight bytes each, which ties this layout to a 64-bit build.
static_assert(sizeof(J_CallFuc) == 48, "J_CallFuc holds exactly the six slots");

extern J_CallFuc g_callFuc;
