/*
 * Simulates a US keyboard in front of the engine. Send() is the centre: it works out the key data
 * from the state before the event, updates keyState, pushes it to the thread, and offers the key
 * to ProcessKey. Only a key that was taken goes on to ImeToAsciiEx, with its character attached.
 * Press, Release, Tap and Type all come down to Send(), while SetCapsLock() and ReleaseAll()
 * change the state without sending any event.
 */
#include "refcore/RefKeys.h"
#include <cstring>
#include "refcore/RefPlugin.h"

namespace {
// US layout of the punctuation keys: vk, plain, shifted.
struct PunctKey {
    UINT vk;
    char plain, shifted;
};
const PunctKey kPunct[] = {
    {VK_OEM_1, ';', ':'},  {VK_OEM_PLUS, '=', '+'}, {VK_OEM_COMMA, ',', '<'}, {VK_OEM_MINUS, '-', '_'},
    {VK_OEM_PERIOD, '.', '>'}, {VK_OEM_2, '/', '?'}, {VK_OEM_3, '`', '~'},   {VK_OEM_4, '[', '{'},
    {VK_OEM_5, '\\', '|'}, {VK_OEM_6, ']', '}'},   {VK_OEM_7, '\'', '"'},
};
// Indexed by the digit: '2' gives '@' and '0' gives ')'.
const char kShiftedDigits[] = ")!@#$%^&*(";

// Generic modifier and its left / right variants.
bool Sides(UINT vk, UINT& left, UINT& right)
{
    // left and right are written only when the answer is true; callers must not read them
    // otherwise.
    switch (vk) {
    case VK_SHIFT: left = VK_LSHIFT; right = VK_RSHIFT; return true;
    case VK_CONTROL: left = VK_LCONTROL; right = VK_RCONTROL; return true;
    case VK_MENU: left = VK_LMENU; right = VK_RMENU; return true;
    default: return false;
    }
}
}

RefKeyboard::RefKeyboard(const RefPlugin& plugin) : plugin_(plugin)
{
    Apply();
}

void RefKeyboard::Apply() const
{
    BYTE state[256];
    // threadState, when set, is shown to the thread in place of keyState and must hold 256 bytes
    // too. The copy is needed because SetKeyboardState takes a non-const pointer.
    std::memcpy(state, threadState ? threadState : keyState, sizeof state);
    SetKeyboardState(state);
}

bool RefKeyboard::IsExtended(UINT vk, bool right)
{
    switch (vk) {
    case VK_PRIOR: case VK_NEXT: case VK_END: case VK_HOME:
    case VK_LEFT: case VK_UP: case VK_RIGHT: case VK_DOWN:
    case VK_INSERT: case VK_DELETE: case VK_DIVIDE: case VK_NUMLOCK:
    case VK_RCONTROL: case VK_RMENU: case VK_LWIN: case VK_RWIN: case VK_APPS:
        return true;
    // The generic codes are extended only for the right-hand key. Right Shift is not extended at
    // all; its scan code tells it apart.
    case VK_CONTROL: case VK_MENU:
        return right;
    default:
        return false;
    }
}

UINT RefKeyboard::ScanCode(UINT vk, bool right)
{
    UINT left, rightVk;
    UINT mapped = vk;
    if (Sides(vk, left, rightVk))
        mapped = right ? rightVk : left;
    UINT scan = MapVirtualKeyA(mapped, 0);
    if (!scan)
        scan = MapVirtualKeyA(vk, 0);
    // The fallback through the generic VK_SHIFT yields 0x2A, the left key's code, so the right
    // key's 0x36 is put in.
    if (mapped == VK_RSHIFT && (scan == 0 || scan == 0x2A))
        scan = 0x36;
    // The scan code has eight bits in the key data; a wider value would spill into the extended
    // flag at bit 24.
    return scan & 0xFF;
}

// Packs the bits as in the lParam of a key message. Releasing right Ctrl with scan code 0x1D and
// no Alt held gives 0xC11D0001.
uint64_t RefKeyboard::KeyData(UINT vk, bool right, bool release, bool wasDown, bool altHeld)
{
    uint64_t d = 1;                                   // repeat count
    d |= static_cast<uint64_t>(ScanCode(vk, right)) << 16;
    if (IsExtended(vk, right))
        d |= 1ull << 24;
    if (altHeld)
        d |= 1ull << 29;                              // context code
    if (wasDown)
        d |= 1ull << 30;
    if (release)
        d |= 1ull << 31;
    return d;
}

char RefKeyboard::CharOf(UINT vk, bool shift, bool ctrl)
{
    // Virtual-key codes of letters equal the capitals. Ctrl wins over Shift and gives control
    // characters: Ctrl+C is 'C' - 'A' + 1 = 3.
    if (vk >= 'A' && vk <= 'Z') {
        if (ctrl)
            return static_cast<char>(vk - 'A' + 1);
        return static_cast<char>(shift ? vk : vk - 'A' + 'a');
    }
    if (ctrl)
        return 0;
    if (vk >= '0' && vk <= '9')
        return shift ? kShiftedDigits[vk - '0'] : static_cast<char>(vk);
    for (const PunctKey& p : kPunct)
        if (p.vk == vk)
            return shift ? p.shifted : p.plain;
    switch (vk) {
    case VK_SPACE: return ' ';
    case VK_RETURN: return '\r';
    case VK_ESCAPE: return 27;
    case VK_BACK: return 8;
    case VK_TAB: return 9;
    default: break;
    }
    if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD9)
        return static_cast<char>('0' + vk - VK_NUMPAD0);
    switch (vk) {
    case VK_MULTIPLY: return '*';
    case VK_ADD: return '+';
    case VK_SUBTRACT: return '-';
    case VK_DECIMAL: return '.';
    case VK_DIVIDE: return '/';
    default: return 0;
    }
}

// The reverse of CharOf for the main keys: '*' becomes Shift+8, not the keypad key. vk is left
// untouched when no key matches.
bool RefKeyboard::KeyOf(char c, UINT& vk, bool& shift)
{
    shift = false;
    if (c >= 'a' && c <= 'z') { vk = c - 'a' + 'A'; return true; }
    if (c >= 'A' && c <= 'Z') { vk = c; shift = true; return true; }
    if (c >= '0' && c <= '9') { vk = c; return true; }
    // The bound of ten keeps character 0 from matching the string's terminator.
    for (int d = 0; d < 10; ++d)
        if (kShiftedDigits[d] == c) { vk = '0' + d; shift = true; return true; }
    for (const PunctKey& p : kPunct) {
        if (p.plain == c) { vk = p.vk; return true; }
        if (p.shifted == c) { vk = p.vk; shift = true; return true; }
    }
    switch (c) {
    case ' ': vk = VK_SPACE; return true;
    case '\r': case '\n': vk = VK_RETURN; return true;
    case '\t': vk = VK_TAB; return true;
    case 8: vk = VK_BACK; return true;
    case 27: vk = VK_ESCAPE; return true;
    default: return false;
    }
}

bool RefKeyboard::KeyByName(const std::string& name, UINT& vk, bool& right)
{
    struct Named { const char* name; UINT vk; bool right; };
    static const Named kNames[] = {
        {"Space", VK_SPACE, false}, {"Enter", VK_RETURN, false}, {"Esc", VK_ESCAPE, false},
        {"Backspace", VK_BACK, false}, {"Tab", VK_TAB, false}, {"Left", VK_LEFT, false},
        {"Right", VK_RIGHT, false}, {"Up", VK_UP, false}, {"Down", VK_DOWN, false},
        {"Home", VK_HOME, false}, {"End", VK_END, false}, {"PageUp", VK_PRIOR, false},
        {"PageDown", VK_NEXT, false}, {"Delete", VK_DELETE, false}, {"Shift", VK_SHIFT, false},
        {"RShift", VK_SHIFT, true}, {"Ctrl", VK_CONTROL, false}, {"F5", VK_F5, false},
    };
    right = false;
    for (const Named& n : kNames)
        if (_stricmp(n.name, name.c_str()) == 0) {
            vk = n.vk;
            right = n.right;
            return true;
        }
    bool shift;
    // Any other name must be one character typed without Shift: "a" works, "A" is refused although
    // vk has been written by then.
    return name.size() == 1 && KeyOf(name[0], vk, shift) && !shift;
}

uint32_t RefKeyboard::Send(UINT vk, bool right, bool release)
{
    if (vk >= 256)
        return 0;
    bool wasDown = (keyState[vk] & 0x80) != 0;
    UINT left, rightVk;
    bool sided = Sides(vk, left, rightVk);
    // For a modifier the side's own entry decides, since the generic one may be down because of
    // the other side.
    if (sided)
        wasDown = (keyState[right ? rightVk : left] & 0x80) != 0;
    RefKeyEvent ev;
    ev.vk = vk;
    ev.release = release;
    bool alt = (keyState[VK_MENU] & 0x80) != 0 && vk != VK_MENU;
    // A release reports the key as previously down whatever keyState says.
    ev.lKeyData = KeyData(vk, right, release, release ? true : wasDown, alt);

    uint8_t bits = release ? 0 : 0x80;
    if (sided) {
        UINT side = right ? rightVk : left;
        UINT other = right ? left : rightVk;
        keyState[side] = (keyState[side] & 0x7F) | bits;
        // The generic key stays down while either side is: with both Shifts held, releasing one
        // leaves VK_SHIFT at 0x80. The 0x7F masks preserve the toggle bit.
        keyState[vk] = (keyState[vk] & 0x7F) | ((keyState[side] | keyState[other]) & 0x80);
    } else {
        keyState[vk] = (keyState[vk] & 0x7F) | bits;
    }
    // Lock keys flip on the first press only; a repeated press finds wasDown set and leaves the
    // toggle alone.
    if (!release && !wasDown && (vk == VK_CAPITAL || vk == VK_NUMLOCK || vk == VK_SCROLL))
        keyState[vk] ^= 0x01;
    Apply();

    if (plugin_.ProcessKey)
        ev.taken = plugin_.ProcessKey(vk, ev.lKeyData, keyState);
    if (ev.taken) {
        char ch = release ? 0 : CharOf(vk, (keyState[VK_SHIFT] & 0x80) != 0, (keyState[VK_CONTROL] & 0x80) != 0);
        // Character in bits 8 to 15, key code below: pressing A unshifted gives 0x6141, releasing
        // it 0x0041. The cast through uint8_t prevents sign extension.
        ev.keyWord = (static_cast<uint32_t>(static_cast<uint8_t>(ch)) << 8) | (vk & 0xFF);
        if (plugin_.ImeToAsciiEx)
            plugin_.ImeToAsciiEx(ev.keyWord, ScanCode(vk, right), keyState);
    }
    events.push_back(ev);
    if (onEvent)
        onEvent(ev);
    return ev.taken;
}

uint32_t RefKeyboard::Press(UINT vk, bool right)
{
    return Send(vk, right, false);
}

uint32_t RefKeyboard::Release(UINT vk, bool right)
{
    return Send(vk, right, true);
}

uint32_t RefKeyboard::Tap(UINT vk, bool right)
{
    uint32_t down = Press(vk, right);
    uint32_t up = Release(vk, right);
    // Shift and Ctrl answer with their release, because at the press another key may still follow.
    return (vk == VK_SHIFT || vk == VK_CONTROL) ? up : down;
}

void RefKeyboard::Type(const std::string& text)
{
    for (char c : text) {
        UINT vk;
        bool shift;
        // Characters without a key are skipped. Shift is pressed and released around each
        // character that needs it, so "AB" sends it twice.
        if (!KeyOf(c, vk, shift))
            continue;
        if (shift)
            Press(VK_SHIFT);
        Tap(vk);
        if (shift)
            Release(VK_SHIFT);
    }
}

void RefKeyboard::SetCapsLock(bool on)
{
    // Sets only the toggle bit; whether the key is held stays as it was.
    keyState[VK_CAPITAL] = (keyState[VK_CAPITAL] & 0x80) | (on ? 1 : 0);
    Apply();
}

void RefKeyboard::ReleaseAll()
{
    // Clears the down bits and keeps the lock toggles.
    for (uint8_t& b : keyState)
        b &= 0x7F;
    Apply();
}
