// zemqkb_ProcessKey: which key events the input method takes.
#include "engine/KbEngine.h"
#include "engine/KeyTables.h"

uint32_t g_bModifierChord = 0;

uint32_t J_KbEngine::ProcessKey(uint32_t vKey, uint64_t lKeyData, const uint8_t* keyState)
{
    bHotKeyPending = 0;
    nHotKey = 0;

    // Ordinary keys act when pressed, Shift and Ctrl only when released.
    const bool released = (lKeyData >> 31) & 1;
    const bool modifier = vKey == VK_SHIFT || vKey == VK_CONTROL;
    if (released != modifier) return 0;

    // The event's key state is the thread's: it names the hotkey the keys
    // make, and the thread's state (a round trip to the window system) is
    // read only to confirm a hotkey that can act now.
    const uint64_t data = released ? lKeyData : 0;
    int32_t n = keyState ? hotKeys.ScreenHotKey(data, keyState) : hotKeys.MatchHotKey(data);
    uint32_t handled = 0, chord = 0;
    bool hotkey = n >= 0 && (g_bModifierChord == 0 || !released);
    if (hotkey) {
        handled = CanDoHotkey(static_cast<uint32_t>(n));
        if (handled && keyState) {
            const int32_t confirmed = hotKeys.MatchHotKey(data);
            if (confirmed != n) {
                n = confirmed;
                hotkey = n >= 0;
                handled = hotkey ? CanDoHotkey(static_cast<uint32_t>(n)) : 0;
                if (!hotkey) bHotKeyPending = 0;
            }
        }
    }
    nHotKey = static_cast<uint32_t>(n);
    if (hotkey)
        chord = g_bModifierChord;
    else
        g_bModifierChord = 0;

    // Any key pressed with Ctrl held that is no applicable hotkey goes to the application.
    if (vKey != VK_CONTROL && Held(keyState, VK_CONTROL)) {
        chord = 1;
        g_bModifierChord = 1;
        if (!handled) return 0;
    }
    if (vKey != VK_SHIFT) g_bModifierChord = Held(keyState, VK_SHIFT) ? 1 : chord;

    if (handled) return 1;

    uint32_t answer = 0;
    uint32_t length = 0;
    uint32_t options = 0;
    bool haveOptions = false;
    if (g_callFuc.IsOpen()) {
        length = g_callFuc.GetInputLength();
        if (length > 0) {
            options = g_callFuc.GetOptions();
            haveOptions = true;
            answer = (options & OPT_WEBADDRESS) && vKey < 256 ? 1 : KeyTableAnswer(kBusyKeys, vKey);
        } else {
            answer = KeyTableAnswer(kIdleKeys, vKey);
        }
    } else if (vKey >= 'A' && vKey <= 'Z') {
        length = g_callFuc.GetInputLength();
    }

    // Fifth-letter commit: the first candidate goes out before the letter starts a new input.
    if (length == 4 && vKey >= 'A' && vKey <= 'Z') {
        if (!haveOptions) options = g_callFuc.GetOptions();
        if (options & OPT_FIFTHKEYCOMMIT) {
            J_CandList* list = GetCandList(LIST_CURRENT);
            if (list && list->GetPageItemCount() > 0) SelectCandClause(1, LIST_CURRENT);
        }
    }
    return answer;
}
