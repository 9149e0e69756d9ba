/*
 * Forwards calls through a table of function pointers that Assign copies into slots. An empty slot
 * is skipped, and methods with a result then give 0 or null. Most operations are thin forms of
 * SetInfo, GetU32 or GetPtr, which pass a category, an id, a data pointer and a size. A 1 from
 * SetInfo and the methods built on it means only that the slot was filled, not that the operation
 * worked.
 */
#include "engine/CallFuc.h"
#include <cstring>
#include "engine/CandList.h"

void J_CallFuc::Assign(const J_CallFucSlots* table, uint32_t size)
{
    if (!table) return;
    // Copies the smaller of the two byte sizes: a shorter table replaces only the leading slots
    // and leaves the rest as they were, while a longer one loses its tail.
    std::memcpy(&slots, table, size < sizeof(slots) ? size : sizeof(slots));
}

uint32_t J_CallFuc::QueryList(const char* text, uint32_t listIndex, uint32_t mode)
{
    if (!slots.QueryList) return 0;
    slots.QueryList(text, listIndex, mode);
    return 1;
}

uint32_t J_CallFuc::ConvertCode(const char* src, char* dst)
{
    if (!slots.ConvertCode) return 0;
    slots.ConvertCode(src, dst, CONVERT_DISPLAY);
    return 1;
}

uint32_t J_CallFuc::ConvertCodeCount(const char* src, char* dst)
{
    if (!slots.ConvertCode) return 0;
    // Unlike ConvertCode, this passes on the slot's own result, so 0 can mean an empty slot or a
    // real result of 0.
    return slots.ConvertCode(src, dst, CONVERT_TYPED);
}

uint32_t J_CallFuc::LearnPhrase(const std::string& code, const std::string& textAndTones, uint32_t listId)
{
    if (!slots.LearnPhrase) return 0;
    slots.LearnPhrase(code.c_str(), textAndTones.c_str(), listId);
    return 1;
}

uint32_t J_CallFuc::SetInfo(uint32_t category, uint32_t id, void* data, uint32_t size)
{
    if (!slots.SetInfo) return 0;
    slots.SetInfo(category, id, data, size);
    return 1;
}

namespace {
uint32_t GetU32(const J_CallFucSlots& s, uint32_t category, uint32_t id)
{
    // Preset to 0, which is what the caller gets if the slot is empty or writes nothing.
    uint32_t value = 0;
    if (s.GetInfo) s.GetInfo(category, id, &value, sizeof(value));
    return value;
}

const char* GetPtr(const J_CallFucSlots& s, uint32_t category, uint32_t id)
{
    const char* p = nullptr;
    // The slot stores a pointer, not text: it gets the address of p and the size of a pointer.
    if (s.GetInfo) s.GetInfo(category, id, &p, sizeof(p));
    return p;
}
} // namespace

const char* J_CallFuc::GetInputBuffer() { return GetPtr(slots, KBI_CTX, KBI_CTX_INPUT); }
const char* J_CallFuc::GetAuxText() { return GetPtr(slots, KBI_CTX, KBI_CTX_AUXTEXT); }
uint32_t J_CallFuc::GetInputLength() { return GetU32(slots, KBI_COMP, KBI_COMP_LENGTH); }
uint32_t J_CallFuc::GetCaret() { return GetU32(slots, KBI_COMP, KBI_COMP_CARET); }
uint32_t J_CallFuc::IsOpen() { return GetU32(slots, KBI_STATUS, KBI_STATUS_OPEN); }
uint32_t J_CallFuc::GetConversion() { return GetU32(slots, KBI_STATUS, KBI_STATUS_CONVERSION); }
uint32_t J_CallFuc::GetOptions() { return GetU32(slots, KBI_STATUS, KBI_STATUS_OPTIONS); }

uint32_t J_CallFuc::Commit(const char* text, uint32_t length)
{
    return SetInfo(KBI_RESULT, KBI_RESULT_COMMIT, const_cast<char*>(text), length);
}

uint32_t J_CallFuc::ToggleConversion(uint32_t mask)
{
    // The address is that of this call's own parameter, so it is valid only until the call
    // returns.
    return SetInfo(KBI_CTX, KBI_CTX_TOGGLECONVERSION, &mask, sizeof(mask));
}

uint32_t J_CallFuc::ToggleOption(uint32_t mask)
{
    return SetInfo(KBI_CTX, KBI_CTX_TOGGLEOPTIONS, &mask, sizeof(mask));
}

uint32_t J_CallFuc::InsertChar(uint16_t ch)
{
    return SetInfo(KBI_COMP, KBI_COMP_INSERTCHAR, &ch, sizeof(ch));
}

uint32_t J_CallFuc::DeleteChar(uint32_t backspace)
{
    // Any non-zero value selects backspace, not just 1.
    return SetInfo(KBI_COMP, backspace ? KBI_COMP_BACKSPACE : KBI_COMP_DELETE, nullptr, 0);
}

uint32_t J_CallFuc::ClearInput() { return SetInfo(KBI_COMP, KBI_COMP_CLEAR, nullptr, 0); }
uint32_t J_CallFuc::StartComposition() { return SetInfo(KBI_COMP, KBI_COMP_START, nullptr, 0); }
uint32_t J_CallFuc::UpdateComposition() { return SetInfo(KBI_COMP, KBI_COMP_UPDATE, nullptr, 0); }

uint32_t J_CallFuc::SetCaret(const char* input, uint32_t caret)
{
    // The size argument carries the caret here, not the byte length of input; SetCompDisplay does
    // the same.
    return SetInfo(KBI_COMP, KBI_COMP_SETCARET, const_cast<char*>(input), caret);
}

uint32_t J_CallFuc::SetCompDisplay(const char* display, uint32_t caret)
{
    return SetInfo(KBI_COMP, KBI_COMP_DISPLAY, const_cast<char*>(display), caret);
}

void J_CallFuc::ClearCandList(uint32_t listId)
{
    SetInfo(KBI_CAND, KBI_CAND_CLEAR, &listId, sizeof(listId));
}

void J_CallFuc::ClearCandList(const J_CandList& list)
{
    // Only the list's id is passed on; the list object itself is not changed here.
    ClearCandList(list.listId);
}

uint32_t J_CallFuc::CandListDone() { return SetInfo(KBI_CAND, KBI_CAND_DONE, nullptr, 0); }

void J_CallFuc::SetSoftKbLayout(uint32_t layout)
{
    if (slots.SoftKbInfo) slots.SoftKbInfo(SOFTKB_SET, &layout, sizeof(layout));
}

uint32_t J_CallFuc::GetSoftKbLayout()
{
    uint32_t layout = 0;
    if (slots.SoftKbInfo) slots.SoftKbInfo(SOFTKB_GET, &layout, sizeof(layout));
    return layout;
}
