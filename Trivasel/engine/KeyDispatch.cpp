// zemqkb_ImeToAsciiEx: a pending hotkey, or the key sorted by its class. Also
// the soft keyboard, the '>' temporary English input, the web-address input
// and the direct keys (punctuation and full-width characters).
#include <cstring>
#include <string>
#include "engine/KbEngine.h"
#include "engine/KeyTables.h"
#include "engine/SoftKbTables.h"
#include "GbkText.h"
#include "candwnd/OpenUrl.h"

namespace {

constexpr uint32_t kInputLimit = 64;

bool IsAsciiLetter(uint32_t ch) { return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z'); }

// Paging keys, Insert, Shift, Ctrl and Esc never reach the '>' and web-address inputs.
bool PassesSpecialInputs(uint32_t vk)
{
    switch (vk) {
    case VK_PRIOR: case VK_NEXT: case VK_END: case VK_HOME: case VK_INSERT: case VK_SHIFT: case VK_CONTROL:
    case VK_ESCAPE:
        return false;
    default:
        return true;
    }
}

// The address names its scheme ("https://", "ftp://"): a letter, then letters,
// digits, '+', '-' or '.', then "://". A "://" further on (in a query) is no scheme.
bool BeginsWithScheme(const char* text)
{
    if (!((text[0] >= 'a' && text[0] <= 'z') || (text[0] >= 'A' && text[0] <= 'Z'))) return false;
    size_t i = 1;
    while ((text[i] >= 'a' && text[i] <= 'z') || (text[i] >= 'A' && text[i] <= 'Z') ||
           (text[i] >= '0' && text[i] <= '9') || text[i] == '+' || text[i] == '-' || text[i] == '.')
        ++i;
    return std::strncmp(text + i, "://", 3) == 0;
}

}  // namespace

void J_KbEngine::ImeToAsciiEx(uint32_t keyWord, uint32_t, const uint8_t* keyState)
{
    if (bHotKeyPending) {
        DoHotkey(nHotKey);
        return;
    }
    // The engine inserts and commits single-byte characters only: a byte of
    // 0x80 or more is half of a double-byte character and counts as none.
    if (((keyWord >> 8) & 0xFF) >= 0x80) keyWord &= ~0xFF00u;
    const uint32_t vk = keyWord & 0xFF;
    const uint32_t ch = (keyWord >> 8) & 0xFF;
    switch (ClassifyKey(keyWord, keyState)) {
    case KEY_EDIT: OnEditKey(ch, vk); break;
    case KEY_SELECT: OnSelectKey(ch, vk); break;
    case KEY_DIRECT: OnPunctKey(ch); break;
    default: break;
    }
}

uint32_t J_KbEngine::ClassifyKey(uint32_t keyWord, const uint8_t* keyState)
{
    if (OnSoftKbKey(keyWord, keyState) || OnTempModeKey(keyWord) || OnUrlKey(keyWord)) return KEY_NONE;

    const uint32_t vk = keyWord & 0xFF;
    const uint32_t ch = (keyWord >> 8) & 0xFF;

    if ((vk >= VK_PRIOR && vk <= VK_DOWN) || vk == VK_DELETE || vk == VK_RETURN || vk == VK_ESCAPE ||
        ch == BACKSPACE_CHAR || ch == TAB_CHAR) {
        bAfterDigit = 0;
        return KEY_EDIT;
    }

    const uint32_t length = g_callFuc.GetInputLength();
    bool letter = (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z' && Held(keyState, VK_SHIFT));
    if (!letter && ch == ';' && length > 0) letter = (g_callFuc.GetOptions() & OPT_DOUBLEPINYIN) != 0;
    if (letter) {
        if (length >= kInputLimit) return KEY_NONE;
        bAfterDigit = 0;
        return (g_callFuc.GetConversion() & IME_CMODE_NATIVE) ? KEY_EDIT : KEY_DIRECT;
    }

    if ((ch >= '0' && ch <= '9') || vk == VK_SPACE) {
        bAfterDigit = 0;
        return KEY_SELECT;
    }

    if (length == 0) return KEY_DIRECT;
    return (g_callFuc.GetOptions() & OPT_WEBADDRESS) ? KEY_EDIT : KEY_DIRECT;
}

uint32_t J_KbEngine::OnSoftKbKey(uint32_t keyWord, const uint8_t* keyState)
{
    if (keyWord == VK_SHIFT) return 0;
    if (!(g_callFuc.GetConversion() & IME_CMODE_SOFTKBD)) return 0;
    // The core is asked for its layout for every key that gets this far, then
    // the key's cell is looked up.
    const uint32_t layout = g_callFuc.GetSoftKbLayout();
    if (layout < 1 || layout > 12) return 0;
    const int cell = SoftKbCellOfKey(keyWord & 0xFF);
    if (cell < 0) return 0;

    const bool capsLock = keyState && keyState[VK_CAPITAL] == 1;
    const bool shifted = capsLock != Held(keyState, VK_SHIFT);
    const char* text = (shifted ? kSoftKbShift : kSoftKbPlain).cell[layout][cell];
    if (SoftKbCellEmpty(text)) {
        MessageBeep(0xFFFFFFFF);
        CancelInput();
    } else {
        szResult[0] = text[0];
        szResult[1] = text[1];
        szResult[2] = '\0';
        CommitResult(szResult, 2);
    }
    return 1;
}

uint32_t J_KbEngine::OnTempModeKey(uint32_t keyWord)
{
    const uint32_t vk = keyWord & 0xFF;
    const uint32_t ch = (keyWord >> 8) & 0xFF;
    if (!(g_callFuc.GetOptions() & OPT_TEMPENGLISH) || !PassesSpecialInputs(vk)) return 0;
    if (g_callFuc.GetInputLength() == 0) return 0;
    const char* input = g_callFuc.GetInputBuffer();
    if (!input || input[0] != '>') return 0;

    if (ch == BACKSPACE_CHAR) {
        OnBackspace();
    } else if (vk == VK_DELETE) {
        OnDeleteKey();
    } else if (vk == VK_SPACE || vk == VK_RETURN) {
        // Space leaves the '>' out, Enter keeps it.
        const size_t n = GbkCopyToBuffer(szResult, sizeof(szResult), vk == VK_SPACE ? input + 1 : input);
        CommitResult(szResult, static_cast<uint32_t>(n));
    } else if (vk >= VK_LEFT && vk <= VK_DOWN) {
        OnArrowKey(vk);
    } else if (ch != 0) {
        g_callFuc.InsertChar(static_cast<uint16_t>(ch));
        UpdateCompStr(1);
    }
    return 1;
}

uint32_t J_KbEngine::OnUrlKey(uint32_t keyWord)
{
    const uint32_t vk = keyWord & 0xFF;
    const uint32_t ch = (keyWord >> 8) & 0xFF;
    if (!(g_callFuc.GetOptions() & OPT_WEBADDRESS) || !PassesSpecialInputs(vk)) return 0;
    if (g_callFuc.GetInputLength() == 0 || segments.Count() != 0) return 0;
    const char* input = g_callFuc.GetInputBuffer();
    if (!input) return 0;
    if (ch != '.' && ch != ':' && !std::strchr(input, '.') && !std::strchr(input, ':')) return 0;

    if (ch == BACKSPACE_CHAR) {
        OnBackspace();
    } else if (vk == VK_DELETE) {
        OnDeleteKey();
    } else if (vk == VK_SPACE) {
        const size_t n = GbkCopyToBuffer(szResult, sizeof(szResult), input);
        CommitResult(szResult, static_cast<uint32_t>(n));
    } else if (vk == VK_RETURN) {
        // The core's input is the one text the engine may write into here.
        GbkAsciiToLower(const_cast<char*>(input), std::strlen(input));
        std::string address = BeginsWithScheme(input) ? std::string() : std::string("http://");
        address += input;
        GbkCopyToBuffer(szResult, sizeof(szResult), address.c_str(), address.size());
        CancelInput();
        OpenUrl(address.c_str());
    } else if (vk >= VK_LEFT && vk <= VK_DOWN) {
        OnArrowKey(vk);
    } else if (ch != 0) {
        g_callFuc.InsertChar(static_cast<uint16_t>(ch));
        ClearEveryList();
        UpdateCompStr(1);
    }
    return 1;
}

void J_KbEngine::OnPunctKey(uint32_t ch)
{
    szResult[0] = '\0';
    if (g_callFuc.GetInputLength() > 0) return;
    const uint32_t mode = OutputMode(g_callFuc.GetConversion());

    size_t n = 0;
    if (!IsAsciiLetter(ch)) {
        uint32_t m = mode;
        if (bAfterDigit) {
            bAfterDigit = 0;
            if (ch == '.') m = 0;  // a decimal point after a half-width digit
        }
        if (m == 0) {
            if (ch != 0) szResult[n++] = static_cast<char>(ch);
        } else if (const char* text = PunctText(static_cast<unsigned char>(ch), m, &bDoubleQuoteOpen,
                                                &bSingleQuoteOpen)) {
            n = GbkCopyToBuffer(szResult, sizeof(szResult), text);
        }
    } else if (mode & 1) {
        n = GbkFullWidth(static_cast<unsigned char>(ch), szResult);
    } else {
        szResult[n++] = static_cast<char>(ch);
    }
    szResult[n] = '\0';
    if (n) CommitResult(szResult, static_cast<uint32_t>(n));
}
