// Fixed character tables of the engine: the soft-keyboard layouts and the
// punctuation of the direct keys. Pure data and lookups, no state.
#pragma once
#include <cstdint>

constexpr int kSoftKbLayouts = 13;
constexpr int kSoftKbCells = 49;

// One GBK double-byte character per cell, two blanks for an empty cell;
// cell 48 is zero and no key reaches it.
struct SoftKbTable {
    char cell[kSoftKbLayouts][kSoftKbCells][2];
};
extern const SoftKbTable kSoftKbPlain;
extern const SoftKbTable kSoftKbShift;

// Cell of a virtual key in every layout, or -1 when the key has no cell.
inline int SoftKbCellOfKey(uint32_t vk)
{
    if (vk == 32 || vk == 13) return 0;
    if (vk >= 48 && vk <= 57) return static_cast<int>(vk) - 47;
    if (vk >= 65 && vk <= 90) return static_cast<int>(vk) - 54;
    if (vk >= 186 && vk <= 191) return static_cast<int>(vk) - 149;
    if (vk == 192) return 43;
    if (vk >= 219 && vk <= 222) return static_cast<int>(vk) - 175;
    return -1;
}

inline bool SoftKbCellEmpty(const char* cell) { return cell[0] == ' ' && cell[1] == ' '; }

// Texts of one direct key for output modes 1, 2 and 3 (NUL-terminated GBK).
struct PunctEntry {
    char key[6];
    char fullWidth[6];
    char chinese[6];
    char both[6];
};
static_assert(sizeof(PunctEntry) == 24, "punctuation record is 24 bytes");

constexpr int kPunctCount = 32;
constexpr int kPunctDoubleQuote = 17;
constexpr int kPunctApostrophe = 28;
extern const PunctEntry kPunctTable[kPunctCount];

// Text a direct key produces in output mode 1 to 3, or null when the key has
// no record (or the mode is 0). In modes 2 and 3 the two quote records
// alternate between their opening and closing forms through the two flags.
const char* PunctText(unsigned char ch, uint32_t mode, uint32_t* pDoubleQuoteOpen, uint32_t* pSingleQuoteOpen);
