// Key events as the core sends them: press and release of a virtual key with a
// consistent lKeyData (repeat count 1, scan code, extended, context (Alt),
// previous-state and transition bits), the 256-byte keyState, and the thread's key state set to
// the same through SetKeyboardState; zemqkb_ProcessKey, then, when it answers
// 1, zemqkb_ImeToAsciiEx with (character << 8 | vk). Characters follow the US
// layout.
#pragma once
#include <windows.h>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

class RefPlugin;

struct RefKeyEvent {
    UINT vk = 0;
    bool release = false;
    uint64_t lKeyData = 0;
    uint32_t taken = 0;        // zemqkb_ProcessKey's answer
    uint32_t keyWord = 0;      // passed to zemqkb_ImeToAsciiEx when taken
};

// Holds exactly the given keys in this thread's key state while it lives.
class HeldKeys {
public:
    HeldKeys(std::initializer_list<int> keys)
    {
        BYTE state[256] = {};
        for (int k : keys) state[k & 0xFF] = 0x80;
        SetKeyboardState(state);
    }
    ~HeldKeys()
    {
        BYTE state[256] = {};
        SetKeyboardState(state);
    }
    HeldKeys(const HeldKeys&) = delete;
    HeldKeys& operator=(const HeldKeys&) = delete;
};

class RefKeyboard {
public:
    explicit RefKeyboard(const RefPlugin& plugin);

    uint8_t keyState[256] = {};

    // right: the right-hand Shift, Ctrl or Alt. Returns zemqkb_ProcessKey's answer.
    uint32_t Press(UINT vk, bool right = false);
    uint32_t Release(UINT vk, bool right = false);
    // Press then release; returns the answer that counts: the release's for
    // Shift and Ctrl (they act on release), the press's for every other key.
    uint32_t Tap(UINT vk, bool right = false);
    // Each character as its key (with Shift around it where the layout needs it).
    void Type(const std::string& text);
    void SetCapsLock(bool on);
    void ReleaseAll();                       // every held key up, no events sent
    void Apply() const;                      // SetKeyboardState(keyState), or threadState when set
    // When set, the thread is given this key state instead of the event's
    // (tests of which of the two the library reads).
    const uint8_t* threadState = nullptr;

    static uint64_t KeyData(UINT vk, bool right, bool release, bool wasDown, bool altHeld = false);
    static bool IsExtended(UINT vk, bool right);
    static UINT ScanCode(UINT vk, bool right);
    // US layout: the character of a key (0 for none), and the key of a character.
    static char CharOf(UINT vk, bool shift, bool ctrl = false);
    static bool KeyOf(char c, UINT& vk, bool& shift);
    // Key names of the main job: "Space", "Enter", "Esc", "Backspace", "Tab",
    // "Left", "Right", "Up", "Down", "Home", "End", "PageUp", "PageDown",
    // "Delete", "Shift", "RShift", "Ctrl", a single character ("1", "-", "=").
    static bool KeyByName(const std::string& name, UINT& vk, bool& right);

    std::vector<RefKeyEvent> events;
    std::function<void(const RefKeyEvent&)> onEvent;

private:
    uint32_t Send(UINT vk, bool right, bool release);
    const RefPlugin& plugin_;
};
