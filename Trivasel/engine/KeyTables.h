// Which virtual keys the input method takes while the input is empty and
// while input is pending. Indexed by virtual-key code; codes of 256 or more
// are never taken.
#pragma once
#include <array>
#include <cstdint>

namespace keytables {

constexpr std::array<uint8_t, 256> BuildIdle()
{
    std::array<uint8_t, 256> t{};
    t[16] = t[17] = 1;  // Shift, Ctrl
    t[32] = 1;          // Space
    for (int k = 48; k <= 57; ++k) t[k] = 1;
    for (int k = 65; k <= 90; ++k) t[k] = 1;
    for (int k = 186; k <= 192; ++k) t[k] = 1;
    for (int k = 219; k <= 222; ++k) t[k] = 1;
    return t;
}

constexpr std::array<uint8_t, 256> BuildBusy()
{
    std::array<uint8_t, 256> t = BuildIdle();
    t[8] = t[9] = t[13] = t[27] = 1;  // Backspace, Tab, Enter, Esc
    for (int k = 33; k <= 40; ++k) t[k] = 1;
    t[46] = 1;                        // Delete
    for (int k = 96; k <= 111; ++k) t[k] = 1;
    return t;
}

}  // namespace keytables

constexpr std::array<uint8_t, 256> kIdleKeys = keytables::BuildIdle();
constexpr std::array<uint8_t, 256> kBusyKeys = keytables::BuildBusy();

inline uint32_t KeyTableAnswer(const std::array<uint8_t, 256>& table, uint32_t vKey)
{
    return vKey < table.size() ? table[vKey] : 0;
}

// Classes of a key handled by zemqkb_ImeToAsciiEx; 0 drops the key.
enum : uint32_t {
    KEY_NONE = 0,
    KEY_EDIT = 1,
    KEY_SELECT = 2,
    KEY_DIRECT = 3,
};

// 1 while Shift or Ctrl has been held together with another key, so that the
// release of that modifier does not count as a hotkey of its own. A flag of
// the library, kept between calls.
extern uint32_t g_bModifierChord;
