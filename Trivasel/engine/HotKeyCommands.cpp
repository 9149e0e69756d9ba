// The 45 hotkey commands: whether each applies now, and what it does.
#include <cstring>
#include "GbkText.h"
#include "engine/KbEngine.h"

namespace {

// A null list counts as an empty page, so callers pass GetCandList's result without a test of
// their own.
uint32_t PageCount(J_CandList* list) { return list ? list->GetPageItemCount() : 0; }

}  // namespace

// Returns 1 or 0; an index that meets no branch gives 0. DoHotkey does not repeat most of these
// tests, so it relies on a 1 from here first.
uint32_t J_KbEngine::CanDoHotkey(uint32_t index)
{
    // Raised before the tests and dropped again at the end if the command does not apply, so after
    // a 1 it stays set.
    bHotKeyPending = 1;
    uint32_t applies = 0;

    if (index <= HK_SOFTKB_12 || index == HK_TOGGLE_CHINESE) {
        applies = 1;
    } else if (index == HK_SOFTKB_OFF) {
        applies = (g_callFuc.GetConversion() & IME_CMODE_SOFTKBD) != 0;
    } else if (index >= HK_SELECT_1 && index <= HK_SELECT_9) {
        const uint32_t k = index - HK_SELECT_1 + 1;
        // Numbers count from 1: HK_SELECT_1 + 2 asks for entry 3 and needs at least three shown.
        // ShownCount is used because the pinyin list has its own count of visible entries.
        applies = k <= ShownCount(GetCandList(LIST_CURRENT)) ||
                  ((g_callFuc.GetOptions() & OPT_MIXEDPAGE) && k <= vecMixedLists.size());
    } else if (index >= HK_PAGE_PREV && index <= HK_PAGE_LAST) {
        applies = PageCount(GetCandList(LIST_CURRENT)) > 0;
    } else if (index == HK_FIRST_CHAR || index == HK_LAST_CHAR) {
        applies = PageCount(GetCandList(LIST_CURRENT)) > 0;
        // Under web-address input a '.' bound to the last character types the dot instead.
        if (applies && index == HK_LAST_CHAR && (g_callFuc.GetOptions() & OPT_WEBADDRESS)) {
            // Only the first alternative is compared. It is null when the command has no text,
            // hence the test before strcmp.
            const char* text = hotKeys.GetHotKeyText(HK_LAST_CHAR, 0);
            if (text && std::strcmp(text, ".") == 0) applies = 0;
        }
    } else if (index == HK_TEMP_ENGLISH) {
        applies = (g_callFuc.GetConversion() & IME_CMODE_NATIVE) && g_callFuc.GetInputLength() == 0 &&
                  !(g_callFuc.GetOptions() & OPT_TEMPENGLISH);
    } else if (index == HK_SEPARATOR) {
        J_CandList* list = GetCandList(LIST_CURRENT);
        applies = list && pPyList && list == pPyList.get() && PageCount(list) > 0;
    } else if (index >= HK_NEXTLIST_SELECT_1 && index <= HK_NEXTLIST_SELECT_9) {
        if (pCurList) {
            uint32_t next = *pCurList;
            // SwitchList works on a copy, not on *pCurList itself, and the count is then taken
            // from the list the copy names.
            SwitchList(1, next);
            const uint32_t k = index - HK_NEXTLIST_SELECT_1 + 1;
            applies = k <= ShownCount(GetCandList(next)) ||
                      ((g_callFuc.GetOptions() & OPT_MIXEDPAGE) && k <= vecMixedLists.size());
        }
    } else if (index == HK_COMMIT_AUXTEXT) {
        applies = g_callFuc.GetInputLength() > 0;
    } else if (index == HK_NEXT_LIST || index == HK_PREV_LIST) {
        applies = g_callFuc.GetInputLength() > 0 && !(g_callFuc.GetOptions() & OPT_MIXEDPAGE);
    }

    if (!applies) bHotKeyPending = 0;
    return applies;
}

void J_KbEngine::DoHotkey(uint32_t index)
{
    if (index <= HK_SOFTKB_12) {
        // On, switch from another layout, or off when it is the current one.
        if ((g_callFuc.GetConversion() & IME_CMODE_SOFTKBD) && g_callFuc.GetSoftKbLayout() != index) {
            g_callFuc.SetSoftKbLayout(index);
        } else {
            // The mode is read back after the toggle, so the layout follows the real state. With
            // layout 3 showing, index 5 only changes the layout, while index 3 lands here, turns
            // the keyboard off and stores SOFTKB_NONE.
            g_callFuc.ToggleConversion(IME_CMODE_SOFTKBD);
            const bool on = (g_callFuc.GetConversion() & IME_CMODE_SOFTKBD) != 0;
            g_callFuc.SetSoftKbLayout(on ? index : SOFTKB_NONE);
        }
    } else if (index == HK_SOFTKB_OFF) {
        g_callFuc.SetSoftKbLayout(SOFTKB_NONE);
        // A toggle, not a clear: called with the soft keyboard already off, it would turn it on.
        g_callFuc.ToggleConversion(IME_CMODE_SOFTKBD);
    } else if (index >= HK_SELECT_1 && index <= HK_SELECT_9) {
        SelectCandClause(index - HK_SELECT_1 + 1, LIST_CURRENT);
    } else if (index == HK_TOGGLE_CHINESE) {
        ToggleChinese();
    } else if (index >= HK_PAGE_PREV && index <= HK_PAGE_LAST) {
        // Maps by offset, so the PAGE_ values must keep the order of the HK_PAGE_ commands. The
        // display is rebuilt last because it shows the pinyin of the page's first entry.
        TurnPage(PAGE_PREV + (index - HK_PAGE_PREV));
        RefreshCandLists();
        UpdateCompStr(1);
    } else if (index == HK_FIRST_CHAR || index == HK_LAST_CHAR) {
        CommitCharOfWord(index == HK_FIRST_CHAR ? 1 : 2);
    } else if (index == HK_TEMP_ENGLISH) {
        // The test keeps the toggle from switching the option off when it is already on.
        if (!(g_callFuc.GetOptions() & OPT_TEMPENGLISH)) g_callFuc.ToggleOption(OPT_TEMPENGLISH);
        g_callFuc.InsertChar('>');
        UpdateCompStr(1);
    } else if (index == HK_SEPARATOR) {
        g_callFuc.InsertChar('\'');
        UpdateCompStr(1);
    } else if (index >= HK_NEXTLIST_SELECT_1 && index <= HK_NEXTLIST_SELECT_9) {
        if (pCurList) {
            uint32_t next = *pCurList;
            SwitchList(1, next);
            // The list is passed explicitly because *pCurList was not handed to SwitchList;
            // nLastList is left alone too.
            SelectCandClause(index - HK_NEXTLIST_SELECT_1 + 1, next);
        }
    } else if (index == HK_COMMIT_AUXTEXT) {
        CommitAuxText();
    } else if (index == HK_NEXT_LIST || index == HK_PREV_LIST) {
        if (pCurList) {
            // Here *pCurList itself is handed over, so the switch lasts and nLastList can record
            // it.
            SwitchList(index == HK_NEXT_LIST ? 1 : 2, *pCurList);
            nLastList = *pCurList;
            RefreshCandLists();
            UpdateCompStr(1);
        }
    }
}

void J_KbEngine::ToggleChinese()
{
    g_callFuc.ToggleConversion(IME_CMODE_NATIVE);
    // Read after the toggle, so the comparison uses the new mode. If Chinese was just turned on
    // and the symbol bit is clear, the bit is flipped; if both already agree, it stays.
    const uint32_t conversion = g_callFuc.GetConversion();
    // Chinese input brings Chinese punctuation, English input plain punctuation.
    if (((conversion & IME_CMODE_SYMBOL) != 0) != ((conversion & IME_CMODE_NATIVE) != 0))
        g_callFuc.ToggleConversion(IME_CMODE_SYMBOL);
    CancelInput();
}

// Commits one character of the first candidate: which == 1 takes the first, any other value the
// last double-byte one. CommitResult's reset then empties the whole input.
void J_KbEngine::CommitCharOfWord(uint32_t which)
{
    J_CandList* list = GetCandList(LIST_CURRENT);
    if (!list) return;
    // The first entry of the list's own current page, even on the mixed page.
    uint32_t first = 0;
    ShownCand(list, 1, 0, first);
    const std::string text = list->GetCandText(nullptr, 0, first, 0);
    size_t start = 0, n = 0;
    if (which == 1) {
        // Two bytes, unless that would split the character after an ASCII one.
        n = GbkCutLength(text.data(), text.size(), 2);
    } else {
        // For a word of two double-byte characters, four bytes, this gives 2, and bytes 2 and 3
        // are taken.
        const long last = GbkLastLeadingDoubleByte(text.data(), text.size());
        if (last < 0) return;  // no double-byte character to take
        start = static_cast<size_t>(last);
        n = 2;
    }
    std::memcpy(szResult, text.data() + start, n);
    szResult[n] = '\0';
    CommitResult(szResult, static_cast<uint32_t>(n));
}

void J_KbEngine::CommitAuxText()
{
    if (g_callFuc.GetInputLength() == 0) return;
    // szCompDisplay is only a staging buffer that bounds the length; CommitResult copies it to
    // szResult before resetting.
    const size_t n = GbkCopyToBuffer(szCompDisplay, sizeof(szCompDisplay), g_callFuc.GetAuxText());
    CommitResult(szCompDisplay, static_cast<uint32_t>(n));
}
