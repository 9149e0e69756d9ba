// Which virtual keys the input method takes while the input is empty and
// while input is pending. Indexed by virtual-key code; codes of 256 or more
// are never taken.
#pragma once
#include <windows.h>
#include <array>
#include <cstdint>

namespace keytables {

constexpr std::array<uint8_t, 256> BuildIdle()
{
    std::array<uint8_t, 256> t{};
    t[VK_SHIFT] = t[VK_CONTROL] = t[VK_SPACE] = 1;
    for (int k = '0'; k <= '9'; ++k) t[k] = 1;
    for (int k = 'A'; k <= 'Z'; ++k) t[k] = 1;
    for (int k = VK_OEM_1; k <= VK_OEM_3; ++k) t[k] = 1;  // ; = , - . / `
    for (int k = VK_OEM_4; k <= VK_OEM_7; ++k) t[k] = 1;  // [ \ ] 
    return t;
}

constexpr std::array<uint8_t, 256> BuildBusy()
{
    std::array<uint8_t, 256> t = BuildIdle();
    t[VK_BACK] = t[VK_TAB] = t[VK_RETURN] = t[VK_ESCAPE] = t[VK_DELETE] = 1;
    for (int k = VK_PRIOR; k <= VK_DOWN; ++k) t[k] = 1;  // paging keys and arrows
    for (int k = VK_NUMPAD0; k <= VK_DIVIDE; ++k) t[k] = 1;  // the number pad
    return t;
}

}  // namespace keytables

constexpr std::array<uint8_t, 256> kIdleKeys = keytables::BuildIdle();
constexpr std::array<uint8_t, 256> kBusyKeys = keytables::BuildBusy();

inline uint32_t KeyTableAnswer(const std::array<uint8_t, 256>& table, uint32_t vKey)
{
    return vKey < table.size() ? table[vKey] : 0;
}

// Held keys of a 256-byte key state (bit 0x80); a null state holds none.
inline bool Held(const uint8_t* keyState, uint32_t vk) { return keyState && vk < 256 && (keyState[vk] & 0x80); }

// The characters of Backspace and Tab in a key word.
constexpr uint32_t BACKSPACE_CHAR = 8;
constexpr uint32_t TAB_CHAR = 9;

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
